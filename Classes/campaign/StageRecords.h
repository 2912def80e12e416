// The campaign's reading of a dungeon in the server's dungeon list against
// its table row: the stage at a place of the row, the server's record at the
// same place, and how many stages are open. The stage list, the stage panel,
// the drop row and the map's return all count and look up stages this one way.
//
// Game thread only; the list is dezi::dungeonInfoCache, the rows come from
// GameTables::current(). Plain functions over those, nothing kept.
#pragma once

namespace DataContract {
class StageInfo;
}

// The stage id at `index` (0 to 127) of the dungeon's table row; -1 past its
// end, outside the row or for a dungeon the table lacks.
int stageIdAt(int dungeonId, int index);

// The server's record at `index` of the dungeon's entry: the panels take
// records by place, not by id. Null for a place past the list's end or a
// dungeon not listed, which reads as "not played".
const DataContract::StageInfo* stageRecordAt(int dungeonId, int index);

// The stages open to the player: LastStage + 1 when the table row has a stage
// at LastStage (the newest one is open), else LastStage (every stage is open
// and LastStage is the stage count); 0 for a dungeon not listed.
int openStageCount(int dungeonId);
