/*
 * Runs the lottery screen: the player picks a draw, the server grants it, and the won pets and
 * items are dealt, turned over and named. LotteryBtns counts down the free draws and hands a
 * tapped kind to LotteryLayer::onLottery, which checks the price, sends the request and books the
 * reply. Then showResult, dealCards, revealCard, itemFlip and itemChangeFace follow one another
 * through timed actions, sharing m_reply, m_nKind, m_bAgain and the count m_nPending. Outside the
 * ten-draw, a tap cuts the animation short through skip and showSummary; onContinue brings the
 * buttons back.
 */
#include "LotteryLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "BagRules.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "LackResLayer.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "ShareApp.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using namespace lottery;

constexpr const char* kButtonsLayout = "lottery/lotteryBtns.xml";
constexpr const char* kOnceLayout = "lottery/lotteryOnceBtns.xml";
constexpr const char* kTicketLayout = "lottery/lotteryOnceBtnsForTicket.xml";
// The buttons' layout is scaled to this share of the play area's width.
constexpr float kButtonsWidthShare = 4.0f / 5.0f;
constexpr int kCountdownText = 2232;
constexpr int kCountdownTailText = 2231;
constexpr int kHwaoEarnText = 2239;
constexpr int kTicketCountText = 2249;
constexpr int kTicketSound = 14;
constexpr int kDrawSound = 10;
constexpr int kPetCardFlags = 16;
constexpr int kTenDrawPetCardFlags = 48;
constexpr int kItemCardFlags = 4;
constexpr int kEquipmentFrom = 20000;
constexpr int kShareContent = 2;  // the lottery picture
constexpr int kSharePlatform = 0;
constexpr int kLotteryGuide = 1029;
constexpr int kGuideButtonsStep = 31;
constexpr int kGuideContinueStep = 32;
constexpr int kGuideMenuStep = 33;
const engine::Size kCardSize(120, 120);
const engine::Color3B kNameFill(255, 228, 175);
constexpr float kCardDealTime = 0.2f;
constexpr float kFaceDelay = 1.1f;
constexpr float kDealDelay = 1.8667f;

// The row is the button's number, 0 to 3, with normal and selected image side by side. refresh
// also picks rows by kPerfectDraw and kHwaoDraw, so those constants have to stay valid row numbers
// of this table.
const char* const kButtonImages[5][2] = {
    {"Lottery/lottery_normal_1.png", "Lottery/lottery_normal_2.png"},
    {"Lottery/lottery_excellent_1.png", "Lottery/lottery_excellent_2.png"},
    {"Lottery/lottery_perfect_once_1.png", "Lottery/lottery_perfect_once_2.png"},
    {"Lottery/lottery_perfect_ten_1.png", "Lottery/lottery_perfect_ten_2.png"},
    {"Lottery/lottery_perfect_once_hwao_1.png", "Lottery/lottery_perfect_once_hwao_2.png"},
};

engine::Size winSize() { return engine::Director::sharedDirector()->getWinSize(); }
engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// atoi reports no error: a text that does not begin with a number reads as 0.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

void show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

engine::Node* control(ConfigurableNode* layout, const std::string& name) {
  return layout ? findControlIn(layout, name) : nullptr;
}

void setLabel(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  if (auto* label = dynamic_cast<engine::LabelTTF*>(control(layout, name))) label->setString(text.c_str());
}

void setImages(engine::MenuItem* item, const char* normal, const char* selected) {
  // The cast gives null for a null item too, which is why refresh may pass a bg it has not checked
  // yet.
  auto* image = dynamic_cast<engine::MenuItemImage*>(item);
  if (!image) return;
  image->setNormalImage(engine::Sprite::create(normal));
  image->setSelectedImage(engine::Sprite::create(selected));
}

// A sprite scaled to cover the window, centred.
engine::Sprite* coverWindow(const char* file) {
  engine::Sprite* sprite = engine::Sprite::create(file);
  if (!sprite) return nullptr;
  const engine::Size win = winSize();
  const engine::Size size = sprite->getContentSize();
  // The larger ratio wins, so no edge of the window stays bare and the overhang is cut off. A
  // 480x400 picture in a 960x640 window has ratios 2 and 1.6; at 2 it becomes 960x800 and loses 80
  // above and below.
  if (size.width > 0 && size.height > 0) sprite->setScale(std::max(win.width / size.width, win.height / size.height));
  sprite->setPosition(engine::Point(win.width / 2, win.height / 2));
  return sprite;
}

// Searches depth first and returns the first match, so a hit deep under an early child wins over a
// later direct child. The root's own tag is not looked at.
engine::Node* findByTag(engine::Node* root, int tag) {
  if (!root) return nullptr;
  for (engine::Node* child : root->getChildren()) {
    if (child->getTag() == tag) return child;
    if (engine::Node* found = findByTag(child, tag)) return found;
  }
  return nullptr;
}

// The tag's sign picks the list and its size the place, counted from 1: tag 2 is pets(1), tag -1
// is items(0). Takes the signed tags dealCards gives, not the plain indexes itemChangeFace writes
// over them later. A tag outside both lists, or an id without a table row, gives 0.
int qualityOf(const DataContract::PetListMsg& reply, int tag) {
  const GameTables& t = GameTables::current();
  if (tag >= 1 && tag <= reply.info().pets_size()) {
    const auto* row = findRow(t.pets, static_cast<int>(reply.info().pets(tag - 1).typeid_()));
    return row ? row->Quality : 0;
  }
  const int item = -tag - 1;
  if (item >= 0 && item < reply.items_size()) {
    const auto* row = findRow(t.items, reply.items(item).objectid());
    return row ? row->Quality : 0;
  }
  return 0;
}

std::string nameOf(const DataContract::PetListMsg& reply, int tag) {
  const GameTables& t = GameTables::current();
  if (tag >= 1 && tag <= reply.info().pets_size()) {
    const auto* row = findRow(t.pets, static_cast<int>(reply.info().pets(tag - 1).typeid_()));
    return row ? row->Name : std::string();
  }
  const int item = -tag - 1;
  if (item < 0 || item >= reply.items_size()) return std::string();
  const int id = reply.items(item).objectid();
  // Equipment shares the reply's item list with other objects, and the id range alone tells which
  // table holds the name.
  if (id >= kEquipmentFrom) {
    const auto* row = findRow(t.equips, id);
    return row ? row->Name : std::string();
  }
  const auto* row = findRow(t.items, id);
  return row ? row->Name : std::string();
}

// What a draw the server granted books, whether or not the screen still
// stands: the price, the objects and the pets won in the cached holdings;
// a free draw's restarted cool-down has its cue asked again with the
// others'.
void bookDraw(const DataContract::PetListMsg& reply, bool free, const Cost& cost) {
  if (free)
    gameCues().PushAllLotteryCue(true);
  else
    changeItemCount(cost.objectId, -cost.count);
  for (const auto& item : reply.items()) changeItemCount(item.objectid(), clampedCount(item.count()));
  if (Global* global = Global::sharedGlobal())
    for (const auto& pet : reply.info().pets()) *global->m_allPets.add_pets() = pet;
  hubService().refreshStatusBar();
}

}  // namespace

