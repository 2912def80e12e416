/*
 * Shows the auction list and lets the player bid on a row. The screen asks the server for the
 * list, stores the reply and reloads its table, which then asks for cells; each cell copies its
 * item and builds the controls for every state once. Taps, unselection and bid replies drive
 * setState, which shows, hides and moves those controls, while the rules for the next state, the
 * price steps and the cost come from the auction functions. A successful bid changes the row at
 * once and then fetches the list again. Replies arrive later, so they reach cells and the screen
 * through node handles.
 */
#include "ShopAuctionLayer.h"

#include <cstdlib>
#include <map>
#include <string>

#include "AuctionRules.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameShopLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "LackResLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "text/Label.h"
#include "views/EditBox.h"

namespace {

constexpr int kTimeLeftText = 2005;
// The shops' menu bar, over the panel.
constexpr int kMenuZ = 2;
constexpr int kBidderText = 2006;
constexpr int kTimePrefixText = 2007;
constexpr int kPriceText = 2008;
constexpr int kLeadsText = 2009;
constexpr int kSettledText = 2010;
constexpr int kRechargeKind = 0;
constexpr int kFirstEquipId = 20000;
constexpr int kFirstPetId = 50000;
constexpr float kRowsPerView = 4.5f;
constexpr float kFade = 0.2f;
// Seconds between two calls of updateBtnResponse, and so the grain in which a held button's time
// is counted.
constexpr float kTick = 0.1f;
const engine::Color3B kStatusColour(255, 65, 54);

engine::LabelTTF* label(const std::string& text, float size, int tag) {
  engine::LabelTTF* made = engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  if (made) made->setTag(tag);
  return made;
}

// The name and description of an object: an equipment type from 20000,
// else a bag item.
std::pair<std::string, std::string> objectTexts(uint32_t id) {
  const GameTables& t = GameTables::current();
  if (id >= kFirstEquipId) {
    if (const auto* row = findRow(t.equips, static_cast<int>(id))) return {row->Name, row->Description};
    return {};
  }
  if (const auto* row = findRow(t.items, static_cast<int>(id))) return {row->Name, row->Description};
  return {};
}

// The analytics name of an object by its id range.
std::string analyticsName(uint32_t id) {
  const GameTables& t = GameTables::current();
  // Pets are tested first because the equipment range in objectTexts has no upper end: 50001 is
  // also above 20000 and would be looked for among the equipment.
  if (id >= kFirstPetId) {
    const auto* row = findRow(t.pets, static_cast<int>(id));
    return row ? row->Name : std::string();
  }
  return objectTexts(id).first;
}

uint64_t heroId() { return CGamePlay::getInstance()->m_userInfo.heroinfo().id(); }

}  // namespace

// -- a row

ShopAuctionCell* ShopAuctionCell::create(ShopAuctionLayer* screen, engine::TableView* table,
                                         const DataContract::AuctionItem& item, int index) {
  // The screen and table are set before reInit, because build asks the screen for the cell's size.
  // The timer is started here and not in reInit, so a cell that is reused many times still has one
  // timer.
  auto* cell = new ShopAuctionCell();
  cell->m_pScreen = screen;
  cell->m_pTable = table;
  cell->autorelease();
  cell->schedule(schedule_selector(ShopAuctionCell::updateBtnResponse), kTick);
  cell->reInit(item, index);
  return cell;
}

// The item's player id is that of the current bidder, so this is true while the hero holds the
// highest bid.
bool ShopAuctionCell::leads() const { return m_item.playerid() == heroId(); }

// Gives a new or recycled cell its item. Everything drawn for the former item is removed and built
// again, so nothing of the old row's state or price carries over.
void ShopAuctionCell::reInit(const DataContract::AuctionItem& item, int index) {
  removeAllChildrenWithCleanup(true);
  m_item = item;
  m_nIndex = index;
  m_nState = kNone;
  m_nPrice = 0;
  m_nStep = static_cast<int>(item.step());
  // Prices beyond an int are the server's fault; they are held at its end.
  const int64_t minimum = static_cast<int64_t>(item.currentprice()) + item.step();
  // The lowest bid is the current price plus one step, added in 64 bits. A price of 2147483640
  // with a step of 20 gives 2147483660, which is held at 2147483647; a plain int sum would
  // overflow.
  m_nMin = minimum > INT32_MAX ? INT32_MAX : static_cast<int>(minimum);
  m_nMax = item.maxprice() > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(item.maxprice());
  m_fHeld = 0;
  // Must come before showPrice and setState, which write to the edit box and labels made here.
  build();
  m_nPrice = m_nMin;
  showPrice();
  setState(auction::initialState(item.currentprice(), item.maxprice(), leads()));
}

