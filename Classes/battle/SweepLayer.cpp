/*
 * Sweeps the current stage in a series of runs, one server request at a time. A tap checks tickets
 * and action points, locks the buttons and sends the first request; each good reply books the run,
 * adds its awards to the list and the totals, and then schedules the next request, waits for a
 * level-up to end, or leaves the summary to the last award's landing. m_sweepTimesLeft ties the
 * steps together: between series it holds the day's remaining runs, during one the runs still to
 * make. Unlocking the buttons recounts it from the stage's record.
 */
#include "SweepLayer.h"

#include <cstdlib>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "LevelUpLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "StringUtil.h"
#include "SpineAnimation.h"
#include "SweepAwards.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "render/ShaderCache.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kTicketItemConfig = 3104;
constexpr int kTicketExchangeConfig = 3106;
constexpr int kVipWithoutTicketsConfig = 3107;
constexpr int kBoughtActionPointsConfig = 2016;  // a text
constexpr int kActionPointPricesConfig = 2040;
constexpr int kLevelCapConfig = 2017;
constexpr int kActionPointObject = 6;
constexpr int kRefreshBagObject = 8201;
constexpr int kStageRunsBuyVipType = 11;
constexpr int kLackStageRunsKind = 9;

constexpr int kApBoughtText = 3017;
constexpr int kTicketsBoughtText = 3020;  // "%d tickets"
constexpr int kNoTicketsText = 3025;
constexpr int kNoActionPointsText = 3026;
constexpr int kSummaryExpText = 3028;
constexpr int kSummaryGoldText = 3029;
constexpr int kSummaryItemsText = 3030;
constexpr int kSummaryPetsText = 3031;
constexpr int kSummaryLevelText = 3032;
constexpr int kApTipText = 2114;  // "%d diamonds for %s?"
constexpr int kRunsText = 7180;   // "sweep %d"
constexpr int kResetText = 7207;  // "buy runs"
constexpr int kSweepSound = 22;
constexpr int kSeriesEndSound = 24;
constexpr int kBlockerPriority = -999;
constexpr int kSummaryMenuPriority = -1000;

// The controls that deal with tickets. placeVipLayout hides them, so a further ticket control in
// the layout file needs its name here too.
const char* const kTicketControls[] = {"robotBtn",   "buyRobotBtn", "robotLabel", "robotPrice",
                                       "diamondSp2", "robotCount",  "CountTail",  "robotDescription"};
// AllBtnSwitch greys these by shader. The two sweep items are built in code, not found by name,
// and are disabled separately.
const char* const kLockedButtons[] = {"apBtn", "robotBtn", "buyApBtn", "buyRobotBtn"};

// atoi turns a text that does not begin with a number into 0. For the VIP threshold a 0 means that
// a hero of VIP level 0 already gets the layout without tickets.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

const DataContract::CreatureBaseInfo& hero() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }

int heroVip() { return static_cast<int>(hero().vip()); }

// A label the layout lacks is skipped, so callers need no check of their own.
void setText(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* label = findControlIn<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

void show(ConfigurableNode* layout, const char* name, bool visible) {
  if (engine::Node* node = findControlIn<engine::Node>(layout, name)) node->setVisible(visible);
}

// The centre of `node` in `into`'s space.
engine::Point centreIn(engine::Node* node, engine::Node* into) {
  // Goes through world space because the marker nodes sit inside the layout while the sweep items
  // are placed in the screen's own space.
  const engine::Size s = node->getContentSize();
  return into->convertToNodeSpace(node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2)));
}

engine::MenuItemSprite* sweepItem(const engine::Size& size) {
  auto image = [&size](const char* file) -> engine::Node* {
    engine::Scale9Sprite* s = engine::Scale9Sprite::create(file);
    // An empty node takes the place of an image that cannot be loaded, so the menu item still gets
    // its three pictures.
    if (!s) return engine::Node::create();
    s->setContentSize(size);
    return s;
  };
  return engine::MenuItemSprite::create(image("CommonRes/helpItem.png"), image("CommonRes/helpItemSelect.png"),
                                        image("CommonRes/help_grey.png"));
}

}  // namespace

