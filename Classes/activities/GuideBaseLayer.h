// Story fights without the preparation screen: placing the player's figures
// into the battle slots and requesting the fight, for the intro's scripted
// first fight, new-player guide 2 and the preparation that skips its screen.
// Static operations on the game-wide state; game thread only.
#pragma once

#include <string>

// Configuration: the first fight (nine comma-separated integers: the hero's
// place, five unused, dungeon, stage and stage group).
constexpr int kFirstFightConfig = 5001;
constexpr int kFirstFightParts = 9;

class GuideBaseLayer {
public:
  // Makes the stage the current one and starts the normal fight of it.
  // `flag` has no effect.
  static void requestFight(int dungeonId, int stageId, int stageGroup, bool flag);
  // Battle slots 0-5 from the player's line-up: the hero and each pet at
  // slot Position / 2, tagged 100 + slot.
  static void prepareFight();
  // The first fight from the text of configuration 5001; false (logged,
  // nothing requested) when the text has fewer than nine parts.
  static bool requestFirstFight(const std::string& text, bool flag);
  // Lets go of the pets' figures the last prepareFight holds (the battle
  // slots do not retain them); the next prepareFight does so too.
  static void releaseHeldFigures();
};
