/*
 * Applies wins, sweeps, boss hits and claims to state the caller owns, and builds the protobuf
 * replies from that state after the change. The campaign half joins two sources: a fixed design
 * says what a stage or prize requires, and the player's list says what has been reached. A stage's
 * record enters the list when the stage opens, so a missing record means it is still closed. The
 * challenge half changes its own small structs, which share nothing with the dungeon list. Nothing
 * here takes a lock.
 */
#include "FixtureCampaign.h"

#include <algorithm>

using namespace DataContract;

namespace {

// The pointer leads into the vector, so adding to the list may leave it dangling. Null means the
// player has not reached the dungeon.
DungeonInfo* listed(std::vector<DungeonInfo>& list, std::uint32_t dungeonId) {
  for (DungeonInfo& d : list) {
    if (d.id() == dungeonId) return &d;
  }
  return nullptr;
}

// Null means the stage has not opened yet, which WinStageGroup treats as a refusal.
StageInfo* record(DungeonInfo& dungeon, std::uint32_t stageId) {
  for (StageInfo& s : *dungeon.mutable_info()) {
    if (s.id() == stageId) return &s;
  }
  return nullptr;
}

// Does not look for an existing record; the caller must, or the stage would be counted twice by
// starSum. The zeros are written out so that the fields count as present, which protobuf's
// IsInitialized asks of required ones.
StageInfo* addRecord(DungeonInfo& dungeon, std::uint32_t stageId) {
  StageInfo* s = dungeon.add_info();
  s->set_id(stageId);
  s->set_playedcnt(0);
  s->set_starcnt(0);
  s->set_totalplayed(0);
  s->set_chargecount(0);
  return s;
}

// Leaves a dungeon that is already listed untouched, so its stars, runs and claimed prizes survive
// a second call.
void listDungeon(std::vector<DungeonInfo>& list, const FixtureDungeon& design) {
  if (listed(list, design.id)) return;
  DungeonInfo added;
  added.set_id(design.id);
  added.set_laststage(0);
  added.set_completed(0);
  added.set_taken(0);
  added.set_locked(false);
  // Only the first stage gets a record; WinStageGroup adds the others one by one. The test keeps
  // front() off an empty stage list.
  if (!design.stages.empty()) addRecord(added, design.stages.front().first);
  list.push_back(added);
}

// Stages not opened yet have no record and add nothing. StarCnt holds a stage's best result, so
// replays do not add up.
std::uint32_t starSum(const DungeonInfo& dungeon) {
  std::uint32_t sum = 0;
  for (const StageInfo& s : dungeon.info()) sum += s.starcnt();
  return sum;
}

}  // namespace

const std::vector<FixtureDungeon>& FixtureDungeons() {
  // Each row is id, predecessor, stages and prizes. In dungeon 1, stage 101 has one group, and
  // three stars earn 5000 of object 1. The table is built once and stays put, so pointers from
  // FindFixtureDungeon remain valid while the list changes.
  static const std::vector<FixtureDungeon> dungeons = {
      {1, -1, {{101, 1}, {102, 3}, {103, 3}}, {{3, {{1, 5000}}}, {6, {{2, 20}, {10, 1}}}, {9, {{2, 50}}}}},
      {2, 1, {{201, 3}, {202, 3}}, {{1, {{1, 8000}}}, {6, {{2, 30}}}}},
      {1001, -1, {{1101, 3}}, {{3, {{201, 5}}}}},
  };
  return dungeons;
}

const FixtureDungeon* FindFixtureDungeon(std::uint32_t dungeonId) {
  for (const FixtureDungeon& d : FixtureDungeons()) {
    if (d.id == dungeonId) return &d;
  }
  return nullptr;
}

namespace {
// The stars a won run of `group` gives a stage of `groups` groups.
std::uint32_t StarsOfGroup(std::uint32_t groups, std::int32_t group) {
  // The clamp comes before the unsigned cast, which would turn a negative group into a huge
  // number. Group 2 gives min(3, 3) = 3 stars on stage 102, but min(3, 1) = 1 on stage 101.
  return std::min<std::uint32_t>(static_cast<std::uint32_t>(std::clamp(group, 0, 2)) + 1, groups);
}
}  // namespace

std::uint32_t StarsOfWin(std::uint32_t stageId, std::int32_t group) {
  for (const FixtureDungeon& design : FixtureDungeons()) {
    for (const auto& [id, groups] : design.stages) {
      if (id == stageId) return StarsOfGroup(groups, group);
    }
  }
  return 0;
}

