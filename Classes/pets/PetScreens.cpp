#include "PetScreens.h"

#include <string>

#include "ConfigurableNode.h"
#include "GameException.h"
#include "Global.h"
#include "Script.h"
#include "ScreenCalls.h"

DataContract::FormationInfo* FormationLayer::getFormationInfo() {
  static DataContract::FormationInfo* info = new DataContract::FormationInfo();
  return info;
}

void FormationLayer::saveFormation(int configId, const std::function<void()>&) {
  recordScreenCall("FormationLayer::saveFormation " + std::to_string(configId));
}

engine::Scene* EncyclopediaLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = 1004;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<EncyclopediaLayer>());
  return scene;
}

PetLineupLayer* PetLineupLayer::create(const DataContract::UserInfo& user, int mode, engine::Node* returnTo, int kind) {
  return engine::createAutoreleasedWith<PetLineupLayer>([&](PetLineupLayer* l) {
    if (!l->engine::Layer::init()) return false;
    l->m_user = user;
    l->m_nMode = mode;
    l->m_pReturnTo = returnTo;
    l->m_nKind = kind;
    return true;
  });
}

PetLineupLayer* PetLineupLayer::createWithPetTypeId(int petTypeId, engine::Node* returnTo, int mode, int kind) {
  return engine::createAutoreleasedWith<PetLineupLayer>([&](PetLineupLayer* l) {
    if (!l->engine::Layer::init()) return false;
    l->m_nPetTypeId = petTypeId;
    l->m_nMode = mode;
    l->m_pReturnTo = returnTo;
    l->m_nKind = kind;
    return true;
  });
}

void PetLineupLayer::resetTouchPriority() {
  recordScreenCall("PetLineupLayer::resetTouchPriority");
  if (getChildByTag(kBlockerTag)) return;
  engine::Layer* blocker = engine::Layer::create();
  blocker->setTouchPriority(-150);
  blocker->setTouchEnabled(true);
  addChild(blocker, -1, kBlockerTag);
}

PetSortType PetSortLayer::s_eSortType = kPetSortNone;

PetSortLayer* PetSortLayer::create() { return engine::createAutoreleased<PetSortLayer>(); }

bool PetSortLayer::init() { return engine::Layer::init(); }

void PetSortLayer::choose(PetSortType type) {
  s_eSortType = type;
  if (m_pDelegate) m_pDelegate->onPetSortSelected(type);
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

void PetEvolutionLayer::onPetSortSelected(PetSortType type) {
  recordScreenCall("PetEvolutionLayer::onPetSortSelected " + std::to_string(static_cast<int>(type)));
}

engine::Scene* PetLineupLayer::scene(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int flag) {
  engine::Scene* scene = engine::Scene::create();
  PetLineupLayer* layer = engine::createAutoreleasedWith<PetLineupLayer>([&](PetLineupLayer* l) {
    if (!l->engine::Layer::init()) return false;
    l->m_user = user;
    l->m_nMode = slot;
    l->m_pReturnTo = returnTo;
    l->m_nKind = flag;
    return true;
  });
  if (layer) scene->addChild(layer, 0, 2);
  return scene;
}

void PetLineupLayer::doNextAction(int code) {
  recordScreenCall("PetLineupLayer::doNextAction " + std::to_string(code));
}

engine::Scene* PetLayer::scene(int) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<PetLayer>(), 0, 2);
  return scene;
}
