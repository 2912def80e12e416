/*
 * Builds and runs the status bar, a row of panels showing the hero's figures. init() creates the
 * panels from the kPanels table into m_slots and hides them; setItems() only changes the show
 * flags, so refresh() must follow to show, place and fill the chosen items from left to right.
 * Values come from the hero's attributes, the item counts or a server reply. A touch on a panel
 * opens a dialog or holds a hint until release. The static instance names the bar in front, and a
 * bar entering over a running one switches that one off until it leaves.
 */
#include "CharInfoLayer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;

namespace {

// kGlobalMargin's x: the gap every panel keeps.
constexpr float kMargin = 10;
constexpr const char* kPanelImage = "GameMainLayer/ProBarBG.png";
constexpr const char* kNumberFont = "fonts/numbers-24.fnt";
constexpr const char* kBarImage = "GameMainLayer/ExpBar.png";
constexpr float kBarHeight = 14;
// The PvP rank's texts: "rank N" below kUnrankedFrom, else the unranked text.
constexpr int kPvpRankText = 5034;
constexpr int kUnrankedText = 5106;
constexpr uint32_t kUnrankedFrom = 5001;
// The held hints' formats of the touched items.
constexpr int kExpTipText = 5003;
constexpr int kApTipText = 5004;
constexpr int kAllDiamondTipText = 5006;
constexpr int kPvpCountTipText = 5022;
constexpr int kTaskMedalTipText = 5029;
constexpr int kDiamondTipText = 8008;
constexpr int kBindDiamondTipText = 8009;
constexpr int kItem15TipText = 7169;
constexpr int kAchPointTipText = 8016;
constexpr int kItem14TipText = 2233;  // followed by the count

// How buildPanel() sizes an icon. Only kFixed uses the row's scale as given; the other modes work
// it out from the icon's height and fall back to the row's scale when the icon has none.
enum IconScale { kFixed, kFortyHigh, kPanelOverIconPlus5, kPanelOverIcon };

// One row describes one panel; buildPanel() turns it into nodes and fillValue() uses it to find
// the count to show.
struct PanelSpec {
  CharInfoLayer::Item item;
  // Key of a configuration text that holds the panel's width and height. Rows may share a key, as
  // the four with 7103 do, and then change size together.
  int sizeKey;
  const char* icon;  // null: the icon of item-table row 14
  IconScale scaleMode;
  float scale;
  // Measured from the middle of the panel's left edge, so an x of 0 leaves half the icon outside
  // the panel.
  Point iconOffset;
  // Measured from the panel's centre.
  Point labelOffset;
  bool hasAdd;
  // Read in fillValue()'s default branch; items with a case of their own there name their object
  // in that case.
  int objectId;  // counted object, 0 for attributes
};

// The order of the rows does not set the order on screen: refresh() follows the Item enum. Help
// and settings have no row because init() builds them as plain buttons.
const PanelSpec kPanels[] = {
    {CharInfoLayer::kPvpRank, 5009, "GameMainLayer/pvpRank.png", kFixed, 1, {0, 4}, {5, 1}, false, 0},
    {CharInfoLayer::kLevel, 2000, "GameMainLayer/LvBG.png", kFixed, 1.4f, {0, 2}, {-10, 1}, false, 0},
    {CharInfoLayer::kAp, 2001, "GameMainLayer/APIco.png", kFixed, 1, {0, 10}, {-10, 1}, true, 0},
    {CharInfoLayer::kGold, 2002, "GameMainLayer/GoldIco.png", kFixed, 0.85f, {0, 2}, {-10, 1}, true, 0},
    {CharInfoLayer::kAllDiamond, 2003, "GameMainLayer/DiamondIco.png", kFixed, 1, {0, 2}, {-10, 1}, true, 0},
    {CharInfoLayer::kHeart, 2011, "GameMainLayer/HertIco.png", kFixed, 1, {0, 2}, {-10, 1}, false, 0},
    {CharInfoLayer::kItem8212, 2019, "item/huamingce.png", kFortyHigh, 1, {0, 2}, {-10, 1}, false, 8212},
    {CharInfoLayer::kItem7, 4004, "item/lingshi.png", kPanelOverIconPlus5, 1, {0, 2}, {-10, 1}, false, 7},
    {CharInfoLayer::kItem8201, 7103, "item/tupodan.png", kPanelOverIcon, 1, {0, 5}, {0, 1}, false, 8201},
    {CharInfoLayer::kItem8203, 7103, "item/jinhuashi.png", kPanelOverIcon, 1, {0, 5}, {0, 1}, false, 8203},
    {CharInfoLayer::kItem8204, 7103, "item/qihun.png", kPanelOverIcon, 1, {0, 5}, {0, 1}, false, 8204},
    {CharInfoLayer::kPvpCount, 4005, "GameMainLayer/pk_count.png", kFixed, 1, {0, 10}, {-10, 1}, true, 0},
    {CharInfoLayer::kTaskMedal, 4014, "TaskScene/task_ico.png", kFixed, 1, {0, 2}, {-10, 1}, false, 9},
    {CharInfoLayer::kDiamond, 7001, "GameMainLayer/DiamondRedIcon.png", kFixed, 1, {0, 2}, {0, 1}, false, 0},
    {CharInfoLayer::kBindDiamond, 7000, "GameMainLayer/BindDiamondIcon.png", kFixed, 1, {0, 2}, {0, 1}, false, 0},
    {CharInfoLayer::kAchPoint, 7002, "achievement/achIcon.png", kFixed, 1, {0, 2}, {-10, 1}, false, 0},
    {CharInfoLayer::kItem9022, 7003, "item/linghunzhichen.png", kPanelOverIcon, 1, {0, 2}, {-10, 1}, false, 9022},
    {CharInfoLayer::kItem14, 7005, nullptr, kFixed, 1, {0, 2}, {-10, 1}, false, 14},
    {CharInfoLayer::kItem8202, 2043, "item/peiyang.png", kPanelOverIconPlus5, 1, {0, 2}, {-10, 1}, false, 8202},
    {CharInfoLayer::kItem15, 7103, "qibaotower/soul.png", kPanelOverIcon, 1, {0, 5}, {0, 1}, false, 15},
};

// Gives null for an item without a row, such as kHelp or kSetting, so callers test the result.
const PanelSpec* specOf(CharInfoLayer::Item item) {
  for (const PanelSpec& s : kPanels)
    if (s.item == item) return &s;
  return nullptr;
}

// The bar's reading of a hero attribute: one the hero lacks (read as -1)
// shows as none held.
int attr(DataContract::AttributeCodes code) {
  return statusBarCount(CGamePlay::getInstance()->getuseInfoAttribute(code));
}

const DataContract::CreatureBaseInfo& hero() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }

