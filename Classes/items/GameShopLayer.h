// The shop hub behind the main hub's shop button: large buttons that open
// the general, couple and mysterious shops, the exchange market's buy and
// sell pages, the diamond top-up and the auction, each pushed over the hub so that its
// back button returns here; the first-charge banner while a first top-up
// bonus is left. ShopMenuLayer carries the hub's menu bar, ShopSubMenuLayer
// the bar of the screens the hub opens (with a back button).
//
// Engine layers; the hub lives while its scene is on the director's stack.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
namespace tables {
struct DefrayalTableRecord;
}

class GameShopLayer : public engine::Layer {
public:
  static constexpr int kSceneTag = 104;
  // The screens the hub opens; its buttons carry these as tags.
  enum GameShopLayerId {
    kGeneralShop = 3,
    kRecharge = 4,
    kMarketBuy = 5,
    kMarketSell = 6,
    kCoupleShop = 7,
    kMysteriousShop = 8,
    kAuction = 9,
  };

  // Screen 1011: the hub at tag 104 and the notice strip.
  static engine::Scene* scene();
  static GameShopLayer* create();
  bool init() override;
  void onEnter() override;
  void keyBackClicked() override;

  void onBtnChangeLayer(engine::Object* sender);
  // Opens screen `id` over the hub; any other id does nothing.
  void setLayerId(int id);
  // The mysterious shop's red point on its button.
  void refreshTimePetRedPoint();
  void GameShopLayerGuideFromInit();
  void GameShopLayerGuideFromSetLayerId(engine::Scene* scene, int id);

  ConfigurableNode* layout() const { return m_pLayout; }

private:
  ConfigurableNode* m_pLayout = nullptr;  // a child
};

// The first-charge banner shows while some android top-up row with a first
// charge bonus (numbered 1, 2, ... in id order) has its bit of
// `purchasePerPackage` clear; rows past 31 test bit 31.
bool firstChargeLeft(const std::vector<const tables::DefrayalTableRecord*>& rowsInIdOrder, uint32_t purchasePerPackage);

class ShopMenuLayer : public engine::Layer {
public:
  static ShopMenuLayer* create();
  void onEnter() override;

private:
  engine::Node* m_pBar = nullptr;  // a child
};

class ShopSubMenuLayer : public engine::Layer {
public:
  static ShopSubMenuLayer* create();
  bool init() override;
  void keyBackClicked() override;

private:
  engine::Node* m_pBar = nullptr;  // a child
};
