// Test fixture of the player-state operations that reach the game-wide state,
// the screens and the server: the core fixture's tables and player state, an
// engine test driver with an empty scene running, a Global over the
// fixture's own network manager whose game state the rules read (so the
// cached reads answer from the same pets), its error hints written down, and
// the stand-in screens' records cleared.
//
// PlayServer adds the loopback server (devserver) on real ZeroMQ sockets on
// 127.0.0.1, Global's server proxy connected to it, and a few of its Game
// answers scripted.
// Header-only; tests only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DevServer.h"
#include "FixtureWorld.h"
#include "GameService.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "PetService.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace playtest {

// Counts the posts of one notification while it lives.
class NotificationCount : public engine::Object {
public:
  explicit NotificationCount(const char* name) {
    engine::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(NotificationCount::seen), name, nullptr);
  }
  ~NotificationCount() override { engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
  void seen(engine::Object*) { ++count; }
  int count = 0;
};

class PlayWorld : public coretest::CoreWorld {
public:
  PlayWorld() : global(network) {
    Global::setShared(&global);
    GameState::install(&global.m_state);
    global.m_state.netMask = 0;  // every cached read answers at once
    global.showErrorHint = [this](int code) { hints.push_back(code); };
    petService().formation().Clear();
    screenCalls().clear();
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  ~PlayWorld() {
    petService().formation().Clear();
    screenCalls().clear();
    Global::setShared(nullptr);
  }

  // A pet of the game state the rules read.
  DataContract::CreatureBaseInfo& addPet(uint64_t id, int typeId, uint32_t locked = 0) {
    DataContract::CreatureBaseInfo& pet = addPetTo(global.m_allPets, id, typeId);
    pet.set_locked(locked);
    return pet;
  }
  // The user info's lineup, in order (0: an empty place).
  void lineup(std::vector<uint64_t> ids) {
    for (uint64_t id : ids) {
      auto* pet = play.m_userInfo.add_petinfo();
      pet->set_id(id);
      pet->set_position(0);
    }
  }
  // The shared formation with one active list pair.
  void formation(int index, std::vector<int> positions, std::vector<uint64_t> ids) {
    DataContract::FormationInfo& f = petService().formation();
    f.Clear();
    f.set_index(index);
    for (int k = 0; k <= index; ++k) {
      auto* p = f.add_info();
      auto* i = f.add_pets();
      if (k != index) continue;
      for (int v : positions) p->add_items(v);
      for (uint64_t v : ids) i->add_ids(v);
    }
  }

  // Character rows on the package's generic figure skeleton, which the
  // figures then find below the package root.
  void figureRows(const std::vector<int>& ids) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    std::vector<tables::test::Row> rows;
    for (int id : ids)
      rows.push_back({{0, std::to_string(id)}, {3, "figure.json"}, {4, "actor/figure.atlas"}, {5, "1"}});
    tables.characters = tables::test::LoadRows<tables::CharacterTable>(rows);
  }

  engine::TestDriver driver;
  NetworkManager network;
  Global global;
  engine::Scene* scene = nullptr;
  std::vector<int> hints;
};

// What the loopback server answers beyond its fixture world, and what it
// was asked.
struct PlayScript {
  DataContract::ErrorCodes saveError = DataContract::ERR_OK;
  DataContract::ErrorCodes worldBossError = DataContract::ERR_OK;
  DataContract::ErrorCodes petsError = DataContract::ERR_OK;
  std::vector<DataContract::FormationInfo> saved;
  int formationQueries = 0;
  int worldBossQueries = 0;
};

class PlayServer : public PlayWorld {
public:
  PlayServer() {
    network.Connect("Login&Game", server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    network.RegisterRecievedCallback([this](bool reply, const char*, const char* method) {
      if (reply) replies.push_back(method);
    });
    // A first request makes the server learn this client; then its Game
    // provider takes the script's answers.
    global.m_pServerProxy->GetServerTime(0, [](const int64_t&) {}, {});
    EXPECT_TRUE(answered(1));
    replies.clear();
    GameService* game = server.GamePeer(0);
    if (!game) return;
    game->Answer("SaveFormation", [this](const DataContract::__RPC_Game_SaveFormation_ARG_FormationInfo_info__& a) {
      script.saved.push_back(a.info());
      return script.saveError;
    });
    game->Answer("GetFormation", [this] {
      ++script.formationQueries;
      return server.GetFixture().FormationReply();
    });
    game->Answer("GetWorldBossInfo", [this] {
      ++script.worldBossQueries;
      DataContract::WorldBossInfoMsg reply;
      reply.set_error(script.worldBossError);
      return reply;
    });
    game->Answer("GetAllPetsInfo", [this] {
      DataContract::PetListMsg reply = server.GetFixture().PetListReply();
      reply.set_error(script.petsError);
      return reply;
    });
  }
  ~PlayServer() { global.m_pServerProxy.reset(); }

  // Pumps both sides until `n` replies in all have been handled.
  bool answered(size_t n, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    return servertest::PumpWithServer(
        network, server, [&] { return replies.size() >= n; }, limit);
  }
  // Pumps both sides until every call sent so far has been answered and
  // handled, for checks that nothing more comes (servertest::DrainWithServer).
  bool settled() {
    return servertest::DrainWithServer(network, server, global, [this] { return static_cast<long>(replies.size()); });
  }

  DevServer server;
  PlayScript script;
  std::vector<std::string> replies;
};

}  // namespace playtest
