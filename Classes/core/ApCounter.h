// Action-point regeneration: asks the game server for the action-point
// state, then adds one point to the player every `duration` seconds up to
// the maximum, on timed events named `timerName` of the Global's network
// manager. A failed fetch is asked again after kRetryDelay, on the same
// timer name, so stopUpdateAp also stops the retries.
//
// getInstance is the shared Global's counter (Global::apCounter); tests
// build their own over their own Global, which must outlive it. Game
// thread only.
#pragma once

#include <chrono>
#include <string>

#include "node/Node.h"

class Global;

namespace DataContract {
class ActionPointMsg;
}

class ApCounter : public engine::Node {
public:
  // Reads `duration` from configuration 3008 (kept when not a positive
  // number of seconds).
  explicit ApCounter(Global& global);
  static ApCounter* getInstance();

  static int duration;  // seconds per point
  static int maxAp;     // taken at each start
  static const std::string timerName;
  static constexpr std::chrono::seconds kRetryDelay{10};

  // Takes the maximum, stops any regeneration and asks the server.
  void startUpdateAp();
  void stopUpdateAp();
  // One step: arms the next, then adds a point below the maximum.
  void updateAp();

private:
  void onActionPoint(const DataContract::ActionPointMsg& reply);

  Global& m_global;
};
