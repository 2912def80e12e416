/*
 * Checks the column behind each field of the battle tables, and the skin clean-up. NumberedRow
 * takes the Id, the last column and overrides; a cell that is not overridden holds its own column
 * number, so an expected 37 means column 37. Columns that must not be read get "junk" instead.
 */
#include "BattleTables.h"

#include <gtest/gtest.h>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadRows;
using test::NumberedRow;
using test::RecordOf;
using test::Row;

// Quality is compared as text, and the fractions in 0.8 and 120.7 show that those cells are not
// cut to whole numbers.
TEST(BattleTables, CharacterColumns) {
  auto t = LoadRows<CharacterTable>({NumberedRow(10, 12, {{2, "3"}, {5, "0.8"}, {11, "120.7"}})});
  const auto& c = RecordOf(*t, 10);
  EXPECT_EQ(c.PortraitFile, "1");
  EXPECT_EQ(c.Quality, "3");  // text, not a number
  EXPECT_EQ(c.SkeletonFile, "3");
  EXPECT_EQ(c.AtlasFile, "4");
  EXPECT_FLOAT_EQ(c.ScalePercent, 0.8f);
  EXPECT_FLOAT_EQ(c.EffectScale, 6);
  EXPECT_EQ(c.Skin, "7");
  EXPECT_EQ(c.ImgName, "8");
  EXPECT_EQ(c.EffectMount, 9);
  EXPECT_FLOAT_EQ(c.Width, 10);
  EXPECT_FLOAT_EQ(c.Hight, 120.7f);
  EXPECT_FLOAT_EQ(c.MoveFix, 12);
}

// One row for each case: a lone digit, a digit already padded, a lone letter, two digits, and a
// row with no skin cell, which stays empty.
TEST(BattleTables, SkinsOfOneDigitGetALeadingZero) {
  auto t = LoadRows<CharacterTable>(
      {{{0, "1"}, {7, "7"}}, {{0, "2"}, {7, "07"}}, {{0, "3"}, {7, "x"}}, {{0, "4"}, {7, "12"}}, {{0, "5"}}});
  NormalizeCharacterSkins(*t);
  NormalizeCharacterSkins(*t);  // a second run changes nothing
  EXPECT_EQ(RecordOf(*t, 1).Skin, "07");
  EXPECT_EQ(RecordOf(*t, 2).Skin, "07");
  EXPECT_EQ(RecordOf(*t, 3).Skin, "x");
  EXPECT_EQ(RecordOf(*t, 4).Skin, "12");
  EXPECT_EQ(RecordOf(*t, 5).Skin, "");
}

// The junk sits in column 2 and columns 42 to 44, the gaps around Quality and before Drops. The
// "%s" in the death line must come through untouched, since loading does no formatting.
TEST(BattleTables, MonsterColumns) {
  auto t = LoadRows<MonsterTable>(
      {NumberedRow(300, 50, {{1, "石像鬼"}, {2, "junk"}, {42, "junk"}, {43, "junk"}, {44, "junk"}, {49, "%s倒下了"}})});
  const auto& m = RecordOf(*t, 300);
  EXPECT_EQ(m.Name, "石像鬼");
  EXPECT_EQ(m.Quality, 3);
  EXPECT_FLOAT_EQ(m.HPBar, 4);
  EXPECT_EQ(m.Level, 5);
  EXPECT_FLOAT_EQ(m.Attr[0], 6);
  EXPECT_FLOAT_EQ(m.Attr[31], 37);
  EXPECT_EQ(m.Skill[0], 38);
  EXPECT_EQ(m.Skill[3], 41);
  EXPECT_EQ(m.Drops[0], "45");
  EXPECT_EQ(m.Drops[1], "46");
  EXPECT_EQ(m.AvatarId, 47);
  EXPECT_EQ(m.FightDialog, "48");
  EXPECT_EQ(m.DeadDialog, "%s倒下了");
  EXPECT_EQ(m.StageId, 50);
}

