// The two visual pieces of the pet upgrade screen (PetUpGradeLayer):
// CPetUpGradeWaitLayer, the left panel that shows the target pet and, while
// materials are chosen, previews the level it reaches, the experience fed
// and five attributes before and after, with an experience bar that runs
// (wrapping through full or empty when a level is crossed); and
// PetUpgradeAnimation, the full-screen level-up animation after a
// successful upgrade, which applies the result on the screen when it ends or
// is touched, once.
//
// The flowing light of the animation is drawn over the whole model: the
// engine compiles no shaders, so the mask that keeps it on the model's
// pixels is not applied.
//
// Both are engine nodes owned by their parent (the upgrade screen's layer,
// which the animation must be added to). Game thread only.
#pragma once

#include "DataContract1.pb.h"
#include "UpgradeRules.h"
#include "node/Layer.h"

class CCProgerssBar;
class ConfigurableNode;
class PetUpGradeLayerDataSource;
class SpineAnimation;
namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class CPetUpGradeWaitLayer : public engine::Node {
public:
  // Null when the layout cannot be built. `index` -1: no pet.
  static CPetUpGradeWaitLayer* create(const engine::Size& size, int index);
  ~CPetUpGradeWaitLayer() override;

  // Shows the cached pet at `index` (-1: none). Adds a new bar each time.
  void refresh(int index);
  // The preview: `level` reached, `gain` of experience, the bar at
  // `fraction` of that level's need.
  void SetPetUpGrade(int level, int gain, float fraction);
  // An upgraded pet's card as the new current state (the bar stays).
  void SetPetUpGradeInfo(const DataContract::CreatureBaseInfo& card);
  void PetValue();
  void SetPetValue(int oldHp, int newHp, int oldPhyAtt, int newPhyAtt, int oldPhyDef, int newPhyDef, int oldMagAtt,
                   int newMagAtt, int oldMagDef, int newMagDef);
  void ExpBarGrow(float dt);

  ConfigurableNode* layout() const { return m_pLayout; }
  CCProgerssBar* bar() const { return m_pBar; }
  engine::LabelTTF* gainLabel() const { return m_pGain; }
  const petupgrade::ExpBar& barState() const { return m_bar; }
  const DataContract::CreatureBaseInfo& pet() const { return m_pet; }

private:
  bool init(const engine::Size& size, int index);
  // The five attributes of the shown pet at `level`.
  void valuesAt(int level, int (&values)[5]) const;

  ConfigurableNode* m_pLayout = nullptr;  // a child
  DataContract::CreatureBaseInfo m_pet;
  engine::Node* m_pDetails = nullptr;  // in the layout
  engine::LabelTTF* m_pGain = nullptr;
  CCProgerssBar* m_pBar = nullptr;
  petupgrade::ExpBar m_bar;
};

class PetUpgradeAnimation : public engine::Layer {
public:
  static constexpr int kTouchPriority = -130;
  // Null when initialisation fails. `source` is the upgrade screen's data
  // source (not owned), giving the target.
  static PetUpgradeAnimation* create(PetUpGradeLayerDataSource* source);
  ~PetUpgradeAnimation() override;

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  // The second stage, after the rotating effect.
  void updateRotateEnd();
  // Applies the upgrade on the parent screen (once) and leaves.
  void finish();

private:
  bool init(PetUpGradeLayerDataSource* source);

  PetUpGradeLayerDataSource* m_pSource = nullptr;
  engine::Node* m_pModel = nullptr;   // a child
  engine::Node* m_pEffect = nullptr;  // the flowing light, a child while it plays
  bool m_bApplied = false;
};