// -- LotteryBtns

LotteryBtns* LotteryBtns::create(LotteryLayer* lottery) {
  return engine::createAutoreleasedWith<LotteryBtns>([&](LotteryBtns* b) { return b->init(lottery); });
}

// Builds no buttons itself: they wait for the server's free draw times, so m_pLayout is null until
// the reply comes and button() answers null meanwhile. Without a server, or after an error reply,
// the node stays empty but valid.
bool LotteryBtns::init(LotteryLayer* lottery) {
  if (!lottery || !engine::Node::init()) return false;
  m_pLottery = lottery;
  setContentSize(winSize());
  MyServerProxy* server = Global::serverProxy();
  if (!server) return true;
  engine::NodeHandle<LotteryBtns> self(this);
  server->GetNextFreeDrawTime(0,
                              [self](const DataContract::NextFreeDrawTimeMsg& reply) {
                                // The reply may come after the screen was closed, so the node is
                                // reached through the handle and not through this.
                                LotteryBtns* b = self.alive();
                                if (!b) return;
                                if (reply.error() != DataContract::ERR_OK) {
                                  HintBox::show(errorString(reply.error(), true), false, false);
                                  return;
                                }
                                const int64_t now = Global::sharedGlobal() ? Global::sharedGlobal()->m_nServerTime : 0;
                                // A button the reply has no time for gets 0, which counts as free
                                // now.
                                for (int i = 0; i < kFreeButtons; ++i)
                                  b->m_countdowns[static_cast<size_t>(i)] =
                                      i < reply.time_size() ? countdownFrom(reply.time(i), now) : 0;
                                b->initBtns();
                                // Called once by hand so that the timers are filled in at once and
                                // not after the first second. The buttons must exist by then,
                                // hence initBtns first.
                                b->updateCD(0);
                                b->schedule(schedule_selector(LotteryBtns::updateCD), 1.0f);
                              },
                              {});
  return true;
}

// Looks the name up in the layout's context before asking for the control, and answers null for a
// missing layout, name or type. Callers have to check the result.
ConfigurableNode* LotteryBtns::button(int i) const {
  if (!m_pLayout) return nullptr;
  return dynamic_cast<ConfigurableNode*>(m_pLayout->getContext().count("btn" + std::to_string(i))
                                             ? m_pLayout->findControl("btn" + std::to_string(i))
                                             : nullptr);
}

void LotteryBtns::initBtns() {
  // The layout is built once; a second call would otherwise stack another set of buttons on the
  // first.
  if (m_pLayout) return;
  const engine::Size win = winSize();
  setContentSize(win);
  m_pLayout = ConfigurableNode::create(win, kButtonsLayout, nullptr);
  if (!m_pLayout) return;
  const float width = m_pLayout->getContentSize().width;
  // The play area is the window less the menu panel. With 800 free and a layout 1280 wide, the
  // scale is 800 * 0.8 / 1280 = 0.5. The shift below by half the panel's width centres the buttons
  // in that area, and the bottom gap follows the scale: 10 + 50 * 0.5 = 35.
  const float scale = width > 0 ? (win.width - kMenuPanelWidth) * kButtonsWidthShare / width : 1;
  m_pLayout->setScale(scale);
  addChild(m_pLayout);
  Layout(m_pLayout, kAnchorBottom, this, kAnchorBottom, engine::Point(-kMenuPanelWidth / 2, 10 + 50 * scale), true);
  const int hwaoPerCard = configInt(kHwaoPerCardConfig);
  for (int i = 0; i < 4; ++i) {
    ConfigurableNode* b = button(i);
    if (!b) continue;
    b->setTag(i);
    auto* bg = dynamic_cast<engine::MenuItem*>(control(b, "bg"));
    if (bg) {
      setImages(bg, kButtonImages[i][0], kButtonImages[i][1]);
      // onLottery reads the draw kind back from this tag, so the button's number and the kind must
      // stay the same value.
      bg->setTag(i);
      bindItemTap(bg, this, &LotteryBtns::onLottery);
    }
    if (auto* qualities = dynamic_cast<ConfigurableNode*>(control(b, "qualityNode"))) {
      const std::vector<int> shown = buttonQualities(i);
      for (int q = 0; q <= 3; ++q) {
        const std::string name = "quality" + std::to_string(q);
        // Skips the qualities this button can show and names its layout lacks. The rest are hidden
        // and also shrunk to nothing with a zero offset, since a node that is merely invisible
        // would still keep its place in the row.
        if (std::find(shown.begin(), shown.end(), q) != shown.end() || !qualities->getContext().count(name)) continue;
        engine::Node* node = qualities->findControl(name);
        node->setVisible(false);
        node->setContentSize(engine::Size(0, 0));
        qualities->setVar(name + ".offset", "0,0");
      }
      qualities->refresh();
    }
    const Cost cost = drawCost(i);
    if (auto* icon = dynamic_cast<engine::Sprite*>(control(b, "icon"))) {
      const auto* row = findRow(GameTables::current().items, cost.objectId);
      if (row && !row->Icon.empty())
        if (engine::Sprite* picture = engine::Sprite::create(row->Icon.c_str())) {
          // The whole picture, as high as the icon node was.
          const float height = icon->getContentSize().height * icon->getScaleY();
          const engine::Size size = picture->getContentSize();
          icon->setTexture(picture->getTexture());
          icon->setTextureRect(engine::Rect(0, 0, size.width, size.height));
          if (size.height > 0) icon->setScale(height / size.height);
        }
      const std::string digits = std::to_string(cost.count);
      engine::LabelTTF* count = engine::LabelTTF::create(digits.c_str(), getDefaultFont(), 26);
      count->setAnchorPoint(engine::Point(0, 0.5f));
      count->setPosition(engine::Point(icon->getContentSize().width + 2, icon->getContentSize().height / 2));
      icon->addChild(count);
      // Reserves 12 units of width per digit for the price, so 280 takes 36.
      if (engine::Node* costNode = control(b, "cost"))
        costNode->setContentSize(engine::Size(12.0f * static_cast<float>(digits.size()), 0));
    }
    show(control(b, "timer"), false);
    show(control(b, "freeLottery"), false);
    if (i < 2) {
      show(control(b, "zeng"), false);
      show(control(b, "hwaomkyung"), false);
    } else {
      // Matches what earnHwao credits, which is the configured amount once per card: a setting of
      // 5 shows 5 on the single draw and 50 on the ten-draw.
      const int earned = i == kPerfectDraw ? hwaoPerCard : hwaoPerCard * 10;
      setLabel(b, "hwaomkyung", std::to_string(earned) + dictionaryText(kHwaoEarnText));
    }
    if (i == kPerfectTenDraw) show(control(b, "freeNode"), false);
    b->refresh();
  }
  m_pLayout->refresh();
  // Runs last because it overrides the perfect draw's images and marks when the player holds
  // enough for the hwao draw.
  refresh();
  // The guide's first lottery step points at the first paid button.
  GuideService* guide = areaLinks().guide();
  if (guide && guide->getCurGuideType() == kLotteryGuide && guide->getCurGuideDate().step == kGuideButtonsStep) {
    // Moves the guide on to kGuideContinueStep, the step that onLottery and lotteryGuide test for.
    // If the button is missing the guide stays at this step.
    if (engine::Node* target = control(button(1), "bg")) {
      GuideDate next = guide->getCurGuideDate();
      next.showKind = kGuideShowDialogAndArrow;
      next.arrowDir = engine::Point(-1, -1);
      next.arrowPos = ComputeArrowPos(target, next.arrowDir);
      next.arrowPos.x *= 0.9f;
      next.dialogIndex = 1;
      next.step = kGuideContinueStep;
      guide->GuideReset(runningScene(), target, next, true);
    }
  }
  // The drop of 50 and the rise of 50 cancel out, so the endless repeat does not drift. One round
  // takes 0.3 + 0.1 + 0.5 + 0.8 + 1.7 = 3.4 seconds.
  for (const char* name : {"fo_yuan_orange", "orange"})
    if (engine::Node* sprite = control(button(2), name))
      sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
          {engine::DelayTime::create(0.3f), engine::MoveBy::create(0.1f, engine::Point(0, -50)),
           engine::DelayTime::create(0.5f), engine::MoveBy::create(0.8f, engine::Point(0, 50)),
           engine::DelayTime::create(1.7f)})));
}