// The experience the hero needs at its level; 0 without its table row.
// The hero's level as the server sends it (unsigned 32 bits), held inside
// int's range for the rules that take an int.
int heroLevelInt() { return static_cast<int>(std::min<std::uint32_t>(hero().level(), INT_MAX)); }

int experienceNeeded() {
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(hero().typeid_()));
  return row ? playerExp(*row, heroLevelInt()) : 0;
}

// A fraction for the progress bars, 30 of 120 giving 0.25. A whole of zero or less gives 0 instead
// of a division by zero, which also covers a missing table row or attribute. There is no upper
// limit: 130 of 120 gives about 1.08.
float ratio(double part, double whole) { return whole > 0 ? static_cast<float>(part / whole) : 0.f; }

engine::Scale9Sprite* makePanel(int sizeKey) {
  engine::Scale9Sprite* panel = engine::Scale9Sprite::create(kPanelImage);
  if (!panel) return nullptr;
  // The text is read as a point whose x is the width and y the height.
  const Point size = parsePosition(GameTables::current().configText(sizeKey).c_str());
  panel->setContentSize(Size(size.x, size.y));
  return panel;
}

}  // namespace

// The bar in front, not owned: onEnter() sets it, onExit() passes it back to the bar beneath, and
// the destructor clears it if it still names the dying bar.
CharInfoLayer* CharInfoLayer::instance = nullptr;

CharInfoLayer* CharInfoLayer::create() { return engine::createAutoreleased<CharInfoLayer>(); }

CharInfoLayer::~CharInfoLayer() {
  if (instance == this) instance = nullptr;
}

bool CharInfoLayer::init() {
  if (!engine::Layer::init()) return false;
  setAnchorPoint(Point(0, 0));
  ignoreAnchorPointForPosition(false);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);

  // Help button, with the marker the next item is placed against.
  engine::MenuItemImage* help = engine::MenuItemImage::create("CommonRes/icon_help.png", "CommonRes/icon_help_2.png");
  if (help) {
    help->setScale(0.9f);
    help->setTipCallbacks([this](engine::MenuItem*) { onHelp(nullptr); }, nullptr, nullptr);
    // An empty node as large as the button, but with its right edge 18 short of the button's. It
    // is the button's child and shares its 0.9 scale, so the next item sits 16.2 closer in bar
    // units than the button's own edge would put it.
    Node* marker = Node::create();
    const Size size = help->getContentSize();
    marker->setContentSize(size);
    marker->setAnchorPoint(Point(1, 0.5f));
    marker->setPosition(Point(size.width - 18, size.height / 2 + 1));
    help->addChild(marker, 0, kHelpMarkerTag);
    engine::Menu* menu = engine::Menu::createWithItem(help);
    // The menu stays at the bar's origin because place() sets the button's position in bar
    // coordinates.
    menu->setPosition(Point(0, 0));
    addChild(menu);
    m_slots[kHelp].node = help;
  }

  // Settings button and its larger invisible tap area.
  engine::MenuItemImage* setting = engine::MenuItemImage::create("CommonRes/setting_n.png", "CommonRes/setting_s.png");
  if (setting) {
    setting->setScale(0.9f);
    setting->setTipCallbacks([this](engine::MenuItem*) { onSetting(nullptr); }, nullptr, nullptr);
    std::vector<engine::MenuItem*> items{setting};
    engine::Sprite* area = engine::Sprite::create("CommonRes/transparent.png");
    if (area) {
      const Size s = area->getContentSize();
      // Stretches the image to 100 by 100 whatever its own size: one 20 wide is scaled by 5. An
      // image without a size is left unscaled, as the division would fail.
      if (s.width > 0 && s.height > 0) {
        area->setScaleX(100 / s.width);
        area->setScaleY(100 / s.height);
      }
      area->setOpacity(0);
      m_settingTapArea = engine::MenuItemSprite::create(area, nullptr);
      // The item gets the same 100 by 100 as the stretched image, since scaling the sprite does
      // not change the item's own size.
      m_settingTapArea->setContentSize(Size(100, 100));
      area->setPosition(Point(0, 0));
      area->setAnchorPoint(Point(0, 0));
      m_settingTapArea->setTipCallbacks([this](engine::MenuItem*) { onSetting(nullptr); }, nullptr, nullptr);
      // Both items share one menu and call onSetting(), so a tap just beside the visible button
      // still works.
      items.push_back(m_settingTapArea);
    }
    setting->setTag(kSettingButtonTag);
    engine::Menu* menu = engine::Menu::createWithItems(items);
    menu->setPosition(Point(0, 0));
    addChild(menu, 0, kSettingMenuTag);
    m_slots[kSetting].node = setting;
  }

  for (const PanelSpec& spec : kPanels) buildPanel(spec.item);
  // These shortcuts must be taken after the panels are built; each is null if its panel could not
  // be made.
  m_pGoldLabel = m_slots[kGold].value;
  m_pItem7Panel = m_slots[kItem7].node;
  m_pItem7Icon = m_slots[kItem7].icon;
  m_pItem7Label = m_slots[kItem7].value;
  m_pItem14Panel = m_slots[kItem14].node;
  // Nothing in a slot shows until refresh() has placed and filled it. Add buttons are children of
  // their panels and are hidden with them.
  for (Slot& s : m_slots)
    if (s.node) s.node->setVisible(false);
  return true;
}

