/*
 * Runs a slot machine screen whose results come from the server; the reels only play towards
 * symbols already received. On entering, the layer asks for the saved turn and onShakeData
 * restores it. A lever tap goes through up to two cost questions to onDoLagan, whose reply starts
 * the spin; each unlocked reel then loops through ScrollToEnd and reports to updateMachineStatus
 * when it lands. m_nState ties the parts together: updateMenu derives the buttons from it and
 * updateLight hands it to the lamp script. Taking the prize closes the turn and clears the locks.
 */
#include "SlotMachineLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "LinearLayout.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "Script.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/ScrollView.h"

namespace {

constexpr const char* kLayoutFile = "activity/yaoyaole.xml";
const engine::Color3B kBackdropTint(170, 170, 170);
constexpr int kBackdropZ = -1;
// The reel strip: 13 slots of 140 x 215, slot k showing symbol k mod 6,
// slot 12 at the bottom; the view shows one slot.
constexpr int kSlots = 13;
constexpr int kLastSlot = kSlots - 1;
constexpr float kSlotWidth = 140;
constexpr float kSlotHeight = 215;
constexpr float kReelX = 20;
constexpr float kReelY = 25;
constexpr int kBadgeTag = 5621;
constexpr int kSmallBallTag = 474848;
constexpr int kBigBallTag = 63731;
constexpr int kLandingSlots = 6;
constexpr float kFirstMove = 0.3f;
constexpr float kStopPhasePerReel = 2.0f;
constexpr float kSoundLoopDelay = 0.3f;
constexpr float kDiamondIconWidth = 30;
constexpr float kReminderLineWidth = 113;
constexpr int kLabelFontSize = 20;
// Objects and hero attributes read back after a pull or a prize.
constexpr int kGoldObject = 1;
constexpr int kDiamondObject = 2;
constexpr int kBoundDiamondObject = 5;
constexpr int kAllDiamondsObject = 11;
// Sounds.
constexpr int kPullSound = 37;
constexpr int kStopSound = 39;
constexpr int kRunningSound = 40;
// Configuration.
constexpr int kLampIntervalConfig = 7106;
constexpr int kTickDelaysConfig = 7509;
constexpr int kBaseLoopsConfig = 7510;
constexpr int kExtraLoopsConfig = 7511;
constexpr int kLoopTimesConfig = 7512;
constexpr int kLandingConfig = 7513;
// Texts.
constexpr int kTimeOverText = 1003;
constexpr int kThreeLocksText = 7144;
constexpr int kLockCostText = 7147;
constexpr int kFreePullsText = 7148;
constexpr int kPullCostText = 7149;
constexpr int kRepullCostText = 7150;
// The guide that leads to the lever.
constexpr int kSlotGuide = 1027;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// A text that doesn't start with a number reads as 0, here and in configInt. With both loop counts
// at 0, for instance, a reel lands right after its first move.
float configFloat(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

// A control that the layout lacks, or one that isn't a label, is passed over silently.
void setText(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* label = findControlIn<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

// The offset that shows slot k.
engine::Point slotOffset(int slot) { return engine::Point(0, -(kSlotHeight * static_cast<float>(kLastSlot - slot))); }

}  // namespace

// Loops each reel still has to go, shared by all instances of the layer. startScroll refills the
// entries of the unlocked reels and ScrollToEnd counts them down, so an entry means something only
// during a spin.
std::array<int, kSlotReels> SlotMachineLayer::s_loopsLeft{};

// Leaves one machine in the scene at most: an earlier one, found by its tag, is taken off the
// touch dispatcher and removed before the new one is added under the same tag.
void SlotMachineLayer::ShowSlotMachineLayer() {
  engine::Scene* scene = runningScene();
  if (!scene) return;
  if (engine::Node* old = scene->getChildByTag(kTag)) {
    engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(dynamic_cast<engine::Layer*>(old));
    old->removeFromParent();
  }
  if (SlotMachineLayer* machine = create()) {
    machine->setTouchEnabled(true);
    scene->addChild(machine, kZOrder, kTag);
  }
}

SlotMachineLayer* SlotMachineLayer::create() { return engine::createAutoreleased<SlotMachineLayer>(); }

bool SlotMachineLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  // The layer isn't in the scene yet while init runs, so the backdrop made from the scene can't
  // contain the machine itself.
  if (engine::Scene* scene = runningScene()) {
    if (engine::Sprite* backdrop = blur(scene, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, kBackdropZ);
    }
  }
  m_pLayout = ConfigurableNode::create(win, kLayoutFile, this);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pLayout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_pLayout);
  // Both loop counts are read once here. ScrollToEnd recomputes a reel's total from them to find
  // out which loop it is in, so they must not change during a spin.
  m_nBaseLoops = configInt(kBaseLoopsConfig);
  m_nExtraLoops = configInt(kExtraLoopsConfig);
  // Needed before buildReels, which takes the badge labels from it.
  m_numbers = slotNumbers();
  for (int lamp = 0; lamp < kLamps; ++lamp) {
    engine::Node* node = findControlIn(m_pLayout, "lightNode" + std::to_string(lamp));
    if (!node) continue;
    const engine::Point middle(node->getContentSize().width / 2, node->getContentSize().height / 2);
    // Each lamp gets both pictures on the same spot. updateLight finds them by tag and shows the
    // big one when lit and the small one otherwise.
    for (const auto& [file, tag] : {std::pair<const char*, int>{"yaoyaole/light/smallball.png", kSmallBallTag},
                                    std::pair<const char*, int>{"yaoyaole/light/bigball.png", kBigBallTag}}) {
      if (engine::Sprite* ball = engine::Sprite::create(file)) {
        ball->setPosition(middle);
        node->addChild(ball, 0, tag);
      }
    }
  }
  resetLightTiming();
  m_nState = kSlotIdle;
  refreshBalances();

