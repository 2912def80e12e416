/*
 * Builds the activity hub, a panel whose menu items carry their activity number as tag, and opens
 * what the player taps. A tap passes the level check and then openEntry, which lays a layer over
 * the hub, switches the scene or asks the server first. A table ties each activity to its opening
 * level and cue type, and drives the locks and the cue marks alike. Layers laid over the hub hide
 * its panel, which showPanel brings back. Two statics outlive the hub and tell the next one how to
 * open. Server replies may arrive after the hub is gone, so they look it up again or do without
 * it.
 */
#include "ActivityMainLayer.h"

#include <cstdlib>

#include "ActivityRules.h"
#include "ActivityTaskLayer.h"
#include "ActivityViews.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "ContinuousLoginReward.h"
#include "EatPeachLayer.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GrowFundLayer.h"
#include "GuideManager.h"
#include "HintBox.h"
#include "HubService.h"
#include "LvPrizeLayer.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "SignUpLayer.h"
#include "SocialService.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "render/ShaderCache.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"

// Stands from the building of a hub until the close entry, a touch beside the panel or a guided
// event clears it; a hub built while it is false delays its panel.
bool ActivityMainLayer::s_bIsOpening = false;
// Tag of the entry last tapped: 0 once a hub is built, -1 after the close entry. Locked entries do
// not change it.
int ActivityMainLayer::m_sActivityType = 0;

