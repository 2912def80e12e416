/*
 * Runs the shop's screen from a list of offers in m_offers, which every server reply replaces and
 * the grid's cells are drawn from by index. Entering the scene requests the list; the reply fills
 * the offers, restarts the countdown, reloads the grid and moves the player guide on. Buying and
 * refreshing follow one path: a tap sends a request, and the reply handler then changes the local
 * counts and redraws. When the countdown runs out, it goes through the same refresh path with the
 * free kind set. Replies hold a NodeHandle, because the screen may be gone when they arrive.
 */
#include "MysteriousShop.h"

#include <string>

#include "AreaLinks.h"
#include "BagRules.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "LackResLayer.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "ShopBase.h"
#include "ShopRules.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

using namespace shop;

constexpr const char* kGrid = "itemGridView";
constexpr int kShopCue = 525;
constexpr int kGuide = 1023;
constexpr int kGuideFindHearts = 32;
constexpr int kGuideHome = 33;
constexpr int kHeartsObject = 4;
constexpr int kRuneObject = 8211;
// Splits received objects by id in exchanged: 49999 is added to the item counts, 50000 to the pet
// counts.
constexpr int kPetsFrom = 50000;
constexpr int kCountdownText = 7077;
constexpr int kRuneText = 2241;
constexpr int kTimeDescText = 7086;
constexpr int kLackDiamondsCode = 1000011;
constexpr int kDoneTodayRedirect = 100002;
constexpr int kKeeper = 5540;
constexpr int kDiamondCount = 2;
constexpr int kBoundDiamondCount = 5;
const engine::Size kIconSize(100, 100);
// The longer side of a price's picture.
constexpr float kPriceSide = 36;
const engine::Color3B kTimeDescFill(184, 247, 68);

engine::Size winSize() { return engine::Director::sharedDirector()->getWinSize(); }

// Gives null when the exchange table has no row for an offer's id. Each caller checks for this, so
// such an offer keeps its place in the list but gets no content, cannot be bought and is passed
// over by the guide.
const tables::ExchangeTableRecord* rowOf(const DataContract::ExchangeItemData& e) {
  return findRow(GameTables::current().exchanges, e.id());
}

}  // namespace

// If the shop cannot be created, the scene is still returned, just without the shop layer in it.
engine::Scene* MysteriousShop::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::MysteriousShop);
  engine::Scene* scene = engine::Scene::create();
  if (MysteriousShop* shop = create()) scene->addChild(shop, 0, kSceneLayerTag);
  return scene;
}

MysteriousShop* MysteriousShop::create() { return engine::createAutoreleased<MysteriousShop>(); }