TEST(BattleTables, BattleColumns) {
  Row junk = {{1, "junk"}, {2, "junk"}, {41, "junk"}, {42, "junk"}};
  // Marks the two unread cells of each slot: 5 and 6 for slot 0, up to 35 and 36 for slot 5.
  for (int g = 0; g < 6; ++g) {
    junk[5 + 6 * g] = "junk";
    junk[6 + 6 * g] = "junk";
  }
  // Not junk but a real override: column 43 is the first BattleDropExp, and its brackets and space
  // must survive.
  junk[43] = "[item 1]";
  auto t = LoadRows<BattleTable>({NumberedRow(900, 50, junk)});
  const auto& b = RecordOf(*t, 900);
  EXPECT_EQ(b.MonsterConfig[0].Id, 3);
  EXPECT_EQ(b.MonsterConfig[0].PosOffset, 4);
  EXPECT_EQ(b.MonsterConfig[0].DropExp[0], "7");
  EXPECT_EQ(b.MonsterConfig[0].DropExp[1], "8");
  EXPECT_EQ(b.MonsterConfig[1].Id, 9);
  EXPECT_EQ(b.MonsterConfig[5].Id, 33);
  EXPECT_EQ(b.MonsterConfig[5].PosOffset, 34);
  EXPECT_EQ(b.MonsterConfig[5].DropExp[0], "37");
  EXPECT_EQ(b.MonsterConfig[5].DropExp[1], "38");
  EXPECT_EQ(b.DropExp[0], "39");
  EXPECT_EQ(b.DropExp[1], "40");
  EXPECT_EQ(b.BattleDropExp[0], "[item 1]");
  EXPECT_EQ(b.BattleDropExp[7], "50");
}

// The empty column 17 must give an empty BoneName, and "1" in column 20 must read as true.
TEST(BattleTables, MinionColumns) {
  auto t = LoadRows<MinionTable>({NumberedRow(6, 20, {{4, "0.5"}, {17, ""}, {20, "1"}})});
  const auto& m = RecordOf(*t, 6);
  EXPECT_EQ(m.BGImages, "1");
  EXPECT_EQ(m.Json, "2");
  EXPECT_EQ(m.Atlas, "3");
  EXPECT_FLOAT_EQ(m.Scale, 0.5f);
  EXPECT_EQ(m.Parent, 5);
  EXPECT_EQ(m.X, 6);
  EXPECT_EQ(m.Y, 7);
  EXPECT_EQ(m.ZOrder, 8);
  EXPECT_EQ(m.PathType, 9);
  EXPECT_FLOAT_EQ(m.DeltaX, 10);
  EXPECT_FLOAT_EQ(m.DeltaY, 11);
  EXPECT_FLOAT_EQ(m.Time, 12);
  EXPECT_FLOAT_EQ(m.TouchAreaWidth, 13);
  EXPECT_FLOAT_EQ(m.TouchAreaHeight, 14);
  EXPECT_FLOAT_EQ(m.TouchAreaOffsetX, 15);
  EXPECT_FLOAT_EQ(m.TouchAreaOffsetY, 16);
  EXPECT_EQ(m.BoneName, "");
  EXPECT_FLOAT_EQ(m.CoinAnimationOffsetY, 18);
  EXPECT_EQ(m.TotalGold, 19);
  EXPECT_TRUE(m.ShowHint);
}

// Count is 2, yet the thirtieth name is still expected from column 31: the names are loaded
// regardless of Count.
TEST(BattleTables, FaceColumns) {
  auto t = LoadRows<FaceTable>({NumberedRow(1, 31, {{1, "2"}})});
  const auto& f = RecordOf(*t, 1);
  EXPECT_EQ(f.Count, 2);
  EXPECT_EQ(f.FileName[0], "2");
  EXPECT_EQ(f.FileName[29], "31");
}

}  // namespace
}  // namespace tables
