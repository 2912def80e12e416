/*
 * Runs the explore screen, where the player spends points on random encounters, and the dialog
 * that shows what was found. Entering asks the server for the points and the recovery time; only
 * its reply brings in the figure and the buttons. A press sets the mode and sends a request, and
 * each reply books the items, takes over the server's points, shows the result and decides whether
 * exploring stops. A single explore ends with its reply, while the automatic one repeats on a
 * timer until the points run out, a level is gained or an error comes. The dialog reports a
 * closing touch through a notification, which brings the hidden buttons back.
 */
#include "ExplorerLayer.h"

#include <algorithm>
#include <cstdlib>

#include "AreaLinks.h"
#include "CampaignMenus.h"
#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DataContract2.pb.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "SpineAnimation.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "WorldMapScene.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"

namespace {

constexpr const char* kDialogClosed = "explorer_layer_award_dialog_closed";
constexpr int kAutoIntervalConfig = 7506;
constexpr int kAutoCloseConfig = 7507;
constexpr int kDialogScaleConfig = 7508;
constexpr int kRecoverText = 5074;
constexpr int kPointsText = 5091;
constexpr int kNoPointsText = 7198;
constexpr int kAutoLockedText = 7193;
constexpr int kExploreCue = 535;
constexpr float kCueScale = 0.85f;
constexpr int kExploreGuide = 1028;
constexpr int kGold = 1;
constexpr int kExperience = 3;
// Compared with the object's id, not with its count: objects with smaller ids get their count on
// the icon.
constexpr int kCountShownBelow = 50000;
// Lower numbers are asked first, so the dialog at -129 gets a touch before this screen at 250.
constexpr int kTouchPriority = 250;
constexpr int kDialogTouchPriority = -129;
// Seconds before the cloud's end at which the explorer comes in.
constexpr float kFigureLead = 0.5f;
// Lets a new encounter find and stop the action of the one before it.
constexpr int kFigureActionTag = 5381;

const tables::ActivityTableRecord* rules() {
  return findRow(GameTables::current().activities, ExplorerLayer::kExploreActivity);
}
// One number of the explore activity; 0 when the activity is not in the table or the text is no
// number. The entry has to be a valid index of ActiveData. Used here are 1 (most points), 3
// (seconds per recovered point), 4 (level) and 5 (VIP level) for automatic exploring.
int rule(int entry) {
  const auto* row = rules();
  return row ? std::atoi(row->ActiveData[static_cast<size_t>(entry)].param.c_str()) : 0;
}
const std::string& config(int id) { return GameTables::current().configText(id); }
std::string text(int id) { return dictionaryText(id); }

// A missing layout or control is passed over, as in setShown below, so callers need not check for
// either.
void setLabel(ConfigurableNode* layout, const char* name, const std::string& value) {
  if (auto* l = layout ? layout->findControl<engine::LabelTTF>(name) : nullptr) l->setString(value.c_str());
}
void setShown(ConfigurableNode* layout, const char* name, bool shown) {
  if (engine::Node* n = layout ? layout->findControl(name) : nullptr) n->setVisible(shown);
}

// Null for a null node as well as for one without an animation, so the result answers for both.
SpineAnimation* spineOf(engine::Node* node) {
  auto* protocol = dynamic_cast<SpineAnimationProtocol*>(node);
  return protocol ? protocol->GetSpineAnimation() : nullptr;
}

// Books one result item: experience through the hero's experience (which
// shows a level-up), everything else as a held count. The levels gained.
int book(const DataContract::KeyCountPair& item) {
  if (item.objectid() == kExperience) return CGamePlay::getInstance()->modifyExp(static_cast<int>(item.count()), true);
  changeItemCount(item.objectid(), static_cast<int>(item.count()));
  return 0;
}

}  // namespace