void CharInfoLayer::buildPanel(Item item) {
  const PanelSpec* spec = specOf(item);
  engine::Scale9Sprite* panel = spec ? makePanel(spec->sizeKey) : nullptr;
  // Without a row or a panel image the slot keeps its null pointers, and the rest of the class
  // treats the item as absent even when its flag is set.
  if (!panel) return;
  Slot& slot = m_slots[item];
  slot.node = panel;
  addChild(panel);
  const Size size = panel->getContentSize();

  std::string iconFile = spec->icon ? spec->icon : "";
  // The one row without an icon name is kItem14's, hence the fixed table row 14.
  if (!spec->icon) {
    if (const auto* row = findRow(GameTables::current().items, 14)) iconFile = row->Icon;
  }
  engine::Sprite* icon = iconFile.empty() ? nullptr : engine::Sprite::create(iconFile.c_str());
  // An empty sprite stands in for an image that cannot be loaded, so every built panel has an icon
  // node to position and to hang the level number on.
  if (!icon) icon = engine::Sprite::create();
  const float iconHeight = icon->getContentSize().height;
  float scale = spec->scale;
  // For an icon 80 high in a panel 40 high, kFortyHigh and kPanelOverIcon both give 0.5, while
  // kPanelOverIconPlus5 gives 40 / 85, about 0.47. An icon without height skips the divisions.
  if (iconHeight > 0) {
    if (spec->scaleMode == kFortyHigh) scale = 40 / iconHeight;
    if (spec->scaleMode == kPanelOverIconPlus5) scale = size.height / (iconHeight + 5);
    if (spec->scaleMode == kPanelOverIcon) scale = size.height / iconHeight;
  }
  icon->setScale(scale);
  icon->setAnchorPoint(Point(0.5f, 0.5f));
  icon->setPosition(Point(spec->iconOffset.x, size.height / 2 + spec->iconOffset.y));
  panel->addChild(icon, 1, kIconTag);
  slot.icon = icon;

  if (item == kPvpRank) {
    // Set once, at creation.
    const uint32_t rank = hero().ranking();
    // Ranks are stored from 0 and shown from 1: a stored 0 reads as rank 1 and 5000 as rank 5001,
    // while 5001 and above get the unranked text.
    const std::string text = rank < kUnrankedFrom ? formatDictionaryText(kPvpRankText, {static_cast<int>(rank) + 1})
                                                  : dictionaryText(kUnrankedText);
    // This label is not put in slot.value, so setCount() never touches it and refresh() leaves its
    // text as it is.
    m_pvpRankText = engine::LabelTTF::create(text.c_str(), getDefaultFont(), 24);
    m_pvpRankText->setPosition(Point(size.width / 2 + spec->labelOffset.x, size.height / 2 + spec->labelOffset.y));
    panel->addChild(m_pvpRankText, 2);
  } else {
    // The "0" stands until fillValue() writes the real figure.
    slot.value = engine::LabelBMFont::create("0", kNumberFont);
    if (slot.value) {
      slot.value->setAnchorPoint(Point(0.5f, 0.5f));
      slot.value->setPosition(Point(size.width / 2 + spec->labelOffset.x, size.height / 2 + spec->labelOffset.y));
      panel->addChild(slot.value, 2);
    }
  }

  if (item == kLevel || item == kAp || item == kItem14) {
    CCProgerssBar* bar = CCProgerssBar::create(kBarImage, 6, size.width - 10, nullptr);
    if (bar) {
      // Ten narrower than the panel, which leaves 5 free at each end of the centred bar.
      bar->setContentSize(Size(size.width - 10, kBarHeight));
      bar->setAnchorPoint(Point(0.5f, 0.5f));
      bar->setPosition(Point(size.width / 2, size.height / 2 + 2.5f));
      panel->addChild(bar, 1);
      (item == kLevel ? m_expBar : item == kAp ? m_apBar : m_item14Bar) = bar;
    }
  }
  if (item == kLevel) {
    // A child of the badge icon, so the scales multiply: 0.8 inside an icon at 1.4 shows at 1.12.
    // fillLevel() gives it its text and position.
    m_levelNumber = engine::LabelBMFont::create("1", kNumberFont);
    if (m_levelNumber) {
      m_levelNumber->setScale(0.8f);
      m_levelNumber->setAnchorPoint(Point(0.5f, 0.5f));
      icon->addChild(m_levelNumber, 1);
    }
  }

  if (spec->hasAdd) {
    engine::MenuItemImage* add =
        engine::MenuItemImage::create("GameMainLayer/BtnAdd1.png", "GameMainLayer/BtnAdd2.png");
    if (add) {
      // The last choice takes whatever is not named before it. That is right for the four rows
      // with hasAdd; a fifth would open the PvP count purchase unless it gets its own branch.
      void (CharInfoLayer::*action)(engine::Object*) = item == kAp           ? &CharInfoLayer::onAddAp
                                                       : item == kGold       ? &CharInfoLayer::onAddGold
                                                       : item == kAllDiamond ? &CharInfoLayer::onAddDiamond
                                                                             : &CharInfoLayer::onAddPvpCount;
      add->setTipCallbacks([this, action](engine::MenuItem*) { (this->*action)(nullptr); }, nullptr, nullptr);
      engine::Menu* menu = engine::Menu::createWithItem(add);
      // placeAddButton() subtracts this 9 again, so the two must change together.
      menu->setPosition(Point(9, 0));
      panel->addChild(menu, item == kAp ? 10 : 3);
      slot.add = add;
    }
  }
}

