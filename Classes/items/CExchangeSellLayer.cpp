/*
 * Builds and runs the page where the player posts gold for sale and watches or cancels the sales
 * already posted. Two steppers set the gold and the price per unit; their handlers write the
 * amounts and the total to labels, and the confirm button posts what those labels say. The list of
 * own sales is drawn from the controller's stored list, whose keys serve as row tags, so data and
 * rows have to change together. Each row carries a countdown that updates once a second and has
 * its row removed when the time is up.
 */
#include "CExchangeSellLayer.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "CExchange.h"
#include "CGamePlay.h"
#include "CMenuStepper.h"
#include "CScrollViewAct.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "ExchangeRules.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"

namespace {

// Gold is offered in steps of this size, and the price the player sets is the price for one such
// unit.
constexpr int kUnitConfig = 6100;
constexpr int kMaxPriceConfig = 6101;
constexpr int kMinPriceConfig = 6102;
constexpr int kPriceStepConfig = 6103;
constexpr int kMaxGoldConfig = 6106;
constexpr int kSaleSecondsConfig = 6109;
constexpr int kBandPercentText = 8203;
constexpr int kListCaption = 8100;
constexpr int kSellingCaption = 8101;
constexpr int kPriceCaption = 2047;
constexpr int kRowGoldText = 8011;
constexpr int kRowPriceText = 8012;
constexpr int kTooLowText = 8202;
constexpr int kNoGoldText = 8105;
constexpr int kTooMuchGoldText = 8106;
constexpr int kPostedText = 8102;
constexpr int kCancelledText = 8103;
constexpr float kRowHeight = 100;
constexpr int kBarZ = 10;
const engine::Color3B kFill(255, 224, 193);
const engine::Color3B kOutline(67, 46, 27);
const engine::Color3B kPriceFill(249, 158, 0);
const engine::Color3B kPriceOutline(127, 41, 18);
const engine::Color3B kCountdownColour(73, 53, 33);
const engine::Color3B kGreen(0, 255, 0);

int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

void hintError(int code) { HintBox::show(errorString(code, true), false, false); }

engine::LabelTTF* label(const std::string& text, float size, const engine::Color3B& fill,
                        const engine::Color3B& outline) {
  engine::LabelTTF* made = engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  if (!made) return nullptr;
  made->setColor(fill);
  made->enableStroke(outline, 1);
  return made;
}

// The number a label shows (0 for none).
int64_t labelNumber(const engine::LabelTTF* label) { return label ? std::strtoll(label->getString(), nullptr, 10) : 0; }

engine::MenuItemImage* button(const char* normal, const char* selected) {
  return engine::MenuItemImage::create(normal, selected);
}

// Looked up when a reply arrives, so a sale posted from a page that has since gone redraws the
// sell page of the market now running, or nothing.
CExchangeSellLayer* runningSellPage() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  auto* market = dynamic_cast<CExchangeScene*>(running);
  return market ? dynamic_cast<CExchangeSellLayer*>(market->GetSceneLayer(CExchange::kSellPage)) : nullptr;
}

}  // namespace

// -- one sale's countdown

CSellGapLbTime* CSellGapLbTime::create(int postingTime, std::function<void(CSellGapLbTime*)> onEnd) {
  auto* label = new CSellGapLbTime();
  engine::FontDefinition font;
  font.m_fontName = getDefaultFont();
  font.m_fontSize = 18;
  if (!label->initWithStringAndTextDefinition("", font)) {
    // The label is not yet in the autorelease pool and has no other owner, so a failed start must
    // free it here.
    delete label;
    return nullptr;
  }
  label->autorelease();
  label->m_nPostTime = postingTime;
  label->m_onEnd = std::move(onEnd);
  label->setColor(kCountdownColour);
  // Fills in the text at once instead of after the first second. Only tick() calls the end
  // handler, so a sale already over when its row is built is dropped at the first tick, when the
  // label has a row as its parent.
  label->GaptimeUpdate();
  label->schedule(schedule_selector(CSellGapLbTime::tick), 1.0f);
  return label;
}

