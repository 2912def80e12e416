/*
 * Runs a screen of timed events: a scrolling tab strip above one pet draw page and three award
 * list pages. The event records sit in a static store filled by setActivityData. Entering the
 * scene asks for award progress, and only a successful reply builds the tabs, then the pages, and
 * opens the first tab. Tab buttons, strip cells and arrows all lead to TabChanged, which shows a
 * page through refreshTab. Pages draw from the store, m_traces and m_rankItems, while claims and
 * draws go to the server and their replies refresh what is shown.
 */
#include "WonderfulActivityLayer.h"

#include <algorithm>

#include "ActivityViews.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "WonderfulRules.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

using namespace wonderful;

namespace {

constexpr const char* kMainLayout = "activity/wonderfulActivity.xml";
constexpr const char* kPetLayout = "activity/TimedPetActivityContent.xml";
constexpr const char* kPetCardLayout = "petLayer/petGeneralInfo.xml";
constexpr const char* kTakenPicture = "CommonRes/taken.png";
constexpr const char* kRechargeNormal = "gameShop_layer/recharge1.png";
constexpr const char* kRechargeSelected = "gameShop_layer/recharge2.png";
constexpr const char* kRankList = "petrankListTableView";

// The strip: 660 x 80, each tab 220 wide (also the arrows' step).
const engine::Size kStripSize(660, 80);
// Three tabs fill the strip exactly (3 x 220 = 660), so a step of one tab brings one whole tab
// into view.
constexpr float kTabWidth = 220;
const engine::Point kStripOffset(-80, 10);

// Dictionary texts.
constexpr int kTextNoActivity = 2206;
constexpr int kTextOver = 2204;
constexpr int kTextWindow = 2192;
constexpr int kTextRemain = 2007;
constexpr int kTextEnds = 13012;
constexpr int kTextLevel = 2027;
constexpr int kTextProfessionBase = 2166;
constexpr int kTextFreeDraw = 7120;

constexpr float kCueScale = 0.85f;
// Also tags the quality frame in refreshAwardPet; the two uses have different parents, so they do
// not clash.
constexpr int kCellTag = 100;  // the row node of a named list's cell
constexpr int kTakenTag = 1001;
constexpr int kPanelTag = 123456;
constexpr int kDrawLineTag = 10001;
constexpr int kDialogZ = 10004;
constexpr int kPetPreviewZ = 10000;
constexpr int kDescriptionPriority = -150;
constexpr int kDialogPriority = -1000;
constexpr int kMenuPriority = -128;
constexpr int kMaxIcons = 4;
// Splits object ids into two kinds: below it an item with a count and an info dialog, from it on a
// pet with a details screen. So 49999 opens the dialog and 50000 the pet screen.
constexpr int kFirstPetId = 50000;
// Count types for GetObjectCount. refreshStatusBarFromCount also uses the value to choose which
// diamond attribute receives the answer.
constexpr uint32_t kCountBoundDiamonds = 5;
constexpr uint32_t kCountDiamonds = 2;
const engine::Color3B kTextColour(218, 184, 126);

// The award tabs: their content, list, character and border.
struct AwardTab {
  // Also the tag of the tab's button, and the base of its index in the arrays held for each tab.
  int tab;
  const char* layout;
  // Name of the table inside the layout. The list callbacks receive only this name, so it must
  // differ between rows for awardTabOfList to find the right tab.
  const char* list;
  // Key into the characters table for the page's animated figure; without a matching row the page
  // is built with no figure.
  int character;
  const char* holder;
  const char* button;
  const char* border;
  const char* logName;
};
// The sparkle over an award tab's title sprite ("sprite1"), under it.
constexpr const char* kAwardSparkle = "effect/shouchoulizi.plist";
constexpr const char* kAwardSparkleTexture = "effect/shouchou.png";
constexpr float kAwardSparkleScale = 2.0f;
// buildContents makes one page for each row whose button is present, and showAwardTab relies on
// finding a row for its tab. A new award tab needs a row here, a button in InitActivityBtnCell and
// a branch in both countdown methods.
constexpr AwardTab kAwardTabs[] = {
    {kTabAccCharge, "activity/PayAwards.xml", "timeRechargeAwardTableView", 5440, "node3", "timeRechargeItem",
     "border3", "AccCharge"},
    {kTabAccConsume, "activity/CostAwards.xml", "timeCostAwardTableView", 5180, "node4", "timeCostItem", "border4",
     "AccConsume"},
    {kTabSingleCharge, "activity/DayRecharge.xml", "singleChargeView", 5280, "node5", "timedayrechargeItem", "border5",
     "SingleCharge"},
};
const AwardTab* awardTab(int tab) {
  for (const AwardTab& t : kAwardTabs)
    if (t.tab == tab) return &t;
  return nullptr;
}
// Finds the tab behind a list callback by comparing the text of the names. Null means the list
// belongs to no award tab, and the callers then try the ranking list.
const AwardTab* awardTabOfList(const std::string& name) {
  for (const AwardTab& t : kAwardTabs)
    if (name == t.list) return &t;
  return nullptr;
}

// Indexed by a pet row's Profession, so the order matters; refreshAwardPet checks the range before
// it reads an entry.
const char* const kProfessionIcons[] = {"CommonRes/phy_dps.png",    "CommonRes/phy_tank.png",
                                        "CommonRes/magic_dps.png",  "CommonRes/magic_control.png",
                                        "CommonRes/fairy_heal.png", "CommonRes/fairy_dps.png"};

// The clock that windows and countdowns on this screen are measured against, in seconds. It is
// read from Global on each call, so a countdown follows changes to that value instead of counting
// its own ticks.
int64_t serverNow() { return Global::sharedGlobal()->m_nServerTime; }

// Converts to the device's time zone. localtime_r writes into the local struct rather than a
// shared one, so the start and end of a window can be held side by side.
std::tm localTm(int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string formatTm(const std::tm& t) {
  // With a four-digit year the pattern gives 19 characters and a terminator, which fits the 32
  // bytes.
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &t);
  return text;
}

// Replaces the text of a rich-text line layout control.
void setRichText(ConfigurableNode* layout, const char* name, const std::string& text) {
  // A null page or a missing control makes the call do nothing, so callers need not check either
  // one first.
  auto* line = layout ? layout->findControl<LinearLayout>(name) : nullptr;
  if (!line) return;
  // addString adds to what is there, so the old children go first. The new text takes the line's
  // own font, and an empty text leaves the line blank.
  line->removeAllChildrenWithCleanup(true);
  if (!text.empty()) line->addString(text, line->m_stringUnit.getFontDefinition());
  // The lines are measured and placed again after the children change; until then the layout still
  // belongs to the old text.
  line->calculateAllLines();
  line->updateLayout();
}

void setLabel(ConfigurableNode* layout, const char* name, const std::string& text) {
  actview::setText(layout, name, text);
}

engine::MenuItem* menuItem(ConfigurableNode* layout, const char* name) {
  return layout ? layout->findControl<engine::MenuItem>(name) : nullptr;
}

void setImages(engine::MenuItemSprite* item, const char* normal, const char* selected) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create(normal));
  item->setSelectedImage(engine::Sprite::create(selected));
}