  m_pLeverItem = findControlIn<engine::MenuItem>(m_pLayout, "laganNode");
  engine::Node* table = findControlIn(m_pLayout, "righttable");
  if (auto* lever = dynamic_cast<engine::MenuItemSprite*>(m_pLeverItem)) {
    // The animation can't be a menu item's picture by itself here, so it sits centred in a plain
    // node that becomes the normal image. The node takes the size of "righttable", or the lever's
    // own size when the layout has no such control.
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(table ? table->getContentSize() : lever->getContentSize());
    if ((m_pLever = SpineAnimation::create("lagan.json", "actor/lagan.atlas", nullptr))) {
      m_pLever->setPosition(engine::Point(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
      m_pLever->setAnimation(0, "default", false);
      holder->addChild(m_pLever);
    }
    lever->setNormalImage(holder);
  }
  bindItemTap(m_pLeverItem, this, &SlotMachineLayer::onLagan);
  bindItemTap(findControlIn<engine::MenuItem>(m_pLayout, "closeItem"), this, &SlotMachineLayer::onMenuClose);
  bindItemTap(findControlIn<engine::MenuItem>(m_pLayout, "lingqu"), this, &SlotMachineLayer::onTakeAward);
  buildReels();
  // Until onShakeData brings a saved turn, no reel is locked and none has a symbol to show.
  m_locked = {};
  m_results = {{kNoResult, kNoResult, kNoResult, kNoResult}};
  SlotMachineLayerGuideFromInit();
  return true;
}

// Points the guide's arrow at the lever, but only while the lever's own guide is the current one.
// Without a guide service or a lever it does nothing.
void SlotMachineLayer::SlotMachineLayerGuideFromInit() {
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  if (!guide || !m_pLeverItem || guide->getCurGuideType() != kSlotGuide) return;
  GuideDate date = guideArrowStep(guide->getCurGuideDate(), m_pLeverItem, engine::Point(1, 0));
  date.showKind = kGuideShowDialogAndArrow;
  date.dialogIndex = 0;
  date.dialogTrigger = kGuideDialogTriggerFeature;
  guide->GuideReset(this, m_pLeverItem, date, true);
}

// Builds one strip per reel and puts it in a view one slot high. Slot k's bottom edge is at 215 *
// (12 - k), so slot 0 lies at 2580 and slot 12 at 0. Both ends carry symbol 0, since 12 mod 6 is
// 0, and ScrollToEnd relies on that to repeat the strip without a visible jump. Without the
// "imageBG" frame no reel is made, which is why users of m_reels check for null.
void SlotMachineLayer::buildReels() {
  engine::Node* frame = findControlIn(m_pLayout, "imageBG");
  if (!frame) return;
  const std::vector<std::string>& labels = m_numbers.rewardLabels;
  for (int r = 0; r < kSlotReels; ++r) {
    engine::Node* strip = engine::Node::create();
    strip->setContentSize(engine::Size(kSlotWidth, kSlotHeight * kSlots));
    for (int k = 0; k < kSlots; ++k) {
      const int symbol = k % kSlotSymbols;
      const float bottom = kSlotHeight * static_cast<float>(kLastSlot - k);
      if (engine::Sprite* picture =
              engine::Sprite::create(("yaoyaole/image" + std::to_string(symbol + 1) + ".png").c_str())) {
        picture->setPosition(engine::Point(kSlotWidth / 2 - 5, bottom + kSlotHeight / 2));
        strip->addChild(picture);
      }
      if (engine::Sprite* badge = engine::Sprite::create("CommonRes/icon_gold.png")) {
        badge->setAnchorPoint(engine::Point(1, 0));
        badge->setPosition(engine::Point(kSlotWidth - 10, bottom + 5));
        strip->addChild(badge, 1, kBadgeTag);
        // A symbol without a reward label gets an empty text; the badge and its icon are still
        // made.
        const std::string text = static_cast<size_t>(symbol) < labels.size() ? labels[static_cast<size_t>(symbol)] : "";
        if (engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), kLabelFontSize)) {
          label->setAnchorPoint(engine::Point(1, 0.5f));
          label->setPosition(engine::Point(0, badge->getContentSize().height / 2));
          badge->addChild(label);
          if (engine::Sprite* icon =
                  engine::Sprite::create(("yaoyaole/icon" + std::to_string(symbol + 1) + ".png").c_str())) {
            // Hangs to the left of the label, whose own right edge is at the badge's left edge.
            // The label's width is therefore needed first: a label 40 wide puts the icon's right
            // edge at -50.
            icon->setAnchorPoint(engine::Point(1, 0.5f));
            icon->setPosition(engine::Point(-label->getContentSize().width - 10, badge->getContentSize().height / 2));
            badge->addChild(icon);
          }
        }
      }
    }
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(kSlotWidth, kSlotHeight), strip);
    // The player can't drag a reel; the strip moves only through the offsets and actions set in
    // this code.
    view->setDirection(engine::kScrollViewDirectionNone);
    view->setTouchEnabled(false);
    view->setPosition(engine::Point(kReelX + static_cast<float>(r) * kSlotWidth, kReelY));
    frame->addChild(view, 1, r);
    m_reels[static_cast<size_t>(r)] = view;
  }
}

void SlotMachineLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  // The reply can arrive after the screen has been closed. The handle then gives null and the
  // reply is dropped, where a captured this would dangle. The other requests and the reel
  // callbacks use handles for the same reason.
  engine::NodeHandle<SlotMachineLayer> self(this);
  server->GetShakeData(
      1,
      [self](const DataContract::CShakeDataMsg& reply) {
        if (SlotMachineLayer* machine = self.get()) machine->onShakeData(reply);
      },
      [] { return false; });
}

// The running sound loops on its own and isn't one of the layer's actions, so leaving during a
// spin would let it play on if it weren't stopped here.
void SlotMachineLayer::onExit() {
  stopEffect(kRunningSound, false);
  unschedule(schedule_selector(SlotMachineLayer::updateLight));
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  DefaultConfigurableDataSource::onExit();
}

void SlotMachineLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claims each touch offered to the layer. Together with the swallowing registration above, this
// keeps touches from reaching targets that come after the machine in priority.
bool SlotMachineLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SlotMachineLayer::onMenuClose(engine::Object*) {
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  removeFromParent();
}

void SlotMachineLayer::onTimeRunsOut(engine::Object*) {
  HintBox::show(dictionaryText(kTimeOverText), HintBox::kTextGreen, false, false);
}

// Restarts the clock the lamp script sees. With the base at 0 updateLight reports no time
// remaining, which holds until updateMachineStatus sets a stopping phase.
void SlotMachineLayer::resetLightTiming() {
  m_fElapsed = 0;
  m_fPhase = 0;
  m_nTick = 0;
  m_fRemainingBase = 0;
}

// The diamond figure is the count of object 11. After a pull onShakeCoin writes the same control
// itself, as the sum of objects 2 and 5.
void SlotMachineLayer::refreshBalances() {
  setText(m_pLayout, "goldcount", std::to_string(getItemCount(kGoldObject)));
  setText(m_pLayout, "diamond1count", std::to_string(getItemCount(kAllDiamondsObject)));
}

void SlotMachineLayer::updateDailyCount() {
  setText(m_pLayout, "daily_present_count",
          std::to_string(m_nDrawNum) + " / " + std::to_string(m_numbers.prizesPerDay));
}

int SlotMachineLayer::lockedCount() const {
  return static_cast<int>(std::count(m_locked.begin(), m_locked.end(), true));
}

// The rightmost unlocked reel has the most loops when extra loops are configured, so its landing
// is treated as the end of the whole spin. With every reel locked the answer is -1, which matches
// no reel.
int SlotMachineLayer::lastUnlockedReel() const {
  for (int r = kSlotReels - 1; r >= 0; --r)
    if (!m_locked[static_cast<size_t>(r)]) return r;
  return -1;
}

// Counts the unlocked reels to the left of this one. With reel 1 locked, reel 0 has order 0 and
// reel 2 has order 1, so a locked reel leaves no gap in the staggered stops.
int SlotMachineLayer::unlockedOrder(int reel) const {
  int order = 0;
  for (int r = 0; r < reel; ++r) order += m_locked[static_cast<size_t>(r)] ? 0 : 1;
  return order;
}

