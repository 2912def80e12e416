// The friend result after a won stage fought with friend fighters (screen
// 1045): one row per companion of the record's Friendliness list (at most
// two), the friendship hearts gained counted up one per tick to the heart
// cap (configuration 3028), and for a companion not yet a friend a button
// that sends a friend request. Its rules are FriendResult.h.
//
// The layer (tag 1 in its scene) builds itself when it enters and steps
// through its sequence with its own actions and schedule, which end with
// it; leaving before the count has ended still credits the hearts. The
// companions are looked up by their full 64-bit player id. Game thread
// only.
#pragma once

#include <cstdint>

#include "FriendResult.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class LabelTTF;
class MenuItem;
class Sprite;
}  // namespace engine

class FriendInfoUnit : public engine::NodeRGBA {
public:
  static constexpr int kBackgroundTag = 100;
  static constexpr int kMenuTag = 101;
  // The row of Friendliness entry `index` of the current battle record.
  static FriendInfoUnit* create(int index, const engine::Size& size);
  // The heart count and its icon fade in.
  void showHeart();
  void onMenuAddFriend(engine::Object* sender);
  void onEffigyClicked(engine::Object* sender);
  int64_t companionId() const;
  engine::MenuItem* addFriendButton() const { return m_addFriend; }
  bool hasCompanion() const { return m_found; }

private:
  bool build(int index, const engine::Size& size);
  int m_index = 0;
  bool m_found = false;
  engine::Sprite* m_heartIcon = nullptr;
  engine::LabelTTF* m_heartLabel = nullptr;
  engine::MenuItem* m_addFriend = nullptr;
};

class FightResultFriendLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1045;
  static constexpr int kTag = 1;
  static constexpr int kUnit0Tag = 7;
  static constexpr int kUnit1Tag = 8;
  static constexpr int kCloseTag = 4;
  static constexpr int kCloseMenuTag = 5;
  static constexpr int kArrowTag = 6;
  static constexpr float kTick = 0.01f;
  static constexpr float kStepSeconds = 0.2f;

  // Screen 1045: the layer at tag 1 and the notice strip.
  static engine::Scene* scene();

  void nextStep();
  void updateGainingHeart(float dt);
  void onMenuGoMain(engine::Object* sender);

  const friendresult::HeartCount& heartCount() const { return m_count; }
  FriendInfoUnit* unit(int i) const { return i == 0 ? m_unit0 : i == 1 ? m_unit1 : nullptr; }
  engine::LabelTTF* heartLabel() const { return m_heartLabel; }
  engine::Node* capNotice() const { return m_capNotice; }
  int step() const { return m_step; }

  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The back key leaves as the close button does.
  void keyBackClicked() override;

private:
  void build();
  // The row slides in from 50 points right; `then` runs once it is in.
  void comeIn(engine::Node* row, bool then);
  void showCapNotice();
  void creditHearts();

  friendresult::HeartCount m_count;
  bool m_credited = false;
  int m_step = 0;
  bool m_built = false;
  engine::Node* m_contentPanel = nullptr;
  FriendInfoUnit* m_unit0 = nullptr;
  FriendInfoUnit* m_unit1 = nullptr;
  engine::LabelTTF* m_heartLabel = nullptr;
  engine::Node* m_heartRow = nullptr;
  engine::Node* m_capNotice = nullptr;
  engine::MenuItem* m_close = nullptr;
};
