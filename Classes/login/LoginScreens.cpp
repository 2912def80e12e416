#include "LoginScreens.h"

#include "Global.h"
#include "ScreenCalls.h"

engine::Scene* LogoLayer1::scene() {
  recordScreenCall("LogoLayer1::scene");
  engine::Scene* scene = engine::Scene::create();
  LogoLayer1* layer = new LogoLayer1;
  layer->init();
  layer->autorelease();
  scene->addChild(layer);
  return scene;
}

SystemAnnouncementLayer* SystemAnnouncementLayer::create() {
  SystemAnnouncementLayer* layer = new SystemAnnouncementLayer;
  layer->init();
  layer->autorelease();
  return layer;
}

void SystemAnnouncementLayer::setBGVisible(bool visible) {
  recordScreenCall(visible ? "SystemAnnouncementLayer::setBGVisible true" : "SystemAnnouncementLayer::setBGVisible false");
  m_bgVisible = visible;
}

CLogoLayer* CLogoLayer::create() {
  CLogoLayer* layer = new CLogoLayer;
  layer->init();
  layer->autorelease();
  return layer;
}

void CLogoLayer::setAnnouncement(SystemAnnouncementLayer* layer) {
  if (m_announcement) m_announcement->removeFromParent();
  m_announcement = layer;
  if (layer) addChild(layer);
}

engine::Scene* GameMainLayer::scene() {
  recordScreenCall("GameMainLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1010;
  engine::Scene* scene = engine::Scene::create();
  GameMainLayer* layer = new GameMainLayer;
  layer->init();
  layer->autorelease();
  scene->addChild(layer, 0, 2);
  return scene;
}
