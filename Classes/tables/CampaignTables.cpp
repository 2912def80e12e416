/*
 * Fills the tables for dungeons, stages, exploring, world bosses and rankings from CSV bytes. Each
 * constructor passes BuildTable its data, file name, records and errorText together with a lambda
 * that maps fixed column numbers to the fields of one record. Id is not set in the lambdas.
 * Repeated groups are read in loops whose start and stride must match the file, as the next field
 * begins where the loop ends. WorldBossTableRecord also has hand-written moves, which must be kept
 * in step with its fields.
 */
#include "CampaignTables.h"

#include <utility>

namespace tables {

// Reads columns 1 to 156 without a gap.
DungeonTable::DungeonTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, DungeonTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Desc = row.Text(2, "Desc");
    r.PreDungeon = row.Int(3, "PreDungeon");
    r.Level = row.Int(4, "Level");
    // Takes columns 5 to 132, so Postion_X comes next at 133. Another length here would mean
    // renumbering everything below.
    for (int k = 0; k < 128; ++k) r.Stages[k] = row.Int(5 + k, "Stages");
    r.Postion_X = row.Int(133, "Postion_X");
    r.Postion_Y = row.Int(134, "Postion_Y");
    r.NameImage = row.Text(135, "NameImage");
    r.NamePostion_X = row.Int(136, "NamePostion_X");
    r.NamePostion_Y = row.Int(137, "NamePostion_Y");
    for (int k = 0; k < 4; ++k) r.BGImages[k] = row.Text(138 + k, "BGImages");
    r.RouteImage = row.Text(142, "RouteImage");
    r.RouteImageX = row.Int(143, "RouteImageX");
    r.RouteImageY = row.Int(144, "RouteImageY");
    // A tier is four columns wide, the star id and then three drops. Tier 0 uses 145 to 148 and
    // tier 2 uses 153 to 156.
    for (int g = 0; g < 3; ++g) {
      auto& tier = r.StarConfig[g];
      tier.StarId = row.Int(145 + 4 * g, "StarConfig.StarId");
      for (int j = 0; j < 3; ++j) tier.Drops[j] = row.Text(146 + 4 * g + j, "StarConfig.Drops");
    }
  });
}

// Reads columns 1 to 86, leaving out 59. The loops follow one another closely: DropExp ends at 42,
// FirstDropExp at 51, LimitDrop at 53 and Battles at 58.
StageTable::StageTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, StageTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.BossPortrait = row.Text(2, "BossPortrait");
    r.Quality = row.Int(3, "Quality");
    r.isNamedBoss = row.Flag(4, "isNamedBoss");
    r.isAuto = row.Flag(5, "isAuto");
    r.MaxRunPerDay = row.Int(6, "MaxRunPerDay");
    r.MaxBuyPerDay = row.Int(7, "MaxBuyPerDay");
    r.MaxBuyPerDayPrice = row.Text(8, "MaxBuyPerDayPrice");
    r.ActionPoints = row.Int(9, "ActionPoints");
    r.CanFightWithFriends = row.Int(10, "CanFightWithFriends");
    for (int k = 0; k < 32; ++k) r.DropExp[k] = row.Text(11 + k, "DropExp");
    for (int k = 0; k < 9; ++k) r.FirstDropExp[k] = row.Text(43 + k, "FirstDropExp");
    for (int k = 0; k < 2; ++k) r.LimitDrop[k] = row.Text(52 + k, "LimitDrop");
    for (int k = 0; k < 5; ++k) r.Battles[k] = row.Int(54 + k, "Battles");
    // Column 59 is not read.
    r.DecDifficult = row.Int(60, "DecDifficult");
    // Covers 61 to 65, with the background images next at 66 to 69 and the two minion flags at 70
    // and 71.
    for (int k = 0; k < 5; ++k) r.BuffId[k] = row.Int(61 + k, "BuffId");
    for (int k = 0; k < 4; ++k) r.BGImages[k] = row.Text(66 + k, "BGImages");
    r.DoesMinionHaveGold = row.Flag(70, "DoesMinionHaveGold");
    r.DoesMinionShowHint = row.Flag(71, "DoesMinionShowHint");
    for (int g = 0; g < 3; ++g) {
      auto& group = r.StageGroup[g];
      // First column of the group, five apart: 72, 77 and 82. The last group ends at column 86.
      const int c = 72 + 5 * g;
      group.Enable = row.Int(c, "StageGroup.Enable");
      group.BattleIdAdjust = row.Int(c + 1, "StageGroup.BattleIdAdjust");
      group.Constraint = row.Int(c + 2, "StageGroup.Constraint");
      group.ConstraintArg0 = row.Int(c + 3, "StageGroup.ConstraintArg0");
      group.ConstraintArg1 = row.Int(c + 4, "StageGroup.ConstraintArg1");
    }
  });
}

// Five plain cells, columns 1 to 5; ItemGroup is kept as text and not taken apart here.
ExploreTable::ExploreTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, ExploreTableRecord& r) {
    r.ItemGroup = row.Text(1, "ItemGroup");
    r.Story = row.Text(2, "Story");
    r.Character = row.Text(3, "Character");
    r.CharacterIconType = row.Int(4, "CharacterIconType");
    r.ActionName = row.Text(5, "ActionName");
  });
}

// Builds the members first and then hands over to the move assignment, so the list of fields to
// move is kept in one place.
WorldBossTableRecord::WorldBossTableRecord(WorldBossTableRecord&& other) noexcept { *this = std::move(other); }

