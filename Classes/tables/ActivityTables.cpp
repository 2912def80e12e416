/*
 * Turns the bytes of each activity, task and reward file into records. Every constructor hands its
 * data, file name, records and errorText to BuildTable, together with a function that copies one
 * row into one record. Those functions address columns by fixed number, starting at 1; none of
 * them reads column 0 or sets the record's own Id. A column inserted in a file therefore shifts
 * every later number, and the number here must change with it.
 */
#include "ActivityTables.h"

namespace tables {

AchievementTable::AchievementTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, AchievementTableRecord& r) {
    r.achName = row.Text(1, "achName");
    r.groupId = row.Int(2, "groupId");
    r.groupHead = row.Int(3, "groupHead");
    r.nextAchId = row.Int(4, "nextAchId");
    // Columns 5 to 16 are not read.
    r.reachNum = row.Int(17, "reachNum");
    r.achType = row.Int(18, "achType");
    r.AwardAcquireType = row.Int(19, "AwardAcquireType");
    // Eight id/count pairs fill columns 20 to 35: slot 0 reads 20 and 21, slot 7 reads 34 and 35,
    // and describe follows at 36. All eight slots are read even after an empty one, so users of
    // the list must stop at Id -1 themselves.
    for (int k = 0; k < 8; ++k) {
      // The slots share one field name, so the name alone does not tell which of the eight was
      // read.
      r.RewardItem[k].Id = row.Int(20 + 2 * k, "RewardItem.Id");
      r.RewardItem[k].num = row.Int(21 + 2 * k, "RewardItem.num");
    }
    r.describe = row.Text(36, "describe");
    r.achIcon = row.Text(37, "achIcon");
    r.delayEffect = row.Int(38, "delayEffect");
    r.prizeQuality = row.Int(39, "prizeQuality");
  });
}

ActivityTable::ActivityTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, ActivityTableRecord& r) {
    r.ActiveRemark = row.Text(1, "ActiveRemark");
    r.Name = row.Text(2, "Name");
    r.IconPath = row.Text(3, "IconPath");
    r.DescriptionID = row.Int(4, "DescriptionID");
    r.HintBoxID = row.Int(5, "HintBoxID");
    r.ItemsId = row.Text(6, "ItemsId");
    r.Days = row.Text(7, "Days");
    r.OpenTimeHour = row.Int(8, "OpenTimeHour");
    r.DurationSec = row.Int(9, "DurationSec");
    r.DungeonID = row.Int(10, "DungeonID");
    // Three parameter sets of eight param/remark pairs, from columns 11, 27 and 43.
    auto readSet = [&row](int first, auto& set) {
      // Params sit at even offsets from `first` and remarks right after them. From 11, the last
      // pair (k = 7) is columns 25 and 26, so the next set starts at 27.
      for (int k = 0; k < 8; ++k) {
        set[k].param = row.Text(first + 2 * k, "param");
        set[k].remark = row.Text(first + 1 + 2 * k, "remark");
      }
    };
    // Each set takes 16 columns: 11 to 26, 27 to 42 and 43 to 58. The awards begin directly after,
    // at 59.
    readSet(11, r.ActiveData);
    readSet(27, r.ActiveDataF);
    readSet(43, r.ActiveDataS);
    // Four awards of three columns each: award 0 reads 59 to 61, award 3 reads 68 to 70.
    for (int k = 0; k < 4; ++k) {
      r.Awards[k].Award = row.Text(59 + 3 * k, "Awards.Award");
      r.Awards[k].title = row.Text(60 + 3 * k, "Awards.title");
      r.Awards[k].remark = row.Text(61 + 3 * k, "Awards.remark");
    }
  });
}

TaskTable::TaskTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, TaskTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Describe = row.Text(2, "Describe");
    // The ratios and the drop rate go through Real because they are float fields; ReqPercent and
    // the star percentages are whole numbers.
    r.RollingRatio = row.Real(3, "RollingRatio");
    r.StarAward = row.Real(4, "StarAward");
    r.AchId = row.Int(5, "AchId");
    r.ReqType = row.Int(6, "ReqType");
    r.ReqPercent = row.Int(7, "ReqPercent");
    r.Ids = row.Text(8, "Ids");
    r.DropRate = row.Real(9, "DropRate");
    r.MinCount = row.Int(10, "MinCount");
    r.MaxCount = row.Int(11, "MaxCount");
    // Reads columns 12, 13 and 14, one for each StarPercent entry.
    for (int k = 0; k < 3; ++k) r.StarPercent[k] = row.Int(12 + k, "StarPercent");
    // Column 15 is not read.
    r.TaskIcon = row.Text(16, "TaskIcon");
  });
}

MainTaskTable::MainTaskTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, MainTaskTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Description = row.Text(2, "Description");
    r.Icon = row.Text(3, "Icon");
    r.DungeonId = row.Int(4, "DungeonId");
    r.StageId = row.Int(5, "StageId");
    r.Gold = row.Int(6, "Gold");
    r.Exp = row.Int(7, "Exp");
    r.Star = row.Int(8, "Star");
  });
}

MonthSignTable::MonthSignTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, MonthSignTableRecord& r) {
    r.MonthTime = row.Text(1, "MonthTime");
    r.SaturdayAward = row.Text(2, "SaturdayAward");
    r.SundayAward = row.Text(3, "SundayAward");
    // Three columns a day: day index 0 reads 4 to 6, index 29 reads 91 to 93. There are always 30
    // entries, whatever the length of the month, so index 30 (a 31st day) does not exist.
    for (int d = 0; d < 30; ++d) {
      auto& day = r.Award[d];
      day.AwardItems = row.Text(4 + 3 * d, "Award.AwardItems");
      day.VIPAwardItems = row.Text(5 + 3 * d, "Award.VIPAwardItems");
      day.VIPLevel = row.Int(6 + 3 * d, "Award.VIPLevel");
    }
  });
}

SpecialAward::SpecialAward(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, SpecialAwardRecord& r) {
    r.Name = row.Text(1, "Name");
    // Columns 2 to 10 are not read.
    r.Ico = row.Text(11, "Ico");
    // Read as text although it is called Count, so the screen gets it exactly as the file has it.
    r.Count = row.Text(12, "Count");
    r.Tips = row.Text(13, "Tips");
    r.SpecialFlag = row.Int(14, "SpecialFlag");
  });
}

InvitePresentTable::InvitePresentTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, InvitePresentTableRecord& r) {
    r.Note = row.Text(1, "Note");
    r.InviteCount = row.Int(2, "InviteCount");
    r.Level = row.Int(3, "Level");
    // addId is the present's object id, an ordinary column, and not the record's own Id.
    r.addId = row.Int(4, "addId");
    r.Mark = row.Int(5, "Mark");
  });
}

TimedEventTable::TimedEventTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText,
             [](const RowReader& row, TimedEventTableRecord& r) { r.Name = row.Text(1, "Name"); });
}

}  // namespace tables
