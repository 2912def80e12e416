/*
 * Builds the bag, top-up and exchange scenes and runs the slot machine's lamps. The scene builders
 * put their layer at z-order 0, tag 1, where callers can look it up. The lamp state lives in
 * m_lit: updateLight fills it from the script and lampLit reads it back, so lampLit is only as
 * fresh as the last update.
 */
#include "ItemScreens.h"

#include <algorithm>
#include <string>

#include "ConfigurableNode.h"
#include "Global.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "Script.h"
#include "ScreenCalls.h"
#include "actions/ActionInstants.h"
#include "director/Director.h"
#include "node/NodeHandle.h"

engine::Scene* ShopBuyDiamondLayer::scene(int page) {
  engine::Scene* scene = engine::Scene::create();
  auto* layer = engine::createAutoreleased<ShopBuyDiamondLayer>();
  layer->m_page = page;
  scene->addChild(layer, 0, 1);
  return scene;
}

engine::Scene* PacketLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::Packet);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<PacketLayer>(), 0, 1);
  NoticeLayer::AddTo(scene);
  return scene;
}

CExchange* CExchange::GetSingletonPtr() {
  static CExchange* exchange = new CExchange();
  return exchange;
}

engine::Scene* CExchange::ExchangeInit() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::Layer::create());
  NoticeLayer::AddTo(scene);
  return scene;
}

SlotMachineLayer* SlotMachineLayer::create() { return engine::createAutoreleased<SlotMachineLayer>(); }

bool SlotMachineLayer::lampLit(int lamp) const {
  auto it = m_lit.find(lamp);
  return it != m_lit.end() && it->second;
}

// Without a layout no lamp is asked for, yet the counter still grows.
void SlotMachineLayer::updateLight(float) {
  for (int lamp = 0; lamp <= 17 && m_pLayout; ++lamp) {
    // The layout decides how many of the lamps exist: a probe, not a lookup
    // (a lookup would log each absent lamp every frame).
    if (!m_pLayout->getContext().count("lightNode" + std::to_string(lamp))) continue;
    // Lamp 3 at phase 0, state 0, time left -0.2 and counter 12 gives
    // "getLampState(3,0,0.000000,0.000000,12)": the time is held at 0 or above.
    std::string call = "getLampState(" + std::to_string(lamp) + "," + std::to_string(m_nPhase) + "," +
                       std::to_string(m_fState) + "," + std::to_string(std::max(m_fTimeLeft, 0.0f)) + "," +
                       std::to_string(m_nUpdateCounter) + ")";
    // Starting from 0 leaves the lamp dark if Run writes no result.
    int result = 0;
    Script::Instance().Run(call, result);
    m_lit[lamp] = result == 1;
  }
  ++m_nUpdateCounter;
}