// Switches the perfect draw button between its normal and its hwao look by the count held now. It
// has to be called again whenever that count may have changed, as onContinue and skip do, and may
// be called any number of times.
void LotteryBtns::refresh() {
  ConfigurableNode* b = button(kPerfectDraw);
  if (!b) return;
  auto* bg = dynamic_cast<engine::MenuItem*>(control(b, "bg"));
  const bool hwao = effectiveKind(kPerfectDraw, getItemCount(kHwaoObject)) == kHwaoDraw;
  show(control(b, "zeng"), !hwao);
  show(control(b, "hwaomkyung"), !hwao);
  show(control(b, "fo_yuan_orange"), hwao);
  show(control(b, "fo_yuan_must_orange"), hwao);
  const int images = hwao ? kHwaoDraw : kPerfectDraw;
  setImages(bg, kButtonImages[images][0], kButtonImages[images][1]);
  if (!bg) return;
  // The flash child itself records whether the hwao look is on, so repeated calls neither add a
  // second frame nor restart the running one. The tag is shared with the layer's ribbon, but that
  // one hangs on another parent.
  engine::Node* flash = bg->getChildByTag(LotteryLayer::kRibbonTag);
  if (!hwao && flash) bg->removeChild(flash, true);
  if (hwao && !flash)
    if (engine::Sprite* frame = engine::Sprite::create("Lottery/frame_flash.png")) {
      frame->setPosition(engine::Point(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
      frame->runAction(engine::RepeatForever::create(
          engine::Sequence::create({engine::FadeOut::create(1), engine::FadeIn::create(1)})));
      bg->addChild(frame, 1, LotteryLayer::kRibbonTag);
    }
}

// Takes one second off each running countdown and stops at 0, where the timer gives way to the
// free mark. It counts calls and ignores the time passed in, so it relies on the one-second
// schedule set in init. The count goes down even when the button is missing.
void LotteryBtns::updateCD(float) {
  for (int i = 0; i < kFreeButtons; ++i) {
    int& left = m_countdowns[static_cast<size_t>(i)];
    if (left > 0) --left;
    ConfigurableNode* b = button(i);
    if (!b) continue;
    if (left > 0) {
      const Clock c = splitCountdown(left);
      setLabel(
          b, "timer_text",
          formatDictionaryText(kCountdownText, {c.hours, c.minutes, c.seconds}) + dictionaryText(kCountdownTailText));
    }
    show(control(b, "timer"), left > 0);
    show(control(b, "freeLottery"), left <= 0);
  }
}

// Starts the cool-down again after a draw. The hwao draw is made from the perfect button and so
// uses that button's countdown.
void LotteryBtns::resetFreeLottery(int kind) {
  if (kind == kHwaoDraw) kind = kPerfectDraw;
  if (kind < 0 || kind >= kFreeButtons) return;
  int& left = m_countdowns[static_cast<size_t>(kind)];
  // A countdown still running means the draw was paid for, and the wait for the next free one must
  // go on unchanged. Only a finished one is restarted.
  if (left <= 0) left = cooldownSeconds(kind);
}

void LotteryBtns::onLottery(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item || !m_pLottery) return;
  const int kind = item->getTag();
  // Free or paid is settled here, from the button's own kind, before the layer may turn a perfect
  // draw into a hwao draw.
  const bool free = isFreeDraw(kind, m_countdowns);
  m_pLottery->onLottery(kind, free);
  GuideService* guide = areaLinks().guide();
  if (guide && guide->getCurGuideType() == kLotteryGuide && guide->getCurGuideDate().step == kGuideContinueStep) {
    // Hides the arrow while the draw plays but keeps the step, so that lotteryGuide still finds
    // kGuideContinueStep when the cards are done.
    GuideDate quiet = guide->getCurGuideDate();
    quiet.showKind = kGuideShowNothing;
    guide->GuideReset(nullptr, nullptr, quiet, false);
  }
}

// -- LotteryMenuLayer

LotteryMenuLayer* LotteryMenuLayer::create() { return engine::createAutoreleased<LotteryMenuLayer>(); }

bool LotteryMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  auto* share = engine::MenuItemImage::create("FightResultLayer/BtnShare1.png", "FightResultLayer/BtnShare2.png");
  if (share) {
    // Hidden until cardDone shows it after a finished draw; onContinue hides it again.
    share->setVisible(false);
    bindItemTap(share, this, &LotteryMenuLayer::onMenuShareWithFriend);
    m_pShare = share;
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  engine::Array* extra = engine::Array::create();
  if (share) extra->addObject(share);
  m_pPanel = buildMenuPanel(config, extra, false, true);
  if (m_pPanel) {
    const engine::Size win = winSize();
    m_pPanel->setAnchorPoint(engine::Point(1, 1));
    m_pPanel->setPosition(engine::Point(win.width, win.height));
    // lotteryGuide takes this layer's first child to be the panel, so nothing may be added ahead
    // of it.
    addChild(m_pPanel);
  }
  return true;
}

void LotteryMenuLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }

void LotteryMenuLayer::onMenuShareWithFriend(engine::Object*) {
  shareApp::getShareAppInstance()->shareAppToPlatform(kShareContent, kSharePlatform);
}

// -- LotteryLayer

engine::Scene* LotteryLayer::scene() {
  engine::Scene* scene = engine::Scene::create();
  if (LotteryLayer* layer = LotteryLayer::create()) scene->addChild(layer, 0, kSceneTag);
  if (NoticeLayer* strip = NoticeLayer::AddTo(scene)) {
    const engine::Size win = winSize();
    strip->UpdatePosition(engine::Point(win.width * 0.5f, win.height * 0.765f));
  }
  return scene;
}

LotteryLayer* LotteryLayer::create() { return engine::createAutoreleased<LotteryLayer>(); }

