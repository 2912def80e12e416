// Test support of the login screens' tests: an engine test driver over the
// game's package (tables, layouts, the pictures the build writes), the
// loopback server (devserver) on real ZeroMQ sockets on 127.0.0.1, a fresh
// Global over its own network manager with the configuration and dictionary
// loaded and its peer-connected hook in place, the directory connected, the
// server list taken from the server, and a fake channel SDK that records
// its calls and, when told to, reports a login. Both sides run on the
// driver's manual clock; frames step it. Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AndroidInterface.h"
#include "DevServer.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkHooks.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "VendorSdk.h"
#include "base/Clock.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace logintest {

inline std::int64_t engineNow() { return engine::Clock::nowNanoseconds(); }

inline engine::TestDriver::Options driverOptions() {
  engine::TestDriver::Options o;
  o.packageRoot = GAME_RESOURCES_DIR;
  return o;
}

inline DevServer::Options serverOptions() {
  DevServer::Options o;
  o.clock = engineNow;
  return o;
}

class LoginWorld {
public:
  // The channel account the fake SDK logs in with.
  static constexpr const char* kChannelUser = "sorvi-7";
  static constexpr const char* kChannelSession = "session-42";

  LoginWorld() : driver(driverOptions()), network(engineNow), server(serverOptions()), global(network), hooks(global) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    Global::setShared(&global);
    screenCalls().clear();
    clearVendorSdkCalls();
    global.PreLoadTable();
    setDictionaryLookup([this](int id) {
      const auto* row = findRow(global.m_pDictionaryTable, id);
      return row ? row->Text : std::string();
    });
    global.configuration = [this](int id) {
      const auto* row = findRow(global.m_pConfigTable, id);
      return row ? row->Data : std::string();
    };
    global.showErrorHint = [this](int code) { hints.push_back(code); };
    network.OnPeerConnected([this](const std::string& name, Connection* c) { hooks.onPeerConnected(name, c); });
    network.RegisterSendCallback(
        [this](bool, const char* service, const char* method) { sent.push_back(std::string(service) + " " + method); });
    server.GetAccounts().AddChannelSession(kChannelUser, kChannelSession);
    SorviHelper::setFakeSdk([this](const std::string& call) {
      sdkCalls.push_back(call);
      if (call == "login" && sdkAccepts >= 0) pendingSdkLogin = true;
    });
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    driver.frame();
    network.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  }
  ~LoginWorld() {
    SorviHelper::setFakeSdk(nullptr);
    global.m_pServerProxy.reset();
    global.m_pDirectoryProxy.reset();
    setDictionaryLookup(nullptr);
    screenCalls().clear();
    Global::setShared(nullptr);
  }
  LoginWorld(const LoginWorld&) = delete;
  LoginWorld& operator=(const LoginWorld&) = delete;

  int state() const { return global.m_pSceneState->getCurSceneState(); }
  void setState(int s) { global.m_pSceneState->setSceneState(driver.runningScene(), s); }

  // One pass of both sides: the server, the client's network pass, the fake
  // SDK's pending report and one engine frame (the pollers). The frame has
  // no duration, so no reply time-out runs out while a test waits on real
  // sockets.
  void step() {
    server.Poll();
    network.Run();
    if (pendingSdkLogin) {
      pendingSdkLogin = false;
      global.SorviSDKLogin(true, kChannelUser, sdkAccepts > 0 ? kChannelSession : "forged");
    }
    driver.frame(0);
  }
  // Passes until `done` holds; false when 10 s of real time did not bring
  // it (a loaded machine can starve a peer for seconds).
  bool stepUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Passes until what was sent on both connections has been answered and
  // handled and nothing moved during a last round (nettest::Drain), for
  // checks that nothing more happens.
  void settle() {
    ASSERT_TRUE(nettest::Drain(
        servertest::SessionProbes(global), [this] { step(); },
        [this] { return static_cast<long>((sent.size() * 100 + hints.size()) * 100) + state(); }));
  }
  bool reachState(int s) {
    return stepUntil([&] { return state() == s; });
  }
  // The server's list for the client, as the loading scene keeps it.
  void takeServerList() {
    bool got = false;
    global.m_pDirectoryProxy->GetServerList("1.0.0",
                                            [&](const ServerList& list) {
                                              global.m_serverList.Clear();
                                              for (const auto& entry : list.servers())
                                                if (entry.name() != "Resource" && entry.name() != "Announcement")
                                                  *global.m_serverList.add_servers() = entry;
                                              got = true;
                                            },
                                            {});
    EXPECT_TRUE(stepUntil([&] { return got; }));
  }
  bool calledScreen(const std::string& call) const {
    for (const std::string& c : screenCalls())
      if (c == call) return true;
    return false;
  }
  int countSent(const std::string& call) const {
    int n = 0;
    for (const std::string& s : sent) n += s == call;
    return n;
  }

  engine::TestDriver driver;
  NetworkManager network;
  DevServer server;
  Global global;
  NetworkHooks hooks;
  engine::Scene* scene = nullptr;
  std::vector<int> hints;
  std::vector<std::string> sent;
  std::vector<std::string> sdkCalls;
  // The fake SDK's answer to a login: 1 a session the server issued, 0 a
  // session it refuses, -1 no report at all.
  int sdkAccepts = 1;
  bool pendingSdkLogin = false;
};

}  // namespace logintest
