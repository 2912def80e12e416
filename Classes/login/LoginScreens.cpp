#include "LoginScreens.h"

#include <algorithm>
#include <string>

#include "Global.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "text/Label.h"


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