// Disables the button and lays the taken picture over it. The picture is found by its tag, so a
// second call on the same button adds no second picture. A null button is accepted, which
// applyClaim needs when the row's button is no longer there.
void markTaken(engine::MenuItem* button) {
  if (!button) return;
  button->setEnabled(false);
  if (button->getChildByTag(kTakenTag)) return;
  if (engine::Sprite* taken = engine::Sprite::create(kTakenPicture)) {
    Layout(taken, kAnchorCenter, button, kAnchorCenter, engine::Point(0, 0), true);
    button->addChild(taken, 1, kTakenTag);
  }
}

}  // namespace

// -- the store

DataContract::ActivityInfoMsg WonderfulActivityLayer::s_ActivityInfo;

// Gives the first record of the type, or null without one. Callers test for null because an event
// can be absent from the store.
const DataContract::ActivityData* WonderfulActivityLayer::getActivityDataByType(DataContract::ActivityType type) {
  return firstOfType(s_ActivityInfo, type);
}

// Copies the whole message over the store, which all instances share and which outlives the
// screen. A record pointer taken before this call must not be used after it; the methods here look
// theirs up again each time.
void WonderfulActivityLayer::setActivityData(const DataContract::ActivityInfoMsg& data) { s_ActivityInfo = data; }

bool WonderfulActivityLayer::timedPetActivityAvailable(int64_t now) { return timedPetRuns(s_ActivityInfo, now); }

bool WonderfulActivityLayer::hasActivity() {
  if (timedPetActivityAvailable(serverNow())) return true;
  // Tests a range of the enum, so it depends on the order of the values from AccCharge to
  // TimeLimitedPet. A record counts by its type alone here; its start and end times are not looked
  // at.
  for (const auto& item : s_ActivityInfo.items())
    if (item.type() >= DataContract::AccCharge && item.type() <= DataContract::TimeLimitedPet) return true;
  return false;
}

// -- building

engine::Scene* WonderfulActivityLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  // A layer that fails to build is left out, and the caller still gets a scene, only an empty one.
  if (WonderfulActivityLayer* layer = create()) scene->addChild(layer, 0, kLayerTag);
  return scene;
}

WonderfulActivityLayer* WonderfulActivityLayer::create() {
  return engine::createAutoreleased<WonderfulActivityLayer>();
}

WonderfulActivityLayer::~WonderfulActivityLayer() {
  // Gives back the references taken in InitActivityBtnCell. m_arrowList and m_tabButton point to
  // the same buttons without holding references, so they are not released.
  for (engine::MenuItem* tab : m_tabs) tab->release();
}

// Returns null both for a tab outside the range and for a page that was not built, so one test by
// the caller covers both. The array starts at kTabTimedPet, hence the subtraction.
ConfigurableNode* WonderfulActivityLayer::content(int tab) const {
  return tab >= kTabTimedPet && tab <= kTabSingleCharge ? m_contents[tab - kTabTimedPet] : nullptr;
}

// Builds only the frame: main layout, status bar, menu panel and the strip. The tabs wait for the
// progress reply requested in onEnter. A missing main layout makes init fail, since the later
// steps search in it, while a missing status bar or menu panel is just left out.
bool WonderfulActivityLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_mainUI = ConfigurableNode::create(win, kMainLayout, nullptr);
  if (!m_mainUI) return false;
  Layout(m_mainUI, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(m_mainUI);

  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    // Makes the bar respect its anchor point; otherwise the top-left alignment that follows could
    // be off by the anchor's offset.
    bar->ignoreAnchorPointForPosition(false);
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(panel, 1);
    m_menuBar = panel;
  }

  // This layer is both data source and delegate of the strip. The strip uses the callbacks without
  // a name; the lists inside the pages use the overloads that take one.
  m_tabStrip = engine::TableView::create(this, kStripSize);
  m_tabStrip->setDirection(engine::kScrollViewDirectionHorizontal);
  m_tabStrip->setDelegate(this);
  m_tabStrip->setTouchPriority(getTouchPriority());
  if (engine::Node* bg1 = m_mainUI->findControl("bg1"))
    Layout(m_tabStrip, kAnchorTopLeft, bg1, kAnchorTopLeft, kStripOffset, false);
  m_mainUI->addChild(m_tabStrip, 1);

  return true;
}

// Sorts the progress by tab and then builds the tabs. The traces must be stored first, because
// building opens the first tab at once and its rows read m_traces. On an error reply no tabs are
// built.
void WonderfulActivityLayer::applyProgress(const DataContract::AchievementTraceList& reply,
                                           const std::map<int32_t, int>& typeOf) {
  if (reply.error() != DataContract::ERR_OK) return;
  m_traces = tracesByTab(reply, typeOf);
  InitActivityBtnCell();
}

void WonderfulActivityLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setKeypadEnabled(true);
  // Asked once the screen is in the scene, which its reply needs: the tabs
  // wait for the progress of every award of every activity.
  if (m_progressAsked) return;
  m_progressAsked = true;
  DataContract::Int32Array ids;
  // Maps an award id to its activity type so that the reply can be sorted by tab. The callback
  // holds a copy, because this local is gone by the time the answer arrives.
  std::map<int32_t, int> typeOf;
  collectAwardIds(s_ActivityInfo, ids, typeOf);
  if (MyServerProxy* server = actview::server())
    server->AchievmentsProgress(
        ids,
        engine::ifInScene(this,
                          [typeOf](WonderfulActivityLayer* self, const DataContract::AchievementTraceList& reply) {
                            self->applyProgress(reply, typeOf);
                          }),
        {});
}

void WonderfulActivityLayer::keyBackClicked() { backKeyClick(); }