// Builds the whole screen once and then works by showing and hiding its parts. The drawing order
// matters: backdrop -1, dim 1, draw buttons 2, result panels 3, menu 5, status bar 6, with
// itemFlip's flash at 4 in between. Pieces whose picture or animation fails to load are left out,
// so their members may be null and later code checks them.
bool LotteryLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = winSize();
  setContentSize(win);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  m_pBackdrop = coverWindow("Lottery/bg.png");
  if (m_pBackdrop) addChild(m_pBackdrop, -1);
  m_pForeground = coverWindow("Lottery/fg.png");
  if (m_pForeground) addChild(m_pForeground);
  m_pMenuLayer = LotteryMenuLayer::create();
  if (m_pMenuLayer) addChild(m_pMenuLayer, 5, kMenuLayerTag);
  auto* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 136));
  dim->setVisible(false);
  addChild(dim, 1);
  m_pDim = dim;
  // The ticket and hwao counters in place of the level, action points and
  // gold.
  m_pStatusBar = navigator().open(ScreenId::StatusBar, ScreenArgs{}
                                                           .withStatusItem(StatusItem::Level, false)
                                                           .withStatusItem(StatusItem::Ap, false)
                                                           .withStatusItem(StatusItem::Gold, false)
                                                           .withStatusItem(StatusItem::Item8212, true)
                                                           .withStatusItem(StatusItem::Item14, true));
  if (m_pStatusBar) {
    // Anchored by its top left corner, so that it sits in the window's corner whatever its size.
    m_pStatusBar->ignoreAnchorPointForPosition(false);
    m_pStatusBar->setAnchorPoint(engine::Point(0, 1));
    m_pStatusBar->setPosition(engine::Point(0, win.height));
    addChild(m_pStatusBar, 6);
  }
  const engine::Point bottom(win.width / 2, 0);
  if (SpineAnimation* smoke = SpineAnimation::create("dayan.json", "actor/dayan.atlas", nullptr)) {
    smoke->setScale(0.5f);
    smoke->setPosition(bottom + engine::Point(0, 155));
    smoke->setAnimation(0, "animation", true);
    addChild(smoke);
  }
  for (float x : {-167.5f, 164.0f})
    if (SpineAnimation* candle = SpineAnimation::create("yan.json", "actor/yan.atlas", nullptr)) {
      candle->setScale(0.5f);
      candle->setPosition(bottom + engine::Point(x, 185));
      candle->setAnimation(0, "animation", true);
      addChild(candle);
    }
  if (SpineAnimation* figure = SpineAnimation::create("fo.json", "Lottery/fo.atlas", nullptr)) {
    figure->setScale(0.45f);
    figure->setPosition(bottom + engine::Point(-3.5f, 155));
    figure->setAnimation(0, "wait", true);
    addChild(figure);
    m_pFigure = figure;
  }
  if ((m_pSingleBackdrop = engine::Sprite::create("Lottery/danchoubg.png"))) {
    const engine::Size size = m_pSingleBackdrop->getContentSize();
    if (size.width > 0 && size.height > 0) {
      // Stretched separately on each axis to fill the window exactly, unlike coverWindow, which
      // keeps the picture's proportions.
      m_pSingleBackdrop->setScaleX(win.width / size.width);
      m_pSingleBackdrop->setScaleY(win.height / size.height);
    }
    m_pSingleBackdrop->setAnchorPoint(engine::Point(0, 0));
    m_pSingleBackdrop->setPosition(engine::Point(0, 0));
    addChild(m_pSingleBackdrop);
  }
  m_pResultMenu = engine::Menu::create();
  m_pResultMenu->setVisible(false);
  m_pResultMenu->setZOrder(2);
  addChild(m_pResultMenu, 1);
  m_pBtns = LotteryBtns::create(this);
  if (m_pBtns) addChild(m_pBtns, 2, kButtonsTag);
  // Panels start hidden; showSingleDrawFace or showSummary shows the one that fits the draw, and
  // onContinue hides both.
  auto panel = [&](const char* file) {
    ConfigurableNode* node = ConfigurableNode::create(win, file, nullptr);
    if (!node) return node;
    node->setVisible(false);
    addChild(node, 3);
    Layout(node, kAnchorBottom, this, kAnchorBottom, engine::Point(0, 30), true);
    return node;
  };
  m_pOncePanel = panel(kOnceLayout);
  m_pTicketPanel = panel(kTicketLayout);
  if (m_pOncePanel) {
    bindItemTap(m_pOncePanel->findControl<engine::MenuItem>("btn_check"), this, &LotteryLayer::onPetClicked);
    bindItemTap(m_pOncePanel->findControl<engine::MenuItem>("btn_continue"), this, &LotteryLayer::onContinue);
    // Sharing is handled by the menu layer, so this button needs that layer as its target and is
    // left unbound without it.
    if (m_pMenuLayer)
      bindItemTap(m_pOncePanel->findControl<engine::MenuItem>("btn_share"), m_pMenuLayer,
                  &LotteryMenuLayer::onMenuShareWithFriend);
  }
  if (m_pTicketPanel) {
    bindItemTap(m_pTicketPanel->findControl<engine::MenuItem>("btn_check"), this, &LotteryLayer::onItemClicked);
    bindItemTap(m_pTicketPanel->findControl<engine::MenuItem>("btn_again"), this,
                &LotteryLayer::onTicketLotteryOnceAgain);
    bindItemTap(m_pTicketPanel->findControl<engine::MenuItem>("btn_continue"), this, &LotteryLayer::onContinue);
  }
  return true;
}

void LotteryLayer::onEnter() {
  engine::Layer::onEnter();
  refreshStatusBar();
}

void LotteryLayer::refreshStatusBar() { hubService().refreshStatusBar(); }

// Checks the price, asks the server for the draw and goes on in the reply. Nothing is deducted
// here: a shortage, a missing server or an error reply leaves the holdings as they were.
void LotteryLayer::onLottery(int kind, bool free) {
  // With enough hwao a perfect draw becomes a hwao draw. The changed kind must be stored before
  // the request goes out, because the price, the cool-down and the card animation follow from it.
  kind = effectiveKind(kind, getItemCount(kHwaoObject));
  m_nKind = kind;
  m_bAnimating = false;
  const Cost cost = drawCost(kind);
  if (!free) {
    // A free draw skips this check; a paid one that falls short opens the pop-up for the missing
    // resource and sends nothing.
    switch (paidDrawShortage(cost, getItemCount(cost.objectId))) {
      case Shortage::kDiamonds: LackResLayer::show(kRecharge, true, engine::Point(0, 0)); return;
      case Shortage::kTickets: LackResDialog::Show(kTicketObject, true); return;
      case Shortage::kNone: break;
    }
  }
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<LotteryLayer> self(this);
  server->FreeDraw(static_cast<uint32_t>(drawIndex(kind, free)),
                   [self, free, cost](const DataContract::PetListMsg& reply) {
                     if (reply.error() != DataContract::ERR_OK) {
                       HintBox::show(errorString(reply.error(), true), false, false);
                       return;
                     }
                     // Booked before the layer is looked up, and from captured values alone, so
                     // the wins count even if the player has left the screen.
                     bookDraw(reply, free, cost);
                     if (LotteryLayer* layer = self.get()) layer->drawn(reply);
                   },
                   {});
}

