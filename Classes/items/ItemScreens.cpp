#include "ItemScreens.h"

#include <algorithm>
#include <string>

#include "Global.h"
#include "Navigator.h"
#include "NoticeLayer.h"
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

engine::Scene* GameShopLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::GameShop);
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<GameShopLayer>(), 0, 104);
  NoticeLayer::AddTo(scene);
  return scene;
}

void GameShopLayer::refreshTimePetRedPoint() { recordScreenCall("GameShopLayer::refreshTimePetRedPoint"); }

engine::Scene* LotteryLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<LotteryLayer>(), 0, 4);
  if (NoticeLayer* strip = NoticeLayer::AddTo(scene)) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    strip->UpdatePosition(engine::Point(win.width * 0.5f, win.height * 0.765f));
  }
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

std::map<int, float> ShopCouponLayer::s_mCellHeight;
