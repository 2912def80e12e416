// Tables of what a player carries: equipment types, item types, bag sections
// and where a lacking resource can be obtained. Built like every table
// (TableSupport.h), immutable afterwards, owned by the game-wide state.
// Object ids: up to 19999 items, 20000 to 49999 equipment, 50000 up pets.
#pragma once

#include <string>

#include "PetTables.h"
#include "TableSupport.h"

namespace tables {

struct EquipTableRecord {
  int Id = 0;
  std::string Name;
  std::string Desc;
  int Type = 0;
  std::string GameItemDesc;
  int BuyingRate = 0;
  int SellingRate = 0;
  int SellWarn = 0;
  int CanDelete = 0;
  int CarryMaxNum = 0;
  int EquipType = 0;
  int SuitType = 0;
  std::string Icon;
  std::string HeadIcon;
  std::string Description;
  int MaterialGroup = 0;
  int Quality = 0;
  int Aptitude = 0;
  int EvolutionTimes = 0;
  int PrevId = 0;  // -1: none
  int NextId = 0;  // -1: none
  int EquipExpCurveId = 0;
  float EquipExpCurveA = 0;
  float EquipExpCurveB = 0;
  int MaxLevel = 0;
  int DiamondSlotCount = 0;
  std::string EquipAttrExp;        // column 26; empty: configuration entry 4102
  float EquipAttrExpArgs[4] = {};  // columns 27 to 30
  struct Impact {
    std::string Field;
    std::string AddExp;
    std::string MulExp;
    int Round = 0;
  } SimpleImpact[4];             // columns 31 + 4g .. 34 + 4g
  TalentEntry TalentConfig[10];  // columns 47 + 2g, 48 + 2g
  int UpgradeCost = 0;           // column 67
  struct EvolutionNeed {
    int UpgradeReqItemId = 0;  // -1: none
    int UpgradeReqItemCount = 0;
  } EvoReq[4];           // columns 68 + 2g, 69 + 2g
  std::string ComeFrom;  // column 76
  int Dismemberable = 0;
  DismemberEntry EquipDismemberConfig[5];  // columns 78 + 3g .. 80 + 3g
  int EquipSkillId = 0;                    // column 93; -1: none
};

class EquipTable {
public:
  static const char* Filename() { return "EquipTable.csv"; }
  EquipTable(const char* data, unsigned size);
  RecordMap<EquipTableRecord> records;
  std::string errorText;
};

struct ItemTableRecord {
  int Id = 0;
  std::string Name;
  int Type = 0;  // 256: a gem
  std::string GameItemDesc;
  int BuyingRate = 0;
  int SellingRate = 0;
  int SellWarn = 0;
  int CanDelete = 0;
  int StackDepth = 0;
  int carryMaxNum = 0;
  int BuffId[2] = {};        // columns 10, 11; -1: none
  std::string ActionExp[2];  // columns 12, 13
  std::string Icon;
  std::string HeadIcon;
  std::string Description;
  int MaterialGroup = 0;  // bag section
  int Quality = 0;
  int EquipType = 0;  // gems: bit set of the slots they fit
  int UpgradeCost = 0;
  int UpgradeReqItemId = 0;  // -1: none
  int UpgradeReqItemCount = 0;
  int UpgradeSuccessRatio = 0;
  int NextId = 0;  // -1: cannot be composed
  std::string ComeFrom;
  int Flag = 0;      // bit 0x10: a fragment
  int ParentId = 0;  // column 27
};

class ItemTable {
public:
  static const char* Filename() { return "ItemTable.csv"; }
  ItemTable(const char* data, unsigned size);
  RecordMap<ItemTableRecord> records;
  std::string errorText;
};

// Bit of ItemTableRecord::Flag that marks a fragment.
constexpr int kItemFlagFragment = 0x10;
// ItemTableRecord::Type of a gem.
constexpr int kItemTypeGem = 256;

struct PacketTableRecord {
  int Id = 0;  // section number: the MaterialGroup of its items
  std::string Name;
};

class PacketTable {
public:
  static const char* Filename() { return "PacketTable.csv"; }
  PacketTable(const char* data, unsigned size);
  RecordMap<PacketTableRecord> records;
  std::string errorText;
};

struct LackResRedirectTableRecord {
  int Id = 0;  // object id of the lacking resource
  std::string Name;
  std::string ItemDes;
  std::string GameItemDesc;
  int Quality = 0;
  int ShowComefrom = 0;
  std::string Icon;
  struct Source {
    std::string ResDes;  // empty: the source is hidden
    int LinkSceneId = 0;
    int MinLevel = 0;
  } ResSource[5];  // columns 7 + 3g .. 9 + 3g
};

class LackResRedirectTable {
public:
  static const char* Filename() { return "LackResRedirectTable.csv"; }
  LackResRedirectTable(const char* data, unsigned size);
  RecordMap<LackResRedirectTableRecord> records;
  std::string errorText;
};

}  // namespace tables