// Builds the strip from the store in a fixed sequence: find the buttons of the present events,
// fill the strip, build the pages, open the first tab. It starts by dropping the results of an
// earlier run, so references to old buttons are released before the list is cleared.
void WonderfulActivityLayer::InitActivityBtnCell() {
  for (engine::MenuItem* tab : m_tabs) tab->release();
  m_tabs.clear();
  m_arrowList.clear();
  m_tabCount = 0;
  for (const char* holder : {"node1", "node2", "node3", "node4", "node5"}) actview::setVisible(m_mainUI, holder, false);
  if (auto* left = menuItem(m_mainUI, "Left")) left->setCallback([this](engine::Object* s) { onLeftClick(s); });
  if (auto* right = menuItem(m_mainUI, "Right")) right->setCallback([this](engine::Object* s) { onRightClick(s); });

  const std::vector<int> present = activityTabs(s_ActivityInfo, serverNow());
  auto has = [&](int tab) { return std::find(present.begin(), present.end(), tab) != present.end(); };
  struct Button {
    int tab;
    const char* name;
  };
  // This order is the order on the strip and for the arrows. The result of activityTabs only
  // decides whether a tab is present, not where it stands.
  for (const Button& b : {Button{kTabTimedPet, "timedPetItem"}, Button{kTabAccCharge, "timeRechargeItem"},
                          Button{kTabAccConsume, "timeCostItem"}, Button{kTabSingleCharge, "timedayrechargeItem"}}) {
    engine::MenuItem* button = menuItem(m_mainUI, b.name);
    // Cleared before the presence test, so the slot of an absent tab is null and buildContents
    // makes no page for it.
    m_tabButton[b.tab - kTabTimedPet] = nullptr;
    if (!has(b.tab) || !button) continue;
    // TabChanged reads the tab number back from this tag, and moving the button into a strip cell
    // does not alter it.
    button->setTag(b.tab);
    button->setCallback([this](engine::Object* s) { TabChanged(s); });
    // The strip takes the button out of its parent whenever it builds a cell. Without this
    // reference the button could be destroyed at that moment.
    button->retain();
    m_tabs.push_back(button);
    m_arrowList.push_back(button);
    m_tabButton[b.tab - kTabTimedPet] = button;
    gameCues().RefreshCueUI(button, cueOfTab(b.tab), kAnchorTopRight, -1, kCueScale);
  }
  // With no event present the strip stays empty and no page is built. buildContents depends on
  // this check, because it reads the first button's height.
  if (m_tabs.empty()) return;
  // Set before reloadData, which asks numberOfCellsInTableView for this count.
  m_tabCount = static_cast<int>(m_tabs.size());
  m_tabStrip->reloadData();
  // The pages must exist before the first tab opens, since TabChanged leads straight to showing
  // one.
  buildContents();
  TabChanged(m_tabs.front());
}

// Creates one hidden page for each tab that has a button. A page that exists already is kept, so a
// repeated call does not stack a second one on top.
void WonderfulActivityLayer::buildContents() {
  engine::Node* bg = m_mainUI->findControl("bg");
  engine::Node* bg1 = m_mainUI->findControl("bg1");
  engine::Node* spacer = m_mainUI->findControl("buttomToTopoff");
  if (!bg || !bg1) return;
  const float tabHeight = m_tabs.front()->getContentSize().height;
  const engine::Size bgSize = bg->getContentSize();
  // Leaves room for the tabs above the page. A 1000 x 600 background with a 20 high spacer and 80
  // high tabs gives 900 x 490, from 1000 - 100 and 600 - (20 + 80 + 10); the pet page then takes
  // 970 x 490.
  const engine::Size common(bgSize.width - 100,
                            bgSize.height - ((spacer ? spacer->getContentSize().height : 0) + tabHeight + 10));
  if (m_tabButton[0] && !m_contents[0]) {
    if (ConfigurableNode* pet =
            ConfigurableNode::create(engine::Size(common.width + 70, common.height), kPetLayout, this)) {
      pet->setVisible(false);
      Layout(pet, kAnchorBottomLeft, bg, kAnchorBottomLeft, engine::Point(15, 0), true);
      bg->addChild(pet);
      // Stored before refreshAwardPet runs, because that method fetches the page through content()
      // and would return early on a null slot.
      m_contents[0] = pet;
      refreshAwardPet();
      if (const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet))
        setLabel(pet, "diamondTTF", drawCost(event->timelimitedpet().costitem()));
    }
  }
  for (const AwardTab& t : kAwardTabs) {
    if (!m_tabButton[t.tab - kTabTimedPet] || m_contents[t.tab - kTabTimedPet]) continue;
    // Award pages take the size of bg1 and sit inside it; only the pet page uses the size worked
    // out above.
    ConfigurableNode* node = ConfigurableNode::create(bg1->getContentSize(), t.layout, this);
    if (!node) continue;
    node->setVisible(false);
    Layout(node, kAnchorBottomLeft, bg1, kAnchorBottomLeft, engine::Point(0, 0), true);
    bg1->addChild(node);
    m_contents[t.tab - kTabTimedPet] = node;
    const tables::CharacterTableRecord* row = findRow(GameTables::current().characters, t.character);
    engine::Node* holder = node->findControl("spineAni");
    if (row && holder)
      if (SpineAnimation* model =
              SpineAnimation::create(row->SkeletonFile.c_str(), row->AtlasFile.c_str(), row->Skin.c_str())) {
        model->PlayAnimation("wait", true);
        holder->addChild(model);
      }
    addAwardSparkle(node);
  }
}

// Adds the particle effect to the page one level below the title sprite. A page without that
// sprite, or an effect that fails to load, is left plain. The texture is replaced only when its
// picture loads; otherwise the effect keeps the one it was created with.
void WonderfulActivityLayer::addAwardSparkle(ConfigurableNode* content) {
  engine::Node* spot = content->findControl("sprite1");
  if (!spot) return;
  engine::ParticleSystemQuad* sparkle = engine::ParticleSystemQuad::create(kAwardSparkle);
  if (!sparkle) return;
  if (engine::Sprite* texture = engine::Sprite::create(kAwardSparkleTexture))
    sparkle->setTexture(texture->getTexture());
  sparkle->setScale(kAwardSparkleScale);
  Layout(sparkle, kAnchorCenter, spot, kAnchorCenter, engine::Point(0, 0), false);
  content->addChild(sparkle, spot->getZOrder() - 1);
}

// -- the tab strip

engine::Size WonderfulActivityLayer::cellSizeForTable(engine::TableView*) {
  return engine::Size(kTabWidth, kStripSize.height);
}

unsigned int WonderfulActivityLayer::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_tabCount);
}

// Builds a new cell each time and moves the existing button into it. The buttons live in m_tabs
// and outlast the cells, so an old cell holds nothing worth reusing and is thrown away.
engine::TableViewCell* WonderfulActivityLayer::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  if (idx >= m_tabs.size()) return cell;
  engine::MenuItem* button = m_tabs[idx];
  // The button is moved, not discarded, so it leaves its old menu without cleanup. A node can have
  // only one parent, so this must come before addChild.
  button->removeFromParentAndCleanup(false);
  engine::Menu* menu = engine::Menu::create();
  menu->setTouchPriority(getTouchPriority());
  menu->setPosition(engine::Point(0, 0));
  Layout(button, kAnchorCenter, cell, kAnchorCenter, engine::Point(0, 0), true);
  // Places the button at (110, 40), the middle of a 220 x 80 cell. The menu sits at the cell's
  // origin, so positions in the menu and in the cell are the same.
  button->setPosition(engine::Point(kTabWidth / 2, kStripSize.height / 2));
  menu->addChild(button);
  cell->addChild(menu);
  return cell;
}

