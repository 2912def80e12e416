// The friend result's hearts: what a fight brings below the cap, the
// count-up's end at the cap, and the credit that never goes past the cap
// nor below what the player held.
#include "FriendResult.h"

#include <gtest/gtest.h>

namespace {

google::protobuf::RepeatedPtrField<DataContract::IdCountPair> companions(std::initializer_list<int> counts) {
  google::protobuf::RepeatedPtrField<DataContract::IdCountPair> list;
  int64_t id = 0x100000001LL;
  for (int c : counts) {
    DataContract::IdCountPair* p = list.Add();
    p->set_objectid(id++);
    p->set_count(c);
  }
  return list;
}

TEST(FriendResult, HeartsToGainCountTwoCompanionsUpToTheRoomLeft) {
  struct Case {
    std::initializer_list<int> counts;
    int heart, cap, expected;
  };
  const Case cases[] = {
      {{2, 3}, 10, 100, 5}, {{2, 3, 9}, 10, 100, 5},  // a third companion has no row
      {{4}, 10, 100, 4},    {{5}, 97, 100, 3},        // three hearts of room
      {{5}, 100, 100, 5},                             // at the cap: the count-up stops it
      {{}, 10, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heart " << c.heart << " cap " << c.cap);
    EXPECT_EQ(friendresult::heartsToGain(companions(c.counts), c.heart, c.cap), c.expected);
  }
}

TEST(FriendResult, CountUpStopsAtTheCap) {
  // Three hearts of room and five gained: three counted.
  friendresult::HeartCount count{friendresult::heartsToGain(companions({5}), 97, 100), 0};
  int ticks = 0;
  while (friendresult::tick(count, 97, 100)) ++ticks;
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(friendresult::credit(97, count.toGain, 100), 100);
  // Already at the cap: the first tick ends the count with nothing gained.
  friendresult::HeartCount full{5, 0};
  EXPECT_FALSE(friendresult::tick(full, 100, 100));
  EXPECT_TRUE(full.done());
}

TEST(FriendResult, CreditKeepsToTheCapAndNeverTakesHearts) {
  EXPECT_EQ(friendresult::credit(10, 5, 100), 15);
  EXPECT_EQ(friendresult::credit(98, 5, 100), 100);
  EXPECT_EQ(friendresult::credit(120, 5, 100), 120);
  EXPECT_EQ(friendresult::credit(10, -3, 100), 10);
}

}  // namespace
