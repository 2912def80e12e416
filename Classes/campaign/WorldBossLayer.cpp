/*
 * Runs the world boss screen: a frame of background map, title, status bar and menu bar around one
 * of three sub layers for waiting, fighting and the result. init picks the first from the day's
 * window, the cached boss's hp and the fought flag; later EnterWorldBossMainLayer and
 * EnterWorldBossFinishLayer move on. Sub layers hang on m_bg under their worldboss tag, by which
 * the screen finds, hides and replaces them. Boss figures come from the message cached in
 * CGamePlay, and m_row holds a copy of the day's table row.
 */
#include "WorldBossLayer.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HubService.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "WorldBossMainLayer.h"
#include "WorldBossRules.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kBossLevelText = 2027;
constexpr int kSummaryText = 22019;
constexpr int kRankText = 22018;
constexpr int kTenThousandsText = 22031;
constexpr int kMyDamageText = 22007;
// Also the number of row controls, hurt1 to hurt10, that fillBossDamageTable looks for in a
// layout.
constexpr int kDamageRows = 10;
// The dungeon whose backgrounds a boss stage without its own uses.
constexpr int kDefaultBackgroundDungeon = 12;
// Taken off the window width both when the menu bar is placed without a "mainBg" and when the
// background is scaled.
constexpr float kMenuBarWidth = 136;
constexpr int kBackgroundMusic = 46;
constexpr int kLeavingMusic = 44;
constexpr auto kUserInfoMask = DataContract::MASK_USER_INFO;
const engine::Color3B kSnapshotTint(170, 170, 170);

engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }
// The server clock (seconds), the one the window's start is read against.
int64_t serverNow() { return GameState::current().serverTime; }

// A reference into the shared cache, not a copy, so a later read can give other values than an
// earlier one.
const DataContract::WorldBoss& cachedBoss() { return CGamePlay::getInstance()->m_worldBoss.info(); }

// Today's row: the cached boss's, else the boss of the day by the date.
const tables::WorldBossTableRecord* todaysRow() {
  const GameTables& t = GameTables::current();
  if (const auto* row = findRow(t.worldBosses, cachedBoss().id())) return row;
  return findRow(t.worldBosses, GetTodayWorldBossId());
}

// A null layout or a label missing from it is passed over, so a layout may leave out any of these
// texts.
void setLabel(ConfigurableNode* layout, const std::string& name, const std::string& value) {
  if (auto* l = layout ? layout->findControl<engine::LabelTTF>(name) : nullptr) l->setString(value.c_str());
}

// The copy is anchored and placed at the lower left, so it covers its parent from the origin. Null
// when there is no node to copy or blur gives nothing.
engine::Sprite* blurredCopy(engine::Node* of) {
  engine::Sprite* shot = of ? blur(of, 0) : nullptr;
  if (shot) {
    shot->setColor(kSnapshotTint);
    shot->setAnchorPoint(engine::Point(0, 0));
    shot->setPosition(engine::Point(0, 0));
  }
  return shot;
}

}  // namespace

void fillBossDamageTable(ConfigurableNode* layout, const char* percentFormat) {
  if (!layout) return;
  const DataContract::WorldBoss& boss = cachedBoss();
  const std::string suffix = dictionaryText(kTenThousandsText);
  const int rows = std::min(boss.damages_size(), kDamageRows);
  // Control names count from 1 and the damages list from 0, hence i - 1 below. With three damages,
  // rows 1 to 3 are filled and the backgrounds of rows 4 to 10 are hidden.
  for (int i = 1; i <= kDamageRows; ++i) {
    const std::string row = "hurt" + std::to_string(i);
    if (engine::Node* bg = layout->findControl(row + "BG")) bg->setVisible(i <= rows);
    if (i > rows) continue;
    const DataContract::WorldBossDamageInfo& d = boss.damages(i - 1);
    setLabel(layout, row + "No", formatText(dictionaryText(kRankText), {i}));
    setLabel(layout, row + "Name", d.name());
    setLabel(layout, row + "Value", worldboss::damageText(d.damage(), suffix));
    setLabel(layout, row + "Percent",
             formatText(percentFormat, {worldboss::damagePercent(d.damage(), boss.maxhp())}) + "%");
  }
  const DataContract::WorldBossDamageInfo& mine = boss.mydamage();
  setLabel(layout, "myHurtText",
           formatText(dictionaryText(kMyDamageText),
                      {mine.damage(), worldboss::damagePercent(mine.damage(), boss.maxhp())}));
}