bool MysteriousShop::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = winSize();
  setContentSize(win);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  // Together with ccTouchBegan returning false, this lets a touch go on to the buttons and the
  // grid.
  setSwallowsTouches(false);
  // Must come before refreshRuneCount at the end of init, which shows the item read here. Without
  // the shop table or its row the ids and counts stay 0, and refreshed then skips the refresh item
  // because it requires a count above 0.
  if (Global* global = Global::sharedGlobal())
    if (global->m_pShopTable)
      if (const auto* row = tables::FindRecord(*global->m_pShopTable, kShopRow)) {
        readCost(row->RefreshItem, m_nRefreshItem, m_nRefreshItemCount);
        readCost(row->AfterExpend, m_nFallbackObject, m_nFallbackCount);
      }
  m_pLayout = ConfigurableNode::create(win, "mysteriousShop/main.xml", this);
  // The only place where a missing layout stops the shop. countDownTimer later uses m_pLayout
  // without a check and relies on this.
  if (!m_pLayout) return false;
  addChild(m_pLayout);
  // The grid sits inside the nested "itemBg" node, so it is looked up there. It may stay null,
  // which is why later uses test it first.
  if (auto* bg = dynamic_cast<ConfigurableNode*>(m_pLayout->findControl("itemBg")))
    m_pGrid = bg->findControl<engine::TableView>(kGrid);
  if (m_pGrid) m_pGrid->reloadData();
  if ((m_pStatusBar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(shop::statusItems())))) {
    // With this flag off the anchor point counts, so the bar's top left corner lands on (0,
    // win.height), the top left of the screen.
    m_pStatusBar->ignoreAnchorPointForPosition(false);
    m_pStatusBar->setAnchorPoint(engine::Point(0, 1));
    m_pStatusBar->setPosition(engine::Point(0, win.height));
    m_pLayout->addChild(m_pStatusBar, 5);
  }
  // Hidden until a list reply brings a time to show; showCountdown makes it visible again.
  if (engine::Node* label = m_pLayout->findControl("timeCountDownLabel")) label->setVisible(false);
  const MenuPanelConfig config = popSceneMenuConfig();
  if (engine::Sprite* bar = buildMenuPanel(config, nullptr, false, false)) {
    bar->setAnchorPoint(engine::Point(1, 1));
    bar->setPosition(engine::Point(win.width, win.height));
    addChild(bar, 10);
  }
  bindItemTap(m_pLayout->findControl<engine::MenuItem>("refreshItem"), this, &MysteriousShop::onBtnRefresh);
  if (engine::Node* desc = m_pLayout->findControl("timeDesLabel")) {
    // Wrapped at the note's box: a line of unlimited width would run on
    // under the offers.
    LinearLayout* line = LinearLayout::create();
    // A box without width sets no limit, since there is nothing to wrap against.
    line->m_limitType = desc->getContentSize().width > 0 ? LinearLayout::LIMIT_LINE_WIDTH : LinearLayout::LIMIT_NONE;
    line->m_lineWidth = desc->getContentSize().width;
    line->addString(dictionaryText(kTimeDescText), getDefaultFont(), 20, kTimeDescFill);
    line->calculateAllLines();
    line->updateLayout();
    line->setAnchorPoint(engine::Point(0, 1));
    line->setPosition(engine::Point(0, 0));
    desc->addChild(line);
  }
  if (engine::Node* bg = m_pLayout->findControl("bg"))
    if ((m_pKeeper = battleService().createFigure(kKeeper))) {
      m_pKeeper->setAnchorPoint(engine::Point(0, 0));
      m_pKeeper->setPosition(engine::Point(130, 80));
      bg->addChild(m_pKeeper);
      // A figure without a spine animation is still shown; it just does not move.
      if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(m_pKeeper))
        if (SpineAnimation* a = spine->GetSpineAnimation()) a->PlayAnimation("wait", true);
    }
  refreshRuneCount();
  return true;
}

void MysteriousShop::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  // Asked for on every entry, not once in init. onExit stops the countdown, and the reply to this
  // request is what starts it again when the player comes back.
  requestShopItems();
}

void MysteriousShop::onExit() {
  unschedule(schedule_selector(MysteriousShop::countDownTimer));
  setTouchEnabled(false);
  DefaultConfigurableDataSource::onExit();
}

void MysteriousShop::keyBackClicked() { backKeyClick(); }

// Reacts to a finger on the shopkeeper but never claims the touch: it returns false on every path,
// so no move or end events follow for this layer.
bool MysteriousShop::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!m_pKeeper || !m_pKeeper->getParent()) return false;
  // boundingBox is in the coordinates of the keeper's parent, so the touch is converted to that
  // node's space before the test.
  if (!m_pKeeper->boundingBox().containsPoint(m_pKeeper->getParent()->convertToNodeSpace(touch->getLocation())))
    return false;
  playSoundEffect(0);
  static const char* const kMoves[] = {"skill", "attack", "run"};
  if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(m_pKeeper))
    if (SpineAnimation* a = spine->GetSpineAnimation()) {
      a->PlayAnimation(kMoves[engine::random48() % 3], false);
      // Queued behind the one-off move, so the keeper falls back to its idle loop instead of
      // stopping on the last frame.
      a->addAnimation(0, "wait", true);
    }
  return false;
}

