/*
 * Pins the column layout of the pet, hero, evolution requirement and attribute pattern tables,
 * then tests curve lookup and evolution chains. The layout tests load rows whose cells hold their
 * own column number, apart from the id and some overrides, so an expected 52 means column 52 and a
 * shifted read shows up as a wrong number. The last two tests build small tables by hand for
 * CurveValue and WalkChain. Each test loads its own tables, so none depends on another.
 */
#include "PetTables.h"

#include <gtest/gtest.h>

#include <vector>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadRows;
using test::NumberedRow;
using test::RecordOf;
using test::Row;

TEST(PetTables, PetColumns) {
  // The row runs to column 105, the last one the record uses (90 + 3 x 5). Columns 17 to 19 hold
  // text because they are skipped: the formula must come from column 20, right after the gap that
  // follows Skills.
  auto t = LoadRows<PetTable>({NumberedRow(
      50001, 105, {{1, "小火龙"}, {17, "junk"}, {18, "junk"}, {19, "junk"}, {20, "Level*Arg0"}, {89, "龙之魂#攻击"}})});
  const auto& p = RecordOf(*t, 50001);
  EXPECT_EQ(p.Name, "小火龙");
  EXPECT_EQ(p.Desc, "2");
  EXPECT_EQ(p.Quality, 3);
  EXPECT_EQ(p.TeamSkillId, 6);
  EXPECT_FLOAT_EQ(p.PetPriceCurveB, 10);
  EXPECT_EQ(p.Skills[0], 11);
  EXPECT_EQ(p.Skills[5], 16);
  EXPECT_EQ(p.PetAttrExp, "Level*Arg0");
  EXPECT_FLOAT_EQ(p.PetAttrExpArgs[0], 21);
  EXPECT_FLOAT_EQ(p.PetAttrExpArgs[3], 24);
  EXPECT_EQ(p.AttrPatternId, 25);
  EXPECT_FLOAT_EQ(p.PetExpCurveB, 28);
  EXPECT_EQ(p.ReqId, 29);
  EXPECT_EQ(p.PrevId, 30);
  EXPECT_EQ(p.NextId, 31);
  EXPECT_EQ(p.Icon, "33");
  EXPECT_EQ(p.Order, 35);
  EXPECT_EQ(p.EvolutionTimes, 37);
  EXPECT_EQ(p.StageIds, "38");
  EXPECT_EQ(p.Dismemberable, 39);
  // Checking the first and last entry pins both the start and the stride of a group: 40 + 3 x 4 =
  // 52 for the last Id, 54 for its MaxCount, and the next field follows at 55.
  EXPECT_EQ(p.DismemberConfig[0].Id, 40);
  EXPECT_EQ(p.DismemberConfig[4].Id, 52);
  EXPECT_EQ(p.DismemberConfig[4].MaxCount, 54);
  EXPECT_EQ(p.EatenAble, 55);
  EXPECT_EQ(p.LimitInTeam, 58);
  EXPECT_EQ(p.VisibleToGM, "59");
  EXPECT_EQ(p.FosterLimit[0], 60);
  EXPECT_EQ(p.FosterLimit[3], 63);
  EXPECT_EQ(p.ResetConfig[0].ResetId, 64);
  EXPECT_EQ(p.ResetConfig[1].ResetCount, 67);
  EXPECT_EQ(p.TalentConfig[0].Enable, 68);
  EXPECT_EQ(p.TalentConfig[0].TalentBuff, 69);
  EXPECT_EQ(p.TalentConfig[9].Enable, 86);
  EXPECT_EQ(p.TalentConfig[9].TalentBuff, 87);
  EXPECT_EQ(p.EquipTalentPetConfig[0].EquipTalentId, 88);
  // The '#' stays in the text; the table does not split the description.
  EXPECT_EQ(p.EquipTalentPetConfig[0].EquipTalentDesc, "龙之魂#攻击");
  EXPECT_EQ(p.EquipTalentPetConfig[0].EquipTalentBuffId, 90);
  EXPECT_EQ(p.EquipTalentPetConfig[5].EquipTalentId, 103);
  EXPECT_EQ(p.EquipTalentPetConfig[5].EquipTalentDesc, "104");
  EXPECT_EQ(p.EquipTalentPetConfig[5].EquipTalentBuffId, 105);
}

TEST(PetTables, HeroColumns) {
  Row junk;
  // Columns 6 to 14 are not read, so text there must not disturb the fields on either side.
  for (int c = 6; c <= 14; ++c) junk[c] = "junk";
  junk[1] = "剑士";
  auto t = LoadRows<PlayerExpTable>({NumberedRow(1, 94, junk)});
  const auto& h = RecordOf(*t, 1);
  EXPECT_EQ(h.Name, "剑士");
  EXPECT_EQ(h.EvolutionTimes, 2);
  EXPECT_FLOAT_EQ(h.PlayerExpCurveB, 5);
  EXPECT_EQ(h.PlayerEvolveReq[0].Id, 15);
  EXPECT_EQ(h.PlayerEvolveReq[0].Count, 16);
  // Requirements and awards are adjacent pairs: 16 + 2 x 4 = 24 ends the first group and 25 starts
  // the second. An off-by-one in either would mix costs with awards.
  EXPECT_EQ(h.PlayerEvolveReq[4].Count, 24);
  EXPECT_EQ(h.PlayerEvolveAward[0].Id, 25);
  EXPECT_EQ(h.PlayerEvolveAward[4].Count, 34);
  EXPECT_EQ(h.PlayerAttrExp, "35");
  EXPECT_FLOAT_EQ(h.PlayerAttrExpArgs[3], 39);
  EXPECT_EQ(h.AttrPatternId, 40);
  EXPECT_EQ(h.NextId, 41);
  EXPECT_EQ(h.FosterLimit[0], 42);
  EXPECT_EQ(h.FosterLimit[3], 45);
  EXPECT_EQ(h.TalentConfig[0].Enable, 46);
  EXPECT_EQ(h.TalentConfig[9].TalentBuff, 65);
  EXPECT_EQ(h.EquipTalentConfig[0].EquipTalentId, 66);
  EXPECT_EQ(h.EquipTalentConfig[5].EquipTalentDesc, "82");
  EXPECT_EQ(h.EquipTalentConfig[5].EquipTalentBuffId, 83);
  EXPECT_EQ(h.Profession, 84);
  EXPECT_EQ(h.OtherProfessionId, 85);
  EXPECT_EQ(h.AvatarId, 86);
  EXPECT_EQ(h.Icon, "87");
  EXPECT_EQ(h.RightWeapon, "88");
  EXPECT_EQ(h.RightWeapon2, "89");
  EXPECT_EQ(h.LeftWeapon, "90");
  EXPECT_EQ(h.Hat, "91");
  EXPECT_EQ(h.Skin, "92");
  EXPECT_EQ(h.WeaponType, 93);
  EXPECT_EQ(h.EffectMount, 94);
}

