/*
 * Checks the formulas against small tables whose results can be worked out by hand. The fixture
 * installs a five-row curve, one attribute pattern row and the configuration texts, and collects
 * log lines so that tests can tell a rejected formula from a plain 0. Tests that need pet, VIP or
 * equipment tables load them themselves, with rows written as column number and text. Much of the
 * coverage is of edges: missing rows, cycles, extreme levels and empty slots.
 */
#include "GameFormulas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "CoreTestSupport.h"
#include "base/Log.h"

namespace {

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

// Shared by all the tests; SetUp rebuilds the tables for each one, so a test may replace them
// freely.
class FormulaTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Curve 100 starts at row 100 and the table ends at 104, so it serves levels 1 to 5 with 10 to
    // 50.
    w.tables.curves = LoadRows<tables::CurveTable>({
        {{0, "100"}, {1, "10"}},
        {{0, "101"}, {1, "20"}},
        {{0, "102"}, {1, "30"}},
        {{0, "103"}, {1, "40"}},
        {{0, "104"}, {1, "50"}},
    });
    Row pattern = {{0, "1"}};
    // The formula of an attribute code sits in column 3 + code.
    pattern[3 + DataContract::PhyAttack] = "[Value]*2+[Plus]";
    pattern[3 + DataContract::MaxHp] = "[Value]+[Level]*[Arg1]";
    pattern[3 + DataContract::PhyDefence] = "[Value]/(";  // rejected
    w.tables.attrPatterns = LoadRows<tables::AttrPatternTable>({pattern});
    w.setConfig({{4100, "[Level]*10"},
                 {4102, "[Level]+[Aptitude]"},
                 {2020, "2;10"},
                 {6600, "1;1000"},
                 {3005, "8;0"},
                 {6603, "2;3"}});
    engine::setLogHook([this](const std::string& line) { log.push_back(line); });
  }
  // The hook captures this fixture, so it has to be removed before the fixture is destroyed, or a
  // later log line would reach a dead object.
  void TearDown() override { engine::setLogHook(nullptr); }

  // A pet on curve 100 with factor 2 and offset 1, so level 3 needs 30 * 2 + 1 = 61. PetAttrExp
  // stays unset, which sends its growth to configuration 4100.
  tables::PetTableRecord pet() {
    tables::PetTableRecord r;
    r.AttrPatternId = 1;
    r.PetExpCurveId = 100;
    r.PetExpCurveA = 2;
    r.PetExpCurveB = 1;
    r.EvolutionTimes = 3;
    r.PetAttrExpArgs[1] = 4;
    return r;
  }

  CoreWorld w;
  // Lines caught by the log hook, in order; tests count them to see how many formulas were
  // rejected.
  std::vector<std::string> log;
};

TEST_F(FormulaTest, CurvesReadTheRowOfTheLevel) {
  EXPECT_EQ(AdjustCurve(1, 100, 1, 0), 10);
  EXPECT_EQ(AdjustCurve(5, 100, 1, 0), 50);
  EXPECT_EQ(AdjustCurve(2, 100, 1.5f, 0.9f), 30);  // 0.9 + 30 * 1.5 = 30.9 -> 30
  EXPECT_EQ(AdjustCurve(6, 100, 1, 0), 0);         // no such row
  tables::PetTableRecord p = pet();
  EXPECT_EQ(petExp(p, 3), 61);
  EXPECT_EQ(petProvidedMoney(p, 1), 0);  // price curve 0 has no row
}

