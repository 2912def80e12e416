/*
 * Builds the shop hub and the menu bars beside it, and turns a tap on a hub button into a pushed
 * scene. While the hub is initialised, each button found in the layout gets a screen id as its
 * tag; a tap reads that tag back and picks the scene from it. The running guide is served at both
 * ends: an arrow on a button when the hub is built, then a dialog in the scene that was pushed.
 * The hub, its panel and the guide code rely on the layout being loaded first.
 */
#include "GameShopLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AreaLinks.h"
#include "CExchange.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MysteriousShop.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ShopBase.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "render/ShaderCache.h"
#include "sprite/Sprite.h"
#include "ShopTables.h"

namespace {

constexpr const char* kLayout = "gameShop.xml";
constexpr int kRechargeScreen = 1030;
constexpr int kMarketScreen = 1031;
// Keys into the game tables: the first finds the lowest level that may sell, the second the hint
// shown below that level, which is formatted with it.
constexpr int kSellLevelConfig = 5040;
constexpr int kSellLevelText = 11078;
// The mysterious shop's mark on its button: cue 1013 at its top-right
// corner, drawn at 0.85.
constexpr int kMysteriousCue = 1013;
constexpr int kCueAnchor = 1;
constexpr float kCueScale = 0.85f;
constexpr float kMenuBarShare = 0.25f;
constexpr float kPanelWidening = 60;
constexpr int kLastBit = 31;
// The guides that go through the hub, and the first step of the
// mysterious shop's own guide.
constexpr int kMysteriousGuide = 1018;
constexpr int kMysteriousShopGuide = 1023;
constexpr int kCoupleGuide = 1008;
constexpr int kGeneralGuide = 1020;
constexpr int kMysteriousShopFirstStep = 32;

struct Button {
  const char* name;
  int id;
};
// Pairs a control's name in the layout with the screen it opens. The digits in the names are not
// the ids: "Btn0" carries id 3, and "Btn5" opens the buy page while "Btn4" opens the sell page.
const Button kButtons[] = {{"Btn0", GameShopLayer::kGeneralShop}, {"Btn3", GameShopLayer::kRecharge},
                           {"Btn5", GameShopLayer::kMarketBuy},   {"Btn4", GameShopLayer::kMarketSell},
                           {"Btn6", GameShopLayer::kCoupleShop},  {"Btn7", GameShopLayer::kMysteriousShop},
                           {"Btn8", GameShopLayer::kAuction}};

engine::Size winSize() { return engine::Director::sharedDirector()->getWinSize(); }

}  // namespace

// Looks for one row whose bonus is still unused and stops there. An empty list gives false, which
// hides the banner.
bool firstChargeLeft(const std::vector<const tables::DefrayalTableRecord*>& rows, uint32_t purchasePerPackage) {
  int n = 0;
  for (const tables::DefrayalTableRecord* row : rows) {
    // Counted before the filter, so null, bonus-free and other platforms' rows still use up a
    // number. If the second row is the first to qualify, it tests bit 2 (mask 4); bit 0 is never
    // tested.
    ++n;
    if (!row || row->FirstChargeRatio == 0 || row->Tag != "android") continue;
    // Shifting a 32-bit value by 32 or more is undefined, hence the cap.
    const int bit = n > kLastBit ? kLastBit : n;
    if (((purchasePerPackage >> bit) & 1u) == 0) return true;
  }
  return false;
}

// -- GameShopLayer

