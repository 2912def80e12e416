// The market's sell page: the player's own sales, each with its gold, its
// price, a cancel button and a countdown, beside the panel that posts a new
// sale (a gold stepper in steps of the market unit, a price-per-unit
// stepper, the total in diamonds and a note when the price is far below the
// recent market price). CSellGapLbTime is one sale's countdown label; when
// the sale's time is up the page drops the row without asking the server
// (the next list read shows the server's state).
//
// Page 2 of the market scene (CExchange.h); its steppers, list and labels
// are children. Game thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "DataContract1.pb.h"
#include "node/Layer.h"
#include "text/Label.h"

class CMenuStepper;
class CScrollViewAct;

class CSellGapLbTime : public engine::LabelTTF {
public:
  // Calls `onEnd` with the label once the time is up (each second after,
  // until it is removed).
  static CSellGapLbTime* create(int postingTime, std::function<void(CSellGapLbTime*)> onEnd);
  // Shows the time left and returns it (seconds; 0 once up).
  int64_t GaptimeUpdate();
  void tick(float dt);

private:
  int m_nPostTime = 0;
  std::function<void(CSellGapLbTime*)> m_onEnd;
};

class CExchangeSellLayer : public engine::Layer {
public:
  // Tags of the page's parts: the selling panel, its gold and price
  // steppers (their minus item 1, plus item 2) and the sell button's menu
  // (the button 1); the list panel.
  static constexpr int kSellingTag = 20;
  static constexpr int kGoldStepperTag = 21;
  static constexpr int kPriceStepperTag = 22;
  static constexpr int kSellMenuTag = 23;
  static constexpr int kListPanelTag = 10;
  static CExchangeSellLayer* create();
  bool init() override;
  ~CExchangeSellLayer() override;

  // The page came up: menu bar, status bar, a fresh recent price, an empty
  // list, the steppers at their start.
  void shown();
  void RequestGoldBasePrize();
  void applyRecentPrice(int price);
  void OnSellGoldChanged(engine::Object* sender);
  void OnSellDimaondChanged(engine::Object* sender);
  void OnConfirmdSell(engine::Object* sender);
  void OnCancelSell(engine::Object* sender);
  void OnSellTimerEnd(CSellGapLbTime* label);
  // The list panel emptied and the list built again from the own sales.
  void RefreshSellList();

  CMenuStepper* goldStepper() const { return m_pGoldStepper; }
  CMenuStepper* priceStepper() const { return m_pPriceStepper; }
  engine::LabelTTF* goldLabel() const { return m_pGoldLabel; }
  engine::LabelTTF* totalLabel() const { return m_pTotalLabel; }
  engine::LabelTTF* noteLabel() const { return m_pNoteLabel; }
  CScrollViewAct* list() const { return m_pList; }
  int pricePerUnit() const { return m_nPrizePerUnit; }
  int recentPrice() const { return m_nRecentPrice; }

private:
  engine::Node* CreateSellList(const engine::Size& size);
  CScrollViewAct* CreateSellListScroll(const engine::Size& size);
  engine::Node* CreateSelling(const engine::Size& size);

  engine::Node* m_pStatusBar = nullptr;  // child
  engine::Node* m_pMenuBar = nullptr;    // child
  engine::Node* m_pListPanel = nullptr;  // child
  CScrollViewAct* m_pList = nullptr;     // in the list panel
  engine::LabelTTF* m_pGoldLabel = nullptr;
  engine::LabelTTF* m_pTotalLabel = nullptr;
  engine::LabelTTF* m_pNoteLabel = nullptr;
  CMenuStepper* m_pGoldStepper = nullptr;
  CMenuStepper* m_pPriceStepper = nullptr;
  int m_nPrizePerUnit = 0;
  int m_nRecentPrice = 0;
};
