// Tables that say how skills look and sound in the battle playback: skills,
// hit delays, battle and display buffs, bullets, visual effects, effect
// textures, extra skeleton bones, screen effects and team skills. Built like
// every table (TableSupport.h), immutable afterwards, owned by the game-wide
// state. Id columns that name another table's row use -1 for none.
#pragma once

#include <string>

#include "TableSupport.h"

namespace tables {

struct SkillTableRecord {
  int Id = 0;
  std::string Name;
  int Quality = 0;
  int GroupId = 0;
  int NeedMove = 0;  // 1 run to the target, 2 run to the field's centre
  std::string Description;
  int SkillType = 0;
  int TargetSelection = 0;
  int PassiveSkill = 0;        // column 9 (8 is not read)
  int BulletToSelf[2] = {};    // columns 10, 11
  int BulletToTarget[2] = {};  // columns 12, 13
  std::string Icon;            // column 16 (14, 15 are not read)
  std::string ActionName;      // column 18 (17 is not read)
  std::string ActionSound;
  int SkillEffect = 0;
  int SpecEffect = 0;  // column 21
};

class SkillTable {
public:
  static const char* Filename() { return "SkillTable.csv"; }
  SkillTable(const char* data, unsigned size);
  RecordMap<SkillTableRecord> records;
  std::string errorText;
};

struct SkillDelayTableRecord {
  int Id = 0;
  std::string Name;
  std::string CharID;      // skeleton file name of a character model
  std::string ActionName;  // animation of that skeleton
  int SkillDelay = 0;      // milliseconds until the hits are shown
};

class SkillDelayTable {
public:
  static const char* Filename() { return "SkillDelayTable.csv"; }
  SkillDelayTable(const char* data, unsigned size);
  RecordMap<SkillDelayTableRecord> records;
  std::string errorText;
};

struct BuffTableRecord {
  int Id = 0;
  std::string Name;
  std::string ShowName;
  bool IsBeneficial = false;
  std::string FreezeRage;  // column 44 (4 to 43 are not read): an integer as text
  int EffectID = 0;
  int ShowType = 0;
  int SpecEffect = 0;
  int AniState = 0;  // 1 hold "default", 2 play "vertigo"
  struct Impact {
    std::string Field;
    std::string AddExp;
  } ImpactForClient[4];  // columns 49 + 2g, 50 + 2g
};

class BuffTable {
public:
  static const char* Filename() { return "BuffTable.csv"; }
  BuffTable(const char* data, unsigned size);
  RecordMap<BuffTableRecord> records;
  std::string errorText;
};

struct SimpleBuffTableRecord {
  int Id = 0;
  std::string Name;
  std::string ShowName;
  std::string Desc;
};

class SimpleBuffTable {
public:
  static const char* Filename() { return "SimpleBuffTable.csv"; }
  SimpleBuffTable(const char* data, unsigned size);
  RecordMap<SimpleBuffTableRecord> records;
  std::string errorText;
};

struct BulletTableRecord {
  int Id = 0;
  std::string Name;
  int Buff[4] = {};    // columns 3 to 6 (2 is not read)
  std::string Launch;  // column 9 (7, 8 are not read)
  std::string HitPoint;
  int FlyEffect = 0;  // -1: no flight, only the hit
  int HitEffect = 0;
  int MissDo = 0;
  std::string ActionName;
  float Speed = 0;  // column 15
};

class BulletTable {
public:
  static const char* Filename() { return "BulletTable.csv"; }
  BulletTable(const char* data, unsigned size);
  RecordMap<BulletTableRecord> records;
  std::string errorText;
};

struct EffectTableRecord {
  int Id = 0;
  std::string Name;
  std::string EffectName;    // skeleton file
  std::string EffectExName;  // atlas file
  int Type = 0;              // 0: skeletal animation; others show nothing
  int DelayTime = 0;         // milliseconds
  int LastTime = 0;          // -1: lasting (loops)
  int PosX = 0;
  int PosY = 0;
  int Scale = 0;  // percent
  int Flipx = 0;
  std::string Mount;  // bone, or "screencenter"
  std::string Music;
  int SpeType = 0;
  int SpeValue = 0;
  int IsBack = 0;
  int DelayDeath = 0;  // column 16
};

class EffectTable {
public:
  static const char* Filename() { return "EffectTable.csv"; }
  EffectTable(const char* data, unsigned size);
  RecordMap<EffectTableRecord> records;
  std::string errorText;
};

struct EffectFileTableRecord {
  int Id = 0;
  std::string FileName;
};

class EffectFileTable {
public:
  static const char* Filename() { return "EffectFileTable.csv"; }
  EffectFileTable(const char* data, unsigned size);
  RecordMap<EffectFileTableRecord> records;
  std::string errorText;
};

struct EffectMountTableRecord {
  int Id = 0;
  std::string Name;
  struct MountPoint {
    std::string Name;  // empty: the entry is skipped
    std::string Parent;
    int OffsetX = 0;
    int OffsetY = 0;
  } Mount[10];  // columns 2 + 4g .. 5 + 4g; models apply only entries 0 to 8
};

class EffectMountTable {
public:
  static const char* Filename() { return "EffectMountTable.csv"; }
  EffectMountTable(const char* data, unsigned size);
  RecordMap<EffectMountTableRecord> records;
  std::string errorText;
};

// Screen effects; each group's Type is the moment it plays: 1 skill begins,
// 2 bullet hits, 3 a character dies, 4 a buff is added. Times are seconds.
struct SpecEffectTableRecord {
  int Id = 0;
  std::string Name;
  int ShakeType = 0;
  int ShakeCount = 0;
  float ShakeTime = 0;
  float ShakeDelay = 0;
  float ShakeRange = 0;
  float ShakePre = 0;
  struct ColourChange {
    int Type = 0;
    int Count = 0;
    std::string Color;
    float Delay = 0;
    float ChgTime = 0;
    float RcoTime = 0;
  } ChgCol[2];     // columns 8 + 6g .. 13 + 6g
  int ZmType = 0;  // column 20
  float ZmScale = 0;
  float ZmRand = 0;
  float ZmDelay = 0;
  float ZmInTime = 0;
  float ZmOutTime = 0;
  float ZmKepTime = 0;
  int FrtType = 0;  // column 27
  int FrtCount = 0;
  std::string FrtClo;
  float FrtDelay = 0;
  int FrtOpacity = 0;
  float FrtInTime = 0;
  float FrtOutTime = 0;
  int BckType = 0;  // column 34
  int BckOpacity = 0;
  std::string BckClo;
  float BckDelay = 0;
  float BckInTime = 0;
  float BckOutTime = 0;
  float BckKeepTime = 0;
  int SlowType = 0;  // column 41
  float SlowRate = 0;
  float SlowRad = 0;
  float SlowKepTime = 0;
  float SlowDelay = 0;
  int InvisType = 0;  // column 46
  float InvisiDelay = 0;
  float InvisiKepTime = 0;
  int FloatType = 0;  // column 49
  float FloatDelay = 0;
  float FloatUpTime = 0;
  float FloatKeepTime = 0;
  float FloatDownTime = 0;
  float FloatDHight = 0;
  int ImgrevType = 0;  // column 55
  float ImgrevDelay = 0;
  float ImgrevKepTime = 0;  // column 57
};

class SpecEffectTable {
public:
  static const char* Filename() { return "SpecEffectTable.csv"; }
  SpecEffectTable(const char* data, unsigned size);
  RecordMap<SpecEffectTableRecord> records;
  std::string errorText;
};

struct TeamSkillTableRecord {
  int Id = 0;
  std::string Name;
  std::string Description;
  int PetGroupId[12] = {};  // columns 3 to 14; -1: empty slot
  int BuffId = 0;           // column 15: display buff describing the skill
};

class TeamSkillTable {
public:
  static const char* Filename() { return "TeamSkillTable.csv"; }
  TeamSkillTable(const char* data, unsigned size);
  RecordMap<TeamSkillTableRecord> records;
  std::string errorText;
};

}  // namespace tables
