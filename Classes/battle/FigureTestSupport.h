// Test fixture of the battle's figures, positions, bars and effects: an
// engine test driver over the game's package (the generic figure skeleton,
// the effect skeletons, layouts and the pictures the build writes) with an
// empty scene running, a fresh Global over its own network manager, and the
// demo tables of the package loaded into it (the battle's tables, the
// characters, heroes, pets, monsters, stages and configuration). A test
// changes a row through the table slots it names. Game thread only;
// header-only; tests only.
#pragma once

#include <string>

#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "TableTestUtil.h"

namespace figuretest {

// The demo table T of the package.
template <class T>
std::unique_ptr<T> DemoTable() {
  return tables::test::PackageTable<T>(GAME_RESOURCES_DIR);
}

class FigureWorld : public coretest::RunningScene {
public:
  FigureWorld() : global(network) {
    Global::setShared(&global);
    GameTables::install(&global.m_tables);
    GameState::install(&global.m_state);
    global.m_pConfigTable = DemoTable<tables::ConfigTable>();
    global.m_pCharacterTable = DemoTable<tables::CharacterTable>();
    global.m_pPlayerExpTable = DemoTable<tables::PlayerExpTable>();
    global.m_pPetTable = DemoTable<tables::PetTable>();
    global.m_pMonsterTable = DemoTable<tables::MonsterTable>();
    global.m_pDungeonTable = DemoTable<tables::DungeonTable>();
    global.m_pStageTable = DemoTable<tables::StageTable>();
    global.m_pSkillTable = DemoTable<tables::SkillTable>();
    global.m_pBuffTable = DemoTable<tables::BuffTable>();
    global.m_pBulletTable = DemoTable<tables::BulletTable>();
    global.m_pEffectTable = DemoTable<tables::EffectTable>();
    global.m_pEffectMountTable = DemoTable<tables::EffectMountTable>();
    global.m_pSpecEffectTable = DemoTable<tables::SpecEffectTable>();
    global.m_pMinionTable = DemoTable<tables::MinionTable>();
    global.m_pBattleTable = DemoTable<tables::BattleTable>();
  }
  ~FigureWorld() {
    GameState::install(nullptr);
    GameTables::install(nullptr);
    Global::setShared(nullptr);
  }

  NetworkManager network;
  Global global;
};

}  // namespace figuretest