void CharInfoLayer::onEnter() {
  engine::Layer::onEnter();
  // The touch dispatcher serves equal priorities in the order they were
  // registered, so the bar already on screen would take every touch meant
  // for the one entering over it.
  if (instance && instance != this && instance->isRunning()) {
    // Held through a handle because the bar beneath may be destroyed while this one is in front;
    // onExit() then finds null.
    m_covered = instance;
    instance->setCovered(true);
  }
  // Set only now, as the lines above still need instance to name the older bar.
  instance = this;
}

void CharInfoLayer::onExit() {
  CharInfoLayer* below = m_covered.get();
  m_covered.reset();
  if (below) below->setCovered(false);
  // Only the front bar passes the role on. If bar B entered over A, B's exit makes A the instance
  // again; if another bar has taken the role since, it keeps it. With nothing beneath, instance
  // becomes null.
  if (instance == this) instance = below;
  engine::Layer::onExit();
}

namespace {
// Walks the whole tree below the node, also under menus that are disabled. Only enabled menus are
// collected, so one switched off for another reason is not switched on when the bar is uncovered.
void enabledMenusBelow(Node* node, std::vector<engine::NodeHandle<engine::Menu>>& out) {
  for (Node* child : node->getChildren()) {
    if (auto* menu = dynamic_cast<engine::Menu*>(child); menu && menu->isEnabled()) out.emplace_back(menu);
    enabledMenusBelow(child, out);
  }
}
}  // namespace

void CharInfoLayer::setCovered(bool covered) {
  // A repeated call must do nothing: a second cover would clear the list, find every menu already
  // disabled, and leave uncovering with nothing to enable.
  if (covered == m_isCovered) return;
  m_isCovered = covered;
  if (covered) {
    m_disabledMenus.clear();
    enabledMenusBelow(this, m_disabledMenus);
    // The menus take their touches separately from the layer, so the m_isCovered test in
    // ccTouchBegan() would not stop them. The handles were filled a moment ago, so no null test is
    // needed here.
    for (const auto& menu : m_disabledMenus) menu.alive()->setEnabled(false);
    return;
  }
  // Unlike above, time has passed since the list was made, and a menu may have been destroyed
  // meanwhile.
  for (const auto& menu : m_disabledMenus)
    if (engine::Menu* m = menu.alive()) m->setEnabled(true);
  m_disabledMenus.clear();
}