// Moves field by field. Numbers are copied, so the source keeps its Id and counts while its texts
// end up empty. A field added to the record must be added here as well, or a moved record would
// silently lose it.
WorldBossTableRecord& WorldBossTableRecord::operator=(WorldBossTableRecord&& other) noexcept {
  // Needed because take clears its source: assigning a record to itself would otherwise wipe its
  // texts.
  if (this == &other) return *this;
  auto take = [](std::string& to, std::string& from) {
    to = std::move(from);
    from.clear();  // a moved-from text is left empty, not merely unspecified
  };
  Id = other.Id;
  take(Name, other.Name);
  take(Desc, other.Desc);
  take(StartTime, other.StartTime);
  GroupId = other.GroupId;
  take(StandardDuration, other.StandardDuration);
  MaxDuration = other.MaxDuration;
  RebornCount = other.RebornCount;
  CoolDown = other.CoolDown;
  MaxCount = other.MaxCount;
  take(StageId, other.StageId);
  take(ConsumConfig, other.ConsumConfig);
  take(CourageConfig, other.CourageConfig);
  take(RealTimeAwardConfig, other.RealTimeAwardConfig);
  take(KillAwardConfig, other.KillAwardConfig);
  take(AwardConfig, other.AwardConfig);
  take(FailedAwardConfig, other.FailedAwardConfig);
  take(ConsolationPrize, other.ConsolationPrize);
  take(FailedConsolationPrize, other.FailedConsolationPrize);
  MonsterId = other.MonsterId;
  // Runs over the array's own size, while the constructor below fills exactly five images.
  for (size_t k = 0; k < BgImage.size(); ++k) take(BgImage[k], other.BgImage[k]);
  take(BossDesc, other.BossDesc);
  take(Regulation, other.Regulation);
  take(AwardDesc, other.AwardDesc);
  take(BossIcon, other.BossIcon);
  return *this;
}

// Reads columns 1 to 28 in order. StartTime, StandardDuration, StageId and the award settings stay
// text, so whoever uses them has to parse them; MaxDuration and CoolDown are numbers already.
WorldBossTable::WorldBossTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, WorldBossTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Desc = row.Text(2, "Desc");
    r.StartTime = row.Text(3, "StartTime");
    r.GroupId = row.Int(4, "GroupId");
    r.StandardDuration = row.Text(5, "StandardDuration");
    r.MaxDuration = row.Int(6, "MaxDuration");
    r.RebornCount = row.Int(7, "RebornCount");
    r.CoolDown = row.Int(8, "CoolDown");
    r.MaxCount = row.Int(9, "MaxCount");
    r.StageId = row.Text(10, "StageId");
    r.ConsumConfig = row.Text(11, "ConsumConfig");
    r.CourageConfig = row.Text(12, "CourageConfig");
    r.RealTimeAwardConfig = row.Text(13, "RealTimeAwardConfig");
    r.KillAwardConfig = row.Text(14, "KillAwardConfig");
    r.AwardConfig = row.Text(15, "AwardConfig");
    r.FailedAwardConfig = row.Text(16, "FailedAwardConfig");
    r.ConsolationPrize = row.Text(17, "ConsolationPrize");
    r.FailedConsolationPrize = row.Text(18, "FailedConsolationPrize");
    r.MonsterId = row.Int(19, "MonsterId");
    // Columns 20 to 24, which leaves 25 for BossDesc.
    for (int k = 0; k < 5; ++k) r.BgImage[k] = row.Text(20 + k, "BgImage");
    r.BossDesc = row.Text(25, "BossDesc");
    r.Regulation = row.Text(26, "Regulation");
    r.AwardDesc = row.Text(27, "AwardDesc");
    r.BossIcon = row.Text(28, "BossIcon");
  });
}

// Reads columns 1 to 13. The Loc fields are kept as the text in the cell, with no split into
// coordinates at load time.
PvPRankTable::PvPRankTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, PvPRankTableRecord& r) {
    r.Name = row.Text(1, "Name");
    r.Desc = row.Text(2, "Desc");
    r.Location = row.Text(3, "Location");
    r.Flipx = row.Int(4, "Flipx");
    r.Yield0 = row.Int(5, "Yield0");
    r.Yield1 = row.Int(6, "Yield1");
    r.RouteImage = row.Text(7, "RouteImage");
    r.RouteLoc = row.Text(8, "RouteLoc");
    r.BtnLoc = row.Text(9, "BtnLoc");
    r.RankImage = row.Text(10, "RankImage");
    r.RankLoc = row.Text(11, "RankLoc");
    r.NameImage = row.Text(12, "NameImage");
    r.NameLoc = row.Text(13, "NameLoc");
  });
}

// Reads columns 1 to 14. TimeStart stays text while TimeCycle, CycleNum and Interver are numbers,
// and no check is made here that MinNum and MaxNum fit together. Active and IsLastRank go through
// Int, unlike the flags of StageTable.
ComRankingTable::ComRankingTable(const char* data, unsigned size) {
  BuildTable(data, size, Filename(), records, errorText, [](const RowReader& row, ComRankingTableRecord& r) {
    r.Active = row.Int(1, "Active");
    r.Note = row.Text(2, "Note");
    r.TimeStart = row.Text(3, "TimeStart");
    r.TimeCycle = row.Int(4, "TimeCycle");
    r.CycleNum = row.Int(5, "CycleNum");
    r.Interver = row.Int(6, "Interver");
    r.RankNum = row.Int(7, "RankNum");
    r.MinValue = row.Int(8, "MinValue");
    r.MinNum = row.Int(9, "MinNum");
    r.MaxNum = row.Int(10, "MaxNum");
    r.IsLastRank = row.Int(11, "IsLastRank");
    r.AwardConfig = row.Text(12, "AwardConfig");
    r.AwardTitle = row.Text(13, "AwardTitle");
    r.AwardRemark = row.Text(14, "AwardRemark");
  });
}

}  // namespace tables