// Shows the name and held count of the refresh item. Has to be called after each change of that
// count, as the label does not follow it by itself; an item missing from the table gives an empty
// name.
void MysteriousShop::refreshRuneCount() {
  auto* label = m_pLayout ? m_pLayout->findControl<engine::LabelTTF>("runeCount") : nullptr;
  if (!label) return;
  const auto* item = findRow(GameTables::current().items, m_nRefreshItem);
  const std::string name = item ? item->Name : std::string();
  label->setString(formatDictionaryText(kRuneText, {name, getItemCount(m_nRefreshItem)}).c_str());
}

void MysteriousShop::requestShopItems() {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  GuideService* guide = areaLinks().guide();
  // Only a running guide of this type switches to the guide's own list; with no guide service the
  // normal shop is requested.
  const bool guided = guide && guide->getCurGuideType() == kGuide;
  engine::NodeHandle<MysteriousShop> self(this);
  server->ExchangeList(guided ? kMysteriousGuideShop : kMysteriousShop,
                       [self](const DataContract::ExchangeItemListMsg& reply) {
                         MysteriousShop* s = self.get();
                         if (!s) return;
                         // Cleared before the error check, so a refused list leaves an empty grid
                         // rather than the offers of an earlier one.
                         s->m_offers.clear();
                         if (reply.error() != 0) {
                           HintBox::show(errorString(reply.error(), true), false, false);
                           s->updateShopItems();
                           return;
                         }
                         s->m_offers.assign(reply.itemlist().begin(), reply.itemlist().end());
                         gameCues().ClearCue(false, kShopCue);
                         s->updateTimeCountDown(reply.resttime());
                         s->updateShopItems();
                       },
                       {});
}

void MysteriousShop::updateShopItems() {
  // Reloaded before the guide runs, because the guide looks up a cell of the new list and points
  // at the button inside it.
  if (m_pGrid) m_pGrid->reloadData();
  MysteriousShopGuide();
}

unsigned int MysteriousShop::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == kGrid) return static_cast<unsigned int>(m_offers.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

// The base class builds the cell from its layout, and this fills it in. A cell of another grid,
// one without the node tagged 100, or one whose offer has no table row is returned as the base
// made it.
engine::TableViewCell* MysteriousShop::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                        unsigned int idx) {
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100)) : nullptr;
  if (name != kGrid || !node || idx >= m_offers.size()) return cell;
  const DataContract::ExchangeItemData& entry = m_offers[idx];
  const auto* row = rowOf(entry);
  if (!row) return cell;
  const GameTables& t = GameTables::current();
  if (auto* icon = node->findControl<engine::MenuItemImage>("icon")) {
    engine::Node* picture = nullptr;
    std::string own;
    // The object id alone does not tell its kind, so the tables are tried in turn: pets, then
    // items, then equips. The first match decides both picture and name; with no match the icon
    // keeps its picture and the name comes from the exchange row.
    if (const auto* pet = findRow(t.pets, row->ObjectId)) {
      picture = createPetEffigy(row->ObjectId, -1, 0, kIconSize);
      own = pet->Name;
    } else if (const auto* item = findRow(t.items, row->ObjectId)) {
      picture = createItemIcon(kIconSize, row->ObjectId, 0, row->ObjectCount);
      own = item->Name;
    } else if (const auto* equip = findRow(t.equips, row->ObjectId)) {
      picture = createEquipIcon(kIconSize, row->ObjectId, 0, 0);
      own = equip->Name;
    }
    if (picture) icon->setNormalImage(picture);
    // The icon's tag carries the object id for the shared click handler, while the button's tag
    // below carries the offer's index for onMenuExchange. The two must not be mixed up.
    icon->setTag(row->ObjectId);
    icon->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onObjectClicked));
    if (auto* label = node->findControl<engine::LabelTTF>("itemNameLabel"))
      label->setString((own.empty() ? row->Name : own).c_str());
  }
  // Called once the name is set, so the cell is laid out around the text it will really show.
  relayOfferCell(node, node->findControl<engine::LabelTTF>("itemNameLabel"));
  if (auto* button = node->findControl<engine::MenuItem>("exchangeItem")) {
    button->setTag(static_cast<int>(idx));
    // This is what limits an offer to one purchase per list: exchanged raises the counter and
    // redraws the cell, which then comes out disabled.
    button->setEnabled(entry.dayhasbuynum() == 0);
    bindItemTap(button, this, &MysteriousShop::onMenuExchange);
    drawPriceRow(node, button, shownPrices(*row, entry), kPriceSide);
  }
  return cell;
}

