#include "PetScreens.h"

#include <string>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "Global.h"
#include "Script.h"
#include "ScreenCalls.h"

engine::Scene* EncyclopediaLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1004;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<EncyclopediaLayer>());
  return scene;
}

int64_t PetCell::s_uCurPetId[2] = {-1, -1};
PetCell::ChangePetFunc PetCell::s_pChangePetFunc = nullptr;

FosterLayer* FosterLayer::create() { return engine::createAutoreleased<FosterLayer>(); }

void FosterLayer::startFosterEffectAnim() {
  recordScreenCall("FosterLayer::startFosterEffectAnim");
  if (!m_pLayout) return;
  engine::Node* node = nullptr;
  try {
    node = m_pLayout->getByNameChain("petFoster.attributesNode");
  } catch (const GameException&) {
    return;
  }
  if (!node) return;
  Script::Instance().AddParameter("node", node);
  Script::Instance().Run("FosterAnim()");
}

PetEvolutionLayer* PetEvolutionLayer::create() { return engine::createAutoreleased<PetEvolutionLayer>(); }

void PetEvolutionLayer::handleSortEvent(PetSortType type) {
  recordScreenCall("PetEvolutionLayer::handleSortEvent " + std::to_string(static_cast<int>(type)));
}

engine::Scene* PetLayer::scene(int) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<PetLayer>(), 0, 2);
  return scene;
}
