#include "MenuPanel.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "Navigator.h"
#include "ScrollMenu.h"
#include "ShopExchange.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "base/NotificationCenter.h"
#include "render/RenderTexture.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

constexpr int kRedDotTag = 20010;
constexpr int kRedDotCountTag = 20011;
constexpr float kCueScale = 0.85f;

struct PanelButton {
  bool MenuPanelConfig::*flag;
  const char* normal;
  const char* selected;
  int tag;
  void (MenuPanelCallback::*handler)(engine::Object*);
  int cueType;  // -1: no cue mark
};

const PanelButton kButtons[] = {
    {&MenuPanelConfig::m_bSystem, "GameMainLayer/SystemMenu1.png", "GameMainLayer/SystemMenu2.png", kMenuPaneSystem,
     &MenuPanelCallback::onSystem, -1},
    {&MenuPanelConfig::m_bSocial, "GameMainLayer/SocialMenu1.png", "GameMainLayer/SocialMenu2.png", kMenuPaneSocial,
     &MenuPanelCallback::onSocial, -1},
    {&MenuPanelConfig::m_bMailbox, "GameMainLayer/MailboxMenu1.png", "GameMainLayer/MailboxMenu2.png", kMenuPaneMailbox,
     &MenuPanelCallback::onMailbox, -1},
    {&MenuPanelConfig::m_bBag, "GameMainLayer/PacketMenu1.png", "GameMainLayer/PacketMenu2.png", kMenuPaneBag,
     &MenuPanelCallback::onBag, -1},
    {&MenuPanelConfig::m_bAchievement, "achievement/achMainMenu1.png", "achievement/achMainMenu2.png",
     kMenuPaneAchievement, &MenuPanelCallback::onAchievement, 508},
    {&MenuPanelConfig::m_bShop, "GameMainLayer/Shopmenu1.png", "GameMainLayer/Shopmenu2.png", kMenuPaneShop,
     &MenuPanelCallback::onShop, 3001},
    {&MenuPanelConfig::m_bLottery, "GameMainLayer/lottery_n.png", "GameMainLayer/lottery_s.png", kMenuPaneLottery,
     &MenuPanelCallback::onLottery, 1012},
    {&MenuPanelConfig::m_bTask, "GameMainLayer/task_menu_1.png", "GameMainLayer/task_menu_2.png", kMenuPaneTask,
     &MenuPanelCallback::onTask, 1005},
    {&MenuPanelConfig::m_bArena, "GameMainLayer/Arena1.png", "GameMainLayer/Arena2.png", kMenuPaneArena,
     &MenuPanelCallback::onArena, 1006},
    {&MenuPanelConfig::m_bDungeon, "GameMainLayer/DungeonMenu2_n.png", "GameMainLayer/DungeonMenu2_s.png",
     kMenuPaneDungeon, &MenuPanelCallback::onDungeon, 2001},
};

engine::Director* director() { return engine::Director::sharedDirector(); }

void replaceWith(engine::Scene* scene) {
  // A screen that failed to initialise gives no scene: stay where we are.
  if (scene) director()->replaceScene(scene);
}

engine::MenuItemImage* makeButton(const char* normal, const char* selected, engine::SEL_MenuHandler handler,
                                  engine::Object* target, int tag) {
  engine::MenuItemImage* item = engine::MenuItemImage::create(normal, selected, target, handler);
  if (item) item->setTag(tag);
  return item;
}

// Puts `item` on the running point and moves the point to its top centre.
void stack(engine::MenuItem* item, engine::Node* menu, Point& p) {
  item->setAnchorPoint(Point(0.5f, 0));
  item->setPosition(p + Point(0, kButtonMargin.y));
  menu->addChild(item);
  p = Point(item->getPositionX(), item->getPositionY() + item->getContentSize().height * item->getScaleY());
}

