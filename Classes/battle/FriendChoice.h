// The rules of the preparation screen's player rows, apart from their
// nodes: the order of the friend list, the slot a chosen friend fighter
// takes, the cool-down clock of a partner's row and the colour of an
// opponent's rank. Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "base/Geometry.h"

namespace friendchoice {

// The creature a friend's row shows and fights with: the stuntman pet
// named in the user info when the info holds it, else the hero.
const DataContract::CreatureBaseInfo& shownCreature(const DataContract::UserInfo& user);

// By the hero's Relation attribute, highest first, then by the level of
// the shown creature, highest first.
void sortFriends(std::vector<DataContract::UserInfoTime>& friends);

// The slot (0-5) a friend fighter takes: the slot of the battle position
// it last stood at (`lastPosition`, -1 none) when that slot is empty, else
// the first empty slot; -1 when every slot is taken.
int friendSlot(int lastPosition, const bool filled[6]);

// "mm:ss" of the seconds left (none below 0).
std::string coolDownClock(long long seconds);

// An opponent's rank is red when the player's own rank number is greater
// (the opponent stands higher), else green.
engine::Color3B rankColour(int ownRanking, int theirRanking);

}  // namespace friendchoice
