// The pets' state as the core sees it: the formation record the formation
// screens share, which the core fills from the server and reads when a team
// is sent, and the pet screen's red point redrawn from another area's
// screen. The pets area owns it and installs its service at start-up; while
// nothing is installed, this base class keeps a record of its own, which no
// screen sees.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

#include "DataContract1.pb.h"

namespace engine {
class Node;
}

class PetService {
public:
  virtual ~PetService() = default;
  // The current formation.
  virtual DataContract::FormationInfo& formation() { return m_formation; }
  // The lineup layer `lineup` (the player-lineup screen, ScreenId
  // PlayerLineup) goes on to the action of the hub's tip `tipBit`; the
  // default does nothing.
  virtual void lineupNextAction(engine::Node* /*lineup*/, int /*tipBit*/) {}
  // The pet screen (the running scene's child with its scene tag), when it
  // is up, redraws the red point of its fragment tab; the default does
  // nothing.
  virtual void refreshPetScreenRedPoint() {}

private:
  DataContract::FormationInfo m_formation;
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
PetService& petService();
// Installs `service`; null goes back to the default.
void installPetService(PetService* service);
