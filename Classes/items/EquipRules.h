// The rules of the equipment information, gem mounting, enhancement and
// evolution panels: which equipment types a gem fits and the gem rows of
// the gem list, a gem's effect texts, the first free socket and the level a
// socket opens at, what stops an enhancement, the sound of an enhancement by
// the levels it gained, and the gold an automatic run's step charges.
//
// Free functions over the values the caller passes in; table rows and
// configuration come from GameTables::current() where a function says so.
// Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DataContract1.pb.h"

// The effect texts of a gem: the SimpleBuffTable Desc (Global's table) of
// its ItemTable BuffId0 and BuffId1, skipping -1, missing rows and empty texts; empty for
// an id of 0 or less or without an ItemTable row.
std::vector<std::string> getGemBufDes(int gemId);

namespace equiprules {

// An ItemTable Type of 256 is a gem.
constexpr int kGemItemType = 256;
// Configuration 3023 + socket: the enhancement level a socket opens at.
constexpr int kFirstSocketLevelConfig = 3023;
// Configuration 2017: the enhancement cap unit (twice it is the cap).
constexpr int kEnhanceCapConfig = 2017;
// Sounds of an enhancement that gained several levels or one.
constexpr int kSeveralLevelsSound = 28;
constexpr int kOneLevelSound = 29;
constexpr int kNoSound = -1;

// True when a gem of fit mask `mask` fits equipment of `equipType` (bit
// equipType - 1; a type of 0 gives no bit to test and fits every gem).
bool gemFits(int mask, int equipType);
// "(" + the type titles (texts 2209 to 2212) of the mask's bits 0 to 3
// joined by "/" + ")"; empty without a bit or for an id without a row.
std::string gemFitText(int gemId);

// A row of the gem list: the entry of the bag list and whether it fits.
struct GemRow {
  int bagIndex;
  bool canMount;
};
// The gems held (count above 0) for a piece of `equipType`: the fitting
// ones first, then higher ItemTable Quality.
std::vector<GemRow> gemRows(const DataContract::ItemList& bag, int equipType);

// A socket's gem as the server stores it (-1 and 0 mean empty).
inline int32_t socketValue(uint32_t stored) { return static_cast<int32_t>(stored); }
// The first socket without a gem; -1 when every socket holds one.
int firstFreeSocket(const DataContract::EquipmentInfo& piece);
// The level socket `socket` opens at.
unsigned socketOpenLevel(int socket);

// What stops an enhancement of a piece at `level`.
enum class EnhanceStop { kNone, kConfigCap, kHeroCap, kGold };
EnhanceStop enhanceStop(uint32_t level, uint32_t heroLevel, int gold, int cost);
// The sound of an enhancement that gained `levels`.
int enhanceSound(int levels);
// The hero's gold after a step that cost `cost`, never below 0.
int goldAfter(int gold, int cost);

}  // namespace equiprules