void LotteryLayer::drawn(const DataContract::PetListMsg& reply) {
  if (m_pBtns) m_pBtns->resetFreeLottery(m_nKind);
  showResult(reply);
}

void LotteryLayer::showResult(const DataContract::PetListMsg& reply) {
  // The reply belongs to the callback, while the cards, their names and the later taps read the
  // result long after it has returned. They work on this copy until the next draw replaces it.
  m_reply.CopyFrom(reply);
  const int n = reply.items_size() + reply.info().pets_size();
  show(m_pBtns, false);
  show(m_pSingleBackdrop, false);
  m_pResultMenu->removeAllChildren();
  m_pResultMenu->setVisible(true);
  const engine::Size size = getContentSize();
  m_pResultMenu->setPosition(n == 1 ? engine::Point(size.width / 2, size.height / 2)
                                    : engine::Point(size.width / 2, size.height / 2));
  // Lets ccTouchBegan turn a tap into a skip. The ten-draw is left out and always plays to its
  // end.
  if (m_nKind != kPerfectTenDraw) m_bAnimating = true;
  if (auto* figure = dynamic_cast<SpineAnimation*>(m_pFigure)) {
    bool rare = false;
    // One pet of quality 3 or more is enough for the rarer gesture; items do not count towards it.
    for (const auto& pet : reply.info().pets())
      if (const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_())))
        rare = rare || row->Quality > 2;
    // The first call replaces the idle loop, and the two after it queue up, so the figure falls
    // back to waiting by itself.
    figure->setAnimation(0, "fiy bag", false);
    figure->addAnimation(0, rare ? "surprised02" : "surprised01", false);
    figure->addAnimation(0, "wait", true, 2);
  }
  // Holds off input while the cards are dealt. cardDone lifts it when the last pending card is
  // counted off, so each card has to reach cardDone exactly often enough to bring the count to 0.
  if (m_nKind == kPerfectTenDraw || (areaLinks().guide() && areaLinks().guide()->isNewUserGuide()))
    BlockingLayerHelper::addTemporaryBlockingLayer();
  // A repeated ticket draw skips the build-up: no sound, no delay, and dealCards puts the card in
  // place at once.
  if (m_bAgain) {
    stopAllActions();
    dealCards();
    return;
  }
  const int sound = n == 1 ? kTicketSound : kDrawSound;
  // The sound falls at a different moment for one card than for several, but the cards follow at
  // kDealDelay either way: 0.5 + 1.3667 or 0.8333 + 1.0334 seconds.
  engine::Action* reveal = engine::Sequence::create({engine::DelayTime::create(n == 1 ? 0.5f : 0.8333f),
                                                     engine::CallFunc::create([sound] { playSoundEffect(sound); }),
                                                     engine::DelayTime::create(kDealDelay - (n == 1 ? 0.5f : 0.8333f)),
                                                     engine::CallFunc::create([this] { dealCards(); })});
  // The tag lets onContinue stop this sequence by itself.
  reveal->setTag(kRevealTag);
  runAction(reveal);
  if (n == 1 && m_pDim)
    m_pDim->runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::Show::create()}));
}

// Creates one card per won pet or item, flies it from the figure to its place and hands it to
// revealCard after a pause. Positions are in the result menu's coordinates, whose origin
// showResult put at the middle of the screen.
void LotteryLayer::dealCards() {
  const int pets = m_reply.info().pets_size();
  const int items = m_reply.items_size();
  const int n = pets + items;
  // Set before the loop, since a card that cannot be made is counted off inside it.
  m_nPending = n;
  const engine::Size menuSize = m_pResultMenu->getContentSize();
  const engine::Point centre(0, 0);
  (void)menuSize;
  engine::Point start = centre;
  if (m_pFigure) start = m_pResultMenu->convertToNodeSpace(m_pFigure->convertToWorldSpace(engine::Point(0, -20)));
  int petsDealt = 0;
  int itemsDealt = 0;
  const bool ten = m_nKind == kPerfectTenDraw;
  for (int j = 0; j < n; ++j) {
    // A coin toss mixes pets and items. The answer is used as an index into m_reply without a
    // further check, so it has to be false once the pets are used up and true once the items are.
    const bool pet = dealPetCard(engine::random48() % 2 == 0, pets, petsDealt, items, itemsDealt);
    engine::MenuItemImage* card = nullptr;
    if (pet) {
      const auto& info = m_reply.info().pets(petsDealt);
      card = createPetEffigyBtn(static_cast<int>(info.typeid_()), static_cast<int>(info.level()),
                                ten ? kTenDrawPetCardFlags : kPetCardFlags, kCardSize);
      ++petsDealt;
      // Tags are counted from 1, positive for pets and negative for items, so the sign tells the
      // list and 0 stays unused. Two pets and one item get 1, 2 and -1, in the order they are
      // dealt.
      if (card) card->setTag(petsDealt);
    } else {
      card = createItemBtn(kCardSize, m_reply.items(itemsDealt).objectid(), kItemCardFlags, -1);
      ++itemsDealt;
      if (card) card->setTag(-itemsDealt);
    }
    if (!card) {
      // A card that failed still has to be counted off, or the blocking layer would never be
      // lifted.
      cardDone(false);
      continue;
    }
    card->setAnchorPoint(engine::Point(0.5f, 0.5f));
    card->setPosition(j == kCentreCard ? centre : start);
    card->setScale(0);
    // Not tappable until itemChangeFace has bound its handler and turned it up.
    card->setEnabled(false);
    // Falling order numbers keep cards dealt earlier on top of later ones.
    m_pResultMenu->addChild(card, -j);
    const engine::Point target = cardTarget(j, n, centre);
    const float wait = m_bAgain ? 0 : static_cast<float>(j) * 0.1f;
    // Long enough for the last card to land before the first one opens. With ten cards, the last
    // lands at 0.9 + 0.2 = 1.1 seconds and the first opens at 0.2 + 1.3 = 1.5; the others follow
    // 0.1 apart.
    const float reveal = m_bAgain ? 0 : 0.4f + static_cast<float>(n - 1) * 0.1f;
    engine::NodeHandle<engine::MenuItemImage> handle(card);
    card->runAction(
        engine::Sequence::create({engine::DelayTime::create(wait),
                                  engine::Spawn::create({engine::MoveTo::create(m_bAgain ? 0 : kCardDealTime, target),
                                                         engine::ScaleTo::create(m_bAgain ? 0 : kCardDealTime, 1)}),
                                  engine::DelayTime::create(reveal), engine::CallFunc::create([this, handle, j] {
                                    if (engine::MenuItemImage* c = handle.get()) revealCard(c, j);
                                  })}));
  }
}

// The kind decides how a card opens: perfect draws flip it and send hwao to the counter, the hwao
// draw flips it after the last ball has arrived, and the rest simply flip.
void LotteryLayer::revealCard(engine::MenuItem* card, int) {
  switch (m_nKind) {
    case kPerfectDraw:
    case kPerfectTenDraw: earnHwao(card); break;
    case kHwaoDraw: spendHwao(card); break;
    default: itemFlip(card); break;
  }
}