engine::Scene* GameShopLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::GameShop);
  engine::Scene* scene = engine::Scene::create();
  // A hub that fails to initialise is left out, and the scene then holds just the notice layer.
  if (GameShopLayer* hub = create()) scene->addChild(hub, 0, kSceneTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

GameShopLayer* GameShopLayer::create() { return engine::createAutoreleased<GameShopLayer>(); }

// Order matters here: the layout must exist before the buttons are tagged, the banner is set and
// the guide looks up its target. Without a layout the hub is not created at all, while a missing
// background, bar or single button is tolerated.
bool GameShopLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = winSize();
  setContentSize(win);
  if (ConfigurableNode* background = createDecoBg(1, win)) {
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(engine::Point(0, 0));
    addChild(background);
  }
  if (ShopMenuLayer* bar = ShopMenuLayer::create()) addChild(bar, 10);
  // The buttons' panel leaves the right quarter of the window to the menu
  // bar and a ninth of its height to the status strip.
  const engine::Size panel(win.width - win.width * kMenuBarShare + kPanelWidening, win.height - win.height / 9);
  m_pLayout = ConfigurableNode::create(panel, kLayout, nullptr);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  // A quarter of the bar's quarter share is a sixteenth of the width: at 960 the centre moves from
  // 480 to 420.
  m_pLayout->setPosition(engine::Point(win.width / 2 - win.width * kMenuBarShare * 0.25f, win.height / 2));
  addChild(m_pLayout);
  for (const Button& b : kButtons) {
    auto* item = m_pLayout->findControl<engine::MenuItem>(b.name);
    if (!item) continue;
    item->setTag(b.id);
    bindItemTap(item, this, &GameShopLayer::onBtnChangeLayer);
    // The sell button is drawn with the grey shader whatever the player's level, and it still
    // takes taps; the level is checked in setLayerId.
    if (b.id == kMarketSell)
      if (engine::ShaderProgram* gray = engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray"))
        item->setShaderProgram(gray);
  }
  if (engine::Node* banner = m_pLayout->findControl("Banderole")) {
    std::vector<const tables::DefrayalTableRecord*> rows;
    if (Global* global = Global::sharedGlobal())
      if (global->m_pDefrayalTable)
        for (const auto& [id, row] : global->m_pDefrayalTable->records) rows.push_back(row.get());
    // firstChargeLeft numbers rows by their position, so they must be in id order or the wrong
    // bits would be tested.
    std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->Id < b->Id; });
    banner->setVisible(firstChargeLeft(rows, CGamePlay::getInstance()->m_userInfo.heroinfo().purchaseperpackage()));
  }
  GameShopLayerGuideFromInit();
  return true;
}

void GameShopLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  refreshTimePetRedPoint();
}

void GameShopLayer::keyBackClicked() { backKeyClick(); }

void GameShopLayer::refreshTimePetRedPoint() {
  // Does nothing without a layout or button, so it may be called at any time in the hub's life.
  if (engine::Node* button = m_pLayout ? m_pLayout->findControl("Btn7") : nullptr)
    gameCues().RefreshCueUI(button, kMysteriousCue, kCueAnchor, -1, kCueScale);
}

void GameShopLayer::onBtnChangeLayer(engine::Object* sender) {
  // The tag was set in init from kButtons; a sender that is not a node is ignored.
  if (auto* node = dynamic_cast<engine::Node*>(sender)) setLayerId(node->getTag());
}

// Each case only chooses the scene; the push and the guide step are shared at the end. A level too
// low or an unknown id returns early, and a null scene is not pushed.
void GameShopLayer::setLayerId(int id) {
  Navigator& nav = navigator();
  Global* global = Global::sharedGlobal();
  engine::Scene* scene = nullptr;
  switch (id) {
    case kGeneralShop: scene = GeneralShop::scene(); break;
    case kRecharge:
      scene = nav.scene(ScreenId::ShopBuyDiamond, ScreenArgs{0});
      if (global) global->m_nScreenId = kRechargeScreen;
      break;
    case kMarketSell: {
      // Text that does not start with a number parses as 0, which locks nobody out. With 20
      // configured, level 19 gets the hint and level 20 passes.
      const unsigned level =
          static_cast<unsigned>(std::strtoul(GameTables::current().configText(kSellLevelConfig).c_str(), nullptr, 10));
      if (CGamePlay::getInstance()->m_userInfo.heroinfo().level() < level) {
        HintBox::show(formatDictionaryText(kSellLevelText, {level}), 0, false, false);
        return;
      }
      scene = nav.scene(ScreenId::Exchange);
      if (scene) {
        nav.record("CExchange::OnSellShow");
        // The market scene is handed over before it is pushed, so its page is asked for first;
        // both pages share one screen number.
        CExchange::GetSingletonPtr()->OnSellShow(scene);
      }
      if (global) global->m_nScreenId = kMarketScreen;
      break;
    }
    case kMarketBuy:
      scene = nav.scene(ScreenId::Exchange);
      if (scene) {
        nav.record("CExchange::OnBuyShow");
        CExchange::GetSingletonPtr()->OnBuyShow(scene);
      }
      if (global) global->m_nScreenId = kMarketScreen;
      break;
    case kCoupleShop: scene = CoupleShop::scene(); break;
    case kMysteriousShop: scene = MysteriousShop::scene(); break;
    case kAuction: scene = nav.scene(ScreenId::ShopAuction); break;
    default: return;
  }
  if (!scene) return;
  engine::Director::sharedDirector()->pushScene(scene);
  // Runs after the push, with the new scene as the parent of any dialog.
  GameShopLayerGuideFromSetLayerId(scene, id);
}