int64_t CSellGapLbTime::GaptimeUpdate() {
  const int64_t now = Global::sharedGlobal() ? Global::sharedGlobal()->m_nServerTime : 0;
  const int64_t remaining = market::remainingSeconds(now, m_nPostTime, configInt(kSaleSecondsConfig));
  setString(market::countdownText(remaining).c_str());
  return remaining;
}

void CSellGapLbTime::tick(float) {
  if (GaptimeUpdate() > 0 || !m_onEnd) return;
  // The handler may remove this label's row: the label stays alive to the
  // end of the frame.
  retain();
  autorelease();
  // The handler is itself a member of this label, so losing the label during the call would
  // destroy the function while it runs.
  m_onEnd(this);
}

// -- the page

CExchangeSellLayer* CExchangeSellLayer::create() { return engine::createAutoreleased<CExchangeSellLayer>(); }

CExchangeSellLayer::~CExchangeSellLayer() { CExchange::GetSingletonPtr()->CleanGoldSellList(); }

// Builds the parts that need no server data: backgrounds, status bar, an empty list panel and the
// selling panel. The rows come later with RefreshSellList and the menu bar with shown().
bool CExchangeSellLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  const engine::Point margin = kGlobalMargin;
  if (ConfigurableNode* back = createDecoBg(1, win)) {
    back->setAnchorPoint(engine::Point(0, 0));
    back->setPosition(engine::Point(0, 0));
    addChild(back);
  }
  const engine::Size inner(win.width - margin.x - kMenuPanelWidth, win.height - 2 * margin.y - 50);
  if (ConfigurableNode* panel = createDecoBg(2, inner)) {
    panel->setAnchorPoint(engine::Point(0, 0));
    panel->setPosition(margin);
    addChild(panel);
  }
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(marketStatusItems()))) {
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, kBarZ);
    m_pStatusBar = bar;
  }
  // The two panels share the inner width with gaps of 15. At an inner width of 800 the list runs
  // from 15 to 415 and the selling panel, 355 wide, from 430 to 785, counted from the inner
  // panel's left edge.
  const engine::Size listSize(inner.width * 0.5f, inner.height - 30);
  m_pListPanel = CreateSellList(listSize);
  m_pListPanel->setAnchorPoint(engine::Point(0, 0.5f));
  m_pListPanel->setPosition(engine::Point(margin.x + 15, margin.y + inner.height * 0.5f));
  addChild(m_pListPanel, 0, kListPanelTag);
  engine::Node* selling = CreateSelling(engine::Size(inner.width * 0.5f - 45, inner.height - 30));
  selling->setAnchorPoint(engine::Point(0, 1));
  // The list panel must already be in place: its bounding box gives the left edge and the top that
  // this panel lines up with.
  selling->setPosition(
      engine::Point(m_pListPanel->boundingBox().getMaxX() + 15, m_pListPanel->boundingBox().getMaxY()));
  addChild(selling, 0, kSellingTag);
  return true;
}

engine::Node* CExchangeSellLayer::CreateSellList(const engine::Size& size) {
  engine::Node* panel = engine::Node::create();
  panel->setContentSize(size);
  if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("CommonRes/bg08.png")) {
    frame->setPreferredSize(size);
    frame->setOpacity(51);
    frame->setAnchorPoint(engine::Point(0, 0));
    frame->setPosition(engine::Point(0, 0));
    panel->addChild(frame);
  }
  if (engine::LabelTTF* caption = label(dictionaryText(kListCaption), 24, kFill, kOutline)) {
    caption->setAnchorPoint(engine::Point(0, 1));
    caption->setPosition(engine::Point(15, size.height - 15));
    panel->addChild(caption);
  }
  return panel;
}

