// Test fixture of the account and character-creation screens: the player
// fixture with the loopback server (playtest::PlayServer: Global, its server
// proxy on real ZeroMQ sockets on 127.0.0.1, an empty running scene), the
// configuration and dictionary texts the screens read (the dictionary text
// of id n is "text n" unless a test sets its own), and helpers to step
// frames while both sides are pumped. Header-only; tests only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "HintBox.h"
#include "NetworkHooks.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "SceneState.h"
#include "base/FileUtils.h"

namespace accounttest {

class AccountWorld : public ::testing::Test, public playtest::PlayServer {
public:
  AccountWorld() {
    // The package's layouts and the pictures the build writes.
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    config = {{1002, "95;38"}, {1030, "abcdefghijklmnopqrstuvwxyz0123456789_"}, {3000, "12"}, {4035, "0"}};
    global.configuration = [this](int id) {
      auto it = config.find(id);
      return it == config.end() ? std::string() : it->second;
    };
    global.dictionary = [this](int id) { return text(id); };
    // A server error shows its hint as Global::Init's hook shows it: these
    // tests read the hint the player sees.
    global.showErrorHint = [this](int code) {
      hints.push_back(code);
      HintBox::show(errorString(code, true), false, false);
    };
  }

  // The game's network hooks, so that a screen's own Connect gets its
  // server proxy (and scene state 14) as on the device; the chosen server
  // is the loopback server's game socket.
  void useHooks() {
    global.m_pNetworkHooks = std::make_unique<NetworkHooks>(global);
    global.m_pNetworkHooks->registerHooks();
    global.setServerNameAddr("Loopback", server.GameEndpoint(), 1);
  }
  // The dictionary text the screens show for `id`.
  std::string text(int id) const {
    auto it = dictionary.find(id);
    return it == dictionary.end() ? "text " + std::to_string(id) : it->second;
  }
  int state() const { return global.m_pSceneState->getCurSceneState(); }
  void setState(int value) { global.m_pSceneState->setSceneState(scene, value); }
  // The running scene's hint, or "" when none is up.
  static std::string hint() {
    HintBox* box = HintBox::current();
    return box ? box->getHint() : std::string();
  }
  // Frames of 1/60 s (the frame pump runs the client's network pass; the
  // server is polled before each) until `done` holds; false after 10 s of
  // wall-clock time, which only a lost reply takes.
  bool frameUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      server.Poll();
      driver.frame();
      if (done()) return true;
    }
    return false;
  }
  // Logs the proxy in on a channel account the server holds (without a
  // character when `withCharacter` is false).
  void loginChannel(const std::string& userId, bool withCharacter) {
    server.GetAccounts().AddChannelSession(userId, "session-" + userId);
    if (!withCharacter) server.GetAccounts().MarkWithoutCharacter("channel:" + userId);
    bool done = false;
    global.m_pServerProxy->LoginSVBySid(userId, "session-" + userId, 1,
                                        [&](const DataContract::ErrorCodes&) { done = true; }, {});
    servertest::PumpWithServer(network, server, [&] { return done; });
    replies.clear();
  }

  std::map<int, std::string> config;
};

}  // namespace accounttest