// The mailbox button's red dot: hidden until the mail state shows it.
void addMailDot(engine::MenuItem* item) {
  engine::Sprite* dot = engine::Sprite::create("GameMainLayer/RedPoint.png");
  if (!dot) return;
  dot->setScale(kCueScale);
  dot->setVisible(false);
  const Size size = item->getContentSize();
  dot->setPosition(Point(size.width - 9, size.height - 13));
  item->addChild(dot, 1, kRedDotTag);
  engine::LabelTTF* count = engine::LabelTTF::create("1", getDefaultFont(), 22);
  count->setVisible(false);
  const Size dotSize = dot->getContentSize();
  count->setPosition(Point(dotSize.width / 2, dotSize.height / 2));
  dot->addChild(count, 0, kRedDotCountTag);
}

constexpr const char* kBackgroundPicture = "CommonRes/MenuBackground.png";
constexpr const char* kForegroundEvent = "event_come_to_foreground";

// The baked background of the panels. Every screen with a side menu builds
// a panel, and the bake comes out the same from the same picture at the
// same window height, so the baked texture is kept and shared. It stands
// while the picture's texture is the one it was baked from (a resource
// update that brings a new picture gives a new texture; both are retained,
// so an address is never reused meanwhile), the window is as high and no
// GL context was made again since: render textures lose their pixels with
// the context, and the platform posts "event_come_to_foreground" once it
// has reloaded the textures. Lives for the process; game thread only.
class BakedBackground : public engine::Object {
public:
  static BakedBackground& shared() {
    static BakedBackground* baked = new BakedBackground;
    return *baked;
  }
  // The kept bake of `picture` at `height`, or null.
  engine::Texture2D* find(const engine::Texture2D* picture, float height) {
    if (!m_baked) return nullptr;
    // Observing since the bake was kept, unless the notification centre
    // was made again meanwhile (a test driver does): a post may have
    // been missed, so the bake goes.
    engine::NotificationCenter* centre = engine::NotificationCenter::sharedNotificationCenter();
    if (centre->removeAllObservers(this) == 0) {
      forget();
      return nullptr;
    }
    observe();
    return picture == m_picture && height == m_height ? m_baked : nullptr;
  }
  void keep(engine::Texture2D* picture, float height, engine::Texture2D* baked) {
    picture->retain();
    baked->retain();
    forget();
    m_picture = picture;
    m_baked = baked;
    m_height = height;
    observe();
  }
  void forget(engine::Object* = nullptr) {
    if (m_baked) m_baked->release();
    if (m_picture) m_picture->release();
    m_baked = m_picture = nullptr;
  }

private:
  BakedBackground() = default;
  void observe() {
    engine::NotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(BakedBackground::forget), kForegroundEvent, nullptr);
  }
  engine::Texture2D* m_picture = nullptr;  // retained
  engine::Texture2D* m_baked = nullptr;    // retained
  float m_height = 0;
};

engine::Sprite* backgroundOf(engine::Texture2D* baked) {
  engine::Sprite* sprite = engine::Sprite::createWithTexture(baked);
  if (sprite) sprite->setFlipY(true);
  return sprite;
}

// The background of a new panel, 136 points wide and the window's height.
engine::Sprite* makeBackground() {
  const float height = director()->getWinSize().height;
  BakedBackground& kept = BakedBackground::shared();
  engine::Texture2D* picture = engine::TextureCache::sharedTextureCache()->addImage(kBackgroundPicture);
  if (engine::Texture2D* baked = kept.find(picture, height))
    if (engine::Sprite* sprite = backgroundOf(baked)) return sprite;
  engine::Scale9Sprite* frame =
      picture ? engine::Scale9Sprite::create(engine::Rect(0, 50, 136, 100), kBackgroundPicture) : nullptr;
  if (frame) {
    frame->setPreferredSize(Size(kMenuPanelWidth, height));
    if (engine::RenderTexture* texture = getRenderTexture(frame, -1, -1)) {
      engine::Texture2D* baked = texture->getSprite()->getTexture();
      if (engine::Sprite* sprite = backgroundOf(baked)) {
        if (baked) kept.keep(picture, height, baked);
        return sprite;
      }
    }
  }
  // Without its picture the panel is still a panel: an empty sprite of the
  // same size, so the buttons and the touch blocking stay.
  engine::Sprite* sprite = engine::Sprite::create();
  sprite->setContentSize(Size(kMenuPanelWidth, height));
  return sprite;
}

