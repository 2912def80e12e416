// Test fixture of the hub's tests: the player-state world with the loopback
// server (playtest::PlayServer), the game's package and built pictures on
// the search path, the hub's configuration values and dictionary texts, a
// hero of level 12 with empty pet, hero, equipment and evolution tables the
// tests fill, and helpers that enter the hub and pump its replies.
// Header-only; tests only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "MenuPanel.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "GameMainLayer.h"
#include "GameTables.h"
#include "HubFigures.h"
#include "InstalledService.h"
#include "PlayTestSupport.h"
#include "SpineAnimation.h"
#include "TableTestUtil.h"
#include "base/FileUtils.h"
#include "director/Director.h"

namespace hubtest {

// A battle figure as the hub sees it (the battle's own figure is not linked
// into the login's tests): a node whose skeleton is the character row's.
class StandInFigure : public engine::Node, public SpineAnimationProtocol {
public:
  // Null without the row or its skeleton.
  static StandInFigure* create(int characterId) {
    const auto* row = findRow(GameTables::current().characters, characterId);
    SpineAnimation* animation =
        row ? SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str()) : nullptr;
    if (!animation) return nullptr;
    return engine::createAutoreleasedWith<StandInFigure>([&](StandInFigure* figure) {
      if (!figure->init()) return false;
      animation->retain();
      figure->m_animation = animation;
      return true;
    });
  }
  ~StandInFigure() override {
    if (m_animation) m_animation->release();
  }
  SpineAnimation* GetSpineAnimation() override { return m_animation; }

private:
  SpineAnimation* m_animation = nullptr;  // retained
};

// The battle's figures: the pets' made on demand, the hero's made once from
// the hero's avatar and kept (retained) until released or the object goes.
class StandInFigures : public BattleService {
public:
  ~StandInFigures() override { releaseHeroFigure(); }
  engine::Node* createFigure(int characterId) override { return StandInFigure::create(characterId); }
  engine::Node* heroFigure() override {
    if (!m_hero) {
      m_hero = StandInFigure::create(static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().avatarid()));
      if (m_hero) m_hero->retain();
    }
    return m_hero;
  }
  void releaseHeroFigure() override {
    if (m_hero) m_hero->release();
    m_hero = nullptr;
  }

private:
  StandInFigure* m_hero = nullptr;
};

class HubWorld : public playtest::PlayServer {
public:
  HubWorld() : m_battle(InstalledService<BattleService>::install(&figures)) {
    engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
    files->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    files->addSearchPath(GAME_RESOURCES_DIR);
    config = {{2031, "5"},
              {2032, "10"},
              {2033, "20"},
              {2034, "30"},
              {2004, "120;0"},
              {2009, "1.0"},
              {3037, "5"},
              {5002, "10"},
              {9200, "10"},
              {3209, "12"},
              {1018, "fonts/numbers-24.fnt"},
              {1020, "fonts/numbers-22.fnt"},
              {2057, "0.3"},
              {2058, "2;4"},
              {2059, "1;3"}};
    global.configuration = [this](int id) {
      auto it = config.find(id);
      return it == config.end() ? std::string() : it->second;
    };
    dictionary[2027] = "Lv.%d";
    dictionary[2154] = "Lv %d";
    dictionary[1021] = "Quit?";
    tables.pets = tables::test::LoadRows<tables::PetTable>({});
    tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>({});
    tables.equips = tables::test::LoadRows<tables::EquipTable>({});
    tables.evolutionReq = tables::test::LoadRows<tables::EvolutionReqTable>({});
    // Every figure (the hero's avatar 0 and the pets' rows, whose avatar
    // is 0 unless a test sets one) uses the package's generic skeleton.
    tables.characters = tables::test::LoadRows<tables::CharacterTable>(
        {{{0, "0"}, {3, "figure.json"}, {4, "actor/figure.atlas"}, {5, "1"}, {6, "1"}, {9, "-1"}}});
    DataContract::CreatureBaseInfo* hero = play.m_userInfo.mutable_heroinfo();
    hero->set_id(FixtureWorld::kHeroId);
    hero->set_name("Hero");
    hero->set_avatarid(0);
    hero->set_level(12);
    hero->set_typeid_(1);
    play.m_nPvPMedal = play.m_nPvPCount = play.m_nTaskMedal = 0;  // no attribute call unless a test asks
    GameMenuLayer::MENU_PANE_OFFSET = kNoMenuPaneOffset;
    global.m_bMenuBarShown = true;
  }

  // A pet row of the tables.
  tables::PetTableRecord& petRow(int id) {
    auto row = std::make_unique<tables::PetTableRecord>();
    row->Id = id;
    row->Name = "Pet" + std::to_string(id);
    row->MaxLevel = 60;
    row->NextId = -1;
    tables::PetTableRecord& r = *row;
    tables.pets->records[id] = std::move(row);
    return r;
  }
  tables::EquipTableRecord& equipRow(int id, int slotType) {
    auto row = std::make_unique<tables::EquipTableRecord>();
    row->Id = id;
    row->EquipType = slotType;
    row->NextId = -1;
    for (auto& need : row->EvoReq) need.UpgradeReqItemId = -1;
    tables::EquipTableRecord& r = *row;
    tables.equips->records[id] = std::move(row);
    return r;
  }
  // A pet of the lineup (and of the all-pets list).
  DataContract::CreatureBaseInfo& lineupPet(uint64_t id, int typeId, int level) {
    addPet(id, typeId).set_level(static_cast<uint32_t>(level));
    DataContract::CreatureBaseInfo* pet = play.m_userInfo.add_petinfo();
    pet->set_id(id);
    pet->set_name("");
    pet->set_avatarid(0);
    pet->set_typeid_(static_cast<uint32_t>(typeId));
    pet->set_level(static_cast<uint32_t>(level));
    return *pet;
  }

  // Replaces the running scene with a new hub and runs one frame.
  GameMainLayer* enterHub() {
    driver.director()->replaceScene(GameMainLayer::scene());
    driver.frame();
    return hub();
  }
  GameMainLayer* hub() const {
    engine::Scene* running = driver.runningScene();
    return running ? dynamic_cast<GameMainLayer*>(running->getChildByTag(2)) : nullptr;
  }
  // Pumps until `n` more replies have been handled.
  bool more(size_t n) { return answered(replies.size() + n); }
  // Pumps until the reply to `method` has been handled (replies of other
  // calls may come before it, in any order).
  bool replyTo(const std::string& method) {
    return servertest::PumpWithServer(
        network, server, [&] { return asked(method); }, std::chrono::milliseconds(10000));
  }
  bool asked(const std::string& method) const {
    for (const std::string& r : replies)
      if (r == method) return true;
    return false;
  }
  bool called(const std::string& call) const {
    for (const std::string& c : screenCalls())
      if (c == call) return true;
    return false;
  }

  ~HubWorld() { InstalledService<BattleService>::install(m_battle); }

  std::map<int, std::string> config;
  StandInFigures figures;

private:
  BattleService* m_battle;
};

}  // namespace hubtest
