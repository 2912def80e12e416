// Whether a gem of the bag can be composed into the next one now: the rule
// the bag's grid and item pop-up and the bag's red-dot cue share.
//
// A free function on the game thread; it reads the item table
// (GameTables::current) and the player's holdings and gold
// (CGamePlay::getInstance) and changes nothing.
#pragma once

// ItemTable's NextId of the last gem of its line, and UpgradeReqItemId of a
// composition that needs no other item.
constexpr int kNoNextGem = -1;
constexpr int kNoRequiredItem = -1;

// True exactly when `objectId` has an item row of the composable gem type
// with a next gem, the player holds the required count of the required
// item (none needed for kNoRequiredItem) and the hero's gold covers the cost.
bool gemCanCompose(int objectId);