// A touch on the cell around a button selects the tab too. If the button's own callback also
// fires, TabChanged ignores the second call because the tag is already selected.
void WonderfulActivityLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  const int idx = cell ? cell->getIdx() : -1;
  if (idx >= 0 && idx < static_cast<int>(m_tabs.size())) TabChanged(m_tabs[static_cast<size_t>(idx)]);
}

// Common end of each way to choose a tab. The selected button is disabled, which keeps it from
// being pressed again, and the previous one is enabled. Buttons are compared by tag, so choosing
// the current tab does nothing.
void WonderfulActivityLayer::TabChanged(engine::Object* sender) {
  auto* pressed = dynamic_cast<engine::MenuItem*>(sender);
  if (!pressed || (m_selected && m_selected->getTag() == pressed->getTag())) return;
  pressed->setEnabled(false);
  if (m_selected) m_selected->setEnabled(true);
  m_selected = pressed;
  refreshTab(pressed->getTag());
}

// Scrolls by one tab if the target is not fully in view, then selects it. Only a neighbour of the
// selected tab is passed in, which is why one step is considered enough.
void WonderfulActivityLayer::moveStrip(bool left, engine::MenuItem* target) {
  engine::Node* menu = target->getParent();
  auto* cell = menu ? dynamic_cast<engine::TableViewCell*>(menu->getParent()) : nullptr;
  engine::Point offset = m_tabStrip->getContentOffset();
  // Stays true when the button is in no cell at the moment: its position cannot be measured then,
  // so it is taken to be out of view.
  bool shift = true;
  if (cell) {
    // Both edges are compared in world coordinates, as the cell moves with the content and the
    // strip does not. With the strip's left edge at 100, a cell starting at 540 ends at 760,
    // exactly the right edge, and needs no shift; one at 760 ends at 980 and does.
    const float cellLeft = cell->convertToWorldSpace(engine::Point(0, 0)).x;
    const float stripLeft = m_tabStrip->convertToWorldSpace(engine::Point(0, 0)).x;
    shift = left ? cellLeft < stripLeft : cellLeft + kTabWidth > stripLeft + kStripSize.width;
  }
  if (shift) {
    // A larger offset moves the content right and uncovers tabs on the left, hence the plus sign
    // for left.
    offset.x += left ? kTabWidth : -kTabWidth;
    m_tabStrip->setContentOffset(offset);
  }
  TabChanged(target);
}

void WonderfulActivityLayer::onLeftClick(engine::Object*) {
  // Searches m_arrowList, which has the strip's order. With nothing selected the search finds the
  // end and the press is ignored; at the first tab it stops as well, so the arrows do not wrap
  // around.
  auto at = std::find(m_arrowList.begin(), m_arrowList.end(), m_selected);
  if (at == m_arrowList.end() || at == m_arrowList.begin()) return;
  moveStrip(true, *(at - 1));
}

void WonderfulActivityLayer::onRightClick(engine::Object*) {
  auto at = std::find(m_arrowList.begin(), m_arrowList.end(), m_selected);
  if (at == m_arrowList.end() || at + 1 == m_arrowList.end()) return;
  moveStrip(false, *(at + 1));
}

// -- the tabs

void WonderfulActivityLayer::refreshTab(int tab) {
  // Switches pages only when the tab differs from the shown one and passes the checks. m_curTab is
  // written after them, so a refused tab leaves the current page in place.
  if (tab == m_curTab) return;
  // The pet event's window is checked again at the press, because it may have closed since the
  // strip was built.
  if (tab == kTabNone || (tab == kTabTimedPet && !timedPetActivityAvailable(serverNow()))) {
    HintBox::show(dictionaryText(kTextNoActivity), HintBox::kTextGreen, false, false);
    return;
  }
  if (tab < kTabTimedPet || tab > kTabSingleCharge) return;
  m_curTab = tab;
  for (const char* border : {"border1", "border2", "border3", "border4", "border5"})
    actview::setVisible(m_mainUI, border, false);
  // Pages are hidden, not destroyed, and timers of a page that is left keep running. That works
  // because each tick writes only to its own page's controls.
  for (ConfigurableNode* node : m_contents)
    if (node) node->setVisible(false);
  if (tab == kTabTimedPet)
    showTimedPetTab();
  else
    showAwardTab(tab);
}

// Fills and shows one award page. The tab must have a row in kAwardTabs, as the row is used
// without a test; refreshTab sends the pet tab elsewhere. A page opened again reads its ids and
// times anew from the store.
void WonderfulActivityLayer::showAwardTab(int tab) {
  const AwardTab* t = awardTab(tab);
  ConfigurableNode* node = content(tab);
  // Stopped before the new end time is stored and started again at the end, so reopening a tab
  // does not depend on a timer left from the last visit.
  stopAwardCountdown(tab);
  if (node) node->setVisible(true);
  actview::setVisible(m_mainUI, t->border, true);
  const DataContract::ActivityData* activity = firstOfType(s_ActivityInfo, typeOfTab(tab));
  if (!activity || !node) return;
  // Must come before reloadData, because the row count and the rows are taken from this list.
  m_awardIds[awardSlot(tab)] = awardIds(*activity);
  if (auto* list = node->findControl<engine::TableView>(t->list)) list->reloadData();
  m_tabEnd[awardSlot(tab)] = activity->endtime();
  m_tabEndTm[awardSlot(tab)] = localTm(activity->endtime());
  setRichText(node, "time", dictionaryText(kTextEnds) + formatTm(m_tabEndTm[awardSlot(tab)]));
  // Gives the line a text at once; the countdown writes its first one only after a second.
  setRichText(node, "remainTime", openingRemainText(activity->starttime(), activity->endtime(), serverNow(), false));
  startAwardCountdown(tab);
  Global::sharedGlobal()->Log2Server(t->logName, "Show");
}

// The scheduler identifies a timer by its method, so each tab needs its own branch here and in
// startAwardCountdown.
void WonderfulActivityLayer::stopAwardCountdown(int tab) {
  if (tab == kTabAccCharge) unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedRechargeRemainTime));
  if (tab == kTabAccConsume) unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedCostRemainTime));
  if (tab == kTabSingleCharge)
    unschedule(schedule_selector(WonderfulActivityLayer::refreshDailyTimedRechargeRemainTime));
}

void WonderfulActivityLayer::startAwardCountdown(int tab) {
  if (tab == kTabAccCharge) schedule(schedule_selector(WonderfulActivityLayer::refreshTimedRechargeRemainTime), 1.0f);
  if (tab == kTabAccConsume) schedule(schedule_selector(WonderfulActivityLayer::refreshTimedCostRemainTime), 1.0f);
  if (tab == kTabSingleCharge)
    schedule(schedule_selector(WonderfulActivityLayer::refreshDailyTimedRechargeRemainTime), 1.0f);
}