void MysteriousShop::onMenuExchange(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // The tag was set when the cell was drawn and the list may have become shorter since, so it is
  // checked against the current size before use.
  if (!item || item->getTag() < 0 || static_cast<size_t>(item->getTag()) >= m_offers.size()) return;
  const unsigned int idx = static_cast<unsigned int>(item->getTag());
  const auto* row = rowOf(m_offers[idx]);
  if (!row) return;
  // A shortage is caught here from the local counts, without a request: a non-zero result is the
  // id of the object that is lacking.
  if (const int lacking = lackingObject(*row, m_offers[idx])) {
    LackResDialog::Show(lacking, true);
    return;
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<MysteriousShop> self(this);
  // Kept along with the index because the list can be renewed while the request is under way. If
  // index 1 then holds a different offer, the ids differ and that offer is not marked as bought.
  const int id = m_offers[idx].id();
  server->ExchangeItem(id, kMysteriousShop,
                       [self, idx, id](const DataContract::ItemRecievedMsg& reply) {
                         MysteriousShop* s = self.get();
                         // Runs before the error check, so the guide is brought up to date whether
                         // or not the purchase went through.
                         if (s) s->MysteriousShopGuide();
                         if (reply.error() != 0) {
                           HintBox::show(errorString(reply.error(), true), false, false);
                           return;
                         }
                         if (s && idx < s->m_offers.size() && s->m_offers[idx].id() == id)
                           s->exchanged(idx, reply);
                         else if (Global* global = Global::sharedGlobal())
                           global->resetNetMask(DataContract::MASK_BAG_INFO);
                       },
                       {});
}

// Books a successful purchase locally: adds what was received, takes off the price, then counts
// the purchase. The caller has already checked that idx still names the offer bought.
void MysteriousShop::exchanged(unsigned int idx, const DataContract::ItemRecievedMsg& reply) {
  float delay = 0;
  for (const auto& pair : reply.items()) {
    // An entry with id -1 is skipped whole, so it adds no delay to the banners either.
    if (pair.objectid() == -1) continue;
    if (pair.objectid() < kPetsFrom) {
      changeItemCount(pair.objectid(), clampedCount(pair.count()));
      if (pair.objectid() == kRuneObject) refreshRuneCount();
    } else {
      changePetCount(pair.objectid(), clampedCount(pair.count()));
    }
    // Banners hang on the running scene, not on the shop. Each starts one second after the one
    // before, so three objects get delays of 0, 1 and 2.
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
      if (GainItemEffect* banner = GainItemEffect::create(pair.objectid(), clampedCount(pair.count()), delay, 0))
        running->addChild(banner, 10007);
    delay += 1;
  }
  DataContract::ExchangeItemData& entry = m_offers[idx];
  // The prices are worked out before the counters below go up, so they are taken from the offer as
  // it stood when it was bought.
  if (const auto* row = rowOf(entry))
    for (const Price& p : nextPrices(*row, entry)) changeItemCount(p.objectId, -p.count);
  if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
  entry.set_dayhasbuynum(entry.dayhasbuynum() + 1);
  entry.set_totalhasbuynum(entry.totalhasbuynum() + 1);
  if (m_pGrid) m_pGrid->updateCellAtIndex(idx);
  hubService().refreshStatusBar();
  if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(m_pKeeper))
    if (SpineAnimation* a = spine->GetSpineAnimation()) {
      a->PlayAnimation("skill", false);
      a->addAnimation(0, "wait", true);
    }
}