SweepLayer* SweepLayer::create() {
  auto* layer = new SweepLayer;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Builds the screen in layers: the layout at 0, the status bar at 1, the menu panel at 2, the
// decoration, award list and sweep menu at 3, the summary at 4. showSummary later adds its blur at
// 3, above those and below the summary, so these numbers belong together.
bool SweepLayer::init() {
  if (!engine::Layer::init()) return false;
  setTag(kTag);
  setKeypadEnabled(true);
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "template/sweepLayer/layer.xml");
  if (!m_layout) return false;
  addChild(m_layout, 0, kLayoutTag);
  if (heroVip() >= configInt(kVipWithoutTicketsConfig)) placeVipLayout();

  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    // With the anchor counted and set to (0, 1), the bar's top left corner lands on the screen's.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, 1);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_pBackTarget = this;
  config.m_backSelector = menu_selector(SweepLayer::onBtnBack);
  if (engine::Sprite* panel = buildMenuPanel(config, engine::Array::create(), false, false)) {
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, 2);
  }

  const GameTables& t = GameTables::current();
  Global* global = Global::sharedGlobal();
  m_ticketItem = configInt(kTicketItemConfig);
  m_ticketExchange = configInt(kTicketExchangeConfig);
  // The offer gives m_ticketObject, whose count is shown, checked and spent; m_ticketItem supplies
  // the icon and the tip. The price is read from the offer's first cost entry.
  if (const auto* offer = findRow(t.exchanges, m_ticketExchange)) {
    m_ticketObject = offer->ObjectId;
    m_ticketsPerBuy = offer->ObjectCount;
    m_ticketPrice = std::atoi(offer->ExchangeConfig[0].Count.c_str());
  }
  if (const auto* item = findRow(t.items, m_ticketItem)) m_ticketTip = item->Description;
  // Each icon is fitted to its button's size and centred in it.
  for (const auto& [name, object] : {std::pair<const char*, int>{"apBtn", kActionPointObject},
                                     std::pair<const char*, int>{"robotBtn", m_ticketItem}}) {
    engine::Node* button = findControlIn<engine::Node>(m_layout, name);
    if (!button) continue;
    if (engine::Node* icon = createItemIcon(button->getContentSize(), object, 0, 0)) {
      icon->ignoreAnchorPointForPosition(false);
      icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
      const engine::Size s = button->getContentSize();
      icon->setPosition(engine::Point(s.width / 2, s.height / 2));
      button->addChild(icon);
    }
  }
  m_apLabel = findControlIn<engine::Node>(m_layout, "apLabel");
  setText(m_layout, "robotLabel", "x" + std::to_string(m_ticketsPerBuy));
  setText(m_layout, "robotPrice", std::to_string(m_ticketPrice));

  engine::Node* left = findControlIn<engine::Node>(m_layout, "LeftBg");
  if (left) {
    const engine::Size s = left->getContentSize();
    // The decoration and the bar behind it are children of the screen, not of LeftBg, so the
    // panel's corner is first brought into the screen's space.
    const engine::Point topLeft = convertToNodeSpace(left->convertToWorldSpace(engine::Point(0, s.height)));
    m_decoration = SpineAnimation::create("monster-XiChenQi.json", "actor/monster-XiChenQi.atlas", "");
    if (m_decoration) {
      m_decoration->setScale(0.4f);
      m_decoration->setPosition(engine::Point(topLeft.x - 80, topLeft.y - 110));
      addChild(m_decoration, 3);
    }
    if (engine::Scale9Sprite* bar = engine::Scale9Sprite::create("CommonRes/robotbg.png")) {
      bar->setContentSize(engine::Size(s.width - 40, 40));
      bar->setOpacity(100);
      bar->setAnchorPoint(engine::Point(0, 0.5f));
      bar->setPosition(engine::Point(topLeft.x - 20, topLeft.y - 110));
      addChild(bar, 2);
    }
  }
  playDecoration("default");

  // The cost of one run: enoughActionPoint checks with it and onSweepReply deducts it.
  if (const auto* stage = findRow(t.stages, global->m_nCurStageId)) m_apCost = stage->ActionPoints;
  if (left) {
    // The list fills the left panel below the drop plate.
    const engine::Point bottomLeft = convertToNodeSpace(left->convertToWorldSpace(engine::Point(0, 0)));
    engine::Node* drop = findControlIn<engine::Node>(m_layout, "dropbg");
    const float top = drop ? convertToNodeSpace(drop->convertToWorldSpace(engine::Point(0, 0))).y - 20
                           : bottomLeft.y + left->getContentSize().height;
    // With the panel's lower edge at y 100 and the drop plate's at 500, the list reaches from 110
    // to 480 and is 370 high. If the plate leaves no room, the height becomes 0 instead of
    // negative.
    const float height = top - (bottomLeft.y + 10);
    m_awards = AwardManager::createWithParams(engine::Point(bottomLeft.x + 20, bottomLeft.y + 10),
                                              engine::Size(left->getContentSize().width - 10, height > 0 ? height : 0));
    if (m_awards) addChild(m_awards, 3);
  }
  m_summary = ConfigurableNode::create(win, "template/sweepLayer/summary.xml");
  // Built once and kept hidden; each series of two or more runs shows it again with new totals.
  if (m_summary) {
    m_summary->setVisible(false);
    addChild(m_summary, 4, kSummaryTag);
  }

  // The order counts: sel_handler binds the close button of m_summary, created just above, and
  // refreshSweepBtns returns at once unless createSweepBtns has made both items.
  sel_handler();
  createSweepBtns();
  refreshSweepBtns();
  return true;
}