// Makes the controls for all states together. The time and price labels get no position here,
// since setState places them according to the state.
void ShopAuctionCell::build() {
  const engine::Size size = m_pScreen ? m_pScreen->cellSizeForTable(m_pTable) : engine::Size(600, 100);
  setContentSize(size);
  const engine::Size inner(size.width - 2, size.height - 4);
  auto* background = engine::Scale9Sprite::create("gameShop_layer/auctionEntryBg.png");
  if (background) {
    background->setPreferredSize(inner);
    background->setPosition(engine::Point(size.width / 2, size.height / 2));
    addChild(background);
  }
  m_pBackground = background;
  // The inner area leaves 1 at each side, and the icon is a square 4 less than the row's height.
  // setState works out the same edges from the content size, so a change here must be made there
  // too. A row of 600 by 100 gives right 599 and iconRight 97.
  const float left = (size.width - inner.width) / 2;
  const float right = left + inner.width;
  m_pIcon = createItemIcon(engine::Size(size.height - 4, size.height - 4), static_cast<int>(m_item.objectid()), 0, 0);
  if (m_pIcon) {
    m_pIcon->setAnchorPoint(engine::Point(0, 0.5f));
    m_pIcon->setPosition(engine::Point(left, size.height / 2));
    addChild(m_pIcon);
  }
  const float iconRight = left + size.height - 4;
  const auto [name, description] = objectTexts(m_item.objectid());
  if (engine::LabelTTF* title = label(name, 25, kNameTag)) {
    title->setAnchorPoint(engine::Point(0, 1));
    title->setPosition(engine::Point(iconRight + 8, size.height - 14));
    addChild(title);
  }
  m_pDescription = label(description, 25, kDescriptionTag);
  m_pDescription->setAnchorPoint(engine::Point(0, 0.5f));
  m_pDescription->setPosition(engine::Point(iconRight + 8, size.height / 2));
  addChild(m_pDescription);
  m_pTime = label(m_pScreen ? m_pScreen->timeLeftText() : std::string(), 20, kTimeTag);
  addChild(m_pTime);
  m_pPriceLabel = label(std::to_string(m_item.currentprice()), 20, kPriceTag);
  addChild(m_pPriceLabel);
  m_pStatus = label("", 20, kStatusTag);
  m_pStatus->setColor(kStatusColour);
  m_pStatus->setVisible(false);
  addChild(m_pStatus);
  m_pBidder = label(dictionaryText(kBidderText) + m_item.playername(), 20, kBidderTag);
  m_pBidder->setPosition(engine::Point(right - 120, size.height / 2 - 15));
  m_pBidder->setVisible(false);
  addChild(m_pBidder);

  // One parent for the price box and the buttons, so that a state can show or hide them together.
  m_pControls = engine::Node::create();
  m_pControls->setVisible(false);
  addChild(m_pControls, 1, kControlsTag);
  auto* bid = engine::MenuItemImage::create("gameShop_layer/auctionBtn.png", "gameShop_layer/auctionBtn_sel.png");
  auto* add = engine::MenuItemImage::create("gameShop_layer/add.png", "gameShop_layer/add_sel.png");
  auto* sub = engine::MenuItemImage::create("gameShop_layer/sub.png", "gameShop_layer/sub_sel.png");
  m_pAdd = add;
  m_pSubtract = sub;
  // x is the right edge of the next control and moves left as they are placed: bid, add, price
  // box, subtract. With right at 599, a bid button 100 wide and an add button 40 wide, they stand
  // at 589, 469, 424 and 244.
  float x = right - 10;
  if (bid) {
    bid->setCallback([this](engine::Object* sender) { onBtnBid(sender); });
    bid->setAnchorPoint(engine::Point(1, 0.5f));
    bid->setPosition(engine::Point(x, size.height / 2));
    x -= bid->getContentSize().width + 20;
  }
  // The price box takes the height of the add button, or this value when that picture is missing.
  float boxHeight = 40;
  if (add) {
    add->setCallback([this](engine::Object* sender) { onBtnAdd(sender); });
    add->setAnchorPoint(engine::Point(1, 0.5f));
    add->setPosition(engine::Point(x, size.height / 2));
    boxHeight = add->getContentSize().height;
    x -= add->getContentSize().width + 5;
  }
  if (auto* back = engine::Scale9Sprite::create("gameShop_layer/priceEditBg.png")) {
    m_pEdit = engine::EditBox::create(engine::Size(180, boxHeight), back);
    if (m_pEdit) {
      m_pEdit->setFont(getDefaultFont(), 26);
      m_pEdit->setTag(kEditTag);
      // The player cannot type into the box. Its text comes from showPrice, and the price changes
      // through the two buttons.
      m_pEdit->setEnabled(false);
      m_pEdit->setAnchorPoint(engine::Point(1, 0.5f));
      m_pEdit->setPosition(engine::Point(x, size.height / 2));
      m_pControls->addChild(m_pEdit);
    }
    x -= 180;
  }
  if (sub) {
    sub->setCallback([this](engine::Object* sender) { onBtnSubtract(sender); });
    sub->setAnchorPoint(engine::Point(1, 0.5f));
    sub->setPosition(engine::Point(x, size.height / 2));
  }
  m_pControlMenu = engine::Menu::create(bid, add, sub, nullptr);
  if (m_pControlMenu) {
    m_pControlMenu->setPosition(engine::Point(0, 0));
    m_pControls->addChild(m_pControlMenu, 1, kControlMenuTag);
  }
}

