#include "LoginScreens.h"

#include <algorithm>
#include <string>

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "text/Label.h"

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

void CLogoLayer::onError(const char* text) {
  std::lock_guard<std::mutex> lock(m_errorLock);
  m_error = text ? text : "";
  m_failed = true;
}

std::string CLogoLayer::updateError() const {
  std::lock_guard<std::mutex> lock(m_errorLock);
  return m_error;
}

engine::Scene* LoadingLayer::scene() {
  recordScreenCall("LoadingLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1012;
  // Every way back here ends the session.
  Global::sharedGlobal()->onLogout();
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::Layer::create(), 0, 0);
  scene->addChild(CLogoLayer::create(), 0, 1);
  scene->addChild(engine::createAutoreleased<LoadingLayer>(), 0, 2);
  return scene;
}

engine::Scene* GameMainLayer::scene() {
  recordScreenCall("GameMainLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1010;
  engine::Scene* scene = engine::Scene::create();
  auto* hub = engine::createAutoreleased<GameMainLayer>();
  engine::Node* inner = engine::Node::create();
  engine::Node* chatMark = engine::Node::create();
  chatMark->setVisible(false);
  inner->addChild(chatMark, 0, 22222);
  hub->addChild(inner, 0, 1);
  scene->addChild(hub, 0, 2);
  NoticeLayer::AddTo(scene);
  return scene;
}

void GameMainLayer::requireUpdateChat() { recordScreenCall("GameMainLayer::requireUpdateChat"); }

void GameMainLayer::chatNodePushWorldChannelCue() { recordScreenCall("GameMainLayer::chatNodePushWorldChannelCue"); }

void GameMainLayer::onBtnFightPower(engine::Object*) {
  recordScreenCall("GameMainLayer::onBtnFightPower");
  m_bottomBarHidden = !m_bottomBarHidden;
}

engine::Point GameMenuLayer::MENU_PANE_OFFSET(0, -1234);

CharInfoLayer* CharInfoLayer::s_instance = nullptr;

CharInfoLayer* CharInfoLayer::create() { return engine::createAutoreleased<CharInfoLayer>(); }

void CharInfoLayer::onEnter() {
  engine::Layer::onEnter();
  s_instance = this;
}

void CharInfoLayer::onExit() {
  if (s_instance == this) s_instance = nullptr;
  engine::Layer::onExit();
}

CharInfoLayer::~CharInfoLayer() {
  if (s_instance == this) s_instance = nullptr;
}

void CharInfoLayer::refresh() { recordScreenCall("CharInfoLayer::refresh"); }

void CharInfoLayer::updateAPOnce(float) { recordScreenCall("CharInfoLayer::updateAPOnce"); }

CNewUserInfo* CNewUserInfo::s_instance = nullptr;

CNewUserInfo* CNewUserInfo::GetInstance() {
  if (!s_instance) s_instance = new CNewUserInfo();
  return s_instance;
}

void CNewUserInfo::safeRelease() {
  delete s_instance;
  s_instance = nullptr;
}

void CNewUserInfo::ReceiveNewMessage(int promptType) {
  recordScreenCall("CNewUserInfo::ReceiveNewMessage " + std::to_string(promptType));
}

void CNewUserInfo::RefreshMenuUI(int paneTag, engine::Node* button) {
  if (!button) return;
  engine::Node* dot = button->getChildByTag(20010);
  if (!dot) return;
  switch (paneTag) {
    case 107: {
      dot->setVisible(m_nUnreadMail > 0);
      if (m_nUnreadMail <= 0) return;
      std::string count = std::to_string(std::min(m_nUnreadMail, 99));
      engine::Node* label = dot->getChildByTag(20011);
      if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label)) ttf->setString(count.c_str());
      else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label)) bm->setString(count.c_str());
      return;
    }
    case 113:
      dot->setVisible(m_nAchievementCount > 0);
      return;
    case 121:
      dot->setVisible(m_nHomeCount > 0);
      return;
    default:
      return;
  }
}

engine::Scene* LoginOKLayer::scene() {
  recordScreenCall("LoginOKLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1015;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return nullptr;
  scene->removeChildByTag(2);
  scene->addChild(engine::createAutoreleased<LoginOKLayer>(), 1, 2);
  return scene;
}

CAchievementScene* CAchievementScene::create() {
  recordScreenCall("CAchievementScene::create");
  return engine::createAutoreleased<CAchievementScene>();
}

void SystemLayer::ShowSystemLayer() {
  recordScreenCall("SystemLayer::ShowSystemLayer");
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return;
  if (engine::Node* shown = scene->getChildByTag(kTag)) {
    shown->setVisible(true);
    if (auto* layer = dynamic_cast<engine::Layer*>(shown)) layer->setTouchEnabled(true);
    return;
  }
  auto* layer = engine::createAutoreleased<SystemLayer>();
  layer->setTouchEnabled(true);
  scene->addChild(layer, kTag, kTag);
}
