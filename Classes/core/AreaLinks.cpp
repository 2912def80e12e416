/*
 * Gives the slots a callable default, so a caller can invoke one without first testing for an
 * empty std::function, whose call would throw. All callers share the object that the first
 * areaLinks() call makes, so a slot replaced later takes effect at the next call through it.
 */
#include "AreaLinks.h"

#include "BlockingLayer.h"

// The slots refreshArenaChallengeMark, refreshStageList and refreshShopHubMark are not listed
// because their defaults stand beside their declarations.
AreaLinks::AreaLinks()
    : setMapPrevScene([](int) {}),
      setMapDifficulty([](int) {}),
      setTrialReopen([](bool) {}),
      activityType([] { return -1; }),
      setActivityType([](int) {}),
      activityIndex([] { return -1; }),
      checkFightResultCue([](int) {}),
      guide([]() -> GuideService* {
        // One object answers each call, so a switch set through setGuideOff is still there at the
        // next guide().
        static NoGuide none;
        return &none;
      }),
      saveFormation([](int, std::function<void(int)> done) {
        // The answer arrives before saveFormation returns, so the caller's state must be ready
        // beforehand.
        if (done) done(-1);
      }),
      heroFighter([]() -> engine::Node* { return nullptr; }),
      petFighter([](const DataContract::CreatureBaseInfo&) -> engine::Node* { return nullptr; }),
      startInterlude([](int, engine::Node*, std::function<void()>, int, bool, int) { return false; }),
      startMainTaskAward([](engine::Node*, std::function<void()>) { return false; }),
      isTrialScreen([](engine::Node*) { return false; }),
      refreshTower([](engine::Node*) {}),
      takeTrialReopen([] { return false; }),
      refreshMailMark([](engine::Node*) {}),
      equipCell([](const DataContract::EquipmentInfo&, const engine::Size&, int64_t, int) -> engine::TableViewCell* {
        return nullptr;
      }),
      equipDecomposeCell([](const DataContract::EquipmentInfo&, const engine::Size&, bool) -> engine::TableViewCell* {
        return nullptr;
      }),
      touchEquipDecomposeCell([](engine::TableViewCell*) {}),
      pickListPetCell([](const DataContract::CreatureBaseInfo&, const engine::Size&, int) -> engine::TableViewCell* {
        return nullptr;
      }),
      setChangedPet([](int, int64_t) {}),
      refreshLineup([]() -> engine::Node* { return nullptr; }),
      restoreLineupPet([] {}),
      showArenaMap([](engine::Node*) {}),
      reloadEquipmentList([] {}),
      evolutionAnim([](engine::Node*, int, std::function<void()>) -> engine::Node* { return nullptr; }),
      openHubPersonalChat([](engine::Node*) {}),
      markArenaEnemiesFight([](engine::Node*, bool) {}) {}

AreaLinks& areaLinks() {
  // Lives for the process: screens reach it until the very end.
  static AreaLinks* links = new AreaLinks();
  return *links;
}

int temporaryBlockerPriority() {
  // The guide is asked at each call; one that starts later does not change a priority already
  // handed out.
  return areaLinks().guide()->getCurGuideType() != -1 ? kGuideStepBlockerPriority : BlockingLayer::kTemporaryPriority;
}
