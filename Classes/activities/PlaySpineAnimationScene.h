// The intro scene of a new player: asks the formation, plays the opening
// story animation over a night backdrop with its music, then asks the
// dungeon list and starts the scripted first fight. Lives until the first
// fight replaces it; a reply error shows its hint and the scene stays. Reply
// handlers hold a weak handle, so an answer after the scene has gone does
// nothing to it. Game thread only.
#pragma once

#include "node/Scene.h"

namespace DataContract {
class FormationMsg;
class DungeonInfoMsg;
}  // namespace DataContract

// Configuration: the night backdrop's opacity (its low 8 bits).
constexpr int kIntroBackdropOpacityConfig = 1047;
// Funnel steps: the formation came, the animation ended.
constexpr int kIntroFormationStep = 650;
constexpr int kIntroAnimationEndStep = 660;
constexpr int kIntroBlockerPriority = -999;

class PlaySpineAnimationScene : public engine::Scene {
public:
  static PlaySpineAnimationScene* create();
  void onEnter() override;

  // The replies, public for tests.
  void onFormation(const DataContract::FormationMsg& reply);
  void onAnimationEnd();
  void onDungeonInfo(const DataContract::DungeonInfoMsg& reply);

private:
  bool m_asked = false;
};
