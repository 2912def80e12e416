// The full-screen picture of a settled marriage proposal, shown on the mail
// screen: the couple with a speech bubble that types itself out (kind 0,
// success) or the refusal picture (kind 1). Modal: it swallows every touch
// at priority -200 and removes itself when the first touch ends. The couple
// is built from the kept friend list, else from the server's details of the
// partner (a reply after the node is gone touches nothing). Game thread
// only; the bubble timer ends with the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "node/Layer.h"

namespace DataContract {
class CreatureBaseInfo;
}
namespace engine {
class LabelTTF;
}

// The bubble's text after `bytes` bytes have been typed: the longest prefix
// of whole UTF-8 characters not longer than that.
std::string typedPrefix(const std::string& text, size_t bytes);

class ProposeAnimNode : public engine::Layer {
public:
  enum ANIM_TYPE { ANIM_SUCCESS = 0, ANIM_FAILED = 1 };
  static constexpr int kTouchPriority = -200;
  static constexpr size_t kBytesPerTick = 3;
  static constexpr float kTickSeconds = 0.5f;

  // Null for another kind.
  static ProposeAnimNode* create(int kind, uint64_t partnerId);
  bool initWith(int kind, uint64_t partnerId);
  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  int kind() const { return m_kind; }
  // The couple's container (null until built) and the bubble's label.
  engine::Node* couple() const { return m_couple; }
  engine::LabelTTF* bubble() const { return m_bubble; }
  // The figures' characters, first (right) and second (left); 0 until built.
  int firstFigure() const { return m_firstAvatar; }
  int secondFigure() const { return m_secondAvatar; }

private:
  void buildCouple(const DataContract::CreatureBaseInfo& partner);
  void typeBubble(float dt);

  int m_kind = ANIM_SUCCESS;
  uint64_t m_partnerId = 0;
  engine::Node* m_couple = nullptr;
  engine::LabelTTF* m_bubble = nullptr;
  std::string m_text;
  size_t m_typed = 0;  // bytes of m_text typed so far
  int m_firstAvatar = 0, m_secondAvatar = 0;
};