// Works out the remaining time from the end time and the server clock on each tick, so a late or
// skipped tick causes no drift. With an end of 1000 and a clock of 999 one second is left; at 1000
// the event counts as over, the timer stops and the window text changes.
void WonderfulActivityLayer::tickAwardTab(int tab) {
  ConfigurableNode* node = content(tab);
  const int64_t left = m_tabEnd[awardSlot(tab)] - serverNow();
  if (left > 0) {
    setRichText(node, "remainTime", dictionaryText(kTextRemain) + remainTimeText(left));
    return;
  }
  stopAwardCountdown(tab);
  setRichText(node, "remainTime", "");
  setRichText(node, "time", dictionaryText(kTextWindow) + dictionaryText(kTextOver));
}

// The scheduler passes only the elapsed time, so three small methods stand in for the missing tab
// argument.
void WonderfulActivityLayer::refreshTimedRechargeRemainTime(float) { tickAwardTab(kTabAccCharge); }
void WonderfulActivityLayer::refreshTimedCostRemainTime(float) { tickAwardTab(kTabAccConsume); }
void WonderfulActivityLayer::refreshDailyTimedRechargeRemainTime(float) { tickAwardTab(kTabSingleCharge); }

// -- the named lists

unsigned int WonderfulActivityLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  // The ids are filled in when a tab is shown; a list that asks earlier gets zero rows.
  if (const AwardTab* t = awardTabOfList(name)) return static_cast<unsigned int>(m_awardIds[awardSlot(t->tab)].size());
  if (name == kRankList) return static_cast<unsigned int>(m_rankItems.size());
  (void)view;
  return 6;
}

engine::TableViewCell* WonderfulActivityLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                                unsigned int idx) {
  // The idle cell is dropped instead of refilled. fillAwardRow may add a taken picture or change a
  // colour and has no step to undo either, so a reused row could show another award's state.
  if (engine::TableViewCell* old = view ? view->dequeueCell() : nullptr) old->removeFromParentAndCleanup(true);
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* row = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellTag)) : nullptr;
  if (!row) return cell;
  if (const AwardTab* t = awardTabOfList(name)) {
    fillAwardRow(row, t->tab, idx);
  } else if (name == kRankList && idx < m_rankItems.size()) {
    // The rank shown is the position in the reply, counted from 1: row 0 shows 1.
    setLabel(row, "rank", std::to_string(idx + 1));
    setLabel(row, "name", m_rankItems[idx].name);
    setLabel(row, "score", std::to_string(m_rankItems[idx].score));
  }
  return cell;
}

// Touches on rows need no action, as the icons and buttons inside them have their own callbacks.
void WonderfulActivityLayer::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) {}

// Fills one award row from two sources: the award's text and objects from the store, and its
// progress from m_traces. Both are found by the award id, so they need not be in the same order. A
// row past the end of the list is hidden.
void WonderfulActivityLayer::fillAwardRow(ConfigurableNode* row, int tab, unsigned int index) {
  const std::vector<int32_t>& ids = m_awardIds[awardSlot(tab)];
  row->setVisible(index < ids.size());
  if (index >= ids.size()) return;
  const DataContract::ActivityData* activity = firstOfType(s_ActivityInfo, typeOfTab(tab));
  const DataContract::ActivityAward* award = activity ? awardOf(*activity, ids[index]) : nullptr;
  if (!award) return;
  setLabel(row, "awardTitle", award->desc());
  // The layout names its icons awardItem1 to awardItem4. An award with two objects hides the last
  // two icons, and objects past the fourth are not drawn.
  for (int k = 0; k < kMaxIcons; ++k) {
    const std::string name = "awardItem" + std::to_string(k + 1);
    auto* icon = row->findControl<engine::MenuItemSprite>(name);
    if (!icon) continue;
    icon->setVisible(k < award->items_size());
    if (k >= award->items_size()) continue;
    const DataContract::KeyCountPair& object = award->items(k);
    icon->setNormalImage(createObjectIcon(icon->getContentSize(), object.objectid(), static_cast<int>(object.count()),
                                          false, true, nullptr, -1));
    // The tag carries the object id to onAwardIconClicked, just as the button's tag below carries
    // the award id to onReceiveAwardClick.
    icon->setTag(object.objectid());
    icon->setCallback([this](engine::Object* s) { onAwardIconClicked(s); });
  }
  auto* button = row->findControl<engine::MenuItemSprite>("receiveAwardBtn");
  if (button) {
    button->setTag(ids[index]);
    // The claim is the default action; the recharge case further down replaces it.
    button->setCallback([this](engine::Object* s) { onReceiveAwardClick(s); });
  }
  // The row's own trace, found by its id.
  auto traces = m_traces.find(tab);
  const DataContract::AchTraceItem* trace = traces == m_traces.end() ? nullptr : traceOf(traces->second, ids[index]);
  // Award rows of the single-charge tab show no progress numbers. A missing trace leaves the
  // labels as the layout has them.
  if (trace && tab != kTabSingleCharge) {
    auto* cur = row->findControl<engine::LabelTTF>("curValue");
    auto* max = row->findControl<engine::LabelTTF>("maxValue");
    setLabel(row, "curValue", std::to_string(trace->achrate()));
    setLabel(row, "maxValue", "/" + std::to_string(trace->achreachnum()));
    // A reached goal is shown by giving the current value the colour of the maximum: at 300 of 300
    // both parts look alike.
    if (cur && max && trace->achrate() >= trace->achreachnum()) cur->setColor(max->getColor());
  }
  // The button's state comes from the trace and the tab together. The trace may be null here, when
  // the reply held none for this award.
  if (button) switch (awardButton(trace, tab)) {
      case AwardButton::kTaken: markTaken(button); break;
      case AwardButton::kClaim: button->setEnabled(true); break;
      case AwardButton::kRecharge:
        button->setEnabled(true);
        setImages(button, kRechargeNormal, kRechargeSelected);
        button->setCallback([this](engine::Object* s) { onRecharge(s); });
        break;
      case AwardButton::kDisabled: button->setEnabled(false); break;
    }
}

// Asks the server for the award; nothing is credited until the reply comes. The id is read from
// the tag now, because the button may be gone by then.
void WonderfulActivityLayer::onReceiveAwardClick(engine::Object* sender) {
  auto* button = dynamic_cast<engine::MenuItem*>(sender);
  MyServerProxy* server = actview::server();
  if (!button || !server) return;
  const int32_t achId = button->getTag();
  server->GetAchReward(static_cast<uint32_t>(achId),
                       engine::ifInScene(this,
                                         [achId, handle = engine::NodeHandle<engine::MenuItem>(button)](
                                             WonderfulActivityLayer* self, const DataContract::ErrorCodes& code) {
                                           self->applyClaim(handle.get(), achId, code);
                                         }),
                       {});
}