// Changes flags only; the nodes follow at the next refresh(). The add buttons have entries of
// their own here, although they are not separate slots.
void CharInfoLayer::setItems(const StatusBarItems& items) {
  const std::pair<StatusItem, bool*> flags[] = {{StatusItem::Help, &m_bShowHelp},
                                                {StatusItem::Setting, &m_bShowSetting},
                                                {StatusItem::PvpRank, &m_bShowPvpRank},
                                                {StatusItem::Level, &m_bShowLevel},
                                                {StatusItem::Ap, &m_bShowAp},
                                                {StatusItem::Gold, &m_bShowGold},
                                                {StatusItem::GoldAdd, &m_bShowGoldAdd},
                                                {StatusItem::Diamond, &m_bShowDiamond},
                                                {StatusItem::BindDiamond, &m_bShowBindDiamond},
                                                {StatusItem::AllDiamond, &m_bShowAllDiamond},
                                                {StatusItem::DiamondAdd, &m_bShowDiamondAdd},
                                                {StatusItem::AchPoint, &m_bShowAchPoint},
                                                {StatusItem::Heart, &m_bShowHeart},
                                                {StatusItem::Item8212, &m_bShowItem8212},
                                                {StatusItem::PvpCount, &m_bShowPvpCount},
                                                {StatusItem::PvpCountAdd, &m_bShowPvpCountAdd},
                                                {StatusItem::Item7, &m_bShowItem7},
                                                {StatusItem::TaskMedal, &m_bShowTaskMedal},
                                                {StatusItem::Item9022, &m_bShowItem9022},
                                                {StatusItem::Item14, &m_bShowItem14},
                                                {StatusItem::Item8202, &m_bShowItem8202},
                                                {StatusItem::Item8201, &m_bShowItem8201},
                                                {StatusItem::Item8203, &m_bShowItem8203},
                                                {StatusItem::Item8204, &m_bShowItem8204},
                                                {StatusItem::Item15, &m_bShowItem15}};
  // Compares the number of rows only: an item listed twice with another left out would still
  // compile.
  static_assert(std::size(flags) == static_cast<size_t>(StatusItem::Count), "one flag per item");
  for (const auto& [item, flag] : flags) *flag = items.shown(item, *flag);
}

bool CharInfoLayer::flagOf(Item item) const {
  // Indexed by Item, so the order must be that of the enum. A flag left out would leave a null
  // pointer at the end of the array, and reading it would crash.
  const bool* flags[kItemCount] = {
      &m_bShowHelp,     &m_bShowSetting,     &m_bShowPvpRank,    &m_bShowLevel,    &m_bShowAp,     &m_bShowGold,
      &m_bShowDiamond,  &m_bShowBindDiamond, &m_bShowAllDiamond, &m_bShowAchPoint, &m_bShowHeart,  &m_bShowItem8212,
      &m_bShowPvpCount, &m_bShowItem7,       &m_bShowTaskMedal,  &m_bShowItem9022, &m_bShowItem14, &m_bShowItem8202,
      &m_bShowItem8201, &m_bShowItem8203,    &m_bShowItem8204,   &m_bShowItem15};
  return item < kItemCount && *flags[item];
}

// An add button shows only with its panel. Gold, all diamonds and the PvP count also need their
// own add flag; action points have none and follow the panel.
bool CharInfoLayer::addFlagOf(Item item) const {
  switch (item) {
    case kGold: return m_bShowGold && m_bShowGoldAdd;
    case kAllDiamond: return m_bShowAllDiamond && m_bShowDiamondAdd;
    case kPvpCount: return m_bShowPvpCount && m_bShowPvpCountAdd;
    case kAp: return m_bShowAp;
    default: return false;
  }
}

Node* CharInfoLayer::itemNode(Item item) const { return item < kItemCount ? m_slots[item].node : nullptr; }
Node* CharInfoLayer::itemIcon(Item item) const { return item < kItemCount ? m_slots[item].icon : nullptr; }
engine::LabelBMFont* CharInfoLayer::valueLabel(Item item) const {
  return item < kItemCount ? m_slots[item].value : nullptr;
}
engine::MenuItem* CharInfoLayer::addButton(Item item) const { return item < kItemCount ? m_slots[item].add : nullptr; }

