/*
 * Builds the hub screen and runs it while it is open: the background with drifting fog, the hero
 * and pet row, the menus and activity buttons, and the overlays that open on top. Control starts
 * at onEnter, which builds once and sends several requests; the replies then fill the screen in,
 * and onUserInfo does the largest part because the figures, fight power and status bar need the
 * user's data. Replies, menu taps and delayed actions reach the hub through a weak handle, since a
 * scene change may free it first. State that must outlive one hub sits in the CGamePlay and Global
 * singletons, so the next hub starts from it. After the user info, checkUserSignIn decides what
 * opens by itself: a guide, the sign-up screen or the monthly calendar, in that order.
 */
#include "GameMainLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ActivityService.h"
#include "AndroidInterface.h"
#include "AreaLinks.h"
#include "BattleService.h"
#include "CCProgerssBar.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigTexts.h"
#include "ConfigurableNode.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HubFigures.h"
#include "LabelAtlas.h"
#include "Layout.h"
#include "LoginScreens.h"
#include "MenuPanel.h"
#include "MergeNameLayer.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "ShareApp.h"
#include "ShopExchange.h"
#include "SocialService.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VendorSdk.h"
#include "VisualEffects.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Clock.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/ScrollView.h"

namespace {

using HubHandle = engine::NodeHandle<GameMainLayer>;

// The lottery guide comes back to the hub through the lottery's home
// button at this step and goes on at the next one, on an add-pet item.
constexpr int kLotteryGuide = 1029;
constexpr int kLotteryGuideHomeStep = 34;
// The add-pet items of the pet menu: tag 6 + the line-up slot.
constexpr int kFirstAddPetTag = 6;
constexpr int kLastAddPetTag = 9;

// The change label over the fight-power counter.
constexpr int kChangeLabelTag = 30001;
constexpr int kQuitQuestionText = 1021;
// The chat box's prompt: one of the kChatPromptCount texts from
// kFirstChatPromptText, at random.
constexpr int kFirstChatPromptText = 100;
constexpr int kChatPromptCount = 51;
// Entries of the activity overlay whose cues the hub redraws as it is
// entered (the overlay's activity kinds).
constexpr int kActivityPickingEvent = 9;
constexpr int kActivityLootEvent = 10;
// The bag's item-group mask of every group (the 25 lowest bits).
constexpr unsigned kAllItemGroups = (1u << 25) - 1;

// Yields an empty string when no configuration callback is installed. configInt then reads 0, so a
// level gate such as 9200 or 3209 lets any hero level pass in that case.
std::string config(int id) {
  Global* g = Global::sharedGlobal();
  return g->configuration ? g->configuration(id) : std::string();
}
int configInt(int id) { return std::atoi(config(id).c_str()); }

void hint(int code) {
  Global* g = Global::sharedGlobal();
  if (g->showErrorHint) g->showErrorHint(code);
}

// A null scene leaves the player on the current one, so the tap handlers can pass on what the
// navigator returns without testing it.
void replaceWith(engine::Scene* scene) {
  if (scene) engine::Director::sharedDirector()->replaceScene(scene);
}

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// The server's unsigned level held inside int's range: a level beyond it is
// a high level, never a negative one.
int heroLevel() {
  return static_cast<int>(std::min<std::uint32_t>(CGamePlay::getInstance()->m_userInfo.heroinfo().level(), INT_MAX));
}

// Accepts a null layout, so a template that failed to load looks the same to callers as a control
// missing from it. Callers test the one result.
template <class T>
T* control(ConfigurableNode* layout, const char* name) {
  return layout ? layout->findControl<T>(name) : nullptr;
}

// Menu items call the hub through a weak handle: an item's target would be
// retained, and the hub holds its items, so the two would never be freed.
using Handler = void (GameMainLayer::*)(engine::Object*);
void bindTap(engine::MenuItem* item, GameMainLayer* hub, Handler handler) {
  if (!item) return;
  // The old target is dropped before the closure is set. An item may be bound again later:
  // updateSpecialActivityLayout uses this to turn the first-charge button into a recharge button.
  item->setTarget(nullptr, nullptr);
  HubHandle self(hub);
  item->setCallback([self, handler](engine::Object* sender) {
    if (GameMainLayer* h = self.get()) (h->*handler)(sender);
  });
}

// Finds the menu's scroll view by walking down the tags from the hub. It is looked up afresh at
// each use and gives null if a level is absent, which onExit and the dungeon guide both test for.
engine::ScrollView* menuScrollView(engine::Node* hubLayer) {
  engine::Node* menuLayer = hubLayer->getChildByTag(GameMainLayer::kMenuLayerTag);
  engine::Node* panel = menuLayer ? menuLayer->getChildByTag(GameMenuLayer::kPanelTag) : nullptr;
  return panel ? dynamic_cast<engine::ScrollView*>(panel->getChildByTag(kMenuPaneScrollView)) : nullptr;
}

}  // namespace

namespace hub {

// Gives the amount the fight-power counter moves in one tick: a number made of ones, with as many
// digits as still fit. For 250 it grows 1, 11, 111 and stops, since 1110 would be too much. A step
// grows only while step * 10 < target, so it never exceeds a nonzero difference and the counter
// cannot overshoot. A difference of 0 gives 1, so the caller must test for 0 itself.
long long fightPowerStep(long long difference) {
  const long long target = difference < 0 ? -difference : difference;
  long long step = 1;
  for (int digits = 1; digits < 15 && step * 10 < target; ++digits) step = step * 10 + 1;
  return step;
}

}  // namespace hub

// -- creation