// Brings the local copies up to date after a claim, as the reply holds only a code. On an error
// the player sees the message and the button stays as it is, so the claim can be tried again.
void WonderfulActivityLayer::applyClaim(engine::MenuItem* button, int32_t achId, DataContract::ErrorCodes code) {
  if (code != DataContract::ERR_OK) {
    showReplyError(code);
    return;
  }
  const DataContract::ActivityData* holder = nullptr;
  const DataContract::ActivityAward* award = nullptr;
  for (const DataContract::ActivityData& activity : s_ActivityInfo.items())
    if ((award = awardOf(activity, achId))) {
      holder = &activity;
      break;
    }
  auto traces = m_traces.find(m_curTab);
  if (traces != m_traces.end())
    for (DataContract::AchTraceItem& item : *traces->second.mutable_achlist())
      if (static_cast<int64_t>(item.achid()) == achId) item.set_groupfinished(true);
  if (award) {
    int j = 0;
    // Items are added to the local count by hand, while for pets the pet info mask is reset
    // instead, because a pet is not a simple count. An object with id -1 gets no banner but still
    // uses up a number: ids 9, -1 and 50002 give banners 0 and 2.
    for (const DataContract::KeyCountPair& object : award->items()) {
      if (object.objectid() < kFirstPetId)
        changeItemCount(object.objectid(), static_cast<int>(object.count()));
      else
        Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
      if (object.objectid() != -1)
        GainItemEffect::create(object.objectid(), static_cast<int>(object.count()), static_cast<float>(j), 0);
      ++j;
    }
  }
  hubService().refreshStatusBar();
  markTaken(button);
  const int tab = holder ? tabOfType(holder->type()) : kTabNone;
  if (tab != kTabNone) {
    // One cue is removed before the badge is redrawn, so the badge reflects the claim. The draw
    // uses ClearCue instead, which names no count.
    gameCues().DeleteCue(false, cueOfTab(tab), 1, -1);
    gameCues().RefreshCueUI(m_tabButton[tab - kTabTimedPet], cueOfTab(tab), kAnchorTopRight, -1, kCueScale);
  }
}

void WonderfulActivityLayer::onAwardIconClicked(engine::Object* sender) {
  auto* icon = dynamic_cast<engine::Node*>(sender);
  if (!icon) return;
  const int id = icon->getTag();
  if (id < kFirstPetId)
    InfoDialog::ShowInfoDialog(id, icon);
  else
    navigator().addToRunning(ScreenId::PetDetails, ScreenArgs{id, 0, 2}.withReturnTo(icon), kPetPreviewZ);
}

void WonderfulActivityLayer::onRecharge(engine::Object*) {
  // Replaces the scene, so this screen is left, unlike the pet details, which open on top of it.
  navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{0});
}

// -- the timed pet gamble

void WonderfulActivityLayer::refreshAwardPet() {
  ConfigurableNode* pet = content(kTabTimedPet);
  engine::Node* holder = pet ? pet->findControl("awardPet") : nullptr;
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  if (!holder || !event) return;
  const int petId = event->timelimitedpet().petid();
  const tables::PetTableRecord* row = findRow(GameTables::current().pets, petId);
  ConfigurableNode* card = ConfigurableNode::create(holder->getContentSize(), kPetCardLayout, nullptr);
  if (!card) return;
  if (row) {
    const tables::CharacterTableRecord* look = findRow(GameTables::current().characters, row->AvatarId);
    engine::Node* bg = card->findControl("bgSprite");
    if (look && bg)
      if (SpineAnimation* model =
              SpineAnimation::create(look->SkeletonFile.c_str(), look->AtlasFile.c_str(), look->Skin.c_str())) {
        model->PlayAnimation("wait", true);
        const float height = model->boundingBox().size.height;
        // Fits the figure to the card's height less 55: a card of 355 and a figure of 600 give
        // (355 - 55) / 600 = 0.5. A height of 0 is left unscaled to avoid dividing by it.
        if (height > 0) model->setScale((card->getContentSize().height - 55) / height);
        Layout(model, kAnchorCenter, bg, kAnchorCenter, engine::Point(0, 40), false);
        card->addChild(model, 1);
      }
    setLabel(card, "level", formatText(dictionaryText(kTextLevel), {1}));
    setLabel(card, "name", row->Name);
    // The profession names follow one another in the dictionary: profession 2 reads text 2168.
    setLabel(card, "professionName", dictionaryText(kTextProfessionBase + row->Profession));
    if (engine::Node* profession = card->findControl("professionName")) profession->setScale(0.7f);
    // The picture is read only for professions 0 to 5, the entries of the array; for others the
    // layout's own picture stays.
    if (row->Profession >= 0 && row->Profession < static_cast<int>(std::size(kProfessionIcons)))
      if (auto* icon = card->findControl<engine::MenuItemSprite>("profession"))
        icon->setNormalImage(engine::Sprite::create(kProfessionIcons[row->Profession]));
    if (engine::Node* frame = card->findControl("petInfoRect")) {
      frame->removeChildByTag(kCellTag);
      const std::string quality = "petlayer/quality/b" + std::to_string(row->Quality) + ".png";
      if (engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(quality.c_str())) {
        sprite->setContentSize(frame->getContentSize());
        sprite->setAnchorPoint(engine::Point(0, 0));
        sprite->setPosition(engine::Point(0, 0));
        frame->addChild(sprite, 0, kCellTag);
      }
    }
  }
  auto* item = engine::MenuItemSprite::create(card, nullptr);
  if (!item) return;
  // showTimedPetInfo reads the pet id from this tag.
  item->setTag(petId);
  item->setCallback([this](engine::Object* s) { showTimedPetInfo(s); });
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(getTouchPriority());
  Layout(item, kAnchorCenter, holder, kAnchorCenter, engine::Point(0, 0), false);
  menu->addChild(item);
  // The menu goes beside the holder, one level above it, and sits at their parent's origin, so the
  // item can be aligned with the holder in the same coordinates.
  holder->getParent()->addChild(menu, holder->getZOrder() + 1);
}