void SweepLayer::placeVipLayout() {
  // The ticket controls are hidden even if the check below then leaves the other controls where
  // the layout file puts them.
  for (const char* name : kTicketControls) show(m_layout, name, false);
  engine::Node* right = findControlIn<engine::Node>(m_layout, "RightBg");
  engine::Node* ap = findControlIn<engine::Node>(m_layout, "apBtn");
  engine::Node* buy = findControlIn<engine::Node>(m_layout, "buyApBtn");
  engine::Node* label = findControlIn<engine::Node>(m_layout, "apLabel");
  engine::Node* price = findControlIn<engine::Node>(m_layout, "apPrice");
  engine::Node* diamond = findControlIn<engine::Node>(m_layout, "diamondSp1");
  if (!right || !ap) return;
  // apBtn has to be placed first, because the next three take their place from it, and the diamond
  // comes last, as it hangs on the price.
  Layout(ap, kAnchorTop, right, kAnchorTop, engine::Point(0, -50), false);
  const engine::Size a = ap->getContentSize();
  if (buy) Layout(buy, kAnchorCenter, ap, kAnchorBottomLeft, engine::Point(-a.width / 2, 100), false);
  if (label) Layout(label, kAnchorBottomRight, ap, kAnchorBottomRight, engine::Point(-10, -10), false);
  if (price) Layout(price, kAnchorTopRight, ap, kAnchorCenter, engine::Point(0, -(a.height / 2 + 20)), false);
  if (diamond && price) Layout(diamond, kAnchorTopLeft, price, kAnchorTopRight, engine::Point(10, 0), false);
}

void SweepLayer::onEnter() {
  engine::Layer::onEnter();
  // Asked once the screen is on stage: its replies act only on a screen in
  // the running scene, and a reply before that would leave the purchase
  // button disabled for good.
  if (!m_setUpAsked) {
    // Keeps a later onEnter of the same screen from sending both requests again.
    m_setUpAsked = true;
    refreshBuyAp();
    Global::sharedGlobal()->GetCachedBagInfo(
        0xffffffffu,
        checkedReply(this, [](SweepLayer* self, const DataContract::BagMsg&) { self->refreshRobotCount(); }));
  }
  // Added on each enter and removed in onExit, so the screen gets this notice only while it is on
  // stage.
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(SweepLayer::notifyResetStage), "refresh_stage_count", nullptr);
}

void SweepLayer::onExit() {
  // Also drops the "sweep_level_up" observer if the screen leaves while a series waits for a
  // level-up.
  engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  engine::Layer::onExit();
}

// The stage's counters are read afresh in refreshSweepBtns, so nothing from the notice is needed.
void SweepLayer::notifyResetStage(engine::Object*) { refreshSweepBtns(); }

void SweepLayer::onBtnBack(engine::Object*) {
  // If no map scene can be built, the player stays on this screen.
  if (engine::Scene* map = navigator().scene(ScreenId::WorldMap)) engine::Director::sharedDirector()->replaceScene(map);
}

void SweepLayer::keyBackClicked() { onBtnBack(nullptr); }

// Binds the layout's buttons to the screen's methods. The callbacks hold a NodeHandle instead of a
// bare pointer and do nothing when it yields null. apBtn and robotBtn also get tip callbacks, the
// first of which shows the tip and the last of which closes it.
void SweepLayer::sel_handler() {
  engine::NodeHandle<SweepLayer> self(this);
  auto bind = [this](const char* name, auto handler) {
    if (auto* item = findControlIn<engine::MenuItem>(m_layout, name))
      item->setCallback([self = engine::NodeHandle<SweepLayer>(this), handler](engine::Object* sender) {
        if (SweepLayer* l = self.get()) (l->*handler)(sender);
      });
  };
  bind("apBtn", &SweepLayer::onBtnAP);
  bind("robotBtn", &SweepLayer::onBtnRobot);
  bind("buyApBtn", &SweepLayer::onBtnBuyAP);
  bind("buyRobotBtn", &SweepLayer::onBtnBuyRobot);
  if (auto* ap = findControlIn<engine::MenuItem>(m_layout, "apBtn"))
    ap->setTipCallbacks(
        [self](engine::MenuItem* i) {
          if (SweepLayer* l = self.get()) l->OnBtnAPEnabledTips(i);
        },
        {},
        [self](engine::MenuItem* i) {
          if (SweepLayer* l = self.get()) l->OnBtnCloseTips(i);
        });
  if (auto* robot = findControlIn<engine::MenuItem>(m_layout, "robotBtn"))
    robot->setTipCallbacks(
        [self](engine::MenuItem* i) {
          if (SweepLayer* l = self.get()) l->OnBtnRobotEnabledTips(i);
        },
        {},
        [self](engine::MenuItem* i) {
          if (SweepLayer* l = self.get()) l->OnBtnCloseTips(i);
        });
  if (!m_summary) return;
  if (auto* close = findControlIn<engine::MenuItem>(m_summary, "close"))
    close->setCallback([self](engine::Object* sender) {
      if (SweepLayer* l = self.get()) l->onBtnSummaryClose(sender);
    });
  // The summary can open while the blocking layer of AllBtnSwitch(1) is still up, and its close
  // button is what lifts that lock. The menu therefore needs a priority that lets taps reach it
  // past the blocker.
  if (auto* menu = findControlIn<engine::Menu>(m_summary, "menu")) menu->setTouchPriority(kSummaryMenuPriority);
}

