#include "FightResultLayer.h"

FightResultLayer* FightResultLayer::create() {
  FightResultLayer* layer = new FightResultLayer;
  layer->init();
  layer->autorelease();
  return layer;
}

bool FightResultLayer::init() {
  if (!engine::Layer::init()) return false;
  m_panel = engine::Node::create();
  m_panel->setContentSize(engine::Size(400, 300));
  addChild(m_panel);
  return true;
}