// The design is searched first to learn which dungeon owns the stage; then the player's list must
// hold both that dungeon and the stage's record.
bool WinStageGroup(std::vector<DungeonInfo>& list, std::uint32_t stageId, std::int32_t group) {
  for (const FixtureDungeon& design : FixtureDungeons()) {
    const auto place = std::find_if(design.stages.begin(), design.stages.end(),
                                    [stageId](const auto& s) { return s.first == stageId; });
    if (place == design.stages.end()) continue;
    DungeonInfo* dungeon = listed(list, design.id);
    StageInfo* stage = dungeon ? record(*dungeon, stageId) : nullptr;
    // Leaves before the first write, so a refused win changes nothing.
    if (!stage) return false;
    const auto index = static_cast<std::int32_t>(place - design.stages.begin());
    // Must be worked out before the stars are raised below, since a first win makes them nonzero.
    // A replay of an older stage fails the index test, and in a completed dungeon LastStage equals
    // the stage count, which no index reaches.
    const bool newest = index == dungeon->laststage() && stage->starcnt() == 0;
    stage->set_playedcnt(stage->playedcnt() + 1);
    stage->set_totalplayed(stage->totalplayed() + 1);
    // Keeps the best result: a group 0 win on a stage with 3 stars leaves 3.
    stage->set_starcnt(std::max(stage->starcnt(), StarsOfGroup(place->second, group)));
    if (!newest) return true;
    const auto count = static_cast<std::int32_t>(design.stages.size());
    // Winning stage 102 (index 1 of 3) sets LastStage to 2 and adds a record for stage 103.
    // Winning 103 falls through to the completion below.
    if (index + 1 < count) {
      dungeon->set_laststage(index + 1);
      const std::uint32_t next = design.stages[static_cast<std::size_t>(index) + 1].first;
      if (!record(*dungeon, next)) addRecord(*dungeon, next);
      return true;
    }
    dungeon->set_laststage(count);
    dungeon->set_completed(1);
    // Listing may move the entries of `list`: `dungeon` is not used after.
    for (const FixtureDungeon& following : FixtureDungeons()) {
      // `design` belongs to the fixed table and not to `list`, so it may still be read while
      // entries are added. Completing dungeon 1 lists dungeon 2, whose `after` is 1.
      if (following.after == static_cast<std::int32_t>(design.id)) listDungeon(list, following);
    }
    return true;
  }
  return false;
}

bool OpenDungeon(std::vector<DungeonInfo>& list, std::uint32_t dungeonId) {
  const FixtureDungeon* design = FindFixtureDungeon(dungeonId);
  if (!design) return false;
  listDungeon(list, *design);
  return true;
}

// Every refusal returns before Taken is written, so a failed claim can be repeated once its cause
// is gone.
ItemRecievedMsg ClaimStarPrize(std::vector<DungeonInfo>& list, std::uint32_t dungeonId, std::int32_t index) {
  ItemRecievedMsg reply;
  DungeonInfo* dungeon = listed(list, dungeonId);
  const FixtureDungeon* design = FindFixtureDungeon(dungeonId);
  if (!dungeon || !design) {
    reply.set_error(ERR_DUNGEON_DO_NOT_EXIST);
    return reply;
  }
  // Also bounds the shift below, which is undefined for a negative index.
  if (index < 0 || index >= static_cast<std::int32_t>(design->prizes.size())) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  const FixtureStarPrize& prize = design->prizes[static_cast<std::size_t>(index)];
  // One bit for each prize: index 0 is 1 and index 1 is 2, so Taken is 3 once both are claimed.
  const std::int32_t bit = 1 << index;
  if (dungeon->taken() & bit) {
    reply.set_error(ERR_AWARD_HAS_TAKEN);
    return reply;
  }
  if (starSum(*dungeon) < prize.stars) {
    reply.set_error(ERR_STAGE_NOT_COMPLETED);
    return reply;
  }
  dungeon->set_taken(dungeon->taken() | bit);
  reply.set_error(ERR_OK);
  for (const auto& [objectId, count] : prize.items) {
    KeyCountPair* item = reply.add_items();
    item->set_objectid(objectId);
    item->set_count(count);
    item->set_exdata(0);
  }
  return reply;
}

// ---- The challenges -----------------------------------------------------------

