// The session flows' fixture: a fresh Global whose network manager and
// loopback server run on the engine driver's manual clock, over real ZeroMQ
// sockets on 127.0.0.1, with the sent calls and shown hints recorded. Shared
// by the core's tests and the whole-game tests; each test builds its own.
// Game thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServer.h"
#include "Global.h"
#include "MD5.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "SceneState.h"
#include "ScreenCalls.h"
#include "ServerTestSupport.h"
#include "Session.h"
#include "base/Clock.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace sessiontest {

inline std::int64_t engineNow() { return engine::Clock::nowNanoseconds(); }

inline DevServer::Options serverOptions() {
  DevServer::Options o;
  o.clock = engineNow;
  return o;
}

class SessionFlowTest : public ::testing::Test {
protected:
  SessionFlowTest() : m_network(engineNow), m_server(serverOptions()), m_global(m_network) {
    Global::setShared(&m_global);
    screenCalls().clear();
    m_global.showErrorHint = [this](int code) { m_hints.push_back(code); };
    m_global.m_nServerId = 1;
    m_global.m_strServerName = "Loopback";
    m_network.RegisterSendCallback([this](bool, const char* service, const char* method) {
      m_sent.push_back(std::string(service) + " " + method);
    });
    m_server.GetAccounts().AddUser("ann", md5Pwd("hunter2"));
    m_server.GetAccounts().AddChannelSession("用户7", "sess-\xF0\x9F\x98\x80-42");
    m_driver.director()->runWithScene(engine::Scene::create());
    m_driver.frame();
    connect();
  }
  ~SessionFlowTest() override {
    m_global.m_pServerProxy.reset();
    Global::setShared(nullptr);
  }

  void connect() {
    m_network.Connect("Login&Game", m_server.GameEndpoint(), ZMQ_DEALER, false, "Simple");
    m_global.m_pServerProxy =
        std::make_unique<MyServerProxy>(m_network.GetSocket("Login&Game")->GetConnection(), m_global);
  }
  int state() const { return m_global.m_pSceneState->getCurSceneState(); }
  bool pump(const std::function<bool()>& done) {
    return nettest::PumpUntil(m_network, [&] {
      m_server.Poll();
      return done();
    });
  }
  // Until the scene state leaves `from`.
  bool awaitState(int from) {
    return pump([&] { return state() != from; });
  }
  // Both sides until what was sent has been answered and handled, for what
  // nobody waits on.
  void settle() {
    ASSERT_TRUE(servertest::DrainWithServer(m_network, m_server, m_global,
                                            [this] { return static_cast<long>(m_sent.size()) * 100 + state(); }));
  }

  engine::TestDriver m_driver;
  NetworkManager m_network;
  DevServer m_server;
  Global m_global;
  std::vector<int> m_hints;
  std::vector<std::string> m_sent;
};

}  // namespace sessiontest