namespace explore {

// Falls back to row 1 without a table and for an object no row lists, so the caller gets an id in
// any case; whether that row exists is for the caller to check.
int exploreRowOf(int objectId) {
  const Global* global = Global::sharedGlobal();
  if (!global || !global->m_pExploreTable) return 1;
  const std::string id = std::to_string(objectId);
  // The records are kept in id order: the first listing the object wins.
  for (const auto& [rowId, row] : global->m_pExploreTable->records) {
    const std::vector<std::string> group = split(row->ItemGroup, ';');
    // Whole entries are compared as text: 12 is found in "7;12" but not in "7;120".
    if (std::find(group.begin(), group.end(), id) != group.end()) return rowId;
  }
  return 1;
}

// True as soon as one item is gold or experience, even among others; false for an empty list.
bool bannersOnly(const google::protobuf::RepeatedPtrField<DataContract::KeyCountPair>& items) {
  for (const auto& item : items)
    if (item.objectid() == kGold || item.objectid() == kExperience) return true;
  return false;
}

}  // namespace explore

// ---- ExplorerLayer -----------------------------------------------------------

ExplorerLayer* ExplorerLayer::create() { return engine::createAutoreleased<ExplorerLayer>(); }

// Without its layout the layer still opens, empty: the figure is not made and later uses of the
// layout check for null.
bool ExplorerLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_layout = ConfigurableNode::create(win, "map/zhuangyao.xml", this);
  if (!m_layout) return true;
  addChild(m_layout);
  if (auto* chat = m_layout->findControl<engine::MenuItem>("chat")) {
    chat->setCallback([this](engine::Object* s) { onInterlude(s); });
    // Hidden like the two explore buttons below, until comeIn shows all three; nothing can be
    // pressed before the server's points are known.
    chat->setVisible(false);
  }
  for (const char* name : {"zhuangOnce", "zhuangMore"}) {
    if (auto* item = m_layout->findControl<engine::MenuItem>(name)) {
      item->setCallback([this](engine::Object* s) { onExplore(s); });
      item->setVisible(false);
    }
  }
  m_figure = battleService().createFigure(kExplorerFigure);
  if (m_figure) {
    // Anchored at its right edge and placed at x 0, the figure stands just outside the left
    // border, from where comeIn slides it in.
    m_figure->setAnchorPoint(engine::Point(1, 0));
    m_figure->setPosition(engine::Point(0, 50));
    m_figure->setVisible(false);
    if (SpineAnimation* a = spineOf(m_figure)) a->SetAttachment("shadow", nullptr);
    addChild(m_figure, 1);
  }
  rebuildEffect("yitai");
  m_max = rule(1);
  return true;
}

// Replaces the running effect. With a lead-in, that plays once and the loop is queued behind it on
// the same track; without one, or when the skeleton lacks it, the loop starts at once.
void ExplorerLayer::rebuildEffect(const char* animation, const char* first) {
  engine::Node* holder = m_layout ? m_layout->findControl("effect") : nullptr;
  if (!holder) return;
  holder->removeAllChildren();
  SpineAnimation* a = SpineAnimation::create("effect_jiemian.json", "actor/effect_jiemian.atlas", nullptr);
  if (!a) return;
  a->setScale(2);
  holder->addChild(a);
  if (!first || !a->setAnimation(0, first, false)) {
    a->PlayAnimation(animation, true);
    return;
  }
  // The lead-in once, then the loop.
  a->addAnimation(0, animation, true);
}

void ExplorerLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Taking each touch, together with the swallowing registration above, keeps it from what lies
// under this screen.
bool ExplorerLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ExplorerLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setTouchEnabled(true);
  // Registered before the proxy is checked, so it is matched by the removal in onExit with or
  // without a server.
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(ExplorerLayer::onAwardDialogClosed), kDialogClosed, nullptr);
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<ExplorerLayer> handle(this);
  p->GetBumpintoBogyData(0,
                         [handle](const DataContract::BumpintoBogyDataMsg& reply) {
                           // Comes before the handle is asked, so the player sees the error even
                           // if the screen has closed. An open screen keeps its buttons hidden
                           // then, since comeIn does not run.
                           if (reply.error() != DataContract::ERR_OK) {
                             HintBox::show(errorString(reply.error(), true), false, false);
                             return;
                           }
                           ExplorerLayer* self = handle.get();
                           if (!self) return;
                           // Points first: refresh picks the button pictures that comeIn then
                           // reveals.
                           self->takeData(reply.bumpintobogypoint(), reply.recovertime());
                           self->comeIn();
                         },
                         {});
}