// Goes from the row's MonsterId to the monster's AvatarId and from there to the figure. Returns
// null when the holder, the monster or the figure is missing. The holder owns the returned node;
// the pointer is for further styling, as the prepare layer's tint.
engine::Node* addBossFigure(ConfigurableNode* layout, const tables::WorldBossTableRecord& row) {
  engine::Node* holder = layout ? layout->findControl("spineAni") : nullptr;
  const auto* monster = findRow(GameTables::current().monsters, row.MonsterId);
  if (!holder || !monster) return nullptr;
  engine::Node* figure = battleService().createFigure(monster->AvatarId);
  if (!figure) return nullptr;
  // Only figures that offer the spine protocol are animated and mirrored; another kind of node is
  // still shown, standing still.
  if (auto* spine = dynamic_cast<SpineAnimationProtocol*>(figure))
    if (SpineAnimation* a = spine->GetSpineAnimation()) {
      a->PlayAnimation("wait", true);
      a->setFlipx(1);
    }
  figure->setScale(0.6f);
  figure->setPosition(engine::Point(holder->getContentSize().width / 2, 0));
  holder->addChild(figure);
  return figure;
}

// ---- WorldBossLayer ----------------------------------------------------------

engine::Scene* WorldBossLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  if (WorldBossLayer* layer = create()) scene->addChild(layer);
  NoticeLayer::AddTo(scene);
  return scene;
}

WorldBossLayer* WorldBossLayer::create() { return engine::createAutoreleased<WorldBossLayer>(); }

// Looks the row up by the cached boss's id alone, without todaysRow's fallback to the date.
// Without a row the price is worked out from an empty text. The count in the player's own damage
// entry goes into the price.
int WorldBossLayer::getBossFightConsume(int kind) {
  const auto* row = findRow(GameTables::current().worldBosses, cachedBoss().id());
  return worldboss::fightPrice(row ? row->ConsumConfig : std::string(),
                               static_cast<int>(cachedBoss().mydamage().count()), kind);
}

// index picks an element of the row's StageId text. -1 when neither the cached boss nor the date
// leads to a row; GetBossStageID follows the same rule.
int WorldBossLayer::GetBossLevel(int index) {
  const auto* row = todaysRow();
  return row ? worldboss::bossLevel(row->StageId, index) : -1;
}

int WorldBossLayer::GetBossStageID(int index) {
  const auto* row = todaysRow();
  return row ? worldboss::bossStageId(row->StageId, index) : -1;
}

// Gives start and end in epoch seconds, the unit serverNow uses. MaxDuration is in minutes: 30
// puts end 1800 seconds after start. On false both arguments keep the values the caller gave them.
bool WorldBossLayer::bossWindow(int64_t& start, int64_t& end) {
  const auto* row = todaysRow();
  struct tm at = {};
  if (!row || !ConvertStrToTodayTm(row->StartTime, at)) return false;
  start = static_cast<int64_t>(mktime(&at));
  end = start + static_cast<int64_t>(row->MaxDuration) * 60;
  return true;
}

