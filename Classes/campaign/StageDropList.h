// The drops a stage may give, as the stage panels show them. The server
// sends none: they come from the stage and battle tables. FillDroplist
// builds a stage's lists once per panel (regular drops, and per stage group
// the first-clear drops and the drops of its battles); RefreshDroplist draws
// the row of the selected group into a panel's layout. Game thread only;
// tables through GameTables::current(), the dungeon list through
// dezi::dungeonInfoCache.
#pragma once

#include <cstdint>
#include <vector>

#include "ConfigTexts.h"

namespace engine {
class Node;
}
namespace DataContract {
class StageInfo;
}
class ConfigurableNode;

// Three lists each of first drops and battle drops, one per stage group.
void FillDroplist(int stageId, std::vector<ObjectData>& regular, std::vector<std::vector<ObjectData>>& first,
                  std::vector<std::vector<ObjectData>>& battle);

struct DropIcon {
  int64_t id = 0;
  int64_t count = 0;     // shown for first drops only
  bool certain = false;  // a first drop: drawn with the 100% badge
};

// The icons of group `group`'s row, at most `maxCount`: the group's first
// drops while the group was never cleared (no record, TotalPlayed 0, or
// StarCnt <= group), then the other drops (regular and the group's battle
// drops) highest id first, each once, leaving out those the first drops
// already show.
std::vector<DropIcon> chooseDropIcons(const DataContract::StageInfo* record, int group, int maxCount,
                                      const std::vector<ObjectData>& regular,
                                      const std::vector<std::vector<ObjectData>>& first,
                                      const std::vector<std::vector<ObjectData>>& battle);

// Redraws "dropListContainer" of `layout` with the row of `group` for the
// stage at `stageIndex` of dungeon `dungeonId`. The layout carries its
// numbers in hidden controls: the width of "maxDropCount" (icons at most),
// of "dropItemMargin" (gap), the size of "d100Offset" (badge offset); its
// blocking layer "block" gives the priority the icons' menu goes ahead of.
void RefreshDroplist(int dungeonId, int stageIndex, int group, ConfigurableNode* layout,
                     const std::vector<ObjectData>& regular, const std::vector<std::vector<ObjectData>>& first,
                     const std::vector<std::vector<ObjectData>>& battle);