engine::Point LotteryLayer::hwaoCounterPoint() const {
  // Without a status bar the balls still need an end point, so the layer's top left corner stands
  // in for it.
  if (!m_pStatusBar) return engine::Point(0, getContentSize().height);
  const engine::Size s = m_pStatusBar->getContentSize();
  return m_pStatusBar->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
}

// Flips the card at once and credits the hwao when the ball reaches the counter, so the number
// changes as the ball arrives. The ten-draw comes here once per card.
void LotteryLayer::earnHwao(engine::MenuItem* card) {
  itemFlip(card);
  engine::Sprite* ball = engine::Sprite::create("FightLayer/1.png");
  const int earned = configInt(kHwaoPerCardConfig);
  // Captures the amount alone and not the layer, so it works the same from the ball's action and
  // from the direct call below.
  auto credit = [earned] {
    changeItemCount(kHwaoObject, earned);
    hubService().refreshStatusBar();
  };
  // No picture means no flight, but the hwao is still owed.
  if (!ball) {
    credit();
    return;
  }
  const engine::Point from = convertToNodeSpace(
      card->convertToWorldSpace(engine::Point(card->getContentSize().width / 2, card->getContentSize().height)));
  const engine::Point to = convertToNodeSpace(hwaoCounterPoint());
  const double speed = std::atof(GameTables::current().configText(kBallSpeedConfig).c_str());
  const float distance = std::hypot(to.x - from.x, to.y - from.y);
  // A constant speed makes far cards take longer: 600 units at a speed of 1200 take 0.5 seconds.
  // The same 0.5 is used when the setting is not a positive number, which also avoids dividing by
  // zero.
  const float flight = speed > 0 ? static_cast<float>(distance / speed) : 0.5f;
  ball->setPosition(from);
  ball->setScale(0);
  addChild(ball, 2, kBallTag);
  ball->runAction(engine::Sequence::create({engine::ScaleTo::create(0.2f, 1), engine::MoveTo::create(flight, to),
                                            engine::CallFunc::create(credit), engine::RemoveSelf::create()}));
}

// The reverse of earnHwao: balls fly from the counter to the card. Each lowers the count as it
// sets off, and the last one to arrive flips the card.
void LotteryLayer::spendHwao(engine::MenuItem* card) {
  const int perBall = hwaoPerBall();
  const engine::Point from = convertToNodeSpace(hwaoCounterPoint());
  const engine::Point to = convertToNodeSpace(
      card->convertToWorldSpace(engine::Point(card->getContentSize().width / 2, card->getContentSize().height / 2)));
  engine::NodeHandle<engine::MenuItem> handle(card);
  for (int k = 0; k < kHwaoBalls; ++k) {
    auto take = [perBall] {
      changeItemCount(kHwaoObject, -perBall);
      hubService().refreshStatusBar();
    };
    engine::Sprite* ball = engine::Sprite::create("FightLayer/1.png");
    const bool last = k == kHwaoBalls - 1;
    auto arrive = [this, handle, last, k] {
      engine::MenuItem* c = handle.get();
      // The card may be gone when the ball arrives. Its pulse and flip are then dropped, while the
      // count was already taken at the start of the flight.
      if (!c) return;
      // The card jolts from the second ball on; the first one lands without it.
      if (k >= 1)
        c->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.05f, 1.1f), engine::ScaleTo::create(0.05f, 0.9f),
                                      engine::ScaleTo::create(0.05f, 1)}));
      if (last) itemFlip(c);
    };
    if (!ball) {
      // Without a picture the ball's two effects happen at once and in the same order, so the
      // count stays right and the card still flips.
      take();
      arrive();
      continue;
    }
    ball->setPosition(from);
    ball->setVisible(false);
    // Each ball has its own tag, which lets skip find and remove them one by one.
    addChild(ball, 16 - 2 * k, kBallTag + k);
    // Ball k starts 0.1 * k seconds late, grows for 0.2 and flies for 0.5, so the ball with k = 3
    // arrives after 1.0 second.
    ball->runAction(engine::Sequence::create({engine::DelayTime::create(0.1f * static_cast<float>(k)),
                                              engine::Show::create(), engine::CallFunc::create(take),
                                              engine::ScaleTo::create(0.2f, 1), engine::MoveTo::create(0.5f, to),
                                              engine::CallFunc::create(arrive), engine::RemoveSelf::create()}));
  }
}

// Turns the card over behind a white flash. The flash is fully white from 0.6667 to 1.2 seconds,
// and the face changes at 1.1, so the swap itself is not seen. The two timings have to be changed
// together. The ten-draw has no flash, and a repeated ticket draw changes the face at once.
void LotteryLayer::itemFlip(engine::MenuItem* card) {
  card->setVisible(true);
  engine::NodeHandle<engine::MenuItem> handle(card);
  auto face = [this, handle] {
    if (engine::MenuItem* c = handle.get()) itemChangeFace(c);
  };
  if (m_bAgain)
    face();
  else
    card->runAction(engine::Sequence::create({engine::DelayTime::create(kFaceDelay), engine::CallFunc::create(face)}));
  if (m_nKind == kPerfectTenDraw) return;
  const engine::Size win = winSize();
  auto* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 0), win.width, win.height);
  // A flash left from an earlier card goes first, so at most one carries the tag.
  removeChildByTag(kFlashTag);
  addChild(flash, 4, kFlashTag);
  flash->runAction(engine::Sequence::create({engine::FadeIn::create(0.6667f), engine::DelayTime::create(0.5333f),
                                             engine::FadeOut::create(0.8f), engine::RemoveSelf::create()}));
}

// Gives the card its real face, its tap handler and its name, then finishes it through
// showSingleDrawFace or lotteryEnd. The signed tag from dealCards is needed for all the lookups
// here and is replaced at the very end.
void LotteryLayer::itemChangeFace(engine::MenuItem* card) {
  const int tag = card->getTag();
  auto* image = dynamic_cast<engine::MenuItemImage*>(card);
  if (tag < 1) {
    const int index = -tag - 1;
    if (index < m_reply.items_size() && image)
      if (engine::Node* face =
              createItemIcon(kCardSize, m_reply.items(index).objectid(), 0, clampedCount(m_reply.items(index).count())))
        image->setNormalImage(face);
    bindItemTap(card, this, &LotteryLayer::onItemClicked);
  } else {
    bindItemTap(card, this, &LotteryLayer::onPetClicked);
  }
  card->setEnabled(true);
  // Quality 3 gives five stars; an id without a table row gives two.
  const int stars = qualityOf(m_reply, tag) + 2;
  const int n = m_reply.items_size() + m_reply.info().pets_size();
  const std::string name = nameOf(m_reply, tag);
  engine::LabelTTF* label =
      engine::LabelTTF::create(name.c_str(), getDefaultFont(), m_nKind == kPerfectTenDraw ? 22 : 36);
  label->setColor(kNameFill);
  label->setAnchorPoint(engine::Point(0.5f, 1));
  label->setPosition(engine::Point(card->getContentSize().width / 2, 0));
  card->addChild(label);
  if (n == 1) {
    showSingleDrawFace(card, stars, label);
  } else {
    lotteryEnd();
  }
  for (ConfigurableNode* panel : {m_pOncePanel, m_pTicketPanel})
    if (auto* check = dynamic_cast<engine::MenuItem*>(control(panel, "btn_check")))
      check->setTag(tag > 0 ? tag - 1 : -tag - 1);
  card->setTag(tag > 0 ? tag - 1 : -tag - 1);
  setLabel(m_pTicketPanel, "count", formatDictionaryText(kTicketCountText, {getItemCount(kTicketObject)}));
}