engine::Scene* GameMainLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  // If the hub cannot be made, the scene is still returned with its notice layer, so a caller gets
  // a scene to switch to in either case.
  if (GameMainLayer* hub = create()) scene->addChild(hub, 0, kLayerTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

GameMainLayer* GameMainLayer::create() {
  return engine::createAutoreleasedWith<GameMainLayer>([](GameMainLayer* layer) { return layer->init(); });
}

GameMainLayer::~GameMainLayer() = default;

// Sets up what needs no server data and no templates; the visible parts wait for onEnter. The menu
// layer is made here, under the tag by which menuScrollView and the guide arrow find it.
bool GameMainLayer::init() {
  if (!engine::Layer::init()) return false;
  Global* g = Global::sharedGlobal();
  g->statBehaviorEx(1, 20);
  setKeypadEnabled(true);
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  // The height above the bottom edge at which the hero and pets stand. It grows with the character
  // scale, as the background and fog do, so the figures keep their place on the scenery.
  m_baseline = g->getGlobalCharacterScaleFactor() * 163;

  // The chat mini bar: it holds the chat mark the chat records show.
  engine::Node* mini = engine::Node::create();
  engine::Node* mark = engine::Node::create();
  mark->setVisible(false);
  mini->addChild(mark, 0, kUnreadChatMarkTag);
  addChild(mini, 0, kChatMiniTag);

  if (GameMenuLayer* menu = GameMenuLayer::create()) addChild(menu, 202, kMenuLayerTag);

  CGamePlay* play = CGamePlay::getInstance();
  // -1 marks a value not fetched yet. One missing value is enough to ask for all three again, and
  // later hubs skip the request once the three are known.
  if ((play->m_nPvPMedal == -1 || play->m_nPvPCount == -1 || play->m_nTaskMedal == -1) && Global::serverProxy()) {
    DataContract::Int32Array codes;
    for (int code : {DataContract::PvPMedal, DataContract::PvPCount, DataContract::TaskMedal}) codes.add_items(code);
    // The reply writes to the CGamePlay singleton and not to the hub, so it needs no weak handle
    // and still counts if the player has left the screen. Pairs are matched by their id, so their
    // order in the reply does not matter.
    Global::serverProxy()->GetUserAttr(codes, checkedReply([](const DataContract::AttributeMsg& reply) {
                                         CGamePlay* p = CGamePlay::getInstance();
                                         for (const auto& pair : reply.data()) {
                                           if (pair.objectid() == DataContract::PvPMedal)
                                             p->m_nPvPMedal = static_cast<int>(pair.count());
                                           if (pair.objectid() == DataContract::PvPCount)
                                             p->m_nPvPCount = static_cast<int>(pair.count());
                                           if (pair.objectid() == DataContract::TaskMedal)
                                             p->m_nTaskMedal = static_cast<int>(pair.count());
                                         }
                                       }),
                                       {});
  }
  return true;
}

// Can run more than once for the same layer, so m_bBuilt guards the build: a second pass would add
// the menus and send the requests again.
void GameMainLayer::onEnter() {
  engine::Layer::onEnter();
  Global* g = Global::sharedGlobal();
  g->HandleOnLowMemory();
  if (g->m_pDirectoryProxy) {
    // The directory connection is dropped at the end of a network tick instead of here. The
    // callback tests the proxy again because an earlier callback may already have released it, and
    // it captures the Global singleton, so it does not depend on this hub.
    g->network().RegisterEndTickCallback([g] {
      if (!g->m_pDirectoryProxy) return;
      g->m_pDirectoryProxy->Clear();
      g->m_pDirectoryProxy.reset();
      g->network().Disconnect("Directory");
    });
  }
  g->statBehaviorEx(1, 30);
  if (m_bBuilt) return;
  m_bBuilt = true;
  build();
}

// The order matters. The templates come first, because the chat, the button bindings and the
// user-info reply all look up controls in them; the requests come last, so that a reply finds the
// layouts in place.
void GameMainLayer::build() {
  Global* g = Global::sharedGlobal();
  createBG();

  const engine::Size size = getContentSize();
  m_topMenu = ConfigurableNode::create(size, "template/GameMainLayer/topMenu.xml", nullptr);
  if (m_topMenu) {
    if (engine::Node* tip = control<engine::Node>(m_topMenu, "emailRedTip")) tip->setScale(0.85f);
    addChild(m_topMenu, 202, kTopMenuTag);
  }
  m_topActivity = ConfigurableNode::create(size, "template/GameMainLayer/topActivity.xml", nullptr);
  if (m_topActivity) {
    Layout(m_topActivity, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
    addChild(m_topActivity, 202);
  }
  // Has to follow the creation of m_topMenu: opening the chat looks up the chat button there and
  // hides the whole top menu.
  if (m_bOpenChatOnEnter) {
    openChatLayerFromTask();
    m_bOpenChatOnEnter = false;
  }
  createTopButton();
  // Returns at once while m_openServiceTime is 0. The replies for the open time and for the
  // special activities call it again, so the row is laid out whichever of them comes last.
  updateSpecialActivityLayout();

  // The callbacks below hold this handle and test it when they run, because a reply can arrive
  // after replaceScene has freed the hub.
  HubHandle self(this);
  if (Global::serverProxy()) {
    Global::serverProxy()->GetOpenServeiceTime(1,
                                               [self](const int64_t& seconds) {
                                                 GameMainLayer* hub = self.get();
                                                 if (!hub) return;
                                                 hub->m_openServiceTime = seconds;
                                                 hub->updateSpecialActivityLayout();
                                               },
                                               {});
  }
  g->GetCachedUserInfo(
      0, checkedReply(this, [](GameMainLayer* hub, const DataContract::UserInfoMsg&) { hub->onUserInfo(); }));
  g->GetCachedBagInfo(kAllItemGroups,
                      checkedReply([](const DataContract::BagMsg&) { calculateShopExchangeAvailable(); }));
  CNewUserInfo::GetInstance()->ReceiveNewMessage(1);
  gameCues().GameCueInit();
  if (engine::Node* activity = getChildByTag(kActivityTag)) {
    activityService().refreshActivityCue(activity, kActivityLootEvent, false);
    activityService().refreshActivityCue(activity, kActivityPickingEvent, false);
  }
  schedule(schedule_selector(GameMainLayer::WorldBossRefreshTick), 1.0f);
  refrestMeumRedPoint();
  g->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg& reply) {
    // Silent: the overlays reopen only after a good answer.
    if (reply.error() != DataContract::ERR_OK) return;
    GameMainLayer* hub = self.get();
    const bool reopenTrial = areaLinks().takeTrialReopen();
    // The activity overlay goes before the trial layer: when both are due to reopen, the trial
    // does not open. The trial is opened through a scheduled call and not directly from the reply.
    if (activityService().activityOverlayReopens()) {
      if (hub) hub->OnBtnActivity(nullptr);
    } else {
      areaLinks().setActivityType(-1);
      if (reopenTrial && hub) hub->OpenTrialLayerAction();
    }
  });
  if (Global::serverProxy()) {
    Global::serverProxy()->RequestAchievementListFromType(6,
                                                          [](const DataContract::AchievementTraceList& reply) {
                                                            // Silent: an error keeps the last list.
                                                            if (reply.error() == DataContract::ERR_OK)
                                                              CGamePlay::getInstance()->m_achievements = reply;
                                                          },
                                                          {});
    Global::serverProxy()->RequestAchievementListFromType(2,
                                                          [self](const DataContract::AchievementTraceList& reply) {
                                                            // Silent: an error keeps the last list.
                                                            if (reply.error() != DataContract::ERR_OK) return;
                                                            // Stored before the hub is tested, so the list is
                                                            // kept for the next hub even when this one is gone.
                                                            // Only the redraw needs a living hub.
                                                            CGamePlay::getInstance()->m_specialActivities = reply;
                                                            if (GameMainLayer* hub = self.get())
                                                              hub->updateSpecialActivityLayout();
                                                          },
                                                          {});
  }
  g->GetCachedEquipmentList(0, [](const DataContract::EquipmentInfoMsg&) {});
  // The idle arrow is meant for low levels; from level 10 on neither the touch delegate nor the
  // per-frame check is installed.
  if (heroLevel() <= 9) armIdleGuide();
  g->network().RegisterTimedEvent(
      0, [] { shareApp::getShareAppInstance()->captureScreen(); }, "");
}