// Opens the pet page in two stages: texts from the store at once, then ranking and draw state from
// the server. Both timers are stopped first, and the reply to requestGambleData starts them again
// as needed.
void WonderfulActivityLayer::showTimedPetTab() {
  ConfigurableNode* pet = content(kTabTimedPet);
  unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetRemainTime));
  unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetFreeDrawRemainTime));
  if (pet) pet->setVisible(true);
  actview::setVisible(m_mainUI, "border1", true);
  if (auto* item = menuItem(pet, "instructionItem"))
    item->setCallback([this](engine::Object* s) { rewardInstrction(s); });
  if (auto* draw = menuItem(pet, "petLotteryItem")) {
    // Stays disabled until applyGambleData confirms that the event runs, so no draw can be sent
    // before that or after an error reply.
    draw->setEnabled(false);
    draw->setCallback([this](engine::Object* s) { timedPetLottery(s); });
  }
  if (auto* topUp = menuItem(pet, "recharge")) topUp->setCallback([this](engine::Object* s) { recharge(s); });
  setRichText(pet, "remainTime", "");
  updateTimedPetInstrction();
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  if (!event || !pet) return;
  const DataContract::TimeLimitedPetData& data = event->timelimitedpet();
  // Stored before the requests go out, because the reply and the countdown both compare m_petEnd
  // with the clock.
  m_petStart = data.starttime();
  m_petEnd = data.endtime();
  m_petStartTm = localTm(m_petStart);
  m_petEndTm = localTm(m_petEnd);
  setRichText(pet, "time", dictionaryText(kTextWindow) + formatTm(m_petStartTm) + "-" + formatTm(m_petEndTm));
  setRichText(pet, "remainTime", openingRemainText(m_petStart, m_petEnd, serverNow(), true));
  requestRanking();
  requestGambleData(false);
  Global::sharedGlobal()->Log2Server("TimedPet", "Show");
}

void WonderfulActivityLayer::requestRanking() {
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  MyServerProxy* server = actview::server();
  if (!event || !server) return;
  server->GetComRankingList(
      event->rankid(),
      engine::ifInScene(this, [](WonderfulActivityLayer* self,
                                 const DataContract::ComRankingDataListMsg& reply) { self->applyRanking(reply); }),
      {});
}

// afterDraw travels with the request to the reply handler, which treats opening the page and
// refreshing after a draw differently.
void WonderfulActivityLayer::requestGambleData(bool afterDraw) {
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  MyServerProxy* server = actview::server();
  if (!event || !server) return;
  server->ActiveGamblePetData(
      event->id(),
      engine::ifInScene(this,
                        [afterDraw](WonderfulActivityLayer* self, const DataContract::ActiveGamblePetMsg& reply) {
                          self->applyGambleData(reply, afterDraw);
                        }),
      {});
}

void WonderfulActivityLayer::applyGambleData(const DataContract::ActiveGamblePetMsg& reply, bool afterDraw) {
  if (reply.error() != DataContract::ERR_OK) {
    // A reply that the event has not started stays silent when the page merely opens, but is shown
    // after a draw, where the player is waiting for a result.
    if (afterDraw || reply.error() != DataContract::ERR_ACTIVITY_NOT_START) showReplyError(reply.error());
    return;
  }
  ConfigurableNode* pet = content(kTabTimedPet);
  // The first answer unlocks the buttons and starts the countdown to the end. After a draw that
  // countdown is already running, so only the free-draw timer is stopped before its new value is
  // set.
  if (!afterDraw) {
    if (auto* item = menuItem(pet, "instructionItem")) item->setEnabled(true);
    if (auto* draw = menuItem(pet, "petLotteryItem")) draw->setEnabled(m_petEnd - serverNow() > 0);
    schedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetRemainTime), 1.0f);
  } else {
    unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetFreeDrawRemainTime));
  }
  m_freeDrawSeconds = reply.timefreegamble();
  // Zero seconds means that a draw is free now, so the text is set directly. Otherwise the timer
  // writes the text, from its first tick on.
  if (m_freeDrawSeconds != 0)
    schedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetFreeDrawRemainTime), 1.0f);
  else
    setTimedPetDrawText(dictionaryText(kTextFreeDraw));
}

void WonderfulActivityLayer::refreshTimedPetRemainTime(float) {
  ConfigurableNode* pet = content(kTabTimedPet);
  const int64_t left = m_petEnd - serverNow();
  if (left > 0) {
    setRichText(pet, "remainTime", dictionaryText(kTextRemain) + remainTimeText(left));
    return;
  }
  // At the end of the event the timer stops itself and the draw button is locked, even if the page
  // is hidden at that moment.
  unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetRemainTime));
  setRichText(pet, "remainTime", "");
  setRichText(pet, "time", dictionaryText(kTextWindow) + dictionaryText(kTextOver));
  if (auto* draw = menuItem(pet, "petLotteryItem")) draw->setEnabled(false);
}

// Counts down a local number of seconds, as the server sends a duration and not an end time. From
// 2, the first tick shows 1 and the second reaches 0, stops the timer, shows the free-draw text
// and adds a cue to the tab.
void WonderfulActivityLayer::refreshTimedPetFreeDrawRemainTime(float) {
  if (m_freeDrawSeconds > 0) --m_freeDrawSeconds;
  if (m_freeDrawSeconds > 0) {
    setTimedPetDrawText(freeDrawText(m_freeDrawSeconds));
    return;
  }
  unschedule(schedule_selector(WonderfulActivityLayer::refreshTimedPetFreeDrawRemainTime));
  setTimedPetDrawText(dictionaryText(kTextFreeDraw));
  gameCues().PushCue(false, cueOfTab(kTabTimedPet), 1, -1, true);
}

// Replaces the line about the next free draw. The countdown calls this every second, so the old
// line is removed by its tag first; otherwise the texts would pile up.
void WonderfulActivityLayer::setTimedPetDrawText(const std::string& text) {
  ConfigurableNode* pet = content(kTabTimedPet);
  engine::Node* frame = pet ? pet->findControl("MainBg") : nullptr;
  if (!frame) return;
  frame->removeChildByTag(kDrawLineTag);
  LinearLayout* line = LinearLayout::create();
  engine::FontDefinition font = line->m_stringUnit.getFontDefinition();
  font.m_fontSize = 18;
  font.m_fontFillColor = kTextColour;
  // The width limit and the font are set before the text is added and measured, so that the lines
  // break at the right place.
  line->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  if (engine::Node* width = pet->findControl("petBg")) line->m_lineWidth = width->getContentSize().width;
  line->addString(text, font);
  line->calculateAllLines();
  line->updateLayout();
  Layout(line, kAnchorBottomLeft, frame, kAnchorBottomLeft, engine::Point(10, 10), true);
  frame->addChild(line, 1, kDrawLineTag);
}

