// The loaded tables that the core's rules read, in one holder. The game-wide
// state owns one holder and replaces its tables as the table thread publishes
// them; until that state exists, start-up installs a holder here, and a test
// builds a fresh one from fixture rows and installs it for its own lifetime.
//
// A table slot may be empty (not loaded yet, or not needed by a test): every
// lookup through the holder then finds nothing, as for a missing row.
//
// Game thread only; the installed holder must outlive its installation.
#pragma once

#include <memory>
#include <string>

#include "ActivityTables.h"
#include "BattleTables.h"
#include "CampaignTables.h"
#include "ConfigTables.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "ShopTables.h"
#include "SkillTables.h"

struct GameTables {
  std::unique_ptr<tables::ConfigTable> config;
  std::unique_ptr<tables::StrFilterTable> strFilter;
  std::unique_ptr<tables::ItemTable> items;
  std::unique_ptr<tables::EquipTable> equips;
  std::unique_ptr<tables::PetTable> pets;
  std::unique_ptr<tables::PlayerExpTable> playerExp;
  std::unique_ptr<tables::EvolutionReqTable> evolutionReq;
  std::unique_ptr<tables::AttrPatternTable> attrPatterns;
  std::unique_ptr<tables::CurveTable> curves;
  std::unique_ptr<tables::VipTable> vip;
  std::unique_ptr<tables::ExchangeTable> exchanges;
  std::unique_ptr<tables::DungeonTable> dungeons;
  std::unique_ptr<tables::StageTable> stages;
  std::unique_ptr<tables::BattleTable> battles;
  std::unique_ptr<tables::TeamSkillTable> teamSkills;
  std::unique_ptr<tables::WorldBossTable> worldBosses;
  std::unique_ptr<tables::MainTaskTable> mainTasks;
  std::unique_ptr<tables::ActivityTable> activities;
  std::unique_ptr<tables::MonsterTable> monsters;
  std::unique_ptr<tables::CharacterTable> characters;
  std::unique_ptr<tables::LackResRedirectTable> lackRes;

  // The installed holder; an empty one when none is installed.
  static GameTables& current();
  // Installs `tables` (null: back to the empty holder).
  static void install(GameTables* tables);

  // The text of configuration entry `id`, "" when there is none; it lives
  // as long as the configuration table (copy it to keep it longer).
  const std::string& configText(int id) const;
};

// The record `id` of the table in `slot`, or null when the slot is empty or
// the table has no such row.
template <class Table>
auto findRow(const std::unique_ptr<Table>& slot, int id) -> decltype(tables::FindRecord(*slot, id)) {
  if (!slot) return nullptr;
  return tables::FindRecord(*slot, id);
}
