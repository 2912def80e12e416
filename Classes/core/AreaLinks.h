// What one area asks of another that is not a screen (screens open through
// Navigator.h), held by the core so that no area includes another: the
// campaign's and activities' values a battle sets or reads, the cue it
// refreshes, the guide it consults, the formation the guide saves, the
// battle figures its scripted fights place, the
// menu's mail mark, the rows of the equipment and pet lists and the open
// lineup's redraw. Every slot has a default that does nothing (or
// answers "none") until the area that owns it fills it in its registration
// function; a test may replace a slot. Game thread only; the object lives
// for the whole process.
#pragma once

#include <cstdint>
#include <functional>

#include "GuideDate.h"

namespace DataContract {
class CreatureBaseInfo;
class EquipmentInfo;
}  // namespace DataContract
namespace engine {
class Node;
class TableViewCell;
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
  // True while a new-player guide (types 1 to 11) runs.
  virtual bool isNewUserGuide() const = 0;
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
  // Starts the first guide that is due now; true when one started.
  virtual bool TryGuideStart() = 0;
  // The developer switch of the login screen: from set on, no guide is
  // tested or started.
  virtual bool isGuideOff() const = 0;
  virtual void setGuideOff(bool off) = 0;
  // The running step (guideType -1 while none runs): screens' guide hooks
  // copy it, change it and hand it to GuideReset.
  virtual const GuideDate& getCurGuideDate() const = 0;
  // Moves the running guide to `date`'s step, its overlay into `parent`
  // (null: where it is) and its arrow onto `target`; nothing without a
  // running guide or when `target` is the step's target already.
  virtual void GuideReset(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) = 0;
  // Starts a step of `date`'s guide type from a screen (the guides that
  // start off the hub): the overlay into `parent` (null: none), the arrow
  // onto `target` for the arrow kinds. Returns the overlay (not retained
  // for the caller), null when none was made.
  virtual engine::Node* GuideStart(engine::Node* parent, engine::Node* target, const GuideDate& date, bool dim) = 0;
  // Marks a guide type finished in the server-stored archive.
  virtual void SetGuideFinish(int guideType) = 0;
  // True when the guide type is due now.
  virtual bool CheckSingleGuide(int guideType) = 0;
  // Runs `action` once, when the next touch on the running guide's overlay
  // begins (replacing one set before); nothing without an overlay.
  virtual void setStepAction(std::function<void()> action) = 0;
};

// The guide while no area installed one: none runs, none starts. Tests
// derive from it to answer one question differently.
class NoGuide : public GuideService {
public:
  void GuideFunInit() override {}
  int getCurGuideId() const override { return -1; }
  int getCurGuideType() const override { return -1; }
  int getCurGuideStep() const override { return -1; }
  bool isNewUserGuide() const override { return false; }
  int CheckAllGuide() override { return -1; }
  void GuideEnd() override {}
  bool EnterGameMainLayerBeforeTryGuide() override { return false; }
  bool CreateGuidePreludeLayer(int) override { return false; }
  bool preludeShows() const override { return false; }
  const GuideDate& getCurGuideDate() const override {
    static const GuideDate none;
    return none;
  }
  void GuideReset(engine::Node*, engine::Node*, const GuideDate&, bool) override {}
  engine::Node* GuideStart(engine::Node*, engine::Node*, const GuideDate&, bool) override { return nullptr; }
  void SetGuideFinish(int) override {}
  bool CheckSingleGuide(int) override { return false; }
  void setStepAction(std::function<void()>) override {}
  bool TryGuideStart() override { return false; }
  // The switch is kept, though no guide runs that it could stop.
  bool isGuideOff() const override { return m_guidesOff; }
  void setGuideOff(bool off) override { m_guidesOff = off; }

private:
  bool m_guidesOff = false;
};

// The world map's "previous scene" after the fight's preparation screen and
// after a fight.
constexpr int kMapPrevScenePreparation = 1;
constexpr int kMapPrevSceneFight = 2;

struct AreaLinks {
  AreaLinks();

