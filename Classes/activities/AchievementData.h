// The achievement progress cache (CAchievementData) and the queue of
// reached-achievement banners (CAchEffectManager, CAchievementEffectLayer).
//
// Both managers are process-wide singletons, created on first use and never
// freed; the cache is replaced whole by each full-list reply. While banners
// play, the manager keeps a dim backdrop and a touch blocker on the running
// scene (children of the scene, not retained: a scene change drops them and
// the manager then only forgets them). Game thread only.
#pragma once

#include <deque>
#include <vector>

#include "AchievementRules.h"
#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"

namespace engine {
class Sprite;
}

class CAchievementData {
public:
  // 0 idle, 1 request sent, 2 fresh data the screen has not shown yet.
  enum RefreshState { kIdle = 0, kRequested = 1, kFresh = 2 };

  static CAchievementData* GetSingletonPtr();

  // Asks the full list (1089); the reply rebuilds the cache.
  void RequestAchData();
  // What the full-list reply does: an error is shown and changes nothing;
  // otherwise the cache is rebuilt and the achievement cue refreshed.
  void ApplyAchList(const DataContract::AchievementTraceList& reply);

  // The type's progress, null when the type has none.
  const std::vector<DataContract::AchTraceItem>* GetAchTraceListFromType(int type) const;
  // The claimable items of a type (0 when it has none).
  int AchFinishNumByType(int type) const;
  // The claimable items of type 2 (the hub's achievement button).
  int CanReceiveRewardCount() const { return AchFinishNumByType(ach::kTypeRewardItem); }

  int m_nRefreshState = kIdle;

private:
  ach::AchCache m_cache;
};

class CAchEffectManager {
public:
  static CAchEffectManager* GetSingletonPtr();

  void AddPlayEffect(int achievementId) { m_queue.push_back(achievementId); }
  // Starts the queue when it holds something and a scene runs.
  void PlayEffect();
  // Run by a banner that ended: the next one, or the block goes.
  void PlayNextEffect();

  const std::deque<int>& queued() const { return m_queue; }
  bool isPlaying() const { return m_bPlaying; }
  // Drops the queue and the block (logout of a test).
  void reset();

private:
  void showFirst();
  void removeBlock();

  std::deque<int> m_queue;
  bool m_bPlaying = false;
  engine::NodeHandle<engine::Node> m_block;     // the touch blocker on the scene
  engine::NodeHandle<engine::Node> m_backdrop;  // the dim sprite on the scene
};

// One reached banner: the achievement's name, one-line description and icon
// over the "chengjiu" animation; it removes itself at its end and starts the
// next one.
class CAchievementEffectLayer : public engine::Layer {
public:
  static constexpr float kWidth = 440;
  static constexpr float kHeight = 70;
  // Null when the achievement has no table row.
  static CAchievementEffectLayer* create(int achievementId);

  int achievementId() const { return m_nAchId; }

private:
  bool initWith(int achievementId);
  int m_nAchId = 0;
};
