/*
 * Rebuilds Global's lookup containers from freshly loaded tables and rewrites one-digit character
 * skins in the table itself. Each container is cleared before its table slot is checked, so an
 * empty slot leaves no entries from an earlier load. The talent index comes last and reads two
 * tables: the configuration row gives the excluded pet ids, which then filter the walk over the
 * pets.
 */
#include "DerivedIndexes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Global.h"
#include "SplitFields.h"
#include "TableLoad.h"

namespace {

constexpr int kCompositionExclusionConfig = 9001;

// A field that is no number still takes its place as 0: "5;6;x;7" gives 5, 6, 0, 7.
std::vector<int> integers(const std::string& text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (const std::string& part : SplitFields(text, ';')) out.push_back(std::atoi(part.c_str()));
  return out;
}

}  // namespace

void afterLoadTables(LoadedTables& t, Global& g) {
  // "5" becomes "05", while "12", "a" and an empty skin stay; a second run changes nothing.
  if (t.m_pCharacterTable)
    for (auto& [id, record] : t.m_pCharacterTable->records)
      if (record->Skin.size() == 1 && std::isdigit(static_cast<unsigned char>(record->Skin[0])))
        record->Skin = "0" + record->Skin;

  g.m_vecEncyclopediaPets.clear();
  if (t.m_pPetTable)
    for (const auto& [id, record] : t.m_pPetTable->records)
      if (record->Order >= 0) g.m_vecEncyclopediaPets.push_back(record->Id);

  g.m_mapSkillDelay.clear();
  if (t.m_pSkillDelayTable)
    for (const auto& [id, record] : t.m_pSkillDelayTable->records)
      g.m_mapSkillDelay.emplace(record->CharID + record->ActionName, record->SkillDelay);  // first row wins

  g.m_mapShopExchanges.clear();
  if (t.m_pShopTable)
    for (const auto& [id, record] : t.m_pShopTable->records) g.m_mapShopExchanges[record->Id] = integers(record->Data);

  g.m_mapNextDungeons.clear();
  if (t.m_pDungeonTable)
    for (const auto& [id, record] : t.m_pDungeonTable->records)
      if (record->Stages[0] != -1 && record->PreDungeon != -1)
        g.m_mapNextDungeons[record->PreDungeon].push_back(record->Id);

  g.m_mapEquipComposition.clear();
  std::vector<int> excluded;
  if (t.m_pConfigTable) {
    auto it = t.m_pConfigTable->records.find(kCompositionExclusionConfig);
    if (it != t.m_pConfigTable->records.end()) excluded = integers(it->second->Data);
  }
  if (t.m_pPetTable)
    for (const auto& [id, record] : t.m_pPetTable->records) {
      // Only pets with no evolution behind them are listed.
      if (record->EvolutionTimes != 0) continue;
      if (std::find(excluded.begin(), excluded.end(), record->Id) != excluded.end()) continue;
      // -1 marks an unused group; a pet is listed once for each used one.
      for (const auto& group : record->EquipTalentPetConfig)
        if (group.EquipTalentId != -1)
          g.m_mapEquipComposition[group.EquipTalentId].push_back(
              {record->Id, group.EquipTalentDesc, group.EquipTalentBuffId});
    }
}
