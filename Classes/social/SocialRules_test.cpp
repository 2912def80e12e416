// The social screen's rules: the gift halves, the friend order, the
// dating-agency filter, the receive-all tally and the buttons per list.
#include "SocialRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DataContract::UserInfo;

// Builds a row with a filled card. `present` is the whole packed word: 1u << 16 (65536) is one
// waiting gift, 1 is one gift that may be sent, and (1u << 16) | 1 (65537) is both.
UserInfo player(uint64_t id, const char* name, uint32_t avatar, uint32_t level, uint32_t present = 0,
                uint64_t partner = 0) {
  UserInfo u;
  DataContract::CreatureBaseInfo& c = *u.mutable_heroinfo();
  c.set_id(id);
  c.set_name(name);
  c.set_avatarid(avatar);
  c.set_level(level);
  // Zero leaves the optional fields absent instead of storing 0, so the rules also meet cards
  // without presentinfo or partner, as the server may leave them out.
  if (present) c.set_presentinfo(present);
  if (partner) c.set_partner(partner);
  return u;
}

// Reduces a list to its names in row order, so a failed order check prints readable names instead
// of whole records.
std::vector<std::string> names(const google::protobuf::RepeatedPtrField<UserInfo>& list) {
  std::vector<std::string> out;
  for (const UserInfo& u : list) out.push_back(u.heroinfo().name());
  return out;
}

TEST(SocialRules, WritingOneGiftHalfKeepsTheOther) {
  DataContract::CreatureBaseInfo card;
  EXPECT_FALSE(card.has_presentinfo());
  // The first write goes to a card without the field and must create it; the second must then
  // leave the low 3 alone, giving 5 * 65536 + 3 = 327683.
  setPresentLow(card, 3);
  EXPECT_TRUE(card.has_presentinfo());
  setPresentHigh(card, 5);
  EXPECT_EQ(presentHigh(card), 5u);
  EXPECT_EQ(presentLow(card), 3u);
  // Writing zero must clear the low half only: 327683 becomes 327680, which is 5 << 16.
  setPresentLow(card, 0);
  EXPECT_EQ(card.presentinfo(), 5u << 16);
  // 0x1FFFF has 17 bits; the top one must fall away and not spill over, leaving 65535.
  setPresentHigh(card, 0x1FFFF);  // cut to 16 bits
  EXPECT_EQ(presentHigh(card), 0xFFFFu);
}

// The waiting halves are gift-a 1, plain-a 0, spouse 2, gift-b 1, plain-b 0. The spouse holds the
// largest value and would come last by gift alone, so the first place proves the spouse rule. The
// two pairs of equal halves prove that the sort is stable.
TEST(SocialRules, AMarriedPlayersFriendsStartWithTheSpouseThenWithoutAWaitingGift) {
  DataContract::FriendListMsg list;
  *list.add_info() = player(1, "gift-a", 2, 1, 1u << 16);
  *list.add_info() = player(2, "plain-a", 2, 1, 1);
  *list.add_info() = player(3, "spouse", 1, 1, 2u << 16);
  *list.add_info() = player(4, "gift-b", 2, 1, 1u << 16);
  *list.add_info() = player(5, "plain-b", 2, 1);
  // sortFriends reorders in place, so the unmarried case needs its copy before the first sort.
  DataContract::FriendListMsg single = list;
  sortFriends(*list.mutable_info(), 3);
  EXPECT_EQ(names(list.info()), (std::vector<std::string>{"spouse", "plain-a", "plain-b", "gift-a", "gift-b"}));
  sortFriends(*single.mutable_info(), 0);
  EXPECT_EQ(names(single.info()), (std::vector<std::string>{"gift-a", "plain-a", "spouse", "gift-b", "plain-b"}));
}