// Undoes what onEnter and the timers set up. A reply still under way finds its handle empty.
void ExplorerLayer::onExit() {
  unschedule(schedule_selector(ExplorerLayer::recoverTick));
  unschedule(schedule_selector(ExplorerLayer::autoExplore));
  setTouchEnabled(false);
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kDialogClosed);
  DefaultConfigurableDataSource::onExit();
}

void ExplorerLayer::takeData(int points, int seconds) {
  m_points = points;
  m_seconds = std::max(1, seconds);  // the server's 0 would never count down
  refresh();
}

// Plays the entrance and then shows the controls. With a cloud of 2 seconds the figure starts at
// 1.5, slides for 0.3, waits 0.05, and the buttons come at 1.85.
void ExplorerLayer::comeIn() {
  const engine::Size win = getContentSize();
  // The figure comes in kFigureLead seconds before the cloud's end (at once
  // without a cloud, or with one shorter than that).
  float cloudLength = 0;
  if (SpineAnimation* cloud = SpineAnimation::create("yundong.json", "actor/yundong.atlas", nullptr)) {
    cloud->PlayAnimation("animation", false);
    cloudLength = cloud->getAnimationLength("animation");
    cloud->setPosition(engine::Point(win.width / 2, win.height / 2));
    cloud->runAction(engine::Sequence::create({engine::DelayTime::create(cloudLength), engine::RemoveSelf::create()}));
    addChild(cloud, 2, kCloudTag);
  }
  const float lead = std::max(0.0f, cloudLength - kFigureLead);
  engine::NodeHandle<ExplorerLayer> handle(this);
  auto show = engine::CallFunc::create([handle] {
    ExplorerLayer* self = handle.get();
    if (!self) return;
    for (const char* name : {"zhuangOnce", "zhuangMore", "chat"}) setShown(self->m_layout, name, true);
    // Toggles the story panel, so one that was hidden until now opens with the buttons.
    self->onInterlude(nullptr);
    GuideService* guide = areaLinks().guide();
    if (guide->getCurGuideType() != kExploreGuide) return;
    engine::Node* once = self->m_layout ? self->m_layout->findControl("zhuangOnce") : nullptr;
    // Without a visible button to point at, the guide is ended and not left waiting for a press.
    if (!once || !once->isVisible()) {
      guide->GuideEnd();
      return;
    }
    GuideDate date = guideArrowStep(guide->getCurGuideDate(), once, engine::Point(1, 0));
    date.showKind = 2;
    guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), once, date, true);
  });
  if (!m_figure) {
    // The 0.35 stands for the 0.3 slide and the 0.05 pause of the figure, so the controls come at
    // the same moment without it.
    runAction(engine::Sequence::create({engine::DelayTime::create(lead + 0.35f), show}));
    return;
  }
  m_figure->runAction(engine::Sequence::create({
      engine::DelayTime::create(lead),
      engine::CallFuncN::create([](engine::Node* figure) {
        figure->setScale(1);
        figure->setPositionY(50);
        figure->setVisible(true);
      }),
      engine::EaseElasticOut::create(engine::MoveTo::create(0.3f, engine::Point(210, 50))),
      engine::DelayTime::create(0.05f),
      show,
  }));
}

// Either condition is enough: the player's level or the VIP level.
bool ExplorerLayer::automaticAllowed() const {
  CGamePlay* play = CGamePlay::getInstance();
  return play->getuseInfoAttribute(DataContract::Level) >= rule(4) ||
         static_cast<int>(play->m_userInfo.heroinfo().vip()) >= rule(5);
}

