#include "LoginScreens.h"

#include "Global.h"
#include "ScreenCalls.h"

engine::Scene* LogoLayer1::scene() {
  recordScreenCall("LogoLayer1::scene");
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<LogoLayer1>());
  return scene;
}

SystemAnnouncementLayer* SystemAnnouncementLayer::create() {
  return engine::createAutoreleased<SystemAnnouncementLayer>();
}

void SystemAnnouncementLayer::setBGVisible(bool visible) {
  recordScreenCall(visible ? "SystemAnnouncementLayer::setBGVisible true" : "SystemAnnouncementLayer::setBGVisible false");
  m_bgVisible = visible;
}

CLogoLayer* CLogoLayer::create() {
  return engine::createAutoreleased<CLogoLayer>();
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
  scene->addChild(engine::createAutoreleased<GameMainLayer>(), 0, 2);
  return scene;
}