void SweepLayer::OnBtnAPEnabledTips(engine::MenuItem*) {
  // The tip stays empty until the reply in refreshBuyAp has brought the price, so no half-filled
  // text is shown.
  if (!m_apTip.empty()) HintBox::show(m_apTip, 1, true, false);
}

void SweepLayer::OnBtnRobotEnabledTips(engine::MenuItem*) {
  if (!m_ticketTip.empty()) HintBox::show(m_ticketTip, 1, true, false);
}

void SweepLayer::OnBtnCloseTips(engine::MenuItem*) { HintBox::closeHolding(); }

// -- the sweep buttons ------------------------------------------------------

void SweepLayer::createSweepBtns() {
  engine::Node* onceNode = findControlIn<engine::Node>(m_layout, "sweepOnceNode");
  engine::Node* moreNode = findControlIn<engine::Node>(m_layout, "sweepMoreNode");
  // Without both marker nodes no sweep button is made, and refreshSweepBtns then does nothing.
  if (!onceNode || !moreNode) return;
  m_onceItem = sweepItem(onceNode->getContentSize());
  m_moreItem = sweepItem(moreNode->getContentSize());
  if (!m_onceItem || !m_moreItem) return;
  // onBtnSweep tells the single run from the series by these tags.
  m_onceItem->setTag(kOnceItemTag);
  m_moreItem->setTag(kMoreItemTag);
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  menu->addChild(m_onceItem);
  menu->addChild(m_moreItem);
  addChild(menu, 3, kSweepMenuTag);
}

// Replaces the item's text label. The old one is removed by its tag, or each refresh would put
// another on top. The style comes from one of two sample labels in the layout, chosen by
// isEnabled(), so the enabled state has to be set before this call.
void SweepLayer::setItemCount(engine::MenuItemSprite* item, int count) {
  item->removeChildByTag(kCountLabelTag, true);
  auto* format =
      findControlIn<engine::LabelTTF>(m_layout, item->isEnabled() ? "sweepEnabledTxtFormat" : "sweepDisabledTxtFormat");
  const std::string text = formatText(dictionaryText(kRunsText), {count});
  engine::LabelTTF* label = format
                                ? engine::LabelTTF::createWithFontDefinition(text.c_str(), format->getTextDefinition())
                                : engine::LabelTTF::create(text.c_str(), getDefaultFont(), 24);
  if (!label) return;
  const engine::Size s = item->getContentSize();
  label->setPosition(engine::Point(s.width / 2, s.height / 2));
  item->addChild(label, 1, kCountLabelTag);
}

