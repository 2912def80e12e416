// The battle loading screen (screen 1006): waits for the pushed battle
// record to lie in CGamePlay's m_currentBattle, preloads its sounds and
// textures with a running figure showing the progress, and hands over to
// the battle scene. It goes back to the main hub 1 s after the push handler
// set loadFailed, 20 s after the record came without a hand-over, or 30 s
// after the screen appeared (that guard stays armed after the record came).
//
// The layer lives from FightLoadingLayer::scene until its scene is replaced;
// the texture completions and the guards are its own schedules and texture
// callbacks, dropped when it leaves (a completion after that does nothing).
// Game thread only; the textures load on the engine's loader thread.
#pragma once

#include <string>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class SpineAnimation;

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

// The page textures of the atlases the record's effects use, in order, with
// duplicates: the win, chest and level-up atlases first, then each skill's
// effect and bullet effects, then the effects of the buffs added. Atlases
// are read through SpineAnimation's shared atlas cache and stay cached.
std::vector<std::string> GetFightRequestImages(const DataContract::BattleMsg& record);

class FightLoadingLayer : public engine::Layer {
public:
  static constexpr int kScreenId = 1006;
  static constexpr int kTag = 1;  // in its scene
  static constexpr float kMainGuardSeconds = 30;
  static constexpr float kLoadGuardSeconds = 20;

  // Writes screen 1006; a scene holding a new layer with tag 1.
  static engine::Scene* scene();
  static FightLoadingLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  void beginLoad();
  void fillLoad();
  void load();
  void snyAddImage(float dt);
  void callBackLoading(engine::Object* texture);
  void updateLoadingBGColor(float progress);
  void callBackMainTimer(float dt);
  void callBackReplaceMainScene(float dt);
  void fillSoundFileSkill(int skillId);
  void fillCharImg(int characterId, int unused = 0);

  int loadedCount = 0;
  int totalCount = 0;
  std::vector<std::string> soundFiles;
  std::vector<std::string> imageFiles;
  int fillR = 255, fillG = 100, fillB = 100;
  bool imagesRequested = false;
  bool loadingStarted = false;
  bool loadFailed = false;             // set by the push handler for a record with an error
  SpineAnimation* runner = nullptr;    // child of the track
  engine::Sprite* track = nullptr;     // child
  engine::LayerColor* fill = nullptr;  // child of the track

private:
  void showProgress(float progress);
  void handOver();
  bool m_handedOver = false;
};