// Stops the hub's own ticks and detaches it from the touch dispatcher before the base class leaves
// the stage.
void GameMainLayer::onExit() {
  unschedule(schedule_selector(GameMainLayer::updateNoAction));
  unschedule(schedule_selector(GameMainLayer::updateFightValue));
  unschedule(schedule_selector(GameMainLayer::updateFlog));
  Global::sharedGlobal()->statBehaviorEx(1, 80);
  // Kept in a static member, so the menu's scroll position outlives this hub. It must be read
  // while the menu layer is still attached, since the view is found through the hub's children.
  if (engine::ScrollView* view = menuScrollView(this)) GameMenuLayer::MENU_PANE_OFFSET = view->getContentOffset();
  // Undoes the addTargetedDelegate of armIdleGuide. The dispatcher belongs to the director and
  // outlives the hub, so it must not keep pointing at it.
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

// -- background and fog

void GameMainLayer::createBG() {
  const float scale = Global::sharedGlobal()->getGlobalCharacterScaleFactor();
  engine::Sprite* bg = engine::Sprite::create("GameMainLayer/GameBG.png");
  if (bg) {
    bg->setScale(scale);
    Layout(bg, kAnchorBottom, this, kAnchorBottom, engine::Point(0, 0), true);
    addChild(bg, -1, kBackgroundTag);
    addLittleSprite(bg);
  }
  // Two copies of the fog picture stand edge to edge, at 0 and at one scaled width, so that
  // updateFlog can move them endlessly without a gap. If either is missing, updateFlog does
  // nothing.
  for (int k = 0; k < 2; ++k) {
    m_fog[k] = engine::Sprite::create("GameMainLayer/flog.png");
    if (!m_fog[k]) continue;
    m_fog[k]->setAnchorPoint(engine::Point(0, 0));
    m_fog[k]->setScale(scale);
    m_fog[k]->setPosition(engine::Point(k * kFogWidth * scale, 0));
    addChild(m_fog[k], 201);
  }
  schedule(schedule_selector(GameMainLayer::updateFlog), 0.01f);
}

// Places decorations described by the config texts 5029 to 5038. Each needs exactly seven fields
// parted by semicolons: an on switch, skeleton file, atlas file, x, y, draw order and scale. For
// example "1;a.json;a.atlas;120;80;2;0.5" stands at (120, 80) with order 2 at half size. Another
// field count, or a first field other than "1", skips the entry.
void GameMainLayer::addLittleSprite(engine::Node* background) {
  for (int key = 5029; key <= 5038; ++key) {
    const std::vector<std::string> f = split(config(key), ';');
    if (f.size() != 7 || f[0] != "1") continue;
    SpineAnimation* anim = SpineAnimation::create(f[1].c_str(), f[2].c_str(), "");
    if (!anim) continue;
    anim->PlayAnimation("animation", true);
    anim->setAnchorPoint(engine::Point(0.5f, 0.5f));
    anim->setScale(static_cast<float>(std::atof(f[6].c_str())));
    anim->setPosition(
        engine::Point(static_cast<float>(std::atof(f[3].c_str())), static_cast<float>(std::atof(f[4].c_str()))));
    // A child of the background, so its position is in the background's own coordinates and its
    // size is multiplied by the background's scale.
    background->addChild(anim, static_cast<int>(std::atof(f[5].c_str())));
  }
}

// Drifts the fog to the right at 50 units a second. A strip that passes one width w jumps back by
// two, to the left of the other. With w = 1000, a strip at 1000.5 goes to -999.5 while the other
// stands at 0.5, so the pair covers the same stretch again.
void GameMainLayer::updateFlog(float dt) {
  if (!m_fog[0] || !m_fog[1]) return;
  const float w = kFogWidth * Global::sharedGlobal()->getGlobalCharacterScaleFactor();
  float x1 = m_fog[0]->getPositionX() + dt * 50;
  float x2 = m_fog[1]->getPositionX() + dt * 50;
  if (x1 > w) x1 -= 2 * w;
  if (x2 > w) x2 -= 2 * w;
  // Keeps m_fog[0] as the strip on the right. The left one is then placed exactly one width behind
  // it instead of at its own sum, so rounding cannot open a seam between them over time.
  if (x1 < x2) {
    std::swap(m_fog[0], m_fog[1]);
    x1 = x2;
  }
  m_fog[0]->setPositionX(x1);
  m_fog[1]->setPositionX(x1 - w);
}

// -- top menu

void GameMainLayer::createTopButton() {
  // Looks up a button, binds it and returns it, or null if the template lacks it; the members set
  // from it may therefore be null and are tested where they are used. A tag of -1 leaves the
  // item's own tag alone.
  auto bind = [this](ConfigurableNode* layout, const char* name, Handler handler, int tag) {
    engine::MenuItem* item = control<engine::MenuItem>(layout, name);
    if (!item) return item;
    bindTap(item, this, handler);
    if (tag >= 0) item->setTag(tag);
    return item;
  };
  // Tags 0, 1 and 3 choose the screen in OnPetOrEquip, which serves three buttons. Changing a tag
  // here means changing the switch there.
  m_petBtn = bind(m_topMenu, "petBtn", &GameMainLayer::OnPetOrEquip, 0);
  m_equipBtn = bind(m_topMenu, "equipBtn", &GameMainLayer::OnPetOrEquip, 1);
  bind(m_topMenu, "achBtn", &GameMainLayer::OnPetOrEquip, 3);
  m_activityBtn = bind(m_topMenu, "activityBtn", &GameMainLayer::OnBtnActivity, 10);
  bind(m_topMenu, "teamBtn", &GameMainLayer::onBtnTeam, -1);
  m_bagBtn = bind(m_topMenu, "packetBtn", &GameMainLayer::onBtnBag, -1);
  bind(m_topMenu, "socialBtn", &GameMainLayer::onBtnSocial, 8);
  m_mailBtn = bind(m_topMenu, "emailBtn", &GameMainLayer::onBtnMail, 9);
  m_firstChargeBtn =
      dynamic_cast<engine::MenuItemSprite*>(bind(m_topActivity, "firstChargeBtn", &GameMainLayer::onFirstRecharge, -1));
  m_wonderfulBtn = bind(m_topActivity, "wonderfulBtn", &GameMainLayer::onWonderfulActivity, -1);
  bind(m_topActivity, "levelPrizeBtn", &GameMainLayer::OnBtnLevelPrize, -1);
  bind(m_topActivity, "trialBtn", &GameMainLayer::OnBtnTrial, -1);
  bind(m_topActivity, "openServerActivityBtn", &GameMainLayer::onBtnOpenServerActivity, -1);

  if (m_firstChargeBtn) {
    // A bare node with a fixed size serves as the button's picture, so the item has a definite tap
    // area of 122 by 122 whatever the animation's extent. The animation stands at the middle of
    // its lower edge, 61 being half of 122. updateSpecialActivityLayout replaces this picture
    // later.
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(engine::Size(122, 122));
    if (SpineAnimation* anim = SpineAnimation::create("ShouChongQieTu.json", "actor/shouchongdali.atlas", "")) {
      anim->setPosition(engine::Point(61, 0));
      anim->PlayAnimation("animation", true);
      holder->addChild(anim);
    }
    m_firstChargeBtn->setNormalImage(holder);
  }
}

void GameMainLayer::OnPetOrEquip(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  switch (item->getTag()) {
    case 0: replaceWith(navigator().scene(ScreenId::PetList, {0})); break;
    case 1: replaceWith(navigator().scene(ScreenId::Equip, {0})); break;
    case 3: replaceWith(navigator().scene(ScreenId::Achievement)); break;
    default: break;
  }
}

// Keeps at most one overlay: if one is already a child, it is made visible again and not rebuilt.
// The sender is ignored, so other code in the hub can call this with null.
void GameMainLayer::OnBtnActivity(engine::Object*) {
  if (engine::Node* shown = getChildByTag(kActivityTag)) {
    shown->setVisible(true);
    return;
  }
  engine::Node* activity = navigator().open(ScreenId::ActivityMain);
  if (!activity) return;
  Layout(activity, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(activity, 10000, kActivityTag);
  Global::sharedGlobal()->statBehaviorEx(1, 104);
}

void GameMainLayer::onBtnSocial(engine::Object*) {
  socialService().setSocialAction(0);
  replaceWith(navigator().scene(ScreenId::Social, {-1}));
}

void GameMainLayer::onBtnMail(engine::Object*) { replaceWith(navigator().scene(ScreenId::Mail)); }
void GameMainLayer::onBtnTeam(engine::Object* sender) { MenuPanelCallback::shared()->onTeam(sender); }
void GameMainLayer::onBtnBag(engine::Object* sender) { MenuPanelCallback::shared()->onBag(sender); }

void GameMainLayer::onFirstRecharge(engine::Object*) {
  if (engine::Scene* scene = runningScene())
    if (engine::Node* layer = navigator().open(ScreenId::FirstRecharge)) scene->addChild(layer);
}

void GameMainLayer::onRecharge(engine::Object*) { replaceWith(navigator().scene(ScreenId::ShopBuyDiamond, {0})); }
void GameMainLayer::onVIP(engine::Object*) { replaceWith(navigator().scene(ScreenId::ShopBuyDiamond, {1})); }
void GameMainLayer::onWonderfulActivity(engine::Object*) {
  replaceWith(navigator().scene(ScreenId::WonderfulActivity));
}

void GameMainLayer::OnBtnLevelPrize(engine::Object*) {
  engine::Scene* scene = runningScene();
  engine::Node* layer = scene ? navigator().open(ScreenId::LevelPrize) : nullptr;
  if (!layer) return;
  Layout(layer, kAnchorCenter, scene, kAnchorCenter, engine::Point(0, 0), true);
  scene->addChild(layer);
}

// While a guide runs (its id is not -1), the trial opens only for the guide types 1022, 1024 and
// 1025. During the lottery guide, type 1029, a tap does nothing, so the player cannot wander off
// the guided path.
void GameMainLayer::OnBtnTrial(engine::Object*) {
  const int type = areaLinks().guide()->getCurGuideType();
  const bool guide = areaLinks().guide()->getCurGuideId() != -1;
  if (guide && type != 1022 && type != 1024 && type != 1025) return;
  engine::Scene* scene = runningScene();
  if (engine::Node* layer = scene ? navigator().open(ScreenId::Trial) : nullptr) scene->addChild(layer, 0, kTrialTag);
}

void GameMainLayer::onBtnOpenServerActivity(engine::Object*) { navigator().open(ScreenId::OpenServerActivity); }

// A delay of 0 moves the opening to a scheduler tick, outside the network reply that asks for it.
void GameMainLayer::OpenTrialLayerAction() { scheduleOnce(schedule_selector(GameMainLayer::delayedTrial), 0); }
void GameMainLayer::delayedTrial(float) { OnBtnTrial(nullptr); }

void GameMainLayer::OpenEatPeachAction() { scheduleOnce(schedule_selector(GameMainLayer::delayedPeach), 0.2f); }
void GameMainLayer::delayedPeach(float) {
  OnBtnActivity(nullptr);
  // Looked up again by tag, because OnBtnActivity reports nothing and the overlay may have failed
  // to open.
  if (engine::Node* activity = getChildByTag(kActivityTag)) activityService().openPeachFeast(activity);
}

// -- the user-info reply

void GameMainLayer::onUserInfo() {
  bindTap(control<engine::MenuItem>(m_topMenu, "chatBtn"), this, &GameMainLayer::OnBtnChat);
  CGamePlay* play = CGamePlay::getInstance();
  play->updateStuntmanLockState();
  play->initUseInfo();
  play->initSuitGroup();
  createFightPower();

  if (CharInfoLayer* bar = CharInfoLayer::create()) {
    bar->refresh();
    bar->setVisible(m_bUIVisible);
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 202, kStatusBarTag);

    // The VIP badge hangs under the status bar's experience bar, left of the
    // special-activity row.
    engine::Sprite* badge = engine::Sprite::create("GameMainLayer/vip.png");
    if (badge) {
      if (engine::Sprite* letters = engine::Sprite::create("GameMainLayer/vips.png")) {
        Layout(letters, kAnchorLeft, badge, kAnchorLeft, engine::Point(15, -6), true);
        badge->addChild(letters);
      }
      const std::string vip = std::to_string(play->m_userInfo.heroinfo().vip());
      // The digits are cut from a strip of 21 by 25 cells that starts at '0', so the text may hold
      // digits only; the VIP level is a plain number, which satisfies this.
      if (engine::LabelAtlas* level = engine::LabelAtlas::create(vip.c_str(), "fonts/vip_font.png", 21, 25, '0')) {
        level->setAnchorPoint(engine::Point(0.5f, 0.5f));
        const engine::Size b = badge->getContentSize();
        level->setPosition(engine::Point(b.width + 35, b.height / 2 - 6));
        badge->addChild(level);
      }
      engine::MenuItemSprite* item = engine::MenuItemSprite::create(badge, nullptr);
      bindTap(item, this, &GameMainLayer::onVIP);
      item->setScale(0.9f);
      // The badge hangs under the experience bar when the status bar has one, and otherwise under
      // the status bar itself. It is a child of that holder, so it moves and hides with it.
      engine::Node* holder = bar->levelBar();
      if (!holder) holder = bar;
      Layout(item, kAnchorTop, holder, kAnchorBottom, engine::Point(-5, 0), true);
      engine::Menu* menu = engine::Menu::createWithItem(item);
      menu->setPosition(engine::Point(0, 0));
      holder->addChild(menu);
    }
  }

  // Must be set before addCharInfo, which reads it as the number of open slots. The lottery guide
  // later uses the same value to tell open slots from locked ones.
  play->m_nUnlockedPartners = hub::figureSlotCount(heroLevel());
  addCharInfo();
  if (!play->m_bFriendListLoaded) socialService().fetchFriendList();
  // A hero that still has to be renamed gets the dialog in place of the sign-in check. As guides,
  // sign-up and calendar are started from that check, they do not open on top of the rename
  // dialog.
  if (play->m_userInfo.ablemodifyname()) {
    if (engine::Node* rename = MergeNameLayer::create()) {
      // The dialog is a window-sized layer that centres its own children; a
      // layer stands by its corner unless told to honour its anchor.
      rename->ignoreAnchorPointForPosition(false);
      Layout(rename, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
      addChild(rename, 10004);
    }
  } else {
    scheduleOnce(schedule_selector(GameMainLayer::checkUserSignIn), 0.2f);
  }
}

// -- the figure row

void GameMainLayer::addCharInfo() {
  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::UserInfo& user = play->m_userInfo;
  const engine::Point spacing = parsePosition(config(2004).c_str());
  const float px = spacing.x;
  const int slots = play->m_nUnlockedPartners;
  const int n = slots <= 3 ? slots + 1 : slots;
  const float x0 = n * px * 0.5f;

  // Clears the row of an earlier call, which makes the method repeatable; otherwise figures would
  // double up and lookups by tag could find the old ones.
  removeChildByTag(CharacterNode::kHeroTag, true);
  for (int i = 0; i < 4; ++i) removeChildByTag(CharacterNode::kFirstPetTag + i, true);
  removeChildByTag(kPetMenuTag, true);

  if (engine::Node* model = battleService().heroFigure()) {
    if (CharacterNode* hero = CharacterNode::create(model, -1)) {
      hero->setVisible(m_bUIVisible);
      Layout(hero, kAnchorBottom, this, kAnchorBottom, engine::Point(x0, m_baseline), true);
      addChild(hero, 200, CharacterNode::kHeroTag);
      if (SpineAnimation* skeleton = hub::figureSkeleton(model)) updateCharacterEffect(skeleton, user.heroinfo());
    }
  }
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setVisible(m_bUIVisible);
  addChild(menu, 100, kPetMenuTag);

  // A place is filled in one of three ways: a pet's figure, a blinking add button for an open
  // slot, or a button with a lock text. A pet whose figure cannot be made leaves its place empty,
  // and the others keep their positions.
  for (int i = 0; i < n; ++i) {
    const engine::Point offset(x0 - (i + 1) * px, m_baseline);
    if (i < user.petinfo_size()) {
      engine::Node* figure = battleService().createFigure(static_cast<int>(user.petinfo(i).avatarid()));
      CharacterNode* node = figure ? CharacterNode::create(figure, i) : nullptr;
      if (!node) continue;
      node->setVisible(m_bUIVisible);
      Layout(node, kAnchorBottom, this, kAnchorBottom, offset, true);
      // The order falls with the slot, from 199 down, so each figure stands behind the one to its
      // right and the hero at 200 stands in front.
      addChild(node, 199 - i, CharacterNode::kFirstPetTag + i);
      if (SpineAnimation* skeleton = hub::figureSkeleton(figure)) {
        // Hidden until its action first runs, which shows it and starts the "wait" animation
        // together, so the figure is not seen in an unanimated pose. The raw pointer in the
        // closure is valid because the action belongs to the skeleton itself.
        skeleton->setVisible(false);
        skeleton->runAction(engine::Sequence::create(
            engine::Show::create(), engine::CallFunc::create([skeleton] { skeleton->PlayAnimation("wait", true); }),
            nullptr));
      }
      continue;
    }
    engine::MenuItemImage* add = engine::MenuItemImage::create("GameMainLayer/PetAdd.png", "GameMainLayer/PetAdd.png");
    if (!add) continue;
    bindTap(add, this, &GameMainLayer::showPetInfo);
    // The tag carries the slot: showPetInfo subtracts 5 from it, and GameMainLayerGuideByOnEnter
    // searches the range from kFirstAddPetTag to kLastAddPetTag. The three places must agree.
    add->setTag(6 + i);
    Layout(add, kAnchorBottom, this, kAnchorBottom, engine::Point(offset.x, m_baseline - 15), true);
    menu->addChild(add);
    if (i < slots) {
      // Two pictures of 0.2 seconds each, played forward and then in reverse. The same picture
      // meets itself at each turn, so each one stays for 0.4 seconds and a full cycle takes 0.8.
      engine::Animation* blink = engine::Animation::create();
      for (const char* file : {"GameMainLayer/PetAdd.png", "GameMainLayer/PetAdd1.png"})
        if (engine::Sprite* s = engine::Sprite::create(file)) blink->addFrame(s->displayFrame());
      blink->setDelayPerUnit(0.2f);
      if (auto* picture = dynamic_cast<engine::Sprite*>(add->getNormalImage())) {
        engine::Animate* forward = engine::Animate::create(blink);
        picture->runAction(
            engine::RepeatForever::create(engine::Sequence::create(forward, forward->reverse(), nullptr)));
      }
    } else {
      // Takes back the tap bound above, so a locked slot does not react. The lock text is filled
      // from config 2031 + i, so the third place (i = 2) reads 2033.
      add->setCallback(nullptr);
      const std::string text = formatDictionaryText(2154, {configInt(2031 + i)});
      engine::LabelTTF* lock = engine::LabelTTF::create(text.c_str(), getDefaultFont(), 20);
      Layout(lock, kAnchorCenter, add, kAnchorCenter, engine::Point(-21, -22), true);
      add->addChild(lock);
    }
  }
}

void GameMainLayer::showPetInfo(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // Slots count from 1 on the line-up screen: the first add button has tag 6 and passes 1, the
  // fourth has tag 9 and passes 4.
  replaceWith(navigator().scene(ScreenId::PetLineup,
                                ScreenArgs{item->getTag() - 5, 0}.withUser(CGamePlay::getInstance()->m_userInfo)));
}

// -- fight power and the bottom bar

void GameMainLayer::applyBottomBar(bool shown) {
  if (!m_topMenu) return;
  engine::Node* bar = control<engine::Node>(m_topMenu, "bottomBgBg");
  const float height = bar ? bar->getContentSize().height : 0;
  m_topMenu->setVar("bottomBgBg.offset", shown ? std::string("0, 0") : "0, -" + ToString(height));
  m_topMenu->refresh();
}

// Puts the button on the bar's upper edge and not inside it, so it stays within reach when the bar
// is shifted down and can bring the bar back.
void GameMainLayer::layFightPowerButton() {
  engine::Node* bar = control<engine::Node>(m_topMenu, "bottomBgBg");
  if (!bar || !m_fightButton) return;
  Layout(m_fightButton, kAnchorBottomLeft, bar, kAnchorTopLeft, engine::Point(0, -10), true);
}

// The flag lives in Global, so the player's choice holds when another hub is built.
bool GameMainLayer::bottomBarHidden() const { return !Global::sharedGlobal()->m_bMenuBarShown; }

// Creates the fight-power button once and its number anew on each call, and decides whether the
// number has to count up or down to the current total of the hero and the pets.
void GameMainLayer::createFightPower() {
  Global* g = Global::sharedGlobal();
  applyBottomBar(g->m_bMenuBarShown);
  engine::Node* bar = control<engine::Node>(m_topMenu, "bottomBgBg");
  // The bar owns the button through its menu, so a second call finds m_fightButton set and keeps
  // it; just the number label is rebuilt.
  if (bar && !m_fightButton) {
    m_fightButton = engine::MenuItemImage::create("GameMainLayer/fight_bg.png", "GameMainLayer/fight_bg.png");
    if (m_fightButton) {
      bindTap(m_fightButton, this, &GameMainLayer::onBtnFightPower);
      if (engine::Sprite* letters = engine::Sprite::create("GameMainLayer/fight_letter.png")) {
        Layout(letters, kAnchorBottomLeft, m_fightButton, kAnchorBottomLeft, engine::Point(20, 0), true);
        m_fightButton->addChild(letters, 1);
        if (engine::ParticleSystemQuad* sparks = engine::ParticleSystemQuad::create("effect/dazhandouli.plist")) {
          if (engine::Sprite* texture = engine::Sprite::create("effect/shouchou.png"))
            sparks->setTexture(texture->getTexture());
          sparks->setPosition(engine::Point(letters->getContentSize().width / 2, 0));
          letters->addChild(sparks, -1);
        }
      }
      engine::Menu* menu = engine::Menu::createWithItem(m_fightButton);
      menu->setPosition(engine::Point(0, 0));
      bar->addChild(menu);
      layFightPowerButton();
    }
  }

  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  // An absent attribute reads -1; it counts as no power.
  auto power = [](const DataContract::CreatureBaseInfo& c) {
    return std::max(0, truncToInt(getAttribute(c.attributes(), DataContract::Power)));
  };
  int value = power(user.heroinfo());
  for (const auto& pet : user.petinfo()) value += power(pet);
  CGamePlay* play = CGamePlay::getInstance();
  // -1 means no total has been shown yet, so the number appears at once without counting.
  // Otherwise the display starts from the last total: with 1200 before and 1450 now, it shows 1200
  // and has a difference of 250 to work off.
  if (play->m_nLastFightPower == -1) {
    m_nFightValue = value;
    m_nFightDiff = 0;
  } else {
    m_nFightValue = play->m_nLastFightPower;
    m_nFightDiff = value - play->m_nLastFightPower;
  }
  // Remembers where the count starts, because m_nFightValue and m_nFightDiff both change with each
  // tick and the floating label needs the whole change at the end.
  m_nFightBefore = m_nFightValue;
  // Stored now and not when the count ends, so leaving the hub halfway does not make the next hub
  // show the same change again.
  play->m_nLastFightPower = value;

  if (!m_fightButton) return;
  if (m_fightLabel) m_fightLabel->removeFromParent();
  m_fightLabel = LabelAtlas::create(std::to_string(m_nFightValue), "fonts/fight_value_font.plist");
  if (m_fightLabel) {
    Layout(m_fightLabel, kAnchorLeft, m_fightButton, kAnchorLeft, engine::Point(150, -3), true);
    m_fightButton->addChild(m_fightLabel, 1);
  }
  if (m_nFightDiff != 0) schedule(schedule_selector(GameMainLayer::updateFightValue), 0.02f);
}

void GameMainLayer::updateFightValue(float) {
  const long long step = hub::fightPowerStep(m_nFightDiff);
  if (m_nFightDiff > 0) {
    m_nFightDiff -= static_cast<int>(step);
    m_nFightValue += static_cast<int>(step);
  } else if (m_nFightDiff < 0) {
    m_nFightDiff += static_cast<int>(step);
    m_nFightValue -= static_cast<int>(step);
  }
  if (m_fightLabel) m_fightLabel->setString(std::to_string(m_nFightValue));
  if (m_nFightDiff != 0) return;
  unschedule(schedule_selector(GameMainLayer::updateFightValue));
  // The whole change is nonzero here, as the tick is scheduled only for a nonzero difference. The
  // sign is written by the format, so a loss is negated first: -30 prints as "-30" and picks the
  // font named in config 1018.
  const int change = m_nFightValue - m_nFightBefore;
  char text[32];
  std::snprintf(text, sizeof text, change >= 1 ? "+%d" : "-%d", change >= 1 ? change : -change);
  const std::string font = config(change >= 1 ? 1020 : 1018);
  engine::LabelBMFont* label = font.empty() ? nullptr : engine::LabelBMFont::create(text, font.c_str());
  if (!label || !m_fightButton) return;
  label->setTag(kChangeLabelTag);
  if (m_fightLabel) Layout(label, kAnchorBottom, m_fightLabel, kAnchorTop, engine::Point(10, 0), false);
  m_fightButton->addChild(label, 1000);
  // The label floats up by 10 in one second and then removes itself, so no pointer to it is kept.
  label->runAction(engine::Sequence::create(engine::MoveBy::create(1.0f, engine::Point(0, 10)),
                                            engine::RemoveSelf::create(true), nullptr));
}

void GameMainLayer::onBtnFightPower(engine::Object*) {
  Global* g = Global::sharedGlobal();
  g->m_bMenuBarShown = !g->m_bMenuBarShown;
  // The bar is moved first, since the button's position is worked out from where the bar stands.
  applyBottomBar(g->m_bMenuBarShown);
  layFightPowerButton();
}

// -- special activities

void GameMainLayer::updateSpecialActivityLayout() {
  if (m_openServiceTime == 0 || !m_topActivity) return;
  CGamePlay* play = CGamePlay::getInstance();
  bool firstChargeDone = false;
  for (const auto& item : play->m_specialActivities.achlist())
    if (item.achid() == 70000 && item.groupfinished()) firstChargeDone = true;
  bool triple = false;
  if (firstChargeDone) {
    // A bit mask with one bit per package bought. With a value of 5 (binary 101), packages 0 and 2
    // are taken, so an android row with id 1 and a nonzero first-charge ratio still sets triple.
    const uint32_t bought = play->m_userInfo.heroinfo().purchaseperpackage();
    if (const auto& table = Global::sharedGlobal()->m_pDefrayalTable) {
      for (const auto& [id, row] : table->records) {
        if (row->Tag != "android" || row->FirstChargeRatio == 0) continue;
        // Ids outside 0 to 31 count as not bought. The range test must come first, because
        // shifting a 32-bit value by such an amount is undefined.
        if (id < 0 || id >= 32 || !(bought & (1u << id))) triple = true;
      }
    }
  }

  // The last visible button so far, which the next one is placed beside. Hidden buttons are not
  // recorded here, so the row closes up: without the open-server button, the wonderful button
  // follows the first-charge button directly.
  engine::Node* previous = nullptr;
  if (m_firstChargeBtn) {
    m_firstChargeBtn->setVisible(true);
    if (SpineAnimation* anim = SpineAnimation::create("shouchongdonghua.json", "actor/shouchongdonghua.atlas", "")) {
      engine::Node* holder = engine::Node::create();
      holder->setContentSize(anim->boundingBox().size);
      anim->setPosition(engine::Point(holder->getContentSize().width / 2, holder->getContentSize().height / 2 - 55));
      anim->PlayAnimation(!firstChargeDone ? "shouchong" : triple ? "sanbei" : "chongzhi", true);
      holder->addChild(anim);
      m_firstChargeBtn->setNormalImage(holder);
    }
    const char* selected = !firstChargeDone ? "GameMainLayer/shouchong_s.png"
                           : triple         ? "GameMainLayer/sanbeichongzhi.png"
                                            : "GameMainLayer/chongzhi.png";
    if (engine::Sprite* s = engine::Sprite::create(selected)) m_firstChargeBtn->setSelectedImage(s);
    // The action follows the state: the first-recharge layer until the first charge is done, the
    // diamond shop after that. This replaces the binding made in createTopButton.
    bindTap(m_firstChargeBtn, this, firstChargeDone ? &GameMainLayer::onRecharge : &GameMainLayer::onFirstRecharge);
    // Laid out after the pictures are exchanged, since the new holder takes its size from the
    // animation and may differ from the old one.
    Layout(m_firstChargeBtn, kAnchorTopLeft, m_topActivity, kAnchorTopLeft,
           m_topActivity->getOriginOffsetByName("firstChargeBtn"), true);
    previous = m_firstChargeBtn;
  }
  // Sets a button to the right of the previous visible one, lower edges level. With nothing before
  // it, the button keeps the place its template gave it. The node is returned even if it was not
  // moved, so the caller can set its visibility.
  auto place = [&](const char* name, const engine::Point& offset) {
    engine::Node* node = control<engine::Node>(m_topActivity, name);
    if (node && previous) Layout(node, kAnchorBottomLeft, previous, kAnchorBottomRight, offset, false);
    return node;
  };

  if (engine::Node* open =
          place("openServerActivityBtn", m_topActivity->getOriginOffsetByName("openServerActivityBtn"))) {
    const int64_t now = Global::sharedGlobal()->m_nServerTime;
    const tables::ActivityTableRecord* row = findRow(GameTables::current().activities, 1004);
    const int64_t days = row ? std::atoi(row->Days.c_str()) : 0;
    // Shown from the opening second until a number of days later, both ends included; 7 days make
    // 604800 seconds. The comparison uses the server's time, so the device clock has no influence.
    // Without a table row, days is 0 and the button shows at the opening second alone.
    const bool shown = m_openServiceTime != 0 && m_openServiceTime != -1 && now >= m_openServiceTime &&
                       now <= m_openServiceTime + days * 86400;
    open->setVisible(shown);
    if (shown) previous = open;
  }
  if (engine::Node* wonderful = place("wonderfulBtn", engine::Point(20, 0))) {
    const bool shown = activityService().hasActivity();
    wonderful->setVisible(shown);
    if (shown) previous = wonderful;
  }
  engine::Node* prize = place("levelPrizeBtn", engine::Point(20, 0));
  if (prize) {
    prize->setVisible(true);
    previous = prize;
  }
  if (engine::Node* trial = place("trialBtn", engine::Point(20, 0))) trial->setVisible(true);
}

// -- sign-in

void GameMainLayer::checkUserSignIn(float) {
  if (!Global::serverProxy()) return;
  HubHandle self(this);
  Global::serverProxy()->GetSignInInfo(
      -1,
      [self](const DataContract::SignInInfoMsg& reply) {
        GameMainLayer* hub = self.get();
        if (!hub) return;
        CueService* cue = &gameCues();
        hub->refreshActivityBtnRedPoint();
        cue->RefreshBuildMenu();
        if (hub->m_wonderfulBtn && hub->m_wonderfulBtn->isVisible())
          cue->RefreshCueUI(hub->m_wonderfulBtn, 1014, 1, -1, 0.85f);
        if (auto* social = control<engine::Node>(hub->m_topMenu, "socialBtn"))
          cue->RefreshCueUI(social, 1002, 1, -1, 0.85f);
        if (auto* prize = control<engine::Node>(hub->m_topActivity, "levelPrizeBtn"))
          cue->RefreshCueUI(prize, 515, 1, -1, 0.85f);
        if (auto* trial = control<engine::Node>(hub->m_topActivity, "trialBtn"))
          cue->RefreshCueUI(trial, 1016, 1, -1, 0.85f);
        // True means a guide holds the screen. The cues are refreshed before this test, so they
        // are drawn even when a guide takes over.
        if (hub->GameMainLayerGuideByOnEnter()) return;
        if (heroLevel() < configInt(9200)) return;
        // Checked here: an award already taken today is not shown.
        if (reply.error() == DataContract::ERR_OK && reply.day() >= 0 && reply.day() <= 6) {
          replaceWith(navigator().scene(ScreenId::SignUp, ScreenArgs{reply.day(), 1}));
          return;
        }
        // An award already taken is the normal case on a second visit, so it gives no hint. Other
        // errors are shown, and in both cases the calendar is still tried.
        if (reply.error() != DataContract::ERR_OK && reply.error() != DataContract::ERR_AWARD_HAS_TAKEN)
          hint(reply.error());
        // An activity overlay that is about to reopen has the place, so the calendar stays closed.
        if (activityService().activityOverlayReopens()) return;
        if (heroLevel() < configInt(3209) || !Global::serverProxy()) return;
        Global::serverProxy()->GetMonthSignInInfo(1,
                                                  [self](const DataContract::MonthSignInInfoMsg& month) {
                                                    if (GameMainLayer* h = self.get())
                                                      h->onMonthSignIn(month.error(), month.day());
                                                  },
                                                  {});
      },
      {});
}

// Opens the calendar when this month still has prizes to collect: it finds the table row of the
// current month, counts the days with a usable prize and compares that with the days already
// signed.
void GameMainLayer::onMonthSignIn(int error, int day) {
  // Silent: the calendar opens only after a good answer.
  if (error != DataContract::ERR_OK) return;
  const auto& table = Global::sharedGlobal()->m_pMonthSignTable;
  if (!table) return;
  // The month is taken from the server's time and not from the device clock, so a wrongly set
  // device does not pick another month's row.
  const std::tm today = engine::Clock::localTime(static_cast<std::time_t>(Global::sharedGlobal()->m_nServerTime));
  for (const auto& [id, row] : table->records) {
    struct tm when = {};
    if (!ConvertStrToTm(row->MonthTime, when)) continue;
    if (when.tm_year != today.tm_year || when.tm_mon != today.tm_mon) continue;
    int prizeDays = 0;
    for (const auto& award : row->Award) {
      // Needed before substr(1), which throws on an empty string.
      if (award.AwardItems.empty()) continue;
      // The first character is dropped and the rest must have at least three parts between colons:
      // "a1:200:5" becomes "1:200:5" and counts, while "a1:200" does not.
      if (split(award.AwardItems.substr(1), ':').size() >= 3) ++prizeDays;
    }
    // Each prize day is used up: with 30 prize days, a day of 29 still opens the calendar and 30
    // does not. Months are unique by year and month here, so the search ends at the first match.
    if (day >= prizeDays) return;
    activityService().setActivityOverlayReopens(false);
    engine::Scene* scene = runningScene();
    if (engine::Node* calendar =
            scene ? navigator().open(ScreenId::ContinuousLoginReward, ScreenArgs{}.withFlag(true)) : nullptr) {
      Layout(calendar, kAnchorCenter, scene, kAnchorCenter, engine::Point(0, 0), true);
      scene->addChild(calendar, 1);
    }
    return;
  }
}

// Returns true when a guide holds the screen, which makes checkUserSignIn stop. With no guide
// running (-1) one may be started; a running guide counts as holding the screen, except that the
// lottery guide at its home step first has to find an item to point at.
bool GameMainLayer::GameMainLayerGuideByOnEnter() {
  GuideService* guide = areaLinks().guide();
  if (guide->getCurGuideId() == -1) return guide->TryGuideStart();
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType != kLotteryGuide || running.step != kLotteryGuideHomeStep) return true;
  // Only the item of an open slot takes a tap: a locked slot's item has no
  // action, and an arrow on it would hold the player under the overlay.
  engine::Node* menu = getChildByTag(kPetMenuTag);
  const int openSlots = CGamePlay::getInstance()->m_nUnlockedPartners;
  // Limits the search to open slots. With 2 open slots, last is 7 and tags 6 and 7 are tried; with
  // none, last is 5 and the loop does not run.
  const int last = std::min(kLastAddPetTag, kFirstAddPetTag + openSlots - 1);
  engine::Node* item = nullptr;
  for (int tag = kFirstAddPetTag; menu && !item && tag <= last; ++tag) item = menu->getChildByTag(tag);
  // Slots with a pet have no add button, so nothing is found once each open slot is filled. The
  // guide then has no target, and false lets the sign-in chain go on.
  if (!item) return false;
  GuideDate step = guideArrowStep(running, item, engine::Point(1, 0));
  // The guide goes on at step 35, so the home step is not matched again when the hub is next
  // entered with this guide.
  step.step = kLotteryGuideHomeStep + 1;
  guide->GuideStart(this, item, step, true);
  return true;
}

// -- mail

void GameMainLayer::updateMailUI() {
  if (!m_mailBtn || !Global::serverProxy()) return;
  HubHandle self(this);
  Global::serverProxy()->RecieveMail(0,
                                     [self](const DataContract::MailListMsg& reply) {
                                       if (GameMainLayer* hub = self.get()) hub->onMailList(&reply);
                                     },
                                     {});
}

// The argument must point to a MailListMsg, since the cast cannot check it. It is read during the
// call only, which is why updateMailUI can pass the address of the reply it was given.
void GameMainLayer::onMailList(const void* data) {
  const auto& reply = *static_cast<const DataContract::MailListMsg*>(data);
  // Silent: a failed fetch leaves the mail button and the mail as they were.
  if (reply.error() != DataContract::ERR_OK) return;
  if (m_mailBtn) {
    m_mailBtn->setVisible(true);
    m_mailBtn->setEnabled(true);
  }
  Global* g = Global::sharedGlobal();
  // The mailbox is rebuilt from the reply, so it has to be emptied first or each fetch would add
  // the same mails again.
  g->m_mailBox.Clear();
  DataContract::MailOperations deletes;
  for (const DataContract::Email& mail : reply.mails().mails()) {
    // Mail from a blacklisted sender is neither stored nor counted as unread. Its id is collected
    // instead, and the deletions go to the server together in one request after the loop.
    if (filterBlacklist(mail.sendername())) {
      DataContract::MailOperationItem* op = deletes.add_ops();
      op->set_op(DataContract::Delete);
      op->set_id(mail.id());
      continue;
    }
    if (mail.tag() == 3) g->resetNetMask(static_cast<DataContract::NetMask>(1));
    *g->m_mailBox.add_mails() = mail;
  }
  if (deletes.ops_size() > 0 && Global::serverProxy())
    Global::serverProxy()->ProcessMail(deletes, [](const DataContract::ErrorCodes&) {}, {});
  int unread = 0;
  for (const auto& mail : g->m_mailBox.mails())
    if (mail.readed() == 0) ++unread;
  engine::Node* tip = control<engine::Node>(m_topMenu, "emailRedTip");
  if (unread > 0) {
    playSoundEffect(9);
    if (tip) tip->setVisible(true);
    // The number is held at 99 to fit the tip, so 120 unread mails read "99".
    if (auto* label = control<engine::LabelTTF>(m_topMenu, "lable1"))
      label->setString(std::to_string(std::min(unread, 99)).c_str());
  } else if (tip) {
    tip->setVisible(false);
  }
}

// Draws the mail count in a bitmap font on the red tip. This takes the place of the text label
// that onMailList fills, so that label is hidden here to keep two numbers from overlapping.
void GameMainLayer::refreshMailRedTip(int count) {
  recordScreenCall("GameMainLayer::refreshMailRedTip " + std::to_string(count));
  engine::Node* tip = control<engine::Node>(m_topMenu, "emailRedTip");
  if (!tip) return;
  // The old number goes before any early return, so it cannot remain under a new one or reappear
  // when the tip is next shown.
  tip->removeChildByTag(20011, true);
  engine::Node* mail = control<engine::Node>(m_topMenu, "emailBtn");
  if (count < 1 || !mail || !mail->isVisible()) {
    tip->setVisible(false);
    return;
  }
  tip->setVisible(true);
  if (auto* label = control<engine::LabelTTF>(m_topMenu, "lable1")) {
    label->setString(std::to_string(count).c_str());
    label->setVisible(false);
  }
  const std::string text = std::to_string(count);
  // Two digits or more use the smaller font so they fit the tip: 9 is drawn with numbers-24 and 10
  // with numbers-22.
  engine::LabelBMFont* number =
      engine::LabelBMFont::create(text.c_str(), count > 9 ? "fonts/numbers-22.fnt" : "fonts/numbers-24.fnt");
  if (!number) return;
  Layout(number, kAnchorCenter, tip, kAnchorCenter, gameCues().getGameCueNumberOffset(count), true);
  tip->addChild(number, 1, 20011);
}

// The tip follows the button: it stays hidden while the achievement button is hidden or absent,
// whatever the count.
void GameMainLayer::reAchRedTip(int count) {
  engine::Node* tip = control<engine::Node>(m_topMenu, "achRedTip");
  engine::Node* button = control<engine::Node>(m_topMenu, "achBtn");
  if (tip) tip->setVisible(count > 0 && button && button->isVisible());
}

// Redraws the cue on one button. For the types 2003 and 2004 the cue depends on what the user can
// afford, so shop 5 or 6 is counted again first and a cue is pushed if one entry is affordable.
// Other types are drawn from the cues already held. A null node, from a button missing in the
// template, is ignored.
void GameMainLayer::refrestBtnRedPoint(int cueType, engine::Node* node) {
  if (!node) return;
  CueService* cue = &gameCues();
  if (cueType == 2003 || cueType == 2004) {
    const int shop = cueType == 2003 ? 5 : 6;
    calculateShopExchangeAvailable(shop);
    bool any = false;
    for (const auto& [id, count] : Global::sharedGlobal()->m_mapShopAffordable[shop])
      if (count > 0) any = true;
    if (any) cue->PushCue(false, cueType, 1, -1, false);
  }
  cue->RefreshCueUI(node, cueType, 1, -1, 0.85f);
}

void GameMainLayer::refrestMeumRedPoint() {
  refrestBtnRedPoint(2003, m_petBtn);
  refrestBtnRedPoint(2004, m_equipBtn);
  refrestBtnRedPoint(1001, m_activityBtn);
}

void GameMainLayer::refreshActivityBtnRedPoint() { refrestBtnRedPoint(1001, m_activityBtn); }

// -- back key

void GameMainLayer::keyBackClicked() {
  Global* g = Global::sharedGlobal();
  engine::Scene* scene = runningScene();
  if (areaLinks().guide()->isNewUserGuide() || !scene) return;
  if ((g->m_pWaitingLayer && g->m_pWaitingLayer->getParent()) || (g->m_pNetDialog && g->m_pNetDialog->getParent()))
    return;
  if (scene->getTemporaryBlockingLayer()) return;
  // The rename dialog is a dialog too, and one that claims every touch
  // before the quit dialog's: a quit dialog under it could never be
  // answered.
  for (engine::Node* child : getChildren())
    if (dynamic_cast<MergeNameLayer*>(child)) return;
  // The quit dialog keeps a blocker of its own rather than the scene's slot:
  // while it is shown a second press does nothing.
  Dialog* shown = m_quitDialog.alive();
  if (shown && shown->getParent() == scene) return;
  if (shown) shown->removeFromParent();
  m_quitDialog.reset();
  const std::string text = dictionaryText(kQuitQuestionText);
  Dialog* dialog = Dialog::createWithParams(1, text.c_str(), this, menu_selector(GameMainLayer::onConfirmQuit),
                                            engine::Size(0, 0), nullptr, -1000);
  if (!dialog) return;
  scene->addChild(dialog, 1000000);
  m_quitDialog = engine::NodeHandle<Dialog>(dialog);
}

void GameMainLayer::onConfirmQuit(engine::Object*) {
  SorviHelper::getInstance()->destroy();
  engine::Director::sharedDirector()->end();
}

// -- idle guide

void GameMainLayer::armIdleGuide() {
  if (m_idleGuideArmed) return;
  m_idleGuideArmed = true;
  // Registered without swallowing, and ccTouchBegan returns false, so the hub sees that a touch
  // happened but leaves it to the buttons.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -129, false);
  // Set before the check is scheduled, so that the idle time is counted from now and the arrow
  // does not come on the first frame.
  m_lastTouch = engine::Clock::nowSeconds();
  schedule(schedule_selector(GameMainLayer::updateNoAction));
}

bool GameMainLayer::ccTouchBegan(engine::Touch*, engine::Event*) {
  TrigerTouchEventForNoActionGuide();
  return false;
}

void GameMainLayer::TrigerTouchEventForNoActionGuide() {
  m_lastTouch = engine::Clock::nowSeconds();
  // Without an arrow the check is still scheduled, and the new time alone postpones it. With an
  // arrow the check has already stopped itself, so it must be started again below.
  if (!m_arrow) return;
  m_arrow->removeFromParent();
  // The hub's child list owns the sprite, so the pointer is cleared whenever the sprite is
  // removed; a stale one would be used at the next touch.
  m_arrow = nullptr;
  unschedule(schedule_selector(GameMainLayer::updateNoAction));
  schedule(schedule_selector(GameMainLayer::updateNoAction));
}

void GameMainLayer::updateNoAction(float) {
  if (engine::Clock::nowSeconds() - m_lastTouch < configInt(5002)) return;
  // Stops itself before showing the arrow, or the guide would be started again on each following
  // frame.
  unschedule(schedule_selector(GameMainLayer::updateNoAction));
  showDungeonGuide();
}

// Brings the dungeon button into view if needed and then points the arrow at it. Heights are taken
// in world coordinates, because the button sits inside a scrolling container and its own position
// does not tell whether it is on screen.
void GameMainLayer::showDungeonGuide() {
  engine::ScrollView* view = menuScrollView(this);
  engine::Node* button = view && view->getContainer() ? view->getContainer()->getChildByTag(kMenuPaneDungeon) : nullptr;
  if (!button) return;
  const engine::Point world = button->getParent()->convertToWorldSpace(button->getPosition());
  const float scale = button->getScale();
  const float bottom = world.y - button->getAnchorPoint().y * button->getContentSize().height * scale;
  const float top = bottom + button->getContentSize().height;
  const float height = engine::Director::sharedDirector()->getWinSize().height;
  // The distance to scroll, positive for up. A lower edge at -40 gives 140 and ends at 100; an
  // upper edge at 1300 on a screen 1280 high gives -30 and ends 10 below the top.
  float move = 0;
  if (bottom < 0)
    move = static_cast<float>(static_cast<int>(100 - bottom));
  else if (top > height)
    move = -static_cast<float>(static_cast<int>(top - height + 10));
  if (move == 0) {
    showDungeonGuideArrow();
    return;
  }
  const engine::Point offset = view->getContentOffset();
  // A steady 200 units a second, so 140 units take 0.7 seconds. The delay below uses the same
  // time, because the arrow's place is measured from the button and must wait until it is at rest.
  const float seconds = std::fabs(move) / 200;
  view->setContentOffsetInDuration(engine::Point(offset.x, offset.y + move), seconds);
  HubHandle self(this);
  runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::CallFunc::create([self] {
                                       if (GameMainLayer* hub = self.get()) hub->showDungeonGuideArrow();
                                     }),
                                     nullptr));
}

