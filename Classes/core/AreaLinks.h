// What one area asks of another, held by the core so that no area includes
// another: the screens a battle ends on, the campaign's and activities'
// values it sets or reads, the cue it refreshes and the guide it consults.
// The core fills every slot on first use (installAreaLinks, beside the other
// hooks that reach the stand-in screens); a test may replace a slot. Game
// thread only; the object lives for the whole process.
#pragma once

#include <functional>

namespace DataContract {
class UserInfo;
}
namespace engine {
class Node;
class Scene;
}  // namespace engine

// The tutorial guide as other areas see it.
class GuideService {
public:
  virtual ~GuideService() = default;
  // The running guide's id and its step's guide type, -1 while none runs.
  virtual int getCurGuideId() const = 0;
  virtual int getCurGuideType() const = 0;
  // The running or first startable guide id, -1 for none.
  virtual int CheckAllGuide() const = 0;
  virtual void GuideEnd() = 0;
  // True when the guide takes over entering the hub.
  virtual bool EnterGameMainLayerBeforeTryGuide() const = 0;
  // True while the guide's prelude card shows.
  virtual bool preludeShows() const = 0;
};

// The world map's "previous scene" after a fight.
constexpr int kMapPrevSceneFight = 2;

struct AreaLinks {
  // Screens, each a new scene to run (null when it could not be built).
  std::function<engine::Scene*()> hubScene;
  std::function<engine::Scene*()> worldMapScene;
  std::function<engine::Scene*()> towerScene;
  std::function<engine::Scene*()> taskScene;
  // The lineup of `user`'s pets, returning to `returnTo`.
  std::function<engine::Scene*(const DataContract::UserInfo& user, engine::Node* returnTo)> petLineupScene;
  // Sets the world map's "previous scene".
  std::function<void(int)> setMapPrevScene;
  // The activity a fight was opened from (-1 none); 9 and 10 return to the hub.
  std::function<int()> activityType;
  std::function<void(int)> setActivityType;
  // Re-evaluates a dungeon's all-star cue after a fight.
  std::function<void(int dungeonId)> checkFightResultCue;
  std::function<GuideService*()> guide;
};

// The process-wide links, filled on first use.
AreaLinks& areaLinks();
// Fills every slot of `links` with the game's screens and services.
void installAreaLinks(AreaLinks& links);