void ShopAuctionCell::showPrice() {
  if (m_pEdit) m_pEdit->setText(std::to_string(m_nPrice).c_str());
}

// Puts the row into a state. Opening, closing and becoming the leader are short animations that
// call setState again at their end, with bidding, normal and leading; the other states apply at
// once. Time and price stay visible throughout, so show leaves them out.
void ShopAuctionCell::setState(int state) {
  const engine::Size size = getContentSize();
  const float right = size.width - 1;
  const float iconRight = 1 + size.height - 4;
  const engine::Point normalTime(right - 288, size.height / 2);
  const engine::Point normalPrice(right - 10, size.height / 2);
  const engine::Point openTime(iconRight + 8, size.height / 2);
  const engine::Point openPrice(iconRight + 8, 14);
  const std::string openTimeText = dictionaryText(kTimePrefixText) + (m_pScreen ? m_pScreen->timeLeftText() : "");
  const std::string openPriceText = formatDictionaryText(kPriceText, {m_item.currentprice()});
  // Cancels fades and moves still running before a new animation starts. If a row is unselected
  // during the 0.2 seconds of opening, the pending callback would otherwise switch it to bidding
  // after it had begun to close.
  auto stop = [this] {
    for (engine::Node* n :
         {static_cast<engine::Node*>(m_pDescription), static_cast<engine::Node*>(m_pTime),
          static_cast<engine::Node*>(m_pPriceLabel), static_cast<engine::Node*>(m_pStatus), m_pControls})
      if (n) n->stopAllActions();
  };
  auto show = [&](bool description, bool status, bool bidder, bool controls) {
    m_pDescription->setVisible(description);
    m_pStatus->setVisible(status);
    m_pBidder->setVisible(bidder);
    m_pControls->setVisible(controls);
  };
  engine::NodeHandle<ShopAuctionCell> self(this);
  auto then = [self](int next) {
    // The callback goes through the handle and does nothing when the cell is no longer alive.
    return engine::CallFunc::create([self, next] {
      if (ShopAuctionCell* cell = self.alive()) cell->setState(next);
    });
  };
  switch (state) {
    // Uses the same end points as the closing animation, so the labels do not jump when that
    // animation hands over to this state.
    case kNormal:
      show(true, false, false, false);
      m_pTime->setString(m_pScreen ? m_pScreen->timeLeftText().c_str() : "");
      m_pTime->setAnchorPoint(engine::Point(0.5f, 0.5f));
      m_pTime->setPosition(normalTime);
      m_pPriceLabel->setString(std::to_string(m_item.currentprice()).c_str());
      m_pPriceLabel->setAnchorPoint(engine::Point(1, 0.5f));
      m_pPriceLabel->setPosition(normalPrice);
      break;
    case kClosing:
      stop();
      show(true, false, false, false);
      // Opening has faded the description out, so making it visible is not enough; its opacity has
      // to be brought back.
      m_pDescription->runAction(engine::FadeIn::create(kFade));
      m_pTime->setString(m_pScreen ? m_pScreen->timeLeftText().c_str() : "");
      m_pTime->setAnchorPoint(engine::Point(0.5f, 0.5f));
      m_pTime->runAction(engine::MoveTo::create(kFade, normalTime));
      m_pPriceLabel->setString(std::to_string(m_item.currentprice()).c_str());
      m_pPriceLabel->setAnchorPoint(engine::Point(1, 0.5f));
      m_pPriceLabel->runAction(
          engine::Sequence::create(engine::MoveTo::create(kFade, normalPrice), then(kNormal), nullptr));
      break;
    // Sets no positions: time and price stay where the opening animation moved them.
    case kBidding: show(false, false, false, true); break;
    case kOpening:
      stop();
      show(true, false, false, false);
      m_pDescription->runAction(engine::FadeOut::create(kFade));
      m_pTime->setString(openTimeText.c_str());
      // The time takes the description's anchor and moves to its place while the description fades
      // out there.
      m_pTime->setAnchorPoint(m_pDescription->getAnchorPoint());
      m_pTime->runAction(engine::MoveTo::create(kFade, openTime));
      m_pPriceLabel->setString(openPriceText.c_str());
      m_pPriceLabel->setAnchorPoint(engine::Point(0, 0));
      m_pPriceLabel->runAction(
          engine::Sequence::create(engine::MoveTo::create(kFade, openPrice), then(kBidding), nullptr));
      break;
    // Both states share one layout. Settled also names the bidder, so the status is raised by 15
    // to leave room for the name, which build placed 15 below the middle.
    case kLeading:
    case kSettled: {
      const bool settled = state == kSettled;
      show(false, true, settled, false);
      m_pTime->setString(openTimeText.c_str());
      m_pTime->setAnchorPoint(m_pDescription->getAnchorPoint());
      m_pTime->setPosition(openTime);
      m_pPriceLabel->setString(openPriceText.c_str());
      m_pPriceLabel->setAnchorPoint(engine::Point(0, 0));
      m_pPriceLabel->setPosition(openPrice);
      m_pStatus->setString(dictionaryText(settled ? kSettledText : kLeadsText).c_str());
      m_pStatus->setPosition(engine::Point(right - 120, size.height / 2 + (settled ? 15 : 0)));
      break;
    }
    // Follows a successful bid. Only the status fades in here; time and price keep their places
    // until the leading state writes them again.
    case kBecomingLeading:
      stop();
      show(false, true, false, false);
      m_pStatus->setString(dictionaryText(kLeadsText).c_str());
      m_pStatus->setPosition(engine::Point(right - 120, size.height / 2));
      m_pStatus->runAction(engine::Sequence::create(engine::FadeIn::create(kFade), then(kLeading), nullptr));
      break;
    default: break;
  }
  m_nState = state;
}

