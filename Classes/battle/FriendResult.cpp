/*
 * Sums, caps and counts friendship hearts by plain arithmetic; the caller keeps the HeartCount
 * between ticks.
 */
#include "FriendResult.h"

#include <algorithm>

namespace friendresult {

int heartsToGain(const google::protobuf::RepeatedPtrField<DataContract::IdCountPair>& friendliness, int heart,
                 int cap) {
  int sum = 0;
  for (int i = 0; i < friendliness.size() && i < kMaxRows; ++i) sum += friendliness.Get(i).count();
  const int room = cap - heart;
  // With no room left the sum stays whole, and tick() ends that count instead.
  if (room > 0 && room < sum) sum = room;
  return sum;
}

// Holding 120 with a cap of 100, the inner minimum gives 100 and the outer maximum restores 120.
int credit(int heart, int gained, int cap) { return std::max(heart, std::min(heart + std::max(gained, 0), cap)); }

bool tick(HeartCount& count, int heart, int cap) {
  if (count.done()) return false;
  if (heart >= cap) {
    count.counted = count.toGain;
    return false;
  }
  ++count.counted;
  return true;
}

}  // namespace friendresult
