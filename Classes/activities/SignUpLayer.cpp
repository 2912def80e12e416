/*
 * Draws a seven-cell calendar from a day index and a can-sign flag, and turns one press into a
 * SignIn request. scene() stores both values before the layer enters the stage, and the first
 * onEnter builds the background, the button, the cells and the prizes from them; the prizes come
 * last because they go into cells found by tag. A good reply marks the caches touched by the
 * awards stale, stamps today's cell and opens the hub after a short delay. A refused one turns the
 * button into a way out.
 */
#include "SignUpLayer.h"

#include <algorithm>

#include "ActivityViews.h"
#include "CheckedRequest.h"
#include "DictionaryText.h"
#include "Global.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "SignInRules.h"
#include "Sound.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

constexpr int kTouchPriority = -1;
// Inside a cell the prize icon and count sit at z 1, so the shade of a signed day (2) covers them
// and the stamp (3) lies over both.
constexpr int kStampZ = 3;
constexpr int kSignedBgZ = 2;
constexpr int kSignSound = 31;
constexpr float kGoMainDelay = 1.2f;
constexpr int kHeadingTexts[3] = {11553, 11554, 11555};
constexpr int kGuideNewPlayer = 10;
// The button's bottom-right corner, inward from the screen's bottom-right.
const engine::Point kButtonInset(57, 91);
// Steps reported through statBehavior: 800 on entry, 810 on the press, then 820 or 830 by the
// reply, and 840 after a good sign-in has waited out its delay.
enum Funnel { kEntered = 800, kPressed = 810, kFailed = 820, kSigned = 830, kBackToHub = 840 };

void funnel(int step) { Global::sharedGlobal()->statBehavior(step); }

engine::Point topLeft(const engine::Size& win) { return engine::Point(0, win.height); }

}  // namespace

// The day and the flag must be set before the scene runs, since onEnter reads them while building.
// If the layer can't be made the caller still gets a scene, only without this layer.
engine::Scene* SignUpLayer::scene(int day, bool canSign) {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  if (SignUpLayer* layer = create()) {
    layer->m_nDay = day;
    layer->m_bCanSign = canSign;
    scene->addChild(layer, 0, kTag);
  }
  return scene;
}

SignUpLayer* SignUpLayer::create() {
  auto* layer = new SignUpLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  // The create methods read the window size back through getContentSize(), so it has to be set
  // before the first onEnter.
  layer->setContentSize(engine::Director::sharedDirector()->getWinSize());
  return layer;
}

void SignUpLayer::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  // A layer can enter the stage more than once; building again would add a second set of children
  // under the same tags.
  if (!m_bBuilt) {
    m_bBuilt = true;
    createBG();
    createMenu();
    createSignInfo();
    createSignPrize();
  }
  funnel(kEntered);
}

void SignUpLayer::onExit() {
  setTouchEnabled(false);
  engine::Layer::onExit();
}

void SignUpLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void SignUpLayer::createBG() {
  const engine::Size win = getContentSize();
  if (engine::Scale9Sprite* bg = engine::Scale9Sprite::create("SignUpLayer/sign_bg.png")) {
    bg->setContentSize(win);
    bg->setPosition(engine::Point(win.width / 2, win.height / 2));
    addChild(bg, -1);
  }
  if (engine::Sprite* girl = engine::Sprite::create("SignUpLayer/girl.png")) {
    girl->setAnchorPoint(engine::Point(1, 1));
    // The anchor is the picture's top-right corner, so 55 points of it run off the window on the
    // right and 35 at the top.
    girl->setPosition(engine::Point(win.width + 55, win.height + 35));
    addChild(girl, 0);
  }
}

void SignUpLayer::createMenu() {
  const engine::Size win = getContentSize();
  // Picks which of the two buttons is made: day 6 with the flag set signs in, while day 7 with the
  // flag, or day 3 without it, only leaves.
  const bool sign = signin::canSignToday(m_nDay, m_bCanSign);
  auto* item = engine::MenuItemImage::create(sign ? "SignUpLayer/btnMain1.png" : "SignUpLayer/closeBtn2.png",
                                             sign ? "SignUpLayer/btnMain2.png" : "SignUpLayer/closeBtn_sel2.png");
  if (!item) return;
  if (sign)
    item->setCallback([this](engine::Object* sender) { onMenuGoMain(sender); });
  else
    item->setCallback([this](engine::Object* sender) { onBtnClose(sender); });
  // Inset from the bottom-right corner: an offset outwards would put the
  // one way off this screen past the window's right edge.
  item->setAnchorPoint(engine::Point(1, 0));
  // On a window 960 wide the button's bottom-right corner lands at (903, 91). The menu below
  // stands at the origin, so these window coordinates hold inside it.
  item->setPosition(engine::Point(win.width - kButtonInset.x, kButtonInset.y));
  engine::Menu* menu = engine::Menu::create();
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setPosition(engine::Point(0, 0));
  menu->addChild(item);
  addChild(menu, 0, kMenuTag);
  m_button = item;
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const GuideDate& step = guide->getCurGuideDate();
  // The guide arrives here at step 27. The arrow is set on the button and the step moved to 28,
  // which is the one onMenuGoMain looks for.
  if (step.guideType == kGuideNewPlayer && step.step == 27) {
    GuideDate next = guideArrowStep(step, item, engine::Point(0, 1));
    next.step = 28;
    guide->GuideReset(this, item, next, true);
  }
}