// For a female hero the odd avatar (she-20) and the partnered he-30-married drop out. Levels 9, 15
// and 15 remain at indices 0, 3 and 4; highest first gives 3, 4, 0, with 3 before 4 because equal
// levels keep their table order. The results are indices, so they mean something only against the
// list they came from.
TEST(SocialRules, TheDatingAgencyListsSingleFriendsOfTheOtherGenderHighestFirst) {
  DataContract::FriendListMsg friends;
  *friends.add_info() = player(1, "he-9", 2, 9);
  *friends.add_info() = player(2, "she-20", 1, 20);
  *friends.add_info() = player(3, "he-30-married", 4, 30, 0, 77);
  *friends.add_info() = player(4, "he-15", 6, 15);
  *friends.add_info() = player(5, "he-15b", 8, 15);
  DataContract::PlayerListMsg candidates;
  *candidates.add_info() = player(10, "c-3", 1, 3);
  *candidates.add_info() = player(11, "c-7", 2, 7);
  // A woman sees the single men; a man the single women.
  EXPECT_EQ(datingRows(kDatingSingleFriends, friends, candidates, true), (std::vector<int>{3, 4, 0}));
  // A male hero keeps odd avatars only, and she-20 is the one such friend.
  EXPECT_EQ(datingRows(kDatingSingleFriends, friends, candidates, false), (std::vector<int>{1}));
  // The agency's candidates: every one, whatever their state.
  EXPECT_EQ(datingRows(kDatingCandidates, friends, candidates, true), (std::vector<int>{1, 0}));
  // With no mode chosen the result is empty even though both lists hold rows.
  EXPECT_TRUE(datingRows(kDatingNone, friends, candidates, true).empty());
  EXPECT_TRUE(datingRows(kDatingSingleFriends, DataContract::FriendListMsg(), candidates, true).empty());
}

// Row 0 holds only the low half (a gift may be sent), so it must not count as waiting. Row 2 holds
// both halves and must.
TEST(SocialRules, GiftRowsAreTheFriendsWithAWaitingGift) {
  DataContract::FriendListMsg friends;
  *friends.add_info() = player(1, "a", 2, 1, 1);
  *friends.add_info() = player(2, "b", 2, 1, 1u << 16);
  *friends.add_info() = player(3, "c", 2, 1, (1u << 16) | 1);
  EXPECT_EQ(giftRows(friends), (std::vector<int>{1, 2}));
}

TEST(SocialRules, ReceiveAllCreditsOnlyTheGiftsReceivedOnceEveryAnswerIsIn) {
  using T = ReceiveAllTally;
  // The number of answers doubles as the number of calls the tally is built with. Each case has at
  // least one, since a tally of zero calls is done from the start.
  struct Case {
    std::vector<T::Outcome> answers;
    size_t received;
  } cases[] = {
      {{T::kReceived, T::kReceived, T::kReceived}, 3},
      // Already taken or failed gifts bring nothing; a failure last still
      // announces what came before.
      {{T::kReceived, T::kAlreadyTaken, T::kReceived}, 2},
      {{T::kReceived, T::kReceived, T::kFailed}, 2},
      {{T::kFailed, T::kFailed, T::kFailed}, 0},
  };
  for (const Case& c : cases) {
    T tally(c.answers.size());
    for (size_t i = 0; i < c.answers.size(); ++i) {
      EXPECT_FALSE(tally.done());
      // answer() must report true for the final answer alone, whatever its outcome, because that
      // one result triggers the single announcement.
      EXPECT_EQ(tally.answer(c.answers[i]), i + 1 == c.answers.size());
    }
    EXPECT_EQ(tally.received(), c.received);
    // At 5 points a gift, two received out of three bring 10, not 15.
    EXPECT_EQ(tally.credit(5), static_cast<int64_t>(c.received) * 5);
    // A late answer after the last changes nothing.
    EXPECT_FALSE(tally.answer(T::kReceived));
    EXPECT_EQ(tally.received(), c.received);
  }
}

