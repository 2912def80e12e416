// The activity hub: a panel over the main hub listing one entry per
// activity. Each entry opens its activity (as a child panel, a new scene or
// a screen of another area through the navigator), shows its cue mark, and
// is greyed while the hero is below the entry's opening level.
//
// The three statics below are process-wide and outlive the hub: the main
// hub, the battle screens and the activity screens read them to bring the
// player back to the hub after an activity (logout resets them). The hub is
// a child of the main hub's layer (tag 10011, z order 10000); its panel and
// menu are its children. Replies touch it only while it is in the running
// scene. Game thread only.
#pragma once

#include "node/Layer.h"
#include "node/NodeHandle.h"

class ConfigurableNode;
namespace engine {
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class ActivityMainLayer : public engine::Layer {
public:
  static constexpr int kTag = 10011;
  static constexpr int kZOrder = 10000;
  static constexpr int kTouchPriority = -129;
  static constexpr int kMenuPriority = -130;
  // A child with this tag keeps the daily sign-in from being asked again.
  static constexpr int kSignInBusyTag = 10000;

  // The entries; each entry's menu item carries its value as tag.
  enum ActivityEnum {
    kActivityClose = 1,
    kActivityAnnouncement = 2,
    kActivityGrowthFund = 3,
    kActivityInvitation = 4,
    kActivityLevelPrize = 5,
    kActivityDailySignIn = 6,
    kActivityMonthlySignIn = 7,
    kActivityPeachFeast = 8,
    kActivityPickingEvent = 9,
    kActivityLootEvent = 10,
    kActivityTower = 11,
    kActivityWorldBoss = 12,
    kActivitySlotMachine = 13,
    kActivityExtraAward = 14,
    kActivityGiftExchange = 15,
  };

  // true while the hub counts as open for the player; false after logout.
  static bool s_bIsOpening;
  // The activity the player is in: 0 the hub itself, an entry's value, 9 or
  // 10 while a timed event is up, -1 after the hub closed (and logout).
  static int m_sActivityType;

  static ActivityMainLayer* create();

  // The opening level that still keeps an entry closed, 0 when it is open.
  // Only entries 7 to 13 have one.
  static int getActivityOpenLevel(int activity);
  // An entry's cue type and back; 0 for values without one.
  static int ActivityEnum2CueType(int activity);
  static int CueType2ActivityEnum(int cueType);
  // Whether timed event entry 9 or 10 runs today (the other entries always
  // do).
  static bool isOpenToday(int activity);

  // Redraws the mark of entry `activity`, or of every entry with `all`.
  void RefreshGameCue(int activity, bool all);
  // Redraws the one entry of a cue type on the open hub; nothing while no
  // hub is open.
  static void RefreshGameCue(int cueType);
  void OnBtnMenuSelector(engine::Object* sender);
  // Opens the peach feast 0.1 s later.
  void OpenEatPeachAction();
  void DoOpenEatPeachAction();
  // Opens the hub over the main hub's layer `hub`, or shows the one there,
  // and opens the peach feast on it.
  static void openPeachFeastOn(engine::Node* hub);
  void ActivitySceneGuideFromInit();
  void ActivitySceneGuideFromClose();
  void OnBtnEnabledTips(engine::Object* sender);
  void OnBtnCloseTips(engine::Object* sender);

  void onEnter() override;
  void registerWithTouchDispatcher() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // Shows the panel again (an activity panel closed).
  void showPanel();
  // The announcement panel opened by entry 2, null while none shows.
  engine::Node* announcement() const { return m_announcement.get(); }
  ConfigurableNode* panel() const { return m_panel; }
  engine::MenuItem* entry(int activity) const;

private:
  bool initHub();
  void openEntry(int activity);
  void claimExtraAward();
  void openInvitation();
  // The announcement panel is another area's and knows nothing of the hub:
  // the hub shows its panel again once that one has gone.
  void watchAnnouncement(float dt);

  ConfigurableNode* m_panel = nullptr;              // child
  engine::Menu* m_menu = nullptr;                   // in the panel
  engine::NodeHandle<engine::Node> m_announcement;  // a child while it shows
};