constexpr const char* kGlowSkeleton = "fubenbutton.json";
constexpr const char* kGlowAtlas = "actor/fubenbutton.atlas";

// The dungeon button's glow. Every screen with a side menu shows one, so
// its skeleton is read once into a kept animation that each panel clones
// (sharing its skeleton data and atlas, counted) instead of being parsed
// again per screen. The kept one stands only for what create() would make
// now: the preloaded skeleton text it was read from, unchanged, and the
// atlas cache still holding its atlas (the low-memory release empties it);
// otherwise it is let go and read again. Without a preloaded text create()
// reads the file, which a resource update may replace: then nothing is
// kept. Game thread only.
SpineAnimation* makeDungeonGlow() {
  static SpineAnimation* kept = nullptr;
  static std::string keptText;
  auto preloaded = SpineAnimation::sSkeletonFileCache.find(kGlowSkeleton);
  const bool current = kept && preloaded != SpineAnimation::sSkeletonFileCache.end() && preloaded->second == keptText &&
                       SpineAnimation::sAtlasCache.find(kGlowAtlas) == kept->getAtlas();
  if (!current) {
    if (kept) kept->release();
    kept = nullptr;
    keptText.clear();
    SpineAnimation* made = SpineAnimation::create(kGlowSkeleton, kGlowAtlas, nullptr);
    if (!made || preloaded == SpineAnimation::sSkeletonFileCache.end()) return made;
    kept = made;
    kept->retain();
    keptText = preloaded->second;
  }
  return kept->clone();
}

}  // namespace

void MenuPanelConfig::resetPannelConfig() {
  *this = MenuPanelConfig();
  m_bShop = true;
  m_bDungeon = true;
  m_bArena = true;
  m_bHome = true;
  m_bTask = true;
  m_bLottery = true;
  m_nMenuPriority = -128;
  m_nScrollPriority = 0;
}