// Serves both the button and countDownTimer, which passes null, so the sender must not be used.
void MysteriousShop::onBtnRefresh(engine::Object*) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // Copied at the time of sending, because m_nRefreshKind can change before the reply. The reply
  // is then charged by the kind that was really requested.
  const int kind = m_nRefreshKind;
  engine::NodeHandle<MysteriousShop> self(this);
  server->RefreshExchangeList(kMysteriousShop, kind,
                              [self, kind](const DataContract::ExchangeItemListMsg& reply) {
                                if (MysteriousShop* s = self.get()) {
                                  s->refreshed(reply, kind);
                                  return;
                                }
                                if (reply.error() == 0)
                                  if (Global* global = Global::sharedGlobal())
                                    global->resetNetMask(DataContract::MASK_BAG_INFO);
                              },
                              {});
}

void MysteriousShop::refreshed(const DataContract::ExchangeItemListMsg& reply, int kind) {
  // Reset before any error is looked at, so that after a refused free refresh the next tap on the
  // button is sent as a paid one.
  m_nRefreshKind = kPaidRefresh;
  if (reply.error() == kLackDiamondsCode) {
    LackResLayer::show(kRecharge, true, engine::Point(0, 0));
    return;
  }
  if (reply.error() == DataContract::ERR_CAN_DO_IT_TODAY) {
    LackResDialog::Show(kDoneTodayRedirect, true);
    return;
  }
  if (reply.error() != 0) {
    HintBox::show(errorString(reply.error(), true), false, false);
    return;
  }
  // Reached only on success. A refused refresh returns above and leaves the shown offers and a
  // running countdown as they are.
  m_offers.assign(reply.itemlist().begin(), reply.itemlist().end());
  updateTimeCountDown(reply.resttime());
  updateShopItems();
  // A free refresh at the end of the countdown costs nothing.
  if (kind != kPaidRefresh) return;
  if (Global* global = Global::sharedGlobal()) global->resetNetMask(DataContract::MASK_BAG_INFO);
  // Takes the refresh item if enough are held, otherwise the fallback cost. With costs of one of
  // object 10 and 20 of object 2, a player holding one of object 10 pays with it first; the next
  // refresh takes 20 of object 2, from 100 down to 80.
  if (m_nRefreshItemCount > 0 && getItemCount(m_nRefreshItem) >= m_nRefreshItemCount) {
    changeItemCount(m_nRefreshItem, -m_nRefreshItemCount);
    refreshRuneCount();
    return;
  }
  changeItemCount(m_nFallbackObject, -m_nFallbackCount);
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // The second balance is requested from the first one's reply, so the status bar is refreshed
  // once, with both values in. Neither callback uses the shop, so they work after it has closed.
  server->GetObjectCount(kDiamondCount,
                         [](const int32_t& diamonds) {
                           CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Diamond, diamonds);
                           if (MyServerProxy* again = Global::serverProxy())
                             again->GetObjectCount(kBoundDiamondCount,
                                                   [](const int32_t& bound) {
                                                     CGamePlay::getInstance()->setuseInfoAttribute(
                                                         DataContract::BindedDiamond, bound);
                                                     hubService().refreshStatusBar();
                                                   },
                                                   {});
                         },
                         {});
}

void MysteriousShop::updateTimeCountDown(int64_t seconds) {
  // Stops a countdown still running from an earlier list before the new one is scheduled below.
  unschedule(schedule_selector(MysteriousShop::countDownTimer));
  // The shop's red point lights when the list is renewed, screen or not (no
  // timer for a list without time left).
  if (Global* global = Global::sharedGlobal()) global->setTimerSteriousEvent(timerSeconds(seconds));
  // The countdown keeps only the hours of the day: 90061 seconds, or 25:01:01, shows as 1:01:01.
  // No time left becomes five seconds, which puts a pause before the free refresh. The shared
  // timer above works from the reply's seconds, not from this value.
  m_countdown = Countdown::from(seconds);
  m_nRefreshKind = kPaidRefresh;
  showCountdown();
  schedule(schedule_selector(MysteriousShop::countDownTimer), 1.0f);
}

void MysteriousShop::showCountdown() {
  auto* label = m_pLayout ? m_pLayout->findControl<engine::LabelTTF>("timeCountDownLabel") : nullptr;
  if (!label) return;
  label->setString(
      formatDictionaryText(kCountdownText, {m_countdown.hours, m_countdown.minutes, m_countdown.seconds}).c_str());
  label->setVisible(true);
}

// Called once a second. While time is left it only redraws the label; at the end it stops itself
// first, so the refresh is sent once, and a successful reply schedules it anew.
void MysteriousShop::countDownTimer(float) {
  if (m_countdown.tick()) {
    showCountdown();
    return;
  }
  unschedule(schedule_selector(MysteriousShop::countDownTimer));
  if (engine::Node* label = m_pLayout->findControl("timeCountDownLabel")) label->setVisible(false);
  // Has to be set before onBtnRefresh, which reads it to choose the kind it sends.
  m_nRefreshKind = kFreeRefresh;
  gameCues().ClearCue(false, kShopCue);
  onBtnRefresh(nullptr);
}

// Does nothing unless this shop's guide is running. Step 32 points at an offer priced in object 4
// and stores step 33; the next call points at the home button and stores 34, which neither branch
// handles. If the target cannot be found, the guide is ended instead of left waiting.
void MysteriousShop::MysteriousShopGuide() {
  GuideService* guide = areaLinks().guide();
  if (!guide || guide->getCurGuideType() != kGuide) return;
  GuideDate next = guide->getCurGuideDate();
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (next.step == kGuideFindHearts) {
    // The list's size stands for "not found", and the loop stops at the first offer that matches.
    size_t found = m_offers.size();
    for (size_t i = 0; i < m_offers.size() && found == m_offers.size(); ++i)
      if (const auto* row = rowOf(m_offers[i]))
        for (const Price& p : shownPrices(*row, m_offers[i]))
          if (p.objectId == kHeartsObject) found = i;
    engine::TableViewCell* cell =
        m_pGrid && found < m_offers.size() ? m_pGrid->cellAtIndex(static_cast<unsigned int>(found)) : nullptr;
    auto* node = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100)) : nullptr;
    engine::Node* button = node ? node->findControl("exchangeItem") : nullptr;
    if (!button) {
      guide->GuideEnd();
      return;
    }
    engine::Point offset = m_pGrid->getContentOffset();
    // Two offers share a row, so each index counts for half a cell's height: the offer at index 2
    // scrolls the grid by one full cell. The cap keeps it from going past the end.
    offset.y = std::min(offset.y + static_cast<float>(found) * cell->getContentSize().height * 0.5f,
                        m_pGrid->maxContainerOffset().y);
    m_pGrid->setContentOffset(offset, false);
    GuideDate step = guideArrowStep(next, button, engine::Point(-1, 0));
    step.step = kGuideHome;
    guide->GuideReset(running, button, step, true);
  } else if (next.step == kGuideHome) {
    engine::Node* home = nullptr;
    // The home button is nested: a child of this layer holds the scroll view, and one of that
    // view's children holds the button.
    for (engine::Node* child : getChildren())
      if (engine::Node* scroll = child->getChildByTag(kMenuPaneScrollView))
        for (engine::Node* inner : scroll->getChildren())
          if (engine::Node* found = inner->getChildByTag(kMenuPaneHome)) home = found;
    if (!home) {
      guide->GuideEnd();
      return;
    }
    GuideDate step = guideArrowStep(next, home, engine::Point(1, 0));
    step.step = kGuideHome + 1;
    guide->GuideReset(running, home, step, true);
  }
}
