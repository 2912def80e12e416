// Rows of the dungeon and stage tables for the tests of any library that
// plays on a campaign (the campaign's screens, the battle's missions), in
// namespace campaigntest. Header-only; tests only.
#pragma once

#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace campaigntest {

using coretest::LoadRows;
using coretest::Row;

// A dungeon row: id, level, its stages (ended by -1), the flag position and
// the star prizes' thresholds (-1: none) and first award text.
inline Row dungeonRow(int id, int level, std::vector<int> stages, int x, int y,
                      std::vector<int> prizes = {-1, -1, -1}) {
  Row r{{0, std::to_string(id)},
        {1, "Dungeon " + std::to_string(id)},
        {2, "About " + std::to_string(id)},
        {4, std::to_string(level)}};
  stages.push_back(-1);
  for (int k = 0; k < 128; ++k)
    r[5 + k] = std::to_string(k < static_cast<int>(stages.size()) ? stages[static_cast<size_t>(k)] : -1);
  r[133] = std::to_string(x);
  r[134] = std::to_string(y);
  for (int k = 0; k < 3; ++k) {
    r[145 + 4 * k] = std::to_string(prizes[static_cast<size_t>(k)]);
    if (prizes[static_cast<size_t>(k)] != -1)
      r[146 + 4 * k] = "G2000" + std::to_string(k + 1) + ":0:" + std::to_string(k + 1);
  }
  return r;
}

// A stage row: id, name, cost, runs and purchases a day, enabled groups.
inline Row stageRow(int id, const std::string& name, int cost, int runs, int buys, std::vector<bool> groups) {
  Row r{{0, std::to_string(id)},      {1, name},
        {2, "Portrait/boss_101.png"}, {6, std::to_string(runs)},
        {7, std::to_string(buys)},    {9, std::to_string(cost)}};
  for (int k = 0; k < 5; ++k) r[54 + k] = "-1";
  for (int g = 0; g < 3; ++g) {
    r[72 + 5 * g] = groups.size() > static_cast<size_t>(g) && groups[static_cast<size_t>(g)] ? "1" : "0";
    r[74 + 5 * g] = "-1";
  }
  return r;
}

}  // namespace campaigntest