// Sets both sweep buttons from the stage's counters: the runs left today, then whether more can be
// bought, then what sweep::buttonsFor makes of the two. It overwrites m_sweepTimesLeft with the
// day's count, which is why AllBtnSwitch calls it at the end of a series and not at its start.
void SweepLayer::refreshSweepBtns() {
  if (!m_onceItem || !m_moreItem) return;
  Global* global = Global::sharedGlobal();
  CGamePlay* play = CGamePlay::getInstance();
  const auto* stage = findRow(GameTables::current().stages, global->m_nCurStageId);
  const DataContract::StageInfo* info = findStageInfo();
  // A stage without a table row has a base limit of 0; one without a record counts as not yet
  // played and with nothing bought.
  const int limit = play->getMaxRunPerDay(global->m_nCurStageId, stage ? stage->MaxRunPerDay : 0);
  const int left = sweep::runsLeft(limit, info ? static_cast<int>(info->playedcnt()) : 0);
  m_sweepTimesLeft = left;
  const int bought = info ? static_cast<int>(info->chargecount()) : 0;
  // With a stage limit of 2 and a VIP bonus of 1, a purchase is still open after 0, 1 or 2 earlier
  // ones and closed after 3.
  const bool resetAvailable =
      stage && bought < stage->MaxBuyPerDay + getVipModifyConfig(heroVip(), kStageRunsBuyVipType);
  const sweep::Buttons b = sweep::buttonsFor(left, resetAvailable);

  // Undoes the disabling by AllBtnSwitch(1), and has to come before setItemCount, which picks the
  // text style by this state.
  m_onceItem->setEnabled(true);
  m_moreItem->setEnabled(b.moreEnabled);
  m_onceItem->setVisible(true);
  m_moreItem->setVisible(b.moreShown);
  engine::Node* onceNode = findControlIn<engine::Node>(m_layout, "sweepOnceNode");
  engine::Node* moreNode = findControlIn<engine::Node>(m_layout, "sweepMoreNode");
  engine::Node* right = findControlIn<engine::Node>(m_layout, "RightBg");
  // With both buttons shown, each sits on its marker node. A single button is centred under
  // RightBg instead, 50 below its lower edge.
  if (b.moreShown) {
    if (onceNode) m_onceItem->setPosition(centreIn(onceNode, this));
    if (moreNode) m_moreItem->setPosition(centreIn(moreNode, this));
  } else if (right) {
    const engine::Point bottom =
        convertToNodeSpace(right->convertToWorldSpace(engine::Point(right->getContentSize().width / 2, 0)));
    m_onceItem->setPosition(engine::Point(bottom.x, bottom.y - 50));
  }
  setItemCount(m_onceItem, b.onceCount);
  setItemCount(m_moreItem, b.moreCount);
  engine::NodeHandle<SweepLayer> self(this);
  auto onSweep = [self](engine::Object* sender) {
    if (SweepLayer* l = self.get()) l->onBtnSweep(sender);
  };
  // Set again on each refresh, since an earlier one may have given the once item the reset
  // callback.
  m_onceItem->setCallback(onSweep);
  m_moreItem->setCallback(onSweep);
  show(m_layout, "canNotResetStage", false);
  // Runs after setItemCount because it rewrites the label made there. The once item now sells new
  // runs instead of starting one.
  if (b.offerReset) {
    if (auto* label = dynamic_cast<engine::LabelTTF*>(m_onceItem->getChildByTag(kCountLabelTag)))
      label->setString(dictionaryText(kResetText).c_str());
    m_onceItem->setCallback([self](engine::Object* sender) {
      if (SweepLayer* l = self.get()) l->onBtnResetStage(sender);
    });
  } else if (b.noneLeft) {
    // No run is left and none can be bought: both buttons give way to the notice.
    m_onceItem->setVisible(false);
    m_moreItem->setVisible(false);
    show(m_layout, "canNotResetStage", true);
  }
}

void SweepLayer::onBtnResetStage(engine::Object*) {
  navigator().open(ScreenId::LackRes, ScreenArgs{kLackStageRunsKind}.withFlag(true).withPosition(engine::Point(0, 0)));
}

// This check and the next one work with m_sweepTimesLeft, so it must already hold the number of
// runs wanted; onBtnSweep sees to that before it calls them.
bool SweepLayer::enoughRobot() const {
  return sweep::enoughTickets(heroVip(), configInt(kVipWithoutTicketsConfig), getItemCount(m_ticketObject),
                              m_sweepTimesLeft);
}

bool SweepLayer::enoughActionPoint() const {
  return sweep::enoughActionPoints(CGamePlay::getInstance()->getuseInfoAttribute(DataContract::ActionPoints),
                                   m_sweepTimesLeft, m_apCost);
}

void SweepLayer::onBtnSweep(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // A sender that is null or not a node counts as the once button.
  const bool once = !item || item->getTag() == kOnceItemTag;
  // From here on m_sweepTimesLeft is the length of this series, which both checks use and
  // onSweepReply counts down.
  m_sweepTimesLeft = sweep::runsWanted(once, m_sweepTimesLeft);
  if (m_sweepTimesLeft < 1) return;
  if (!enoughRobot()) {
    HintBox::show(kNoTicketsText, 0, false, false);
    return;
  }
  if (!enoughActionPoint()) {
    HintBox::show(kNoActionPointsText, 0, false, false);
    return;
  }
  // Counts the runs that really came back; showSummary needs at least two to open the summary.
  m_runsDone = 0;
  show(m_layout, "waitDescription", false);
  if (m_awards) m_awards->reset();
  AllBtnSwitch(1);
  // Has to come before the first request, so that the totals start at zero and at the level the
  // hero has now.
  InitializeSummary();
  doSweep();
  playSoundEffect(kSweepSound);
}

// Sends a single run. The next one is sent from onSweepReply, so a series has one request under
// way at a time and stops by itself when a run fails.
void SweepLayer::doSweep() {
  MyServerProxy* server = Global::serverProxy();
  // Without a server the series ends through showSummary, which also takes care of the lock set in
  // onBtnSweep.
  if (!server) {
    showSummary();
    return;
  }
  Global* global = Global::sharedGlobal();
  engine::NodeHandle<SweepLayer> self(this);
  // Checked here: an error also ends the series with the summary.
  server->Sweep(static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId),
                global->m_nCurStageGroup,
                [self](const DataContract::SweepResultMsg& reply) {
                  SweepLayer* layer = self.get();
                  if (reply.error() != DataContract::ERR_OK) {
                    // The hint needs no screen and appears even if the player has left; the
                    // summary does need it.
                    HintBox::show(errorString(reply.error(), true), false, false);
                    if (layer) layer->showSummary();
                    return;
                  }
                  if (layer) layer->onSweepReply(reply);
                },
                {});
}

