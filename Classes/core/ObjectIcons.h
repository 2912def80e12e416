// The icons every screen shows for an item, gem, piece of equipment, pet,
// monster or the hero (effigies for the hero and pets): a frame coloured by
// quality with the object's picture inside and small labels at the corners,
// and the ...Btn variants that wrap an icon in an image menu item (the caller
// sets the item's target).
//
// Free functions over the installed tables (GameTables::current), the
// dictionary and the configuration texts; nothing is kept between calls.
// Every node returned is an ordinary engine object with a pending release,
// owned by whatever the caller adds it to. Game thread only.
//
// An id whose table row is missing gives the empty plain frame (scaled to the
// wanted size when one is given), never a crash.
//
// Sizes: (0, 0) keeps the natural size of the frame; otherwise the icon is
// scaled by wanted width / natural frame width (the gem icon by wanted width
// / natural frame height).
#pragma once

#include <cstdint>

#include "base/Geometry.h"

namespace DataContract {
class CreatureBaseInfo;
}
namespace engine {
class MenuItemImage;
class Node;
}  // namespace engine

// Tags of the parts of an icon, for screens that reach into one.
constexpr int kIconPictureTag = 1;
constexpr int kIconLevelTag = 2;
constexpr int kIconProfessionTag = 3;

// Flags of createPetEffigy (an int bit set).
enum PetEffigyFlag {
  kPetEffigyEvolveArrow = 0x01,        // the arrow when the pet can evolve
  kPetEffigyNextEvolution = 0x02,      // evolution label + 1, no profession icon
  kPetEffigyRedLevel = 0x04,           // level label in red
  kPetEffigyArrowNoProfession = 0x08,  // with 0x01: no profession icon
  kPetEffigyNotOwned = 0x10,           // tinted picture, no level, not-owned profession icon
  kPetEffigyNotOwnedPlain = 0x20,      // with 0x10: plain frame
  kPetEffigyNoEvolution = 0x40,        // no evolution label
  kPetEffigyBackground = 0x80,         // background frame
  kPetEffigyGrey = 0x100,              // grey picture and profession icon
  kPetEffigyNoProfession = 0x400,      // no profession icon
};

// Flags of createItemIcon.
enum ItemIconFlag {
  kItemIconNoFit = 0x01,
  kItemIconPlain = 0x02,
  kItemIconTinted = 0x04,
  kItemIconBackground = 0x08,
};

// Flags of createEquipIcon.
enum EquipIconFlag {
  kEquipIconNoFit = 0x01,
  kEquipIconPlain = 0x02,
  kEquipIconTinted = 0x04,
  kEquipIconBackground = 0x08,
  kEquipIconLevel = 0x10,  // level label (hidden below 1) and evolution label
  kEquipIconGrey = 0x20,
};

// What createObjectIcon hands on to the builder it picks. Without a pack
// the values are 0, 0, kPetEffigyNoProfession | kPetEffigyNoEvolution (1088),
// 0.
struct ObjectIconFlagPack {
  int32_t itemFlags = 0;       // item icon flags
  int32_t equipLevel = 0;      // level handed to createEquipIcon
  int32_t petFlags = 0;        // pet effigy flags
  int32_t nameExtraWidth = 0;  // extra width of the name label
};

engine::Node* createPlayerEffigy(const DataContract::CreatureBaseInfo& hero, const engine::Size& size);
engine::MenuItemImage* createPlayerEffigyBtn(const DataContract::CreatureBaseInfo& hero, const engine::Size& size);

// `type` -1: the empty plain frame, unscaled.
engine::Node* createPetEffigy(int type, int level, int flags, const engine::Size& size);
engine::MenuItemImage* createPetEffigyBtn(int type, int level, int flags, const engine::Size& size);

// An id below 1: the frame alone, unscaled. The count label shows above 1.
engine::Node* createItemIcon(const engine::Size& size, int id, int flags, int count);
engine::MenuItemImage* createItemBtn(const engine::Size& size, int id, int flags, int count);

engine::Node* createGemIcon(const engine::Size& size, int id, bool active);
engine::MenuItemImage* createGemBtn(const engine::Size& size, int id, bool active);

engine::Node* createMonsterIcon(const engine::Size& size, int id);

// `type` -1: the frame alone, unscaled.
engine::Node* createEquipIcon(const engine::Size& size, int type, int level, int flags);
engine::MenuItemImage* createEquipIconBtn(const engine::Size& size, int type, int level, int flags);

// An id of 0 or less: the frame alone, unscaled.
engine::Node* createLackResItemIcon(const engine::Size& size, int id);

// Picks the builder by the object id's range (items up to 19999, pets from
// 50000, equipment between) inside a holder of the wanted size, with the
// name under it and the count on it when asked. A null pack stands for the
// defaults of ObjectIconFlagPack.
engine::Node* createObjectIcon(const engine::Size& size, int id, int count, bool showName, bool showCount,
                               const ObjectIconFlagPack* pack, int petLevel);
// createObjectIcon with pet level -1, in an image menu item.
engine::MenuItemImage* createObjectBtn(const engine::Size& size, int id, int count, bool showName, bool showCount,
                                       const ObjectIconFlagPack* pack);
