// The loopback server's campaign: its design agrees with the demo tables the
// game reads, a won stage group opens what comes next, and star prizes are
// claimed once, from the same list.
#include "FixtureCampaign.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace DataContract;

namespace {

// A demo table as rows of fields by column name; the tables' texts hold no
// commas or quotes (GBK's trail bytes never are a comma).
std::map<std::uint32_t, std::map<std::string, std::string>> ReadTable(const std::string& path) {
  // A file that cannot be opened yields no rows rather than an error, so callers have to check for
  // an empty result. The path is relative to the test's working directory.
  std::ifstream in(path);
  std::map<std::uint32_t, std::map<std::string, std::string>> rows;
  std::vector<std::string> header;
  for (std::string line; std::getline(in, line);) {
    // Drops the carriage return of Windows line ends, which would otherwise stick to the last
    // field. This precedes the empty test so that a line holding only that character is skipped
    // too.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    // std::getline returns no field after a final comma: "5,x," splits into two. The added empty
    // field keeps the columns in step with the header.
    if (line.back() == ',') fields.emplace_back();
    // The first line that is neither blank nor a # line names the columns.
    if (header.empty()) {
      header = fields;
      continue;
    }
    // Rows are keyed by their first column. A value there that is no number makes std::stoul
    // throw, which fails the test.
    std::map<std::string, std::string>& row = rows[static_cast<std::uint32_t>(std::stoul(fields.at(0)))];
    // Stops at the shorter of header and row; a column missing from a short row later reads as an
    // empty string through operator[].
    for (std::size_t i = 0; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
  }
  return rows;
}

// "G1:0:5000" (a leading letter, id, unused, count) to (1, 5000).
std::pair<std::int32_t, std::uint32_t> ParseDrop(std::string text) {
  // The cast matters because std::isalpha is undefined for negative char values. "G1:0:5000"
  // becomes "1:0:5000".
  if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) text.erase(0, 1);
  std::vector<std::string> parts;
  std::stringstream split(text);
  for (std::string part; std::getline(split, part, ':');) parts.push_back(part);
  // The middle part is skipped, and a text with fewer than three parts counts as one item. Empty
  // text throws at at(0) or stoi.
  return {std::stoi(parts.at(0)), parts.size() > 2 ? static_cast<std::uint32_t>(std::stoul(parts[2])) : 1u};
}

// Rebuilds each dungeon of the design from the two tables and compares stages, predecessor and
// prizes, so a change to either side alone fails here. Dungeons found only in the tables are not
// checked.
TEST(FixtureCampaign, TheDesignIsTheDemoTables) {
  auto dungeons = ReadTable("../Resources/DungeonTable.csv");
  auto stages = ReadTable("../Resources/StageTable.csv");
  ASSERT_FALSE(dungeons.empty());
  for (const FixtureDungeon& design : FixtureDungeons()) {
    SCOPED_TRACE(design.id);
    // Must come before the lookup below, where operator[] would quietly insert an empty row for a
    // missing id.
    ASSERT_EQ(dungeons.count(design.id), 1u);
    auto& row = dungeons[design.id];
    EXPECT_EQ(std::stoi(row["PreDungeon"]), design.after);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tableStages;
    // A -1 ends the stage list; the bound of 128 stops the loop when no column holds one.
    for (int k = 0; k < 128 && std::stoi(row["Stages" + std::to_string(k)]) != -1; ++k) {
      const auto id = static_cast<std::uint32_t>(std::stoul(row["Stages" + std::to_string(k)]));
      std::uint32_t groups = 0;
      // Each comparison adds 0 or 1, so `groups` is the number of enabled groups: 1 for stage 101
      // and 3 for stage 102, as the design has them.
      for (int g = 0; g < 3; ++g) groups += std::stoi(stages[id]["StageGroup" + std::to_string(g) + ".Enable"]) > 0;
      tableStages.emplace_back(id, groups);
    }
    EXPECT_EQ(tableStages, design.stages);
    std::vector<FixtureStarPrize> prizes;
    for (int p = 0; p < 3; ++p) {
      const std::string key = "StarConfig" + std::to_string(p);
      // A star count of -1 ends the prizes, so a dungeon may have fewer than three.
      if (std::stoi(row[key + ".StarId"]) == -1) break;
      FixtureStarPrize prize;
      prize.stars = static_cast<std::uint32_t>(std::stoul(row[key + ".StarId"]));
      for (int d = 0; d < 3; ++d) {
        if (!row[key + ".Drops" + std::to_string(d)].empty())
          prize.items.push_back(ParseDrop(row[key + ".Drops" + std::to_string(d)]));
      }
      prizes.push_back(prize);
    }
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // p.
    ASSERT_EQ(prizes.size(), design.prizes.size());
    for (std::size_t p = 0; p < prizes.size(); ++p) {
      EXPECT_EQ(prizes[p].stars, design.prizes[p].stars) << p;
      EXPECT_EQ(prizes[p].items, design.prizes[p].items) << p;
    }
  }
}

// Builds a dungeon that is not completed, for use as a starting list. A stage with stars gets one
// run ever and one without gets none, which explains the "1/1" and "0/0" in the expected texts.
DungeonInfo Listed(std::uint32_t id, std::int32_t lastStage,
                   const std::vector<std::pair<std::uint32_t, std::uint32_t>>& stars, std::int32_t taken = 0) {
  DungeonInfo d;
  d.set_id(id);
  d.set_laststage(lastStage);
  d.set_completed(0);
  d.set_taken(taken);
  for (const auto& [stage, count] : stars) {
    StageInfo* s = d.add_info();
    s->set_id(stage);
    s->set_playedcnt(0);
    s->set_starcnt(count);
    s->set_totalplayed(count ? 1 : 0);
  }
  return d;
}

// What a win leaves of the list: dungeon ids with their LastStage and
// records (stage id, stars, runs ever).
std::string Describe(const std::vector<DungeonInfo>& list) {
  // Dungeon 1 at LastStage 2 with one won stage reads "1@2[101:1/1 ] ". The spaces after each
  // record and each bracket are part of the text, so expected strings must carry them. Taken and
  // today's runs are left out.
  std::string out;
  for (const DungeonInfo& d : list) {
    out += std::to_string(d.id()) + "@" + std::to_string(d.laststage()) + (d.completed() ? "done" : "") + "[";
    for (const StageInfo& s : d.info())
      out += std::to_string(s.id()) + ":" + std::to_string(s.starcnt()) + "/" + std::to_string(s.totalplayed()) + " ";
    out += "] ";
  }
  return out;
}

// Each case wins one stage group on its own list and compares the whole list afterwards. In the
// two refused cases the expected text equals the starting list, which shows that nothing was
// written.
TEST(FixtureCampaign, AWonStageGroupOpensWhatComesNext) {
  struct Case {
    const char* name;
    std::vector<DungeonInfo> list;
    std::uint32_t stage;
    std::int32_t group;
    bool won;
    std::string after;
  } cases[] = {
      {"the newest stage opens the next",
       {Listed(1, 1, {{101, 1}, {102, 0}})},
       102,
       0,
       true,
       "1@2[101:1/1 102:1/1 103:0/0 ] "},
      {"an older stage: a run and its stars only",
       {Listed(1, 1, {{101, 1}, {102, 0}})},
       101,
       0,
       true,
       "1@1[101:1/2 102:0/0 ] "},
      {"a harder group raises the stars",
       {Listed(1, 2, {{101, 1}, {102, 1}, {103, 0}})},
       102,
       2,
       true,
       "1@2[101:1/1 102:3/2 103:0/0 ] "},
      {"never above the stage's groups", {Listed(1, 0, {{101, 0}})}, 101, 2, true, "1@1[101:1/1 102:0/0 ] "},
      {"the last stage completes the dungeon and lists the next",
       {Listed(1, 2, {{101, 1}, {102, 1}, {103, 0}})},
       103,
       0,
       true,
       "1@3done[101:1/1 102:1/1 103:1/1 ] 2@0[201:0/0 ] "},
      {"a following dungeon already listed keeps its record",
       {Listed(1, 2, {{101, 1}, {102, 1}, {103, 0}}), Listed(2, 0, {{201, 1}})},
       103,
       0,
       true,
       "1@3done[101:1/1 102:1/1 103:1/1 ] 2@0[201:1/1 ] "},
      {"a stage the list lacks", {Listed(1, 0, {{101, 0}})}, 102, 0, false, "1@0[101:0/0 ] "},
      {"a stage of no dungeon", {Listed(1, 0, {{101, 0}})}, 999, 0, false, "1@0[101:0/0 ] "},
  };
  // The loop variable is not const because the win changes the case's own list in place.
  for (Case& c : cases) {
    EXPECT_EQ(WinStageGroup(c.list, c.stage, c.group), c.won) << c.name;
    EXPECT_EQ(Describe(c.list), c.after) << c.name;
    // Catches records created by the win that lack a required protobuf field; Describe would not
    // show that.
    for (const DungeonInfo& d : c.list) EXPECT_TRUE(d.IsInitialized()) << c.name;
  }
}

TEST(FixtureCampaign, OpeningADungeonListsItWithItsFirstStageOnce) {
  const struct {
    const char* name;
    std::vector<DungeonInfo> list;
    std::uint32_t dungeon;
    bool opened;
    std::string after;
  } cases[] = {
      {"the elite dungeon", {Listed(1, 0, {{101, 1}})}, 1001, true, "1@0[101:1/1 ] 1001@0[1101:0/0 ] "},
      {"one already listed keeps its record", {Listed(1001, 0, {{1101, 2}})}, 1001, true, "1001@0[1101:2/1 ] "},
      {"a dungeon of no design", {Listed(1, 0, {{101, 0}})}, 4242, false, "1@0[101:0/0 ] "},
  };
  // Copies each case, since the array is const and OpenDungeon needs a list it can change.
  for (auto c : cases) {
    EXPECT_EQ(OpenDungeon(c.list, c.dungeon), c.opened) << c.name;
    EXPECT_EQ(Describe(c.list), c.after) << c.name;
    for (const DungeonInfo& d : c.list) EXPECT_TRUE(d.IsInitialized()) << c.name;
  }
}

// The claims run against one shared list, so their order is part of the test.
TEST(FixtureCampaign, AStarPrizeIsClaimedOnceItsStarsAreReached) {
  // Dungeon 1's prizes need 3, 6 and 9 stars; it has 4.
  std::vector<DungeonInfo> list = {Listed(1, 2, {{101, 1}, {102, 3}, {103, 0}}, 0)};
  // The cases build on each other: index 0 has to be claimed before its repeat can be refused, and
  // `taken` is the value left after each step. Index 1 fails at first because 1 + 3 + 0 = 4 stars
  // is below 6.
  struct Case {
    std::uint32_t dungeon;
    std::int32_t index;
    ErrorCodes error;
    std::int32_t taken;  // afterwards
  } cases[] = {
      {2, 0, ERR_DUNGEON_DO_NOT_EXIST, 0},
      {1, -1, ERR_ARGUMNET_ERROR, 0},
      {1, 3, ERR_ARGUMNET_ERROR, 0},
      {1, 1, ERR_STAGE_NOT_COMPLETED, 0},
      {1, 0, ERR_OK, 1},
      {1, 0, ERR_AWARD_HAS_TAKEN, 1},
  };
  for (const Case& c : cases) {
    const ItemRecievedMsg reply = ClaimStarPrize(list, c.dungeon, c.index);
    EXPECT_EQ(reply.error(), c.error) << c.dungeon << "/" << c.index;
    EXPECT_EQ(list[0].taken(), c.taken) << c.dungeon << "/" << c.index;
    EXPECT_TRUE(reply.IsInitialized());
    // Prize 0 holds a single item; a refusal must hand out nothing.
    EXPECT_EQ(reply.items_size(), c.error == ERR_OK ? 1 : 0);
  }
  // Raising stage 103 to 2 stars gives 1 + 3 + 2 = 6, exactly what prize 1 needs, so this also
  // tests that reaching the sum is enough.
  const ItemRecievedMsg second = [&] {
    list[0].mutable_info(2)->set_starcnt(2);  // 6 stars now
    return ClaimStarPrize(list, 1, 1);
  }();
  ASSERT_EQ(second.error(), ERR_OK);
  ASSERT_EQ(second.items_size(), 2);
  EXPECT_EQ(second.items(0).objectid(), 2);
  EXPECT_EQ(second.items(0).count(), 20u);
  EXPECT_EQ(list[0].taken(), 3) << "bits 0 and 1";
}

}  // namespace