// Books one run in the local data and then picks how the series goes on. Without a level-up the
// next request follows after kRunInterval, or, after the last run, the landing of its block opens
// the summary. With a level-up no further run is sent and the series waits for "sweep_level_up".
void SweepLayer::onSweepReply(const DataContract::SweepResultMsg& reply) {
  Global* global = Global::sharedGlobal();
  CGamePlay* play = CGamePlay::getInstance();
  for (DataContract::NetMask mask : {DataContract::MASK_USER_INFO, DataContract::MASK_SUIT_INFO,
                                     DataContract::MASK_ALL_PETS_INFO, DataContract::MASK_BAG_INFO})
    global->resetNetMask(mask);
  play->setuseInfoAttribute(DataContract::ActionPoints,
                            play->getuseInfoAttribute(DataContract::ActionPoints) - m_apCost);
  changeItemCount(m_ticketObject, -1);
  // Has to drop before the block lands, because showSummaryCallback opens the summary when it
  // reads 0 here. In a series of three the replies leave 2, 1 and 0.
  --m_sweepTimesLeft;
  ++m_runsDone;
  // Keeps the local record in step with the run; refreshSweepBtns later works out the day's runs
  // from playedcnt.
  if (DataContract::StageInfo* stage = findStageMutableInfo(global->m_nCurStageId)) {
    stage->set_playedcnt(stage->playedcnt() + 1);
    stage->set_totalplayed(stage->totalplayed() + 1);
  }
  // The level-up result belongs to this reply, so it starts at 0 even if no award follows.
  if (m_awards) m_awards->setLastAddLevel(0);
  int level = 0;
  for (const DataContract::Award& award : reply.award()) {
    play->setuseInfoAttribute(DataContract::Gold,
                              play->getuseInfoAttribute(DataContract::Gold) + static_cast<int>(award.money()));
    // The totals and `before` need the hero's level and experience as they were before this award,
    // so both are taken ahead of modifyExp.
    addSummary(award);
    const int before = static_cast<int>(hero().level());
    level = play->modifyExp(static_cast<int>(award.exp()), true);
    // Without a level-up seam installed the sweep shows the panel itself:
    // the series waits for the panel's going away.
    if (level > 0 && !play->onLevelUp) {
      if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
        if (LevelUpLayer* panel = LevelUpLayer::create(before, level, false, false, nullptr))
          running->addChild(panel, 10000);
    }
    if (m_awards) {
      m_awards->setLastAddLevel(level);
      m_awards->addAward(award);
    }
    hubService().refreshStatusBar();
  }
  refreshRobotCount();
  if (level < 1) {
    if (m_sweepTimesLeft >= 1) {
      engine::NodeHandle<SweepLayer> self(this);
      // While runs remain, showSummaryCallback stays quiet, as m_sweepTimesLeft is above 0, and
      // this pause leads to the next request.
      runAction(engine::Sequence::create({engine::DelayTime::create(kRunInterval), engine::CallFunc::create([self] {
                                            if (SweepLayer* l = self.get()) l->doSweep();
                                          })}));
    } else if (reply.award_size() == 0) {
      // No block flies in to end the series.
      showSummary();
    }
    return;
  }
  global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
  // The reply is written to CGamePlay alone, so it needs no handle to the screen.
  if (MyServerProxy* server = Global::serverProxy())
    server->GetObjectCount(
        kRefreshBagObject,
        [](const int32_t& n) { CGamePlay::getInstance()->setItemCountByDataIndex(kRefreshBagObject, n, 0); }, {});
  global->GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
  // The flag lets the handler act once per level-up, even if the notice is posted again.
  m_waitingForLevelUp = true;
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(SweepLayer::doSweepAfterLevelUpEffect), "sweep_level_up", nullptr);
}

// Ends the series after a level-up, even if runs remain. A due guide whose prelude layer is not
// created sends the player to the hub, with the observer removed first. Otherwise two or more runs
// bring the summary, and the buttons are unlocked in either case.
void SweepLayer::doSweepAfterLevelUpEffect(engine::Object*) {
  if (!m_waitingForLevelUp) return;
  m_waitingForLevelUp = false;
  GuideService* guide = areaLinks().guide();
  const int due = guide->CheckAllGuide();
  if (due != -1 && !guide->CreateGuidePreludeLayer(due)) {
    engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, "sweep_level_up");
    engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
    return;
  }
  if (m_runsDone > 1) showSummary();
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, "sweep_level_up");
  // Unlocking recounts the runs from the stage's record. A series of five that gains a level in
  // its second run stops there, and the other three still count as runs left today.
  AllBtnSwitch(0);
  playSoundEffect(kSeriesEndSound);
}