// A missing layout or "bg" still counts as success and leaves a bare screen. m_bg is then null,
// which is why the Enter methods and shownSubLayer check it first.
bool WorldBossLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = window();
  setContentSize(win);
  if (const auto* row = todaysRow()) m_row = *row;
  m_layout = ConfigurableNode::create(win, "worldboss/worldboss.xml");
  if (!m_layout) return true;
  addChild(m_layout, kSubLayerZ);
  m_bg = m_layout->findControl("bg");
  if (!m_bg) return true;
  // Must come before addSnapshot, which blurs the m_clip built here.
  InitBGMap();
  InitTitleUI();
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItem(StatusItem::Ap, false))) {
    // A layer ignores its anchor when positioned unless told otherwise; with this off, the anchor
    // (0, 1) puts the bar's top-left corner at the top-left of the window.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, kSubLayerZ + 1);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_bDungeon = false;
  config.m_pBackTarget = this;
  config.m_backSelector = menu_selector(WorldBossLayer::OnMenuBack);
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    // "mainBg" is the area left of the bar: the bar stands against its
    // top-right corner, outside it, so that it covers none of the panels.
    engine::Node* mainBg = m_layout->findControl("mainBg");
    // Without "mainBg" the box ends 136 short of the window's right edge, which leaves the menu
    // bar its place there.
    const engine::Rect box = mainBg ? mainBg->boundingBox() : engine::Rect(0, 0, win.width - kMenuBarWidth, win.height);
    panel->setAnchorPoint(engine::Point(0, 1));
    panel->setPosition(engine::Point(box.getMaxX(), box.getMaxY()));
    addChild(panel, kSubLayerZ + 1);
    m_menuBar = panel;
  }

  int64_t start = 0, end = 0;
  // From here to the end of init, window names this bool and hides the helper function, so sizes
  // have to come from win.
  const bool window = bossWindow(start, end);
  const DataContract::WorldBoss& boss = cachedBoss();
  // Without a readable window the day's fight cannot be placed: the finish.
  const worldboss::SubLayer layer =
      window ? worldboss::openingSubLayer(serverNow(), end, boss.hp(), Global::sharedGlobal()->m_bWorldBossFought)
             : worldboss::kFinish;
  const engine::Size size = m_bg->getContentSize();
  // The fight is shown on the live map, so this branch returns before the blurred snapshot is
  // made.
  if (layer == worldboss::kMain) {
    if (WorldBossMainLayer* main = WorldBossMainLayer::create(this, size)) m_bg->addChild(main, kSubLayerZ, layer);
    return true;
  }
  addSnapshot();
  engine::Node* sub = layer == worldboss::kPrepare
                          ? static_cast<engine::Node*>(WorldBossPrepareLayer::create(this, size))
                          : static_cast<engine::Node*>(WorldBossFinishLayer::create(this, size));
  if (sub) m_bg->addChild(sub, kSubLayerZ, layer);
  return true;
}

// Music follows the layer on and off the stage, not its construction: entering starts the boss
// track, and onExit changes to the leaving track.
void WorldBossLayer::onEnter() {
  engine::Layer::onEnter();
  playBgMusic(kBackgroundMusic, true);
}

void WorldBossLayer::onExit() {
  playBgMusic(kLeavingMusic, true);
  engine::Layer::onExit();
}

int WorldBossLayer::shownSubLayer() const {
  if (!m_bg) return -1;
  // A sub layer that has been left is hidden but remains a child, so finding the tag is not enough
  // and visibility decides. -1 when none is shown.
  for (int tag : {worldboss::kFinish, worldboss::kMain, worldboss::kPrepare})
    if (engine::Node* n = m_bg->getChildByTag(tag))
      if (n->isVisible()) return tag;
  return -1;
}

// Blurs only the clipped map, so title and sub layers do not appear in the picture. An earlier
// snapshot is removed first; without a clip, m_snapshot ends up null.
void WorldBossLayer::addSnapshot() {
  if (m_snapshot) m_snapshot->removeFromParent();
  m_snapshot = blurredCopy(m_clip);
  if (m_snapshot) m_bg->addChild(m_snapshot, kSnapshotZ);
}

