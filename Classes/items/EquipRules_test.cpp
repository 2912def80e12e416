// The equipment panels' rules: the gem fit mask and its text, the gem rows
// (fitting gems first, then quality), a gem's effect texts, the first free
// socket, the level a socket opens at, what stops an enhancement, the
// sound by the levels gained and the gold mirror of a stored step.
#include "EquipRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

// A gem of fit mask `mask`, quality `quality` and two effects.
Row gemRow(int id, int mask, int quality, int buff0 = -1, int buff1 = -1) {
  // The keys are column numbers: 2 holds the type that makes the row a gem, 10 and 11 the two
  // effects, 18 the quality and 19 the fit mask.
  return {{0, std::to_string(id)},       {2, "256"},
          {10, std::to_string(buff0)},   {11, std::to_string(buff1)},
          {18, std::to_string(quality)}, {19, std::to_string(mask)}};
}

class EquipRulesTest : public ::testing::Test {
protected:
  EquipRulesTest() {
    w.dictionary = {{2209, "weapon"}, {2210, "armour"}, {2211, "helmet"}, {2212, "ring"}};
    // Each row serves an edge case: 9002 pairs no effect with 503, 9003 has an empty mask and an
    // effect id absent from the buff table, 9004 fits all four titled types, and 8001 is no gem.
    w.tables.items = LoadRows<tables::ItemTable>({gemRow(9001, 0b0001, 1, 501, 502),
                                                  gemRow(9002, 0b1010, 3, -1, 503),
                                                  gemRow(9003, 0b0000, 4, 999),
                                                  gemRow(9004, 0b1111, 2),
                                                  {{0, "8001"}, {2, "1"}}});
    w.global.m_pSimpleBuffTable = LoadRows<tables::SimpleBuffTable>(
        {{{0, "501"}, {3, "attack +5"}}, {{0, "502"}, {3, "defence +3"}}, {{0, "503"}, {3, ""}}});
  }
  playtest::PlayWorld w;
};

TEST_F(EquipRulesTest, GemFitMaskAndItsText) {
  // Mask 0b1010 sets bits 1 and 3, so types 2 and 4 fit while 3 does not. The last two cases show
  // that type 0 is accepted before the mask is looked at, even when the mask is empty.
  struct Case {
    int mask, equipType;
    bool fits;
  } cases[] = {{0b0001, 1, true},  {0b0001, 2, false}, {0b1010, 2, true}, {0b1010, 4, true},
               {0b1010, 3, false}, {0b0000, 1, false}, {0b0000, 0, true}, {0b0001, 0, true}};
  for (const Case& c : cases)
    EXPECT_EQ(equiprules::gemFits(c.mask, c.equipType), c.fits) << c.mask << " " << c.equipType;
  EXPECT_EQ(equiprules::gemFitText(9001), "(weapon)");
  EXPECT_EQ(equiprules::gemFitText(9002), "(armour/ring)");
  EXPECT_EQ(equiprules::gemFitText(9004), "(weapon/armour/helmet/ring)");
  EXPECT_EQ(equiprules::gemFitText(9003), "");
  // An id without a row gives the same empty text as a gem with no bit set, with no stray
  // brackets.
  EXPECT_EQ(equiprules::gemFitText(1234), "");
}

TEST_F(EquipRulesTest, GemRowsListHeldGemsFittingFirstThenByQuality) {
  DataContract::ItemList bag;
  auto add = [&](int type, uint32_t count) {
    auto* item = bag.add_items();
    item->set_typeid_(static_cast<uint32_t>(type));
    item->set_count(count);
  };
  // The expected indexes count every entry added here, including those the list skips: 9002 is at
  // 3 and the held 9004 at 5.
  add(9003, 1);  // fits nothing
  add(9001, 2);
  add(8001, 5);  // not a gem
  add(9002, 1);
  add(9004, 0);  // none held
  add(9004, 3);
  std::vector<std::pair<int, bool>> rows;
  for (const auto& r : equiprules::gemRows(bag, 2)) rows.emplace_back(r.bagIndex, r.canMount);
  // For type 2 the fitting 9002 (quality 3) and 9004 (quality 2) lead. The gem at index 0 has the
  // highest quality, 4, yet follows them because fit outranks quality.
  EXPECT_EQ(rows, (std::vector<std::pair<int, bool>>{{3, true}, {5, true}, {0, false}, {1, false}}));
  // A piece of type 0 takes every gem.
  rows.clear();
  for (const auto& r : equiprules::gemRows(bag, 0)) rows.emplace_back(r.bagIndex, r.canMount);
  // With all gems fitting, quality alone decides: 4, 3, 2, 1.
  EXPECT_EQ(rows, (std::vector<std::pair<int, bool>>{{0, true}, {3, true}, {5, true}, {1, true}}));
}