// Points the running guide's arrow at the button that leads onward; other guides leave the hub
// untouched. It uses m_pLayout unchecked, so it must follow the layout's creation in init.
void GameShopLayer::GameShopLayerGuideFromInit() {
  GuideService* guide = areaLinks().guide();
  if (!guide) return;
  GuideDate step = guide->getCurGuideDate();
  const char* target = nullptr;
  switch (step.guideType) {
    case kMysteriousGuide: target = "Btn7"; break;
    case kMysteriousShopGuide:
      target = "Btn7";
      // This guide is shown from a fixed step, while the others keep the step they are on.
      step.step = kMysteriousShopFirstStep;
      break;
    case kCoupleGuide: target = "Btn6"; break;
    case kGeneralGuide: target = "Btn0"; break;
    default: return;
  }
  engine::Node* button = m_pLayout->findControl(target);
  if (!button) return;
  step.showKind = kGuideShowArrow;
  step.arrowDir = engine::Point(-1, 0);
  // The position is computed from the direction, so arrowDir has to be set first.
  step.arrowPos = ComputeArrowPos(button, step.arrowDir);
  guide->GuideReset(this, button, step, true);
}

// Opening one of these three shops marks its guide finished even when another guide is running.
// With 1020 running, opening the couple shop shows no dialog and just finishes 1008; opening the
// general shop shows 1020's dialog as well.
void GameShopLayer::GameShopLayerGuideFromSetLayerId(engine::Scene* scene, int id) {
  int type = 0;
  switch (id) {
    case kGeneralShop: type = kGeneralGuide; break;
    case kCoupleShop: type = kCoupleGuide; break;
    case kMysteriousShop: type = kMysteriousGuide; break;
    default: return;
  }
  GuideService* guide = areaLinks().guide();
  if (!guide) return;
  if (guide->getCurGuideType() == type) {
    GuideDate step = guide->getCurGuideDate();
    step.showKind = kGuideShowDialog;
    step.dialogIndex = 0;
    step.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(scene, nullptr, step, true);
    guide->setStepAction([] {
      // The action runs later, so it asks for the service again instead of keeping the pointer
      // from now.
      if (GuideService* g = areaLinks().guide()) g->GuideEnd();
    });
  }
  guide->SetGuideFinish(type);
}

// -- ShopMenuLayer

ShopMenuLayer* ShopMenuLayer::create() { return engine::createAutoreleased<ShopMenuLayer>(); }

// Rebuilds the bar on each entry. The old one is removed first, or bars would pile up, and m_pBar
// takes the new result even when it is null, so it does not keep pointing at the removed bar.
void ShopMenuLayer::onEnter() {
  engine::Layer::onEnter();
  if (m_pBar) removeChild(m_pBar, true);
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_bShop = false;
  const engine::Size size = getContentSize();
  if ((m_pBar = buildMenuPanel(config, nullptr, false, true))) {
    // The panel may arrive with a parent, and a node can have just one, so it is detached before
    // being added here.
    if (m_pBar->getParent()) m_pBar->removeFromParent();
    m_pBar->setAnchorPoint(engine::Point(1, 1));
    m_pBar->setPosition(engine::Point(size.width, size.height));
    addChild(m_pBar);
  }
}

// -- ShopSubMenuLayer

ShopSubMenuLayer* ShopSubMenuLayer::create() { return engine::createAutoreleased<ShopSubMenuLayer>(); }

// Builds its bar once, unlike ShopMenuLayer, so there is no earlier bar to remove.
bool ShopSubMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  const MenuPanelConfig config = popSceneMenuConfig();
  const engine::Size size = getContentSize();
  if ((m_pBar = buildMenuPanel(config, nullptr, false, true))) {
    if (m_pBar->getParent()) m_pBar->removeFromParent();
    // Anchoring the bar by its top-right corner puts it flush in that corner of the layer,
    // whatever its size.
    m_pBar->setAnchorPoint(engine::Point(1, 1));
    m_pBar->setPosition(engine::Point(size.width, size.height));
    addChild(m_pBar);
  }
  return true;
}

// Passes the layer itself as the sender, since no button was pressed.
void ShopSubMenuLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }
