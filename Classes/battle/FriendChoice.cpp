/*
 * Turns user infos and plain numbers into the order, slot, text and colour of player rows, keeping
 * no state between calls.
 */
#include "FriendChoice.h"

#include <algorithm>
#include <cstdio>

#include "ObjectRules.h"

namespace friendchoice {

// The result refers into `user`, which must outlive it. Callers compare its address with
// heroinfo() to tell a pet from the hero.
const DataContract::CreatureBaseInfo& shownCreature(const DataContract::UserInfo& user) {
  if (user.has_stuntman() && user.stuntman() != 0)
    for (const DataContract::CreatureBaseInfo& pet : user.petinfo())
      if (pet.id() == user.stuntman()) return pet;
  return user.heroinfo();
}

void sortFriends(std::vector<DataContract::UserInfoTime>& friends) {
  // Friends equal in both keys keep their incoming order.
  std::stable_sort(friends.begin(), friends.end(),
                   [](const DataContract::UserInfoTime& a, const DataContract::UserInfoTime& b) {
                     const float ra = getAttribute(a.info().heroinfo().attributes(), DataContract::Relation);
                     const float rb = getAttribute(b.info().heroinfo().attributes(), DataContract::Relation);
                     if (ra != rb) return ra > rb;
                     return shownCreature(a.info()).level() > shownCreature(b.info()).level();
                   });
}

int friendSlot(int lastPosition, const bool filled[6]) {
  // Two positions make a slot, so 7 gives 3. The sign is tested first because -1 / 2 is 0 in C++
  // and would pick slot 0.
  const int last = lastPosition >= 0 ? lastPosition / 2 : -1;
  if (last >= 0 && last < 6 && !filled[last]) return last;
  for (int s = 0; s < 6; ++s)
    if (!filled[s]) return s;
  return -1;
}

std::string coolDownClock(long long seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  // Minutes run on past the hour: 3725 seconds read "62:05".
  std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

engine::Color3B rankColour(int ownRanking, int theirRanking) {
  return ownRanking > theirRanking ? engine::Color3B(255, 65, 54) : engine::Color3B(46, 204, 64);
}

}  // namespace friendchoice