namespace {

constexpr float kPanelWidth = 680;
constexpr float kPanelHeight = 440;
constexpr float kCueScale = 0.85f;
constexpr float kOpenDelay = 0.1f;
constexpr int kChildZ = 1;
constexpr int kLockedText = 3502;  // the level an entry opens at
constexpr int kPickingClosedText = 7178;
constexpr int kLootClosedText = 7179;
constexpr int kWorldBossClosedText = 5305;
constexpr int kExtraAwardText = 9001;
constexpr int kConfigWorldBossOpen = 4031;
constexpr int kExtraAwardEvent = 1;
constexpr int kGrowFundSceneTag = 2;
constexpr int kInviteFailedText = 6149;

// Each entry with its configured opening level (0: none) and its cue type.
struct ActivityEntry {
  int activity;
  int openLevelConfig;
  int cueType;
};
// An activity without a row here, such as the announcement or the gift exchange, has no opening
// level and no cue. Cue types must stay unique, since CueType2ActivityEnum answers the first
// match.
constexpr ActivityEntry kActivityEntries[] = {
    {ActivityMainLayer::kActivityGrowthFund, 0, 522},       {ActivityMainLayer::kActivityInvitation, 0, 521},
    {ActivityMainLayer::kActivityLevelPrize, 0, 515},       {ActivityMainLayer::kActivityDailySignIn, 0, 516},
    {ActivityMainLayer::kActivityMonthlySignIn, 3209, 514}, {ActivityMainLayer::kActivityPeachFeast, 3210, 501},
    {ActivityMainLayer::kActivityPickingEvent, 3211, 519},  {ActivityMainLayer::kActivityLootEvent, 3212, 518},
    {ActivityMainLayer::kActivityTower, 3213, 517},         {ActivityMainLayer::kActivityWorldBoss, 3214, 520},
    {ActivityMainLayer::kActivitySlotMachine, 3218, 527},   {ActivityMainLayer::kActivityExtraAward, 0, 523},
};

const ActivityEntry* activityEntry(int activity) {
  for (const ActivityEntry& e : kActivityEntries)
    if (e.activity == activity) return &e;
  return nullptr;
}

// The ActivityTable row of a timed event entry, 0 for the others.
int eventRow(int activity) {
  if (activity == ActivityMainLayer::kActivityPickingEvent) return ActivityTaskLayer::kPickingEvent;
  if (activity == ActivityMainLayer::kActivityLootEvent) return ActivityTaskLayer::kLootEvent;
  return 0;
}

// Both pictures are greyed so that pressing the item does not bring its colours back. The item is
// not disabled: a tap still reaches OnBtnMenuSelector, which explains the lock.
void greyItem(engine::MenuItemSprite* item) {
  engine::GLProgram* grey = engine::ShaderCache::sharedShaderCache()->programForKey("ShaderGray");
  SetShaderProgramRecursive(item->getNormalImage(), grey);
  SetShaderProgramRecursive(item->getSelectedImage(), grey);
}

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

// Zero means open; any other answer is the level to name in the hint. The growth fund has config 0
// and returns at once, while the monthly sign-in compares the hero's level with config 3209.
int ActivityMainLayer::getActivityOpenLevel(int activity) {
  const ActivityEntry* entry = activityEntry(activity);
  if (!entry || entry->openLevelConfig == 0) return 0;
  return actrules::blockingLevel(actview::heroLevel(), actview::configInt(entry->openLevelConfig));
}

int ActivityMainLayer::ActivityEnum2CueType(int activity) {
  const ActivityEntry* entry = activityEntry(activity);
  return entry ? entry->cueType : 0;
}

// The reverse lookup: 514 gives the monthly sign-in, and a cue type in no row gives 0.
int ActivityMainLayer::CueType2ActivityEnum(int cueType) {
  for (const ActivityEntry& e : kActivityEntries)
    if (e.cueType == cueType) return e.activity;
  return 0;
}

// Only the picking and loot events depend on the weekday, which is the server's and not the
// device's. An event whose table row is missing counts as closed.
bool ActivityMainLayer::isOpenToday(int activity) {
  const int row = eventRow(activity);
  if (row == 0) return true;
  const tables::ActivityTableRecord* record = actview::activityRow(row);
  return record && actview::weekdayListed(record->Days, actview::serverWeekday());
}

ActivityMainLayer* ActivityMainLayer::create() {
  auto* layer = new ActivityMainLayer();
  // Until autorelease the new object has a single owner, this function, so a failed build can be
  // deleted directly.
  if (!layer->initHub()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Each failure returns before the statics are written, so a hub that could not be built leaves the
// opening flag and the activity type as they were.
bool ActivityMainLayer::initHub() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  // Placed by its centre (the main hub lays it out centred on itself).
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(engine::Point(0.5f, 0.5f));
  setPosition(engine::Point(win.width / 2, win.height / 2));
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) addChild(backdrop);
  setTouchEnabled(true);
  m_panel = ConfigurableNode::create(engine::Size(kPanelWidth, kPanelHeight), "activity/ActivityShow.xml");
  if (!m_panel) return false;
  m_panel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_panel->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_panel, kZOrder);
  m_menu = m_panel->findControl<engine::Menu>("activityMenu");
  // Without its close entry the hub, which swallows every touch, could
  // never be left.
  if (!m_menu || !m_panel->findPlacedButton("closeItem")) return false;
  m_menu->setHandlerPriority(kMenuPriority);
  const bool extraAward = Global::sharedGlobal()->m_bExtraAward;
  for (engine::Node* child : m_menu->getChildren()) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(child);
    // The layout may put other nodes into the menu; those get no callback and no greying.
    if (!item) continue;
    item->setCallback([this](engine::Object* sender) { OnBtnMenuSelector(sender); });
    item->setHoldCallbacks(this, menu_selector(ActivityMainLayer::OnBtnEnabledTips),
                           menu_selector(ActivityMainLayer::OnBtnCloseTips));
    const int tag = item->getTag();
    if (tag == kActivityExtraAward) item->setVisible(extraAward);
    // This range rests on the numeric order of the activity constants. An entry numbered outside
    // it is never greyed, so a new entry with a level or a weekday has to be numbered inside it.
    if (tag >= kActivityMonthlySignIn && tag <= kActivitySlotMachine &&
        (getActivityOpenLevel(tag) != 0 || !isOpenToday(tag)))
      greyItem(item);
  }
  actview::setVisible(m_panel, "pirzeLabel", extraAward);
  if (!s_bIsOpening) {
    // The first opening: the panel comes up after the backdrop's blur.
    m_panel->setVisible(false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOpenDelay), engine::CallFunc::create([this] { m_panel->setVisible(true); })}));
  }
  // Set only after the test above has read it. A hub rebuilt while the flag stands therefore shows
  // its panel at once.
  s_bIsOpening = true;
  m_sActivityType = 0;
  // The guide arrows look up their targets in the panel, so this has to follow its creation.
  ActivitySceneGuideFromInit();
  return true;
}

void ActivityMainLayer::onEnter() {
  engine::Layer::onEnter();
  // With the second argument true the activity is ignored, so the close entry is a mere
  // placeholder and every entry with a cue type is refreshed.
  RefreshGameCue(kActivityClose, true);
}