void ShopAuctionCell::cellTouched() {
  // An empty result means that a tap changes nothing in this state, and the row stays as it is.
  if (const std::optional<auction::State> next = auction::afterTap(m_nState, leads())) setState(*next);
}

void ShopAuctionCell::cellUnselected() { setState(auction::afterUnselect(leads())); }

void ShopAuctionCell::onBtnAdd(engine::Object*) {
  // A click ends the hold, so the held time starts again from zero and the next hold does not
  // carry on at this one's pace.
  m_fHeld = 0;
  m_nPrice = auction::steppedPrice(m_nPrice, m_nStep, m_nMin, m_nMax);
  showPrice();
}

void ShopAuctionCell::onBtnSubtract(engine::Object*) {
  m_fHeld = 0;
  // Widened before the sign is changed, so the negation cannot overflow an int.
  m_nPrice = auction::steppedPrice(m_nPrice, -static_cast<int64_t>(m_nStep), m_nMin, m_nMax);
  showPrice();
}

// Runs on the timer and repeats the price step while a button is held down. It asks the buttons
// for their selected state, as the click callbacks report only single clicks.
void ShopAuctionCell::updateBtnResponse(float dt) {
  const bool adding = m_pAdd && m_pAdd->isSelected();
  const bool subtracting = m_pSubtract && m_pSubtract->isSelected();
  if (!adding && !subtracting) return;
  m_fHeld += dt;
  const int64_t move = auction::heldStep(m_nStep, m_fHeld);
  // No step is due yet at this length of hold, though the time already counted is kept for the
  // next tick.
  if (move == 0) return;
  const int next = auction::steppedPrice(m_nPrice, adding ? move : -move, m_nMin, m_nMax);
  // Nothing moved, as at the end of the price range, so the text is not written again.
  if (next == m_nPrice) return;
  m_nPrice = next;
  showPrice();
}

