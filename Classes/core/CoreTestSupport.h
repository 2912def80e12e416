// Test fixture of the core's rules: a fresh table holder, game state and
// player state installed for the fixture's lifetime, an empty dungeon list, a dictionary of the
// test's own texts, and a record of the lack-of-resource screens asked for.
// Header-only; tests only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "TableTestUtil.h"

namespace coretest {

using tables::test::LoadRows;
using tables::test::Row;

class CoreWorld {
public:
  CoreWorld() {
    GameTables::install(&tables);
    GameState::install(&state);
    CGamePlay::install(&play);
    setDictionaryLookup([this](int id) {
      auto it = dictionary.find(id);
      return it == dictionary.end() ? std::string() : it->second;
    });
    setLackResourceOpener([this](const LackResourceRequest& r) { lackCalls.push_back(r); });
    state.netMask = 0;
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
  }
  ~CoreWorld() {
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    setDungeonListRequester(nullptr);
    setStuntmanRequester(nullptr);
    setErrorHint(nullptr);
    setLackResourceOpener(nullptr);
    setDictionaryLookup(nullptr);
    CGamePlay::install(nullptr);
    GameState::install(nullptr);
    GameTables::install(nullptr);
  }
  CoreWorld(const CoreWorld&) = delete;
  CoreWorld& operator=(const CoreWorld&) = delete;

  // Configuration entries id -> text (the text is column 3).
  void setConfig(const std::map<int, std::string>& entries) {
    std::vector<Row> rows;
    for (const auto& [id, text] : entries) rows.push_back({{0, std::to_string(id)}, {3, text}});
    tables.config = LoadRows<tables::ConfigTable>(rows);
  }

  // Adds a hero attribute.
  // Sets the hero's attribute, replacing one the account already holds (a
  // second entry of one key would never be read).
  void heroAttr(DataContract::AttributeCodes code, float value) {
    for (auto& held : *play.m_userInfo.mutable_heroinfo()->mutable_attributes()) {
      if (held.key() == code) {
        held.set_value(value);
        return;
      }
    }
    auto* a = play.m_userInfo.mutable_heroinfo()->add_attributes();
    a->set_key(code);
    a->set_value(value);
  }
  float heroValue(DataContract::AttributeCodes code) const {
    return getAttribute(play.m_userInfo.heroinfo().attributes(), code);
  }
  void bagItem(int typeId, uint32_t count) {
    auto* item = play.m_bag.add_items();
    item->set_typeid_(static_cast<uint32_t>(typeId));
    item->set_count(count);
  }
  DataContract::CreatureBaseInfo& addPet(uint64_t id, int typeId) { return addPetTo(state.allPets, id, typeId); }
  // A level-1 pet of `typeId` with no name or avatar, at position 0.
  static DataContract::CreatureBaseInfo& addPetTo(DataContract::PetList& pets, uint64_t id, int typeId) {
    auto* pet = pets.add_pets();
    pet->set_id(id);
    pet->set_typeid_(static_cast<uint32_t>(typeId));
    pet->set_name("");
    pet->set_avatarid(0);
    pet->set_level(1);
    pet->set_position(0);
    return *pet;
  }

  GameTables tables;
  GameState state;
  CGamePlay play;
  std::map<int, std::string> dictionary;
  std::vector<LackResourceRequest> lackCalls;
};

}  // namespace coretest
