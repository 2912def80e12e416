/*
 * Looks stages up by place, taking ids from the dungeon's table row and play records from the
 * server's entry; the open count checks one against the other.
 */
#include "StageRecords.h"

#include <algorithm>

#include "GameTables.h"
#include "RecordHelpers.h"

int stageIdAt(int dungeonId, int index) {
  const auto* row = findRow(GameTables::current().dungeons, dungeonId);
  if (!row || index < 0 || index >= 128) return -1;
  return row->Stages[static_cast<size_t>(index)];
}

const DataContract::StageInfo* stageRecordAt(int dungeonId, int index) {
  const DataContract::DungeonInfo* entry = findDungeonInfo(dungeonId);
  if (!entry || index < 0 || index >= entry->info_size()) return nullptr;
  return &entry->info(index);
}

int openStageCount(int dungeonId) {
  const DataContract::DungeonInfo* entry = findDungeonInfo(dungeonId);
  if (!entry) return 0;
  const int last = static_cast<int>(entry->laststage());
  // With stages 101 to 103, LastStage 1 gives 2 and 3 gives 3; -2 is raised to 0.
  return std::max(0, stageIdAt(dungeonId, last) != -1 ? last + 1 : last);
}