namespace {

// The sweep takes the current floor only and stops at the highest reached;
// a won challenge climbs one floor.
TEST(FixtureChallenges, TheTowerSweepsFloorByFloorUpToTheHighestReached) {
  FixtureTower tower = DefaultFixtureTower();
  // Floor 98 lies within reach but is not the current floor, hence the request to update rather
  // than an argument error.
  EXPECT_EQ(SweepTowerFloor(tower, 98).error(), ERR_NEED_UPDATE_TOWER_DATA);
  const TowerStoreyData first = SweepTowerFloor(tower, 97);
  ASSERT_EQ(first.error(), ERR_OK);
  ASSERT_EQ(first.dropitems_size(), 1);
  EXPECT_EQ(first.dropitems(0).items(0).objectid(), 20001);
  // The same floor that was refused above passes now, because the sweep of 97 moved the tower up
  // to it.
  EXPECT_EQ(SweepTowerFloor(tower, 98).error(), ERR_OK);
  EXPECT_EQ(tower.data.currentfloor(), 99);
  EXPECT_EQ(SweepTowerFloor(tower, 99).error(), ERR_ARGUMNET_ERROR) << "never reached";
  EXPECT_EQ(tower.data.currentfloor(), 99);
  // Only a win gets past floor 99: it lifts both the current floor and the maximum to 100. The
  // second win below must change nothing.
  WinTowerFloor(tower);
  EXPECT_EQ(tower.data.currentfloor(), 100);
  EXPECT_EQ(tower.data.challangemaxfloor(), 100);
  WinTowerFloor(tower);
  EXPECT_EQ(tower.data.currentfloor(), 100) << "no floor above the top";
  EXPECT_EQ(BuyTowerBuff(tower, 2).towerdata().buffnumhp(), 1);
  EXPECT_EQ(BuyTowerBuff(tower, 3).error(), ERR_ARGUMNET_ERROR);
}

TEST(FixtureChallenges, TheBossTakesAHitPerCoolDownAndKeepsItsTableSorted) {
  FixtureWorldBoss boss = DefaultFixtureWorldBoss(77, "Me");
  const std::uint32_t hp = boss.boss.hp();
  // The hit at 1000 sets the end of the cool-down to 1030. The attempt at 1001 therefore fails,
  // and the one at 1002 passes only because the cool-down was bought off in between.
  ASSERT_EQ(HitWorldBoss(boss, 1000), ERR_OK);
  EXPECT_EQ(boss.boss.hp(), hp - kFixtureBossHit);
  EXPECT_EQ(boss.boss.mydamage().count(), 1u);
  EXPECT_EQ(boss.boss.mydamage().lasttime(), 1000u + kFixtureBossCoolDown);
  EXPECT_EQ(HitWorldBoss(boss, 1001), ERR_ARGUMNET_ERROR) << "cooling down";
  WorldBossInfoMsg bought = BuyWorldBossCoolDown(boss);
  EXPECT_EQ(bought.info().mydamage().lasttime(), 0u);
  ASSERT_EQ(HitWorldBoss(boss, 1002), ERR_OK);
  ASSERT_GE(boss.boss.damages_size(), 3);
  // Two hits of 120000 make 240000, ahead of the 150000 and 100000 the table starts with.
  EXPECT_EQ(boss.boss.damages(0).playerid(), 77u) << "240000 leads the table";
  EXPECT_EQ(boss.boss.mydamage().rank(), 0);
  // Fills the gold count up to its cap; the diamond encouragement afterwards shows that the two
  // counts are separate.
  for (std::uint32_t n = 0; n < kFixtureEncourageCap; ++n) EXPECT_EQ(Encourage(boss, 1).error(), ERR_OK);
  EXPECT_EQ(Encourage(boss, 1).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(Encourage(boss, 0).diamondencourage(), 1);
  // After two hits 510000 points are left: four full hits take 480000, and the fifth takes the
  // remaining 30000. This runs the clamp in HitWorldBoss, without which the unsigned value would
  // wrap and the loop would go on.
  while (boss.boss.hp() > 0) {
    // The server time stays at 2000, so each further hit needs the cool-down cleared first.
    boss.boss.mutable_mydamage()->set_lasttime(0);
    ASSERT_EQ(HitWorldBoss(boss, 2000), ERR_OK);
  }
  // At 3000 the last cool-down, which ended at 2030, is over, so the refusal comes from the boss
  // being dead.
  EXPECT_EQ(HitWorldBoss(boss, 3000), ERR_WROLDBOSS_DIED);
}

TEST(FixtureChallenges, ExploringSpendsAPointAndFindsAnItemUntilNoneIsLeft) {
  FixtureExploration exploration;
  // With a single point, the first exploration succeeds and the second is already refused.
  exploration.points = 1;
  const BumpintoBogyBackMsg found = Explore(exploration);
  ASSERT_EQ(found.error(), ERR_OK);
  EXPECT_EQ(found.bumpintobogypoint(), 0);
  ASSERT_EQ(found.items_size(), 1);
  EXPECT_EQ(Explore(exploration).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(ExplorationReply(exploration).bumpintobogypoint(), 0);
}

// Types 1 and 3 are kept and 8 is not; both reply functions have to agree on the player's place, 2
// or -1.
TEST(FixtureChallenges, RankingsListTheKeptKindsOnly) {
  EXPECT_EQ(RankingReply(3).ranklist_size(), 3);
  EXPECT_EQ(RankingReply(3).selfrank(), 2);
  EXPECT_EQ(RankingReply(8).ranklist_size(), 0);
  EXPECT_EQ(RankingReply(8).selfrank(), -1);
  EXPECT_EQ(SelfRankingReply(1, 5).rankdata().ranking(), 2);
  EXPECT_EQ(SelfRankingReply(8, 5).rankdata().ranking(), -1);
}

}  // namespace
