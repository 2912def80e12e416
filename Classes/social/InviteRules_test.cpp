// The invitation rules: the gifts still to take and which are complete,
// the welcome award's configuration and the refusal texts.
#include "InviteRules.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ActivityTables.h"

namespace {

// Each level becomes one invitee with its own key from 100 up; the rules read only the value, so
// the keys merely keep the records distinct.
DataContract::InviteeInfo invitees(uint64_t state, std::vector<int> levels) {
  DataContract::InviteeInfo info;
  info.set_playerid(0);
  info.set_state(state);
  int64_t id = 100;
  for (int level : levels) {
    DataContract::Int64Int32Pair* p = info.add_invitees();
    p->set_key(id++);
    p->set_value(level);
  }
  return info;
}

// Every row starts with the same demand, two invitees of level 10, so a test changes only the rows
// it is about.
class InviteGiftRules : public ::testing::Test {
protected:
  InviteGiftRules() {
    for (int i = 0; i < kInviteGiftCount; ++i) {
      tables::InvitePresentTableRecord& r = rows[i];
      r.Id = i;
      r.InviteCount = 2;
      r.Level = 10;
    }
  }
  std::vector<InviteGiftState> states(const DataContract::InviteeInfo& info) {
    // The count check comes first because operator[] on a map would insert a default row for an
    // erased index and hide the missing-row case.
    return inviteGiftStates(info, [this](int i) { return rows.count(i) ? &rows[i] : nullptr; });
  }
  std::map<int, tables::InvitePresentTableRecord> rows;
};

TEST_F(InviteGiftRules, EveryGiftNotTakenIsListedAndNoneTakenIsCompleteWithoutInvitees) {
  std::vector<InviteGiftState> all = states(invitees(0, {}));
  ASSERT_EQ(all.size(), 25u);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(all[i].index, i);
    EXPECT_FALSE(all[i].complete);
  }
  // (1u << 25) - 1 sets bits 0 to 24, so every gift is taken and qualifying invitees bring none
  // back.
  EXPECT_TRUE(states(invitees((1u << 25) - 1, {20, 20})).empty());
  // Gifts 0 and 3 taken: the others keep their order.
  std::vector<InviteGiftState> some = states(invitees(0b1001, {}));
  // 25 gifts less the two taken. The list closes up to indices 1, 2, 4 and so on, which puts gift
  // 4 at position 2.
  ASSERT_EQ(some.size(), 23u);
  EXPECT_EQ(some[0].index, 1);
  EXPECT_EQ(some[2].index, 4);
}

TEST_F(InviteGiftRules, InviteesCountFromTheRowsLevelUntilTheRowsCount) {
  rows[1].InviteCount = 0;
  rows[2].Level = 30;
  rows[3].InviteCount = 3;
  rows.erase(4);  // no row: cannot be shown
  struct Case {
    int index;
    int counted;
    bool complete;
  } cases[] = {
      {0, 2, true},   // counting stops once complete
      {1, 0, true},   // a count of 0 with any invitee
      {2, 1, false},  // only one reached level 30
      {3, 2, false},
  };
  // Row 0 asks for level 10: 9 is passed over, 10 and 35 count, and the second completes it. Row 3
  // counts the same two but needs three.
  const std::vector<InviteGiftState> got = states(invitees(0, {9, 10, 35}));
  ASSERT_EQ(got.size(), 24u);
  for (const Case& c : cases) {
    // Position and gift index agree up to 3, since the first row left out is 4.
    EXPECT_EQ(got[c.index].index, c.index);
    EXPECT_EQ(got[c.index].counted, c.counted) << c.index;
    EXPECT_EQ(got[c.index].complete, c.complete) << c.index;
  }
  EXPECT_EQ(got[4].index, 5);
  // The first invitee qualifying already completes a count of 0.
  EXPECT_TRUE(states(invitees(0, {50}))[1].complete);
  EXPECT_FALSE(states(invitees(0, {}))[1].complete);
}

TEST(InviteRules, TheWelcomeAwardSkipsEntriesThatAreNotTwoNumbers) {
  using Award = std::vector<std::pair<int, int>>;
  EXPECT_EQ(welcomeAward("2,50;50001,1"), (Award{{2, 50}, {50001, 1}}));
  EXPECT_EQ(welcomeAward(""), Award{});
  // Dropped are the empty entry, "x,1" for its id, "7" for want of a comma and "8,2a" for its
  // count; the good entries around them survive.
  EXPECT_EQ(welcomeAward("2,50;;x,1;7;8,2a;9,3"), (Award{{2, 50}, {9, 3}}));
}

TEST(InviteRules, RefusalsHaveTheirOwnTextsAndEveryOtherCodeTheCommonOne) {
  EXPECT_EQ(inviteRefusalText(DataContract::ERR_ALREADY_INVITEE), 11512);
  EXPECT_EQ(inviteRefusalText(DataContract::ERR_USR_NOT_EXIST), 11522);
  EXPECT_EQ(inviteRefusalText(DataContract::ERR_INVALID_MESSAGE), 6149);
}

}  // namespace
