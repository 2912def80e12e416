// The status bar: a row of small panels at the top left of a screen with the
// hero's level and experience, action points, gold, diamonds and, where a
// screen asks for them, further counters. A screen creates one, sets the
// item flags, adds it and calls refresh(); code that changes a shown value
// refreshes the bar getInstance() returns. A touch on a panel shows a held
// tip with the exact values or opens the lack-of-resource dialog; the add
// buttons open the purchase screens.
//
// The panels are built once, at creation, as children of the bar; refresh()
// shows, fills and lays out those whose flags are set. getInstance() is the
// bar while it is in a running scene (set on enter, cleared on exit). The
// count requests' replies reach the bar through a weak handle. Values come
// from CGamePlay::getInstance(), the tables from GameTables::current().
// Game thread only.
#pragma once

#include <cstdint>

#include <vector>

#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"

class CCProgerssBar;
class StatusBarItems;
namespace engine {
class LabelBMFont;
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Scale9Sprite;
}  // namespace engine

// What a panel shows for a count: a value the hero lacks or the server has
// not told yet (-1) shows as 0, so a sum of two such values never reads
// negative.
int statusBarCount(int value);
// The level the badge shows: the server's unsigned level, held at
// CharInfoLayer::kMaxShownLevel (never wrapped to a negative number).
int shownLevel(std::uint32_t level);

class CharInfoLayer : public engine::Layer {
public:
  // The items, in the order of the flags (and of refresh's walk).
  enum Item {
    kHelp,
    kSetting,
    kPvpRank,
    kLevel,
    kAp,
    kGold,
    kDiamond,
    kBindDiamond,
    kAllDiamond,
    kAchPoint,
    kHeart,
    kItem8212,
    kPvpCount,
    kItem7,
    kTaskMedal,
    kItem9022,
    kItem14,
    kItem8202,
    kItem8201,
    kItem8203,
    kItem8204,
    kItem15,
    kItemCount
  };
  static constexpr int kTouchPriority = -1;
  // The level badge has room for three digits.
  static constexpr std::uint32_t kMaxShownLevel = 999;
  static constexpr int kHelpMarkerTag = 1000;
  static constexpr int kIconTag = 1;
  // The menu of the settings button (on the bar) and the button in it, so
  // a flow can find it by tag path.
  static constexpr int kSettingMenuTag = 1001;
  static constexpr int kSettingButtonTag = 1;

  static CharInfoLayer* create();
  static CharInfoLayer* getInstance() { return instance; }
  static void setInstance(CharInfoLayer* bar) { instance = bar; }
  ~CharInfoLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // A bar covered by another bar that entered over it (a screen opened over
  // the hub, each with its own bar) serves no touch: its panels and buttons
  // lie under the covering bar's, which take the touches from then on, until
  // the covering bar leaves.
  bool isCovered() const { return m_isCovered; }

  // Sets the item flags a screen chose (the others keep theirs); refresh()
  // shows them.
  void setItems(const StatusBarItems& items);
  // Shows the items whose flags are set, fills their values and lays them
  // out.
  void refresh();
  // Redraws only the action-point bar and number.
  void updateAPOnce(float dt);

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
  void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

  // The item's panel (the help and settings buttons for those two); null
  // for kItemCount.
  engine::Node* itemNode(Item item) const;
  engine::Node* itemIcon(Item item) const;
  // The value label of a counted item (a bitmap-font label), else null.
  engine::LabelBMFont* valueLabel(Item item) const;
  engine::MenuItem* addButton(Item item) const;
  CCProgerssBar* levelBar() const { return m_expBar; }
  CCProgerssBar* apBar() const { return m_apBar; }
  engine::LabelBMFont* levelNumber() const { return m_levelNumber; }
  engine::LabelTTF* pvpRankText() const { return m_pvpRankText; }

  // The item flags; set them between create() and refresh().
  bool m_bShowHelp = false;
  bool m_bShowSetting = true;
  bool m_bShowPvpRank = false;
  bool m_bShowLevel = true;
  bool m_bShowAp = true;
  bool m_bShowGold = true;
  bool m_bShowGoldAdd = true;
  bool m_bShowDiamond = false;
  bool m_bShowBindDiamond = false;
  bool m_bShowAllDiamond = true;
  bool m_bShowDiamondAdd = true;
  bool m_bShowAchPoint = false;
  bool m_bShowHeart = false;
  bool m_bShowItem8212 = false;
  bool m_bShowPvpCount = false;
  bool m_bShowPvpCountAdd = false;
  bool m_bShowItem7 = false;
  bool m_bShowTaskMedal = false;
  bool m_bShowItem9022 = false;
  bool m_bShowItem14 = false;
  bool m_bShowItem8202 = false;
  bool m_bShowItem8201 = false;
  bool m_bShowItem8203 = false;
  bool m_bShowItem8204 = false;
  bool m_bShowItem15 = false;

  // Members other screens reach: the gold value label, the spirit-stone
  // (object 7) panel with its icon and label, the panel of object 14.
  engine::LabelBMFont* m_pGoldLabel = nullptr;
  engine::Node* m_pItem7Panel = nullptr;
  engine::Node* m_pItem7Icon = nullptr;
  engine::LabelBMFont* m_pItem7Label = nullptr;
  engine::Node* m_pItem14Panel = nullptr;

  static CharInfoLayer* instance;

private:
  struct Slot {
    engine::Node* node = nullptr;  // the panel (or button); a descendant
    engine::Node* icon = nullptr;  // tag 1 in the panel
    engine::LabelBMFont* value = nullptr;
    engine::MenuItem* add = nullptr;  // in a menu inside the panel
  };
  bool flagOf(Item item) const;
  bool addFlagOf(Item item) const;
  void buildPanel(Item item);
  void fillValue(Item item);
  void fillLevel();
  void fillAp();
  // Sets a count label and keeps its place in the panel.
  void setCount(Item item, int value);
  // The node's rectangle in the bar's space.
  engine::Rect rectInBar(engine::Node* node) const;
  // Places `node` (a child of the bar) with its left centre `gap` right of
  // `previous`'s right centre, or with its bottom left at `corner` of the
  // bar when there is no previous.
  void place(engine::Node* node, engine::Node* previous, const engine::Point& gap, const engine::Point& corner);
  void placeAddButton(Item item);
  // A touch in the panel's or its icon's box.
  bool hits(Item item, const engine::Point& world) const;
  bool touchTip(Item item);
  // The held hint of a dictionary format with the values.
  void holdHint(int textId, std::vector<int64_t> values);

  void onHelp(engine::Object* sender);
  void onSetting(engine::Object* sender);
  void onAddAp(engine::Object* sender);
  void onAddGold(engine::Object* sender);
  void onAddDiamond(engine::Object* sender);
  void onAddPvpCount(engine::Object* sender);
  // Disables (or gives back) the bar's menus and its own touch tips.
  void setCovered(bool covered);

  Slot m_slots[kItemCount];
  engine::MenuItemSprite* m_settingTapArea = nullptr;
  CCProgerssBar* m_expBar = nullptr;
  CCProgerssBar* m_apBar = nullptr;
  CCProgerssBar* m_item14Bar = nullptr;
  engine::LabelBMFont* m_levelNumber = nullptr;
  engine::LabelTTF* m_pvpRankText = nullptr;
  bool m_tipHeld = false;
  bool m_isCovered = false;
  // The bar this one covers while it is on screen, and the menus that
  // covering disabled (given back enabled when uncovered).
  engine::NodeHandle<CharInfoLayer> m_covered;
  std::vector<engine::NodeHandle<engine::Menu>> m_disabledMenus;
};