// Builds one row per stored sale, in key order, and returns the list without a parent;
// RefreshSellList adds it to the panel. Null means the scroll view could not be made.
CScrollViewAct* CExchangeSellLayer::CreateSellListScroll(const engine::Size& size) {
  CScrollViewAct* list = CScrollViewAct::create(size, nullptr);
  if (!list) return nullptr;
  list->setDirection(engine::kScrollViewDirectionVertical);
  for (const auto& [key, sale] : CExchange::GetSingletonPtr()->sellList()) {
    engine::Scale9Sprite* row = engine::Scale9Sprite::create("CommonRes/bg11.png");
    if (!row) continue;
    row->setPreferredSize(engine::Size(size.width, kRowHeight));
    // The key links the row to its data: a cancel or the end of the countdown erases the sale
    // under this number and removes the row by the same number.
    row->setTag(key);
    // Pass 0 draws the gold line at the top of the row, pass 1 the price line at the bottom. A
    // part that cannot be made ends only its own pass; the rest of the row is still built.
    const std::pair<int, int64_t> lines[] = {{kRowGoldText, sale.Count}, {kRowPriceText, sale.Price}};
    for (int i = 0; i < 2; ++i) {
      engine::LabelTTF* caption = label(formatDictionaryText(lines[i].first, {lines[i].second}), 20, kFill, kOutline);
      if (!caption) continue;
      caption->setDimensions(engine::Size(90, 28));
      caption->setAnchorPoint(engine::Point(0, i == 0 ? 1.0f : 0.0f));
      caption->setPosition(engine::Point(10, i == 0 ? kRowHeight - 15 : 15));
      row->addChild(caption);
      const bool price = i == 1;
      engine::LabelTTF* number =
          label(std::to_string(lines[i].second), 20, price ? kPriceFill : kFill, price ? kPriceOutline : kOutline);
      if (!number) continue;
      number->setDimensions(engine::Size(80, 28));
      number->setHorizontalAlignment(engine::kTextAlignmentRight);
      number->setAnchorPoint(caption->getAnchorPoint());
      number->setPosition(engine::Point(100, caption->getPositionY()));
      row->addChild(number);
      engine::Sprite* icon =
          engine::Sprite::create(price ? "GameMainLayer/DiamondBlueIcon.png" : "GameMainLayer/GoldIco.png");
      if (!icon) continue;
      icon->setScale(0.7f);
      icon->setAnchorPoint(engine::Point(0, caption->getAnchorPoint().y));
      icon->setPosition(engine::Point(184, caption->getPositionY()));
      row->addChild(icon);
    }
    engine::MenuItemImage* cancel = button("ExchangeLayer/cancelUp.png", "ExchangeLayer/cancelDown.png");
    if (cancel) {
      cancel->setTag(key);
      cancel->setCallback([this](engine::Object* sender) { OnCancelSell(sender); });
      cancel->setAnchorPoint(engine::Point(1, 1));
      cancel->setPosition(engine::Point(size.width - 10, kRowHeight - 10));
      ScrollMenu* menu = ScrollMenu::create(cancel, nullptr);
      // With the menu at the row's origin, the button's position counts in the row's own
      // coordinates.
      menu->setPosition(engine::Point(0, 0));
      row->addChild(menu);
    }
    // The countdown gets a handle instead of the bare page pointer, so its handler does nothing
    // once the page has gone.
    engine::NodeHandle<CExchangeSellLayer> page(this);
    if (CSellGapLbTime* countdown = CSellGapLbTime::create(sale.Time, [page](CSellGapLbTime* ended) {
          if (CExchangeSellLayer* self = page.alive()) self->OnSellTimerEnd(ended);
        })) {
      countdown->setAnchorPoint(engine::Point(1, 0));
      countdown->setPosition(engine::Point(size.width - 10, 10));
      row->addChild(countdown);
    }
    list->addChild(row);
  }
  return list;
}

