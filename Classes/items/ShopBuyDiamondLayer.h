// The diamond top-up: the charge page, a scrolling list of the products of
// the top-up table (each layout button tagged with its product id), and the
// VIP page, under a VIP bar of the diamonds bought against the next level.
// A purchase is a conversation with the server and the channel SDK: the
// order call, the order serial the server pushes, the channel's payment
// (AndroidInterface::SorviPay), the completion the server pushes once the
// channel confirmed, then a fresh user info and mailbox. The server alone
// credits diamonds.
//
// The layer lives in the running scene (its own scene at tag 2, or added by
// a caller); on entering it takes tag kTag. The two push handlers it sets in
// MyServerProxy hold no screen and stay after it closes: the serial handler
// pays once for the product it was set for; the completion handler reloads
// on whatever scene runs. Game thread only.
#pragma once

#include <string>

#include "node/Layer.h"
#include "node/Scene.h"
#include "views/ScrollView.h"

class ConfigurableNode;
class MyServerProxy;
namespace engine {
class ProgressTimer;
}

struct TablePageStats {
  enum Table { kCharge = 0, kVip = 1 };
};

class ShopBuyDiamondLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
  static constexpr int kTag = 0x78780103;
  static constexpr int kSceneTag = 2;
  static constexpr const char* kLayoutFile = "template/diamondShopLayer/diamondShopLayer.xml";

  // The charge page; null when the layout cannot be built.
  static ShopBuyDiamondLayer* create();
  // Screen 1054: the layer at tag 2 opening on `page`, and the notice strip.
  static engine::Scene* scene(int page);

  bool init() override;
  void onEnter() override;
  void scrollViewDidScroll(engine::ScrollView*) override {}
  void scrollViewDidZoom(engine::ScrollView*) override {}

  // Starts the purchase of product `productId` (the flag changes nothing).
  void doBuyDiamond(int productId, bool flag);
  void onBtnCharge(engine::Object* sender);
  void onBtnVip(engine::Object* sender);
  void onBtnBuyDiamond(engine::Object* sender);
  void OnBtnEnabledTips(engine::Object* sender);
  void OnBtnCloseTips(engine::Object* sender);
  void onBtnProgress(engine::Object*) {}
  void onBtnBuyCancel(engine::Object* sender);
  void onBtnBuyContinue(engine::Object* sender);
  void onBtnCloseFristChargeGuide(engine::Object* sender);

  int getPage() const { return m_nCurPage; }
  int lastProduct() const { return m_nLastProduct; }
  ConfigurableNode* layout() const { return m_pLayout; }
  engine::ScrollView* productList() const { return m_pScroll; }
  engine::ProgressTimer* vipBar() const { return m_pProgress; }
  engine::Node* vipPage() const { return m_pVipPage; }

  // The completion handler every top-up screen installs (replacing an
  // earlier one); public for the places that complete an order without
  // the screen.
  static void installOrderCompletedHandler(MyServerProxy& proxy);

private:
  void setTablePage(int page);
  void refreshVip();
  void sel_Button();
  void hideFirstChargePanel();

  int m_nCurPage = TablePageStats::kCharge;
  int m_nRequestedPage = TablePageStats::kCharge;
  ConfigurableNode* m_pLayout = nullptr;         // child
  engine::ScrollView* m_pScroll = nullptr;       // in the layout
  engine::ProgressTimer* m_pProgress = nullptr;  // in "progressback", made by the first refreshVip
  engine::Node* m_pVipPage = nullptr;            // child
  int m_nLastProduct = 0;
};
