/*
 * Hands out the shared NetworkManager; a static's initialiser sets its clock, so that happens
 * once, before GameNetwork first returns.
 */
#include "GameNetwork.h"

#include "base/Clock.h"

NetworkManager::Clock EngineNetworkClock() {
  return [] { return engine::Clock::nowNanoseconds(); };
}

NetworkManager& GameNetwork() {
  static NetworkManager& manager = []() -> NetworkManager& {
    NetworkManager& instance = NetworkManager::Instance();
    instance.SetClock(EngineNetworkClock());
    return instance;
  }();
  return manager;
}
