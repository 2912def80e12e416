// The tower's rules over the server's tower record and the design texts:
// the power a floor range needs before it may be swept, a floor's drops
// from its stage row, the main button's state after a tower-data reply, the
// price of an encouragement buff, the player's battle power, and where the
// tower road scrolls. Free functions, no state; game thread only (they read
// GameTables::current() where a table is named).
#pragma once

#include <string>
#include <vector>

#include "ConfigTexts.h"

namespace DataContract {
class TowerData;
class UserInfo;
}  // namespace DataContract
namespace tables {
struct StageTableRecord;
}

namespace tower {

// Floors 0 to 99; CurrentFloor 100 means the climb is done, -1 that the
// server offers no floor to fight.
constexpr int kFloorCount = 100;
constexpr int kNoFloor = -1;

// The main button's states.
enum ButtonState { kChallenge = 10, kSweep = 11, kFinished = 12, kSweeping = 13 };

// The power the sweep of floor `floor` (0-based) needs, from the drop text
// of configuration 6306 ("J" from ":" to ":" id "," count ...): the id of
// the first pair of the first range holding floor + 1; 0 when no range
// does, the range has no pair, or the floor is past the top.
int floorPower(const std::string& dropText, int floor);

// A floor's stage row read for the drop panel: the prize money (the count
// of DropExp0's first entry; -1 when it has none) and the other drop texts'
// objects merged by id, in the order first seen.
struct FloorDrops {
  long long prizeMoney = -1;
  std::vector<ObjectData> drops;
};
FloorDrops floorDrops(const tables::StageTableRecord& stage);

// True for a floor that has a stage to show (0 to 99).
inline bool isFloor(int floor) { return floor >= 0 && floor < kFloorCount; }

// The button after a tower-data reply: finished at the top, sweep while the
// floor is below the highest reached and the power suffices (`sweeping`:
// the sweep chain goes on instead), else challenge (also without a floor).
ButtonState buttonStateFor(const DataContract::TowerData& data, int power, int requiredPower, bool sweeping);

// An encouragement buff's price from configuration 6311 or 6312
// ("item:count;diamond parts split by ':'"): the item and count it costs,
// and the diamonds asked instead after `bought` buffs (part bought + 1,
// the last part once past the end; part 0 is never asked). -1 where the
// text lacks the part.
struct BuffCost {
  int itemId = -1;
  int itemCount = -1;
  int diamonds = -1;
};
BuffCost buffCost(const std::string& text, int bought);

// The hero's Power plus every pet's of the user info, each added to a
// whole-number total that is truncated after each addition (an absent
// value counts -1).
int battlePower(const DataContract::UserInfo& user);

// Whether the road scrolls to its end (the top floors) rather than to
// the current floor's row: above floor 95 when the friends arrive, above 96
// after a sweep.
bool roadShowsTop(int currentFloor, bool afterSweep);

// The road's row of a floor (the road lists floor 99 first).
inline int roadRow(int floor) { return kFloorCount - 1 - floor; }
// The road row of any server floor, reckoned wide and held to the road's
// rows 0 to 99.
int roadRowHeld(long long floor);

// The tower record's counters as the screen shows them. The server's int32
// values are counts that cannot be below 0: a negative one shows as none.
inline int shownCount(int value) { return value < 0 ? 0 : value; }
// The current floor's number: CurrentFloor + 1, reckoned wide and held to
// 0 (no floor) .. kFloorCount + 1 (the top reached).
int shownFloorNumber(int currentFloor);
// A buff's bonus in percent: the per-buff bonus times the buffs bought
// (none below 0), reckoned wide and held within an int.
int buffPercent(int perBuff, int bought);

}  // namespace tower
