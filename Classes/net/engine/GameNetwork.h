// Where the game gets its network manager: the process-wide NetworkManager
// (NetworkManager::Instance) with the engine's clock bridged in, so that
// reply time-outs, heartbeat and silence deadlines and timed events follow
// engine::Clock. In a test that is the TestDriver's ManualClock, and
// stepping frames drives them.
//
// The bridge lives here, in a library of its own beside game_net, so the
// framework itself depends on no engine: game_net takes any
// NetworkManager::Clock, and only this small library knows engine::Clock.
// The clock function reads engine::Clock on every call, so whichever clock
// source is installed at the time counts (each TestDriver installs a fresh
// one). Call GameNetwork on the game's thread; its first use is safe against
// concurrent first use, and it lives until the process exits.
#pragma once

#include "NetworkManager.h"

// A NetworkManager clock that reads engine::Clock::nowNanoseconds.
NetworkManager::Clock EngineNetworkClock();

// NetworkManager::Instance, its clock set to EngineNetworkClock on first use.
NetworkManager& GameNetwork();