// Sends the price shown in the box as a bid. The cost is checked against the player's diamonds
// first, and the row and balance change only after the server has accepted.
void ShopAuctionCell::onBtnBid(engine::Object*) {
  const int chosen = m_pEdit ? std::atoi(m_pEdit->getText()) : m_nPrice;
  const bool leading = leads();
  const int64_t cost = auction::bidCost(chosen, m_item.currentprice(), leading);
  CGamePlay* play = CGamePlay::getInstance();
  // Bound and unbound diamonds count together. The sum is made in 64 bits, since two large int
  // balances could overflow.
  const int64_t held = static_cast<int64_t>(play->getuseInfoAttribute(DataContract::Diamond)) +
                       play->getuseInfoAttribute(DataContract::BindedDiamond);
  if (held < cost) {
    LackResLayer::show(kRechargeKind, true, engine::Point(0, 0));
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  // A negative price must not reach the cast below: -1 would be sent as 4294967295.
  if (!server || chosen < 0) return;
  // Copied now because the reply may come when the cell is gone or shows another item. The
  // callback therefore captures no this, just values and handles.
  const uint32_t objectId = m_item.objectid();
  engine::NodeHandle<ShopAuctionCell> cell(this);
  engine::NodeHandle<ShopAuctionLayer> screen(m_pScreen);
  server->AuctionBid(
      m_nIndex, static_cast<uint32_t>(chosen),
      [cell, screen, cost, objectId](const DataContract::ErrorCodes& code) {
        if (code != DataContract::ERR_OK) {
          HintBox::show(errorString(code, true), false, false);
          return;
        }
        changeAttribute(DataContract::BindedDiamond, static_cast<float>(-cost), nullptr);
        hubService().refreshStatusBar();
        // The row shows the lead at once, without waiting for the new list requested on the next
        // line.
        if (ShopAuctionCell* row = cell.get()) row->setState(kBecomingLeading);
        if (ShopAuctionLayer* self = screen.get()) self->updateListFromServer();
        const std::map<std::string, std::string> event = {{"name", analyticsName(objectId)},
                                                          {"price", std::to_string(cost)}};
        // Stands outside the handle checks, so an accepted bid is reported even when the row and
        // screen have gone.
        TDCCTalkingDataGA::onEvent("blackmarket", &event);
      },
      [] { return false; });
}

// These three set a state directly, without asking the auction rules which state should follow the
// present one.
void ShopAuctionCell::setToNormalState() { setState(kNormal); }
void ShopAuctionCell::setToBidState() { setState(kBidding); }
void ShopAuctionCell::setToBidedState() { setState(kLeading); }

// -- the screen

ShopAuctionLayer* ShopAuctionLayer::create() { return engine::createAutoreleased<ShopAuctionLayer>(); }

engine::Scene* ShopAuctionLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (ShopAuctionLayer* layer = create()) scene->addChild(layer, 0, kSceneTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

// Builds the screen from back to front and asks for the list last, because the reply reloads
// m_pTable. Without a table the screen cannot work, and init fails.
bool ShopAuctionLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (ConfigurableNode* back = createDecoBg(1, win)) addChild(back);
  if (ShopSubMenuLayer* menu = ShopSubMenuLayer::create()) addChild(menu, kMenuZ);
  const engine::Size panelSize(win.width - kMenuPanelWidth - kGlobalMargin.x, win.height - 2 * kGlobalMargin.y - 50);
  if (engine::Node* panel = createDecoBg(2, panelSize)) {
    panel->setAnchorPoint(engine::Point(0, 0));
    panel->setPosition(kGlobalMargin);
    addChild(panel);
  }
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    // A layer ignores its anchor when it is positioned unless told otherwise; without this line
    // the upper left anchor below would have no effect.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, 1);
  }
  // The table lies one more margin inside the panel and leaves 40 for the column heads. With a
  // window 640 high and margins of 10, the panel is 570 high and the table 510; it starts at y 20,
  // so the heads stand at 533, below the panel's upper edge at 580.
  const engine::Size tableSize(panelSize.width - 2 * kGlobalMargin.x, panelSize.height - 2 * kGlobalMargin.y - 40);
  m_pTable = engine::TableView::create(this, tableSize);
  if (!m_pTable) return false;
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pTable->setDelegate(this);
  m_pTable->setPosition(engine::Point(kGlobalMargin.x * 2, kGlobalMargin.y * 2));
  addChild(m_pTable);
  const float top = m_pTable->getPositionY() + tableSize.height + 3;
  engine::Sprite* auctionHead = engine::Sprite::create("gameShop_layer/auctionLabel.png");
  engine::Sprite* priceHead = engine::Sprite::create("gameShop_layer/priceLabel.png");
  engine::Sprite* timeHead = engine::Sprite::create("gameShop_layer/timeLabel.png");
  if (auctionHead) {
    auctionHead->setAnchorPoint(engine::Point(0, 0));
    auctionHead->setPosition(engine::Point(m_pTable->getPositionX() - 3, top));
    addChild(auctionHead);
  }
  if (priceHead) {
    priceHead->setAnchorPoint(engine::Point(1, 0));
    priceHead->setPosition(engine::Point(m_pTable->getPositionX() + tableSize.width - 12, top));
    addChild(priceHead);
    // Placed from the left edge of the price head, so it needs that head to exist and to have its
    // position already.
    if (timeHead) {
      timeHead->setAnchorPoint(engine::Point(1, 0));
      timeHead->setPosition(engine::Point(priceHead->boundingBox().getMinX() - 105, top));
      addChild(timeHead);
    }
  }
  updateListFromServer();
  return true;
}

