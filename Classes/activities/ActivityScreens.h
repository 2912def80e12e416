// The help layer and the activity
// screens' statics that the application core uses. Stand-ins
// until the activity screens are built: they keep what the core hands them
// and record the calls (ScreenCalls.h). Singletons are created on first use
// and live to the end of the process. Game thread only.
#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "AchievementData.h"
#include "ActivityTaskLayer.h"
#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

// The help layer: tag and z order 10001 on the running scene.
class HelpLayer : public engine::Layer {
public:
  static constexpr int kTag = 10001;
  // Replaces a layer with tag 10001 on the running scene by a new help
  // layer, touch enabled.
  static void ShowHelper();
};

class WonderfulActivityLayer {
public:
  // The kept activity of `type` (5 is the timed-pet activity), null when
  // none.
  static const DataContract::ActivityData* getActivityDataByType(DataContract::ActivityType type);
  static void setActivityData(const DataContract::ActivityInfoMsg& data);
  // True while the kept data lists an activity.
  static bool hasActivity() { return s_data.items_size() > 0; }
  static engine::Scene* scene();

private:
  static DataContract::ActivityInfoMsg s_data;
};

// The activity overlay (the hub's child with tag 10011).
class ActivityMainLayer : public engine::Layer {
public:
  static constexpr int kTag = 10011;
  // The hub's entries; each entry's menu item carries its value as tag.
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

  static ActivityMainLayer* create();
  // Redraws the cues of an activity kind's buttons.
  void RefreshGameCue(int kind, bool all);
  // Redraws the one entry of a cue type on the open hub (the hub's child of
  // the running scene's main layer); nothing while no hub is open.
  static void RefreshGameCue(int cueType);
  // The opening level that still keeps an entry closed (the hero's level is
  // below the entry's configured level), 0 when it is open. Only entries 7
  // to 13 have one.
  static int getActivityOpenLevel(int activity);
  // An entry's cue type and back; 0 for values without one.
  static int ActivityEnum2CueType(int activity);
  static int CueType2ActivityEnum(int cueType);
  void OpenEatPeachAction();
  // Opens the hub over the main hub's layer `hub` (tag 10011, z order
  // 10000), or shows the one there, and opens the peach feast on it.
  static void openPeachFeastOn(engine::Node* hub);
  // The activity the player came from: -1 none, 11 the tower activity.
  static int m_sActivityType;
  static bool s_bIsOpening;  // false after logout
};

class HelpList {
public:
  static engine::MenuItem* LastSelectedItem;  // null after logout; not retained
};

class ScrollLabel {
public:
  static int HelpTextID;  // -1 after logout
};

// The daily sign-in screen for a day.
class SignUpLayer : public engine::Layer {
public:
  static engine::Scene* scene(int day, int flag);
};

// The monthly sign-in calendar.
class CContinuousLoginReward : public engine::Layer {
public:
  static CContinuousLoginReward* create(bool flag);
};

class FirstRechargeLayer : public engine::Layer {
public:
  static FirstRechargeLayer* create();
};

class LvPrizeLayer : public engine::Layer {
public:
  static LvPrizeLayer* create();
};

class OpenServerActivityLayer {
public:
  static void ShowOpenServerActivityLayer();
};
