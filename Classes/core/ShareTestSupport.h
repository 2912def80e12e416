// Test fixture of the share: a Game server on 127.0.0.1 answering the
// share report and today's tasks, a fresh Global over the client's manager
// with the share texts, the player's hero at level 10, and an empty scene
// running. Header-only; tests only; game thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CGamePlay.h"
#include "GameResponder.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "ScreenCalls.h"
#include "ShareApp.h"
#include "TableTestUtil.h"
#include "VendorSdk.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace sharetest {

using namespace nettest;

struct ShareServer {
  std::vector<std::string> calls;
};

// Both handlers keep the `state` pointer, not a copy, so the ShareServer must outlive each stub. A
// call is logged before its reply is built, so `calls` holds the requests in the order they were
// handled.
class ShareGame : public GameResponder {
public:
  explicit ShareGame(ShareServer* state) {
    Answer("ShareBLog", [state] {
      state->calls.push_back("ShareBLog");
      return DataContract::ERR_OK;
    });
    Answer("GetTodayQuonTask", [state] {
      state->calls.push_back("GetTodayQuonTask");
      DataContract::TaskListMsg reply;
      // Protobuf refuses to serialise a message whose required fields are unset, so the reply and
      // each added task are filled. The count is set last, so that 5 replaces whatever the filling
      // put there.
      FillRequiredDefaults(reply);
      FillRequiredDefaults(*reply.add_tasks());
      FillRequiredDefaults(*reply.add_tasks());
      reply.set_maxtaskcount(5);  // two of five tasks left
      return reply;
    });
  }
};

class ShareTest : public ::testing::Test {
protected:
  ShareTest() : server(serverClock.AsClock()), client(clientClock.AsClock()), global(client) {
    // Registered before Bind and Connect, so that the client's connection finds it in place. Each
    // connection gets its own stub, and all of them log to the one `state`.
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<ShareGame>>(c, server, &state));
    });
    // The wildcard lets the system choose a free port, so the client can only learn the address
    // from GetLastEndpoint after Bind.
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    client.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    // Adds 1 for a reply and 0 for anything else.
    client.RegisterRecievedCallback([this](bool reply, const char*, const char*) { replies += reply; });
    Global::setShared(&global);
    global.m_pServerProxy = std::make_unique<MyServerProxy>(client.GetSocket("Login&Game")->GetConnection(), global);
    // Reads `taskLevel` at each lookup, so a test may change it after construction.
    global.configuration = [this](int id) { return id == 4026 ? taskLevel : std::string(); };
    std::vector<tables::test::Row> rows{{{0, "7"}, {3, "battle"}, {4, "my code %s"}, {5, "lottery"}, {6, "pets"}}};
    global.m_pSharedSDKTable = tables::test::LoadRows<tables::SharedSDKTable>(rows);
    CGamePlay::install(&play);
    play.m_userInfo.mutable_heroinfo()->set_id(123456789);
    play.m_userInfo.mutable_heroinfo()->set_level(10);
    clearVendorSdkCalls();
    screenCalls().clear();
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
  }
  ~ShareTest() override {
    shareApp::getShareAppInstance()->releaseSnapshot();
    // The process-wide pointers lead to members of this fixture and are cleared before those
    // members are destroyed.
    CGamePlay::install(nullptr);
    Global::setShared(nullptr);
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // `n` is the total since construction, not a number of further replies. The server runs inside
  // the predicate because one thread plays both ends.
  void replied(int n) {
    EXPECT_TRUE(PumpUntil(client, [&] {
      server.Run();
      return replies >= n;
    }));
  }
  // True when, everything sent so far answered and handled, the server was
  // asked no more than n calls.
  bool noCallBeyond(size_t n) {
    // A drain that does not finish gives false, so a stalled exchange cannot pass for silence.
    const bool drained = Drain(
        {{[this]() -> ProxyBase* { return global.m_pServerProxy.get(); }, "Game", 1002}},
        [this] {
          client.Run();
          server.Run();
        },
        [this] { return static_cast<long>(state.calls.size()); });
    return drained && state.calls.size() <= n;
  }

  engine::TestDriver driver;
  // Declaration order matters: the managers are built from the clocks, and `global` from `client`.
  SteppedClock serverClock, clientClock;
  NetworkManager server, client;
  ShareServer state;
  std::vector<std::unique_ptr<StubProxy<ShareGame>>> peers;
  Global global;
  CGamePlay play;
  std::string taskLevel = "20";
  engine::Scene* scene = nullptr;
  int replies = 0;
};

}  // namespace sharetest