// Lays the panel out from the top down. Each helper moves y below what it has placed, so the order
// of the calls is the order on screen. At a height of 540 the first caption is at 520, the gold
// line at 445, the second caption at 400, the price line at 325, the note at 280 and the button at
// 210.
engine::Node* CExchangeSellLayer::CreateSelling(const engine::Size& size) {
  engine::Node* panel = createDecoBg(10, size);
  if (!panel) {
    panel = engine::Node::create();
    panel->setContentSize(size);
  }
  float y = size.height - 20;
  auto caption = [&](int text) {
    if (engine::LabelTTF* l = label(dictionaryText(text), 24, kFill, kOutline)) {
      l->setAnchorPoint(engine::Point(0.5f, 1));
      l->setPosition(engine::Point(size.width * 0.5f, y));
      panel->addChild(l);
    }
    y -= 50;
  };
  // One frame: the icon, a 24-point white value label and its stepper.
  auto frame = [&](const char* icon, engine::LabelTTF*& value, CMenuStepper*& stepper, int tag,
                   engine::SEL_MenuHandler changed) {
    if (engine::Sprite* i = engine::Sprite::create(icon)) {
      i->setPosition(engine::Point(30, y - 25));
      panel->addChild(i);
    }
    // The label is more than display: labelNumber reads the amount back from its text, so it must
    // hold plain digits without separators or words.
    value = label("0", 24, engine::Color3B(255, 255, 255), kOutline);
    value->setPosition(engine::Point(size.width * 0.5f, y - 25));
    panel->addChild(value);
    engine::MenuItemImage* minus = button("gameShop_layer/sub.png", "gameShop_layer/sub_sel.png");
    engine::MenuItemImage* plus = button("gameShop_layer/add.png", "gameShop_layer/add_sel.png");
    // A stepper needs both of its buttons; if one is missing none is made, which is why the
    // steppers are tested before use elsewhere.
    if (minus && plus) {
      minus->setPosition(engine::Point(size.width * 0.5f - 90, y - 25));
      plus->setPosition(engine::Point(size.width * 0.5f + 90, y - 25));
      minus->setTag(1);
      plus->setTag(2);
      stepper = CMenuStepper::create(minus, plus, this, changed);
      if (stepper) {
        // The stepper stands at the window's centre when made; its items
        // are placed in the panel's space.
        stepper->setPosition(engine::Point(0, 0));
        panel->addChild(stepper, 1, tag);
      }
    }
    y -= 70;
  };
  caption(kSellingCaption);
  frame("GameMainLayer/GoldIco.png", m_pGoldLabel, m_pGoldStepper, kGoldStepperTag,
        menu_selector(CExchangeSellLayer::OnSellGoldChanged));
  caption(kPriceCaption);
  frame("GameMainLayer/DiamondBlueIcon.png", m_pTotalLabel, m_pPriceStepper, kPriceStepperTag,
        menu_selector(CExchangeSellLayer::OnSellDimaondChanged));
  m_pNoteLabel = label("", 20, kGreen, kOutline);
  m_pNoteLabel->setPosition(engine::Point(size.width * 0.5f, y));
  panel->addChild(m_pNoteLabel);
  y -= 50;
  if (engine::MenuItemImage* sell = button("ExchangeLayer/sellUp.png", "ExchangeLayer/sellDown.png")) {
    sell->setCallback([this](engine::Object* sender) { OnConfirmdSell(sender); });
    // The floor of 40 keeps the button on a low panel: at a panel height of 340, y is 30 here, so
    // 40 is used instead of 10.
    sell->setPosition(engine::Point(size.width * 0.5f, std::max(y - 20, 40.0f)));
    sell->setTag(1);
    engine::Menu* menu = engine::Menu::create(sell, nullptr);
    menu->setPosition(engine::Point(0, 0));
    panel->addChild(menu, 1, kSellMenuTag);
  }
  if (m_pGoldStepper) {
    // With a unit of 100 the gold goes 0, 100, 200 and so on up to the configured limit. Zero can
    // be chosen here, but OnConfirmdSell refuses to post it.
    m_pGoldStepper->setStepValue(configInt(kUnitConfig));
    m_pGoldStepper->setMinimumValue(0);
    m_pGoldStepper->setMaximumValue(configInt(kMaxGoldConfig));
  }
  if (m_pPriceStepper) {
    m_pPriceStepper->setStepValue(configInt(kPriceStepConfig));
    m_pPriceStepper->setMinimumValue(configInt(kMinPriceConfig));
    m_pPriceStepper->setMaximumValue(configInt(kMaxPriceConfig));
  }
  return panel;
}

