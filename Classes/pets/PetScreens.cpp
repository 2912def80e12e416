/*
 * Builds the encyclopedia and foster scenes, creates the decompose layer and starts the foster
 * animation script. A scene here is a new engine scene with one layer added to it. The foster and
 * decompose entries record their call first, while the encyclopedia stores its screen id in
 * Global.
 */
#include "PetScreens.h"

#include <string>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "Global.h"
#include "Navigator.h"
#include "Script.h"
#include "ScreenCalls.h"

engine::Scene* EncyclopediaLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::Encyclopedia);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<EncyclopediaLayer>());
  return scene;
}

FosterLayer* FosterLayer::create() { return engine::createAutoreleased<FosterLayer>(); }

engine::Scene* FosterLayer::scene(const DataContract::CreatureBaseInfo& creature) {
  recordScreenCall("FosterLayer::scene " + std::to_string(creature.id()));
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(create());
  return scene;
}

void FosterLayer::startFosterEffectAnim() {
  recordScreenCall("FosterLayer::startFosterEffectAnim");
  if (!m_pLayout) return;
  engine::Node* node = nullptr;
  // A name chain that can't be resolved ends in the same quiet return as a null node: the screen
  // just stays without its animation.
  try {
    node = m_pLayout->getByNameChain("petFoster.attributesNode");
  } catch (const GameException&) {
    return;
  }
  if (!node) return;
  // Added before Run, so that the script has the node when FosterAnim() starts.
  Script::Instance().AddParameter("node", node);
  Script::Instance().Run("FosterAnim()");
}

DecomposeDataLayer* DecomposeDataLayer::create(int decomposeType) {
  recordScreenCall("DecomposeDataLayer::create " + std::to_string(decomposeType));
  return engine::createAutoreleased<DecomposeDataLayer>();
}
