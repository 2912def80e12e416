/*
 * Runs the gold market: it opens the buy or sell page, asks the server for sales, stores the
 * replies and has the page redraw from them. Opening a page empties its stored list, switches the
 * scene and only then sends the request. A good buy-list reply also arms a timer; when it fires,
 * fresh values are requested, and their reply arms it again, so the refresh runs as a chain.
 * Scenes and pages are reached through handles or by looking up the running scene, since they may
 * be gone when a reply arrives.
 */
#include "CExchange.h"

#include <chrono>
#include <string>

#include "CExchangeSellLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "LackResLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "text/Label.h"

namespace {

constexpr int kRefreshSecondsConfig = 6104;
constexpr int kLackDiamondsKind = 1;  // the lack-of-resource kind: diamonds for a purchase
constexpr int kBarZ = 10;
constexpr int kMarketScreen = 1031;

void hintError(int code) { HintBox::show(errorString(code, true), false, false); }

// The running scene when it is the market.
CExchangeScene* runningMarket() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running || running->getTag() != CExchange::kSceneTag) return nullptr;
  return dynamic_cast<CExchangeScene*>(running);
}

CExchangeBuyLayer* buyPage(CExchangeScene* scene) {
  return scene ? dynamic_cast<CExchangeBuyLayer*>(scene->GetSceneLayer(CExchange::kBuyPage)) : nullptr;
}

engine::Node* menuBar(engine::Layer* page) {
  const MenuPanelConfig config = popSceneMenuConfig();
  engine::Sprite* panel = buildMenuPanel(config, nullptr, false, true);
  if (!panel) return nullptr;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  panel->setAnchorPoint(engine::Point(1, 1));
  panel->setPosition(engine::Point(win.width, win.height));
  page->addChild(panel, kBarZ);
  return panel;
}

engine::Node* statusBar(engine::Layer* page) {
  engine::Node* bar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(marketStatusItems()));
  if (!bar) return nullptr;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  bar->ignoreAnchorPointForPosition(false);
  bar->setAnchorPoint(engine::Point(0, 1));
  bar->setPosition(engine::Point(0, win.height));
  page->addChild(bar, kBarZ);
  return bar;
}

}  // namespace

// -- the controller

StatusBarItems marketStatusItems() {
  return StatusBarItems::only({StatusItem::Setting, StatusItem::Gold, StatusItem::Diamond, StatusItem::BindDiamond});
}

// A function-local static is initialised once, on the first call, so init() is not repeated.
// Nothing deletes the object, which is why server callbacks can capture the controller's bare
// pointer while scenes go through handles.
CExchange* CExchange::GetSingletonPtr() {
  static CExchange* exchange = [] {
    auto* made = new CExchange();
    made->init();
    return made;
  }();
  return exchange;
}

engine::Scene* CExchange::ExchangeInit() {
  CExchangeScene* scene = CExchangeScene::create();
  if (scene) NoticeLayer::AddTo(scene);
  return scene;
}

CExchange::GoldSellTable* CExchange::FindGodSellItem(int key) {
  // The pointer leads into the map itself, so it holds only until that entry is erased or the list
  // is cleared. An unknown key gives null.
  auto it = m_sellList.find(key);
  return it == m_sellList.end() ? nullptr : &it->second;
}

void CExchange::OnBuyShow(engine::Scene* scene) {
  auto* market = dynamic_cast<CExchangeScene*>(scene);
  if (!market || !market->GetSceneLayer(kBuyPage)) return;
  // The old sales go before the request because applyOfferList adds to the map without clearing
  // it; sales from an earlier visit would otherwise stay beside the new ones.
  CleanBuySellList();
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kMarketScreen;
  market->UpdateExchangeUIStatus(kBuyPage);
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<CExchangeScene> handle(market);
  server->GetGoodsListInBourse(
      kGold,
      [this, handle](const DataContract::GoodsListMsg& reply) {
        // The data is stored first, as RefreshSystemSellList reads it from the controller. A
        // failed reply has shown its hint by then and touches neither the page nor the timer.
        applyOfferList(reply);
        if (reply.error() != DataContract::ERR_OK) return;
        if (CExchangeScene* shown = handle.alive()) {
          if (CExchangeBuyLayer* page = buyPage(shown)) page->RefreshSystemSellList();
          shown->BeginRefurbish();
        }
      },
      [] { return false; });
}

void CExchange::applyOfferList(const DataContract::GoodsListMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    hintError(reply.error());
    return;
  }
  for (const DataContract::SellItem& item : reply.items())
    m_buyList[item.index()] = {item.count(), item.price(), item.index()};
}

