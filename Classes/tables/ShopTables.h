// Shop and economy tables: exchange shops and their offers, the PvP
// exchange, VIP levels, top-up products, the mysterious shop's wares, and
// the recharge-award, auction and exchange-market tables that no flow builds.
// Each table owns its records; a table is built once from the bytes of its
// file (on the table-loading thread) and is read-only afterwards, so any
// thread may read it once it has been published. Lists kept as ';'-separated
// texts (shop offers, refresh costs, exchange amounts) stay texts here; their
// readers split them.
#pragma once

#include <array>
#include <string>

#include "TableSupport.h"

namespace tables {

struct ShopTableRecord {
  int Id = 0;
  std::string Note;
  std::string Data;  // ';'-separated exchange ids offered
  int Count = 0;
  int RefreshTime = 0;
  std::string RefreshItem;  // "objectId;count"
  std::string AfterExpend;  // "objectId;count", used without RefreshItem's object
};

class ShopTable {
public:
  static const char* Filename() { return "ShopTable.csv"; }
  ShopTable(const char* data, unsigned size);

  RecordMap<ShopTableRecord> records;
  std::string errorText;
};

struct ExchangeTableRecord {
  struct ExchangeConfigEntry {
    int Id = 0;         // object paid; -1 ends the list of costs
    std::string Count;  // ';'-separated amount per successive exchange
    int IsConsume = 0;
  };
  int Id = 0;
  std::string Name;
  std::string Description;
  int ObjectId = 0;
  int ObjectCount = 0;
  std::array<std::string, 5> DropExp;
  int LowestLevel = 0;
  std::string MultiExchange;
  std::array<ExchangeConfigEntry, 5> ExchangeConfig;
  int DayLimitNum = 0;    // negative: no daily limit
  int DayVipType = 0;     // -1: none
  int TotalLimitNum = 0;  // below 1: no limit
  int TotalVipType = 0;
  std::string Icon;
  int Quality = 0;
};

class ExchangeTable {
public:
  static const char* Filename() { return "ExchangeTable.csv"; }
  ExchangeTable(const char* data, unsigned size);

  RecordMap<ExchangeTableRecord> records;
  std::string errorText;
};

struct PvPExchangeTableRecord {
  int Id = 0;
  std::string Name;
  std::string Description;
  int ObjectId = 0;
  std::string ObjectCount;  // a text in this table
  std::array<std::string, 5> DropExp;
  std::string Icon;
  int Count = 0;  // PvP points needed
  int Quality = 0;
};

class PvPExchangeTable {
public:
  static const char* Filename() { return "PvPExchangeTable.csv"; }
  PvPExchangeTable(const char* data, unsigned size);

  RecordMap<PvPExchangeTableRecord> records;
  std::string errorText;
};

struct VipTableRecord {
  struct ModificationConfigEntry {
    int Type = 0;
    int Value = 0;
  };
  int Id = 0;  // VIP level
  std::string Name;
  std::string Description;
  int MinDiamond = 0;
  std::array<std::string, 3> Content;
  std::array<std::string, 10> Action;  // run in order up to the first empty one
  std::array<ModificationConfigEntry, 32> ModificationConfig;
};

class VipTable {
public:
  static const char* Filename() { return "VipTable.csv"; }
  VipTable(const char* data, unsigned size);

  RecordMap<VipTableRecord> records;
  std::string errorText;
};

struct DefrayalTableRecord {
  int Id = 0;
  float SrcMoney = 0;  // price in the payment currency
  std::string Tag;     // platform tag, e.g. "android"
  int DestMoney = 0;   // diamonds given
  int FirstChargeRatio = 0;
  int ExDestMoney = 0;
  std::string GoodName;
  std::array<std::string, 20> GoodId;
};

class DefrayalTable {
public:
  static const char* Filename() { return "DefrayalTable.csv"; }
  DefrayalTable(const char* data, unsigned size);

  RecordMap<DefrayalTableRecord> records;
  std::string errorText;
};

struct MysticalShopTableRecord {
  int Id = 0;
  int ItemId = 0;
  int DayLimitNum = 0;
  int TotalLimitNum = 0;
  int ItemNum = 0;
  int CoinId = 0;
  int CoinNum = 0;
};

class MysticalShopTable {
public:
  static const char* Filename() { return "MysticalShopTable.csv"; }
  MysticalShopTable(const char* data, unsigned size);

  RecordMap<MysticalShopTableRecord> records;
  std::string errorText;
};

struct RechargeAwardTableRecord {
  struct AwardEntry {
    int objId = 0;
    int count = 0;
  };
  int Id = 0;
  std::string Start;
  std::string End;
  int RechargeLevel = 0;
  std::array<AwardEntry, 3> Award;
};

class RechargeAwardTable {
public:
  static const char* Filename() { return "RechargeAwardTable.csv"; }
  RechargeAwardTable(const char* data, unsigned size);

  RecordMap<RechargeAwardTableRecord> records;
  std::string errorText;
};

struct AuctionItemTableRecord {
  int Id = 0;
};

class AuctionItemTable {
public:
  static const char* Filename() { return "AuctionItemTable.csv"; }
  AuctionItemTable(const char* data, unsigned size);

  RecordMap<AuctionItemTableRecord> records;
  std::string errorText;
};

struct BourseTableRecord {
  int Id = 0;
  std::string Name;
  int ObjectId = 0;
  int Count = 0;
  std::string Icon;
};

class BourseTable {
public:
  static const char* Filename() { return "BourseTable.csv"; }
  BourseTable(const char* data, unsigned size);

  RecordMap<BourseTableRecord> records;
  std::string errorText;
};

}  // namespace tables