// Takes two opposite corners through world coordinates into the bar's, so the scales of the node
// and its parents are included. The minimum and absolute values keep the rectangle upright when a
// negative scale swaps the corners.
Rect CharInfoLayer::rectInBar(Node* node) const {
  const Size size = node->getContentSize();
  const Point a = convertToNodeSpace(node->convertToWorldSpace(Point(0, 0)));
  const Point b = convertToNodeSpace(node->convertToWorldSpace(Point(size.width, size.height)));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Puts the node's left edge gap.x to the right of the previous item and its middle gap.y above
// that item's middle. Without a previous item, corner is where its bottom left goes. With the
// previous right edge at 100, a gap of 28 and a node 120 wide anchored at its middle, x is 100 +
// 28 + 60 = 188, so the left edge lands at 128.
void CharInfoLayer::place(Node* node, Node* previous, const Point& gap, const Point& corner) {
  const Size size = node->getContentSize();
  const Point anchor = node->getAnchorPoint();
  const float sx = node->getScaleX(), sy = node->getScaleY();
  // The point of the node's anchor, from where its left centre or bottom
  // left must go (content scaled).
  Point to;
  if (previous) {
    const Rect p = rectInBar(previous);
    to = Point(p.getMaxX() + gap.x + anchor.x * size.width * sx,
               p.getMidY() + gap.y + (anchor.y - 0.5f) * size.height * sy);
  } else {
    to = Point(corner.x + anchor.x * size.width * sx, corner.y + anchor.y * size.height * sy);
  }
  // The node's parent may be a menu at the bar's origin: positions are the same.
  node->setPosition(to);
}

void CharInfoLayer::placeAddButton(Item item) {
  engine::MenuItem* add = m_slots[item].add;
  Node* panel = m_slots[item].node;
  if (!add || !panel) return;
  // Right edge on the panel's right edge at (2, 3): inside the panel, whose
  // menu sits at (9, 0).
  const Size button = add->getContentSize();
  const Size box = panel->getContentSize();
  const Point anchor = add->getAnchorPoint();
  // For a panel 120 wide and an unscaled button 40 wide anchored at its middle, x is 120 - 2 - 9 -
  // 20 = 89. The menu's 9 brings the centre to 98 and the right edge to 118, which is 2 inside the
  // panel.
  add->setPosition(Point(box.width - 2 - 9 - (1 - anchor.x) * button.width * add->getScaleX(),
                         box.height / 2 + 3 + (anchor.y - 0.5f) * button.height * add->getScaleY()));
}

// Goes through the items in enum order and keeps the last one placed in previous. Hidden items do
// not change previous, so the row closes up over them. It can be called again at any time, since
// every position is worked out afresh.
void CharInfoLayer::refresh() {
  Node* previous = nullptr;
  bool shownAny = false;
  for (int i = 0; i < kItemCount; ++i) {
    const Item item = static_cast<Item>(i);
    Slot& slot = m_slots[item];
    const bool shown = flagOf(item);
    if (slot.node) slot.node->setVisible(shown);
    // The tap area is not part of any slot, so it has to be hidden and shown along with the
    // settings button here.
    if (item == kSetting && m_settingTapArea) m_settingTapArea->setVisible(shown);
    if (slot.add) slot.add->setVisible(addFlagOf(item));
    if (!shown || !slot.node) continue;
    shownAny = true;
    switch (item) {
      case kHelp:
        place(slot.node, nullptr, Point(), Point(-5, 7));
        // The following item is measured from the marker, not from the button itself.
        previous = slot.node->getChildByTag(kHelpMarkerTag);
        // The two buttons have no value and no add button, so they skip the steps after the
        // switch.
        continue;
      case kSetting:
        place(slot.node, previous, Point(28, 0), Point(5, 15));
        if (m_settingTapArea) {
          const Rect r = rectInBar(slot.node);
          // Centred on the button as just placed, which is why this comes after place().
          m_settingTapArea->setAnchorPoint(Point(0.5f, 0.5f));
          m_settingTapArea->setPosition(Point(r.getMidX(), r.getMidY()));
        }
        previous = slot.node;
        continue;
      // The gap is measured between panels, while icons stand out over a panel's left edge, so
      // part of it is taken up by the icon. The second point counts only when this is the first
      // item shown.
      case kLevel: place(slot.node, previous, Point(kMargin + 18, 0), Point(kMargin + 18, 25)); break;
      case kAp: place(slot.node, previous, Point(40, 0), Point(kMargin + 30, 15)); break;
      case kPvpCount:
      case kItem7:
      case kTaskMedal:
      case kItem9022:
      case kItem14:
      case kItem8202:
      case kItem8201:
      case kItem8203:
      case kItem8204:
      case kItem15: place(slot.node, previous, Point(kMargin + 18, 0), Point(kMargin + 18, 0)); break;
      default: place(slot.node, previous, Point(kMargin + 18, 0), Point(kMargin + 18, 15)); break;
    }
    fillValue(item);
    placeAddButton(item);
    previous = slot.node;
  }
  // The bar ends 10 past the last item. With nothing shown it keeps its former size. The anchor is
  // the bottom left corner, so a new size does not shift the items.
  if (shownAny && previous) setContentSize(Size(rectInBar(previous).getMaxX() + kMargin, 70));
}

int statusBarCount(int value) { return value < 0 ? 0 : value; }

// The limit is applied to the unsigned value, so a huge level cannot turn negative. It affects
// only the badge; experienceNeeded() works from the unlimited level.
int shownLevel(std::uint32_t level) {
  return static_cast<int>(std::min<std::uint32_t>(level, CharInfoLayer::kMaxShownLevel));
}

// Does nothing for an item without a value label, such as the rank or a panel that could not be
// built.
void CharInfoLayer::setCount(Item item, int value) {
  if (engine::LabelBMFont* label = m_slots[item].value) label->setString(std::to_string(statusBarCount(value)).c_str());
}

void CharInfoLayer::fillLevel() {
  Slot& slot = m_slots[kLevel];
  const int level = shownLevel(hero().level());
  const int exp = attr(DataContract::Exp);
  if (m_levelNumber && slot.icon) {
    m_levelNumber->setString(std::to_string(level).c_str());
    const Size badge = slot.icon->getContentSize();
    const Point offset = gameCues().getGameCueNumberOffset(level);
    m_levelNumber->setPosition(Point(badge.width / 2 + offset.x, badge.height / 2 + offset.y));
  }
  // The panel's own number is the experience; the level stands in the badge.
  setCount(kLevel, exp);
  if (m_expBar) m_expBar->updatePercent(ratio(exp, experienceNeeded()));
  // Keeps the experience number clear of the level badge.
  if (slot.value && slot.icon) {
    const Size panel = slot.node->getContentSize();
    // Goes back to the centre first, because an earlier call may have left the number aligned to
    // the badge. The offsets repeat the -10 and 1 of the kLevel row and must stay equal to them.
    slot.value->setAnchorPoint(Point(0.5f, 0.5f));
    slot.value->setPosition(Point(panel.width / 2 - 10, panel.height / 2 + 1));
    const Rect badge = slot.icon->boundingBox();
    const Rect number = slot.value->boundingBox();
    // Measured with the new text, so setCount() has to come before. With the badge ending at 40, a
    // number starting at 42 is under the limit of 44 and is moved to start at 45; from there a
    // longer number grows to the right only.
    if (number.getMinX() < badge.getMaxX() + 4) {
      slot.value->setAnchorPoint(Point(0, 0.5f));
      slot.value->setPosition(Point(badge.getMaxX() + 5, slot.value->getPositionY()));
    }
  }
}

void CharInfoLayer::fillAp() {
  const int ap = attr(DataContract::ActionPoints);
  setCount(kAp, ap);
  if (m_apBar) m_apBar->updatePercent(ratio(ap, attr(DataContract::MaxActionPoints)));
}

void CharInfoLayer::fillValue(Item item) {
  CGamePlay* play = CGamePlay::getInstance();
  switch (item) {
    case kLevel: fillLevel(); return;
    case kAp: fillAp(); return;
    case kGold: setCount(item, attr(DataContract::Gold)); return;
    case kDiamond: setCount(item, attr(DataContract::Diamond)); return;
    case kBindDiamond: setCount(item, attr(DataContract::BindedDiamond)); return;
    // Each part is raised to 0 before adding, so 10 diamonds and a missing bound count of -1 give
    // 10, not 9.
    case kAllDiamond: setCount(item, attr(DataContract::Diamond) + attr(DataContract::BindedDiamond)); return;
    case kAchPoint: setCount(item, attr(DataContract::AchPoint)); return;
    case kHeart: setCount(item, attr(DataContract::Heart)); return;
    case kPvpCount: {
      // -1 means the count is not known yet. A known count is shown at once, and the server is
      // asked on every refresh all the same.
      if (play->m_nPvPCount != -1) setCount(item, play->m_nPvPCount);
      if (MyServerProxy* proxy = Global::serverProxy()) {
        proxy->GetObjectCount(8,
                              [bar = engine::NodeHandle<CharInfoLayer>(this)](const int32_t& count) {
                                // The shared count is stored even if the bar has gone by the time
                                // the reply comes; the handle guards only the label.
                                CGamePlay::getInstance()->m_nPvPCount = count;
                                changeItemCount(8, count);
                                if (CharInfoLayer* self = bar.get()) self->setCount(kPvpCount, count);
                              },
                              {});
      }
      return;
    }
    case kTaskMedal: {
      // Unlike the PvP count, this is requested only while unknown; afterwards the item count that
      // the reply stored is used.
      if (play->m_nTaskMedal != -1) {
        setCount(item, getItemCount(9));
        return;
      }
      if (MyServerProxy* proxy = Global::serverProxy()) {
        proxy->GetObjectCount(9,
                              [bar = engine::NodeHandle<CharInfoLayer>(this)](const int32_t& count) {
                                CGamePlay::getInstance()->m_nTaskMedal = count;
                                changeItemCount(9, count);
                                if (CharInfoLayer* self = bar.get()) self->setCount(kTaskMedal, count);
                              },
                              {});
      }
      return;
    }
    case kItem14: {
      const int count = getItemCount(14);
      setCount(item, count);
      // The full mark is a configuration text. One that is not a number reads as 0, and ratio()
      // then leaves the bar empty.
      if (m_item14Bar)
        m_item14Bar->updatePercent(ratio(count, std::atof(GameTables::current().configText(6601).c_str())));
      return;
    }
    default:
      // Serves the items that are plain object counts. The rank also comes here, but its object id
      // of 0 leaves it alone.
      if (const PanelSpec* spec = specOf(item))
        if (spec->objectId) setCount(item, getItemCount(spec->objectId));
      return;
  }
}

// Updates the action points alone, without placing the row again; the float argument is ignored.
void CharInfoLayer::updateAPOnce(float) { fillAp(); }

bool CharInfoLayer::hits(Item item, const Point& world) const {
  const Slot& slot = m_slots[item];
  if (!slot.node || !slot.node->isVisible()) return false;
  if (slot.node->boundingBoxInWorld().containsPoint(world)) return true;
  // The icon is tested separately because part of it lies outside the panel's box.
  return slot.icon && slot.icon->boundingBoxInWorld().containsPoint(world);
}

void CharInfoLayer::holdHint(int textId, std::vector<int64_t> values) {
  std::vector<FormatArg> args(values.begin(), values.end());
  HintBox::show(formatText(dictionaryText(textId), args), HintBox::kTextGreen, true, false);
  // Tells ccTouchEnded() that there is a hint to close on release.
  m_tipHeld = true;
}

// Returns true when the touch is taken, whether it opened a dialog or showed a hint. Only dialogs
// leave m_tipHeld unset, so the release closes nothing for them.
bool CharInfoLayer::touchTip(Item item) {
  CGamePlay* play = CGamePlay::getInstance();
  switch (item) {
    case kLevel:
      holdHint(kExpTipText, {attr(DataContract::Exp), experienceNeeded()});
      TDCCTalkingDataGA::onEvent("fubar-exp");
      return true;
    case kAp:
      holdHint(kApTipText, {attr(DataContract::ActionPoints), attr(DataContract::MaxActionPoints)});
      TDCCTalkingDataGA::onEvent("fubar-ap");
      return true;
    case kGold:
      navigator().open(ScreenId::LackResDialog, ScreenArgs{1}.withFlag(false));
      TDCCTalkingDataGA::onEvent("fubar-gold");
      return true;
    case kAllDiamond: {
      const int diamond = attr(DataContract::Diamond), bound = attr(DataContract::BindedDiamond);
      holdHint(kAllDiamondTipText, {diamond + bound, diamond, bound});
      TDCCTalkingDataGA::onEvent("fubar-diamond");
      return true;
    }
    case kHeart: navigator().open(ScreenId::LackResDialog, ScreenArgs{4}.withFlag(true)); return true;
    case kItem8212: navigator().open(ScreenId::LackResDialog, ScreenArgs{8212}.withFlag(true)); return true;
    case kItem7: navigator().open(ScreenId::LackResDialog, ScreenArgs{7}.withFlag(true)); return true;
    case kPvpCount: holdHint(kPvpCountTipText, {play->m_nPvPCount}); return true;
    case kTaskMedal:
      // When the dialog does not open, the count is shown as a held hint instead; kDiamond and
      // kBindDiamond do the same.
      if (!navigator().open(ScreenId::LackResDialog, ScreenArgs{9}.withFlag(true)))
        holdHint(kTaskMedalTipText, {play->m_nTaskMedal});
      return true;
    case kDiamond:
      if (!navigator().open(ScreenId::LackResDialog, ScreenArgs{2}.withFlag(true)))
        holdHint(kDiamondTipText, {attr(DataContract::Diamond)});
      return true;
    case kBindDiamond:
      if (!navigator().open(ScreenId::LackResDialog, ScreenArgs{5}.withFlag(true)))
        holdHint(kBindDiamondTipText, {attr(DataContract::BindedDiamond)});
      return true;
    case kItem15: holdHint(kItem15TipText, {getItemCount(15)}); return true;
    case kAchPoint: holdHint(kAchPointTipText, {attr(DataContract::AchPoint)}); return true;
    case kItem14:
      // The count is appended to the text rather than formatted into it, so holdHint() does not
      // fit and m_tipHeld has to be set here.
      HintBox::show(dictionaryText(kItem14TipText) + std::to_string(getItemCount(14)), HintBox::kTextGreen, true,
                    false);
      m_tipHeld = true;
      return true;
    case kItem8202: navigator().open(ScreenId::LackResDialog, ScreenArgs{8202}.withFlag(true)); return true;
    case kItem9022: navigator().open(ScreenId::LackResDialog, ScreenArgs{9022}.withFlag(true)); return true;
    case kItem8204: navigator().open(ScreenId::LackResDialog, ScreenArgs{8204}.withFlag(true)); return true;
    case kItem8203: navigator().open(ScreenId::LackResDialog, ScreenArgs{8203}.withFlag(true)); return true;
    case kItem8201: navigator().open(ScreenId::LackResDialog, ScreenArgs{8201}.withFlag(true)); return true;
    default: return false;
  }
}

bool CharInfoLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  // Refusing the touch lets it go on to the bar in front.
  if (m_isCovered) return false;
  // The first match wins, so this order decides when an icon overlaps its neighbour's panel. The
  // rank is absent because it has no tip, help and settings because their menus handle taps.
  static const Item kOrder[] = {kLevel,    kAp,        kGold,     kAllDiamond,  kHeart,   kItem8212, kItem7,
                                kPvpCount, kTaskMedal, kDiamond,  kBindDiamond, kItem15,  kAchPoint, kItem14,
                                kItem8202, kItem9022,  kItem8204, kItem8203,    kItem8201};
  const Point world = touch->getLocation();
  for (Item item : kOrder) {
    if (!flagOf(item) || !hits(item, world)) continue;
    return touchTip(item);
  }
  return false;
}

