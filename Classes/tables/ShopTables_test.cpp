/*
 * Tests the shop and economy tables in three ways: column layout on made-up rows, defaults for
 * short rows, and consistency of the demo data across files. In the made-up rows a cell holds 1000
 * plus its column number unless overridden, so an expected 1014 means column 14, and a row without
 * its own id gets 1000. The demo test loads the real set of files and follows ids from shops to
 * exchanges to objects, so editing one demo file can fail it because of another. The final test
 * covers malformed input for every table of the header.
 */
#include "ShopTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ItemTables.h"
#include "PetTables.h"
#include "TableTestUtil.h"

namespace tables {
namespace {

using test::DemoFiles;
using test::DemoObjects;
using test::ExpectEachListed;
using test::ExpectMalformedReported;
using test::LoadRows;
using test::Numbered;
using test::RecordOf;
using test::Row;

TEST(ShopTables, ShopAndMysticalShopColumns) {
  // The row has one column more than the table uses; column 7 checks that a surplus cell does no
  // harm.
  auto shops = LoadRows<ShopTable>(
      {Numbered(8, {{0, "101"}, {1, "神秘商店"}, {2, "101;102"}, {5, "11;20"}, {6, "2;50"}, {7, "not read"}})});
  const auto& s = RecordOf(*shops, 101);
  EXPECT_EQ(s.Note, "神秘商店");
  EXPECT_EQ(s.Data, "101;102");  // the list stays a text; its readers split it
  EXPECT_EQ(s.Count, 1003);
  EXPECT_EQ(s.RefreshTime, 1004);
  EXPECT_EQ(s.RefreshItem, "11;20");
  EXPECT_EQ(s.AfterExpend, "2;50");

  auto wares = LoadRows<MysticalShopTable>({Numbered(7)});
  // Column 0 was not overridden, so the record is found under 1000.
  const auto& w = RecordOf(*wares, 1000);
  EXPECT_EQ(w.ItemId, 1001);
  EXPECT_EQ(w.DayLimitNum, 1002);
  EXPECT_EQ(w.TotalLimitNum, 1003);
  EXPECT_EQ(w.ItemNum, 1004);
  EXPECT_EQ(w.CoinId, 1005);
  EXPECT_EQ(w.CoinNum, 1006);
}

TEST(ShopTables, ExchangeColumns) {
  // 33 columns, none skipped: five drop texts from 5, five costs of three
  // cells from 12, the limits from 27, the quality last at 32.
  auto t =
      LoadRows<ExchangeTable>({Numbered(33, {{1, "体力药水"}, {12, "3"}, {13, "10;20;40"}, {24, "-1"}, {25, ""}})});
  const auto& r = RecordOf(*t, 1000);
  EXPECT_EQ(r.Name, "体力药水");
  EXPECT_EQ(r.Description, "1002");
  EXPECT_EQ(r.ObjectId, 1003);
  EXPECT_EQ(r.ObjectCount, 1004);
  EXPECT_EQ(r.DropExp[0], "1005");
  EXPECT_EQ(r.DropExp[4], "1009");
  EXPECT_EQ(r.LowestLevel, 1010);
  EXPECT_EQ(r.MultiExchange, "1011");
  EXPECT_EQ(r.ExchangeConfig[0].Id, 3);
  EXPECT_EQ(r.ExchangeConfig[0].Count, "10;20;40");
  EXPECT_EQ(r.ExchangeConfig[0].IsConsume, 1014);
  EXPECT_EQ(r.ExchangeConfig[1].Id, 1015);
  // Entry 3 ends at 14 + 3 x 3 = 23, which confirms the stride inside the group and not just at
  // its ends.
  EXPECT_EQ(r.ExchangeConfig[3].IsConsume, 1023);
  EXPECT_EQ(r.ExchangeConfig[4].Id, -1);
  EXPECT_EQ(r.ExchangeConfig[4].Count, "");
  // An Id of -1 does not stop the reading: the rest of that entry still comes from its own
  // columns, here 26.
  EXPECT_EQ(r.ExchangeConfig[4].IsConsume, 1026);
  EXPECT_EQ(r.DayLimitNum, 1027);
  EXPECT_EQ(r.DayVipType, 1028);
  EXPECT_EQ(r.TotalLimitNum, 1029);
  EXPECT_EQ(r.TotalVipType, 1030);
  EXPECT_EQ(r.Icon, "1031");
  EXPECT_EQ(r.Quality, 1032);

  // A screen keeps a copy of the whole record while its request is out.
  ExchangeTableRecord copy = r;
  // Strings and std::array members are copied by value, so the plain copy holds its own cost list,
  // nested entries included.
  EXPECT_EQ(copy.ExchangeConfig[0].Count, "10;20;40");
  EXPECT_EQ(copy.Quality, 1032);
}

TEST(ShopTables, PvPExchangeColumns) {
  // Unlike the exchange table, ObjectCount is a text, and Icon comes before
  // Count and Quality.
  auto t = LoadRows<PvPExchangeTable>({Numbered(13, {{0, "1"}, {4, "5x"}})});
  const auto& r = RecordOf(*t, 1);
  EXPECT_EQ(r.ObjectId, 1003);
  EXPECT_EQ(r.ObjectCount, "5x");
  EXPECT_EQ(r.DropExp[0], "1005");
  EXPECT_EQ(r.DropExp[4], "1009");
  EXPECT_EQ(r.Icon, "1010");
  EXPECT_EQ(r.Count, 1011);
  EXPECT_EQ(r.Quality, 1012);
}

TEST(ShopTables, VipColumns) {
  // Two entries of type 6 stay in index order, so the first one (3) is the
  // one a lookup by type finds; the last pair sits at columns 79 and 80.
  auto t = LoadRows<VipTable>(
      {Numbered(81, {{0, "3"}, {2, "每日可购买体力 3 次"}, {17, "6"}, {18, "3"}, {19, "6"}, {20, "5"}})});
  const auto& r = RecordOf(*t, 3);
  EXPECT_EQ(r.Description, "每日可购买体力 3 次");
  EXPECT_EQ(r.MinDiamond, 1003);
  EXPECT_EQ(r.Content[0], "1004");
  EXPECT_EQ(r.Content[2], "1006");
  EXPECT_EQ(r.Action[0], "1007");
  EXPECT_EQ(r.Action[9], "1016");
  EXPECT_EQ(r.ModificationConfig[0].Type, 6);
  EXPECT_EQ(r.ModificationConfig[0].Value, 3);
  EXPECT_EQ(r.ModificationConfig[1].Type, 6);
  EXPECT_EQ(r.ModificationConfig[1].Value, 5);
  // Entry 2 starts at 17 + 2 x 2 = 21, the first pair the overrides leave alone.
  EXPECT_EQ(r.ModificationConfig[2].Type, 1021);
  EXPECT_EQ(r.ModificationConfig[31].Type, 1079);
  EXPECT_EQ(r.ModificationConfig[31].Value, 1080);
}

TEST(ShopTables, DefrayalColumns) {
  auto t = LoadRows<DefrayalTable>(
      {Numbered(27, {{0, "40"}, {1, "6.5"}, {2, "android"}, {6, "60钻石"}, {26, "com.sorvi.d60"}})});
  const auto& r = RecordOf(*t, 40);
  EXPECT_FLOAT_EQ(r.SrcMoney, 6.5f);
  EXPECT_EQ(r.Tag, "android");
  EXPECT_EQ(r.DestMoney, 1003);
  EXPECT_EQ(r.FirstChargeRatio, 1004);
  EXPECT_EQ(r.ExDestMoney, 1005);
  EXPECT_EQ(r.GoodName, "60钻石");
  EXPECT_EQ(r.GoodId[0], "1007");
  EXPECT_EQ(r.GoodId[19], "com.sorvi.d60");
}

TEST(ShopTables, TablesNothingBuildsStillReadTheirColumns) {
  // The two times must come back character for character, since the table keeps them as text.
  auto awards = LoadRows<RechargeAwardTable>({Numbered(10, {{1, "2026/01/01 00:00:00"}, {2, "2026/01/31 23:59:59"}})});
  const auto& a = RecordOf(*awards, 1000);
  EXPECT_EQ(a.Start, "2026/01/01 00:00:00");
  EXPECT_EQ(a.End, "2026/01/31 23:59:59");
  EXPECT_EQ(a.RechargeLevel, 1003);
  EXPECT_EQ(a.Award[0].objId, 1004);
  EXPECT_EQ(a.Award[0].count, 1005);
  EXPECT_EQ(a.Award[2].objId, 1008);
  EXPECT_EQ(a.Award[2].count, 1009);

  // Columns 1 and 2 are filled but have no field; only the id reaches the record.
  auto auction = LoadRows<AuctionItemTable>({Numbered(3)});
  EXPECT_EQ(RecordOf(*auction, 1000).Id, 1000);

  auto bourse = LoadRows<BourseTable>({Numbered(5, {{1, "金币"}})});
  const auto& b = RecordOf(*bourse, 1000);
  EXPECT_EQ(b.Name, "金币");
  EXPECT_EQ(b.ObjectId, 1002);
  EXPECT_EQ(b.Count, 1003);
  EXPECT_EQ(b.Icon, "1004");
}

// A row shorter than the table leaves the missing fields at 0 and empty,
// the ends of the repeated groups included.
TEST(ShopTables, ShortRowsLeaveDefaults) {
  auto exchange = LoadRows<ExchangeTable>({{{0, "7"}, {1, "x"}}}, 2);
  const auto& e = RecordOf(*exchange, 7);
  // A missing cost has Id 0, not the -1 that ends a list, so a short row does not look like one
  // with its costs properly closed.
  EXPECT_EQ(e.ExchangeConfig[4].Id, 0);
  EXPECT_EQ(e.ExchangeConfig[4].Count, "");
  EXPECT_EQ(e.Quality, 0);

  // 18 columns are numbered 0 to 17, so the row breaks off in the middle of a pair: Type is read
  // from column 17 and its Value keeps the default.
  auto vip = LoadRows<VipTable>({Numbered(18)});  // stops after the first Type/Value pair
  const auto& v = RecordOf(*vip, 1000);
  EXPECT_EQ(v.ModificationConfig[0].Type, 1017);
  EXPECT_EQ(v.ModificationConfig[0].Value, 0);  // column 18 is past the row's end
  EXPECT_EQ(v.ModificationConfig[31].Value, 0);
}

TEST(ShopTables, DemoDataHangsTogether) {
  DemoFiles files;
  auto shops = files.Load<ShopTable>();
  auto exchanges = files.Load<ExchangeTable>();
  auto wares = files.Load<MysticalShopTable>();
  auto pvp = files.Load<PvPExchangeTable>();
  auto vip = files.Load<VipTable>();
  auto products = files.Load<DefrayalTable>();

  // The ids in each shop's offer list are checked against the exchange table. The trace adds the
  // shop id to a failure message, which would otherwise not tell the four rounds apart.
  for (int id : {4, 5, 6, 101}) {
    SCOPED_TRACE(id);
    ExpectEachListed(*exchanges, RecordOf(*shops, id).Data);
  }
  // The refresh cost needs its ';' because readers expect an object id and a count.
  EXPECT_NE(RecordOf(*shops, 101).RefreshItem.find(';'), std::string::npos);
  for (const auto& [id, offer] : exchanges->records) {
    SCOPED_TRACE(id);
    EXPECT_NE(offer->ExchangeConfig[0].Id, -1);  // every offer costs something
    // Unused entries are skipped rather than ending the loop, so a cost placed after a -1 must
    // have an amount too.
    for (const auto& cost : offer->ExchangeConfig)
      if (cost.Id != -1) {
        EXPECT_FALSE(cost.Count.empty());
      }
  }
  // The mysterious shop's wares use the same ids as exchanges: each ware needs an exchange row
  // with its own id.
  for (const auto& [id, ware] : wares->records) EXPECT_NE(FindRecord(*exchanges, id), nullptr) << id;
  EXPECT_GT(RecordOf(*pvp, 1).Count, 0);  // the PvP exchange cue compares with row 1
  // Levels must run 0, 1, 2 without a gap, and each must need more diamonds than the one before.
  // Starting diamonds at -1 lets level 0 require 0. The check counts on the records being visited
  // in ascending id order.
  int level = 0, diamonds = -1;
  for (const auto& [id, row] : vip->records) {
    EXPECT_EQ(id, level++);
    EXPECT_GT(row->MinDiamond, diamonds);
    diamonds = row->MinDiamond;
  }
  bool firstPurchaseOffer = false;
  for (const auto& [id, product] : products->records) {
    // Only the low byte of the id picks the bit, and it must fit 32 bits: 287 & 0xFF is 31 and
    // passes, 288 gives 32 and fails.
    EXPECT_LE(id & 0xFF, 31) << id;  // the product's bit in the first-purchase mask
    // Collected over the whole loop, as one android product with a first-charge ratio is enough.
    firstPurchaseOffer |= product->Tag == "android" && product->FirstChargeRatio != 0;
  }
  EXPECT_TRUE(firstPurchaseOffer);

  DemoObjects objects;
  for (const auto& [id, offer] : exchanges->records) {
    // The object handed out must exist, as must each object paid with, apart from entries marked
    // -1.
    EXPECT_TRUE(objects.Has(offer->ObjectId)) << "exchange " << id;
    for (const auto& cost : offer->ExchangeConfig) {
      if (cost.Id != -1) {
        EXPECT_TRUE(objects.Has(cost.Id)) << "exchange " << id << " cost " << cost.Id;
      }
    }
  }
  for (const auto& [id, ware] : wares->records) {
    EXPECT_TRUE(objects.Has(ware->ItemId)) << id;
    // Unlike exchange costs, a ware has no "none" marker for its coin: the id must always name an
    // object.
    EXPECT_TRUE(objects.Has(ware->CoinId)) << id;
  }
  for (const auto& [id, offer] : pvp->records) EXPECT_TRUE(objects.Has(offer->ObjectId)) << id;
  // std::stoi stops at the first character that is not a digit, so "11;20" gives the object id 11.
  // A text with no leading number would throw and fail the test.
  for (const std::string& cost : {RecordOf(*shops, 101).RefreshItem, RecordOf(*shops, 101).AfterExpend})
    EXPECT_TRUE(objects.Has(std::stoi(cost))) << cost;
}

TEST(ShopTables, MalformedFilesNameTheTable) {
  // File names are written out here instead of taken from Filename(), so a changed name is
  // noticed. A new table in the header needs its own line in this list.
  ExpectMalformedReported<ShopTable>("ShopTable.csv");
  ExpectMalformedReported<ExchangeTable>("ExchangeTable.csv");
  ExpectMalformedReported<PvPExchangeTable>("PvPExchangeTable.csv");
  ExpectMalformedReported<VipTable>("VipTable.csv");
  ExpectMalformedReported<DefrayalTable>("DefrayalTable.csv");
  ExpectMalformedReported<MysticalShopTable>("MysticalShopTable.csv");
  ExpectMalformedReported<RechargeAwardTable>("RechargeAwardTable.csv");
  ExpectMalformedReported<AuctionItemTable>("AuctionItemTable.csv");
  ExpectMalformedReported<BourseTable>("BourseTable.csv");
}

}  // namespace
}  // namespace tables