void SlotMachineLayer::onShakeData(const DataContract::CShakeDataMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) {
    HintBox::show(errorString(reply.error(), true), false, false);
    return;
  }
  resetLightTiming();
  const float interval = configFloat(kLampIntervalConfig);
  // The lamps start only after a good reply; an error returns above and leaves them unscheduled.
  schedule(schedule_selector(SlotMachineLayer::updateLight), interval);
  auto* lingqu = findControlIn<engine::MenuItem>(m_pLayout, "lingqu");
  // A prize already taken means the turn is closed and the next pull opens a new one. Otherwise
  // the saved turn goes on, and its results can still be pulled again or cashed in.
  if (reply.status().isrecive() != 0) {
    m_bTurnOpen = false;
    if (lingqu) lingqu->setEnabled(false);
  } else {
    m_bTurnOpen = true;
    m_nState = kSlotShown;
  }
  m_nPullNum = reply.pullnum();
  m_nDrawNum = reply.drawnum();
  updateDailyCount();
  // Has to come before updateReminder, because the price shown there depends on the locks restored
  // here.
  const bool any = applySavedResults(reply.status().resultstatus(), m_results, m_locked);
  updateReminder();
  if (any) {
    showResults();
    updateLockMenu(true, true);
  } else {
    // With no symbols to show there is nothing to collect or hold, so the prize button is disabled
    // and the locks are hidden.
    if (lingqu) lingqu->setEnabled(false);
    updateLockMenu(false, true);
  }
}

// Jumps the reels to their symbols without animation. A reel without a result stays where it is.
void SlotMachineLayer::showResults() {
  for (int r = 0; r < kSlotReels; ++r) {
    engine::ScrollView* view = m_reels[static_cast<size_t>(r)];
    const int shown = m_results[static_cast<size_t>(r)];
    if (view && shown != kNoResult) view->setContentOffset(slotOffset(shown));
  }
}

// Covers the resting states with results and the moving ones. In kSlotIdle it changes nothing;
// onShakeData and onAward set the buttons for that state themselves.
void SlotMachineLayer::updateMenu() {
  auto* lingqu = findControlIn<engine::MenuItem>(m_pLayout, "lingqu");
  if (m_nState == kSlotShown || m_nState == kSlotAllEqual) {
    if (m_pLeverItem) m_pLeverItem->setEnabled(true);
    if (lingqu) lingqu->setEnabled(true);
    updateLockMenu(true, true);
  } else if (m_nState == kSlotStopping || m_nState == kSlotSpinning) {
    if (m_pLeverItem) m_pLeverItem->setEnabled(false);
    if (lingqu) lingqu->setEnabled(false);
    for (int r = 0; r < kSlotReels; ++r)
      if (auto* lock = findControlIn<engine::MenuItem>(m_pLayout, "lock" + std::to_string(r))) lock->setEnabled(false);
  }
}

// Redraws and rebinds the lock buttons from m_locked. The picture names the action a tap will
// take, so a locked reel shows "unlock" and is bound to onUnLock. The tag carries the reel index
// that both handlers read back, so the buttons need a pass through here before a tap can work.
void SlotMachineLayer::updateLockMenu(bool visible, bool enabled) {
  for (int r = 0; r < kSlotReels; ++r) {
    auto* lock = findControlIn<engine::MenuItemSprite>(m_pLayout, "lock" + std::to_string(r));
    if (!lock) continue;
    lock->setVisible(visible);
    lock->setEnabled(enabled);
    lock->setTag(r);
    const bool isLocked = m_locked[static_cast<size_t>(r)];
    const char* base = isLocked ? "yaoyaole/unlock" : "yaoyaole/lock";
    lock->setNormalImage(engine::Sprite::create((std::string(base) + "1.png").c_str()));
    lock->setSelectedImage(engine::Sprite::create((std::string(base) + "2.png").c_str()));
    lock->setDisabledImage(engine::Sprite::create((std::string(base) + "1_grey.png").c_str()));
    bindItemTap(lock, this, isLocked ? &SlotMachineLayer::onUnLock : &SlotMachineLayer::onLock);
  }
}

void SlotMachineLayer::onLock(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item || item->getTag() < 0 || item->getTag() >= kSlotReels) return;
  // At the cap the tap only brings a hint, and neither the locks nor the price change.
  if (lockedCount() >= kMaxLockedReels) {
    HintBox::show(dictionaryText(kThreeLocksText), HintBox::kTextGreen, false, false);
    return;
  }
  m_locked[static_cast<size_t>(item->getTag())] = true;
  // The buttons are rebuilt as disabled if the reels are moving, so that this redraw doesn't undo
  // what updateMenu did for the spin.
  const bool enabled = m_nState != kSlotStopping && m_nState != kSlotSpinning;
  updateLockMenu(true, enabled);
  updateReminder();
}

