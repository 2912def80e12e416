// The mysterious shop: the server picks its offers (exchange type 101; 102
// while the shop's guide runs) and renews the list when its countdown ends
// (a free refresh) or when the player pays for a refresh (a refresh item,
// or else the shop table's fallback cost). Each offer can be bought once
// until the list is renewed.
//
// The server decides every exchange and refresh; the client mirrors the
// prices paid and the objects received and marks the bag stale, and reads
// the diamond balances back after a refresh paid in diamonds.
//
// An engine layer in its own scene (tag 1). The countdown ticks on the
// engine's scheduler from the first list until the shop leaves the scene
// or the countdown ends; the shared "SteriousEvent" timer that lights the
// shop's red point outlives the screen. Game thread only.
#pragma once

#include <vector>

#include "ConfigurableDataSource.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "ShopRules.h"
#include "node/Scene.h"

class ConfigurableNode;

class MysteriousShop : public DefaultConfigurableDataSource {
public:
  static constexpr int kTouchPriority = -129;
  static constexpr int kShopRow = 101;
  // The refresh kinds sent.
  static constexpr int kFreeRefresh = 0;
  static constexpr int kPaidRefresh = 1;

  static engine::Scene* scene();
  static MysteriousShop* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  unsigned int numberOfCellsInTableView(const std::string& name, engine::TableView* view) override;
  engine::TableViewCell* tableCellAtIndex(const std::string& name, engine::TableView* view, unsigned int idx) override;

  void requestShopItems();
  void updateShopItems();
  void onMenuExchange(engine::Object* sender);
  void onBtnRefresh(engine::Object* sender);
  void updateTimeCountDown(int64_t seconds);
  void countDownTimer(float dt);
  void refreshRuneCount();
  void MysteriousShopGuide();

  const std::vector<DataContract::ExchangeItemData>& offers() const { return m_offers; }
  int refreshKind() const { return m_nRefreshKind; }
  const shop::Countdown& countdown() const { return m_countdown; }
  ConfigurableNode* layout() const { return m_pLayout; }
  engine::TableView* grid() const { return m_pGrid; }

private:
  void refreshed(const DataContract::ExchangeItemListMsg& reply, int kind);
  void exchanged(unsigned int idx, const DataContract::ItemRecievedMsg& reply);
  void showCountdown();

  ConfigurableNode* m_pLayout = nullptr;  // a child
  engine::TableView* m_pGrid = nullptr;   // in the layout
  engine::Node* m_pStatusBar = nullptr;   // in the layout
  engine::Node* m_pKeeper = nullptr;      // in the layout's "bg"
  std::vector<DataContract::ExchangeItemData> m_offers;
  shop::Countdown m_countdown;
  int m_nRefreshKind = kPaidRefresh;
  int m_nRefreshItem = 0;
  int m_nRefreshItemCount = 0;
  int m_nFallbackObject = 0;
  int m_nFallbackCount = 0;
};