void GameMainLayer::showDungeonGuideArrow() {
  if (m_arrow) {
    m_arrow->removeFromParent();
    m_arrow = nullptr;
  }
  engine::ScrollView* view = menuScrollView(this);
  engine::Node* button = view && view->getContainer() ? view->getContainer()->getChildByTag(kMenuPaneDungeon) : nullptr;
  engine::Node* menuLayer = getChildByTag(kMenuLayerTag);
  if (!button || !menuLayer) return;
  const engine::Rect box = button->boundingBoxInWorld();
  m_arrow = engine::Sprite::create("CommonRes/guidearrow.png");
  if (!m_arrow) return;
  m_arrow->setAnchorPoint(engine::Point(1, 1));
  m_arrow->setRotation(-45);
  m_arrow->setPosition(convertToNodeSpace(engine::Point(box.getMinX() - 35, box.getMinY() + 30)));
  // The arrow is a child of the hub and not of the menu layer, so it must copy that layer's
  // visibility or it would point at a hidden menu.
  m_arrow->setVisible(menuLayer->isVisible());
  addChild(m_arrow, menuLayer->getZOrder() + 1);
  m_arrow->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Point(10, 10)),
                               engine::MoveBy::create(0.5f, engine::Point(-10, -10)), nullptr)));
}

