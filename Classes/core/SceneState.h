// The global scene-state number: the hand-over between asynchronous replies
// and network hooks, which set it, and the screens' per-frame pollers, which
// read it. One instance, owned (retained) by Global. Game thread only.
#pragma once

#include <functional>

#include "base/Object.h"

namespace engine {
class Scene;
}

class SceneState : public engine::Object {
public:
  // The steps of the loading, login and game flows; the numbers are fixed
  // (screens and hooks compare them), the names list the ones in use.
  typedef int EnumSceneState;
  // The device-login steps 16 to 19 and 21 to 24 are the login pollers'.
  enum : int {
    kIdle = 0,
    kDirectoryRequested = 1,
    kDirectoryConnected = 2,
    kOpenLoginScreen = 3,  // login style other than 1
    kWaiting = 4,          // no poller acts
    kTablesLoaded = 5,
    kWaitingUniqueNumber = 6,
    kAskServerList = 7,
    kServerListReceived = 8,
    kStartResourceUpdate = 9,
    kResourceConnected = 9,
    kLoadTables = 10,
    kWaitingVersion = 11,
    kVersionReceived = 12,
    kGameServerRequested = 13,
    kGameServerConnected = 14,
    kSendBinding = 15,
    kWaitingUserInfo = 25,
    kUserInfoReceived = 26,
    kNoCharacter = 27,
    kCreateCharRequested = 28,
    kInGame = 29,
    kArchiveRequested = 30,
    kArchiveReceived = 31,
    kOpenLoginScreenAccount = 32,  // login style 1
    kAccountLoginSend = 36,
    kAccountLoginWaiting = 37,
    kAccountLoginSucceeded = 38,
    kAccountLoginFailed = 39,
    kBlacklistAfterLogin = 40,
    kChannelLoginShown = 42,
    kChannelLoginSucceeded = 43,
    kChannelLoginFailed = 44,
    kLoginStopped = 45,
  };

  // With a pending release; null when init fails.
  static SceneState* create();
  // State 0, scene = the running scene (none before the first one runs).
  bool init();
  void setSceneState(engine::Scene* scene, EnumSceneState state);
  EnumSceneState getCurSceneState() const { return m_eState; }

  // Told every value stored, in order, repeats included (a test's or a
  // host's trace); unset, nothing is told.
  std::function<void(EnumSceneState)> onChange;

  engine::Scene* m_pScene = nullptr;  // the scene that set the state; not retained
  EnumSceneState m_eState = 0;
};