TEST_F(FormulaTest, PetProvidedExpSumsEarlierLevels) {
  // Columns 26 to 28 are the experience curve's id, factor and offset; 100, 1 and 0 return the
  // curve numbers unchanged.
  Row row = {{0, "50001"}, {26, "100"}, {27, "1"}, {28, "0"}};
  w.tables.pets = LoadRows<tables::PetTable>({row});
  EXPECT_EQ(petProvidedExp(50001, 1), 0);
  // Level 4 has passed levels 1 to 3; the level it stands on is not counted.
  EXPECT_EQ(petProvidedExp(50001, 4), 10 + 20 + 30);
  EXPECT_EQ(petProvidedExp(50009, 4), 0);
  DataContract::CreatureBaseInfo creature;
  creature.set_typeid_(50001);
  creature.set_level(3);
  EXPECT_EQ(petProvidedExp(creature), 30);  // no Exp attribute: nothing of its own
  creature.set_level(1);
  EXPECT_EQ(petProvidedExp(creature), 0);  // a fresh pet gives nothing, never less
  creature.set_level(3);
  auto* exp = creature.add_attributes();
  exp->set_key(DataContract::Exp);
  exp->set_value(7.9f);
  // 30 from levels 1 and 2, plus 7 from 7.9.
  EXPECT_EQ(petProvidedExp(creature), 37);
  // A level from the server may be anything: the levels past the curve's
  // last row add nothing, and the sum comes at once.
  const auto started = std::chrono::steady_clock::now();
  creature.set_level(4294967295u);  // read as -1: nothing summed
  EXPECT_EQ(petProvidedExp(creature), 7);
  // The highest int level: the sum covers the five curve rows and the pet's own 7 still comes on
  // top.
  creature.set_level(2147483647u);
  EXPECT_EQ(petProvidedExp(creature), 10 + 20 + 30 + 40 + 50 + 7);
  EXPECT_EQ(petProvidedExp(50001, 6), 10 + 20 + 30 + 40 + 50);
  EXPECT_EQ(petProvidedExp(50001, INT_MAX), 10 + 20 + 30 + 40 + 50);
  // A sum running through two billion levels would exceed this limit, so the check guards the
  // clamp. It uses a steady clock, which changes of the system time don't affect.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(FormulaTest, AttributeFormulasInTwoPasses) {
  tables::PetTableRecord p = pet();
  // Growth from configuration 4100: 5 * 10 = 50; pattern 50 * 2 + 3.
  EXPECT_EQ(CalculatePetAttr(p, 5, DataContract::PhyAttack), 103);
  // The row's own growth replaces configuration 4100: 5 * 2 + 1 = 11. The MaxHp pattern then adds
  // level times Arg1, which is 20.
  p.PetAttrExp = "[Level]*[Quality]+[Aptitude]";
  p.Quality = 2;
  p.Aptitude = 1;
  EXPECT_EQ(CalculatePetAttr(p, 5, DataContract::MaxHp), 11 + 5 * 4);

  tables::PlayerExpTableRecord h;
  h.AttrPatternId = 1;
  h.EvolutionTimes = 1;
  h.PlayerAttrExp = "[Level]+0.5";
  // The half point of growth must survive into the second pass; cut early, the result would be 5.
  EXPECT_EQ(CalculatePlayerAttr(h, 2, DataContract::PhyAttack), 6);  // 2.5 * 2 + 1

  // Missing pattern rows or columns give 0.
  h.AttrPatternId = 9;
  EXPECT_EQ(CalculatePlayerAttr(h, 2, DataContract::PhyAttack), 0);
  // Code 40 lies beyond the last pattern column, 31.
  EXPECT_EQ(CalculatePetAttr(p, 5, 40), 0);
  // A missing pattern is not a rejected formula, so nothing is logged.
  EXPECT_TRUE(log.empty());
}

TEST_F(FormulaTest, RejectedFormulaIsLoggedAndCountsZero) {
  tables::PetTableRecord p = pet();
  // The growth succeeds and only the pattern is rejected, hence a single log line.
  EXPECT_EQ(CalculatePetAttr(p, 5, DataContract::PhyDefence), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("rejected"), std::string::npos);
  // Now the growth is the rejected one: it names a variable that was never added, and the valid
  // pattern still runs.
  p.PetAttrExp = "[Unknown]";
  EXPECT_EQ(CalculatePetAttr(p, 5, DataContract::PhyAttack), 3);  // growth 0, then 0 * 2 + 3
  EXPECT_EQ(log.size(), 2u);
  tables::EquipTableRecord e;
  e.SimpleImpact[0].AddExp = "Nope(1)";
  EXPECT_EQ(CalculateEquipAttr(e, 1, 0, true), 0);
}