void ShopAuctionLayer::updateListFromServer() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<ShopAuctionLayer> self(this);
  server->GetAuctionInfo(
      0,
      [self](const DataContract::AuctionInfoMsg& reply) {
        // On an error the list already shown stays as it is.
        if (reply.error() != DataContract::ERR_OK) {
          HintBox::show(errorString(reply.error(), true), false, false);
          return;
        }
        // The player may have left the screen before the reply came; then there is nothing to
        // fill.
        ShopAuctionLayer* screen = self.alive();
        if (!screen) return;
        // Must come before reloadData, which asks this screen for the row count and the cells.
        screen->setAuctionInfo(reply.info());
        if (screen->m_pTable) screen->m_pTable->reloadData();
      },
      [] { return false; });
}

// Keeps a copy of the reply, from which the cells are later filled. The time text is worked out
// here once per reply, so it does not count down between two fetches.
void ShopAuctionLayer::setAuctionInfo(const DataContract::AuctionInfo& info) {
  m_info = info;
  m_nCount = static_cast<unsigned int>(info.items_size());
  const int64_t now = Global::sharedGlobal() ? Global::sharedGlobal()->m_nServerTime : 0;
  const auction::TimeLeft left = auction::timeLeft(info.expiredtime(), now);
  m_timeText = formatDictionaryText(kTimeLeftText, {left.hours, left.minutes});
}

engine::Size ShopAuctionLayer::cellSizeForTable(engine::TableView* table) {
  const engine::Size size = table ? table->getViewSize() : engine::Size(600, 450);
  return engine::Size(size.width, size.height / kRowsPerView);
}

unsigned int ShopAuctionLayer::numberOfCellsInTableView(engine::TableView*) { return m_nCount; }

engine::TableViewCell* ShopAuctionLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  // A row outside the stored list gets no cell, as items() must not be called with an index past
  // its end.
  if (idx >= static_cast<unsigned int>(m_info.items_size())) return nullptr;
  const DataContract::AuctionItem& item = m_info.items(static_cast<int>(idx));
  auto* cell = table ? dynamic_cast<ShopAuctionCell*>(table->dequeueCell()) : nullptr;
  // A cell that still carries this row's tag is handed back unchanged. Recycled cells carry -1,
  // which equals no row index, so they go through reInit and take up the current item.
  if (cell && cell->getTag() == static_cast<int>(idx)) return cell;
  if (cell)
    cell->reInit(item, static_cast<int>(idx));
  else
    cell = ShopAuctionCell::create(this, table, item, static_cast<int>(idx));
  cell->setTag(static_cast<int>(idx));
  return cell;
}

void ShopAuctionLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  if (auto* row = dynamic_cast<ShopAuctionCell*>(cell)) row->cellTouched();
}

void ShopAuctionLayer::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
  // Marks the cell as belonging to no row. With its old tag it could be taken for up to date after
  // a reload and go on showing the former price.
  if (cell) cell->setTag(-1);
}

void ShopAuctionLayer::tableCellUnSelected(engine::TableView*, engine::TableViewCell* cell) {
  // Losing the selection lets the auction rules choose the resting state, which depends on whether
  // the hero leads.
  if (auto* row = dynamic_cast<ShopAuctionCell*>(cell)) row->cellUnselected();
}