void ActivityMainLayer::registerWithTouchDispatcher() {
  // The hub swallows what it claims, and ccTouchBegan claims every touch. The menu priority set in
  // initHub must therefore come ahead of this one for the items to be tappable.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ActivityMainLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  engine::Node* bg = m_panel ? m_panel->findControl("bg") : nullptr;
  if (!bg || !touch) return true;
  const engine::Point origin = m_panel->convertToWorldSpace(m_panel->getAnchorPointInPoints());
  const engine::Rect area(origin.x, origin.y, bg->getContentSize().width, bg->getContentSize().height);
  const engine::Point at = convertToWorldSpace(convertTouchToNodeSpace(touch));
  // A touch beside the panel does not close the hub, it only resets the opening flag. While the
  // panel is hidden, as under a layer opened over the hub, the flag is left alone.
  if (!area.containsPoint(at) && m_panel->isVisible()) s_bIsOpening = false;
  return true;
}

engine::MenuItem* ActivityMainLayer::entry(int activity) const {
  return m_menu ? dynamic_cast<engine::MenuItem*>(m_menu->getChildByTag(activity)) : nullptr;
}

void ActivityMainLayer::RefreshGameCue(int activity, bool all) {
  if (!m_menu) return;
  CueService& cues = gameCues();
  for (engine::Node* child : m_menu->getChildren()) {
    const int cueType = ActivityEnum2CueType(child->getTag());
    // Items without a cue type are passed over even when all are asked for.
    if (cueType == 0 || (!all && child->getTag() != activity)) continue;
    cues.RefreshCueUI(child, cueType, 1, -1, kCueScale);
  }
}

// Reaches the hub by two tags, the hub layer in the running scene and then this layer in it, so
// callers need no pointer. When either is absent, nothing happens.
void ActivityMainLayer::RefreshGameCue(int cueType) {
  engine::Scene* scene = runningScene();
  engine::Node* main = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
  auto* hub = main ? dynamic_cast<ActivityMainLayer*>(main->getChildByTag(kTag)) : nullptr;
  if (hub) hub->RefreshGameCue(CueType2ActivityEnum(cueType), false);
}

void ActivityMainLayer::showPanel() {
  if (m_panel) m_panel->setVisible(true);
}

void ActivityMainLayer::OnBtnMenuSelector(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  const int activity = item->getTag();
  // A locked entry ends here with a hint and leaves the statics untouched: if the answer is 30,
  // the text is formatted with 30. The weekday is not tested here but in openEntry.
  if (const int level = getActivityOpenLevel(activity)) {
    HintBox::show(formatDictionaryText(kLockedText, {level}), HintBox::kTextGreen, false, false);
    return;
  }
  // Both are written before openEntry because its close case overwrites them.
  s_bIsOpening = true;
  m_sActivityType = activity;
  openEntry(activity);
}

