// The vertical panel of feature buttons at the right edge of most feature
// screens (system, social, mail, bag, achievements, shop, lottery, tasks,
// arena, dungeons, home and back), built from a small configuration record;
// the handlers of its buttons with the screens they open; and the scroll view
// that holds the buttons and keeps the panel's touches from the screen below.
//
// Game thread only. The panel is an engine node owned by the screen that
// adds it. Built with the keep flag, its background is also held by Global
// (m_pMenuPanel, a counted reference) and moved to the next panel built with
// the flag. The handlers' target is one process-wide object that lives for
// the whole process.
#pragma once

#include "views/ScrollView.h"

namespace engine {
class Array;
class Node;
class Object;
class Sprite;
}  // namespace engine

// Width of the menu panel at the window's right edge, in points; screens
// beside it leave that much room.
constexpr float kMenuPanelWidth = 136;
// A remembered scroll offset of the panel that stands for none.
inline const engine::Point kNoMenuPaneOffset(0, -1234);

// Tags of the panel's scroll view and buttons.
enum GlobalMenuPaneTag {
  kMenuPaneScrollView = 101,
  kMenuPaneSystem = 102,
  kMenuPaneBag = 105,
  kMenuPaneSocial = 106,
  kMenuPaneMailbox = 107,
  kMenuPaneShop = 110,
  kMenuPaneLottery = 111,
  kMenuPaneDungeon = 112,
  kMenuPaneAchievement = 113,
  kMenuPaneArena = 114,
  kMenuPaneTask = 118,
  kMenuPaneBack = 120,
  kMenuPaneHome = 121,
};

// Which buttons a panel shows. Fill it (usually resetPannelConfig, then a
// few flags) before each build. The flags without a name of their own are
// not read by the builder.
struct MenuPanelConfig {
  bool m_bShowBackground = false;  // opaque background; clear: transparent
  bool m_bSystem = false;
  bool m_bUnused1 = false;
  bool m_bUnused2 = false;
  bool m_bBag = false;
  bool m_bSocial = false;
  bool m_bMailbox = false;
  bool m_bUnused3 = false;
  bool m_bUnused4 = false;
  bool m_bShop = false;
  bool m_bDungeon = false;
  bool m_bArena = false;
  bool m_bHome = false;  // the home button, and the back button above it
  bool m_bUnused5 = false;
  bool m_bTask = false;
  bool m_bLottery = false;
  bool m_bAchievement = false;
  bool m_bUnused6 = false;
  bool m_bUnused7 = false;
  bool m_bUnused8 = false;
  int m_nMenuPriority = 0;                           // touch priority of the button menu
  int m_nScrollPriority = 0;                         // touch priority of the scroll view
  engine::SEL_MenuHandler m_backSelector = nullptr;  // null: no own back handler
  engine::Object* m_pBackTarget = nullptr;           // not retained

  // Clears the record, then: shop, dungeon, arena, home, task and lottery
  // on, menu priority -128, scroll priority 0.
  void resetPannelConfig();
};

// A scroll view that registers its targeted touch handler at its own touch
// priority and swallows the touches it claims.
class BlockingScrollView : public engine::ScrollView {
public:
  // Null when initialisation fails.
  static BlockingScrollView* create(const engine::Size& viewSize, engine::Node* container);
  void registerWithTouchDispatcher() override;
  void onExit() override;
};

// The panel: a sprite (the background) holding the scroll view (tag 101)
// with the buttons. `extraItems` (menu items, may be null) hang from the top
// of the panel downward. `tight` makes the content end at the last button;
// `keep` reuses and keeps the background in Global.
engine::Sprite* buildMenuPanel(const MenuPanelConfig& config, engine::Array* extraItems, bool tight, bool keep);

// A reset configuration whose back button pops the scene
// (GAME_CALLBACKS::onBtnPopScene), as the screens opened over another use.
MenuPanelConfig popSceneMenuConfig();

// Scrolls the first scroll view among `node`'s direct children back to its
// minimum container offset, without animation; nothing when there is none.
void resetMenuPanel(engine::Node* node);

// The button handlers; each takes the tapped object. Screens with buttons of
// their own attach them with shared() as the target.
class MenuPanelCallback : public engine::Object {
public:
  static MenuPanelCallback* shared();

  void onSystem(engine::Object* sender);
  void onBag(engine::Object* sender);
  void onSocial(engine::Object* sender);
  void onMailbox(engine::Object* sender);
  void onShop(engine::Object* sender);
  void onAchievement(engine::Object* sender);
  void onLottery(engine::Object* sender);
  void onTask(engine::Object* sender);
  void onArena(engine::Object* sender);
  void onDungeon(engine::Object* sender);
  void onHome(engine::Object* sender);
  void onBack(engine::Object* sender);
  void onTeam(engine::Object* sender);
  void onHelp(engine::Object* sender);
  void onEncyclopedia(engine::Object* sender);
  void onExchangeHouse(engine::Object* sender);
  void onRecord(engine::Object* sender);
  void onDiamondMine(engine::Object* sender);
};