void CExchangeSellLayer::shown() {
  if (m_pMenuBar) m_pMenuBar->removeFromParent();
  const MenuPanelConfig config = popSceneMenuConfig();
  m_pMenuBar = buildMenuPanel(config, nullptr, false, true);
  if (m_pMenuBar) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    m_pMenuBar->setAnchorPoint(engine::Point(1, 1));
    m_pMenuBar->setPosition(engine::Point(win.width, win.height));
    addChild(m_pMenuBar, kBarZ);
  }
  // Until the answer comes, the steppers start from the last known price; when it arrives,
  // applyRecentPrice sets them again.
  RequestGoldBasePrize();
  // OnSellShow has already emptied the stored sales, so the old rows stand for entries that are no
  // longer there. New rows come with the list reply, through RefreshSellList.
  if (m_pList) {
    m_pList->removeFromParent();
    m_pList = nullptr;
  }
  hubService().refreshStatusBar();
  // The unit price has to be set before OnSellGoldChanged runs, because the total is worked out
  // from it.
  m_nPrizePerUnit = m_nRecentPrice;
  if (m_pPriceStepper) m_pPriceStepper->setValue(m_nRecentPrice);
  if (m_pGoldStepper) m_pGoldStepper->setValue(configInt(kUnitConfig));
  OnSellGoldChanged(nullptr);
  // OnSellGoldChanged clears the note only when no gold is chosen, so a warning from the last
  // visit is removed here.
  if (m_pNoteLabel) m_pNoteLabel->setString("");
}

void CExchangeSellLayer::RequestGoldBasePrize() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  server->GetRecentObjectPrice(
      CExchange::kGold,
      [page = engine::NodeHandle<CExchangeSellLayer>(this)](const uint32_t& price) {
        // The price arrives unsigned but is kept as an int, so larger values are capped:
        // 3000000000 becomes 2147483647, where a plain cast could give a negative price.
        if (CExchangeSellLayer* self = page.alive())
          self->applyRecentPrice(price > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(price));
      },
      [] { return false; });
}

void CExchangeSellLayer::applyRecentPrice(int price) {
  // The two prices start out equal. The recent price stays as the yardstick for the price note,
  // while the unit price follows the player's stepper.
  m_nRecentPrice = price;
  m_nPrizePerUnit = price;
  if (m_pPriceStepper) m_pPriceStepper->setValue(price);
  if (m_pGoldStepper) m_pGoldStepper->setValue(configInt(kUnitConfig));
  OnSellGoldChanged(nullptr);
}

void CExchangeSellLayer::OnSellGoldChanged(engine::Object*) {
  const int64_t gold = m_pGoldStepper ? static_cast<int64_t>(m_pGoldStepper->getValue()) : 0;
  // The price can be changed only while some gold is chosen.
  if (m_pPriceStepper) m_pPriceStepper->setEnabled(gold > 0);
  if (gold <= 0 && m_pNoteLabel) m_pNoteLabel->setString("");
  // OnSellDimaondChanged and OnConfirmdSell take the gold from this label, so it has to be written
  // on each change.
  if (m_pGoldLabel) m_pGoldLabel->setString(std::to_string(gold).c_str());
  const int64_t total = market::saleTotal(gold, configInt(kUnitConfig), m_nPrizePerUnit);
  if (m_pTotalLabel) m_pTotalLabel->setString(std::to_string(total).c_str());
}

void CExchangeSellLayer::OnSellDimaondChanged(engine::Object*) {
  m_nPrizePerUnit = m_pPriceStepper ? static_cast<int>(m_pPriceStepper->getValue()) : 0;
  const int64_t total = market::saleTotal(labelNumber(m_pGoldLabel), configInt(kUnitConfig), m_nPrizePerUnit);
  if (m_pTotalLabel) m_pTotalLabel->setString(std::to_string(total).c_str());
  const int band = std::atoi(dictionaryText(kBandPercentText).c_str());
  switch (market::priceNote(m_nRecentPrice, band, m_nPrizePerUnit, total)) {
    case market::Note::kClear:
      if (m_pNoteLabel) m_pNoteLabel->setString("");
      break;
    case market::Note::kTooLow:
      if (m_pNoteLabel) {
        m_pNoteLabel->setString(dictionaryText(kTooLowText).c_str());
        m_pNoteLabel->setColor(kGreen);
      }
      break;
    // The note already on screen, or its absence, is left as it is.
    case market::Note::kKeep: break;
  }
}

