// Campaign tables: dungeons, stages, exploration events, world bosses, the
// PvP rank map and the common rankings. Each table owns its records; it is
// built once from the bytes of its file (on the table-loading thread) and is
// read-only afterwards. World-boss records are also copied out by value into
// a list the game-wide state keeps, so that record type is copyable and
// movable; the other records stay inside their tables.
#pragma once

#include <array>
#include <string>

#include "TableSupport.h"

namespace tables {

// One star-award tier of a dungeon.
struct StarConfig {
  int StarId = 0;                    // stars needed over the dungeon's stages; -1: no tier
  std::array<std::string, 3> Drops;  // award texts
};

struct DungeonTableRecord {
  int Id = 0;  // 1-1000 normal, 1001-2000 elite, 2001-3000 hell
  std::string Name;
  std::string Desc;
  int PreDungeon = 0;
  int Level = 0;
  std::array<int, 128> Stages{};  // stage ids in play order, ended by -1
  int Postion_X = 0;
  int Postion_Y = 0;
  std::string NameImage;
  int NamePostion_X = 0;
  int NamePostion_Y = 0;
  std::array<std::string, 4> BGImages;
  std::string RouteImage;
  int RouteImageX = 0;
  int RouteImageY = 0;
  std::array<tables::StarConfig, 3> StarConfig;
};

class DungeonTable {
public:
  static const char* Filename() { return "DungeonTable.csv"; }
  DungeonTable(const char* data, unsigned size);

  RecordMap<DungeonTableRecord> records;
  std::string errorText;
};

struct StageTableRecord {
  struct StageGroupEntry {
    int Enable = 0;  // present when above 0
    int BattleIdAdjust = 0;
    int Constraint = 0;
    int ConstraintArg0 = 0;
    int ConstraintArg1 = 0;
  };
  int Id = 0;
  std::string Name;
  std::string BossPortrait;
  int Quality = 0;
  bool isNamedBoss = false;
  bool isAuto = false;
  int MaxRunPerDay = 0;
  int MaxBuyPerDay = 0;
  std::string MaxBuyPerDayPrice;  // ';'-separated price per purchase of the day
  int ActionPoints = 0;
  int CanFightWithFriends = 0;
  std::array<std::string, 32> DropExp;
  // Three groups of three: FirstDropExp0-2, FirstDropExp20-22, FirstDropExp30-32.
  std::array<std::string, 9> FirstDropExp;
  std::array<std::string, 2> LimitDrop;
  std::array<int, 5> Battles{};  // battle ids of the waves; -1: no wave
  int DecDifficult = 0;
  std::array<int, 5> BuffId{};
  std::array<std::string, 4> BGImages;
  bool DoesMinionHaveGold = false;
  bool DoesMinionShowHint = false;
  std::array<StageGroupEntry, 3> StageGroup;
};

class StageTable {
public:
  static const char* Filename() { return "StageTable.csv"; }
  StageTable(const char* data, unsigned size);

  RecordMap<StageTableRecord> records;
  std::string errorText;
};

struct ExploreTableRecord {
  int Id = 0;
  std::string ItemGroup;  // ';'-separated decimal item ids
  std::string Story;
  std::string Character;  // picture file name, or a pet id
  int CharacterIconType = 0;
  std::string ActionName;
};

class ExploreTable {
public:
  static const char* Filename() { return "ExploreTable.csv"; }
  ExploreTable(const char* data, unsigned size);

  RecordMap<ExploreTableRecord> records;
  std::string errorText;
};

struct WorldBossTableRecord {
  WorldBossTableRecord() = default;
  WorldBossTableRecord(const WorldBossTableRecord&) = default;
  WorldBossTableRecord& operator=(const WorldBossTableRecord&) = default;
  // Moves every field and leaves the source's texts empty.
  WorldBossTableRecord(WorldBossTableRecord&& other) noexcept;
  WorldBossTableRecord& operator=(WorldBossTableRecord&& other) noexcept;

  int Id = 0;
  std::string Name;
  std::string Desc;
  std::string StartTime;  // "hh:mm" or "hh:mm:ss" on the server day
  int GroupId = 0;
  std::string StandardDuration;
  int MaxDuration = 0;  // minutes after StartTime
  int RebornCount = 0;
  int CoolDown = 0;
  int MaxCount = 0;
  std::string StageId;       // "level:stage;level:stage..."
  std::string ConsumConfig;  // "X" + "gold:diamond;..."
  std::string CourageConfig;
  std::string RealTimeAwardConfig;
  std::string KillAwardConfig;
  std::string AwardConfig;
  std::string FailedAwardConfig;
  std::string ConsolationPrize;
  std::string FailedConsolationPrize;
  int MonsterId = 0;
  std::array<std::string, 5> BgImage;
  std::string BossDesc;
  std::string Regulation;
  std::string AwardDesc;
  std::string BossIcon;
};

class WorldBossTable {
public:
  static const char* Filename() { return "WorldBossTable.csv"; }
  WorldBossTable(const char* data, unsigned size);

  RecordMap<WorldBossTableRecord> records;
  std::string errorText;
};

struct PvPRankTableRecord {
  int Id = 0;  // rank bracket
  std::string Name;
  std::string Desc;
  std::string Location;  // ';'-separated point
  int Flipx = 0;
  int Yield0 = 0;  // storehouse yield
  int Yield1 = 0;  // storehouse capacity
  std::string RouteImage;
  std::string RouteLoc;
  std::string BtnLoc;
  std::string RankImage;
  std::string RankLoc;
  std::string NameImage;
  std::string NameLoc;
};

class PvPRankTable {
public:
  static const char* Filename() { return "PvPRankTable.csv"; }
  PvPRankTable(const char* data, unsigned size);

  RecordMap<PvPRankTableRecord> records;
  std::string errorText;
};

struct ComRankingTableRecord {
  int Id = 0;
  int Active = 0;
  std::string Note;
  std::string TimeStart;
  int TimeCycle = 0;
  int CycleNum = 0;
  int Interver = 0;
  int RankNum = 0;
  int MinValue = 0;
  int MinNum = 0;
  int MaxNum = 0;
  int IsLastRank = 0;
  std::string AwardConfig;
  std::string AwardTitle;
  std::string AwardRemark;
};

class ComRankingTable {
public:
  static const char* Filename() { return "ComRankingTable.csv"; }
  ComRankingTable(const char* data, unsigned size);

  RecordMap<ComRankingTableRecord> records;
  std::string errorText;
};

}  // namespace tables
