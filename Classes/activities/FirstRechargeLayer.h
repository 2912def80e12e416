// The first-recharge window: a modal panel advertising the prizes of the
// first top-up, with a button that leads to the top-up screen. The prizes
// are the `Do` calls of an expression in configuration entry 3208, each a
// comma-separated text whose 6th and 7th fields are the object id and the
// count; they fill the layout's slots "item0", "item1", ... in order.
// Opening the window completes tutorial guide 1004.
//
// The hub adds each new window to the running scene; it lives until one of
// its two buttons removes it and owns its layout through the node tree. The
// evaluator's `Do` reaches the window only while the window evaluates its
// text. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "ConfigurableDataSource.h"

class ConfigurableNode;
namespace engine {
class Sprite;
}

namespace firstrecharge {

// The object id and count of a `Do` text (fields 6 and 7 of its
// comma-separated fields, read as unsigned decimals and kept as 32-bit
// values); false for a text of fewer than seven fields.
bool prizeOf(const std::string& text, int32_t& objectId, int32_t& count);

}  // namespace firstrecharge

class FirstRechargeLayer : public DefaultConfigurableDataSource {
public:
  static constexpr int kPrizeConfig = 3208;
  static constexpr int kGuide = 1004;

  static FirstRechargeLayer* create();
  ~FirstRechargeLayer() override;
  bool init() override;
  void onEnter() override;

  // Fills the next prize slot; nothing once every slot is filled.
  void setPrizeIco(int32_t objectId, int32_t count);
  void onMenuClose(engine::Object* sender);
  void onMenuRecharge(engine::Object* sender);
  void FirstRechargeGuideFromInit();

  int filledSlots() const { return m_filled; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  // Evaluates the prize text; a text the evaluator rejects fills what its
  // calls before the fault filled.
  void fillPrizes();

  engine::Sprite* m_backdrop = nullptr;  // child
  ConfigurableNode* m_layout = nullptr;  // child
  int m_filled = 0;
  bool m_full = false;  // a slot was missing: the layout has no more
};
