#include "FixtureCampaign.h"

#include <algorithm>

using namespace DataContract;

namespace {

DungeonInfo* listed(std::vector<DungeonInfo>& list, std::uint32_t dungeonId) {
  for (DungeonInfo& d : list) {
    if (d.id() == dungeonId) return &d;
  }
  return nullptr;
}

StageInfo* record(DungeonInfo& dungeon, std::uint32_t stageId) {
  for (StageInfo& s : *dungeon.mutable_info()) {
    if (s.id() == stageId) return &s;
  }
  return nullptr;
}

StageInfo* addRecord(DungeonInfo& dungeon, std::uint32_t stageId) {
  StageInfo* s = dungeon.add_info();
  s->set_id(stageId);
  s->set_playedcnt(0);
  s->set_starcnt(0);
  s->set_totalplayed(0);
  s->set_chargecount(0);
  return s;
}

void listDungeon(std::vector<DungeonInfo>& list, const FixtureDungeon& design) {
  if (listed(list, design.id)) return;
  DungeonInfo added;
  added.set_id(design.id);
  added.set_laststage(0);
  added.set_completed(0);
  added.set_taken(0);
  added.set_locked(false);
  if (!design.stages.empty()) addRecord(added, design.stages.front().first);
  list.push_back(added);
}

std::uint32_t starSum(const DungeonInfo& dungeon) {
  std::uint32_t sum = 0;
  for (const StageInfo& s : dungeon.info()) sum += s.starcnt();
  return sum;
}

}  // namespace

const std::vector<FixtureDungeon>& FixtureDungeons() {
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

bool WinStageGroup(std::vector<DungeonInfo>& list, std::uint32_t stageId, std::int32_t group) {
  for (const FixtureDungeon& design : FixtureDungeons()) {
    const auto place = std::find_if(design.stages.begin(), design.stages.end(),
                                    [stageId](const auto& s) { return s.first == stageId; });
    if (place == design.stages.end()) continue;
    DungeonInfo* dungeon = listed(list, design.id);
    StageInfo* stage = dungeon ? record(*dungeon, stageId) : nullptr;
    if (!stage) return false;
    const auto index = static_cast<std::int32_t>(place - design.stages.begin());
    const bool newest = index == dungeon->laststage() && stage->starcnt() == 0;
    stage->set_playedcnt(stage->playedcnt() + 1);
    stage->set_totalplayed(stage->totalplayed() + 1);
    stage->set_starcnt(std::max(stage->starcnt(), StarsOfGroup(place->second, group)));
    if (!newest) return true;
    const auto count = static_cast<std::int32_t>(design.stages.size());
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
      if (following.after == static_cast<std::int32_t>(design.id)) listDungeon(list, following);
    }
    return true;
  }
  return false;
}

ItemRecievedMsg ClaimStarPrize(std::vector<DungeonInfo>& list, std::uint32_t dungeonId, std::int32_t index) {
  ItemRecievedMsg reply;
  DungeonInfo* dungeon = listed(list, dungeonId);
  const FixtureDungeon* design = FindFixtureDungeon(dungeonId);
  if (!dungeon || !design) {
    reply.set_error(ERR_DUNGEON_DO_NOT_EXIST);
    return reply;
  }
  if (index < 0 || index >= static_cast<std::int32_t>(design->prizes.size())) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  const FixtureStarPrize& prize = design->prizes[static_cast<std::size_t>(index)];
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