// Redraws everything that depends on the points and restarts the countdown. The timer is removed
// first, so repeated calls leave one running, and at full points none.
void ExplorerLayer::refresh() {
  setLabel(m_layout, "recoverTimeValue",
           formatText(text(kRecoverText), {explore::minutesOf(m_seconds), explore::secondsOf(m_seconds)}));
  setShown(m_layout, "recoverTime", m_points < m_max);
  setLabel(m_layout, "countLeftValue", formatText(text(kPointsText), {m_points, m_max}));
  updateMenu();
  unschedule(schedule_selector(ExplorerLayer::recoverTick));
  if (m_points < m_max) schedule(schedule_selector(ExplorerLayer::recoverTick), 1.0f);
}

// Counts on locally between replies; the next explore reply replaces both values. With 300 seconds
// per point, a count of 2 goes to 1, and the next tick adds a point and starts again at 300, so 0
// is never shown.
void ExplorerLayer::recoverTick(float) {
  if (m_seconds <= 1) {
    m_seconds = std::max(1, rule(3));
    ++m_points;
    // The first recovered point has to turn the grey buttons back on.
    updateMenu();
    if (m_points >= m_max) unschedule(schedule_selector(ExplorerLayer::recoverTick));
  } else {
    --m_seconds;
  }
  setLabel(m_layout, "recoverTimeValue",
           formatText(text(kRecoverText), {explore::minutesOf(m_seconds), explore::secondsOf(m_seconds)}));
  setShown(m_layout, "recoverTime", m_points < m_max);
  setLabel(m_layout, "countLeftValue", formatText(text(kPointsText), {m_points, m_max}));
}

// While exploring, the buttons are disabled and keep their pictures. When idle, both are enabled
// even when grey, because pressing a grey one explains what is missing.
void ExplorerLayer::updateMenu() {
  auto* once = m_layout ? m_layout->findControl<engine::MenuItemImage>("zhuangOnce") : nullptr;
  auto* more = m_layout ? m_layout->findControl<engine::MenuItemImage>("zhuangMore") : nullptr;
  auto images = [](engine::MenuItemImage* item, const char* normal, const char* down) {
    if (!item) return;
    item->setNormalImage(engine::Sprite::create(normal));
    item->setSelectedImage(engine::Sprite::create(down));
  };
  const bool idle = m_mode == kIdle;
  for (engine::MenuItemImage* item : {once, more})
    if (item) item->setEnabled(idle);
  if (!idle) return;
  if (m_points > 0) {
    images(once, "Map/zhuangyao_once_normal.png", "Map/zhuangyao_once_down.png");
    if (automaticAllowed())
      images(more, "Map/zhuangyao_more_normal.png", "Map/zhuangyao_more_down.png");
    else
      images(more, "Map/zhuangyao_more_grey.png", "Map/zhuangyao_more_grey.png");
  } else {
    images(once, "Map/zhuangyao_once_grey.png", "Map/zhuangyao_once_grey.png");
    images(more, "Map/zhuangyao_more_grey.png", "Map/zhuangyao_more_grey.png");
  }
}

// Switches between the story panel and the effect, of which one is visible at a time; the chat
// button looks pressed while the story is open. Without the panel the effect stays visible.
void ExplorerLayer::onInterlude(engine::Object*) {
  engine::Node* panel = m_layout ? m_layout->findControl("interludeBg") : nullptr;
  const bool show = panel && !panel->isVisible();
  if (panel) panel->setVisible(show);
  if (auto* chat = m_layout ? m_layout->findControl<engine::MenuItem>("chat") : nullptr) {
    if (show)
      chat->selected();
    else
      chat->unselected();
  }
  setShown(m_layout, "effect", !show);
}

