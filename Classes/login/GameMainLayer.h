// The main hub (screen 1010): the town background with its fog and ambient
// animations, the figure row, the status bar, the top menu and the column
// of special-activity buttons (two layouts), the right-hand menu panel, the
// fight-power counter with the bottom-bar toggle, the idle guide arrow and
// the chat entry. On its first entry it asks the server, mostly through
// Global's caches, for what its cues need; the user-info reply builds the
// figure row and may open the rename dialog or the sign-in screens.
//
// Lifetime: the layer lives while its scene runs (child tag 2 of the hub
// scene). Reply handlers and timers hold a weak handle to it, never the
// layer itself, so an answer that arrives after the hub has left the scene
// does nothing. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "base/Geometry.h"
#include "Dialog.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

class ConfigurableNode;
class Dialog;
class LabelAtlas;
namespace engine {
class MenuItem;
class MenuItemSprite;
class Object;
class Sprite;
}  // namespace engine

namespace hub {
// The count step of the fight-power counter: the smallest of 1, 11, 111, ...
// (at most 15 digits) whose tenfold reaches |difference|.
long long fightPowerStep(long long difference);
}  // namespace hub

class GameMainLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1010;
  static constexpr int kLayerTag = 2;
  static constexpr int kChatMiniTag = 1;
  // The unread-chat mark in the chat mini bar.
  static constexpr int kUnreadChatMarkTag = 22222;
  static constexpr int kChatWindowTag = 2;
  static constexpr int kBackgroundTag = 3;
  static constexpr int kMenuLayerTag = 4;
  static constexpr int kPetMenuTag = 5;
  static constexpr int kTopMenuTag = 7;
  static constexpr int kStatusBarTag = 111;
  static constexpr int kActivityTag = 10011;
  static constexpr int kTrialTag = 6;
  static constexpr int kFogWidth = 1136;

  // Writes screen 1010, builds the hub layer (tag 2) and the notice strip.
  static engine::Scene* scene();
  // Null when building fails.
  static GameMainLayer* create();
  ~GameMainLayer() override;

  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // Refreshes the chat window and mini bar at the next frame.
  void requireUpdateChat();
  void updataChat(float dt);
  // Asks the mail again and redraws the mail button from the reply.
  void updateMailUI();
  void refreshMailRedTip(int count);
  void reAchRedTip(int count);
  void refrestMeumRedPoint();
  void refreshActivityBtnRedPoint();
  void chatNodePushWorldChannelCue();
  void openChatLayerAction();
  void openChatLayerFromTask();
  void OnBtnChat(engine::Object* sender);
  void OpenEatPeachAction();
  void OpenTrialLayerAction();
  void TrigerTouchEventForNoActionGuide();

  // Hides the bottom bar or brings it back; moves the fight-power button
  // with it.
  void onBtnFightPower(engine::Object* sender);
  bool bottomBarHidden() const;

  // The figure row (from the user-info reply) and the add-pet items.
  void addCharInfo();
  void showPetInfo(engine::Object* sender);
  void updateSpecialActivityLayout();
  void onConfirmQuit(engine::Object* sender);

  ConfigurableNode* topMenu() const { return m_topMenu; }
  ConfigurableNode* topActivity() const { return m_topActivity; }
  engine::Node* arrow() const { return m_arrow; }
  Dialog* quitDialog() const { return m_quitDialog.alive(); }
  int shownFightPower() const { return m_nFightValue; }
  int fightPowerToCount() const { return m_nFightDiff; }
  LabelAtlas* fightPowerLabel() const { return m_fightLabel; }
  engine::MenuItem* fightPowerButton() const { return m_fightButton; }
  int64_t openServiceTime() const { return m_openServiceTime; }
  void setOpenServiceTime(int64_t t) { m_openServiceTime = t; }
  engine::Sprite* fog(int k) const { return m_fog[k]; }

  bool m_bOpenChatOnEnter = false;

  bool init() override;

private:
  void build();
  void createBG();
  void addLittleSprite(engine::Node* background);
  void updateFlog(float dt);
  void createTopButton();
  void onUserInfo();
  void createFightPower();
  void updateFightValue(float dt);
  void applyBottomBar(bool shown);
  void layFightPowerButton();
  void checkUserSignIn(float dt);
  bool GameMainLayerGuideByOnEnter();
  void onMonthSignIn(int error, int day);
  void onMailList(const void* reply);
  void refrestBtnRedPoint(int cueType, engine::Node* node);
  void armIdleGuide();
  void updateNoAction(float dt);
  void showDungeonGuide();
  void showDungeonGuideArrow();
  void WorldBossRefreshTick(float) {}
  void delayedTrial(float dt);
  void delayedPeach(float dt);
  // Buttons.
  void OnPetOrEquip(engine::Object* sender);
  void OnBtnActivity(engine::Object* sender);
  void onBtnSocial(engine::Object* sender);
  void onBtnMail(engine::Object* sender);
  void onFirstRecharge(engine::Object* sender);
  void onRecharge(engine::Object* sender);
  void onWonderfulActivity(engine::Object* sender);
  void OnBtnLevelPrize(engine::Object* sender);
  void OnBtnTrial(engine::Object* sender);
  void onBtnOpenServerActivity(engine::Object* sender);
  void onVIP(engine::Object* sender);
  void onBtnTeam(engine::Object* sender);
  void onBtnBag(engine::Object* sender);

  float m_baseline = 0;
  bool m_bUIVisible = true;
  engine::Sprite* m_fog[2] = {nullptr, nullptr};  // children
  int64_t m_lastTouch = 0;                        // seconds since the epoch
  bool m_idleGuideArmed = false;
  engine::Sprite* m_arrow = nullptr;          // a child while shown
  engine::MenuItem* m_activityBtn = nullptr;  // controls of the layouts
  engine::MenuItemSprite* m_firstChargeBtn = nullptr;
  engine::MenuItem* m_equipBtn = nullptr;
  engine::MenuItem* m_petBtn = nullptr;
  engine::MenuItem* m_wonderfulBtn = nullptr;
  engine::MenuItem* m_mailBtn = nullptr;
  engine::MenuItem* m_bagBtn = nullptr;
  // The dialog (a child of the running scene) targets the hub, so the hub
  // only remembers it.
  engine::NodeHandle<Dialog> m_quitDialog;
  int64_t m_openServiceTime = 0;
  ConfigurableNode* m_topMenu = nullptr;      // a child
  ConfigurableNode* m_topActivity = nullptr;  // a child
  int m_nFightValue = 0;
  int m_nFightDiff = 0;
  int m_nFightBefore = 0;
  LabelAtlas* m_fightLabel = nullptr;         // a child of the button
  engine::MenuItem* m_fightButton = nullptr;  // in a menu on "bottomBgBg"
  bool m_bBuilt = false;
  bool m_bChatUpdatePending = false;
};