// -- the summary --------------------------------------------------------------

void SweepLayer::InitializeSummary() {
  m_totals = sweep::Summary();
  // Both levels start as the hero's present one, so the summary can show where the series began.
  m_totals.levelBefore = m_totals.levelAfter = static_cast<int>(hero().level());
}

void SweepLayer::addSummary(const DataContract::Award& award) {
  // If the hero's type has no experience row, the lookup passed below answers 0 for each level.
  // The level cap is passed along with it, so the totals can take account of it.
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(hero().typeid_()));
  sweep::addToSummary(
      m_totals, award,
      {static_cast<int>(hero().level()), CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Exp)},
      configInt(kLevelCapConfig), [row](int level) { return row ? playerExp(*row, level) : 0; });
}

// Closes a series. After fewer than two runs, or without the summary's layout, it just unlocks the
// buttons. Otherwise it opens the summary and leaves the lock alone: the close button lifts it, or
// the level-up handler right after this call.
void SweepLayer::showSummary() {
  playSoundEffect(kSeriesEndSound);
  if (m_runsDone < 2 || !m_summary) {
    AllBtnSwitch(0);
    return;
  }
  // An earlier blur has to go first, or it would still be part of the scene that is blurred now.
  if (m_summaryBlur) m_summaryBlur->removeFromParentAndCleanup(true);
  m_summaryBlur = nullptr;
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) {
    m_summaryBlur = blur(running, 0);
    if (m_summaryBlur) {
      const engine::Size win = engine::Director::sharedDirector()->getWinSize();
      m_summaryBlur->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(m_summaryBlur, 3);
    }
  }
  // Shown only after the blur has been made, so the summary is not in the scene being blurred.
  m_summary->setVisible(true);
  runFlyOutAction(m_summary, 0, nullptr);
  refreshSummary();
}

void SweepLayer::refreshSummary() {
  if (!m_summary) return;
  const sweep::Summary& s = m_totals;
  setText(m_summary, "level", formatText(dictionaryText(kSummaryLevelText), {s.levelBefore, s.levelAfter}));
  setText(m_summary, "explabel", formatText(dictionaryText(kSummaryExpText), {s.totalExp}));
  setText(m_summary, "goldlabel", formatText(dictionaryText(kSummaryGoldText), {s.totalGold}));
  setText(m_summary, "itemlabel", formatText(dictionaryText(kSummaryItemsText), {s.totalItems}));
  setText(m_summary, "petlabel", formatText(dictionaryText(kSummaryPetsText), {s.totalPets}));
  // The gold, item and pet lines take over the experience line's x and horizontal anchor, so the
  // four texts line up whatever their length. Their heights stay as the layout file has them.
  if (engine::Node* exp = findControlIn<engine::Node>(m_summary, "explabel")) {
    for (const char* name : {"goldlabel", "itemlabel", "petlabel"})
      if (engine::Node* n = findControlIn<engine::Node>(m_summary, name)) {
        n->setAnchorPoint(engine::Point(exp->getAnchorPoint().x, n->getAnchorPoint().y));
        n->setPositionX(exp->getPositionX());
      }
  }
  playDecoration("default");
}

// Takes down the blur and the summary and frees the buttons, which also brings the run counts up
// to date for the next series.
void SweepLayer::onBtnSummaryClose(engine::Object*) {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  if (m_summaryBlur) m_summaryBlur->removeFromParentAndCleanup(true);
  m_summaryBlur = nullptr;
  if (m_summary) m_summary->setVisible(false);
  AllBtnSwitch(0);
}

void SweepLayer::playDecoration(const char* name) {
  if (m_decoration) m_decoration->PlayAnimation(name, true);
}

// With 1 it locks the screen for a series: a blocking layer, grey buttons and the decoration's
// running animation. Other values undo this. Each way a series can end on this screen has to come
// back here with 0, or the blocking layer stays up.
void SweepLayer::AllBtnSwitch(int lock) {
  engine::ShaderCache* shaders = engine::ShaderCache::sharedShaderCache();
  if (lock == 1) {
    BlockingLayerHelper::addTemporaryBlockingLayer();
    for (const char* name : kLockedButtons)
      SetShaderProgramRecursive(findControlIn<engine::Node>(m_layout, name), shaders->programForKey("ShaderGray"));
    if (m_onceItem) m_onceItem->setEnabled(false);
    if (m_moreItem) m_moreItem->setEnabled(false);
    playDecoration("xunhuan03");
    return;
  }
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  for (const char* name : kLockedButtons)
    SetShaderProgramRecursive(findControlIn<engine::Node>(m_layout, name),
                              shaders->programForKey("ShaderPositionTextureColor"));
  // Enables the sweep items again and replaces the series' count in m_sweepTimesLeft with the
  // day's.
  refreshSweepBtns();
  playDecoration("default");
}

