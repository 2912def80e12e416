/*
 * Checks that every table's fields come from the right columns, using small tables built in
 * memory. NumberedRow fills each cell with its own column number unless an override replaces it,
 * so an expected value is simply the column number and a wrong one tells which column was read
 * instead. LoadRows builds the table from such rows and RecordOf fetches a record by the id in
 * column 0. A change to a column number in a constructor has to be matched here.
 */
#include "SkillTables.h"

#include <gtest/gtest.h>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadRows;
using test::NumberedRow;
using test::RecordOf;
using test::Row;

// Fills the listed columns with text, as the unread columns of real files do.
Row Junk(std::initializer_list<int> columns) {
  Row row;
  for (int c : columns) row[c] = "junk";
  return row;
}

// Where both rows hold a column, b wins. The first row is taken by value, so the caller's row
// stays as it was.
Row Merge(Row a, const Row& b) {
  for (const auto& [c, v] : b) a[c] = v;
  return a;
}

TEST(SkillTables, SkillColumns) {
  // These are the columns the constructor skips; text in them must not disturb the fields on
  // either side, such as Icon at 16 and ActionName at 18.
  Row overrides = Junk({8, 14, 15, 17});
  overrides[1] = "火球术";
  auto t = LoadRows<SkillTable>({NumberedRow(1001, 21, overrides)});
  const auto& s = RecordOf(*t, 1001);
  EXPECT_EQ(s.Name, "火球术");
  EXPECT_EQ(s.Quality, 2);
  EXPECT_EQ(s.GroupId, 3);
  EXPECT_EQ(s.NeedMove, 4);
  EXPECT_EQ(s.Description, "5");
  EXPECT_EQ(s.SkillType, 6);
  EXPECT_EQ(s.TargetSelection, 7);
  EXPECT_EQ(s.PassiveSkill, 9);
  // The four values run on from 10 to 13, so a wrong base in either loop shows up as a neighbour's
  // number.
  EXPECT_EQ(s.BulletToSelf[0], 10);
  EXPECT_EQ(s.BulletToSelf[1], 11);
  EXPECT_EQ(s.BulletToTarget[0], 12);
  EXPECT_EQ(s.BulletToTarget[1], 13);
  EXPECT_EQ(s.Icon, "16");
  EXPECT_EQ(s.ActionName, "18");
  EXPECT_EQ(s.ActionSound, "19");
  EXPECT_EQ(s.SkillEffect, 20);
  EXPECT_EQ(s.SpecEffect, 21);
}

TEST(SkillTables, SkillDelayColumns) {
  // Column 1 has no override, which is why Name is expected to be "1".
  auto t = LoadRows<SkillDelayTable>({NumberedRow(7, 4, {{2, "hero.json"}, {3, "attack"}, {4, "350"}})});
  const auto& d = RecordOf(*t, 7);
  EXPECT_EQ(d.Name, "1");
  EXPECT_EQ(d.CharID, "hero.json");
  EXPECT_EQ(d.ActionName, "attack");
  EXPECT_EQ(d.SkillDelay, 350);
}

TEST(SkillTables, BuffColumns) {
  Row junk;
  // The junk reaches right up to column 43, so reading FreezeRage one column too early would yield
  // "junk".
  for (int c = 4; c <= 43; ++c) junk[c] = "junk";
  // Column 3 needs an override: its default text "3" would read as false.
  auto t = LoadRows<BuffTable>({NumberedRow(30, 56, Merge(junk, {{3, "1"}, {44, "1"}}))});
  const auto& b = RecordOf(*t, 30);
  EXPECT_EQ(b.Name, "1");
  EXPECT_EQ(b.ShowName, "2");
  EXPECT_TRUE(b.IsBeneficial);
  EXPECT_EQ(b.FreezeRage, "1");
  EXPECT_EQ(b.EffectID, 45);
  EXPECT_EQ(b.ShowType, 46);
  EXPECT_EQ(b.SpecEffect, 47);
  EXPECT_EQ(b.AniState, 48);
  EXPECT_EQ(b.ImpactForClient[0].Field, "49");
  EXPECT_EQ(b.ImpactForClient[0].AddExp, "50");
  // The last group, g = 3: 49 + 2 * 3 = 55 and 50 + 2 * 3 = 56.
  EXPECT_EQ(b.ImpactForClient[3].Field, "55");
  EXPECT_EQ(b.ImpactForClient[3].AddExp, "56");
}