void ActivityMainLayer::openEntry(int activity) {
  switch (activity) {
    case kActivityClose:
      s_bIsOpening = false;
      m_sActivityType = -1;
      // Removal may drop the last reference to the hub, so it is held until the guide call after
      // it has returned.
      retain();
      removeFromParentAndCleanup(true);
      ActivitySceneGuideFromClose();
      release();
      return;
    case kActivityAnnouncement:
      if (engine::Node* notice = navigator().open(ScreenId::Announcement)) {
        notice->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(notice, kChildZ);
        m_panel->setVisible(false);
        m_announcement = notice;
        // The hub notices the end of the announcement by polling: watchAnnouncement runs until
        // m_announcement answers null and then shows the panel.
        schedule(schedule_selector(ActivityMainLayer::watchAnnouncement));
      }
      return;
    case kActivityInvitation: openInvitation(); return;
    case kActivityGiftExchange: navigator().open(ScreenId::GiftPackageExchange); return;
    case kActivityGrowthFund: {
      engine::Scene* scene = engine::Scene::create();
      if (GrowFundLayer* fund = GrowFundLayer::create()) scene->addChild(fund, 0, kGrowFundSceneTag);
      NoticeLayer::AddTo(scene);
      engine::Director::sharedDirector()->replaceScene(scene);
      return;
    }
    case kActivityLevelPrize:
      // The panel is hidden only when the new layer exists; otherwise the player would be left
      // with an empty hub that takes every touch. The other layers opened over the hub follow the
      // same rule.
      if (LvPrizeLayer* prizes = LvPrizeLayer::create()) {
        prizes->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(prizes, kChildZ);
        m_panel->setVisible(false);
      }
      return;
    case kActivityDailySignIn: {
      MyServerProxy* server = actview::server();
      if (getChildByTag(kSignInBusyTag) || !server) return;
      server->GetSignInInfo(
          -1,
          [](const DataContract::SignInInfoMsg& reply) {
            // An award already taken is not a failure here: it opens the sign-up scene with false
            // as second argument, so day 5 already taken becomes scene(5, false). The reply uses
            // nothing of the hub, which may be gone by then.
            if (reply.error() != DataContract::ERR_OK && reply.error() != DataContract::ERR_AWARD_HAS_TAKEN) {
              showReplyError(reply.error());
              return;
            }
            engine::Director::sharedDirector()->replaceScene(
                SignUpLayer::scene(reply.day(), reply.error() == DataContract::ERR_OK));
          },
          {});
      return;
    }
    case kActivityMonthlySignIn:
      if (CContinuousLoginReward* calendar = CContinuousLoginReward::create(false)) {
        calendar->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(calendar, kChildZ);
        m_panel->setVisible(false);
      }
      return;
    case kActivityPeachFeast: DoOpenEatPeachAction(); return;
    case kActivityPickingEvent:
    case kActivityLootEvent: {
      // The tap has tested only the level, so a greyed event on the wrong weekday gets its
      // explanation here.
      if (!isOpenToday(activity)) {
        HintBox::show(activity == kActivityPickingEvent ? kPickingClosedText : kLootClosedText, HintBox::kTextRed,
                      false, false);
        return;
      }
      // The shared index holds the event's table row, not the entry's tag, and is set before the
      // screen opens so that readers of the index already see the new event.
      ActivityTaskLayer::s_nActivityIndex = eventRow(activity);
      navigator().open(ScreenId::ActivityTask, ScreenArgs{ActivityTaskLayer::s_nActivityIndex});
      const int guide = GuideManager::GetSingletonPtr()->getCurGuideType();
      if ((activity == kActivityPickingEvent && guide == 1024) || (activity == kActivityLootEvent && guide == 1025)) {
        s_bIsOpening = false;
        // When the running guide belongs to the event just opened, the hub leaves too. The removal
        // may free it, so no member may be used after this point.
        removeFromParentAndCleanup(true);
      }
      return;
    }
    case kActivityTower: navigator().replaceScene(ScreenId::QibaoTower); return;
    case kActivitySlotMachine: navigator().open(ScreenId::SlotMachine); return;
    case kActivityWorldBoss:
      if (actview::configInt(kConfigWorldBossOpen) != 0) {
        ActivityTaskLayer::s_nActivityIndex = ActivityTaskLayer::kWorldBoss;
        Global::sharedGlobal()->enterWorldBossLayer(true);
      } else {
        HintBox::show(kWorldBossClosedText, HintBox::kTextRed, false, false);
      }
      return;
    case kActivityExtraAward: claimExtraAward(); return;
    default: return;
  }
}

void ActivityMainLayer::watchAnnouncement(float) {
  if (m_announcement.get()) return;
  // Unscheduled first, so the panel is brought back once and a later hiding is not undone by
  // another tick.
  unschedule(schedule_selector(ActivityMainLayer::watchAnnouncement));
  m_announcement.reset();
  showPanel();
}

void ActivityMainLayer::openInvitation() {
  MyServerProxy* server = actview::server();
  if (!server) return;
  // A reply after the player left the hub opens nothing.
  server->GetInviteeInfo(0,
                         engine::ifInScene(this,
                                           [](ActivityMainLayer*, const DataContract::InviteeInfoMsg& reply) {
                                             if (reply.error() != DataContract::ERR_OK) {
                                               HintBox::show(kInviteFailedText, HintBox::kTextRed, false, false);
                                               return;
                                             }
                                             // Stored before the scene switch, so the invitation
                                             // data is in place when that screen is built.
                                             socialService().setInviteInfo(reply.invitee());
                                             navigator().replaceScene(ScreenId::Invitation);
                                           }),
                         {});
}