  // Sets the world map's "previous scene" (campaign; default: nothing).
  std::function<void(int)> setMapPrevScene;
  // Sets the campaign's last difficulty, 0 normal, 1 hard (campaign;
  // default: nothing).
  std::function<void(int)> setMapDifficulty;
  // Makes the hub open the trial overlay again as it is entered (campaign;
  // default: nothing).
  std::function<void(bool)> setTrialReopen;
  // The activity a fight was opened from (-1 none); 9 and 10 return to the
  // hub (activities; default: -1, and setting keeps nothing).
  std::function<int()> activityType;
  std::function<void(int)> setActivityType;
  // The timed activity a fight of that kind joins (-1 none) (activities;
  // default: -1).
  std::function<int()> activityIndex;
  // Re-evaluates a dungeon's all-star cue after a fight (activities;
  // default: nothing).
  std::function<void(int dungeonId)> checkFightResultCue;
  // The guide (activities; default: a guide that never runs).
  std::function<GuideService*()> guide;
  // Writes the six positions of configuration entry `configId` into the
  // current formation and saves it; `done` gets the save's answer (0 saved)
  // (pets; default: nothing is saved and `done` gets -1 at once).
  std::function<void(int configId, std::function<void(int answer)> done)> saveFormation;
  // The hero's battle figure (the player state's model, made when missing),
  // fully opaque, of the player's hero kind and at its table scale; null
  // without one. Not retained for the caller (battle; default: null).
  std::function<engine::Node*()> heroFighter;
  // A new battle figure of a line-up pet, of the player's pet kind
  // (autoreleased); null when it cannot be built (battle; default: null).
  std::function<engine::Node*(const DataContract::CreatureBaseInfo& pet)> petFighter;
  // Starts the first story interlude of `trigger` and `condition` over
  // `parent` (passing over those played to their end when `skipSeen`); it
  // calls `done` when the player has tapped through it. False when none
  // starts: the caller goes on by itself (activities; default: none starts).
  std::function<bool(int trigger, engine::Node* parent, std::function<void()> done, int condition, bool skipSeen,
                     int alignment)>
      startInterlude;
  // Opens the main-task award over `parent` when the current stage's first
  // clear completes a main task; it calls `done` once the award is taken.
  // False when none is due (activities; default: never due).
  std::function<bool(engine::Node* parent, std::function<void()> done)> startMainTaskAward;
  // True for the trial screen (removed from the running scene before a
  // guide starts on the hub) (campaign; default: false).
  std::function<bool(engine::Node*)> isTrialScreen;
  // Asks the tower screen in `running` for its data again, when it is
  // there: a challenge found the data stale (campaign; default: nothing).
  std::function<void(engine::Node* running)> refreshTower;
  // Whether the hub is to open the trial overlay again as it is entered (a
  // trial's fight came back), and forgets it (campaign; default: false).
  std::function<bool()> takeTrialReopen;
  // Marks the menu's mailbox `button` with the unread mail and invitation
  // count (login; default: nothing).
  std::function<void(engine::Node* button)> refreshMailMark;
  // A row of a sorted equipment list: `piece` in a cell of `size`, for
  // equipment slot `slot`, of cell kind `kind`; null leaves the row empty
  // (items; default: null).
  std::function<engine::TableViewCell*(const DataContract::EquipmentInfo& piece, const engine::Size& size, int64_t slot,
                                       int kind)>
      equipCell;
  // A selectable row of the equipment decomposition list (items; default:
  // null), and a tap on such a row: it flips the row's selected mark
  // (items; default: nothing).
  std::function<engine::TableViewCell*(const DataContract::EquipmentInfo& piece, const engine::Size& size,
                                       bool selected)>
      equipDecomposeCell;
  std::function<void(engine::TableViewCell* cell)> touchEquipDecomposeCell;
  // A row of the lineup's pet pick lists: `pet` in a cell of `size` of pet
  // cell kind `kind` (1 to 3) (pets; default: null, an empty row).
  std::function<engine::TableViewCell*(const DataContract::CreatureBaseInfo& pet, const engine::Size& size, int kind)>
      pickListPetCell;
  // Remembers the pet whose lineup place (`place` 0) or companion place (1)
  // a pick list changes, which its rows mark (pets; default: nothing).
  std::function<void(int place, int64_t petId)> setChangedPet;
  // Redraws the open lineup, its shown creature taken again from the user
  // info, and answers it, null when none is open (pets; default: null).
  std::function<engine::Node*()> refreshLineup;
  // The restore button of the lack-of-resource layer: the open lineup
  // restores the pet it shows (pets; default: nothing).
  std::function<void()> restoreLineupPet;
  // A redirect to the arena while the arena scene `running` runs: it shows
  // its map tab (battle; default: nothing).
  std::function<void(engine::Node* running)> showArenaMap;
  // The arena map shown in the running arena scene redraws its challenge
  // button's mark (battle; default: nothing).
  std::function<void()> refreshArenaChallengeMark = [] {};
  // The stage list of the running scene (its child 1006), when it is there,
  // redraws its stages (campaign; default: nothing).
  std::function<void()> refreshStageList = [] {};
  // `hub`, the running scene's child 104, redraws its mysterious-shop mark
  // when it is the shop hub (items; default: nothing).
  std::function<void(engine::Node* hub)> refreshShopHubMark = [](engine::Node*) {};
  // Reloads the pet screen's equipment list at its scroll offset, when it
  // exists (pets; default: nothing).
  std::function<void()> reloadEquipmentList;
  // The full-screen break-through animation over `icon` (levels gained, 0
  // for an evolution's form) that calls `done` when it ends; null when none
  // can be made, and the caller goes on at once (pets; default: null).
  std::function<engine::Node*(engine::Node* icon, int levels, std::function<void()> done)> evolutionAnim;
  // Opens the chat window on the hub layer `hub` (the hub scene's child
  // kHubLayerTag) on its personal channel, as a talk button of another
  // screen asks once the hub is entered (login; default: nothing).
  std::function<void(engine::Node* hub)> openHubPersonalChat;
  // A fight started from the arena's enemies list while the arena scene
  // `running` runs: the arena comes back to that list afterwards, and for a
  // revenge (`revenge`) it knows a fight is being started from it (battle;
  // default: nothing).
  std::function<void(engine::Node* running, bool revenge)> markArenaEnemiesFight;
};

// The process-wide links.
AreaLinks& areaLinks();

// The priority of a screen's temporary touch blocker: kGuideStepBlockerPriority
// while a guide step runs, the toolkit's usual one otherwise.
int temporaryBlockerPriority();