namespace {

constexpr std::int32_t kTowerFloors = 100;
constexpr std::int32_t kTowerAwardItem = 20001;
constexpr std::uint32_t kTowerAwardGold = 300;
constexpr std::uint32_t kBossMaxHp = 1000000;
constexpr std::int32_t kExplorationMaxPoints = 5;
constexpr std::int32_t kExplorationItem = 20002;
// The rank types the fixture keeps: the tower's and the campaign stars'.
constexpr std::int32_t kTowerRanking = 1;
constexpr std::int32_t kStarRanking = 3;

// Ranks are positions from 0 after sorting by damage, highest first; equal damages keep their
// earlier order. The player's separate line is not touched, so HitWorldBoss copies its rank back.
void sortDamages(WorldBoss& boss) {
  auto* list = boss.mutable_damages();
  std::stable_sort(list->begin(), list->end(),
                   [](const WorldBossDamageInfo& a, const WorldBossDamageInfo& b) { return a.damage() > b.damage(); });
  for (int i = 0; i < list->size(); ++i) list->Mutable(i)->set_rank(i);
}

// Rank -1 stands until sortDamages places the line in the table.
WorldBossDamageInfo damageLine(std::uint64_t id, const std::string& name, std::uint32_t damage) {
  WorldBossDamageInfo line;
  line.set_playerid(id);
  line.set_count(damage ? 1 : 0);
  line.set_rank(-1);
  line.set_damage(damage);
  line.set_lasttime(0);
  line.set_name(name);
  line.set_diamondencourage(0);
  line.set_moneyencourage(0);
  return line;
}

}  // namespace

FixtureTower DefaultFixtureTower() {
  FixtureTower tower;
  // Two sweeps are left from here: 97 and 98 lie below the maximum of 99, and floor 99 has to be
  // won.
  tower.data.set_currentfloor(97);
  tower.data.set_challangemaxfloor(kTowerFloors - 1);
  tower.data.set_challangefailnum(0);
  tower.data.set_buffnumap(0);
  tower.data.set_buffnumhp(0);
  return tower;
}

TowerDataMsg TowerDataReply(const FixtureTower& tower) {
  TowerDataMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_towerdata() = tower.data;
  return reply;
}

TowerStoreyData SweepTowerFloor(FixtureTower& tower, std::int32_t floor) {
  TowerStoreyData reply;
  reply.set_error(ERR_OK);
  // Comes before the range check, so a request for floor 98 while the tower stands at 97 reports
  // outdated data and not a bad argument.
  if (floor != tower.data.currentfloor()) {
    reply.set_error(ERR_NEED_UPDATE_TOWER_DATA);
    return reply;
  }
  if (floor < 0 || floor >= tower.data.challangemaxfloor()) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  tower.data.set_currentfloor(floor + 1);
  Award* award = reply.add_dropitems();
  KeyCountPair* item = award->add_items();
  item->set_objectid(kTowerAwardItem);
  item->set_count(1);
  award->set_money(kTowerAwardGold);
  return reply;
}

// An unknown sign changes neither count, and its reply carries the error without tower data.
TowerDataMsg BuyTowerBuff(FixtureTower& tower, std::int32_t sign) {
  if (sign == 1) {
    tower.data.set_buffnumap(tower.data.buffnumap() + 1);
  } else if (sign == 2) {
    tower.data.set_buffnumhp(tower.data.buffnumhp() + 1);
  } else {
    TowerDataMsg refused;
    refused.set_error(ERR_ARGUMNET_ERROR);
    return refused;
  }
  return TowerDataReply(tower);
}

void WinTowerFloor(FixtureTower& tower) {
  const std::int32_t floor = tower.data.currentfloor();
  if (floor < 0 || floor >= kTowerFloors) return;
  tower.data.set_currentfloor(floor + 1);
  // A win on floor 97 leaves the maximum at 99; a win on 99 raises it to 100.
  tower.data.set_challangemaxfloor(std::max(tower.data.challangemaxfloor(), floor + 1));
}

FixtureWorldBoss DefaultFixtureWorldBoss(std::uint64_t playerId, const std::string& playerName) {
  FixtureWorldBoss fixture;
  WorldBoss& boss = fixture.boss;
  boss.set_id(1);
  boss.set_maxhp(kBossMaxHp);
  // The missing 250000 is the sum of the two damage lines added below.
  boss.set_hp(kBossMaxHp - 250000);
  boss.set_state(1);
  boss.set_bosslevelindex(0);
  *boss.add_damages() = damageLine(9001, "Fern", 150000);
  *boss.add_damages() = damageLine(9002, "Moss", 100000);
  *boss.mutable_mydamage() = damageLine(playerId, playerName, 0);
  sortDamages(boss);
  return fixture;
}

WorldBossInfoMsg WorldBossReply(const FixtureWorldBoss& boss) {
  WorldBossInfoMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_info() = boss.boss;
  return reply;
}

