/*
 * Maps the columns of the shop and economy files to record fields. Each constructor hands
 * BuildTable the file's bytes, its name, the table's own records and errorText, and a function
 * that fills one record from one row. Those functions start at column 1: Id is not set here but
 * comes from the shared build step. Column numbers are fixed positions, so a column inserted into
 * a file shifts the ones after it and the numbers here must follow. The text given with each
 * column names the field being read.
 */
#include "ShopTables.h"

namespace tables {

ShopTable::ShopTable(const char* data, unsigned size) {
  // Data, RefreshItem and AfterExpend are read as text because one cell holds several values, such
  // as "101;102".
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, ShopTableRecord& r) {
    r.Note = row.Text(1, "Note");
    r.Data = row.Text(2, "Data");
    r.Count = row.Int(3, "Count");
    r.RefreshTime = row.Int(4, "RefreshTime");
    r.RefreshItem = row.Text(5, "RefreshItem");
    r.AfterExpend = row.Text(6, "AfterExpend");
  });
}

ExchangeTable::ExchangeTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, ExchangeTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Description = row.Text(2, "Description");
    r.ObjectId = row.Int(3, "ObjectId");
    r.ObjectCount = row.Int(4, "ObjectCount");
    for (int k = 0; k < 5; ++k) r.DropExp[k] = row.Text(5 + k, "DropExp");
    r.LowestLevel = row.Int(10, "LowestLevel");
    r.MultiExchange = row.Text(11, "MultiExchange");
    // Five costs of three cells each: g = 0 reads columns 12 to 14, g = 4 reads 24 to 26, and
    // DayLimitNum follows at 27. All five are read even after an Id of -1, so readers must stop at
    // that marker themselves.
    for (int g = 0; g < 5; ++g) {
      auto& cost = r.ExchangeConfig[g];
      cost.Id = row.Int(12 + 3 * g, "ExchangeConfig.Id");
      // Text, not a number: "10;20;40" gives a separate amount for each successive exchange.
      cost.Count = row.Text(13 + 3 * g, "ExchangeConfig.Count");
      cost.IsConsume = row.Int(14 + 3 * g, "ExchangeConfig.IsConsume");
    }
    r.DayLimitNum = row.Int(27, "DayLimitNum");
    r.DayVipType = row.Int(28, "DayVipType");
    r.TotalLimitNum = row.Int(29, "TotalLimitNum");
    r.TotalVipType = row.Int(30, "TotalVipType");
    r.Icon = row.Text(31, "Icon");
    r.Quality = row.Int(32, "Quality");
  });
}

PvPExchangeTable::PvPExchangeTable(const char* data, unsigned size) {
  // Close to the exchange layout but not the same: ObjectCount is text here, and Icon follows the
  // drop texts directly at column 10. Code cannot be copied between the two without checking the
  // columns.
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, PvPExchangeTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Description = row.Text(2, "Description");
    r.ObjectId = row.Int(3, "ObjectId");
    r.ObjectCount = row.Text(4, "ObjectCount");
    for (int k = 0; k < 5; ++k) r.DropExp[k] = row.Text(5 + k, "DropExp");
    r.Icon = row.Text(10, "Icon");
    r.Count = row.Int(11, "Count");
    r.Quality = row.Int(12, "Quality");
  });
}

VipTable::VipTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, VipTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Description = row.Text(2, "Description");
    r.MinDiamond = row.Int(3, "MinDiamond");
    for (int k = 0; k < 3; ++k) r.Content[k] = row.Text(4 + k, "Content");
    for (int k = 0; k < 10; ++k) r.Action[k] = row.Text(7 + k, "Action");
    // 32 pairs from column 17: g = 31 reads 79 and 80, the end of the row. Several entries may
    // share a Type; their order in the file is kept.
    for (int g = 0; g < 32; ++g) {
      r.ModificationConfig[g].Type = row.Int(17 + 2 * g, "ModificationConfig.Type");
      r.ModificationConfig[g].Value = row.Int(18 + 2 * g, "ModificationConfig.Value");
    }
  });
}

DefrayalTable::DefrayalTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, DefrayalTableRecord& r) {
    // The price may have a fraction, such as 6.5, hence Real; the diamond amounts are whole
    // numbers.
    r.SrcMoney = row.Real(1, "SrcMoney");
    r.Tag = row.Text(2, "Tag");
    r.DestMoney = row.Int(3, "DestMoney");
    r.FirstChargeRatio = row.Int(4, "FirstChargeRatio");
    r.ExDestMoney = row.Int(5, "ExDestMoney");
    r.GoodName = row.Text(6, "GoodName");
    // Twenty product ids in columns 7 to 26. Changing this count also means changing the array
    // size in the record.
    for (int k = 0; k < 20; ++k) r.GoodId[k] = row.Text(7 + k, "GoodId");
  });
}

MysticalShopTable::MysticalShopTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, MysticalShopTableRecord& r) {
    r.ItemId = row.Int(1, "ItemId");
    r.DayLimitNum = row.Int(2, "DayLimitNum");
    r.TotalLimitNum = row.Int(3, "TotalLimitNum");
    r.ItemNum = row.Int(4, "ItemNum");
    r.CoinId = row.Int(5, "CoinId");
    r.CoinNum = row.Int(6, "CoinNum");
  });
}

RechargeAwardTable::RechargeAwardTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, RechargeAwardTableRecord& r) {
    // Start and End stay as text; no date is parsed or checked here.
    r.Start = row.Text(1, "Start");
    r.End = row.Text(2, "End");
    r.RechargeLevel = row.Int(3, "RechargeLevel");
    // Three pairs: columns 4 and 5, 6 and 7, 8 and 9.
    for (int g = 0; g < 3; ++g) {
      r.Award[g].objId = row.Int(4 + 2 * g, "Award.objId");
      r.Award[g].count = row.Int(5 + 2 * g, "Award.count");
    }
  });
}

AuctionItemTable::AuctionItemTable(const char* data, unsigned size) {
  // No column beyond the id is read, so the row function is empty; the records still exist and can
  // be found by Id.
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader&, AuctionItemTableRecord&) {});
}

BourseTable::BourseTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, BourseTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.ObjectId = row.Int(2, "ObjectId");
    r.Count = row.Int(3, "Count");
    r.Icon = row.Text(4, "Icon");
  });
}

}  // namespace tables