// -- purchases ----------------------------------------------------------------

void SweepLayer::refreshBuyAp() {
  auto* buy = findControlIn<engine::MenuItem>(m_layout, "buyApBtn");
  // The button stays off until the reply has brought the current price, so nothing is bought at a
  // price not yet shown. Without a server it stays off.
  if (buy) buy->setEnabled(false);
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  checkedRequest(
      this, [&](auto reply) { server->UpdateActionPointsInfo(1, reply, {}); },
      [](SweepLayer* self, const DataContract::BuyAPMsg& reply) {
        const std::string bought = GameTables::current().configText(kBoughtActionPointsConfig);
        // The price is looked up by the count in the reply; the label and the tip both use this
        // one number.
        const int price = sweep::actionPointPrice(GameTables::current().configText(kActionPointPricesConfig),
                                                  static_cast<int>(reply.count()));
        setText(self->m_layout, "apPrice", std::to_string(price));
        self->m_apTip = formatText(dictionaryText(kApTipText), {price, bought});
        if (auto* label = dynamic_cast<engine::LabelTTF*>(self->m_apLabel)) label->setString(bought.c_str());
        if (auto* item = findControlIn<engine::MenuItem>(self->m_layout, "buyApBtn")) item->setEnabled(true);
      });
}

void SweepLayer::onBtnBuyAP(engine::Object*) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  checkedRequest(
      this, [&](auto reply) { server->BuyActionPoints(0, reply, {}); },
      [](SweepLayer* self, const DataContract::BuyAPMsg& reply) {
        CGamePlay* play = CGamePlay::getInstance();
        // The reply carries the new balances, not differences, so they are set and not added.
        play->setuseInfoAttribute(DataContract::ActionPoints, static_cast<int>(reply.actionpoint()));
        play->setuseInfoAttribute(DataContract::BindedDiamond, static_cast<int>(reply.binddiamond()));
        play->setuseInfoAttribute(DataContract::Diamond, static_cast<int>(reply.diamond()));
        hubService().refreshStatusBar();
        HintBox::show(kApBoughtText, 1, false, false);
        // Asks for the price of the next purchase and keeps the button off until it is known.
        self->refreshBuyAp();
        self->refreshSweepBtns();
      });
}

// Shows the number of tickets held and moves the text behind it along, as the number's width
// changes with its digits.
void SweepLayer::refreshRobotCount() {
  auto* count = findControlIn<engine::LabelTTF>(m_layout, "robotCount");
  if (!count) return;
  count->setString(std::to_string(getItemCount(m_ticketObject)).c_str());
  if (engine::Node* tail = findControlIn<engine::Node>(m_layout, "CountTail")) {
    tail->setAnchorPoint(engine::Point(0, count->getAnchorPoint().y));
    // Starts 10 to the right of the number's right edge: a number at x 100 with anchor 0.5 and
    // width 40 ends at 120, so the text starts at 130.
    tail->setPosition(
        engine::Point(count->getPositionX() + (1 - count->getAnchorPoint().x) * count->getContentSize().width + 10,
                      count->getPositionY()));
  }
}

void SweepLayer::onBtnBuyRobot(engine::Object*) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  checkedRequest(
      this, [&](auto reply) { server->ExchangeItem(m_ticketExchange, 0, reply, {}); },
      [](SweepLayer* self, const DataContract::ItemRecievedMsg&) {
        CGamePlay* play = CGamePlay::getInstance();
        // Objects with an id above 49999 are not added to the bag here.
        if (self->m_ticketObject <= 49999) changeItemCount(self->m_ticketObject, self->m_ticketsPerBuy);
        self->refreshRobotCount();
        HintBox::show(formatText(dictionaryText(kTicketsBoughtText), {self->m_ticketsPerBuy}), 1, false, false);
        const int bound = play->getuseInfoAttribute(DataContract::BindedDiamond);
        // The price is paid from one balance, never split. At a price of 10, a bound balance of 12
        // falls to 2; a bound balance of 4 stays as it is and the 10 come off the other diamonds.
        if (bound >= self->m_ticketPrice)
          play->setuseInfoAttribute(DataContract::BindedDiamond, bound - self->m_ticketPrice);
        else
          play->setuseInfoAttribute(DataContract::Diamond,
                                    play->getuseInfoAttribute(DataContract::Diamond) - self->m_ticketPrice);
        hubService().refreshStatusBar();
        // More tickets can change what the player may start, so the buttons are set again after
        // the balances.
        self->refreshSweepBtns();
      });
}