// Refusals for a dead boss or a running cool-down come before any write. The player's own line is
// updated first, then copied into the table, and the rank found by sorting is copied back.
ErrorCodes HitWorldBoss(FixtureWorldBoss& fixture, std::int64_t now) {
  WorldBoss& boss = fixture.boss;
  if (boss.hp() == 0) return ERR_WROLDBOSS_DIED;
  WorldBossDamageInfo* mine = boss.mutable_mydamage();
  // LastTime holds the end of the cool-down: a hit at 1000 stores 1030, and a hit at exactly 1030
  // is accepted.
  if (static_cast<std::int64_t>(mine->lasttime()) > now) return ERR_ARGUMNET_ERROR;
  // Keeps the unsigned hit points from wrapping: with 30000 left, the hit counts as 30000 and not
  // 120000.
  const std::uint32_t hit = std::min(kFixtureBossHit, boss.hp());
  boss.set_hp(boss.hp() - hit);
  mine->set_damage(mine->damage() + hit);
  mine->set_count(mine->count() + 1);
  mine->set_lasttime(static_cast<std::uint64_t>(now + kFixtureBossCoolDown));
  bool listed = false;
  for (WorldBossDamageInfo& line : *boss.mutable_damages()) {
    if (line.playerid() != mine->playerid()) continue;
    line = *mine;
    listed = true;
  }
  if (!listed) *boss.add_damages() = *mine;
  sortDamages(boss);
  for (const WorldBossDamageInfo& line : boss.damages())
    if (line.playerid() == mine->playerid()) mine->set_rank(line.rank());
  return ERR_OK;
}

EncourageMsg Encourage(FixtureWorldBoss& fixture, std::uint32_t useMoney) {
  WorldBossDamageInfo* mine = fixture.boss.mutable_mydamage();
  EncourageMsg reply;
  reply.set_error(ERR_OK);
  // Gold and diamonds are counted apart, so reaching the cap in one leaves the other open. A
  // refusal still reports both counts.
  const std::uint32_t bought = useMoney ? mine->moneyencourage() : mine->diamondencourage();
  if (bought >= kFixtureEncourageCap) {
    reply.set_error(ERR_ARGUMNET_ERROR);
  } else if (useMoney) {
    mine->set_moneyencourage(bought + 1);
  } else {
    mine->set_diamondencourage(bought + 1);
  }
  reply.set_diamondencourage(static_cast<std::int32_t>(mine->diamondencourage()));
  reply.set_moneyencourage(static_cast<std::int32_t>(mine->moneyencourage()));
  return reply;
}

WorldBossInfoMsg BuyWorldBossCoolDown(FixtureWorldBoss& fixture) {
  fixture.boss.mutable_mydamage()->set_lasttime(0);
  return WorldBossReply(fixture);
}

BumpintoBogyDataMsg ExplorationReply(const FixtureExploration& exploration) {
  BumpintoBogyDataMsg reply;
  reply.set_error(ERR_OK);
  reply.set_bumpintobogypoint(exploration.points);
  reply.set_recovertime(exploration.recoverSeconds);
  return reply;
}

BumpintoBogyBackMsg Explore(FixtureExploration& exploration) {
  BumpintoBogyBackMsg reply;
  if (exploration.points <= 0) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  // The spent point comes off before the cap is applied, so 5 becomes 4. No point is given back
  // here; recoverSeconds is only reported.
  exploration.points = std::min(exploration.points - 1, kExplorationMaxPoints);
  ++exploration.found;
  reply.set_error(ERR_OK);
  reply.set_bumpintobogypoint(exploration.points);
  reply.set_recovertime(exploration.recoverSeconds);
  KeyCountPair* item = reply.add_items();
  item->set_objectid(kExplorationItem);
  item->set_count(1);
  return reply;
}

ComRankingDataListMsg RankingReply(std::int32_t rankType) {
  ComRankingDataListMsg reply;
  reply.set_error(ERR_OK);
  // The unranked answer is filled in first, so an unknown rank type can return at once with an
  // empty list.
  reply.set_selfrank(-1);
  reply.set_selfscore(0);
  if (rankType != kTowerRanking && rankType != kStarRanking) return reply;
  const struct {
    std::uint64_t id;
    const char* name;
    std::uint64_t value;
  } rows[] = {{9001, "Fern", 42}, {9002, "Moss", 30}, {9003, "Reed", 30}};
  for (const auto& r : rows) {
    RankingDataForClient* row = reply.add_ranklist();
    row->set_id(r.id);
    row->set_name(r.name);
    row->set_typeid_(1);
    row->set_level(20);
    row->set_value(r.value);
  }
  // Ranks count from 0, so 2 is third place.
  reply.set_selfrank(2);
  reply.set_selfscore(12);
  return reply;
}

// Gives the same place as RankingReply: 2 for the two kept types, -1 for others.
SelfRankingMsg SelfRankingReply(std::int32_t rankType, std::uint64_t playerId) {
  SelfRankingMsg reply;
  reply.set_error(ERR_OK);
  reply.mutable_rankdata()->set_id(playerId);
  reply.mutable_rankdata()->set_ranking(rankType == kTowerRanking || rankType == kStarRanking ? 2 : -1);
  reply.mutable_rankdata()->set_value(12);
  return reply;
}