// Puts the effect back in view first, even if the press then leads only to a hint. Both buttons
// end up here and are told apart by the sender.
void ExplorerLayer::onExplore(engine::Object* sender) {
  setShown(m_layout, "interludeBg", false);
  if (auto* chat = m_layout ? m_layout->findControl<engine::MenuItem>("chat") : nullptr) chat->unselected();
  setShown(m_layout, "effect", true);
  if (m_points <= 0) {
    HintBox::show(text(kNoPointsText), false, false);
    return;
  }
  engine::Node* more = m_layout ? m_layout->findControl("zhuangMore") : nullptr;
  // The null check matters: in a layout without the automatic button, a null sender would
  // otherwise equal it.
  if (sender && sender == more) {
    if (!automaticAllowed()) {
      HintBox::show(text(kAutoLockedText), false, false);
      return;
    }
    m_mode = kAutomatic;
    // The first request goes out below at once; the timer sends the following ones.
    schedule(schedule_selector(ExplorerLayer::autoExplore),
             static_cast<float>(std::atof(config(kAutoIntervalConfig).c_str())));
    // A single point allows one explore only, so the switch to the repeating effect is left out.
    if (m_points > 1) rebuildEffect("ertai", "guodu");
  } else {
    m_mode = kOnce;
  }
  // With the mode set this disables both buttons, so a second press cannot start another run
  // before the reply.
  updateMenu();
  sendExplore();
  GuideService* guide = areaLinks().guide();
  if (guide->getCurGuideType() == kExploreGuide) guide->GuideEnd();
  // Marked as finished on each started explore, also when another guide or none is running.
  guide->SetGuideFinish(kExploreGuide);
}

// Driven by the interval, not by the replies: a slow reply does not hold back the next request.
void ExplorerLayer::autoExplore(float) { sendExplore(); }

// Back to idle from either mode. After a single explore there is no timer to remove, which does no
// harm.
void ExplorerLayer::stopExploring() {
  unschedule(schedule_selector(ExplorerLayer::autoExplore));
  rebuildEffect("yitai");
  m_mode = kIdle;
  updateMenu();
}

// Sends one explore and handles its reply. The mode is read when the reply comes, not when the
// request is sent.
void ExplorerLayer::sendExplore() {
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  engine::NodeHandle<ExplorerLayer> handle(this);
  p->BumpintoBogy(0,
                  [handle](const DataContract::BumpintoBogyBackMsg& reply) {
                    ExplorerLayer* self = handle.get();
                    if (reply.error() != DataContract::ERR_OK) {
                      HintBox::show(errorString(reply.error(), true), false, false);
                      // An error also ends an automatic run, or the timer would go on repeating
                      // it.
                      if (self) self->stopExploring();
                      return;
                    }
                    // From here to the second check of self the reply is worked off for the player
                    // and not for the screen: items, status bar and cue are brought up to date
                    // even if the screen has closed.
                    int levels = 0;
                    for (const auto& item : reply.items()) levels += book(item);
                    Global* global = Global::sharedGlobal();
                    if (levels > 0) {
                      // After a level-up the user info is fetched anew and the status bar drawn
                      // only once it has arrived; otherwise the bar is drawn at once from the
                      // booked items.
                      global->resetNetMask(DataContract::MASK_USER_INFO);
                      global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& user) {
                        if (user.error() == DataContract::ERR_OK) hubService().refreshStatusBar();
                      });
                    } else {
                      hubService().refreshStatusBar();
                    }
                    global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
                    // Cleared first, then set again on the map's explore button if the map is
                    // running and has one.
                    gameCues().ClearCue(true, kExploreCue);
                    if (WorldMapScene* map = WorldMapScene::running())
                      if (auto* menu = dynamic_cast<MapMenuLayer*>(map->getChildByTag(WorldMapScene::kMapMenuTag)))
                        if (menu->exploreButton())
                          gameCues().RefreshCueUI(menu->exploreButton(), kExploreCue, 1, 0, kCueScale);
                    if (!self) return;
                    // The server's values replace what recoverTick has counted on its own.
                    self->m_points = reply.bumpintobogypoint();
                    self->m_seconds = std::max(1, reply.recovertime());
                    // Has to come before stopExploring, which sets the mode to idle: the result of
                    // a single explore would then be shown like an automatic one, in a dialog that
                    // closes by itself, with the buttons left in view.
                    self->parseExplorResult(reply);
                    // With 3 points left and no level gained an automatic run goes on; with 0
                    // points, or with a level gained, it stops.
                    if (self->m_mode == kOnce || (self->m_mode == kAutomatic && self->m_points <= 0) || levels > 0)
                      self->stopExploring();
                    // After the stop, so that the new points also choose the pictures of the
                    // buttons that are enabled again.
                    self->refresh();
                  },
                  {});
}

