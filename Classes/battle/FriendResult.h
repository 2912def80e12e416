// The friend result's rules, apart from its nodes: how many friendship
// hearts a won stage brings with its companions (at most two rows count),
// the count-up of those hearts one per tick up to the heart cap, and what
// is credited when the count ends or the screen is left before it ends.
// Pure functions and a plain value; any thread.
#pragma once

#include "DataContract1.pb.h"

namespace friendresult {

// The companions a result shows rows for.
constexpr int kMaxRows = 2;

// The hearts of the first two companions; cut to the room left below the
// cap when there is room and it is smaller.
int heartsToGain(const google::protobuf::RepeatedPtrField<DataContract::IdCountPair>& friendliness, int heart, int cap);

// The hearts held after `gained` more: up to the cap, and never fewer than
// were held (a player above the cap keeps what they have).
int credit(int heart, int gained, int cap);

// The count-up: one heart per tick until `toGain` are counted or the
// player's hearts are at the cap.
struct HeartCount {
  int toGain = 0;
  int counted = 0;
  bool done() const { return counted >= toGain; }
};
// One tick over the player's `heart` (not yet credited): false when the
// count has ended (it was done, or the cap was already reached, which ends
// it at once with nothing credited).
bool tick(HeartCount& count, int heart, int cap);

}  // namespace friendresult