// Puts the award description into a scrolling panel. It replaces the panel of an earlier visit, so
// opening the tab again does not add another.
void WonderfulActivityLayer::updateTimedPetInstrction() {
  ConfigurableNode* pet = content(kTabTimedPet);
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  engine::Node* frame = pet ? pet->findControl("MainBg01") : nullptr;
  engine::Node* widthOf = pet ? pet->findControl("instructionBg") : nullptr;
  if (!event || !frame || !widthOf) return;
  frame->removeChildByTag(kPanelTag);
  // The panel takes the height that the heading leaves: a frame of 500 and a heading of 40 give
  // 500 - 40 - 20 = 440.
  const engine::Size region(widthOf->getContentSize().width,
                            frame->getContentSize().height - widthOf->getContentSize().height - 20);
  // The view is 5 narrower than the region, so a width of 5 or less would leave nothing to show.
  if (region.width <= 5 || region.height <= 0) return;
  LinearLayout* text = LinearLayout::create();
  engine::FontDefinition font = text->m_stringUnit.getFontDefinition();
  font.m_fontSize = 16;
  font.m_fontFillColor = kTextColour;
  font.m_stroke.m_strokeEnabled = true;
  text->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  text->m_lineWidth = region.width + 5;
  text->m_alignment = LinearLayout::ALIGN_LEFT;
  text->m_childAlignment = LinearLayout::CHILD_ALIGN_MIDDLE;
  text->addString(event->timelimitedpet().awarddesc(), font);
  text->calculateAllLines();
  text->updateLayout();
  engine::Node* container = engine::Node::create();
  // The text's height is known only after the layout above, so the container is sized here: text
  // 600 high gives 610, which leaves 5 above and 5 below.
  container->setContentSize(engine::Size(region.width, text->m_totalHeight + 10));
  Layout(text, kAnchorBottomLeft, container, kAnchorBottomLeft, engine::Point(5, 5), true);
  container->addChild(text);
  engine::ScrollView* view = engine::ScrollView::create(engine::Size(region.width - 5, region.height), container);
  if (!view) return;
  view->setDirection(engine::kScrollViewDirectionVertical);
  view->setTouchPriority(kDescriptionPriority);
  // Starts at the top of the text. In a vertical view the smallest offset lines up the upper
  // edges: 440 - 610 = -170.
  view->setContentOffset(view->minContainerOffset());
  Layout(view, kAnchorBottomLeft, frame, kAnchorBottomLeft, engine::Point(10, 10), true);
  frame->addChild(view, 1, kPanelTag);
}

// Sends the draw without checking the diamonds here; a refusal comes back as an error code that
// applyDraw shows.
void WonderfulActivityLayer::timedPetLottery(engine::Object*) {
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  MyServerProxy* server = actview::server();
  if (!event || !server) return;
  server->ActiveGamblePet(
      event->id(),
      engine::ifInScene(
          this, [](WonderfulActivityLayer* self, const DataContract::PetListMsg& reply) { self->applyDraw(reply); }),
      {});
}

// Fetches one diamond count and writes it into the player's data. A type other than
// kCountBoundDiamonds is stored as Diamond, so only the two count constants may be passed. The
// callback uses no member of this layer and is not tied to the scene, so the count is stored even
// after the player has left.
void WonderfulActivityLayer::refreshStatusBarFromCount(uint32_t type) {
  MyServerProxy* server = actview::server();
  if (!server) return;
  server->GetObjectCount(type,
                         [type](const int32_t& count) {
                           CGamePlay::getInstance()->setuseInfoAttribute(
                               type == kCountBoundDiamonds ? DataContract::BindedDiamond : DataContract::Diamond,
                               count);
                           hubService().refreshStatusBar();
                         },
                         {});
}

// Shows what was won and then asks the server again for whatever a draw changes: both diamond
// counts, the ranking and the time to the next free draw. Nothing is computed locally, so the
// screen follows the server's figures.
void WonderfulActivityLayer::applyDraw(const DataContract::PetListMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    HintBox::show(errorString(reply.error(), false), HintBox::kTextGreen, false, false);
    return;
  }
  int j = 0;
  for (const DataContract::KeyCountPair& object : reply.items())
    GainItemEffect::create(object.objectid(), static_cast<int>(object.count()), static_cast<float>(j++), 0);
  refreshStatusBarFromCount(kCountBoundDiamonds);
  refreshStatusBarFromCount(kCountDiamonds);
  requestRanking();
  requestGambleData(true);
  // The cue is cleared before the badge is redrawn. When the next free draw comes due,
  // refreshTimedPetFreeDrawRemainTime adds a new one.
  gameCues().ClearCue(false, cueOfTab(kTabTimedPet));
  gameCues().RefreshCueUI(m_tabButton[0], cueOfTab(kTabTimedPet), kAnchorTopRight, -1, kCueScale);
}

// Takes over the ranking after the page opens and after each draw. An error leaves the earlier
// rows standing.
void WonderfulActivityLayer::applyRanking(const DataContract::ComRankingDataListMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    showReplyError(reply.error());
    return;
  }
  m_rankItems.clear();
  // Only the low 32 bits of the value are the score: 4294967301, which is 2^32 + 5, gives 5.
  for (const DataContract::RankingDataForClient& row : reply.ranklist())
    m_rankItems.push_back(RankItem{static_cast<uint32_t>(row.value() & 0xFFFFFFFFu), row.name()});
  // Called after m_rankItems is full, because the table takes its row count and texts from there.
  updateTimedPetRankList(reply);
  refreshStatusBarFromCount(kCountBoundDiamonds);
  Global::sharedGlobal()->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
}

void WonderfulActivityLayer::updateTimedPetRankList(const DataContract::ComRankingDataListMsg& reply) {
  ConfigurableNode* pet = content(kTabTimedPet);
  if (!pet) return;
  if (auto* list = pet->findControl<engine::TableView>(kRankList)) list->reloadData();
  setLabel(pet, "myscoreValue", std::to_string(reply.selfscore()));
  setLabel(pet, "myrankValue", rankText(reply.selfrank()));
  struct Pair {
    const char* caption;
    const char* value;
  };
  // Moves each value next to its caption. This comes after the texts are set, since a label's
  // width changes with its text.
  for (const Pair& p : {Pair{"myscore", "myscoreValue"}, Pair{"myrank", "myrankValue"}}) {
    engine::Node* caption = pet->findControl(p.caption);
    engine::Node* value = pet->findControl(p.value);
    if (caption && value) Layout(value, kAnchorLeft, caption, kAnchorRight, engine::Point(0, 0), false);
  }
}

// Shows the event's rules in a dialog. They come from activitydesc, while the panel on the page
// shows awarddesc of the same record.
void WonderfulActivityLayer::rewardInstrction(engine::Object*) {
  const DataContract::ActivityData* event = getActivityDataByType(DataContract::TimeLimitedPet);
  if (!event) return;
  if (Dialog* dialog = Dialog::createWithParams(3, event->timelimitedpet().activitydesc().c_str(), nullptr, nullptr,
                                                engine::Size(0, 0), nullptr, kDialogPriority))
    addChild(dialog, kDialogZ);
}

void WonderfulActivityLayer::recharge(engine::Object*) {
  navigator().replaceScene(ScreenId::ShopBuyDiamond, ScreenArgs{0});
}

void WonderfulActivityLayer::showTimedPetInfo(engine::Object* sender) {
  auto* card = dynamic_cast<engine::Node*>(sender);
  if (!card) return;
  if (engine::Node* preview =
          navigator().open(ScreenId::PetDetails, ScreenArgs{card->getTag(), 0, 2}.withReturnTo(card)))
    if (!preview->getParent()) addChild(preview, kPetPreviewZ);
}