// -- chat

void GameMainLayer::requireUpdateChat() {
  recordScreenCall("GameMainLayer::requireUpdateChat");
  if (m_bChatUpdatePending) return;
  m_bChatUpdatePending = true;
  scheduleOnce(schedule_selector(GameMainLayer::updataChat), 0);
}

void GameMainLayer::updataChat(float) {
  // Cleared before the redraw, so a request made during it is scheduled again and not lost.
  m_bChatUpdatePending = false;
  if (engine::Node* chat = getChildByTag(kChatWindowTag)) socialService().updateChatWindow(chat);
}

// Slides the chat window in from the left. The social service supplies the window, and it may
// still hang under an earlier parent, so the hub borrows it and does not rebuild it.
void GameMainLayer::OnBtnChat(engine::Object* sender) {
  engine::Node* chat = getChildByTag(kChatWindowTag);
  if (!chat) {
    chat = socialService().chatWindow();
    if (!chat) return;
    // Detached without cleanup, so the window keeps its actions and schedules while it changes
    // parents.
    if (chat->getParent()) chat->removeFromParentAndCleanup(false);
    addChild(chat, 203, kChatWindowTag);
  }
  // Puts the window fully outside the left edge on each opening, so the slide starts from the same
  // place even if the window is already a child. A window 600 wide then moves 630 to the right and
  // 30 back, which leaves its left edge on the screen's edge.
  Layout(chat, kAnchorBottomRight, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  HubHandle self(this);
  chat->runAction(engine::Sequence::create(
      engine::EaseIn::create(engine::MoveBy::create(0.3f, engine::Point(chat->getContentSize().width + 30, 0)), 4),
      engine::MoveBy::create(0.07f, engine::Point(-30, 0)), engine::CallFunc::create([self] {
        GameMainLayer* hub = self.get();
        if (!hub) return;
        // Found again by tag, because the window may have been taken away during the 0.37 seconds
        // of the slide.
        engine::Node* window = hub->getChildByTag(kChatWindowTag);
        if (!window) return;
        SocialService& social = socialService();
        social.chatWindowOpened(window);
        if (social.worldChatCue() && social.worldChannelButton(window)) hub->chatNodePushWorldChannelCue();
      }),
      nullptr));
  chat->setVisible(true);
  if (m_topMenu) m_topMenu->setVisible(false);
  socialService().chatWindowShown(chat);
  // The sender is the chat button, which hides while the window is open. A null sender, or one
  // that is not a node, is passed over.
  if (auto* node = dynamic_cast<engine::Node*>(sender)) node->setVisible(false);
  TDCCTalkingDataGA::onEvent("chat-open");
  if (engine::Node* activity = getChildByTag(kActivityTag)) activity->removeFromParent();
}

// Marks the world channel as having news. The flag is set even when no chat window is open;
// OnBtnChat reads it after the slide and calls this again to draw the dot.
void GameMainLayer::chatNodePushWorldChannelCue() {
  recordScreenCall("GameMainLayer::chatNodePushWorldChannelCue");
  SocialService& social = socialService();
  social.setWorldChatCue(true);
  engine::Node* chat = getChildByTag(kChatWindowTag);
  engine::Node* button = chat ? social.worldChannelButton(chat) : nullptr;
  if (!button) return;
  // The dot keeps a fixed tag so that an old one can be removed first, which prevents repeated
  // calls from stacking dots.
  button->removeChildByTag(20010, true);
  engine::Sprite* dot = engine::Sprite::create("GameMainLayer/RedPrompt.png");
  if (!dot) return;
  Layout(dot, kAnchorCenter, button, kAnchorTopRight, engine::Point(15, 0), true);
  button->addChild(dot, 100, 20010);
}

void GameMainLayer::openChatLayerAction() {
  OnBtnChat(control<engine::Node>(m_topMenu, "chatBtn"));
  if (engine::Node* chat = getChildByTag(kChatWindowTag)) socialService().openPersonalChat(chat);
}

// Opens the chat on the world channel with a prompt already chosen. build calls this when
// m_bOpenChatOnEnter is set, and that flag is cleared afterwards so it opens once.
void GameMainLayer::openChatLayerFromTask() {
  OnBtnChat(control<engine::Node>(m_topMenu, "chatBtn"));
  engine::Node* chat = getChildByTag(kChatWindowTag);
  if (!chat) return;
  // The remainder by 51 is 0 to 50, so the text id lies between 100 and 150. A random value of 0.5
  // gives 500000, whose remainder is 47, and so text 147.
  socialService().startWorldChat(
      chat, dictionaryText(kFirstChatPromptText + static_cast<int>(engine::random0To1() * 1000000) % kChatPromptCount));
}
