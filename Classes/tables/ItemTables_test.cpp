/*
 * These tests pin the column numbers that the item tables read. NumberedRow fills each cell with
 * its own column number, apart from the cells overridden in braces, so a field that reads the
 * wrong column shows that column's number in the failure. Rows go through LoadRows, which builds
 * the table, and RecordOf then fetches a record by its Id. Grouped columns are checked mainly at
 * the first and last element, which catches a wrong start as well as a wrong stride.
 */
#include "ItemTables.h"

#include <gtest/gtest.h>

#include <vector>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadRows;
using test::NumberedRow;
using test::RecordOf;

TEST(ItemTables, EquipColumns) {
  // The row runs up to column 93, the last one EquipTable reads. Column 22 is overridden with a
  // fraction because a whole number would not show that the cell is parsed as a real.
  auto t = LoadRows<EquipTable>({NumberedRow(20001, 93, {{1, "铁剑"}, {22, "2.5"}, {31, "PhyAtt"}})});
  const auto& e = RecordOf(*t, 20001);
  EXPECT_EQ(e.Name, "铁剑");
  EXPECT_EQ(e.Type, 3);
  EXPECT_EQ(e.GameItemDesc, "4");
  EXPECT_EQ(e.CarryMaxNum, 9);
  EXPECT_EQ(e.Icon, "12");
  EXPECT_EQ(e.Description, "14");
  EXPECT_EQ(e.Quality, 16);
  EXPECT_EQ(e.PrevId, 19);
  EXPECT_EQ(e.NextId, 20);
  EXPECT_FLOAT_EQ(e.EquipExpCurveA, 2.5f);
  EXPECT_EQ(e.DiamondSlotCount, 25);
  EXPECT_EQ(e.EquipAttrExp, "26");
  EXPECT_FLOAT_EQ(e.EquipAttrExpArgs[0], 27);
  EXPECT_FLOAT_EQ(e.EquipAttrExpArgs[3], 30);
  EXPECT_EQ(e.SimpleImpact[0].Field, "PhyAtt");
  EXPECT_EQ(e.SimpleImpact[0].AddExp, "32");
  EXPECT_EQ(e.SimpleImpact[0].MulExp, "33");
  EXPECT_EQ(e.SimpleImpact[0].Round, 34);
  EXPECT_EQ(e.SimpleImpact[3].Field, "43");
  EXPECT_EQ(e.SimpleImpact[3].Round, 46);
  EXPECT_EQ(e.TalentConfig[0].Enable, 47);
  // The last talent cell is 47 + 2 * 9 + 1 = 66, so start and stride are both confirmed.
  EXPECT_EQ(e.TalentConfig[9].TalentBuff, 66);
  EXPECT_EQ(e.UpgradeCost, 67);
  EXPECT_EQ(e.EvoReq[0].UpgradeReqItemId, 68);
  EXPECT_EQ(e.EvoReq[3].UpgradeReqItemCount, 75);
  EXPECT_EQ(e.ComeFrom, "76");
  EXPECT_EQ(e.Dismemberable, 77);
  EXPECT_EQ(e.EquipDismemberConfig[0].Id, 78);
  EXPECT_EQ(e.EquipDismemberConfig[4].MaxCount, 92);
  EXPECT_EQ(e.EquipSkillId, 93);
}

TEST(ItemTables, ItemColumns) {
  // The overrides give the cells with a special meaning: 256 is the gem type, -1 is no next item,
  // and 16 is 0x10, the fragment bit.
  auto t = LoadRows<ItemTable>({NumberedRow(101, 27, {{1, "红宝石"}, {2, "256"}, {24, "-1"}, {26, "16"}})});
  const auto& i = RecordOf(*t, 101);
  EXPECT_EQ(i.Name, "红宝石");
  EXPECT_EQ(i.Type, kItemTypeGem);
  EXPECT_EQ(i.GameItemDesc, "3");
  EXPECT_EQ(i.carryMaxNum, 9);
  EXPECT_EQ(i.BuffId[0], 10);
  EXPECT_EQ(i.BuffId[1], 11);
  EXPECT_EQ(i.ActionExp[0], "12");
  EXPECT_EQ(i.ActionExp[1], "13");
  EXPECT_EQ(i.Icon, "14");
  EXPECT_EQ(i.MaterialGroup, 17);
  EXPECT_EQ(i.EquipType, 19);
  EXPECT_EQ(i.UpgradeSuccessRatio, 23);
  EXPECT_EQ(i.NextId, -1);
  EXPECT_EQ(i.ComeFrom, "25");
  EXPECT_TRUE(i.Flag & kItemFlagFragment);
  EXPECT_EQ(i.ParentId, 27);
}

TEST(ItemTables, GemCompositionChainsEndOnCycles) {
  auto t = LoadRows<ItemTable>({
      {{0, "101"}, {2, "256"}, {24, "102"}},
      {{0, "102"}, {2, "256"}, {24, "103"}},
      {{0, "103"}, {2, "256"}, {24, "101"}},  // a data mistake closes the loop
  });
  // The walk starts at 102, follows NextId to 103 and 101, and stops because 101 leads back to
  // 102. Each Id appears once, the start included.
  EXPECT_EQ(WalkChain(*t, 102, &ItemTableRecord::NextId), (std::vector<int>{102, 103, 101}));
}

TEST(ItemTables, PacketAndLackResourceColumns) {
  // Section number 0 is an ordinary Id and has to be found like the others.
  auto packets = LoadRows<PacketTable>({{{0, "0"}, {1, "材料"}}, {{0, "1"}, {1, "宝石"}}});
  EXPECT_EQ(RecordOf(*packets, 0).Name, "材料");
  EXPECT_EQ(RecordOf(*packets, 1).Name, "宝石");

  auto lack = LoadRows<LackResRedirectTable>({NumberedRow(2, 21, {{1, "钻石"}, {7, "充值获得"}})});
  const auto& l = RecordOf(*lack, 2);
  EXPECT_EQ(l.Name, "钻石");
  EXPECT_EQ(l.ItemDes, "2");
  EXPECT_EQ(l.GameItemDesc, "3");
  EXPECT_EQ(l.Quality, 4);
  EXPECT_EQ(l.ShowComefrom, 5);
  EXPECT_EQ(l.Icon, "6");
  EXPECT_EQ(l.ResSource[0].ResDes, "充值获得");
  EXPECT_EQ(l.ResSource[0].LinkSceneId, 8);
  EXPECT_EQ(l.ResSource[0].MinLevel, 9);
  // The fifth source starts at 7 + 3 * 4 = 19.
  EXPECT_EQ(l.ResSource[4].ResDes, "19");
  EXPECT_EQ(l.ResSource[4].LinkSceneId, 20);
  EXPECT_EQ(l.ResSource[4].MinLevel, 21);
}

}  // namespace
}  // namespace tables
