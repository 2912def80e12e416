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

// The tutorial guide as other areas see it (the activities install it).
class GuideService {
public:
  virtual ~GuideService() = default;
  // Registers the guide types' functions once the tables have loaded.
  virtual void GuideFunInit() = 0;
  // The running guide, named by its type, and its step's guide type: -1
  // while none runs.
  virtual int getCurGuideId() const = 0;
  virtual int getCurGuideType() const = 0;
  // The running step's number (-1 without a step).
  virtual int getCurGuideStep() const = 0;
  // The running guide's type, else the first guide due now; -1 for none.
  virtual int CheckAllGuide() = 0;
  virtual void GuideEnd() = 0;
  // Starts the first new-player guide that is due; true when one started
  // (entering the hub is then the guide's).
  virtual bool EnterGameMainLayerBeforeTryGuide() = 0;
  // Shows the intro card of a guide type; true when it did.
  virtual bool CreateGuidePreludeLayer(int guideType) = 0;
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
  // Writes the six positions of configuration entry `configId` into the
  // current formation and saves it; `done` gets the save's answer (0 saved).
  std::function<void(int configId, std::function<void(int answer)> done)> saveFormation;
  // True for the trial screen (removed from the running scene before a
  // guide starts on the hub).
  std::function<bool(engine::Node*)> isTrialScreen;
};

// The process-wide links, filled on first use.
AreaLinks& areaLinks();
// Fills every slot of `links` with the game's screens and services.
void installAreaLinks(AreaLinks& links);