// Runs in init and again when the fight is entered, so it reads the row afresh and removes the old
// map before it builds a new one.
void WorldBossLayer::InitBGMap() {
  if (const auto* row = todaysRow()) m_row = *row;
  if (m_clip) m_clip->removeFromParent();
  // Cleared at once, so that the early return below cannot leave a pointer to the removed node.
  m_clip = nullptr;
  const engine::Size size = m_bg->getContentSize();
  engine::Scale9Sprite* stencil =
      engine::Scale9Sprite::create("CommonRes/stencil.png", engine::Rect(), engine::Rect(10, 10, 20, 20));
  if (stencil) {
    // Ten smaller than the panel and moved by five, the stencil leaves a border of 5 on each side:
    // a panel of 800 by 400 gets a hole of 790 by 390.
    stencil->setContentSize(engine::Size(size.width - 10, size.height - 10));
    stencil->setAnchorPoint(engine::Point(0, 0));
    stencil->setPosition(engine::Point(5, 5));
  }
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  if (!clip) return;
  // Map pixels show only where the stencil's alpha is above 0.8, so its faint edge pixels cut the
  // map off.
  clip->setAlphaThreshold(0.8f);
  clip->setContentSize(size);
  clip->setAnchorPoint(engine::Point(0.5f, 0.5f));
  clip->ignoreAnchorPointForPosition(false);
  clip->setPosition(engine::Point(size.width / 2, size.height / 2));
  m_bg->addChild(clip);
  m_clip = clip;

  const GameTables& t = GameTables::current();
  std::array<std::string, 4> images;
  if (const auto* dungeon = findRow(t.dungeons, kDefaultBackgroundDungeon)) images = dungeon->BGImages;
  const int stage = worldboss::bossStageId(m_row.StageId, cachedBoss().bosslevelindex());
  // The boss stage's own row, not its dungeon's.
  if (const auto* own = findRow(t.stages, stage)) {
    // Each image is replaced on its own: a stage that names only image 2 keeps images 0 and 3 of
    // the default dungeon. Image 1 is not used by any piece below.
    for (size_t k : {size_t(0), size_t(2), size_t(3)})
      if (!own->BGImages[k].empty()) images[k] = own->BGImages[k];
  }
  const engine::Size win = window();
  const float w = win.width - kMenuBarWidth - kGlobalMargin.x - 10;
  const float h = win.height - 2 * kGlobalMargin.y - 50 - 10;
  // The larger ratio makes a 1024 by 384 image cover the area in both directions. For 1000 by 480
  // the ratios are about 0.98 and 1.25, so 1.25 is used and the clip cuts off the extra width.
  const float s = std::max(w / 1024, h / 384);
  // The z values give the depth: image 0 hangs from the top edge at the back, image 3 stands on
  // the bottom edge before it, and image 2 stands in front of both.
  struct Piece {
    size_t image;
    bool top;
    int z, tag;
  } pieces[] = {{2, false, 2101, 1000}, {3, false, 10, 1002}, {0, true, -1, 1004}};
  for (const Piece& p : pieces) {
    if (images[p.image].empty()) continue;
    engine::Sprite* sprite = engine::Sprite::create(images[p.image].c_str());
    if (!sprite) continue;
    sprite->setScale(s);
    sprite->setAnchorPoint(engine::Point(0, p.top ? 1 : 0));
    sprite->setPosition(p.top ? engine::Point(5, size.height - 5) : engine::Point(5, 5));
    clip->addChild(sprite, p.z, p.tag);
  }
}

// Reads m_row, so it has to follow the step that copies the day's row.
void WorldBossLayer::InitTitleUI() {
  ConfigurableNode* title = ConfigurableNode::create(window(), "worldboss/worldboss_title.xml");
  if (!title) return;
  m_bg->addChild(title, kSubLayerZ);
  setLabel(title, "bossLevelText",
           formatText(dictionaryText(kBossLevelText), {GetBossLevel(cachedBoss().bosslevelindex())}));
  setLabel(title, "bossNameText", m_row.Name);
}

void WorldBossLayer::OnMenuBack(engine::Object*) {
  // Set before the hub scene is built, so whatever reads this field of the cached user info during
  // that step finds 0.
  CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->set_worldboss(0);
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
}

void WorldBossLayer::EnterWorldBossMainLayer() {
  if (!m_bg) return;
  // Hidden, not removed: this method is called from the prepare layer's own button, and removing
  // the layer could free that button while its callback is still running.
  if (engine::Node* prepare = m_bg->getChildByTag(worldboss::kPrepare)) prepare->setVisible(false);
  InitBGMap();
  if (m_snapshot) m_snapshot->setVisible(false);
  // Only one child may carry the tag, because getChildByTag returns a single match and would
  // otherwise find the older layer.
  m_bg->removeChildByTag(worldboss::kMain);
  if (WorldBossMainLayer* main = WorldBossMainLayer::create(this, m_bg->getContentSize()))
    m_bg->addChild(main, kSubLayerZ, worldboss::kMain);
}