void SlotMachineLayer::onUnLock(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item || item->getTag() < 0 || item->getTag() >= kSlotReels) return;
  m_locked[static_cast<size_t>(item->getTag())] = false;
  updateLockMenu(true, true);
  // The price of the next pull depends on the number of locks, so the line is rebuilt after each
  // change.
  updateReminder();
}

void SlotMachineLayer::updateReminder() {
  engine::Node* line = findControlIn(m_pLayout, "linearLayout");
  if (!line) return;
  // The line is rebuilt from nothing on each call; without this, texts and diamonds would pile up
  // on one another.
  line->removeAllChildren();
  engine::Node* start = findControlIn(m_pLayout, "start_word");
  if (!m_bTurnOpen) {
    if (start) start->setVisible(true);
    return;
  }
  if (start) start->setVisible(false);
  const int cost = nextPullCost(m_nPullNum, lockedCount(), m_numbers);
  engine::FontDefinition def;
  if (auto* font = findControlIn<engine::LabelTTF>(m_pLayout, "fontDef1")) def = font->getTextDefinition();
  LinearLayout* text = LinearLayout::create();
  text->m_lineWidth = kReminderLineWidth;
  text->m_limitType = LinearLayout::LIMIT_LINE_WIDTH;
  text->m_alignment = LinearLayout::ALIGN_CENTER;
  text->m_childAlignment = LinearLayout::CHILD_ALIGN_MIDDLE;
  if (cost == 0) {
    // A cost of 0 shows the free pulls that are left: with 3 free pulls and m_nPullNum at 1 the
    // text gets 2.
    text->addString(formatDictionaryText(kFreePullsText, {m_numbers.freePulls - m_nPullNum}), def);
  } else {
    text->addString(formatDictionaryText(kPullCostText, {cost}), def);
    if (engine::Sprite* diamond = engine::Sprite::create("item/diamond.png")) {
      const float width = diamond->getContentSize().width;
      // Scales the picture to 30 wide whatever its size, so one 60 wide gets 0.5. The check avoids
      // dividing by a width of 0.
      if (width > 0) diamond->setScale(kDiamondIconWidth / width);
      diamond->setAnchorPoint(engine::Point(1, 0.5f));
      diamond->setPosition(engine::Point(line->getContentSize().width - 5, line->getContentSize().height / 2));
      line->addChild(diamond, 1);
    }
  }
  text->calculateAllLines();
  text->updateLayout();
  text->setPosition(engine::Point(0, 0));
  line->addChild(text);
}

void SlotMachineLayer::askCost(int textId, int diamonds, engine::SEL_MenuHandler confirm,
                               engine::SEL_MenuHandler checkBox) {
  const std::string text = formatDictionaryText(textId, {diamonds});
  if (Dialog* dialog = Dialog::createWithParams(text.c_str(), this, confirm, engine::Size(0, 0), nullptr,
                                                Dialog::kDefaultPriority, checkBox))
    addChild(dialog, Dialog::kZOrder);
}

// Decides which questions stand between the tap and the pull. The lock cost is asked first, and
// its confirmation leads to `next`, which is either the repull question or the pull itself. A
// question is skipped once its stored flag is false; a missing flag counts as true, so new players
// are asked. A refused plan ends the tap without a message.
void SlotMachineLayer::onLagan(engine::Object*) {
  const PullPlan plan = planPull(lockedCount(), m_bTurnOpen, m_nPullNum, m_nDrawNum, m_numbers);
  if (plan.refused) return;
  engine::UserDefault* defaults = engine::UserDefault::sharedUserDefault();
  const engine::SEL_MenuHandler next = plan.repullStep ? menu_selector(SlotMachineLayer::onConfirmFreePullRunsOut)
                                                       : menu_selector(SlotMachineLayer::onDoLagan);
  if (plan.lockCost > 0 && defaults->getBoolForKey(kAskWhenLockedKey, true)) {
    askCost(kLockCostText, plan.lockCost, next, menu_selector(SlotMachineLayer::noRemindWhenLocked));
    return;
  }
  (this->*next)(nullptr);
  // The guide is finished only by a pull without lock cost or repull step, the case in which
  // `next` was onDoLagan itself.
  if (plan.lockCost == 0 && !plan.repullStep) {
    if (GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr) {
      if (guide->getCurGuideType() == kSlotGuide) guide->GuideEnd();
      guide->SetGuideFinish(kSlotGuide);
    }
  }
}

