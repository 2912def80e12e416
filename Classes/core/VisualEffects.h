// The visual helpers that reach into the application core and the screens
// of other areas: the rise of a dropped item with its sound, the
// guide-aware pop-out entrance, the star-award pictures of a dungeon, chat
// emotes and the gem aura of a character figure. The plain drawing helpers
// they build on are in VisualHelpers.h (compiled into the toolkit).
//
// Free functions without state; every node or action they make is an
// ordinary engine object with a pending release, owned by whatever the
// caller attaches it to. Game thread only.
#pragma once

#include <string>

class CFaceAnimation;
class SpineAnimation;
namespace DataContract {
class CreatureBaseInfo;
class DungeonInfo;
}  // namespace DataContract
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

// Runs flyOutAction on `node` while no guide step runs; otherwise, and for a
// null node, nothing happens.
void runFlyOutAction(engine::Node* node, float delay, engine::CallFunc* callback);

// The star-award item of award `index` (0 on) of a dungeon with the star
// count it needs: the "taken" pictures when bit `index` of the dungeon's
// Taken is set (an index of 32 or more counts as taken; a null dungeon or a
// negative index as not taken).
engine::MenuItemImage* createStarPrizeItemImage(const DataContract::DungeonInfo* dungeon, int count, int index);
// A small star-award picture with the star count.
engine::Node* createStarPrizeImage(int count);

// The animated emote of a face name, made by the social area; null when it
// cannot be made (and without the area).
CFaceAnimation* createFaceAnim(const std::string& faceName);

// Dresses a hero's skeletal animation after PlayerExpTable row `heroType`:
// its skin, then, with `showWeapons`, the left, right and other weapon
// attachments the row names (empty ones left off), and always its hat; the
// old weapons and hat come off first. A row that is missing, or a null
// animation, changes nothing.
void dressHeroFigure(SpineAnimation* animation, int heroType, bool showWeapons);

// Moves the bones that a hero's weapon effects hang on to where the
// EffectMount row of PlayerExpTable row `heroType` puts them (its first nine
// mounts; unnamed ones skipped). A missing row, mount table or animation
// changes nothing.
void mountHeroWeaponEffects(SpineAnimation* animation, int heroType);

// Child tag of the gem aura on a character's skeletal animation.
constexpr int kGemAuraTag = 20002;
// Puts the gem aura on `animation` (at its "#center#" bone, below it) when
// every socket of the creature's equipment holds a gem of level 3 or more,
// and takes any earlier aura off. A null animation does nothing.
void updateCharacterEffect(SpineAnimation* animation, const DataContract::CreatureBaseInfo& creature);