void CExchangeSellLayer::OnConfirmdSell(engine::Object*) {
  // The amounts come from the labels, not the steppers, so what is posted is what the player sees.
  const int64_t gold = labelNumber(m_pGoldLabel);
  if (gold <= 0) {
    HintBox::show(dictionaryText(kNoGoldText), false, false);
    return;
  }
  if (gold > CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold)) {
    HintBox::show(dictionaryText(kTooMuchGoldText), false, false);
    return;
  }
  const int64_t total = labelNumber(m_pTotalLabel);
  // The call carries 32-bit amounts: a sale beyond them cannot be posted.
  if (gold > UINT32_MAX || total < 0 || total > UINT32_MAX) return;
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  server->SellObjectInBourse(
      CExchange::kGold, static_cast<uint32_t>(gold), static_cast<uint32_t>(total),
      [gold](const DataContract::GoodsListMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          hintError(reply.error());
          return;
        }
        HintBox::show(dictionaryText(kPostedText), HintBox::kTextGreen, false, false);
        // Posting 500 gold takes 500 off the local count here; cancelling that sale adds 500 back
        // in OnCancelSell.
        changeAttribute(DataContract::Gold, static_cast<float>(-gold), nullptr);
        hubService().refreshStatusBar();
        // The reply is taken as the player's whole list, so it replaces the stored one and
        // renumbers the keys. The rows are rebuilt after that, since RefreshSellList reads the
        // stored list and tags rows with the new keys.
        CExchange::GetSingletonPtr()->applyOwnList(reply);
        if (CExchangeSellLayer* page = runningSellPage()) page->RefreshSellList();
      },
      [] { return false; });
}

void CExchangeSellLayer::OnCancelSell(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int key = item->getTag();
  const CExchange::GoldSellTable* sale = CExchange::GetSingletonPtr()->FindGodSellItem(key);
  MyServerProxy* server = Global::serverProxy();
  if (!sale || !server) return;
  // Copied now because the entry may be erased before the reply comes; the callback keeps the
  // count and the key, not the pointer.
  const int64_t count = sale->Count;
  server->CancelSellInBourse(
      sale->Index,
      [key, count, page = engine::NodeHandle<CExchangeSellLayer>(this)](const DataContract::ErrorCodes& code) {
        if (code != DataContract::ERR_OK) {
          hintError(code);
          return;
        }
        HintBox::show(dictionaryText(kCancelledText), HintBox::kTextGreen, false, false);
        changeAttribute(DataContract::Gold, static_cast<float>(count), nullptr);
        hubService().refreshStatusBar();
        // Only this entry goes: erasing 1 from the keys 0, 1 and 2 leaves 0 and 2. The tags of the
        // other rows still match, so the list need not be rebuilt.
        CExchange::GetSingletonPtr()->sellList().erase(key);
        if (CExchangeSellLayer* self = page.alive())
          if (self->m_pList) self->m_pList->removeChildByTag(key);
      },
      [] { return false; });
}

// Reached from a countdown's tick. It drops the sale and its row without a server call and, unlike
// a cancel, without changing the player's gold.
void CExchangeSellLayer::OnSellTimerEnd(CSellGapLbTime* label) {
  engine::Node* row = label ? label->getParent() : nullptr;
  if (!row) return;
  // The key is read before the removal, which can free the row.
  const int key = row->getTag();
  CExchange::GetSingletonPtr()->sellList().erase(key);
  if (m_pList) m_pList->removeChildByTag(key);
}

void CExchangeSellLayer::RefreshSellList() {
  if (m_pList) m_pList->removeFromParent();
  const engine::Size size = m_pListPanel->getContentSize();
  // The list is 20 narrower and 100 lower than the panel. In a panel of 400 by 540 it measures 380
  // by 440 and reaches from 30 to 470, leaving 70 at the top for the caption.
  m_pList = CreateSellListScroll(engine::Size(size.width - 20, size.height - 100));
  if (!m_pList) return;
  m_pList->setPosition(engine::Point(10, 30));
  m_pListPanel->addChild(m_pList);
}
