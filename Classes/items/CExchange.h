// The gold market ("bourse"): players sell gold for diamonds. CExchange is
// the market's controller and keeps the data of the pages on screen: the
// sales on offer (keyed by their whole 64-bit index on the server) and the
// player's own sales (keyed by their place in the server's last list).
// CExchangeScene (tag 9999) holds the buy page (1, CExchangeBuyLayer) and
// the sell page (2, CExchangeSellLayer) and shows one of them at a time.
// The buy page refreshes itself on a timer of its own while the market is
// the running scene; the server settles every trade.
//
// The controller is made on first use and lives to the end of the process;
// the scene and its pages are engine nodes. Replies reach the pages only
// while they are in the running scene. Game thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class ConfigurableNode;
class CExchangeSellLayer;
class StatusBarItems;
namespace engine {
class LabelTTF;
}

// The status bar of both pages: the settings button, gold without its add
// button, and the diamonds and the bound diamonds as two items.
StatusBarItems marketStatusItems();

class CExchange : public engine::Node {
public:
  struct GoldSellTable {
    // The server's unsigned 32-bit amounts, held whole.
    int64_t Count = 0;   // gold
    int64_t Price = 0;   // diamonds for the whole sale
    uint64_t Index = 0;  // the sale's index on the server
    int Time = 0;        // posting time, server seconds (low 32 bits)
  };
  struct GoldSysSellTable {
    int64_t Count = 0;
    int64_t Price = 0;
    uint64_t Index = 0;
  };
  // The buy page's refresh timer, named for the market alone.
  static constexpr const char* kRefreshTimer = "exchange.buyRefresh";
  static constexpr int kSceneTag = 9999;
  static constexpr int kBuyPage = 1;
  static constexpr int kSellPage = 2;
  // The object traded: gold.
  static constexpr uint32_t kGold = 1;

  static CExchange* GetSingletonPtr();
  // A market scene with both pages built, none shown, and the notice strip.
  static engine::Scene* ExchangeInit();

  void OnBuyShow(engine::Scene* scene);
  void OnSellShow(engine::Scene* scene);
  void ResetSystemSellListData();
  void ReFurbishSystemSellListData();
  GoldSellTable* FindGodSellItem(int key);
  void CleanGoldSellList() { m_sellList.clear(); }
  void CleanBuySellList() { m_buyList.clear(); }
  void ExchangeReset() {
    CleanGoldSellList();
    CleanBuySellList();
  }

  std::map<int, GoldSellTable>& sellList() { return m_sellList; }
  std::map<uint64_t, GoldSysSellTable>& buyList() { return m_buyList; }

  // What the replies do (public for the pages' tests).
  void applyOfferList(const DataContract::GoodsListMsg& reply);
  void applyOfferUpdate(const DataContract::GoodsListMsg& reply, bool rearm);
  void applyOwnList(const DataContract::GoodsListMsg& reply);

private:
  void requestOfferUpdate(bool rearm);

  std::map<int, GoldSellTable> m_sellList;
  std::map<uint64_t, GoldSysSellTable> m_buyList;
};

class CExchangeScene : public engine::Scene {
public:
  static CExchangeScene* create();
  bool init() override;

  void UpdateExchangeUIStatus(int page);
  engine::Layer* GetSceneLayer(int number);
  // Arms the buy page's refresh (the earlier timer is dropped first).
  void BeginRefurbish();
  int shownPage() const { return m_nPage; }

private:
  std::map<int, engine::Layer*> m_pages;  // children
  int m_nPage = -1;
};

class CExchangeBackLayer : public engine::Layer {
public:
  static CExchangeBackLayer* create();
  bool init() override;
  void keyBackClicked() override;
};

class CExchangeBuyLayer : public engine::Layer {
public:
  static constexpr const char* kLayoutFile = "Exchange/exchangeBuy.xml";
  static CExchangeBuyLayer* create();
  bool init() override;
  ~CExchangeBuyLayer() override;

  // The page came up: the menu bar and the status bar.
  void shown();
  // The first sale on offer on the labels.
  void RefreshSystemSellList();
  void OnBuy(engine::Object* sender);

  ConfigurableNode* layout() const { return m_pLayout; }

private:
  ConfigurableNode* m_pLayout = nullptr;  // child
  engine::Node* m_pStatusBar = nullptr;   // child
  engine::Node* m_pMenuBar = nullptr;     // child
};
