// Activity, task and reward tables: achievements, activities, daily and main
// tasks, the monthly sign-in, special awards, invitation presents and timed
// events (the last one is defined but not loaded by the game). Each table
// owns its records; it is built once from the bytes of its file (on the
// table-loading thread) and is read-only afterwards. Parameter and award
// texts stay texts; the screens that use them split them.
#pragma once

#include <array>
#include <string>

#include "TableSupport.h"

namespace tables {

struct AchievementTableRecord {
  struct RewardItemEntry {
    int Id = 0;  // object id; -1: empty slot, ends the list
    int num = 0;
  };
  int Id = 0;
  std::string achName;
  int groupId = 0;
  int groupHead = 0;
  int nextAchId = 0;
  int reachNum = 0;
  int achType = 0;
  int AwardAcquireType = 0;
  std::array<RewardItemEntry, 8> RewardItem;
  std::string describe;
  std::string achIcon;
  int delayEffect = 0;
  int prizeQuality = 0;
};

class AchievementTable {
public:
  static const char* Filename() { return "AchievementTable.csv"; }
  AchievementTable(const char* data, unsigned size);

  RecordMap<AchievementTableRecord> records;
  std::string errorText;
};

struct ActivityTableRecord {
  struct ActiveDataEntry {
    std::string param;
    std::string remark;
  };
  struct AwardsEntry {
    std::string Award;
    std::string title;
    std::string remark;
  };
  int Id = 0;
  std::string ActiveRemark;
  std::string Name;
  std::string IconPath;
  int DescriptionID = 0;
  int HintBoxID = 0;
  std::string ItemsId;
  std::string Days;  // ';'-separated weekday numbers, 0 Sunday
  int OpenTimeHour = 0;
  int DurationSec = 0;
  int DungeonID = 0;
  std::array<ActiveDataEntry, 8> ActiveData;
  std::array<ActiveDataEntry, 8> ActiveDataF;
  std::array<ActiveDataEntry, 8> ActiveDataS;
  std::array<AwardsEntry, 4> Awards;
};

class ActivityTable {
public:
  static const char* Filename() { return "ActivityTable.csv"; }
  ActivityTable(const char* data, unsigned size);

  RecordMap<ActivityTableRecord> records;
  std::string errorText;
};

struct TaskTableRecord {
  int Id = 0;
  std::string Name;
  std::string Describe;
  float RollingRatio = 0;
  float StarAward = 0;
  int AchId = 0;
  int ReqType = 0;
  int ReqPercent = 0;
  std::string Ids;
  float DropRate = 0;
  int MinCount = 0;
  int MaxCount = 0;
  std::array<int, 3> StarPercent{};
  std::string TaskIcon;
};

class TaskTable {
public:
  static const char* Filename() { return "TaskTable.csv"; }
  TaskTable(const char* data, unsigned size);

  RecordMap<TaskTableRecord> records;
  std::string errorText;
};

struct MainTaskTableRecord {
  int Id = 0;
  std::string Name;
  std::string Description;
  std::string Icon;
  int DungeonId = 0;
  int StageId = 0;  // completing this stage accomplishes the task
  int Gold = 0;
  int Exp = 0;
  int Star = 0;
};

class MainTaskTable {
public:
  static const char* Filename() { return "MainTaskTable.csv"; }
  MainTaskTable(const char* data, unsigned size);

  RecordMap<MainTaskTableRecord> records;
  std::string errorText;
};

struct MonthSignTableRecord {
  struct AwardEntry {
    std::string AwardItems;  // kind character, then "objectId:x:count"
    std::string VIPAwardItems;
    int VIPLevel = 0;  // 0: no VIP bonus that day
  };
  int Id = 0;
  std::string MonthTime;  // "year/month/day hh:mm:ss"
  std::string SaturdayAward;
  std::string SundayAward;
  std::array<AwardEntry, 30> Award;
};

class MonthSignTable {
public:
  static const char* Filename() { return "MonthSignTable.csv"; }
  MonthSignTable(const char* data, unsigned size);

  RecordMap<MonthSignTableRecord> records;
  std::string errorText;
};

struct SpecialAwardRecord {
  int Id = 0;
  std::string Name;
  std::string Ico;
  std::string Count;  // shown as written
  std::string Tips;
  int SpecialFlag = 0;
};

class SpecialAward {
public:
  static const char* Filename() { return "SpecialAward.csv"; }
  SpecialAward(const char* data, unsigned size);

  RecordMap<SpecialAwardRecord> records;
  std::string errorText;
};

struct InvitePresentTableRecord {
  int Id = 0;  // bit 0-24 of the invitation award mask
  std::string Note;
  int InviteCount = 0;
  int Level = 0;
  int addId = 0;  // object id of the present
  int Mark = 0;   // count of the present
};

class InvitePresentTable {
public:
  static const char* Filename() { return "InvitePresentTable.csv"; }
  InvitePresentTable(const char* data, unsigned size);

  RecordMap<InvitePresentTableRecord> records;
  std::string errorText;
};

struct TimedEventTableRecord {
  int Id = 0;
  std::string Name;
};

class TimedEventTable {
public:
  static const char* Filename() { return "TimedEventTable.csv"; }
  TimedEventTable(const char* data, unsigned size);

  RecordMap<TimedEventTableRecord> records;
  std::string errorText;
};

}  // namespace tables