TEST(SkillTables, FlagsAreTrueOnlyForOne) {
  // "2" and "-1" show that the flag is not a test for nonzero, and "1.9" that the fraction is
  // dropped before comparing with 1.
  const std::vector<std::pair<std::string, bool>> cases = {{"1", true},   {"2", false},  {"0", false},
                                                           {"", false},   {"01", true},  {" 1", true},
                                                           {"1.9", true}, {"-1", false}, {"yes", false}};
  std::vector<Row> rows;
  // The index serves as the row id, giving ids 0 to 8, so each case can be looked up again below.
  // Columns other than 0 and 3 are left out.
  for (size_t i = 0; i < cases.size(); ++i) rows.push_back({{0, std::to_string(i)}, {3, cases[i].first}});
  auto t = LoadRows<BuffTable>(rows);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(RecordOf(*t, int(i)).IsBeneficial, cases[i].second) << "'" << cases[i].first << "'";
}

TEST(SkillTables, SimpleBuffColumns) {
  auto t = LoadRows<SimpleBuffTable>({NumberedRow(5, 4, {{3, "攻击+10%"}})});
  const auto& b = RecordOf(*t, 5);
  EXPECT_EQ(b.Name, "1");
  EXPECT_EQ(b.ShowName, "2");
  EXPECT_EQ(b.Desc, "攻击+10%");
}

TEST(SkillTables, BulletColumnsAndSpeeds) {
  // Row 1 checks the column numbers; rows 2 and 3 hold just an id and a speed, to cover a
  // fraction, a word and missing cells.
  auto t = LoadRows<BulletTable>({
      NumberedRow(1, 15, Junk({2, 7, 8})),
      {{0, "2"}, {15, "12.5"}},
      {{0, "3"}, {15, "fast"}},
  });
  const auto& b = RecordOf(*t, 1);
  EXPECT_EQ(b.Name, "1");
  EXPECT_EQ(b.Buff[0], 3);
  EXPECT_EQ(b.Buff[3], 6);
  EXPECT_EQ(b.Launch, "9");
  EXPECT_EQ(b.HitPoint, "10");
  EXPECT_EQ(b.FlyEffect, 11);
  EXPECT_EQ(b.HitEffect, 12);
  EXPECT_EQ(b.MissDo, 13);
  EXPECT_EQ(b.ActionName, "14");
  EXPECT_FLOAT_EQ(b.Speed, 15.0f);
  EXPECT_FLOAT_EQ(RecordOf(*t, 2).Speed, 12.5f);
  // A word in a number column gives 0 and the record is still there.
  EXPECT_FLOAT_EQ(RecordOf(*t, 3).Speed, 0.0f);
  EXPECT_EQ(RecordOf(*t, 2).Buff[0], 0);  // missing cells read 0
}

TEST(SkillTables, EffectColumns) {
  // The -1 checks that the sign survives, since it marks a lasting effect.
  auto t = LoadRows<EffectTable>({NumberedRow(9, 16, {{6, "-1"}, {11, "screencenter"}})});
  const auto& e = RecordOf(*t, 9);
  EXPECT_EQ(e.Name, "1");
  EXPECT_EQ(e.EffectName, "2");
  EXPECT_EQ(e.EffectExName, "3");
  EXPECT_EQ(e.Type, 4);
  EXPECT_EQ(e.DelayTime, 5);
  EXPECT_EQ(e.LastTime, -1);
  EXPECT_EQ(e.PosX, 7);
  EXPECT_EQ(e.PosY, 8);
  EXPECT_EQ(e.Scale, 9);
  EXPECT_EQ(e.Flipx, 10);
  EXPECT_EQ(e.Mount, "screencenter");
  EXPECT_EQ(e.Music, "12");
  EXPECT_EQ(e.SpeType, 13);
  EXPECT_EQ(e.SpeValue, 14);
  EXPECT_EQ(e.IsBack, 15);
  EXPECT_EQ(e.DelayDeath, 16);
}