void CharInfoLayer::ccTouchEnded(engine::Touch*, engine::Event*) {
  if (!m_tipHeld) return;
  // Cleared along with closing, so a later touch that shows no hint does not close one on release.
  m_tipHeld = false;
  HintBox::closeHolding();
}

// A cancelled touch has to close the hint too, or it would stay on screen with no release to end
// it.
void CharInfoLayer::ccTouchCancelled(engine::Touch* touch, engine::Event* event) { ccTouchEnded(touch, event); }

void CharInfoLayer::onHelp(engine::Object*) { navigator().open(ScreenId::Help); }

void CharInfoLayer::onSetting(engine::Object*) { MenuPanelCallback::shared()->onSystem(nullptr); }

void CharInfoLayer::onAddAp(engine::Object*) {
  navigator().open(ScreenId::LackRes, ScreenArgs{kActionPoints}.withFlag(true).withPosition(Point(0, 0)));
}

// Opens the same dialog with the same arguments as a touch on the gold panel, but without
// reporting the event.
void CharInfoLayer::onAddGold(engine::Object*) {
  navigator().open(ScreenId::LackResDialog, ScreenArgs{1}.withFlag(false));
}

void CharInfoLayer::onAddDiamond(engine::Object*) {
  // Replaces the whole running scene, where the other add buttons go through navigator().open().
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::ShopBuyDiamond, {0}));
}

void CharInfoLayer::onAddPvpCount(engine::Object*) {
  navigator().open(ScreenId::LackRes, ScreenArgs{kPvPCount}.withFlag(true).withPosition(Point(0, 0)));
}