// Clears the screen around a lone card and plays its name and stars before showing the panel for
// the next step. The sequence runs on the layer, so stopping the layer's actions ends it.
void LotteryLayer::showSingleDrawFace(engine::MenuItem* card, int stars, engine::Node* name) {
  // Details of a single win open from the panel's check button, so the card itself takes no taps.
  card->setEnabled(false);
  show(m_pForeground, false);
  show(m_pMenuLayer, false);
  show(m_pDim, false);
  show(m_pStatusBar, false);
  const engine::Size face = card->getContentSize();
  if (engine::Sprite* light = engine::Sprite::create("Lottery/light.png")) {
    light->setPosition(engine::Point(face.width / 2, face.height / 2));
    card->addChild(light, -3);
  }
  removeChildByTag(kRibbonTag);
  if (SpineAnimation* ribbon = SpineAnimation::create("piaodai.json", "actor/piaodai.atlas", nullptr)) {
    ribbon->setPosition(engine::Point(getContentSize().width / 2, getContentSize().height - 20));
    ribbon->setAnimation(0, "animation", true);
    addChild(ribbon, 3, kRibbonTag);
  }
  std::vector<engine::Sprite*> shown;
  for (int i = 0; i < stars; ++i)
    if (engine::Sprite* star = engine::Sprite::create("Lottery/star.png")) {
      star->setAnchorPoint(engine::Point(0, 1));
      // Stars stand 38 apart around the middle. The halving is a whole-number one: five stars
      // start at offsets -76, -38, 0, 38 and 76, four at -76, -38, 0 and 38.
      star->setPosition(engine::Point(face.width / 2 + 38.0f * static_cast<float>(i - stars / 2), -61));
      star->setVisible(false);
      card->addChild(star);
      shown.push_back(star);
    }
  const bool ticket = m_nKind == kTicketDraw;
  auto finish = [this, ticket] {
    // Cleared first: from here on a tap must no longer be taken as a skip.
    m_bAnimating = false;
    show(ticket ? m_pTicketPanel : m_pOncePanel, true);
    lotteryEnd();
  };
  // A repeated draw goes straight to the end state, making the same two calls that close the timed
  // sequence below.
  if (m_bAgain) {
    showStarCallBack();
    finish();
    return;
  }
  // The name drops in, then the stars light one by one.
  if (name) {
    name->setVisible(false);
    name->setScale(3);
    name->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.5f), engine::Show::create(),
                                  engine::CallFunc::create([] { playSoundEffect("audio/6_enter_dungeon.ogg", false); }),
                                  engine::ScaleTo::create(0.2f, 1)}));
  }
  // Star by star at 0.2 seconds each after a wait of 0.6, so with five stars finish runs at 1.6
  // seconds, well after the name has settled at 0.7.
  std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(0.6f),
                                               engine::CallFunc::create([this] { showStarCallBack(); })};
  for (engine::Sprite* star : shown) {
    engine::NodeHandle<engine::Sprite> handle(star);
    steps.push_back(engine::CallFunc::create([handle] {
      if (engine::Sprite* s = handle.alive()) s->setVisible(true);
      playSoundEffect("audio/star_fall.ogg", false);
    }));
    steps.push_back(engine::DelayTime::create(0.2f));
  }
  steps.push_back(engine::CallFunc::create(finish));
  engine::Action* sequence = engine::Sequence::create(steps);
  // Shares the tag of showResult's sequence, which has ended by now, so onContinue can stop
  // whichever of the two is running.
  sequence->setTag(kRevealTag);
  runAction(sequence);
}

void LotteryLayer::showStarCallBack() {
  GuideService* guide = areaLinks().guide();
  // In the new user guide the card stays pending, which keeps the blocking layer up until
  // lotteryEnd runs after the last star.
  if (guide && guide->isNewUserGuide()) return;
  cardDone(false);
}

void LotteryLayer::lotteryEnd() {
  cardDone(true);
  lotteryGuide();
}

// Counts one card off and lifts the blocking layer with the last. Calls with nothing pending do
// nothing, so a late or second call cannot push the count below 0. The share button appears only
// if the last card came through lotteryEnd.
void LotteryLayer::cardDone(bool byEnd) {
  if (m_nPending <= 0) return;
  if (--m_nPending > 0) return;
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  if (byEnd && m_pMenuLayer && m_pMenuLayer->shareButton()) m_pMenuLayer->shareButton()->setVisible(true);
}

// Moves the lottery guide on by one step per call: after a draw from 32 to 33, pointing at the
// continue button, and after onContinue from 33 to 34, pointing at the menu's home entry. If the
// target is missing it returns early, leaving both the step and the finished mark alone.
void LotteryLayer::lotteryGuide() {
  GuideService* guide = areaLinks().guide();
  if (!guide || guide->getCurGuideType() != kLotteryGuide) return;
  GuideDate next = guide->getCurGuideDate();
  if (next.step == kGuideContinueStep) {
    engine::Node* target = control(m_pOncePanel, "btn_continue");
    if (!target) return;
    next.showKind = kGuideShowArrow;
    next.arrowDir = engine::Point(0, -1);
    next.arrowPos = ComputeArrowPos(target, next.arrowDir);
    next.step = kGuideMenuStep;
    guide->GuideReset(runningScene(), target, next, true);
  } else if (next.step == kGuideMenuStep) {
    engine::Node* panel =
        m_pMenuLayer ? m_pMenuLayer->getChildren().empty() ? nullptr : m_pMenuLayer->getChildren()[0] : nullptr;
    engine::Node* scroll = panel ? panel->getChildByTag(kMenuPaneScrollView) : nullptr;
    engine::Node* target = scroll ? findByTag(scroll, kMenuPaneHome) : nullptr;
    if (!target) return;
    next.showKind = kGuideShowDialogAndArrow;
    next.dialogIndex = 3;
    next.arrowDir = engine::Point(1, 0);
    next.arrowPos = ComputeArrowPos(target, next.arrowDir);
    next.step = kGuideMenuStep + 1;
    guide->GuideReset(runningScene(), target, next, true);
  }
  guide->SetGuideFinish(kLotteryGuide);
}

