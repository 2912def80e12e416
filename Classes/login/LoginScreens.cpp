#include "LoginScreens.h"

#include <algorithm>
#include <string>

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "text/Label.h"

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

void GameMainLayer::refreshMailRedTip(int count) {
  recordScreenCall("GameMainLayer::refreshMailRedTip " + std::to_string(count));
}

void GameMainLayer::onBtnFightPower(engine::Object*) {
  recordScreenCall("GameMainLayer::onBtnFightPower");
  m_bottomBarHidden = !m_bottomBarHidden;
}

engine::Point GameMenuLayer::MENU_PANE_OFFSET(0, -1234);

engine::Scene* LoginLayer::scene() {
  recordScreenCall("LoginLayer::scene");
  Global::sharedGlobal()->m_nScreenId = 1014;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!scene) return nullptr;
  scene->removeChildByTag(2);
  scene->addChild(engine::createAutoreleased<LoginLayer>(), 1, 2);
  return scene;
}

CAchievementScene* CAchievementScene::create() {
  recordScreenCall("CAchievementScene::create");
  return engine::createAutoreleased<CAchievementScene>();
}
