// The battle area's screens as the core's pushes reach them: the arena
// asks for its list again when the server reports a new ranking. The battle
// area installs its service at start-up; while nothing is installed, this
// base class answers: no arena is up, nothing refreshes.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

class BattleService {
public:
  virtual ~BattleService() = default;
  // The running arena (when it is the running scene) asks for the list it
  // shows again: the ranking, or the enemies list.
  virtual void refreshArena() {}
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
BattleService& battleService();
// Installs `service`; null goes back to the default.
void installBattleService(BattleService* service);
