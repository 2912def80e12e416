// The player rows' rules: the friend list's order (a stuntman pet's level
// counting for its owner), the friend fighter's slot, the cool-down clock
// and the opponent rank's colour.
#include "FriendChoice.h"

#include <gtest/gtest.h>

namespace {

DataContract::UserInfoTime friendOf(uint64_t id, int relation, int heroLevel, int petLevel = 0) {
  DataContract::UserInfoTime row;
  DataContract::UserInfo* user = row.mutable_info();
  DataContract::CreatureBaseInfo* hero = user->mutable_heroinfo();
  hero->set_id(id);
  hero->set_level(heroLevel);
  DataContract::AttribItem* a = hero->add_attributes();
  a->set_key(DataContract::Relation);
  a->set_value(static_cast<float>(relation));
  if (petLevel > 0) {
    DataContract::CreatureBaseInfo* pet = user->add_petinfo();
    pet->set_id(id + 1000);
    pet->set_level(petLevel);
    user->set_stuntman(id + 1000);
  }
  return row;
}

TEST(FriendChoice, FriendsGoByRelationThenByTheShownLevel) {
  std::vector<DataContract::UserInfoTime> friends{friendOf(1, 0, 30), friendOf(2, 1, 5), friendOf(3, 0, 10, 40),
                                                  friendOf(4, 2, 1)};
  friendchoice::sortFriends(friends);
  std::vector<uint64_t> order;
  for (const auto& f : friends) order.push_back(f.info().heroinfo().id());
  // Friend 3's stuntman pet (40) outranks friend 1's hero (30).
  EXPECT_EQ(order, (std::vector<uint64_t>{4, 2, 3, 1}));
  EXPECT_EQ(friendchoice::shownCreature(friends[2].info()).level(), 40u);
}

TEST(FriendChoice, AFriendFighterTakesItsLastSlotWhenItIsFree) {
  struct Case {
    int last;
    bool filled[6];
    int slot;
  } cases[] = {
      {6, {true, false, false, false, false, false}, 3},  // position 6 is slot 3
      {6, {true, false, false, true, false, false}, 1},   // taken: the first empty
      {-1, {true, true, false, false, false, false}, 2},
      {-1, {true, true, true, true, true, true}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(friendchoice::friendSlot(c.last, c.filled), c.slot);
  }
}

TEST(FriendChoice, ClockAndRankColour) {
  EXPECT_EQ(friendchoice::coolDownClock(125), "02:05");
  EXPECT_EQ(friendchoice::coolDownClock(0), "00:00");
  EXPECT_EQ(friendchoice::coolDownClock(-4), "00:00");
  // The opponent ranks higher (a smaller number): red.
  EXPECT_EQ(friendchoice::rankColour(20, 3).r, 255);
  EXPECT_EQ(friendchoice::rankColour(3, 3).g, 204);
  EXPECT_EQ(friendchoice::rankColour(3, 20).g, 204);
}

}  // namespace
