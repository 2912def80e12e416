// Test support of the campaign screens: a running scene with a fresh Global
// and the core fixture's tables, a small campaign (dungeons 1, 2 and 1001
// with their stages) and helpers to put the player's dungeon list together.
// Header-only; tests only.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "CoreTestSupport.h"
#include "DungeonRowsTestSupport.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "NetworkManager.h"
#include "RecordHelpers.h"
#include "SceneTestSupport.h"
#include "ScreenCalls.h"
#include "WorldMapScene.h"
#include "MapLayer.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"

#include <functional>
#include <memory>

namespace campaigntest {

using coretest::LoadRows;
using coretest::Row;

class CampaignScene : public coretest::RunningScene {
public:
  // The shared Global is set before the tables and the static campaign state are filled in, and
  // the recorded screen calls are cleared, so a test sees just the calls made after this point.
  CampaignScene() : global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    world.tables.dungeons = LoadRows<tables::DungeonTable>({
        dungeonRow(1, 1, {101, 102, 103}, 300, 200, {2, 4, 6}),
        dungeonRow(2, 10, {201, 202}, 700, 400),
        dungeonRow(1001, 25, {1101}, 300, 200),
    });
    world.tables.stages = LoadRows<tables::StageTable>({
        stageRow(101, "01.Wood Path", 6, 5, 0, {true, true, true}),
        stageRow(102, "02.Marsh", 6, 5, 2, {true, true}),
        stageRow(103, "03.Den", 8, 5, 0, {true}),
        stageRow(201, "01.Gate", 8, 5, 0, {true}),
        stageRow(202, "02.Altar", 10, 5, 0, {true}),
        stageRow(1101, "01.Return", 12, 3, 3, {true}),
    });
    world.setConfig({{1029, "400"}, {1000, "120"}});
    world.heroAttr(DataContract::Level, 30);
    world.heroAttr(DataContract::ActionPoints, 50);
    // These texts keep their placeholder, so a test can check the number put into them: text 5084
    // given 4 reads "text5084 4".
    for (int id : {1000, 1001, 1012, 5084, 11064}) world.dictionary[id] = "text" + std::to_string(id) + " %d";
    for (int id : {1003, 1004, 1005, 2250}) world.dictionary[id] = "text" + std::to_string(id);
    world.dictionary[11061] = "text11061 %d/%d";
    resetMemory();
  }
  // The body runs before the members are destroyed, so the shared pointer is cleared while
  // `global` still exists.
  ~CampaignScene() {
    areaLinks().guide()->GuideEnd();
    resetMemory();
    Global::setShared(nullptr);
  }

  // These values are static and outlive a fixture. Constructor and destructor both reset them, so
  // that no test depends on what ran before it.
  static void resetMemory() {
    dezi::lastDifficulty = 0;
    dezi::lastDungeon = -1;
    dezi::lastDungeonCount = 0;
    dezi::lastStageCount = 0;
    dezi::lastStageOffset = dezi::kNoPosition;
    dezi::lastMapPosition = dezi::kNoPosition;
    WorldMapScene::m_PrevScene = 0;
    MapLayer::m_OldPosition = engine::Point(0, 0);
    MapLayer::m_bFirstTime = true;
  }

  // Lists dungeon `id` with the stage records (id, played, stars, total).
  DataContract::DungeonInfo& listDungeon(int id, int lastStage, const std::vector<std::vector<int>>& stages) {
    // Each call appends an entry; listing the same id twice leaves two in the cache.
    auto* d = dezi::dungeonInfoCache.info.add_info();
    d->set_id(static_cast<uint32_t>(id));
    d->set_laststage(lastStage);
    for (const auto& s : stages) {
      auto* info = d->add_info();
      info->set_id(static_cast<uint32_t>(s[0]));
      info->set_playedcnt(static_cast<uint32_t>(s[1]));
      info->set_starcnt(static_cast<uint32_t>(s[2]));
      info->set_totalplayed(static_cast<uint32_t>(s[3]));
      // The fifth number is optional: {101, 1, 3, 1} leaves the charge count unset, {101, 1, 3, 1,
      // 2} sets it to 2.
      if (s.size() > 4) info->set_chargecount(static_cast<uint32_t>(s[4]));
    }
    dezi::dungeonInfoCache.filled = true;
    // The reference points into the cache, so it must not be used after the list is cleared or
    // replaced.
    return *d;
  }

  // Sets a hero attribute the fixture gave.
  void setHero(DataContract::AttributeCodes code, float value) {
    // An attribute without an entry is not added; the call then changes nothing.
    for (auto& a : *world.play.m_userInfo.mutable_heroinfo()->mutable_attributes())
      if (a.key() == code) a.set_value(value);
  }

  // Compares the whole recorded string, such as "QibaoTowerLayer::refresh", at any place in the
  // list.
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  // An empty result stands for no open hint box as well as for a box without text.
  static std::string hint() { return HintBox::current() ? HintBox::current()->getHint() : ""; }

  WorldMapScene* openWorldMap() {
    WorldMapScene* map = WorldMapScene::create();
    driver.director()->replaceScene(map);
    driver.frame();
    return map;
  }

  // `network` is declared before `global` because Global's constructor takes it; destruction in
  // reverse order keeps it alive longer than `global`.
  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
};

// The campaign scene with a Game server on 127.0.0.1 that answers through
// `Game` (a GameResponder built from a State*), connected as the game's
// proxy. pumpUntil runs both ends until `done` holds.
template <class Game, class State>
class ServedCampaignScene : public CampaignScene {
public:
  ServedCampaignScene() : server(serverClock.AsClock()) {
    // Set before Bind, so that the first client to connect already gets its stub.
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<nettest::StubProxy<Game>>(c, server, &state));
    });
    // The wildcard lets the system choose a free port. Connect reads the real endpoint back from
    // the bound socket, so Bind has to come first.
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    network.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
  }
  // The client proxy and the server's stubs go first, while the connections, `state` and `global`
  // they were built on still exist.
  ~ServedCampaignScene() {
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // The server runs once before each check of `done`, so a single thread drives both ends.
  bool pumpUntil(const std::function<bool()>& done) {
    return nettest::PumpUntil(network, [&] {
      server.Run();
      return done();
    });
  }

  // The order matters: the server is built from the clock, and the stubs in `peers` point at
  // `server` and `state`, so they are declared last and destroyed first.
  nettest::SteppedClock serverClock;
  NetworkManager server;
  State state;
  std::vector<std::unique_ptr<nettest::StubProxy<Game>>> peers;
};

}  // namespace campaigntest