TEST(SkillTables, EffectFileAndMountColumns) {
  auto files = LoadRows<EffectFileTable>({{{0, "3"}, {1, "effect/fire.png"}}});
  EXPECT_EQ(RecordOf(*files, 3).FileName, "effect/fire.png");

  // 41 is the last column of the last entry: 5 + 4 * 9.
  auto mounts = LoadRows<EffectMountTable>({NumberedRow(2, 41)});
  const auto& m = RecordOf(*mounts, 2);
  EXPECT_EQ(m.Name, "1");
  EXPECT_EQ(m.Mount[0].Name, "2");
  EXPECT_EQ(m.Mount[0].Parent, "3");
  EXPECT_EQ(m.Mount[0].OffsetX, 4);
  EXPECT_EQ(m.Mount[0].OffsetY, 5);
  EXPECT_EQ(m.Mount[9].Name, "38");
  EXPECT_EQ(m.Mount[9].Parent, "39");
  EXPECT_EQ(m.Mount[9].OffsetX, 40);
  EXPECT_EQ(m.Mount[9].OffsetY, 41);
}

TEST(SkillTables, SpecEffectColumns) {
  // The override at 21 gives ZmScale a real fraction; the other Real fields see whole numbers
  // only.
  auto t = LoadRows<SpecEffectTable>({NumberedRow(4, 57, {{10, "FF0000"}, {21, "1.25"}})});
  const auto& s = RecordOf(*t, 4);
  EXPECT_EQ(s.Name, "1");
  EXPECT_EQ(s.ShakeType, 2);
  EXPECT_FLOAT_EQ(s.ShakePre, 7);
  EXPECT_EQ(s.ChgCol[0].Type, 8);
  EXPECT_EQ(s.ChgCol[0].Color, "FF0000");
  EXPECT_FLOAT_EQ(s.ChgCol[0].RcoTime, 13);
  // The second group starts at 8 + 6 = 14, directly after the first one's RcoTime at 13.
  EXPECT_EQ(s.ChgCol[1].Type, 14);
  EXPECT_EQ(s.ChgCol[1].Count, 15);
  EXPECT_EQ(s.ChgCol[1].Color, "16");
  EXPECT_FLOAT_EQ(s.ChgCol[1].RcoTime, 19);
  EXPECT_EQ(s.ZmType, 20);
  EXPECT_FLOAT_EQ(s.ZmScale, 1.25f);
  EXPECT_FLOAT_EQ(s.ZmKepTime, 26);
  EXPECT_EQ(s.FrtType, 27);
  EXPECT_EQ(s.FrtClo, "29");
  EXPECT_EQ(s.FrtOpacity, 31);
  EXPECT_FLOAT_EQ(s.FrtOutTime, 33);
  EXPECT_EQ(s.BckType, 34);
  EXPECT_EQ(s.BckOpacity, 35);
  EXPECT_EQ(s.BckClo, "36");
  EXPECT_FLOAT_EQ(s.BckKeepTime, 40);
  EXPECT_EQ(s.SlowType, 41);
  EXPECT_FLOAT_EQ(s.SlowDelay, 45);
  EXPECT_EQ(s.InvisType, 46);
  EXPECT_FLOAT_EQ(s.InvisiKepTime, 48);
  EXPECT_EQ(s.FloatType, 49);
  EXPECT_FLOAT_EQ(s.FloatDHight, 54);
  EXPECT_EQ(s.ImgrevType, 55);
  EXPECT_FLOAT_EQ(s.ImgrevDelay, 56);
  EXPECT_FLOAT_EQ(s.ImgrevKepTime, 57);
}

TEST(SkillTables, TeamSkillColumns) {
  // Column 4 is slot 1, so the empty slot sits between filled ones and must stay in its place.
  auto t = LoadRows<TeamSkillTable>({NumberedRow(3, 15, {{1, "同心"}, {4, "-1"}})});
  const auto& s = RecordOf(*t, 3);
  EXPECT_EQ(s.Name, "同心");
  EXPECT_EQ(s.Description, "2");
  EXPECT_EQ(s.PetGroupId[0], 3);
  EXPECT_EQ(s.PetGroupId[1], -1);
  // The last slot is column 3 + 11 = 14, next to BuffId at 15, so a loop bound or base that is off
  // by one would show here.
  EXPECT_EQ(s.PetGroupId[11], 14);
  EXPECT_EQ(s.BuffId, 15);
}

}  // namespace
}  // namespace tables