void CExchange::OnSellShow(engine::Scene* scene) {
  auto* market = dynamic_cast<CExchangeScene*>(scene);
  if (!market || !market->GetSceneLayer(kSellPage)) return;
  CleanGoldSellList();
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kMarketScreen;
  market->UpdateExchangeUIStatus(kSellPage);
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<CExchangeScene> handle(market);
  server->GetMyGoodsList(
      kGold,
      [this, handle](const DataContract::GoodsListMsg& reply) {
        applyOwnList(reply);
        if (reply.error() != DataContract::ERR_OK) return;
        CExchangeScene* shown = handle.alive();
        if (auto* page = shown ? dynamic_cast<CExchangeSellLayer*>(shown->GetSceneLayer(kSellPage)) : nullptr)
          page->RefreshSellList();
      },
      [] { return false; });
}

// Replaces the whole list and numbers the sales from 0 in the order received: three sales get the
// keys 0, 1 and 2. Earlier keys are void afterwards, so rows tagged with them have to be rebuilt.
// On an error the old list and its keys stay.
void CExchange::applyOwnList(const DataContract::GoodsListMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    hintError(reply.error());
    return;
  }
  m_sellList.clear();
  int key = 0;
  for (const DataContract::SellItem& item : reply.items())
    m_sellList[key++] = {item.count(), item.price(), item.index(),
                         static_cast<int>(static_cast<uint32_t>(item.time()))};
}

void CExchange::ResetSystemSellListData() {
  // The buy page has to exist in the running scene but need not be the visible one, so the refresh
  // goes on while the sell page is up.
  if (!buyPage(dynamic_cast<CExchangeScene*>(engine::Director::sharedDirector()->getRunningScene()))) return;
  requestOfferUpdate(true);
}

// The update after a purchase: passing false leaves the timer's current wait as it is.
void CExchange::ReFurbishSystemSellListData() { requestOfferUpdate(false); }

void CExchange::requestOfferUpdate(bool rearm) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  server->GetGoodsListInBourse(
      kGold, [this, rearm](const DataContract::GoodsListMsg& reply) { applyOfferUpdate(reply, rearm); },
      [] { return false; });
}

void CExchange::applyOfferUpdate(const DataContract::GoodsListMsg& reply, bool rearm) {
  if (reply.error() != DataContract::ERR_OK) {
    hintError(reply.error());
    return;
  }
  CExchangeScene* market = runningMarket();
  // A timed update is dropped whole once the market is no longer running, and the chain ends with
  // it. An update after a purchase still stores its values then, only without a page to redraw.
  if (rearm && !market) return;
  // Only the sales already listed take the new values.
  for (const DataContract::SellItem& item : reply.items()) {
    auto it = m_buyList.find(item.index());
    if (it == m_buyList.end()) continue;
    it->second.Count = item.count();
    it->second.Price = item.price();
  }
  if (CExchangeBuyLayer* page = buyPage(market)) page->RefreshSystemSellList();
  if (rearm && market) market->BeginRefurbish();
}

// -- the scene

CExchangeScene* CExchangeScene::create() { return engine::createAutoreleased<CExchangeScene>(); }

bool CExchangeScene::init() {
  if (!engine::Scene::init()) return false;
  setTag(CExchange::kSceneTag);
  if (CExchangeSellLayer* sell = CExchangeSellLayer::create()) {
    m_pages[CExchange::kSellPage] = sell;
    addChild(sell, 0, CExchange::kSellPage);
    // Asked for this early, the price may already be in when the sell page first opens, and its
    // shown() starts from it.
    sell->RequestGoldBasePrize();
  }
  if (CExchangeBuyLayer* buy = CExchangeBuyLayer::create()) {
    m_pages[CExchange::kBuyPage] = buy;
    addChild(buy, 0, CExchange::kBuyPage);
  }
  // The back layer is not entered in m_pages, so switching pages does not hide or disable it and
  // the back key works on both.
  if (CExchangeBackLayer* back = CExchangeBackLayer::create()) addChild(back);
  // m_nPage starts at -1, so 0 counts as a change; no page has that number, so the loop hides both
  // and turns off their touch input.
  UpdateExchangeUIStatus(0);
  return true;
}

void CExchangeScene::UpdateExchangeUIStatus(int page) {
  // Asking for the page already up does nothing: its shown() does not run, so its menu bar and
  // amounts are left alone.
  if (page == m_nPage) return;
  m_nPage = page;
  for (const auto& [number, layer] : m_pages) {
    const bool shown = number == page;
    layer->setVisible(shown);
    layer->setTouchEnabled(shown);
  }
  if (auto* buy = dynamic_cast<CExchangeBuyLayer*>(GetSceneLayer(page))) buy->shown();
  if (auto* sell = dynamic_cast<CExchangeSellLayer*>(GetSceneLayer(page))) sell->shown();
}

