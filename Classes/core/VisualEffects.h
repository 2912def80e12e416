// The visual helpers that reach into the application core: the rise of a
// dropped item with its sound, the guide-aware pop-out entrance, the
// star-award pictures of a dungeon. The plain drawing helpers they build on
// are in VisualHelpers.h (compiled into the toolkit).
//
// Free functions without state; every node or action they make is an
// ordinary engine object with a pending release, owned by whatever the
// caller attaches it to. Game thread only.
#pragma once

namespace DataContract {
class DungeonInfo;
}
namespace engine {
class CallFunc;
class FiniteTimeAction;
class MenuItemImage;
class Node;
}  // namespace engine

// The rise-and-fade of a dropped item after `delay` seconds, with the sound
// "audio/getitem.ogg" at the moment it shows; the node removes itself (with
// clean-up) at the end.
engine::FiniteTimeAction* createItemDropEffect(float delay);

// The star-award item of award `index` (0 on) of a dungeon with the star
// count it needs: the "taken" pictures when bit `index` of the dungeon's
// Taken is set (an index of 32 or more counts as taken; a null dungeon or a
// negative index as not taken).
engine::MenuItemImage* createStarPrizeItemImage(const DataContract::DungeonInfo* dungeon, int count, int index);
// A small star-award picture with the star count.
engine::Node* createStarPrizeImage(int count);
