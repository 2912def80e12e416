// The upgrade's numbers: the cap, the needed and fed experience and the
// gold, the touch walk against the auto walk (an exact pool), the
// auto-select's picks and its undoing, the list order after an upgrade, the
// eaten pets' removal and the experience bar's run and wrap.
#include "UpgradeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PlayTestSupport.h"

namespace {

using namespace petupgrade;

// Every level needs 100.
const NeedAt kFlat = [](int) { return 100; };
// Level n needs 10 x n.
const NeedAt kRising = [](int level) { return 10 * level; };

TEST(UpgradeRulesTest, CapNeededFedAndGold) {
  coretest::CoreWorld w;
  w.setConfig({{kLevelsAboveHeroConfig, "5"}, {kGoldPerExpConfig, "1.5"}});
  EXPECT_EQ(levelCap(10, 40), 15);
  EXPECT_EQ(levelCap(10, 12), 12);
  EXPECT_FLOAT_EQ(goldPerExp(), 1.5f);
  w.setConfig({});
  EXPECT_EQ(levelCap(10, 40), 10);
  EXPECT_FLOAT_EQ(goldPerExp(), 0);

  // Levels 3 and 4 (30 + 40) less the 25 held.
  EXPECT_EQ(neededExp(kRising, 3, 25.9f, 5), 45);
  EXPECT_EQ(neededExp(kRising, 5, 7, 5), -7);  // at the cap: negative
  EXPECT_EQ(feedExp(45, 100, true), 45);
  EXPECT_EQ(feedExp(45, 30, true), 30);
  EXPECT_EQ(feedExp(45, 30, false), 0);
  EXPECT_EQ(feedExp(-7, 30, true), -7);
  // Rounded half up.
  EXPECT_EQ(costGold(3, 1.5f), 5);
  EXPECT_EQ(costGold(1, 0.4f), 0);
  EXPECT_EQ(costGold(0, 2), 0);
}

TEST(UpgradeRulesTest, TheTouchWalkLevelsUpOnAnExactPoolAndTheAutoWalkDoesNot) {
  struct Case {
    const char* what;
    int level;
    float exp;
    int summed;
    int cap;
    Walk touch;  // level, remainder, need, full
  };
  const std::vector<Case> cases = {
      {"short of the need", 1, 20, 30, 10, {1, 50, 100, false}},
      {"exactly the need", 1, 20, 80, 10, {2, 0, 100, false}},
      {"two levels and some", 1, 0, 250, 10, {3, 50, 100, false}},
      {"reaching the cap ends full without remainder", 1, 0, 250, 2, {2, 0, 100, true}},
      {"at the cap already with nothing fed", 5, 10, 0, 5, {5, 0, 100, true}},
      {"the experience's fraction is dropped", 1, 0.6f, 99, 10, {1, 99, 100, false}},
  };
  for (const Case& c : cases) {
    const Walk w = touchWalk(kFlat, c.level, c.exp, c.summed, c.cap);
    EXPECT_EQ(w.level, c.touch.level) << c.what;
    EXPECT_EQ(w.remainder, c.touch.remainder) << c.what;
    EXPECT_EQ(w.need, c.touch.need) << c.what;
    EXPECT_EQ(w.full, c.touch.full) << c.what;
  }
  // The same exact pool by the auto-select stays on its level.
  std::vector<int> chosen;
  int summed = 0;
  const std::vector<Material> rows = {{7, false, false, 0, 80}};
  const Walk a = autoSelect(kFlat, 1, 20, 10, rows, chosen, summed);
  EXPECT_EQ(a.level, 1);
  EXPECT_EQ(a.remainder, 100);
  EXPECT_EQ(chosen, (std::vector<int>{7}));
}

TEST(UpgradeRulesTest, AutoSelectTakesFreeLowQualityRowsInOrderUntilTheCap) {
  const std::vector<Material> rows = {
      {0, true, false, 0, 500},                             // locked
      {1, false, true, 0, 500},                             // a companion
      {2, false, false, 2, 500},                            // blue
      {3, false, false, 1, 60},  {4, false, false, 0, 60},  // hand-picked before
      {5, false, false, 0, 90},                             // reaches the cap: the scan stops here
      {6, false, false, 0, 90},
  };
  std::vector<int> chosen = {4};
  int summed = 60;
  const Walk w = autoSelect(kFlat, 1, 0, 3, rows, chosen, summed);
  EXPECT_EQ(chosen, (std::vector<int>{4, 3, 5}));
  EXPECT_EQ(summed, 210);
  EXPECT_EQ(w.level, 3);
  EXPECT_TRUE(w.full);
  EXPECT_EQ(w.remainder, 0);

  // Already at the cap: nothing is taken.
  std::vector<int> none;
  int zero = 0;
  EXPECT_TRUE(autoSelect(kFlat, 3, 0, 3, rows, none, zero).full);
  EXPECT_TRUE(none.empty());

  // Switching it off removes every unlocked low-quality row, the
  // hand-picked one too, and keeps a chosen blue row.
  chosen.push_back(2);
  summed += 500;
  const Walk off = autoDeselect(kFlat, 1, 0, 3, rows, chosen, summed);
  EXPECT_EQ(chosen, (std::vector<int>{2}));
  EXPECT_EQ(summed, 500);
  EXPECT_EQ(off.level, 3);
  EXPECT_TRUE(off.full);
}

TEST(UpgradeRulesTest, MaterialTypesMoveToTheFrontAndEatenPetsLeaveTheList) {
  std::vector<int> order = {10, 11, 20, 12, 21, 22};
  sortRSGs(order, [](int index) { return index >= 20; });
  EXPECT_EQ(order, (std::vector<int>{20, 21, 22, 12, 11, 10}));

  google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> pets;
  for (uint64_t id : {1, 2, 3, 4, 5}) pets.Add()->set_id(id);
  const auto kept = withoutEaten(pets, {3, 1, 3, 9});
  std::vector<uint64_t> ids;
  for (const auto& p : kept) ids.push_back(p.id());
  EXPECT_EQ(ids, (std::vector<uint64_t>{1, 3, 5}));
}

// Runs the bar to its end and gives every fraction it stood on.
std::vector<float> run(ExpBar& bar) {
  std::vector<float> seen;
  for (int frame = 0; frame < 100 && growBar(bar, 0.02f); ++frame) seen.push_back(bar.current);
  seen.push_back(bar.current);
  return seen;
}

TEST(UpgradeRulesTest, TheExpBarRunsToItsFractionAndWrapsWhenALevelIsCrossed) {
  // A higher gain at a lower fraction: forward through full to empty.
  ExpBar bar{0.6f, 0.6f, 0, 0};
  previewBar(bar, 120, 0.2f);
  EXPECT_NEAR(bar.step, 0.6f, 1e-5);
  std::vector<float> seen = run(bar);
  EXPECT_FLOAT_EQ(seen.back(), 0.2f);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.0f), seen.end());

  // A lower gain at a higher fraction: backward through empty to full.
  previewBar(bar, 50, 0.7f);
  EXPECT_NEAR(bar.step, -0.5f, 1e-5);
  seen = run(bar);
  EXPECT_FLOAT_EQ(seen.back(), 0.7f);
  EXPECT_NE(std::find(seen.begin(), seen.end(), 1.0f), seen.end());

  // The same fraction and a higher gain: one whole turn.
  previewBar(bar, 80, 0.7f);
  EXPECT_FLOAT_EQ(bar.step, 1);
  seen = run(bar);
  EXPECT_FLOAT_EQ(seen.back(), 0.7f);
  EXPECT_GT(seen.size(), 5u);

  // Above 1 shows a full bar; a plain rise runs straight there.
  ExpBar up;
  previewBar(up, 10, 1.7f);
  EXPECT_FLOAT_EQ(up.target, 1);
  seen = run(up);
  EXPECT_FLOAT_EQ(seen.back(), 1);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

}  // namespace