// The second question, reached directly or from the lock cost dialog. If the player has switched
// it off, the pull starts at once.
void SlotMachineLayer::onConfirmFreePullRunsOut(engine::Object*) {
  if (!engine::UserDefault::sharedUserDefault()->getBoolForKey(kAskWhenNoFreePullKey, true)) {
    onDoLagan(nullptr);
    return;
  }
  askCost(kRepullCostText, m_numbers.repullCost, menu_selector(SlotMachineLayer::onDoLagan),
          menu_selector(SlotMachineLayer::noRemindWhenNoFreeTimes));
}

// Turns off the lock cost question for later pulls. Flushing writes the choice out at once instead
// of leaving it for a later save.
void SlotMachineLayer::noRemindWhenLocked(engine::Object*) {
  engine::UserDefault::sharedUserDefault()->setBoolForKey(kAskWhenLockedKey, false);
  engine::UserDefault::sharedUserDefault()->flush();
}

void SlotMachineLayer::noRemindWhenNoFreeTimes(engine::Object*) {
  engine::UserDefault::sharedUserDefault()->setBoolForKey(kAskWhenNoFreePullKey, false);
  engine::UserDefault::sharedUserDefault()->flush();
}

// Sends one entry per reel: its current symbol if it is locked, -1 if it is to be drawn. With only
// reel 1 locked on symbol 4, the values are 4 for reel 1 and -1 for the others. The lever moves at
// once, but the reels wait for the reply.
void SlotMachineLayer::onDoLagan(engine::Object*) {
  if (m_pLever) m_pLever->setAnimation(0, "ladong", false);
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  DataContract::CShakeCoinMsg pull;
  for (int r = 0; r < kSlotReels; ++r) {
    DataContract::KeyValue* reel = pull.add_shakedata();
    reel->set_id(r);
    reel->set_value(m_locked[static_cast<size_t>(r)] ? m_results[static_cast<size_t>(r)] : -1);
  }
  engine::NodeHandle<SlotMachineLayer> self(this);
  server->ShakeCoinResult(
      pull,
      [self](const DataContract::SShakeCoinMsg& reply) {
        if (SlotMachineLayer* machine = self.get()) machine->onShakeCoin(reply);
      },
      [] { return false; });
}

void SlotMachineLayer::onShakeCoin(const DataContract::SShakeCoinMsg& reply) {
  // On an error the counters, the results and the reels stay as they were, so the player can pull
  // again.
  if (reply.error() != DataContract::ERR_OK) {
    HintBox::show(errorString(reply.error(), true), false, false);
    return;
  }
  playSoundEffect(kPullSound, false);
  // The delay equals kFirstMove, so the looping sound sets in as the reels finish their first
  // move.
  runAction(engine::Sequence::create({engine::DelayTime::create(kSoundLoopDelay),
                                      engine::CallFunc::create([] { playSoundEffect(kRunningSound, true); })}));
  // Tested before the flag is set: the pull that opens a turn isn't counted, only further pulls in
  // an open turn are. updateReminder needs both new values, so it comes after them.
  if (m_bTurnOpen) ++m_nPullNum;
  m_bTurnOpen = true;
  updateReminder();
  applyPullResults(reply.shakedata(), m_results);
  // The two kinds of diamonds are fetched one after the other, because the label shows their sum
  // and needs both. The player's data and the status bar are updated even if the machine has been
  // closed by then; only the label needs the layer. The sum is made in 64 bits so that two large
  // counts can't overflow.
  if (MyServerProxy* server = Global::serverProxy()) {
    engine::NodeHandle<SlotMachineLayer> self(this);
    server->GetObjectCount(
        kDiamondObject,
        [self](const int32_t& diamonds) {
          CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Diamond, diamonds);
          MyServerProxy* again = Global::serverProxy();
          if (!again) return;
          again->GetObjectCount(
              kBoundDiamondObject,
              [self, diamonds](const int32_t& bound) {
                CGamePlay::getInstance()->setuseInfoAttribute(DataContract::BindedDiamond, bound);
                hubService().refreshStatusBar();
                if (SlotMachineLayer* machine = self.get())
                  setText(machine->m_pLayout, "diamond1count",
                          std::to_string(static_cast<int64_t>(diamonds) + static_cast<int64_t>(bound)));
              },
              [] { return false; });
        },
        [] { return false; });
  }
  startScroll();
  if (m_pLeverItem) m_pLeverItem->setEnabled(false);
}

// Hides or shows the badges in all slots of one strip; they are off while the reel runs and come
// back when it has landed.
void SlotMachineLayer::showBadges(int reel, bool shown) {
  engine::ScrollView* view = m_reels[static_cast<size_t>(reel)];
  if (!view || !view->getContainer()) return;
  for (engine::Node* child : view->getContainer()->getChildren())
    if (child->getTag() == kBadgeTag) child->setVisible(shown);
}