void WorldBossLayer::EnterWorldBossFinishLayer() {
  if (!m_bg) return;
  if (engine::Node* main = m_bg->getChildByTag(worldboss::kMain)) main->setVisible(false);
  // Made anew because EnterWorldBossMainLayer has rebuilt the map since any opening snapshot,
  // which it also left hidden.
  addSnapshot();
  m_bg->removeChildByTag(worldboss::kFinish);
  if (WorldBossFinishLayer* finish = WorldBossFinishLayer::create(this, m_bg->getContentSize()))
    m_bg->addChild(finish, kSubLayerZ, worldboss::kFinish);
}

// ---- WorldBossPrepareLayer ---------------------------------------------------

WorldBossPrepareLayer* WorldBossPrepareLayer::create(WorldBossLayer* screen, const engine::Size& size) {
  // The layer is autoreleased only after init and build have both succeeded, so on failure nothing
  // else holds it and it can be deleted directly. WorldBossFinishLayer::create works the same way.
  auto* layer = new WorldBossPrepareLayer;
  if (!layer->init() || !layer->build(screen, size)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// screen must not be null, as its boss row is read here. The pointer is kept without ownership;
// the layer itself hangs below the screen.
bool WorldBossPrepareLayer::build(WorldBossLayer* screen, const engine::Size& size) {
  m_screen = screen;
  setContentSize(size);
  m_layout = ConfigurableNode::create(size, "worldboss/worldboss_prepare.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  if (engine::MenuItem* enter = m_layout->findControl<engine::MenuItem>("enter")) {
    enter->setCallback([this](engine::Object*) {
      if (m_screen) m_screen->EnterWorldBossMainLayer();
    });
  }
  // A tint of (1, 1, 1) is almost black, so the waiting boss appears as a silhouette.
  if (engine::Node* figure = addBossFigure(m_layout, screen->bossRow()))
    if (auto* rgba = dynamic_cast<engine::NodeRGBA*>(figure)) rgba->setColor(engine::Color3B(1, 1, 1));
  // Fills in the countdown at once; the timer set up in onEnter first fires a second later.
  refresh();
  return true;
}

void WorldBossPrepareLayer::onEnter() {
  engine::Layer::onEnter();
  // Started on entering and stopped on leaving, so the timer runs only while the layer is on stage
  // and resumes when it comes back.
  schedule(schedule_selector(WorldBossPrepareLayer::refresh), 1.0f);
}

void WorldBossPrepareLayer::onExit() {
  unschedule(schedule_selector(WorldBossPrepareLayer::refresh));
  engine::Layer::onExit();
}

void WorldBossPrepareLayer::refresh(float) {
  int64_t start = 0, end = 0;
  // Without a readable window the remaining time is 0, which counts as started and shows the enter
  // button.
  const int64_t t = WorldBossLayer::bossWindow(start, end) ? start - serverNow() : 0;
  engine::Node* countdown = m_layout->findControl("bossBeginLeftTime1Text");
  engine::Node* started = m_layout->findControl("bossBeginLeftTime2Text");
  engine::Node* enter = m_layout->findControl("enter");
  if (t <= 0) {
    if (countdown) countdown->setVisible(false);
    if (started) started->setVisible(true);
    if (enter) enter->setVisible(true);
    // Once the start has passed there is nothing left to count, so the timer ends itself; the same
    // call in onExit then finds nothing to stop.
    unschedule(schedule_selector(WorldBossPrepareLayer::refresh));
    return;
  }
  if (started) started->setVisible(false);
  if (enter) enter->setVisible(false);
  if (!countdown) return;
  countdown->setVisible(true);
  // The digits are rebuilt on each tick, and without this the new ones would be drawn over the
  // old.
  countdown->removeAllChildren();
  // hh:mm:ss in the tower's digits, a "0" in front of a value below 10.
  const int64_t groups[] = {t / 3600 % 24, t / 60 % 60, t % 60};
  // x is the running width of the line: each part is placed at x and then adds its own width. With
  // 3725 seconds left the groups are 1, 2 and 5, shown as 01:02:05.
  float x = 0;
  const float h = countdown->getContentSize().height;
  engine::Node* line = engine::Node::create();
  for (int g = 0; g < 3; ++g) {
    if (g > 0) {
      if (engine::Sprite* colon = engine::Sprite::create("qibaotower/colon.png")) {
        colon->setAnchorPoint(engine::Point(0, 0.5f));
        colon->setPosition(engine::Point(x, 0));
        x += colon->getContentSize().width;
        line->addChild(colon);
      }
    }
    const std::string digits = (groups[g] < 10 ? "0" : "") + std::to_string(groups[g]);
    // number.png is cut into cells 50 wide and 58 high starting at the character '0'.
    if (engine::LabelAtlas* value = engine::LabelAtlas::create(digits.c_str(), "qibaotower/number.png", 50, 58, '0')) {
      value->setAnchorPoint(engine::Point(0, 0.5f));
      value->setPosition(engine::Point(x, 0));
      x += value->getContentSize().width;
      line->addChild(value, 0, g + 1);
    }
  }
  line->setContentSize(engine::Size(x, 58));
  // Centres the line by the width just measured: a countdown 400 wide with x at 330 starts it at
  // 35. The parts are anchored at half height on y 0, so h / 2 centres them vertically.
  line->setPosition(engine::Point((countdown->getContentSize().width - x) / 2, h / 2));
  countdown->addChild(line);
}

// ---- WorldBossFinishLayer ----------------------------------------------------

WorldBossFinishLayer* WorldBossFinishLayer::create(WorldBossLayer* screen, const engine::Size& size) {
  auto* layer = new WorldBossFinishLayer;
  if (!layer->init() || !layer->build(screen, size)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

// Like the prepare layer's build, it needs a screen that is not null. The damage table is filled
// once from the cache and not refreshed afterwards.
bool WorldBossFinishLayer::build(WorldBossLayer* screen, const engine::Size& size) {
  m_screen = screen;
  setContentSize(size);
  m_layout = ConfigurableNode::create(size, "worldboss/worldboss_finish.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  fillBossDamageTable(m_layout, "%.2f");
  addBossFigure(m_layout, screen->bossRow());
  Global* global = Global::sharedGlobal();
  global->resetNetMask(kUserInfoMask);
  // The callback captures nothing from this layer, so it may run after the layer is gone. The
  // status bar is refreshed only when the answer carries no error.
  global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& user) {
    if (user.error() == DataContract::ERR_OK) hubService().refreshStatusBar();
  });
  return true;
}

void WorldBossFinishLayer::onEnter() {
  engine::Layer::onEnter();
  // The summary is due only after a fight; a finish layer opened without the flag shows just the
  // table. The call is put off by 0.1 seconds, so the dialog is not added from inside onEnter.
  if (Global::sharedGlobal()->m_bWorldBossFought)
    scheduleOnce(schedule_selector(WorldBossFinishLayer::ShowFinishDialog), 0.1f);
}

void WorldBossFinishLayer::ShowFinishDialog(float) {
  const worldboss::AwardRule rule = worldboss::awardRule(m_screen ? m_screen->bossRow().RealTimeAwardConfig : "");
  // Because the flag survives this return, the next finish layer to enter tries the summary again.
  if (!rule.valid) return;  // the flag stays set
  const DataContract::WorldBoss& boss = cachedBoss();
  const DataContract::WorldBossDamageInfo& mine = boss.mydamage();
  // The values fill the dictionary text in this order: rank, number of fights counted, damage,
  // share of the boss's full hp, and the day's award for that damage.
  const std::string text =
      formatText(dictionaryText(kSummaryText),
                 {mine.rank(), mine.count(), mine.damage(), worldboss::damagePercent(mine.damage(), boss.maxhp()),
                  static_cast<long long>(worldboss::dayAward(rule, mine.damage()))});
  if (Dialog* dialog = Dialog::createWithParams(3, text.c_str(), nullptr, nullptr, engine::Size(0, 0), nullptr, -1000))
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
      running->addChild(dialog, 10004);
  // Cleared even when no dialog could be made, so the summary is tried once per fight. init reads
  // the same flag when it chooses the opening sub layer.
  Global::sharedGlobal()->m_bWorldBossFought = false;
}
