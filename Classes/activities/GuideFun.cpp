#include "GuideFun.h"

#include "Global.h"

std::map<int, std::function<void()>> GuideFun::m_StartFun;
std::map<int, std::function<bool()>> GuideFun::m_CheckFun;
std::map<int, int> GuideFun::m_GuideTypeToId;
int GuideFun::m_LimitActionPoint = 10;

void GuideFun::GuideFunInit() {
  m_GuideTypeToId.clear();
  const auto& table = Global::sharedGlobal()->m_pGuideTable;
  if (!table) return;
  for (const auto& [id, row] : table->records) m_GuideTypeToId[row->Type] = id;
}
