// The battle area's screens as the core's pushes reach them: the arena
// asks for its list again when the server reports a new ranking. The battle
// area installs its service at start-up; while nothing is installed, this
// base class answers: no arena is up, nothing refreshes.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

namespace engine {
class Node;
}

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
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
BattleService& battleService();
// Installs `service`; null goes back to the default.
void installBattleService(BattleService* service);
