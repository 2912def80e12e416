// The lineup's rules: open slots by hero level against configuration 2031 to
// 2034, the slot selection table, the lineup bar's portraits, the truncated
// fighting power and the detail panel of each slot.
#include "LineupRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

TEST(LineupRules, OpenSlotsByHeroLevelAgainstTheConfiguration) {
  coretest::CoreWorld world;
  world.setConfig({{2031, "5"}, {2032, "10"}, {2033, "20"}, {2034, "30"}});
  struct Case {
    int level;
    int open;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {30, 4}, {99, 4}}) {
    EXPECT_EQ(lineup::openSlots(c.level), c.open) << c.level;
  }
  // Thresholds are read from the highest down and compared signed: a
  // negative level opens nothing, a lower later threshold still counts.
  EXPECT_EQ(lineup::openSlots(-3, {5, 10, 20, 30}), 0);
  EXPECT_EQ(lineup::openSlots(12, {5, 40, 50, 10}), 4);
  EXPECT_EQ(lineup::openSlots(-3, {-5, 10, 20, 30}), 1);
}

TEST(LineupRules, SelectingASlot) {
  struct Case {
    int selected, asked, open, result;
  };
  const std::vector<Case> cases = {
      {0, 1, 4, 1},   {1, 4, 4, 4},  {0, 0, 4, -1},  // the selected slot is ignored
      {0, -1, 4, -1}, {0, 7, 4, -1},                 // outside 0-6
      {0, 5, 4, 6},   {0, 6, 4, 6},  {0, 3, 2, 6},   // above the open slots: the companion page
      {6, 5, 4, -1},                                 // from the companion page, 5 is the page again
      {0, 1, 0, 6},                                  // no open slot: the hero's next is the page
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineup::selectSlot(c.selected, c.asked, c.open), c.result)
        << c.selected << " -> " << c.asked << " of " << c.open;
  }
  // The arrows: from the last open slot left to the page, from the page
  // right to 5 (the page again), from the hero right is ignored.
  EXPECT_EQ(lineup::selectSlot(3, lineup::leftArrow(3), 3), 6);
  EXPECT_EQ(lineup::selectSlot(6, lineup::rightArrow(6), 3), -1);
  EXPECT_EQ(lineup::selectSlot(0, lineup::rightArrow(0), 3), -1);
}

TEST(LineupRules, TheLineupBarsPortraits) {
  using lineup::Effigy;
  struct Case {
    int k;
    bool pet;
    int open;
    Effigy kind;
    int tag;
  };
  const std::vector<Case> cases = {
      {0, false, 0, Effigy::Hero, 0},    {1, true, 3, Effigy::Pet, 1},        {3, false, 3, Effigy::EmptySlot, 3},
      {4, false, 3, Effigy::Hidden, -1}, {5, false, 3, Effigy::Companion, 6}, {5, false, 4, Effigy::Companion, 6},
      {1, false, 0, Effigy::Hidden, -1},
  };
  for (const Case& c : cases) {
    const lineup::EffigyView v = lineup::effigyOf(c.k, c.pet, c.open);
    EXPECT_EQ(v.kind, c.kind) << c.k;
    EXPECT_EQ(v.tag, c.tag) << c.k;
  }
}

TEST(LineupRules, PowerSumsTruncatedValuesAndEmptyPlacesAddNothing) {
  DataContract::UserInfo user;
  auto power = [](DataContract::CreatureBaseInfo* c, float v) {
    auto* a = c->add_attributes();
    a->set_key(DataContract::Power);
    a->set_value(v);
  };
  power(user.mutable_heroinfo(), 10.9f);
  DataContract::CreatureBaseInfo* pet = user.add_petinfo();
  pet->set_id(7);
  power(pet, 20.9f);
  user.add_petinfo();  // an empty place: no Power attribute
  EXPECT_EQ(lineup::lineupPower(user), 30);
  EXPECT_EQ(lineup::lineupPower(DataContract::UserInfo()), 0);

  EXPECT_TRUE(lineup::petInLineup(user, 0));
  EXPECT_FALSE(lineup::petInLineup(user, 1));
  EXPECT_FALSE(lineup::petInLineup(user, 2));
  EXPECT_FALSE(lineup::petInLineup(user, -1));
}

TEST(LineupRules, TheDetailPanelOfASlot) {
  using lineup::Detail;
  struct Case {
    int slot, mode;
    bool user, pet;
    Detail detail;
  };
  const std::vector<Case> cases = {
      {0, 0, true, false, Detail::Hero},    {2, 4, false, false, Detail::Hero}, {1, 0, true, true, Detail::Pet},
      {3, 0, true, false, Detail::None},    {3, 2, true, false, Detail::Pet},   {1, 2, false, false, Detail::Pet},
      {6, 1, true, false, Detail::Partner},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineup::detailOf(c.slot, c.mode, c.user, c.pet), c.detail) << c.slot << " " << c.mode;
  }
}

TEST(LineupRules, TutorialPointerTargetsAndTheCodesAWornPieceAnswers) {
  struct Case {
    int code, button, slot;
  };
  for (const Case& c : std::vector<Case>{{-1, -1, -1},
                                         {0, 0, -1},
                                         {2, 2, -1},
                                         {3, -1, 0},
                                         {6, -1, 3},
                                         {7, -1, 0},
                                         {10, -1, 3},
                                         {11, -1, 0},
                                         {14, -1, 3},
                                         {15, -1, -1}}) {
    const lineup::PointerTarget t = lineup::pointerTarget(c.code);
    EXPECT_EQ(t.button, c.button) << c.code;
    EXPECT_EQ(t.slot, c.slot) << c.code;
  }
  // Each type's two codes are that slot's enhancement and evolution tips.
  for (int type = 1; type <= 4; ++type) {
    const std::array<int, 2> codes = lineup::equipPointerCodes(type);
    EXPECT_EQ(lineup::pointerTarget(codes[0]).slot, type - 1) << type;
    EXPECT_EQ(lineup::pointerTarget(codes[1]).slot, type - 1) << type;
    EXPECT_NE(codes[0], codes[1]);
  }
  EXPECT_EQ(lineup::equipPointerCodes(0), (std::array<int, 2>{-1, -1}));
  EXPECT_EQ(lineup::equipPointerCodes(5), (std::array<int, 2>{-1, -1}));
}

}  // namespace
