// The battle area as the core reaches it: the arena asks for its list again
// when the server reports a new ranking; the hero's figure (Character), which
// the core keeps for the screens, is built, dressed and read here; the shown
// fight result lends its panel to the shared picture. The battle area
// installs its service at start-up; while nothing is installed, this base
// class answers: no arena is up, nothing refreshes, no figure is built (so
// none is there to dress, read or release), no result shows.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

class Character;
namespace DataContract {
class CreatureBaseInfo;
}
namespace engine {
class Node;
class Scene;
}  // namespace engine

class BattleService {
public:
  virtual ~BattleService() = default;
  // The running arena (when it is the running scene) asks for the list it
  // shows again: the ranking, or the enemies list.
  virtual void refreshArena() {}

  // A figure of the character table's row `characterId`: an autoreleased
  // node that is a SpineAnimationProtocol (its skeleton); null without the
  // area or the row.
  virtual engine::Node* createFigure(int /*characterId*/) { return nullptr; }
  // The hero's figure the game keeps between screens (CGamePlay builds it
  // when the player's information comes), not retained for the caller; null
  // without the area.
  virtual engine::Node* heroFigure() { return nullptr; }
  // Lets the kept hero's figure go (a new character is being made); the
  // default does nothing.
  virtual void releaseHeroFigure() {}

  // A new figure of character row `avatarId` showing `hero`, playing its
  // idle motion, with one reference that the caller owns and gives back
  // through releaseFigure; null when none can be built.
  virtual Character* createHeroFigure(int /*avatarId*/, const DataContract::CreatureBaseInfo& /*hero*/) {
    return nullptr;
  }
  virtual void releaseFigure(Character* /*figure*/) {}
  // Puts the figure's suit and weapons on as its record says.
  virtual void initAppearance(Character* /*figure*/) {}
  // Dresses the figure as hero type `heroTypeId`.
  virtual void updateSuitGroup(Character* /*figure*/, int /*heroTypeId*/, bool /*showWeapons*/) {}
  // A figure createFigure made, as the Character the dressing function
  // (RecordHelpers.h updateSuitGroup) takes; null for any other node or
  // without the area.
  virtual Character* asCharacter(engine::Node* /*figure*/) { return nullptr; }
  // The record of a figure standing on the field (one with a parent); null
  // for a figure off it.
  virtual const DataContract::CreatureBaseInfo* fieldedCreature(Character* /*figure*/) { return nullptr; }

  // The panel of the fight result shown in `running`, which the shared
  // picture is drawn from; null when no result shows there.
  virtual engine::Node* fightResultPanel(engine::Scene* /*running*/) { return nullptr; }

  // A fight's pushed record carried an error: the battle loading screen of
  // `loading` (the scene the fight's reply opened; null once it went) gives
  // up and returns to the hub, as it does for the stage fights. Nothing for
  // any other scene.
  virtual void failFightLoading(engine::Scene* /*loading*/) {}
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
BattleService& battleService();
// Installs `service`; null goes back to the default.
void installBattleService(BattleService* service);