TEST_F(FormulaTest, EquipmentImpactsAndValue) {
  tables::EquipTableRecord e;
  e.Aptitude = 4;
  // Each impact holds its field, additive formula and multiplier formula; at level 2 with aptitude
  // 4 all of them see Value 6.
  e.SimpleImpact[0] = {"MaxHp", "[Value]*10", "0", 0};
  e.SimpleImpact[1] = {"PhyAttack", "[Value]+1", "1", 0};
  e.SimpleImpact[2] = {"PhyDefence", "[Value]", "1.25", 0};
  e.SimpleImpact[3] = {"", "", "", 0};
  // Growth from configuration 4102: level + aptitude.
  EXPECT_EQ(CalculateEquipAttr(e, 2, 0, true), 60);
  EXPECT_EQ(CalculateEquipAttr(e, 2, "PhyAttack", true), 7);
  EXPECT_EQ(CalculateEquipAttr(e, 2, "Nothing", true), 60);  // impact 0
  // An index out of range gives 0, unlike an unknown field name, which falls back to impact 0.
  EXPECT_EQ(CalculateEquipAttr(e, 2, 4, true), 0);
  EXPECT_EQ(CalculateEquipValue(e, 2, "MaxHp"), 60);       // multiplier 0: additive alone
  EXPECT_EQ(CalculateEquipValue(e, 2, "PhyAttack"), 7);    // multiplier 1 adds nothing
  EXPECT_EQ(CalculateEquipValue(e, 2, "PhyDefence"), 31);  // 6 + 25
  EXPECT_EQ(CalculateEquipAttribute(e), (std::vector<std::string>{"MaxHp", "PhyAttack", "PhyDefence"}));
  // "Quality" is known but has no text id and keeps its place as -1; "Bogus" is unknown and
  // disappears.
  EXPECT_EQ(CalculateEquipDictionary({"MaxHp", "Quality", "Bogus", "MgkAttack", "Level"}),
            (std::vector<int>{2039, -1, 11030, 2228}));
}

TEST_F(FormulaTest, LotteryPricesAndTimes) {
  const auto prices = getLotteryCost();
  ASSERT_EQ(prices.size(), 5u);
  EXPECT_EQ(prices[0], std::make_pair(2, 10));
  EXPECT_EQ(prices[3], std::make_pair(2, 30));  // ten times the written count
  EXPECT_EQ(prices[4], prices[2]);
  w.heroAttr(DataContract::Diamond, 65);
  w.heroAttr(DataContract::Gold, 1000);
  // Pairs of price index and expected draws: 65 / 10 = 6, 1000 / 1000 = 1, a count of 0 pays for
  // nothing, 65 / 30 = 2, and both indexes outside 0 to 4 give 0.
  const std::pair<int, int> cases[] = {{0, 6}, {1, 1}, {2, 0}, {3, 2}, {5, 0}, {-1, 0}};
  for (const auto& [index, times] : cases) EXPECT_EQ(calculateLotteryTimes(index), times) << index;
  // 1000 / 10 would be 100 draws, one above the cap.
  w.setConfig({{6600, "1;10"}});
  EXPECT_EQ(calculateLotteryTimes(1), 99);  // read again for the new table; at most 99
}

TEST_F(FormulaTest, VipModifiers) {
  // From column 17 on the cells are pairs of type and value: 2 gives 5, 6 gives 1, and 6 again
  // gives 9.
  Row vip = {{0, "3"}, {17, "2"}, {18, "5"}, {19, "6"}, {20, "1"}, {21, "6"}, {22, "9"}};
  w.tables.vip = LoadRows<tables::VipTable>({vip});
  EXPECT_EQ(getVipModifyConfig(3, 2), 5);
  EXPECT_EQ(getVipModifyConfig(3, 6), 1);  // the first of that type
  EXPECT_EQ(getVipModifyConfig(3, 7), 0);
  EXPECT_EQ(getVipModifyConfig(4, 2), 0);
}