// Jumps from anywhere in a running draw to its result. Actions run on the layer, the cards, the
// dim layer and the balls, so each has to be stopped or removed, or a leftover callback would go
// on changing the screen. The result is then built afresh from m_reply, since the cards may not
// have been dealt yet.
void LotteryLayer::skip() {
  m_bAnimating = false;
  stopAllActions();
  if (auto* figure = dynamic_cast<SpineAnimation*>(m_pFigure)) figure->setAnimation(0, "wait", true);
  for (engine::Node* card : m_pResultMenu->getChildren()) card->stopAllActions();
  m_pResultMenu->removeAllChildren();
  m_pResultMenu->setVisible(true);
  if (m_pDim) {
    m_pDim->stopAllActions();
    // Stopping the action is not enough, as the dim may already have been shown.
    m_pDim->setVisible(false);
  }
  removeChildByTag(kFlashTag);
  for (int k = 0; k < kHwaoBalls; ++k) {
    removeChildByTag(kBallTag + k);
    removeChildByTag(kShadowTag + k);
  }
  if (MyServerProxy* server = Global::serverProxy()) {
    engine::NodeHandle<LotteryLayer> self(this);
    // Removed balls no longer run their callbacks, so the local hwao count may have been changed
    // in part or not at all. The server's count replaces it instead of working out the difference.
    server->GetObjectCount(kHwaoObject,
                           [self](const int32_t& count) {
                             setItemCount(kHwaoObject, count);
                             hubService().refreshStatusBar();
                             if (LotteryLayer* layer = self.get())
                               if (layer->m_pBtns) layer->m_pBtns->refresh();
                           },
                           {});
  }
  removeChildByTag(kRibbonTag);
  removeChildByTag(kParticleTag);
  show(m_pForeground, false);
  show(m_pMenuLayer, false);
  show(m_pStatusBar, false);
  showSummary();
}

// The still picture after a skip: the first item, or the first pet when there are no items, with
// its name and the matching panel. One card is enough because the ten-draw cannot be skipped.
void LotteryLayer::showSummary() {
  int tag = 0;
  engine::MenuItem* item = nullptr;
  if (m_reply.items_size() > 0) {
    item =
        createItemBtn(kCardSize, m_reply.items(0).objectid(), kItemCardFlags, clampedCount(m_reply.items(0).count()));
    // The signed form nameOf expects, standing for items(0). The card's own tag below is the plain
    // index 0 for the tap handlers.
    tag = -1;
    if (item) bindItemTap(item, this, &LotteryLayer::onItemClicked);
  } else if (m_reply.info().pets_size() > 0) {
    item = createPetEffigyBtn(static_cast<int>(m_reply.info().pets(0).typeid_()),
                              static_cast<int>(m_reply.info().pets(0).level()), kPetCardFlags, kCardSize);
    tag = 1;
    if (item) bindItemTap(item, this, &LotteryLayer::onPetClicked);
  }
  if (!item) return;
  item->setTag(0);
  m_pResultMenu->addChild(item);
  const std::string name = nameOf(m_reply, tag);
  engine::LabelTTF* label = engine::LabelTTF::create(name.c_str(), getDefaultFont(), 36);
  label->setColor(kNameFill);
  label->setAnchorPoint(engine::Point(0.5f, 1));
  label->setPosition(engine::Point(item->getContentSize().width / 2, 0));
  item->addChild(label);
  const bool ticket = m_nKind == kTicketDraw;
  ConfigurableNode* panel = ticket ? m_pTicketPanel : m_pOncePanel;
  if (ticket && m_pTicketPanel) {
    bindItemTap(m_pTicketPanel->findControl<engine::MenuItem>("btn_check"), this, &LotteryLayer::onPetClicked);
    setLabel(m_pTicketPanel, "count", formatDictionaryText(kTicketCountText, {getItemCount(kTicketObject)}));
  }
  if (auto* check = dynamic_cast<engine::MenuItem*>(control(panel, "btn_check"))) check->setTag(0);
  show(panel, true);
}

// A tap during the animation skips it. Returning false then keeps the touch from being claimed, so
// the same tap does not also reach ccTouchEnded and close the result just shown.
bool LotteryLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (m_bAnimating && m_nKind != kPerfectTenDraw) {
    skip();
    return false;
  }
  // Claimed where the result menu would claim it: on a shown, enabled card.
  if (!m_pResultMenu->isVisible()) return false;
  const engine::Point at = touch->getLocation();
  for (engine::Node* node : m_pResultMenu->getChildren()) {
    auto* card = dynamic_cast<engine::MenuItem*>(node);
    if (!card || !card->isVisible() || !card->isEnabled()) continue;
    // Tested in the card's own coordinates, so its position and scale need no separate sums.
    const engine::Point local = card->convertToNodeSpace(at);
    const engine::Size s = card->getContentSize();
    if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return true;
  }
  return false;
}

void LotteryLayer::ccTouchEnded(engine::Touch*, engine::Event*) { onContinue(nullptr); }

// The tag is a plain index, into the pets if any were won and otherwise into the items. For an
// item it opens the object named by the row's ParentId, and does nothing if there is none.
void LotteryLayer::onPetClicked(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  const int index = item ? item->getTag() : 0;
  if (m_reply.info().pets_size() > 0) {
    if (index < 0 || index >= m_reply.info().pets_size()) return;
    ScreenArgs args{static_cast<int>(m_reply.info().pets(index).typeid_()), 0, 2};
    args.returnTo = item;
    navigator().addToRunning(ScreenId::PetDetails, args, 10000);
    return;
  }
  if (index < 0 || index >= m_reply.items_size()) return;
  const auto* row = findRow(GameTables::current().items, m_reply.items(index).objectid());
  if (row && row->ParentId > 0) InfoDialog::ShowInfoDialog(row->ParentId, item);
}

void LotteryLayer::onItemClicked(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  const int index = item ? item->getTag() : 0;
  if (index < 0 || index >= m_reply.items_size()) return;
  InfoDialog::ShowInfoDialog(m_reply.items(index).objectid(), item);
}

// Returns from a result to the draw buttons, undoing what showResult and showSingleDrawFace hid.
// It also runs without a sender, from a touch and from a repeated ticket draw.
void LotteryLayer::onContinue(engine::Object*) {
  // Stopped first, so that a pending finish cannot show a result panel over the buttons.
  stopActionByTag(kRevealTag);
  removeChildByTag(kRibbonTag);
  if (m_pBtns) {
    // The draw may have changed the hwao count, so the perfect button's look is brought up to date
    // before it is seen.
    m_pBtns->refresh();
    m_pBtns->setVisible(true);
  }
  show(m_pForeground, true);
  show(m_pSingleBackdrop, true);
  show(m_pMenuLayer, true);
  m_pResultMenu->setVisible(false);
  show(m_pOncePanel, false);
  show(m_pTicketPanel, false);
  if (m_pMenuLayer && m_pMenuLayer->shareButton()) m_pMenuLayer->shareButton()->setVisible(false);
  show(m_pStatusBar, true);
  m_bAgain = false;
  // Comes after the menu layer is visible again, because the guide's next arrow points into it.
  lotteryGuide();
}

void LotteryLayer::onTicketLotteryOnceAgain(engine::Object*) {
  // Has to come before the flag is set, since onContinue clears m_bAgain.
  onContinue(nullptr);
  m_bAgain = true;
  onLottery(kTicketDraw, false);
}
