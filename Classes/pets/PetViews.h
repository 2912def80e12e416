// Small drawing helpers of the pet screens: a creature's animated model
// from its CharacterTable row, and the profession pictures and names.
// Free functions; what they build is autoreleased for the caller to place.
// Tables come from GameTables::current(). Game thread only.
#pragma once

#include <string>

#include "menu/MenuItem.h"
#include "node/NodeHandle.h"

class SpineAnimation;
namespace DataContract {
class CreatureBaseInfo;
}

// The model of avatar `avatarId` (its CharacterTable skeleton, atlas and
// skin) playing "wait" in a loop, scaled by the row's ScalePercent times
// `scale`; null when the row is missing or its files do not load.
SpineAnimation* createCreatureModel(int avatarId, float scale);
// The same for `creature`'s AvatarId; the hero (CreatureType 0) wears the
// suit, weapons and hat of its type (dressHeroFigure).
SpineAnimation* createCreatureModel(const DataContract::CreatureBaseInfo& creature, float scale);

// The picture of profession 0-5 (another value: profession 0's).
const char* professionPicture(int profession);
// The profession's name: dictionary text 2166 + profession.
std::string professionName(int profession);

// Makes a tap on `item` call `handler` of `screen` while the screen is on
// the running scene, through a weak handle: a target the item retained
// would keep the screen that holds the item alive for ever. A null handler
// leaves the item without one.
template <class T>
void bindTap(engine::MenuItem* item, T* screen, void (T::*handler)(engine::Object*)) {
  if (!item) return;
  item->setTarget(nullptr, nullptr);
  if (!handler) {
    item->setCallback(nullptr);
    return;
  }
  engine::NodeHandle<T> self(screen);
  item->setCallback([self, handler](engine::Object* sender) {
    if (T* s = self.get()) (s->*handler)(sender);
  });
}
