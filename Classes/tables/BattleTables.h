// Tables of who takes part in a battle and how it looks: character models,
// monsters, battle waves, background creatures and the chat emote set. Built
// like every table (TableSupport.h) and owned by the game-wide state; only
// NormalizeCharacterSkins changes a table after it is built, once, on the
// thread that loaded it, before the table is shared.
#pragma once

#include <string>

#include "TableSupport.h"

namespace tables {

struct CharacterTableRecord {
  int Id = 0;
  std::string PortraitFile;
  std::string Quality;  // kept as text in this table
  std::string SkeletonFile;
  std::string AtlasFile;
  float ScalePercent = 0;
  float EffectScale = 0;
  std::string Skin;
  std::string ImgName;
  int EffectMount = 0;  // mount-point row; -1: none
  float Width = 0;
  float Hight = 0;
  float MoveFix = 0;  // column 12
};

class CharacterTable {
public:
  static const char* Filename() { return "CharacterTable.csv"; }
  CharacterTable(const char* data, unsigned size);
  RecordMap<CharacterTableRecord> records;
  std::string errorText;
};

// A skin of exactly one decimal digit gets a leading "0" ("5" becomes "05");
// other skins stay. Running it twice changes nothing more.
void NormalizeCharacterSkins(CharacterTable& table);

struct MonsterTableRecord {
  int Id = 0;
  std::string Name;
  int Quality = 0;  // column 3 (2 is not read)
  float HPBar = 0;
  int Level = 0;
  float Attr[32] = {};   // columns 6 to 37
  int Skill[4] = {};     // columns 38 to 41
  std::string Drops[2];  // columns 45, 46 (42 to 44 are not read)
  int AvatarId = 0;      // character model
  std::string FightDialog;
  std::string DeadDialog;
  int StageId = 0;  // column 50
};

class MonsterTable {
public:
  static const char* Filename() { return "MonsterTable.csv"; }
  MonsterTable(const char* data, unsigned size);
  RecordMap<MonsterTableRecord> records;
  std::string errorText;
};

// One wave of a stage: six monster slots and the drops.
struct BattleTableRecord {
  int Id = 0;
  struct MonsterSlot {
    int Id = 0;  // monster; -1: slot empty
    int PosOffset = 0;
    std::string DropExp[2];
  } MonsterConfig[6];            // columns 3 + 6g, 4 + 6g, 7 + 6g, 8 + 6g
  std::string DropExp[2];        // columns 39, 40
  std::string BattleDropExp[8];  // columns 43 to 50
};

class BattleTable {
public:
  static const char* Filename() { return "BattleTable.csv"; }
  BattleTable(const char* data, unsigned size);
  RecordMap<BattleTableRecord> records;
  std::string errorText;
};

// Animated creatures of battle backgrounds, some holding gold.
struct MinionTableRecord {
  int Id = 0;
  std::string BGImages;
  std::string Json;  // skeleton; empty (or empty BGImages): never placed
  std::string Atlas;
  float Scale = 0;
  int Parent = 0;  // 0, 2 background layers; 3 fighting layer
  int X = 0;
  int Y = 0;
  int ZOrder = 0;
  int PathType = 0;  // 1 patrol, 2 drift
  float DeltaX = 0;
  float DeltaY = 0;
  float Time = 0;
  float TouchAreaWidth = 0;
  float TouchAreaHeight = 0;
  float TouchAreaOffsetX = 0;
  float TouchAreaOffsetY = 0;
  std::string BoneName;
  float CoinAnimationOffsetY = 0;
  int TotalGold = 0;
  bool ShowHint = false;  // column 20
};

class MinionTable {
public:
  static const char* Filename() { return "MinionTable.csv"; }
  MinionTable(const char* data, unsigned size);
  RecordMap<MinionTableRecord> records;
  std::string errorText;
};

// Chat emote sets; only the set with Id 1 is used, its first Count names.
struct FaceTableRecord {
  int Id = 0;
  int Count = 0;
  std::string FileName[30];  // columns 2 to 31
};

class FaceTable {
public:
  static const char* Filename() { return "FaceTable.csv"; }
  FaceTable(const char* data, unsigned size);
  RecordMap<FaceTableRecord> records;
  std::string errorText;
};

}  // namespace tables
