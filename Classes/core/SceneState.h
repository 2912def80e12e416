// The global scene-state number: the hand-over between asynchronous replies
// and network hooks, which set it, and the screens' per-frame pollers, which
// read it. One instance, owned (retained) by Global. Game thread only.
#pragma once

#include "base/Object.h"

namespace engine {
class Scene;
}

class SceneState : public engine::Object {
public:
  // The steps of the loading, login and game flows; the numbers are fixed
  // (screens and hooks compare them), the names list the ones in use.
  typedef int EnumSceneState;
  enum : int {
    kDirectoryConnected = 2,
    kResourceConnected = 9,
    kGameServerConnected = 14,
    kArchiveRequested = 30,
    kArchiveReceived = 31,
    kAccountLoginSucceeded = 38,
    kAccountLoginFailed = 39,
    kChannelLoginSucceeded = 43,
    kChannelLoginFailed = 44,
  };

  // With a pending release; null when init fails.
  static SceneState* create();
  // State 0, scene = the running scene (none before the first one runs).
  bool init();
  void setSceneState(engine::Scene* scene, EnumSceneState state);
  EnumSceneState getCurSceneState() const { return m_eState; }

  engine::Scene* m_pScene = nullptr;  // the scene that set the state; not retained
  EnumSceneState m_eState = 0;
};
