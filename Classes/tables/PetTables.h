// Tables of the creatures a player owns: pet types, hero types (one row per
// evolution stage), pet evolution requirements, attribute formula patterns
// and value curves. Built like every table (TableSupport.h), immutable
// afterwards, owned by the game-wide state. Evolution stages link through
// PrevId / NextId (-1: none); walk them with WalkChain, which ends on a
// cycle.
#pragma once

#include <string>

#include "TableSupport.h"

namespace tables {

// Talent g of a pet, hero or equipment: 1 active, 0 locked, 2 hidden (pets
// and heroes; equipment: non-zero enabled). TalentBuff -1: no talent.
struct TalentEntry {
  int Enable = 0;
  int TalentBuff = 0;
};

// An equipment-talent combination a pet or hero takes part in.
struct EquipTalentEntry {
  int EquipTalentId = 0;  // -1: none
  std::string EquipTalentDesc;
  int EquipTalentBuffId = 0;
};

// An item and its count range (decomposition yields).
struct DismemberEntry {
  int Id = 0;  // -1: none
  int MinCount = 0;
  int MaxCount = 0;
};

// Readers of the column groups that pets, heroes and equipment share: the
// groups stand side by side from `firstColumn` (two columns per talent,
// three per decomposition yield).
void ReadTalents(const RowReader& r, int firstColumn, TalentEntry (&talents)[10]);
void ReadDismember(const RowReader& r, int firstColumn, DismemberEntry (&entries)[5]);

struct PetTableRecord {
  int Id = 0;
  std::string Name;
  std::string Desc;
  int Quality = 0;
  int Aptitude = 0;
  int MaxQuality = 0;
  int TeamSkillId = 0;
  int MaxLevel = 0;
  int PetPriceCurveId = 0;
  float PetPriceCurveA = 0;
  float PetPriceCurveB = 0;
  int Skills[6] = {};            // columns 11 to 16
  std::string PetAttrExp;        // column 20 (17 to 19 are not read)
  float PetAttrExpArgs[4] = {};  // columns 21 to 24
  int AttrPatternId = 0;
  int PetExpCurveId = 0;
  float PetExpCurveA = 0;
  float PetExpCurveB = 0;
  int ReqId = 0;
  int PrevId = 0;
  int NextId = 0;
  int Profession = 0;
  std::string Icon;
  int AvatarId = 0;
  int Order = 0;  // 0 or more: listed in the encyclopedia
  std::string ComeFrom;
  int EvolutionTimes = 0;
  std::string StageIds;
  int Dismemberable = 0;
  DismemberEntry DismemberConfig[5];  // columns 40 + 3g .. 42 + 3g
  int EatenAble = 0;                  // column 55
  int Restorable = 0;
  int DecomposedPropmt = 0;
  int LimitInTeam = 0;
  std::string VisibleToGM;
  int FosterLimit[4] = {};  // columns 60 to 63
  struct ResetEntry {
    int ResetId = 0;
    int ResetCount = 0;
  } ResetConfig[2];                          // columns 64 + 2g, 65 + 2g
  TalentEntry TalentConfig[10];              // columns 68 + 2g, 69 + 2g
  EquipTalentEntry EquipTalentPetConfig[6];  // columns 88 + 3g .. 90 + 3g
};

class PetTable {
public:
  static const char* Filename() { return "PetTable.csv"; }
  PetTable(const char* data, unsigned size);
  RecordMap<PetTableRecord> records;
  std::string errorText;
};

// An item and a count (requirements and awards).
struct ItemCount {
  int Id = 0;  // -1: none
  int Count = 0;
};

struct PlayerExpTableRecord {
  int Id = 0;
  std::string Name;
  int EvolutionTimes = 0;
  int PlayerExpCurveId = 0;
  float PlayerExpCurveA = 0;
  float PlayerExpCurveB = 0;
  ItemCount PlayerEvolveReq[5];    // columns 15 + 2g, 16 + 2g (6 to 14 are not read)
  ItemCount PlayerEvolveAward[5];  // columns 25 + 2g, 26 + 2g
  std::string PlayerAttrExp;       // column 35
  float PlayerAttrExpArgs[4] = {};
  int AttrPatternId = 0;
  int NextId = 0;
  int FosterLimit[4] = {};                // columns 42 to 45
  TalentEntry TalentConfig[10];           // columns 46 + 2g, 47 + 2g
  EquipTalentEntry EquipTalentConfig[6];  // columns 66 + 3g .. 68 + 3g
  int Profession = 0;                     // column 84
  int OtherProfessionId = 0;
  int AvatarId = 0;
  std::string Icon;
  std::string RightWeapon;  // column 88
  std::string RightWeapon2;
  std::string LeftWeapon;
  std::string Hat;
  std::string Skin;
  int WeaponType = 0;
  int EffectMount = 0;  // column 94; -1: none
};

class PlayerExpTable {
public:
  static const char* Filename() { return "PlayerExpTable.csv"; }
  PlayerExpTable(const char* data, unsigned size);
  RecordMap<PlayerExpTableRecord> records;
  std::string errorText;
};

struct EvolutionReqTableRecord {
  int Id = 0;
  std::string Name;
  ItemCount EvolutionConfig[5];  // columns 2 + 2g, 3 + 2g
  int EatenCount = 0;            // column 12
  int EatenPetId[5] = {};        // columns 13 to 17
  int Cost = 0;                  // column 18
};

class EvolutionReqTable {
public:
  static const char* Filename() { return "EvolutionReqTable.csv"; }
  EvolutionReqTable(const char* data, unsigned size);
  RecordMap<EvolutionReqTableRecord> records;
  std::string errorText;
};

struct AttrPatternTableRecord {
  int Id = 0;
  std::string Name;
  std::string Desc;
  std::string AttrExp[32];  // columns 3 to 34
};

class AttrPatternTable {
public:
  static const char* Filename() { return "AttrPatternTable.csv"; }
  AttrPatternTable(const char* data, unsigned size);
  RecordMap<AttrPatternTableRecord> records;
  std::string errorText;
};

// Value curves laid side by side: row C + L - 1 holds the raw value of the
// curve starting at row C for level L.
struct CurveTableRecord {
  int Id = 0;
  int Value = 0;  // an integer column
};

class CurveTable {
public:
  static const char* Filename() { return "CurveTable.csv"; }
  CurveTable(const char* data, unsigned size);
  RecordMap<CurveTableRecord> records;
  std::string errorText;
};

// Value of curve `curveId` at `level`: B + Value x A in single precision,
// truncated toward zero. False (and `out` untouched) when the row is
// missing; a result beyond the int range is clamped.
bool CurveValue(const CurveTable& table, int curveId, int level, float a, float b, int& out);

}  // namespace tables