TEST_F(FormulaTest, TalentUnlockFollowsLaterFormsAndStopsOnACycle) {
  // Column 31 is the next form, 37 the evolution count, and 68 and 69 the enable flag and buff of
  // the first talent.
  auto petRow = [](int id, int evolutions, int next, int enable) {
    Row r = {{0, std::to_string(id)}, {31, std::to_string(next)}, {37, std::to_string(evolutions)}};
    r[68] = std::to_string(enable);  // talent 0
    r[69] = "777";
    return r;
  };
  w.tables.pets = LoadRows<tables::PetTable>({
      petRow(50001, 0, 50002, 0), petRow(50002, 1, 50003, 0), petRow(50003, 2, 50004, 1), petRow(50004, 3, -1, 0),
      petRow(60001, 0, 60002, 0), petRow(60002, 1, 60001, 0),  // a cycle
  });
  DataContract::CreatureBaseInfo c;
  c.set_creaturetype(1);
  // Only 50003 enables the talent, at evolution 2, so both 50001 and 50003 find 2. 50004 comes
  // after it and has no next form, 60001 runs in a cycle, and 12345 has no row.
  const std::pair<int, int> cases[] = {{50001, 2}, {50003, 2}, {50004, -1}, {60001, -1}, {12345, -1}};
  for (const auto& [type, level] : cases) {
    c.set_typeid_(static_cast<uint32_t>(type));
    EXPECT_EQ(searchForTalentUnlockLevel(c, 777), level) << type;
  }
  c.set_typeid_(50001);
  // No form lists buff 778, so the walk runs to the end of the chain.
  EXPECT_EQ(searchForTalentUnlockLevel(c, 778), -1);
}

TEST_F(FormulaTest, EquipmentDecompositionGains) {
  // Column 19 is the previous form, 68 and 69 the first requirement, and 77 the dismember flag.
  // The loops write -1 into the remaining requirement and decomposition ids, which marks those
  // slots as empty.
  auto equipRow = [](int id, int prev, int reqId, int reqCount, int dismember) {
    Row r = {{0, std::to_string(id)}, {19, std::to_string(prev)}, {77, std::to_string(dismember)}};
    r[68] = std::to_string(reqId);
    r[69] = std::to_string(reqCount);
    for (int g = 1; g < 4; ++g) r[68 + 2 * g] = "-1";
    for (int g = 0; g < 5; ++g) r[78 + 3 * g] = "-1";
    return r;
  };
  // The 9 of item 401 required by the top form itself must not appear in the gains; only what
  // 20002 and 20001 list comes back.
  Row top = equipRow(20003, 20002, 401, 9, 1);
  top[78] = "501";  // equal counts: both the larger
  top[79] = "2";
  top[80] = "2";
  top[81] = "502";  // a zero: both the larger
  top[82] = "0";
  top[83] = "4";
  top[84] = "503";  // a range
  top[85] = "1";
  top[86] = "3";
  w.tables.equips = LoadRows<tables::EquipTable>({
      equipRow(20001, -1, 401, 2, -1), equipRow(20002, 20001, 402, 3, -1), top, equipRow(20011, 20012, 401, 1, -1),
      equipRow(20012, 20011, 402, 1, -1),  // a cycle
  });
  // A gain already in the list shows that results are merged: 401 starts at 1 and gets 2 from form
  // 20001, making 3, while keeping its first place.
  std::vector<GainItem> gains = {{401, 1, 1}};
  DataContract::EquipmentInfo e;
  e.set_typeid_(20003);
  e.set_cost(150);
  calculateOneEquipGen(gains, e);
  ASSERT_EQ(gains.size(), 6u);
  // The order is that of first meeting: the existing entry, the cost as object 1, the earlier
  // forms, then the decomposition items.
  const GainItem expected[] = {{401, 3, 3}, {1, 150, 0}, {402, 3, 3}, {501, 2, 2}, {502, 4, 4}, {503, 1, 3}};
  for (size_t i = 0; i < gains.size(); ++i) {
    EXPECT_EQ(gains[i].objectId, expected[i].objectId) << i;
    EXPECT_EQ(gains[i].low, expected[i].low) << i;
    EXPECT_EQ(gains[i].high, expected[i].high) << i;
  }
  gains.clear();
  e.set_typeid_(20012);
  e.set_cost(0);
  calculateOneEquipGen(gains, e);  // ends despite the cycle
  // The cycle has two forms with one requirement each, so there can be no more than two different
  // ids.
  EXPECT_LE(gains.size(), 2u);
  GainItem g{1, 1, 1};
  g += GainItem{2, 5, 5};
  EXPECT_EQ(g.low, 1);  // another object adds nothing
}

}  // namespace