// Gives each unlocked reel its loops, more the further right it stands, so that the reels stop
// from left to right. With 5 base and 2 extra loops, orders 0, 1 and 2 get 5, 7 and 9. Locked
// reels are left out and keep showing their symbol.
void SlotMachineLayer::startScroll() {
  m_tickDelays = parseTickDelays(GameTables::current().configText(kTickDelaysConfig));
  const std::vector<LoopTime> base = parseLoopTimes(GameTables::current().configText(kLoopTimesConfig));
  for (int r = 0; r < kSlotReels; ++r) {
    if (m_locked[static_cast<size_t>(r)]) continue;
    const int order = unlockedOrder(r);
    m_times[static_cast<size_t>(r)] = reelLoopTimes(base, order, m_nExtraLoops);
    s_loopsLeft[static_cast<size_t>(r)] = m_nBaseLoops + order * m_nExtraLoops;
  }
  m_nState = kSlotSpinning;
  resetLightTiming();
  // Follows the change of state, because updateMenu chooses the buttons by m_nState.
  updateMenu();
  engine::NodeHandle<SlotMachineLayer> self(this);
  for (int r = 0; r < kSlotReels; ++r) {
    engine::ScrollView* view = m_reels[static_cast<size_t>(r)];
    if (m_locked[static_cast<size_t>(r)] || !view || !view->getContainer()) continue;
    showBadges(r, false);
    // An action left from an earlier spin would call ScrollToEnd as well and use up this spin's
    // loops too early.
    view->getContainer()->stopAllActions();
    view->getContainer()->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kFirstMove, view->minContainerOffset()), engine::CallFunc::create([self, r] {
           if (SlotMachineLayer* machine = self.get()) machine->ScrollToEnd(r);
         })}));
  }
}

// Plays one loop and calls itself again through the action's callback until the count runs out,
// then lands the reel. The count drops before it is tested, so a reel given 5 makes 4 full loops
// and lands on the fifth call. A count of 0 lands at once.
void SlotMachineLayer::ScrollToEnd(int reel) {
  engine::ScrollView* view = m_reels[static_cast<size_t>(reel)];
  if (!view || !view->getContainer()) return;
  engine::Node* strip = view->getContainer();
  int& left = s_loopsLeft[static_cast<size_t>(reel)];
  if (left > 0) --left;
  engine::NodeHandle<SlotMachineLayer> self(this);
  if (left > 0) {
    // The index passed to loopSeconds rises by one with each loop: for a total of 5 it is 1, 2, 3
    // and 4.
    const int total = m_nBaseLoops + unlockedOrder(reel) * m_nExtraLoops;
    // Jumps from the far end, where slot 0 shows, back to slot 12. Both show symbol 0, so the jump
    // can't be seen.
    strip->setPosition(engine::Point(0, 0));
    strip->runAction(
        engine::Sequence::create({engine::MoveTo::create(loopSeconds(m_times[static_cast<size_t>(reel)], total - left),
                                                         view->minContainerOffset()),
                                  engine::CallFunc::create([self, reel] {
                                    if (SlotMachineLayer* machine = self.get()) machine->ScrollToEnd(reel);
                                  })}));
    return;
  }
  // When the last reel is about to land, the looping sound gives way to single ticks. Each delay
  // counts from the tick before it, so 0.1 and 0.2 sound at 0.1 and 0.3 seconds. They run on the
  // layer, apart from the strip's own action.
  if (reel == lastUnlockedReel()) {
    stopEffect(kRunningSound, false);
    playSoundEffect(kRunningSound, false);
    std::vector<engine::FiniteTimeAction*> ticks;
    for (float delay : m_tickDelays) {
      ticks.push_back(engine::DelayTime::create(delay));
      ticks.push_back(engine::CallFunc::create([] { playSoundEffect(kRunningSound, false); }));
    }
    if (!ticks.empty()) runAction(engine::Sequence::create(ticks));
  }
  // A result outside the symbols is moved to the nearest one, so the strip can't come to rest
  // beyond its slots.
  const int shown = std::clamp(m_results[static_cast<size_t>(reel)], 0, kSlotSymbols - 1);
  // Landing covers exactly one round of six slots, from the second copy of the symbol to the
  // first. For symbol 2 the strip starts at -860, which is slot 8, and eases to -2150, which is
  // slot 2.
  const engine::Point from(0, std::trunc(-(kSlotHeight * static_cast<float>(kLandingSlots - shown))));
  strip->setPosition(from);
  strip->runAction(engine::Sequence::create(
      {engine::EaseSineOut::create(engine::MoveTo::create(configFloat(kLandingConfig), slotOffset(shown))),
       engine::CallFunc::create([self, reel] {
         if (SlotMachineLayer* machine = self.get()) machine->updateMachineStatus(reel);
       })}));
}

