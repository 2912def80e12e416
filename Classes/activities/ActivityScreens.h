// The red-dot cues, the achievement state and effects, the help layer and
// the activity screens' statics that the application core uses. Stand-ins
// until the activity screens are built: they keep what the core hands them
// and record the calls (ScreenCalls.h). Singletons are created on first use
// and live to the end of the process. Game thread only.
#pragma once

#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "DataContract1.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine

// The red dots and counts on menu buttons.
class CGameCue {
public:
  static constexpr int kMarkTag = 20010;
  static constexpr int kCountTag = 20011;

  static CGameCue* GetSingletonPtr();
  // Records a pending cue of `type` (with `replace`, sets the count of that
  // type and sub-id instead of adding); `refresh` redraws the bottom menu.
  void PushCue(bool refresh, int type, int count, int subId, bool replace);
  void ClearCue(bool refresh, int type);
  // The pending count of `type` (of one sub-id unless `subId` is -1).
  int GetCueCount(int type, int subId = -1) const;
  // Hides the node's mark (child 20010) without pending cues of the type,
  // else shows it. The stand-in shows the plain red prompt for every type.
  void RefreshCueUI(engine::Node* node, int type, int placement, int subId, float scale);
  void RefreshBuildMenu();
  // Re-evaluates the all-star cue of a dungeon after a fight.
  void CheckFightResult(int dungeonId);
  void PushLevelPrizeCue(int flag);
  // Asks the server-side cues again (the hub's first entry).
  void GameCueInit();
  void PushCueFromServer(bool flag);
  // Clears cue 533 and asks the server for the love tree.
  void PushLoveTreeGift();
  void pushPrivateChatCue();
  void ResetPvPExchangeCueBuyServer() {}

private:
  struct Pending {
    int subId;
    int count;
  };
  std::map<int, std::vector<Pending>> m_cues;
};

// The offset of a count label on a red dot for `count`; the stand-in's is
// (0, 0) for every count.
engine::Point getGameCueNumberOffset(int count);

// The queue of achievement-reached effects.
class CAchEffectManager {
public:
  static CAchEffectManager* GetSingletonPtr();
  void AddPlayEffect(int achievementId) { m_queue.push_back(achievementId); }
  // Shows the first queued effect when a scene runs.
  void PlayEffect();
  const std::deque<int>& queued() const { return m_queue; }

private:
  std::deque<int> m_queue;
};

class CAchievementData {
public:
  static CAchievementData* GetSingletonPtr();
  void RequestAchData();
  // The achievement rewards that can be taken; a test sets the stand-in's.
  int CanReceiveRewardCount() const { return m_nRewardCount; }
  int m_nRewardCount = 0;
};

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
  static ActivityMainLayer* create();
  // Redraws the cues of an activity kind's buttons.
  void RefreshGameCue(int kind, bool all);
  void OpenEatPeachAction();
  // The activity the player came from: -1 none, 11 the tower activity.
  static int m_sActivityType;
  static bool s_bIsOpening;  // false after logout
};

class ActivityTaskLayer {
public:
  static int s_nActivityIndex;  // -1 after logout
  static struct tm* s_tm;       // null after logout; not owned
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
