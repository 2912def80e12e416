// The fixtures of the game callbacks' tests: the object tables the routing
// cases name, a running scene over a fresh Global, and a Game server over
// real sockets on 127.0.0.1 answering the action-point and player-detail
// calls. Shared by the core's tests and the whole-game tests; each test
// builds its own and nothing outlives it. Game thread only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "GameCallbacks.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SceneTestSupport.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace callbackstest {

using namespace nettest;
using engine::Node;

// Rows of the item, equipment and pet tables the routing cases name.
inline void loadObjects(coretest::CoreWorld& world) {
  using coretest::Row;
  const std::string longText(400, 'w');
  std::vector<Row> items = {
      {{0, "1001"},
       {1, "Herb"},
       {3, "Material"},
       {14, "GameMainLayer/GoldIco.png"},
       {16, "A herb."},
       {18, "2"},
       {25, "Forest"},
       {26, "0"},
       {27, "-1"}},
      {{0, "1002"},
       {1, "Scroll"},
       {3, "Book"},
       {14, "GameMainLayer/GoldIco.png"},
       {16, longText},
       {18, "9"},
       {26, "0"},
       {27, "-1"}},
      {{0, "1003"}, {1, "Sword piece"}, {16, "Part of a sword."}, {26, "16"}, {27, "20001"}},
      {{0, "1004"}, {1, "Wolf piece"}, {16, "Part of a wolf."}, {26, "16"}, {27, "50002"}},
      {{0, "1005"}, {1, "Odd piece"}, {16, "Part of nothing."}, {26, "16"}, {27, "-1"}},
  };
  world.tables.items = coretest::LoadRows<tables::ItemTable>(items, 28);
  world.tables.equips = coretest::LoadRows<tables::EquipTable>(
      {{{0, "20001"}, {1, "Sword"}, {12, "GameMainLayer/GoldIco.png"}, {16, "1"}, {25, "2"}}}, 30);
  world.tables.pets = coretest::LoadRows<tables::PetTable>({{{0, "50001"}, {1, "Wolf"}}}, 40);
}

class CallbacksTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  CallbacksTest() : global(network) {
    Global::setShared(&global);
    screenCalls().clear();
    loadObjects(world);
  }
  ~CallbacksTest() override {
    GAME_CALLBACKS::setPendingAction(nullptr);
    Global::setShared(nullptr);
  }
  bool called(const std::string& call) const {
    return std::find(screenCalls().begin(), screenCalls().end(), call) != screenCalls().end();
  }
  InfoDialog* dialog() const {
    return dynamic_cast<InfoDialog*>(driver.runningScene()->getChildByTag(InfoDialog::kTag));
  }
  // A tapped icon: a node whose tag is the object id.
  static Node* iconWithId(int64_t id) {
    Node* node = engine::Node::create();
    node->setTag(id);
    return node;
  }

  NetworkManager network;
  Global global;
  coretest::CoreWorld world;
};

// What the test's Game server answers and was asked.
struct ApServer {
  DataContract::ErrorCodes error = DataContract::ERR_OK;
  uint32_t count = 0;
  std::vector<uint64_t> detailIds;
  std::vector<std::string> detailNames;
};

class ApGame : public GameResponder {
public:
  explicit ApGame(ApServer* state) {
    auto purchase = [state] {
      DataContract::BuyAPMsg r;
      r.set_error(state->error);
      r.set_diamond(70);
      r.set_binddiamond(5);
      r.set_actionpoint(120);
      r.set_count(state->count);
      return r;
    };
    Answer("BuyActionPoints", purchase);
    Answer("UpdateActionPointsInfo", purchase);
    auto details = [state] {
      DataContract::UserInfoMsg r;
      r.set_error(state->error);
      r.mutable_info()->mutable_heroinfo()->set_name("Other");
      FillRequiredDefaults(r);
      return r;
    };
    Answer("GetUserDetailInfo",
           [state, details](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& arg) {
             state->detailIds.push_back(arg.uuid());
             return details();
           });
    Answer("GetUserDetailInfoByName",
           [state, details](const DataContract::__RPC_Game_GetUserDetailInfoByName_ARG_string_name__& arg) {
             state->detailNames.push_back(arg.name());
             return details();
           });
  }
};

// A Game server over real sockets on 127.0.0.1 and the client's Game
// requester in Global.
class ServerCallbacksTest : public CallbacksTest {
protected:
  ServerCallbacksTest() : server(serverClock.AsClock()) {
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<ApGame>>(c, server, &state));
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    // The client side is Global's own network manager, which the proxy uses.
    network.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(network.GetSocket("Login&Game")->GetConnection(), global);
    // The replies counted are the calls' own: the lineup they open reads
    // the pet and equipment lists besides.
    network.RegisterRecievedCallback([this](bool reply, const char*, const char* method) {
      const std::string name = method ? method : "";
      if (reply && name != "GetAllPetsInfo" && name != "GetEquipmentList") ++replies;
    });
    global.showErrorHint = [this](int code) { errors.push_back(code); };
    world.heroAttr(DataContract::ActionPoints, 3);
    world.heroAttr(DataContract::BindedDiamond, 10);
    world.heroAttr(DataContract::Diamond, 100);
  }
  ~ServerCallbacksTest() override {
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // Until `count` replies in all reached their handlers.
  void answer(int count) {
    EXPECT_TRUE(PumpUntil(network, [&] {
      server.Run();
      return replies >= count;
    }));
  }

  SteppedClock serverClock;
  NetworkManager server;
  ApServer state;
  std::vector<std::unique_ptr<StubProxy<ApGame>>> peers;
  int replies = 0;
  std::vector<int> errors;
};

}  // namespace callbackstest