// Called as each reel lands. The last unlocked reel ends the spin: stoppedState judges the results
// and updateMenu frees the buttons. An earlier one switches to kSlotStopping, and only the first
// to land does so, which keeps the lamp clock running through the later stops.
void SlotMachineLayer::updateMachineStatus(int reel) {
  showBadges(reel, true);
  if (reel == lastUnlockedReel()) {
    m_nState = stoppedState(m_results);
    updateMenu();
    resetLightTiming();
  } else if (m_nState != kSlotStopping) {
    m_nState = kSlotStopping;
    int above = 0;
    for (int r = reel + 1; r < kSlotReels; ++r) above += m_locked[static_cast<size_t>(r)] ? 0 : 1;
    // Allows 2 seconds for each unlocked reel still to the right: when reel 0 lands with three of
    // them left, the phase is 6 seconds.
    m_fPhase = m_fRemainingBase = kStopPhasePerReel * static_cast<float>(above);
    m_fElapsed = 0;
    m_nTick = 0;
    updateMenu();
  }
  playSoundEffect(kStopSound, false);
}

// Nothing changes on the screen until the reply arrives; onAward then does all the updating.
void SlotMachineLayer::onTakeAward(engine::Object*) {
  MyServerProxy* server = Global::serverProxy();
  if (!server) return;
  engine::NodeHandle<SlotMachineLayer> self(this);
  server->GetShakeAward(
      1,
      [self](const DataContract::ItemRecievedMsg& reply) {
        if (SlotMachineLayer* machine = self.get()) machine->onAward(reply);
      },
      [] { return false; });
}

void SlotMachineLayer::onAward(const DataContract::ItemRecievedMsg& reply) {
  if (reply.error() != 0) {
    HintBox::show(errorString(reply.error(), true), false, false);
    return;
  }
  // The turn is closed before updateReminder runs, which then shows the start text instead of a
  // price.
  m_bTurnOpen = false;
  ++m_nDrawNum;
  m_nState = kSlotIdle;
  resetLightTiming();
  updateReminder();
  updateDailyCount();
  for (int i = 0; i < reply.items_size(); ++i)
    GainItemEffect::create(reply.items(i).objectid(), reply.items(i).count(), static_cast<float>(i), 0);
  if (auto* lingqu = findControlIn<engine::MenuItem>(m_pLayout, "lingqu")) lingqu->setEnabled(false);
  // Locks belong to one turn. They are cleared before the buttons are redrawn, so that the next
  // turn begins with unlocked pictures.
  m_locked = {};
  updateLockMenu(false, true);
  if (MyServerProxy* server = Global::serverProxy()) {
    engine::NodeHandle<SlotMachineLayer> self(this);
    server->GetObjectCount(
        kGoldObject,
        [self](const int32_t& gold) {
          // Stored in the player's data first, because the label below reads the count back from
          // there.
          CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Gold, gold);
          hubService().refreshStatusBar();
          if (SlotMachineLayer* machine = self.get())
            setText(machine->m_pLayout, "goldcount", std::to_string(getItemCount(kGoldObject)));
        },
        [] { return false; });
  }
  gameCues().pushYaoyaole();
}

// A lamp that updateLight hasn't stepped yet, or that the layout lacks, counts as unlit.
bool SlotMachineLayer::lampLit(int lamp) const {
  auto it = m_lit.find(lamp);
  return it != m_lit.end() && it->second;
}

// Asks the script about each lamp, where an answer of 1 means lit. It gets the full length of the
// stopping phase and the time left, which is held at 0 once it has run out: 2.5 seconds into a
// phase of 6, that is 3.5.
void SlotMachineLayer::updateLight(float dt) {
  m_fElapsed += dt;
  const float remaining = std::max(0.0f, m_fRemainingBase - m_fElapsed);
  int answer = 0;
  for (int lamp = 0; lamp < kLamps && m_pLayout; ++lamp) {
    // The layout decides how many of the lamps exist: a probe, not a
    // lookup (a lookup would log each absent lamp every tick).
    const std::string name = "lightNode" + std::to_string(lamp);
    if (!m_pLayout->getContext().count(name)) continue;
    Script::Instance().Run(lampCall(lamp, m_nState, m_fPhase, remaining, m_nTick), answer);
    const bool lit = answer == 1;
    m_lit[lamp] = lit;
    if (engine::Node* node = findControlIn(m_pLayout, name)) {
      if (engine::Node* big = node->getChildByTag(kBigBallTag)) big->setVisible(lit);
      if (engine::Node* small = node->getChildByTag(kSmallBallTag)) small->setVisible(!lit);
    }
  }
  // Raised after the loop, so all lamps in one pass are judged by the same tick.
  ++m_nTick;
}