void SignUpLayer::createSignInfo() {
  const engine::Size win = getContentSize();
  // The space left over, split into gaps. A 960 by 640 window gives a = (960 - 275 - 20 - 616) / 4
  // = 12.25 and b = (640 - 40 - 472) / 5 = 25.6, so the heading starts at x = 186.25, 45.6 points
  // below the top.
  const float a = (win.width - 275 - 20 - 4 * 154) / 4;
  const float b = (win.height - 40 - 2 * 236) / 5;
  const engine::Color3B colours[3] = {{255, 210, 71}, {232, 93, 89}, {255, 210, 71}};
  engine::Point at = topLeft(win) + engine::Point(a + 20 + 154, -(b + 20));
  for (int i = 0; i < 3; ++i) {
    engine::LabelTTF* label = engine::LabelTTF::create(dictionaryText(kHeadingTexts[i]).c_str(), getDefaultFont(), 28);
    label->setColor(colours[i]);
    label->enableStroke(engine::Color3B(0, 0, 0), 1);
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(at);
    addChild(label);
    // The three texts form one line: each starts where the one before ended, with 8 extra points
    // after the first.
    at = at + engine::Point(label->getContentSize().width + (i == 0 ? 8 : 0), 0);
  }
  for (int d = 0; d < signin::kWeekDays; ++d) {
    const bool today = d == signin::todayIndex(m_nDay);
    // Today's picture wins over the seventh day's, so on day 6 the last cell shows
    // signinfo_now.png.
    const char* image = today ? "SignUpLayer/signinfo_now.png"
                              : (d == 6 ? "SignUpLayer/signinfo7.png" : "SignUpLayer/signinfo_normal.png");
    engine::Sprite* cell = engine::Sprite::create(image);
    if (!cell) continue;
    cell->setScale(0.91f);
    cell->setPosition(signin::dayCellCentre(d, win));
    // Day 0 gets z 100 and day 6 gets 88, so earlier cells are drawn over later ones. The tag is
    // how the prizes, the touch and the reply find a cell; a cell whose picture failed to load is
    // absent, so they check for null.
    addChild(cell, 100 - 2 * d, signin::kDayCellTag + d);
    const engine::Size size = cell->getContentSize();
    // Cuts the day's number out of a strip of pictures 15 wide: d = 3 starts at x = 45.
    if (engine::Sprite* number =
            engine::Sprite::create("SignUpLayer/sign_num.png", engine::Rect(15.0f * d, 0, 15, 16))) {
      number->setPosition(engine::Point(76, size.height - 33));
      cell->addChild(number);
    }
    // With m_nDay 2 and the sign-in still open, days 0 and 1 are stamped and today is not.
    if (signin::dayStamped(d, m_nDay, m_bCanSign)) {
      for (const auto& [file, z] : {std::pair<const char*, int>{"SignUpLayer/signed_bg.png", kSignedBgZ},
                                    std::pair<const char*, int>{"SignUpLayer/sign_out_date.png", kStampZ}}) {
        if (engine::Sprite* stamp = engine::Sprite::create(file)) {
          stamp->setPosition(engine::Point(size.width / 2, size.height / 2));
          cell->addChild(stamp, z);
        }
      }
    }
  }
}

void SignUpLayer::createSignPrize() {
  const auto& table = Global::sharedGlobal()->m_pSpecialAward;
  for (int d = 0; d < signin::kWeekDays; ++d) {
    engine::Node* cell = getChildByTag(signin::kDayCellTag + d);
    const tables::SpecialAwardRecord* row = table ? tables::FindRecord(*table, d) : nullptr;
    // Table rows are keyed by the same 0 to 6 as the cells. A day lacking its row or cell is left
    // without a prize, and the others are still filled.
    if (!cell || !row) continue;
    const engine::Size size = cell->getContentSize();
    if (engine::Sprite* icon = engine::Sprite::create(row->Ico.c_str())) {
      icon->setPosition(engine::Point(size.width / 2, size.height - 114));
      cell->addChild(icon, 1);
    }
    engine::LabelTTF* count = engine::LabelTTF::create(row->Count.c_str(), getDefaultFont(), 24);
    count->setPosition(engine::Point(size.width / 2, size.height - 195));
    cell->addChild(count, 1);
  }
}