engine::Layer* CExchangeScene::GetSceneLayer(int number) {
  auto it = m_pages.find(number);
  return it == m_pages.end() ? nullptr : it->second;
}

void CExchangeScene::BeginRefurbish() {
  Global* global = Global::sharedGlobal();
  if (!global) return;
  NetworkManager& network = global->network();
  // One refresh chain at a time: a new list reply restarts the wait.
  network.ClearTimedEvent(CExchange::kRefreshTimer);
  const int seconds = std::atoi(GameTables::current().configText(kRefreshSecondsConfig).c_str());
  // The timer belongs to the network manager, not to this scene, and may fire after the scene has
  // gone. The running scene is therefore looked up at that moment and nothing of this one is
  // captured.
  network.RegisterTimedEvent(
      std::chrono::seconds(seconds),
      [] {
        if (runningMarket()) CExchange::GetSingletonPtr()->ResetSystemSellListData();
      },
      CExchange::kRefreshTimer);
}

// -- the back key

CExchangeBackLayer* CExchangeBackLayer::create() { return engine::createAutoreleased<CExchangeBackLayer>(); }

bool CExchangeBackLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  return true;
}

void CExchangeBackLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(nullptr); }

// -- the buy page

CExchangeBuyLayer* CExchangeBuyLayer::create() { return engine::createAutoreleased<CExchangeBuyLayer>(); }

CExchangeBuyLayer::~CExchangeBuyLayer() { CExchange::GetSingletonPtr()->CleanBuySellList(); }

bool CExchangeBuyLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_pLayout = ConfigurableNode::create(win, kLayoutFile, nullptr);
  // The layout is required: RefreshSystemSellList uses m_pLayout without a test.
  if (!m_pLayout) return false;
  addChild(m_pLayout);
  if (auto* buy = m_pLayout->findControl<engine::MenuItem>("Btn0"))
    buy->setCallback([this](engine::Object* sender) { OnBuy(sender); });
  m_pStatusBar = statusBar(this);
  return true;
}

void CExchangeBuyLayer::shown() {
  // The menu bar is made anew on each showing, so the old one is removed first or the two would
  // lie on top of each other.
  if (m_pMenuBar) m_pMenuBar->removeFromParent();
  m_pMenuBar = menuBar(this);
  hubService().refreshStatusBar();
}

void CExchangeBuyLayer::RefreshSystemSellList() {
  const auto& offers = CExchange::GetSingletonPtr()->buyList();
  if (offers.empty()) return;
  // The map is sorted by index, so the first entry is the sale with the lowest one: of the indexes
  // 12 and 7 the labels show 7. OnBuy picks its sale in the same way, and the two have to stay
  // alike.
  const CExchange::GoldSysSellTable& sale = offers.begin()->second;
  if (auto* gold = m_pLayout->findControl<engine::LabelTTF>("gNum"))
    gold->setString(std::to_string(sale.Count).c_str());
  if (auto* price = m_pLayout->findControl<engine::LabelTTF>("prizeNumLb"))
    price->setString(std::to_string(sale.Price).c_str());
}

void CExchangeBuyLayer::OnBuy(engine::Object*) {
  const auto& offers = CExchange::GetSingletonPtr()->buyList();
  if (offers.empty()) return;
  // A copy, not a reference: when the reply arrives, a refresh or the end of the page may have
  // changed or emptied the list.
  const CExchange::GoldSysSellTable sale = offers.begin()->second;
  if (CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Diamond) < sale.Price) {
    LackResLayer::show(kLackDiamondsKind, true, engine::Point(0, 0));
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // The call names a sale by the low 32 bits of its index.
  server->BuyObjectInBourse(
      static_cast<uint32_t>(sale.Index),
      [handle = engine::NodeHandle<CExchangeBuyLayer>(this), sale](const DataContract::ErrorCodes& code) {
        if (code != DataContract::ERR_OK) {
          hintError(code);
          return;
        }
        // The local counts change only after the server has agreed. For 1000 gold at 50 diamonds
        // this takes off 50 diamonds and adds 1000 gold; the status bar is refreshed after both.
        changeAttribute(DataContract::Diamond, static_cast<float>(-sale.Price), nullptr);
        GainItemEffect::create(CExchange::kGold, sale.Count, 0, 0);
        changeAttribute(DataContract::Gold, static_cast<float>(sale.Count), nullptr);
        hubService().refreshStatusBar();
        CExchange::GetSingletonPtr()->ReFurbishSystemSellListData();
      },
      [] { return false; });
}