void ActivityMainLayer::claimExtraAward() {
  MyServerProxy* server = actview::server();
  if (!server) return;
  DataContract::StringArray args;
  args.add_items(Global::sharedGlobal()->m_strUserName);
  server->GetExtraAward(
      kExtraAwardEvent, args,
      [](const DataContract::ErrorCodes& error) {
        if (error != DataContract::ERR_OK) {
          showReplyError(error);
          return;
        }
        HintBox::show(kExtraAwardText, HintBox::kTextGreen, false, false);
        // Cleared whether or not a hub is still on screen, since the next hub reads this flag in
        // initHub to decide if the entry is shown.
        Global::sharedGlobal()->m_bExtraAward = false;
        // The hub that sent the request may have been closed or replaced, so the one now on screen
        // is looked up by its tags instead of capturing a pointer.
        engine::Scene* scene = runningScene();
        engine::Node* main = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
        if (auto* hub = main ? dynamic_cast<ActivityMainLayer*>(main->getChildByTag(kTag)) : nullptr) {
          if (engine::MenuItem* item = hub->entry(kActivityExtraAward)) item->setVisible(false);
          actview::setVisible(hub->panel(), "pirzeLabel", false);
        }
        // The player's data is fetched again after the award, and the status bar is refreshed only
        // once the new data is stored. The server is looked up afresh, as it may be absent by the
        // time the reply comes.
        if (MyServerProxy* again = actview::server())
          again->GetUserInfo(0,
                             [](const DataContract::UserInfoMsg& reply) {
                               if (reply.error() != DataContract::ERR_OK) {
                                 showReplyError(reply.error());
                                 return;
                               }
                               CGamePlay::getInstance()->m_userInfo = reply.info();
                               hubService().refreshStatusBar();
                             },
                             {});
      },
      {});
}

// On a first opening initHub has already started an action with the same 0.1 s delay that shows
// the panel. Waiting as long lets that one finish before DoOpenEatPeachAction hides the panel;
// opened at once, the panel would reappear with the feast.
void ActivityMainLayer::OpenEatPeachAction() {
  runAction(engine::Sequence::create(
      {engine::DelayTime::create(kOpenDelay), engine::CallFunc::create([this] { DoOpenEatPeachAction(); })}));
}

void ActivityMainLayer::DoOpenEatPeachAction() {
  if (EatPeachLayer* peach = EatPeachLayer::create()) {
    addChild(peach, kChildZ);
    if (m_panel) m_panel->setVisible(false);
  }
}

// Reuses the hub layer already on the given node or adds one under kTag, the tag by which the
// static refresh and the award reply find it. A null node or a failed build opens nothing.
void ActivityMainLayer::openPeachFeastOn(engine::Node* hub) {
  if (!hub) return;
  auto* layer = dynamic_cast<ActivityMainLayer*>(hub->getChildByTag(kTag));
  if (!layer) {
    layer = create();
    if (!layer) return;
    hub->addChild(layer, kZOrder, kTag);
  }
  layer->setVisible(true);
  layer->OpenEatPeachAction();
}

void ActivityMainLayer::ActivitySceneGuideFromInit() {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const GuideDate& current = guide->getCurGuideDate();
  // Builds the next guide step from the current one and points its arrow at the named control. A
  // control missing from the layout leaves the guide as it is.
  auto arrowAt = [&](const char* name, const engine::Point& dir, float scale, int step, engine::Node* parent) {
    engine::Node* target = m_panel ? m_panel->findControl(name) : nullptr;
    if (!target) return;
    GuideDate next = guideArrowStep(current, target, dir, scale);
    // A step of -1 keeps what guideArrowStep set. Guide 10 at step 23 instead points at the level
    // prize and moves on to 24, and at step 29 it points at the close entry and moves on to 30.
    if (step >= 0) next.step = step;
    guide->GuideReset(parent, target, next, true);
  };
  switch (current.guideType) {
    case 10:
      if (current.step == 23)
        arrowAt("level_prizie", engine::Point(-1, 0), 1, 24, nullptr);
      else if (current.step == 29)
        arrowAt("closeItem", engine::Point(-1, 0), 1, 30, this);
      break;
    case 1032:
      if (current.step == 31) arrowAt("level_prizie", engine::Point(-1, 0), 1, 32, nullptr);
      break;
    case 1003: arrowAt("dengluItem", engine::Point(1, 1), 1.1f, -1, nullptr); break;
    case 1009: arrowAt("pantaohuiItem", engine::Point(1, 1), 1.1f, -1, nullptr); break;
    case 1027: arrowAt("yaoyaoleItem", engine::Point(0, 1), 1, -1, nullptr); break;
    default: break;
  }
}

void ActivityMainLayer::ActivitySceneGuideFromClose() {
  GuideManager* guide = GuideManager::GetSingletonPtr();
  const int type = guide->getCurGuideType();
  // Only these three guides end with the close entry; 1032 and 1027, which also place arrows on
  // the hub, run on after it.
  if (type == 10 || type == 1003 || type == 1009) guide->GuideEnd();
}

void ActivityMainLayer::OnBtnEnabledTips(engine::Object*) {}

void ActivityMainLayer::OnBtnCloseTips(engine::Object*) { HintBox::closeHolding(); }