bool SignUpLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  const auto& table = Global::sharedGlobal()->m_pSpecialAward;
  for (int d = 0; d < signin::kWeekDays; ++d) {
    engine::Node* cell = getChildByTag(signin::kDayCellTag + d);
    // Cells are direct children of this layer, so the touch in layer space can be compared with
    // their boundingBox(). Only a hit returns true and claims the touch, which brings ccTouchEnded
    // to close the hint.
    if (!cell || !cell->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) continue;
    const tables::SpecialAwardRecord* row = table ? tables::FindRecord(*table, d) : nullptr;
    HintBox::show(row ? row->Tips : std::string(), HintBox::kTextGreen, true, false);
    return true;
  }
  return false;
}

void SignUpLayer::ccTouchEnded(engine::Touch*, engine::Event*) { HintBox::closeHolding(); }

void SignUpLayer::onMenuGoMain(engine::Object*) {
  if (m_bSent) return;
  // Set before the request goes out, so a second press while the reply is awaited stops at the
  // check above.
  m_bSent = true;
  funnel(kPressed);
  if (MyServerProxy* server = actview::server())
    server->SignIn(
        -1,
        engine::ifInScene(
            this, [](SignUpLayer* self, const DataContract::ItemRecievedMsg& reply) { self->applySignIn(reply); }),
        {});
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const GuideDate& step = guide->getCurGuideDate();
  // The press answers the arrow that createMenu set at step 28: the guide moves to 29 with nothing
  // shown and no node to point at.
  if (step.guideType == kGuideNewPlayer && step.step == 28) {
    GuideDate next = step;
    next.showKind = kGuideShowNothing;
    next.step = 29;
    guide->GuideReset(this, nullptr, next, true);
  }
}

void SignUpLayer::applySignIn(const DataContract::ItemRecievedMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    funnel(kFailed);
    showReplyError(reply.error());
    // The sign-in is not sent again (the award may be taken already); the
    // button becomes the way out, or this full screen would keep the player.
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(m_button)) {
      item->setNormalImage(engine::Sprite::create("SignUpLayer/closeBtn2.png"));
      item->setSelectedImage(engine::Sprite::create("SignUpLayer/closeBtn_sel2.png"));
      // The callback has to change along with the pictures: onMenuGoMain would return at once, as
      // m_bSent stays set.
      item->setCallback([this](engine::Object* sender) { onBtnClose(sender); });
    }
    return;
  }
  Global* global = Global::sharedGlobal();
  for (const DataContract::KeyCountPair& item : reply.items()) {
    const int id = item.objectid();
    global->resetNetMask(id <= 7999    ? DataContract::MASK_USER_INFO
                         : id <= 19999 ? DataContract::MASK_BAG_INFO
                         : id <= 49999 ? DataContract::MASK_EQUIP_LIST
                                       : DataContract::MASK_ALL_PETS_INFO);
  }
  funnel(kSigned);
  // The stamp needs today's cell, but the sound and the way to the hub below do not, so they stay
  // outside this block.
  if (engine::Node* cell = getChildByTag(signin::kDayCellTag + m_nDay)) {
    if (engine::Sprite* stamp = engine::Sprite::create("SignUpLayer/sign_out_date.png")) {
      const engine::Size size = cell->getContentSize();
      stamp->setPosition(engine::Point(size.width / 2, size.height / 2));
      // The stamp starts at five times its size and shrinks to 1 in 0.3 s, slowly at first and
      // fastest at the end.
      stamp->setScale(5);
      cell->addChild(stamp, kStampZ);
      stamp->runAction(engine::EaseIn::create(engine::ScaleTo::create(0.3f, 1), 4));
    }
    int top = 0;
    for (int d = 0; d < signin::kWeekDays; ++d)
      if (engine::Node* other = getChildByTag(signin::kDayCellTag + d)) top = std::max(top, other->getZOrder());
    // The enlarged stamp reaches over the neighbouring cells, which would hide it by their own z.
    // With day 3 the highest z is 100, so today's cell moves from 94 to 101.
    cell->getParent()->reorderChild(cell, top + 1);
  }
  playSoundEffect(kSignSound, false);
  // The delay of 1.2 s outlasts the 0.3 s stamp, so the player sees it land before the hub opens.
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kGoMainDelay), engine::CallFunc::create([this] { callBackeGoMain(); })}));
}

void SignUpLayer::callBackeGoMain() {
  funnel(kBackToHub);
  Global* global = Global::sharedGlobal();
  // User info is marked stale whatever the awards were, and before the hub is entered.
  global->resetNetMask(DataContract::MASK_USER_INFO);
  global->enterGameMainLayer();
}

// A full scene in place of the hub: the back key leaves it as the leave
// button does (not during the new-player guide).
void SignUpLayer::keyBackClicked() { backKeyClick(); }

// Leaves without a request, a stale mark or a funnel step, unlike callBackeGoMain.
void SignUpLayer::onBtnClose(engine::Object*) { navigator().replaceScene(ScreenId::Hub); }