TEST(SocialRules, EachListGivesItsRowsTheirButtons) {
  // The three cards separate the halves: left (receive) follows the high one, middle (send) the
  // low one. The `accepted` card, with only the low half set, shows that the two are not swapped.
  const UserInfo friendBoth = player(1, "f", 2, 1, (1u << 16) | 1);
  const UserInfo friendNone = player(1, "f", 2, 1, 0);
  const UserInfo accepted = player(1, "f", 2, 1, 1);  // a new friend: may be sent one
  RowButtons b = rowButtons(kListFriends, kDatingNone, friendBoth, true, nullptr);
  EXPECT_TRUE(b.left.shown && b.left.enabled && b.middle.enabled && b.right.shown);
  EXPECT_STREQ(b.right.normal, "social_layer/talk1.png");
  b = rowButtons(kListFriends, kDatingNone, friendNone, true, nullptr);
  // Without gifts both buttons stay visible but disabled; they are not hidden.
  EXPECT_TRUE(b.left.shown && !b.left.enabled && b.middle.shown && !b.middle.enabled);
  b = rowButtons(kListFriends, kDatingNone, accepted, true, nullptr);
  EXPECT_FALSE(b.left.enabled);
  EXPECT_TRUE(b.middle.enabled);

  b = rowButtons(kListRequests, kDatingNone, friendNone, true, nullptr);
  EXPECT_FALSE(b.left.shown);
  EXPECT_STREQ(b.middle.normal, "social_layer/rejectBtn.png");
  EXPECT_STREQ(b.right.normal, "social_layer/agreeBtn.png");

  b = rowButtons(kListBlacklist, kDatingNone, friendNone, true, nullptr);
  EXPECT_FALSE(b.left.shown || b.middle.shown);
  EXPECT_STREQ(b.right.normal, "social_layer/deleteBtn.png");

  // A false enabledBit disables and greys the add button of a candidate. The same false in the
  // single-friends mode below must leave the propose button enabled.
  b = rowButtons(kListDating, kDatingCandidates, friendNone, false, nullptr);
  EXPECT_TRUE(b.right.shown && !b.right.enabled && b.right.gray);
  EXPECT_STREQ(b.right.normal, "social_layer/addFriend1.png");
  b = rowButtons(kListDating, kDatingSingleFriends, friendNone, false, nullptr);
  EXPECT_STREQ(b.right.normal, "social_layer/proposeBtn.png");
  EXPECT_TRUE(b.right.enabled);

  // The first three fields go into the entry, the last three are the expected buttons: middle is
  // revenge, right is the video. Zero points hide the revenge button even when canRevenge is true,
  // while a spent revenge only disables it.
  struct Enemy {
    uint64_t record;
    uint32_t points;
    bool canRevenge;
    bool revengeShown, revengeEnabled, video;
  } enemies[] = {
      {9, 40, true, true, true, true},
      {0, 40, true, true, true, false},   // no record: no video
      {9, 40, false, true, false, true},  // revenge spent: grey
      {9, 0, true, false, false, true},   // nothing to take: the defeat stamp
  };
  for (const Enemy& e : enemies) {
    DataContract::RevengeInfo info;
    info.set_enemyid(5);
    info.set_battlerecordid(e.record);
    info.set_robpvppoint(e.points);
    info.set_canrevenge(e.canRevenge);
    // The nested card is never filled, so the row is protobuf's default instance and the buttons
    // must come from the entry alone.
    b = rowButtons(kListEnemies, kDatingNone, info.info(), true, &info);
    // The inputs are printed run together on failure: 940false is record 9, 40 points, no revenge
    // left.
    EXPECT_EQ(b.middle.shown, e.revengeShown) << e.record << e.points << e.canRevenge;
    EXPECT_EQ(b.middle.enabled, e.revengeEnabled) << e.record << e.points << e.canRevenge;
    EXPECT_EQ(b.right.shown, e.video) << e.record << e.points << e.canRevenge;
  }
}

}  // namespace
