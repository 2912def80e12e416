// The rules of the lineup screen (PetLineupLayer): how many lineup slots the
// hero's level opens, which slot a selection leads to, what each portrait of
// the lineup bar shows, the team's fighting power, which detail panel a slot
// gets and the companion slots' unlock levels.
//
// Free functions over values the caller passes in; the configuration comes
// from GameTables::current() only in the helpers that say so. Game thread
// only.
#pragma once

#include <array>
#include <string>

#include "DataContract1.pb.h"

namespace lineup {

// Slots of the screen: 0 the hero, 1-4 the lineup pets, 6 the companion
// page; 5 is never selected (asking for it gives the companion page).
constexpr int kHeroSlot = 0;
constexpr int kLastLineupSlot = 4;
constexpr int kCompanionAsked = 5;
constexpr int kCompanionPage = 6;
constexpr int kNoSlot = -1;
// The lineup bar's portraits "effigy0" to "effigy5".
constexpr int kEffigies = 6;
// Companion slots "pet0" to "pet5".
constexpr int kCompanionSlots = 6;

// Modes of the screen.
enum Mode {
  kOwnLineup = 0,
  kOtherTeam = 1,
  kCreatureDetail = 2,
  kEncyclopediaPreview = 3,
  kHeroDetail = 4,
};

// Creature flag bits.
constexpr int kFlagNotOwn = 1;       // a preview, or the placeholder of an empty slot
constexpr int kFlagNoZoom = 2;       // open without the zoom-in
constexpr int kFlagPlaceholder = 4;  // the placeholder of an empty lineup slot
constexpr int kPlaceholderFlags = kFlagNotOwn | kFlagPlaceholder;
inline bool isPlaceholder(int flags) { return (flags & kPlaceholderFlags) == kPlaceholderFlags; }

// Configuration entries.
constexpr int kFirstSlotLevelConfig = 2031;       // 2031 to 2034: hero levels opening slots 1 to 4
constexpr int kPlaceholderPetConfig = 2042;       // the pet type an empty slot shows
constexpr int kArrowLevelConfig = 1041;           // hero level from which the arrows show
constexpr int kFirstCompanionLevelConfig = 4230;  // 4230 to 4235: levels opening companion slots

// The number of open lineup slots (0-4): the most thresholds reached, read
// from the highest down, levels compared signed.
int openSlots(int heroLevel, const std::array<int, 4>& levels);
// The same with configuration 2031 to 2034.
int openSlots(int heroLevel);

// The slot a selection of `asked` leads to, or kNoSlot when it is ignored
// (the selected slot itself, or outside 0-6); a slot above the open ones is
// the companion page.
int selectSlot(int selected, int asked, int openSlots);
// The arrows: "showLeftOne" asks for the next slot, "showRightOne" for the
// one before (selectSlot decides).
inline int leftArrow(int selected) { return selected + 1; }
inline int rightArrow(int selected) { return selected - 1; }

// One portrait "effigy<k>" of the lineup bar.
enum class Effigy {
  Hero,       // the hero's portrait, tag 0
  Pet,        // PetInfo entry k - 1's portrait, tag k
  EmptySlot,  // an open slot without a pet: the layout's picture, tag k
  Companion,  // "effigy5" beyond the open slots: the companion page, tag 6
  Hidden,     // a closed slot: hidden, tag -1, no target
};
struct EffigyView {
  Effigy kind;
  int tag;
};
// `hasPet` says whether PetInfo entry k - 1 holds a pet (petInLineup).
EffigyView effigyOf(int k, bool hasPet, int openSlots);

// The team's fighting power: the hero's Power attribute plus each PetInfo
// entry's, each truncated toward zero before it is added; a creature without
// the attribute (an empty place) adds nothing.
int lineupPower(const DataContract::UserInfo& user);

// The detail panel of a slot.
enum class Detail {
  None,
  Hero,     // DipectLayer kind 0
  Partner,  // kind 1, from the user info
  Pet,      // kind 2
};
// `hasUser` is false for the creature variants (no user info); `hasPet`
// says whether the slot's PetInfo entry holds a pet.
Detail detailOf(int slot, int mode, bool hasUser, bool hasPet);

// True when PetInfo entry `entry` exists and holds a pet: the server fills
// the team's empty places with entries of Id 0, which stand for no pet.
bool petInLineup(const DataContract::UserInfo& user, int entry);

// The hero level (configuration 4230 + i) that opens companion slot i.
int companionUnlockLevel(int i);

// The tutorial pointer's targets by NextAction code: 0 to 2 the menu panel's
// upgrade, evolution and foster buttons; 3 to 6 (an empty slot), 7 to 10 (a
// piece to enhance) and 11 to 14 (a piece to evolve) the equipment slot item
// "equip1" to "equip4". Slot is -1 for a button, button -1 for a slot; both
// -1 for any other code.
constexpr int kNextUpgrade = 0;
constexpr int kNextEvolution = 1;
constexpr int kNextFoster = 2;
struct PointerTarget {
  int button = -1;
  int slot = -1;
};
PointerTarget pointerTarget(int code);
// The two pointer codes a worn piece's EquipType answers when its slot is
// tapped (the enhancement and evolution tips of that slot): 1 gives
// (11, 7), 2 (8, 12), 3 (9, 13), 4 (14, 10), anything else (-1, -1).
std::array<int, 2> equipPointerCodes(int equipType);

// Configuration `id` read as an integer (0 when missing).
int configInt(int id);

}  // namespace lineup