TEST_F(EquipRulesTest, GemEffectTextsSkipNoneMissingAndEmpty) {
  EXPECT_EQ(getGemBufDes(9001), (std::vector<std::string>{"attack +5", "defence +3"}));
  EXPECT_TRUE(getGemBufDes(9002).empty());  // -1 and an empty text
  EXPECT_TRUE(getGemBufDes(9003).empty());  // no such effect
  EXPECT_TRUE(getGemBufDes(0).empty());
  EXPECT_TRUE(getGemBufDes(-1).empty());
  EXPECT_TRUE(getGemBufDes(4321).empty());
}

TEST_F(EquipRulesTest, FirstFreeSocketIsTheFirstWithoutAGem) {
  auto piece = [](std::vector<int32_t> sockets) {
    DataContract::EquipmentInfo p;
    // The field is unsigned, so -1 is stored as a huge positive number; firstFreeSocket must
    // convert it back to signed to see an empty socket.
    for (int32_t v : sockets) p.add_diamonds(static_cast<uint32_t>(v));
    return p;
  };
  EXPECT_EQ(equiprules::firstFreeSocket(piece({0, 17, 0})), 0);
  EXPECT_EQ(equiprules::firstFreeSocket(piece({17, -1, 0})), 1);  // a removed gem leaves -1
  EXPECT_EQ(equiprules::firstFreeSocket(piece({17, 18})), -1);
  // A piece without sockets answers like one whose sockets are all filled.
  EXPECT_EQ(equiprules::firstFreeSocket(piece({})), -1);
}

TEST_F(EquipRulesTest, SocketsOpenAtTheirConfiguredLevel) {
  w.setConfig({{3023, "0"}, {3024, "10"}, {3025, "20"}});
  EXPECT_EQ(equiprules::socketOpenLevel(0), 0u);
  EXPECT_EQ(equiprules::socketOpenLevel(2), 20u);
  EXPECT_EQ(equiprules::socketOpenLevel(3), 0u);  // no entry: open
}

TEST_F(EquipRulesTest, EnhancementStopsAtTheCapsAndWithoutTheGold) {
  // A unit of 30 puts the configured cap at level 60, while a hero of level 20 caps the piece at
  // 40. Levels 59 and 39 are the last that pass, and gold equal to the cost is enough. The final
  // case fails all three tests and must report the configured cap.
  w.setConfig({{2017, "30"}});
  using equiprules::EnhanceStop;
  struct Case {
    uint32_t level, heroLevel;
    int gold, cost;
    EnhanceStop stop;
  } cases[] = {{59, 40, 100, 100, EnhanceStop::kNone},   {60, 40, 100, 100, EnhanceStop::kConfigCap},
               {40, 20, 100, 10, EnhanceStop::kHeroCap}, {39, 20, 100, 10, EnhanceStop::kNone},
               {10, 20, 99, 100, EnhanceStop::kGold},    {10, 20, 100, 100, EnhanceStop::kNone},
               {60, 20, 0, 100, EnhanceStop::kConfigCap}};
  for (const Case& c : cases)
    EXPECT_EQ(equiprules::enhanceStop(c.level, c.heroLevel, c.gold, c.cost), c.stop) << c.level << " " << c.heroLevel;
}

TEST_F(EquipRulesTest, SoundFollowsTheLevelsGainedAndGoldNeverGoesBelowZero) {
  EXPECT_EQ(equiprules::enhanceSound(5), equiprules::kSeveralLevelsSound);
  EXPECT_EQ(equiprules::enhanceSound(2), equiprules::kSeveralLevelsSound);
  EXPECT_EQ(equiprules::enhanceSound(1), equiprules::kOneLevelSound);
  EXPECT_EQ(equiprules::enhanceSound(0), equiprules::kNoSound);
  EXPECT_EQ(equiprules::goldAfter(100, 30), 70);
  EXPECT_EQ(equiprules::goldAfter(20, 30), 0);
}

}  // namespace