TEST(PetTables, EvolutionAndPatternColumns) {
  auto req = LoadRows<EvolutionReqTable>({NumberedRow(8, 18)});
  const auto& e = RecordOf(*req, 8);
  EXPECT_EQ(e.Name, "1");
  EXPECT_EQ(e.EvolutionConfig[0].Id, 2);
  EXPECT_EQ(e.EvolutionConfig[4].Count, 11);
  EXPECT_EQ(e.EatenCount, 12);
  EXPECT_EQ(e.EatenPetId[0], 13);
  EXPECT_EQ(e.EatenPetId[4], 17);
  EXPECT_EQ(e.Cost, 18);

  // AttrExp[k] sits in column 3 + k, so index 31 is column 34, the end of the row.
  auto patterns = LoadRows<AttrPatternTable>({NumberedRow(2, 34, {{3, "Value*1.5"}})});
  const auto& a = RecordOf(*patterns, 2);
  EXPECT_EQ(a.Desc, "2");
  EXPECT_EQ(a.AttrExp[0], "Value*1.5");
  EXPECT_EQ(a.AttrExp[31], "34");
}

TEST(PetTables, CurvesReadIntegersAndTruncate) {
  // Seen from curve 101 these are the rows of levels 1, 3, 4 and 5. Level 2 is left out on
  // purpose, and 12.9 checks that a fraction in the integer column is cut to 12.
  auto t = LoadRows<CurveTable>(
      {{{0, "101"}, {1, "3"}}, {{0, "103"}, {1, "7"}}, {{0, "104"}, {1, "12.9"}}, {{0, "105"}, {1, "-3"}}});
  EXPECT_EQ(RecordOf(*t, 104).Value, 12);
  int v = -99;
  // Level 3 resolves to row 101 + 3 - 1 = 103, which holds 7. ASSERT stops the test here if the
  // lookup fails, since v would then mean nothing.
  ASSERT_TRUE(CurveValue(*t, 101, 3, 1.5f, 10, v));
  EXPECT_EQ(v, 20);  // 10 + 7 x 1.5 = 20.5
  ASSERT_TRUE(CurveValue(*t, 101, 5, 1.5f, 0, v));
  EXPECT_EQ(v, -4);  // -4.5 truncates toward zero
  // Reset to a value no curve here yields, so that a failed lookup writing to v would be noticed.
  v = -99;
  EXPECT_FALSE(CurveValue(*t, 101, 2, 1.5f, 10, v));  // row 102 is missing
  EXPECT_EQ(v, -99);
  // 2147483647 + 2 - 1 does not fit an int; the lookup has to fail rather than wrap round to some
  // other row.
  EXPECT_FALSE(CurveValue(*t, 2147483647, 2, 1, 0, v));  // row beyond the int range
}

TEST(PetTables, EvolutionWalksEndAtTheChainEndAndOnCycles) {
  auto t = LoadRows<PetTable>({
      {{0, "50001"}, {30, "-1"}, {31, "50002"}},
      {{0, "50002"}, {30, "50001"}, {31, "50003"}},
      {{0, "50003"}, {30, "50002"}, {31, "-1"}},
      {{0, "50010"}, {30, "50011"}, {31, "50011"}},  // a broken pair
      {{0, "50011"}, {30, "50010"}, {31, "50010"}},
      {{0, "50020"}, {31, "50099"}},  // next stage missing
      {{0, "50030"}, {31, "50030"}},  // points at itself
  });
  using V = std::vector<int>;
  // The parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(WalkChain(*t, 50001, &PetTableRecord::NextId), (V{50001, 50002, 50003}));
  EXPECT_EQ(WalkChain(*t, 50003, &PetTableRecord::PrevId), (V{50003, 50002, 50001}));
  // 50010 and 50011 point at each other; the walk stops before it would list 50010 again.
  EXPECT_EQ(WalkChain(*t, 50010, &PetTableRecord::NextId), (V{50010, 50011}));
  // A link to a row that does not exist ends the chain, and the missing id is not listed.
  EXPECT_EQ(WalkChain(*t, 50020, &PetTableRecord::NextId), (V{50020}));
  EXPECT_EQ(WalkChain(*t, 50030, &PetTableRecord::NextId), (V{50030}));
  // A start that is no row, whether -1 or an unknown id, gives an empty chain rather than one
  // holding the start.
  EXPECT_EQ(WalkChain(*t, -1, &PetTableRecord::NextId), V{});
  EXPECT_EQ(WalkChain(*t, 12345, &PetTableRecord::NextId), V{});
}

}  // namespace
}  // namespace tables
