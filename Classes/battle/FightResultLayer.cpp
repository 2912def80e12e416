#include "FightResultLayer.h"

FightResultLayer* FightResultLayer::create() {
  return engine::createAutoreleased<FightResultLayer>();
}

bool FightResultLayer::init() {
  if (!engine::Layer::init()) return false;
  m_panel = engine::Node::create();
  m_panel->setContentSize(engine::Size(400, 300));
  addChild(m_panel);
  return true;
}
