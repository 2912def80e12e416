// Test support of the battle playback: the core fixture's tables with a
// small battle vocabulary (one figure row, a pet and a monster using it, two
// skills, a named buff, the configuration the playback reads), an engine
// test driver, a Global of the fixture's own, battle records read from the
// protobuf text fixtures beside the tests, and a battle scene playing the
// record with every display written down with the playback time at which it
// started.
//
// Header-only; tests only. Game thread only.
#pragma once

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleScreens.h"
#include "CoreTestSupport.h"
#include "FightHud.h"
#include "FightLayer.h"
#include "Global.h"
#include "NetworkManager.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"
#include "testing/TestDriver.h"

namespace battletest {

using tables::test::LoadRows;
using tables::test::Row;

// A record from a text fixture (DataContract::BattleMsg); fails the test when
// it does not parse.
// The fixtures' folder: "fixtures/" beside this header.
inline std::string fixturesDir() {
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/') + 1) + "fixtures/";
}

inline DataContract::BattleMsg loadRecord(const std::string& name) {
  std::ifstream in(fixturesDir() + name);
  std::stringstream text;
  text << in.rdbuf();
  DataContract::BattleMsg record;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text.str(), &record)) << name;
  return record;
}

inline DataContract::BattleMsg parseRecord(const std::string& text) {
  DataContract::BattleMsg record;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &record)) << text;
  return record;
}

// Skill 1001 runs to its target and strikes ("attack"); 1002 strikes from
// where the caster stands. Buff 7 is named "Guard", buff 8 has no name.
class BattleWorld : public coretest::CoreWorld {
public:
  explicit BattleWorld(engine::Size window = engine::Size(960, 640)) : driver(options(window)), global(network) {
    Global::setShared(&global);
    setConfig({{1601, "1.0"},
               {1602, "2.0"},
               {4001, "500"},
               {1033, "0.2"},
               {1034, "0.6"},
               {1011, "60"},
               {1012, "120;100"},
               {1013, "40"},
               {1014, "80"},
               {1015, "0.5"},
               {1045, "0.3"},
               {1510, "0.5"},
               {1031, "0.5"},
               {1036, "0.1"},
               {1016, "1000"},
               {1025, "0.5"},
               {1009, "10"},
               {1018, "fonts/none.fnt"},
               {1019, "fonts/none.fnt"},
               {1020, "fonts/none.fnt"},
               {1021, "fonts/none.fnt"},
               // The figure scale: 1.2 x 640 / 768, so figures stand at about scale 1.
               {1010, "1.2"}});
    tables.characters = LoadRows<tables::CharacterTable>({{{0, "1"},
                                                           {3, "figure.json"},
                                                           {4, "actor/figure.atlas"},
                                                           {5, "1"},
                                                           {6, "1"},
                                                           {9, "-1"},
                                                           {10, "60"},
                                                           {11, "180"},
                                                           {12, "10"}}});
    tables.pets = LoadRows<tables::PetTable>({{{0, "50001"}, {34, "1"}}});
    tables.monsters = LoadRows<tables::MonsterTable>({{{0, "100"}, {47, "1"}}, {{0, "101"}, {47, "77"}}});
    global.m_pSkillTable = LoadRows<tables::SkillTable>(
        {{{0, "1001"}, {4, "1"}, {12, "-1"}, {13, "-1"}, {18, "attack"}, {20, "-1"}, {21, "-1"}},
         {{0, "1002"}, {4, "0"}, {12, "-1"}, {13, "-1"}, {18, "cast"}, {20, "-1"}, {21, "-1"}}});
    global.m_pBuffTable =
        LoadRows<tables::BuffTable>({{{0, "7"}, {1, "Guard"}, {3, "1"}, {44, "0"}, {45, "-1"}, {47, "-1"}},
                                     {{0, "8"}, {44, "0"}, {45, "-1"}, {47, "-1"}}});
    // Global's own readers (the figure scale) read this world's configuration.
    global.configuration = [](int id) { return GameTables::current().configText(id); };
    global.m_fFightSpeed = 1.0f;
    global.m_bFightSettled = true;
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  ~BattleWorld() {
    // The battle layer empties Global's fighter slots when it goes, so it
    // goes while this world's Global is installed.
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame(0);
    driver.frame(0);
    FightLayer::hudFactory = nullptr;
    Global::setShared(nullptr);
  }

  static engine::TestDriver::Options options(engine::Size window) {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    o.frameSize = window;
    return o;
  }

  // Plays `record` in a new battle scene; the layer writes every display
  // into `trace` with the playback time in milliseconds.
  FightLayer* start(const DataContract::BattleMsg& record) {
    play.m_currentBattle = record;
    ++play.m_nBattleSeq;
    hud = nullptr;
    FightLayer::hudFactory = [this] {
      hud = BareFightHud::create();
      return hud;
    };
    engine::Scene* battle = FightLayer::scene();
    layer = static_cast<FightLayer*>(battle->getChildByTag(1));
    layer->onDisplay = [this](const std::string& line) { trace.push_back({nowMs(), line}); };
    layer->onFightOver = [this](FightLayer*) { ++fightsOver; };
    driver.director()->replaceScene(battle);
    driver.frame(0);
    return layer;
  }

  // Playback time: the engine time the scheduler has run, scaled.
  int nowMs() const { return static_cast<int>(played * 1000.0 + 0.5); }

  // Steps frames of `dt` real seconds until `seconds` of real time passed.
  void run(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) step(dt);
  }
  void step(float dt = 1.0f / 60) {
    played += dt * driver.scheduler()->getTimeScale();
    driver.frame(dt);
  }
  // Steps until the fight is over or `limit` real seconds passed.
  bool runToEnd(float limit = 120, float dt = 1.0f / 60) {
    for (float t = 0; t < limit && fightsOver == 0; t += dt) step(dt);
    return fightsOver > 0;
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& [at, line] : trace) out.push_back(line);
    return out;
  }
  // The times of the lines that begin with `prefix`.
  std::vector<int> timesOf(const std::string& prefix) const {
    std::vector<int> out;
    for (const auto& [at, line] : trace)
      if (line.rfind(prefix, 0) == 0) out.push_back(at);
    return out;
  }

  engine::TestDriver driver;
  NetworkManager network;
  Global global;
  engine::Scene* scene = nullptr;
  FightLayer* layer = nullptr;
  BareFightHud* hud = nullptr;
  std::vector<std::pair<int, std::string>> trace;
  int fightsOver = 0;
  double played = 0;
};

}  // namespace battletest
