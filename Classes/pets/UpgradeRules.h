// The rules of the pet upgrade screen (PetUpGradeLayer): the level a pet may
// reach, the experience it still needs, what feeding the chosen pets gives
// and costs in gold, the two level walks of the preview (a touch on a row
// and the auto-select, which differ when the pool exactly meets a level's
// need), the auto-select's choice of materials, the order of the list after
// an upgrade, and the left panel's experience bar run.
//
// Free functions and small value types; the configuration and tables come
// from GameTables::current() only in the helpers that say so. Game thread
// only.
#pragma once

#include <functional>
#include <vector>

#include "DataContract1.pb.h"

namespace petupgrade {

// Configuration entries.
constexpr int kLevelsAboveHeroConfig = 3037;  // how far a pet may outgrow the hero
constexpr int kGoldPerExpConfig = 7401;       // gold per point of experience, a float
// The highest material quality the auto-select takes (white and green).
constexpr int kAutoSelectQuality = 1;

// min(configuration 3037 + the hero's level, the pet type's MaxLevel).
int levelCap(int heroLevel, int maxLevel);
// The same with configuration 3037 read from the tables.
int levelCap(int heroLevel, int levelsAboveHero, int maxLevel);

// The experience level `level` needs (petExp of the pet's row).
using NeedAt = std::function<int(int level)>;

// The experience from the pet's state to the cap: minus its experience plus
// the needs of every level from its own up to cap - 1. 0 or negative at the
// cap.
int neededExp(const NeedAt& need, int level, float exp, int cap);
// 0 with nothing chosen, else the smaller of the need and the summed
// experience of the chosen pets.
int feedExp(int needed, int summed, bool anyChosen);
// (int)(0.5 + feed x goldPerExp).
int costGold(int feed, float goldPerExp);
// Configuration 7401 read as a float (0 when missing or not a number).
float goldPerExp();

// Where a preview walk ends: the level reached, the experience left over in
// it, the need of that level, and whether the cap was reached.
struct Walk {
  int level = 0;
  int remainder = 0;
  int need = 0;
  bool full = false;
};
// The touch walk: the pool is (int)(exp + summed); a level is taken while
// the pool reaches its need, so an exact pool levels up. A walk that ends
// full leaves no remainder.
Walk touchWalk(const NeedAt& need, int level, float exp, int summed, int cap);

// One row of the material list as the auto-select sees it.
struct Material {
  int index = 0;  // into the cached pet list
  bool locked = false;
  bool companion = false;
  int quality = 0;
  int exp = 0;  // what eating it gives
};
// The auto-select switched on: with the auto walk (the pool (int)exp +
// summed, a level taken only while the pool exceeds its need) the rows are
// scanned in list order and every unlocked, non-companion row of quality 0
// or 1 not chosen yet is appended to `chosen` and its experience added to
// `summed`, until the walk reaches the cap (remainder 0). Returns the walk.
Walk autoSelect(const NeedAt& need, int level, float exp, int cap, const std::vector<Material>& rows,
                std::vector<int>& chosen, int& summed);
// The auto-select switched off: every chosen unlocked row of quality 0 or 1
// (hand-picked ones too) leaves `chosen` and its experience `summed`; then
// the auto walk. Rows not in `rows` stay chosen.
Walk autoDeselect(const NeedAt& need, int level, float exp, int cap, const std::vector<Material>& rows,
                  std::vector<int>& chosen, int& summed);

// Moves the rows `isMaterial` holds to the front with one pass of swaps:
// each row that is not a material type changes place with the first
// material row after it. Material rows keep their order.
void sortRSGs(std::vector<int>& order, const std::function<bool(int index)>& isMaterial);

// The pets left after an upgrade: `pets` without the entries at `eaten`
// (indexes, in any order, duplicates and out-of-range ones ignored), in
// their old order.
google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> withoutEaten(
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets, std::vector<int> eaten);

// The left panel's experience bar: it runs from `current` toward `target`
// by `step` (signed; one whole turn through full or empty included when a
// preview crosses a level).
struct ExpBar {
  float current = 0;
  float target = 0;
  float step = 0;
  int lastGain = 0;
};
// A new preview: the target becomes min(fraction, 1); a gain above the last
// one runs forward (through full when the fraction did not rise), a gain
// below it backward (through empty when it did not fall). A run that would
// not start is nudged by a thousandth of its step.
void previewBar(ExpBar& bar, int gain, float fraction);
// One frame of `dt` seconds at five units a second; false once the bar has
// reached its target (it then stands on it).
bool growBar(ExpBar& bar, float dt);

}  // namespace petupgrade