// Gold or experience among the items turns the whole reply into banners, one per item, with
// neither dialog nor encounter action. Otherwise the dialog shows the first item only, though all
// of them have been booked already.
void ExplorerLayer::parseExplorResult(const DataContract::BumpintoBogyBackMsg& reply) {
  if (explore::bannersOnly(reply.items())) {
    for (int i = 0; i < reply.items_size(); ++i)
      GainItemEffect::create(reply.items(i).objectid(), static_cast<int>(reply.items(i).count()), static_cast<float>(i),
                             0);
    return;
  }
  if (reply.items_size() == 0) return;
  const auto& first = reply.items(0);
  if (m_mode == kOnce) {
    // Zero seconds: this dialog waits for a touch. The controls hidden below come back through the
    // notification that touch sends.
    ExplorAwardItemDialog::Show(first.objectid(), static_cast<int>(first.count()), 0);
    for (const char* name : {"zhuangOnce", "zhuangMore", "failaresPrizeTxt"}) setShown(m_layout, name, false);
  } else {
    // Closes by itself after the configured seconds, so an automatic run needs no touch. Nothing
    // is hidden here, so nothing has to be brought back.
    ExplorAwardItemDialog::Show(first.objectid(), static_cast<int>(first.count()),
                                std::atoi(config(kAutoCloseConfig).c_str()));
  }
  const Global* global = Global::sharedGlobal();
  const auto* row = global->m_pExploreTable
                        ? tables::FindRecord(*global->m_pExploreTable, explore::exploreRowOf(first.objectid()))
                        : nullptr;
  SpineAnimation* figure = spineOf(m_figure);
  // An animation found on the figure also means that m_figure is not null, which the lines below
  // rely on.
  if (!row || row->ActionName.empty() || !figure) return;
  // "default", the encounter's action once, then "wait" for good.
  m_figure->stopActionByTag(kFigureActionTag);
  engine::Action* act = engine::Sequence::create({
      SpineAnimationOperator::sharedOperator()->CreateAnimationAction(
          row->ActionName.c_str(), figure->getAnimationLength(row->ActionName), false),
      engine::CallFuncN::create([](engine::Node* target) {
        if (SpineAnimation* a = spineOf(target)) a->PlayAnimation("wait", true);
      }),
  });
  act->setTag(kFigureActionTag);
  m_figure->runAction(act);
}

// Has to name the same controls that parseExplorResult hides, or one of them would stay hidden.
void ExplorerLayer::onAwardDialogClosed(engine::Object*) {
  for (const char* name : {"zhuangOnce", "zhuangMore", "failaresPrizeTxt"}) setShown(m_layout, name, true);
}

// ---- ExplorAwardItemDialog ---------------------------------------------------

ExplorAwardItemDialog* ExplorAwardItemDialog::Show(int objectId, int count, int closeSeconds) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return nullptr;
  running->removeChildByTag(kTag);
  auto* dialog = new ExplorAwardItemDialog;
  if (!dialog->init() || !dialog->build(objectId, count, closeSeconds)) {
    // Nothing else holds the dialog yet, so it can be deleted directly; only a finished one is
    // handed to the autorelease pool and the scene.
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  running->addChild(dialog, kZOrder, kTag);
  return dialog;
}

