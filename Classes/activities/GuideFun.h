// The catalogue of tutorial guides: for every guide type a start function
// (finds the guide's first control on the hub and starts its first step
// through GuideManager) and a check function (whether the guide is due now),
// and the GuideTable row of each type. All static; the maps are filled once
// by GuideFunInit after the tables have loaded and never change after.
// Game thread only.
#pragma once

#include <functional>
#include <map>

class GuideFun {
public:
  // Maps each GuideTable row's type to its id (a later row of a type wins).
  static void GuideFunInit();

  static std::map<int, std::function<void()>> m_StartFun;
  static std::map<int, std::function<bool()>> m_CheckFun;
  static std::map<int, int> m_GuideTypeToId;
  // The action-point threshold of the dungeon guides.
  static int m_LimitActionPoint;
};