BlockingScrollView* BlockingScrollView::create(const Size& viewSize, Node* container) {
  auto* view = new BlockingScrollView();
  if (!view->initWithViewSize(viewSize, container)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

void BlockingScrollView::registerWithTouchDispatcher() {
  director()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void BlockingScrollView::onExit() {
  director()->getTouchDispatcher()->removeDelegate(this);
  engine::ScrollView::onExit();
}

engine::Sprite* buildMenuPanel(const MenuPanelConfig& config, engine::Array* extraItems, bool tight, bool keep) {
  Global* global = Global::sharedGlobal();
  engine::Sprite* background = nullptr;
  if (keep && global->m_pMenuPanel) {
    background = dynamic_cast<engine::Sprite*>(global->m_pMenuPanel);
  }
  if (background) {
    background->removeAllChildrenWithCleanup(true);
    background->removeFromParentAndCleanup(false);
  } else {
    background = makeBackground();
    if (keep) {
      background->retain();
      if (global->m_pMenuPanel) global->m_pMenuPanel->release();
      global->m_pMenuPanel = background;
    }
  }
  background->setOpacity(config.m_bShowBackground ? 255 : 0);
  const Size panelSize = background->getContentSize();

  ScrollMenu* menu = ScrollMenu::create();
  // The buttons lie inside the scroll view, which swallows what it claims
  // and registers before them: a scroll view configured at the buttons'
  // priority (or before it) would take every tap from them, so the menu is
  // then served just ahead of the view.
  menu->setTouchPriority(std::min(config.m_nMenuPriority, config.m_nScrollPriority - 1));
  BlockingScrollView* view = BlockingScrollView::create(panelSize, menu);
  view->setTouchPriority(config.m_nScrollPriority);
  view->setDirection(engine::kScrollViewDirectionVertical);
  view->setPosition(Point(0, 0));
  view->setAnchorPoint(Point(0, 0));
  view->setTag(kMenuPaneScrollView);
  view->setDecelerationAdjust(0.03f);
  background->addChild(view);

  MenuPanelCallback* callbacks = MenuPanelCallback::shared();
  Point p = Point(panelSize.width, 0) + Point(-68, kGlobalMargin.y - kButtonMargin.y);
  for (const PanelButton& b : kButtons) {
    if (!(config.*b.flag)) continue;
    engine::MenuItemImage* item =
        makeButton(b.normal, b.selected, static_cast<engine::SEL_MenuHandler>(b.handler), callbacks, b.tag);
    if (!item) continue;
    stack(item, menu, p);
    if (b.cueType >= 0) gameCues().RefreshCueUI(item, b.cueType, 1, -1, kCueScale);
    if (b.tag == kMenuPaneMailbox) {
      addMailDot(item);
      areaLinks().refreshMailMark(item);
    }
    if (b.tag == kMenuPaneDungeon) {
      if (SpineAnimation* glow = makeDungeonGlow()) {
        Layout(glow, kAnchorCenter, item, kAnchorCenter, Point(0, 0), true);
        item->addChild(glow);
        glow->PlayAnimation("animation", true);
      }
    }
  }

  if (config.m_bHome) {
    calculateShopExchangeAvailable();
    const Point beforeHome = p;
    if (engine::MenuItemImage* home = makeButton("CommonRes/btnMain1.png", "CommonRes/btnMain2.png",
                                                 menu_selector(MenuPanelCallback::onHome), callbacks, kMenuPaneHome)) {
      stack(home, menu, p);
      engine::MenuItemImage* back = nullptr;
      if (config.m_backSelector) {
        // The target is the screen that owns the panel: not retained,
        // or the screen would hold itself through its own button.
        back = makeButton("CommonRes/btnBack1.png", "CommonRes/btnBack2.png", nullptr, nullptr, kMenuPaneBack);
        engine::Object* target = config.m_pBackTarget;
        engine::SEL_MenuHandler selector = config.m_backSelector;
        if (back && target)
          back->setCallback([target, selector](engine::Object* sender) { (target->*selector)(sender); });
      } else if (global->m_nReturnToTask != 0) {
        back = makeButton("CommonRes/btnBack1.png", "CommonRes/btnBack2.png", menu_selector(MenuPanelCallback::onBack),
                          callbacks, kMenuPaneBack);
      }
      if (back) {
        back->setAnchorPoint(Point(0.5f, 0));
        back->setPosition(p + Point(0, 10));
        menu->addChild(back);
      }
    }
    p = beforeHome;
  }

  const float height = tight ? p.y + kGlobalMargin.y : p.y - 19 + director()->getWinSize().height;
  view->setContentSize(Size(panelSize.width, height));
  view->setContentOffset(view->minContainerOffset(), false);

  if (extraItems) {
    const Size menuSize = menu->getContentSize();
    Point q = Point(menuSize.width, menuSize.height) + Point(-68, kButtonMargin.y - kGlobalMargin.y);
    for (engine::Object* object : extraItems->data()) {
      auto* item = dynamic_cast<engine::MenuItem*>(object);
      if (!item) continue;
      item->setAnchorPoint(Point(0.5f, 1));
      item->setPosition(q - Point(0, kButtonMargin.y));
      menu->addChild(item);
      q = Point(item->getPositionX(), item->getPositionY() - item->getContentSize().height * item->getScaleY());
    }
  }
  return background;
}

void resetMenuPanel(Node* node) {
  if (!node) return;
  for (Node* child : node->getChildren()) {
    if (auto* view = dynamic_cast<engine::ScrollView*>(child)) {
      view->setContentOffset(view->minContainerOffset(), false);
      return;
    }
  }
}

MenuPanelCallback* MenuPanelCallback::shared() {
  // Lives for the process: menu items of any screen may name it as target.
  static MenuPanelCallback* instance = new MenuPanelCallback();
  return instance;
}

namespace {

// A menu button's hints: the hero's level is below the feature's (a format
// for the hero's level), and the arena is not open yet.
constexpr int kFeatureLevelText = 11078;
constexpr int kArenaClosedText = 5068;

int heroLevel() { return static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level()); }
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }
void levelHint(int level) {
  HintBox::show(formatText(dictionaryText(kFeatureLevelText), {level}), HintBox::kTextRed, false, false);
}

}  // namespace

void MenuPanelCallback::onSystem(engine::Object*) { navigator().open(ScreenId::System); }
void MenuPanelCallback::onBag(engine::Object*) { replaceWith(navigator().scene(ScreenId::Packet)); }
void MenuPanelCallback::onSocial(engine::Object*) { replaceWith(navigator().scene(ScreenId::Social, {-1})); }
void MenuPanelCallback::onMailbox(engine::Object*) { replaceWith(navigator().scene(ScreenId::Mail)); }
void MenuPanelCallback::onShop(engine::Object*) { replaceWith(navigator().scene(ScreenId::GameShop)); }
void MenuPanelCallback::onAchievement(engine::Object*) { replaceWith(navigator().scene(ScreenId::Achievement)); }

void MenuPanelCallback::onLottery(engine::Object*) {
  const int level = heroLevel();
  if (level < configInt(9201)) {
    levelHint(level);
    return;
  }
  replaceWith(navigator().scene(ScreenId::Lottery));
}

void MenuPanelCallback::onTask(engine::Object*) {
  const int level = heroLevel();
  if (level < configInt(4026)) {
    levelHint(level);
    return;
  }
  Global::sharedGlobal()->m_nReturnToTask = 1;
  replaceWith(navigator().scene(ScreenId::Task));
}

void MenuPanelCallback::onArena(engine::Object*) {
  if (heroLevel() >= configInt(4028)) {
    replaceWith(navigator().scene(ScreenId::FightRank, {1}));
    return;
  }
  HintBox::show(dictionaryText(kArenaClosedText), HintBox::kTextRed, false, false);
}

void MenuPanelCallback::onDungeon(engine::Object*) {
  engine::Scene* running = director()->getRunningScene();
  const bool atHome = running && navigator().is(ScreenId::Hub, running->getChildByTag(kHubLayerTag));
  const std::map<std::string, std::string> parameters{{"at-home", atHome ? "1" : "0"}};
  TDCCTalkingDataGA::onEvent("menu-dungeon", &parameters);
  areaLinks().setMapPrevScene(0);
  replaceWith(navigator().scene(ScreenId::WorldMap));
}

void MenuPanelCallback::onHome(engine::Object*) {
  switch (areaLinks().guide()->getCurGuideType()) {
    case 3:
    case 5:
    case 9:
    case 1017:
    case 1023: areaLinks().guide()->GuideEnd(); break;
    default: break;
  }
  playBgMusic(44, true);
  replaceWith(navigator().scene(ScreenId::Hub));
}

void MenuPanelCallback::onBack(engine::Object*) {
  replaceWith(navigator().scene(ScreenId::Task));
  if (areaLinks().guide()->getCurGuideType() == 5) areaLinks().guide()->GuideEnd();
}

void MenuPanelCallback::onTeam(engine::Object*) {
  navigator().addToRunning(ScreenId::PlayerLineup, ScreenArgs{0, 0}.withUser(CGamePlay::getInstance()->m_userInfo),
                           10000);
}

void MenuPanelCallback::onHelp(engine::Object*) { navigator().open(ScreenId::Help); }
void MenuPanelCallback::onEncyclopedia(engine::Object*) { replaceWith(navigator().scene(ScreenId::Encyclopedia)); }

void MenuPanelCallback::onExchangeHouse(engine::Object*) { replaceWith(navigator().scene(ScreenId::Exchange)); }

void MenuPanelCallback::onRecord(engine::Object*) { replaceWith(navigator().scene(ScreenId::FightRecord)); }
void MenuPanelCallback::onDiamondMine(engine::Object*) {}

MenuPanelConfig popSceneMenuConfig() {
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_pBackTarget = GAME_CALLBACKS::shared();
  config.m_backSelector = menu_selector(GAME_CALLBACKS::onBtnPopScene);
  return config;
}