// Fails only without the layout. A missing table row, control or picture leaves its part empty,
// and the award is still shown.
bool ExplorAwardItemDialog::build(int objectId, int count, int closeSeconds) {
  m_closeSeconds = closeSeconds;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  m_layout = ConfigurableNode::create(win, "map/zhuangyaoAwardDialog.xml");
  if (!m_layout) return false;
  float scale = static_cast<float>(std::atof(config(kDialogScaleConfig).c_str()));
  if (scale <= 0) scale = 1;  // a missing or zero scale would hide the dialog
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2 - 30));
  m_layout->setScale(scale);
  addChild(m_layout);
  const Global* global = Global::sharedGlobal();
  const auto* row =
      global->m_pExploreTable ? tables::FindRecord(*global->m_pExploreTable, explore::exploreRowOf(objectId)) : nullptr;
  if (row) {
    setLabel(m_layout, "interludeText", row->Story);
    if (engine::Node* head = m_layout->findControl("headIcon")) {
      // The type decides how Character is read: nonzero makes it a pet's id, which leads through
      // the pet's AvatarId to a skeleton; zero makes it the name of an image file.
      if (row->CharacterIconType != 0) {
        const GameTables& t = GameTables::current();
        const auto* pet = findRow(t.pets, std::atoi(row->Character.c_str()));
        const auto* look = pet ? findRow(t.characters, pet->AvatarId) : nullptr;
        if (look)
          if (SpineAnimation* a =
                  SpineAnimation::create(look->SkeletonFile.c_str(), look->AtlasFile.c_str(), look->Skin.c_str())) {
            a->PlayAnimation("wait", true);
            a->setScale(look->ScalePercent * 1.3f);
            a->setPosition(engine::Point(head->getContentSize().width / 2, 0));
            head->addChild(a);
          }
      } else if (engine::Sprite* image = engine::Sprite::create(row->Character.c_str())) {
        image->setAnchorPoint(engine::Point(0.5f, 0));
        image->setPosition(engine::Point(head->getContentSize().width / 2, -10));
        // Fits the picture to the width of its holder: 200 wide in a holder of 100 gives 0.5. An
        // image without width is left alone, as it would divide by zero.
        if (image->getContentSize().width > 0)
          image->setScale(head->getContentSize().width / image->getContentSize().width);
        head->addChild(image);
      }
    }
  }
  if (engine::Node* itemIcon = m_layout->findControl("itemIcon")) {
    if (engine::Node* icon =
            createObjectIcon(engine::Size(80, 80), objectId, count, false, objectId < kCountShownBelow, nullptr, -1)) {
      icon->setAnchorPoint(engine::Point(0.5f, 0.5f));
      icon->setPosition(engine::Point(itemIcon->getContentSize().width / 2, itemIcon->getContentSize().height / 2 - 5));
      // Cancels the dialog's own scale: at 0.8 the icon gets 1.25, and 0.8 * 1.25 = 1 keeps it at
      // its size of 80.
      icon->setScale(1 / scale);
      itemIcon->addChild(icon);
    }
  }
  return true;
}

void ExplorAwardItemDialog::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kDialogTouchPriority, true);
}

void ExplorAwardItemDialog::onEnter() {
  engine::Layer::onEnter();
  setTouchEnabled(true);
  playSoundEffect("audio/getitem.ogg", false);
  // Below one second there is no timer and the dialog stays until it is touched.
  if (m_closeSeconds >= 1)
    scheduleOnce(schedule_selector(ExplorAwardItemDialog::closeByItself), static_cast<float>(m_closeSeconds));
}

void ExplorAwardItemDialog::onExit() {
  setTouchEnabled(false);
  unschedule(schedule_selector(ExplorAwardItemDialog::closeByItself));
  engine::Layer::onExit();
}

// Shrinks for a tenth of a second and then removes itself. No notification is sent on this way;
// only a touch sends one.
void ExplorAwardItemDialog::closeByItself(float) {
  runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 0.75f), engine::RemoveSelf::create()}));
}

// The touch has to be taken here for ccTouchEnded to be called; it may land anywhere on the
// screen.
bool ExplorAwardItemDialog::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ExplorAwardItemDialog::ccTouchEnded(engine::Touch*, engine::Event*) {
  // Sent before the removal, which may free the dialog, so nothing of it is used afterwards.
  engine::NotificationCenter::sharedNotificationCenter()->postNotification(kDialogClosed);
  removeFromParent();
}
