/*
 * Runs the arena screen: a scene that shows one tab layer and its button panel at a time, and the
 * map tab with the ranked players' heads, the challenge button and the spirit stone storehouse.
 * Entering the map layer starts a chain of requests, own rank, then ranking, then storehouse, and
 * each reply prepares what the next drawing step reads. The map's art hangs under one node that is
 * thrown away and rebuilt on a timer, so pointers into it must be reset with it. The scroll
 * position lives in Global and outlasts the layer, while the chosen opponents travel to the
 * preparation screen through CGamePlay.
 */
#include "FightRankScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "AreaLinks.h"
#include "ArenaRules.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigTexts.h"
#include "CustomActions.h"
#include "DictionaryText.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "HubService.h"
#include "LingshiRankLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PrepareFightLayer.h"
#include "ScreenCalls.h"
#include "SocialService.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "StringUtil.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "render/RenderTexture.h"
#include "render/ShaderCache.h"
#include "scheduler/Scheduler.h"
#include "sprite/ClippingNode.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "text/Label.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

// -1 means no tab chosen yet, and initArena then picks the map. Being static, the value can carry
// the open tab over to the next arena scene.
int FightRankScene::m_eLayer = -1;
// Good for one exit: onExit reads it to keep the tab number and clears it straight after.
bool FightRankScene::bFromRevengeLayer = false;
// Borrowed pointer to the status bar, which the scene owns as its child. The gathering code looks
// up the spirit stone icon through it.
engine::Node* FightRankScene::m_pCharInfo = nullptr;

namespace {

// Brackets are numbered 0 to 22, and the drawing loops go through them by number.
constexpr int kBrackets = 23;
constexpr int kLevelText = 2027;    // "Lv.%d"
constexpr int kOwnHeadText = 5045;  // the player's own head
constexpr int kLackChallengesKind = 6;
constexpr int kChallengeCue = 537;  // PvP challenges left
constexpr int kArenaGuide = 1005;
// The storehouse boxes.
constexpr int kPausedText = 23001;
constexpr int kYieldText = 7108;       // "%d stones every %d"
constexpr int kStorehouseText = 7109;  // "%d / %d, %d safe"
constexpr int kPeriodConfig = 3102;
constexpr int kPauseHoursConfig = 6304;
constexpr int kGatherSound = 32;
constexpr int kParticles = 12;
constexpr float kStoneFlightSpeed = 300;  // points per second
constexpr float kCountUpTick = 0.01f;

engine::Director* director() { return engine::Director::sharedDirector(); }

int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

// A missing table or bracket gives a shared empty row, so callers need no null test: its empty
// picture names make picture() return null, and nothing is drawn.
const tables::PvPRankTableRecord& bracketRow(int bracket) {
  static const tables::PvPRankTableRecord empty;
  const auto& table = Global::sharedGlobal()->m_pPvPRankTable;
  const tables::PvPRankTableRecord* row = table ? tables::FindRecord(*table, bracket) : nullptr;
  return row ? *row : empty;
}

engine::Point bracketLocation(int bracket) { return parsePosition(bracketRow(bracket).Location.c_str()); }

// A writable reference into the player's own record. A rank stored through it by a reply is what
// myRank() returns from then on.
DataContract::CreatureBaseInfo& hero() { return *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo(); }
int myRank() { return static_cast<int>(hero().ranking()); }

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

// A sprite of a picture the package may lack: nothing is drawn then.
engine::Sprite* picture(const std::string& file) {
  return file.empty() ? nullptr : engine::Sprite::create(file.c_str());
}

// Null when the hero's type has no row or its profession lies outside 0 to 5; the caller then
// draws no icon.
const char* professionIcon(const DataContract::CreatureBaseInfo& hero) {
  static const char* const kIcons[] = {"CommonRes/phy_dps.png",    "CommonRes/phy_tank.png",
                                       "CommonRes/magic_dps.png",  "CommonRes/magic_control.png",
                                       "CommonRes/fairy_heal.png", "CommonRes/fairy_dps.png"};
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(hero.typeid_()));
  const int profession = row ? row->Profession : -1;
  return profession >= 0 && profession < 6 ? kIcons[profession] : nullptr;
}

}  // namespace

// ---- the scene ----------------------------------------------------------------------

FightRankScene* FightRankScene::create(bool playMusic) {
  auto* scene = new FightRankScene;
  if (!scene->initArena(playMusic)) {
    // The scene has not joined the autorelease pool yet, so a failed one has to be deleted by
    // hand.
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool FightRankScene::initArena(bool playMusic) {
  if (!engine::Scene::init()) return false;
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  m_playMusic = playMusic;
  m_fightPending = false;
  if (engine::Node* bar = hubService().createArenaStatusBar()) {
    const engine::Size win = director()->getWinSize();
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, kStatusBarZ);
    m_pCharInfo = bar;
  }
  // Only the unset value is replaced, so a tab kept from an earlier arena scene opens again.
  if (m_eLayer == -1) m_eLayer = kMapTab;
  return true;
}

void FightRankScene::onEnter() {
  engine::Scene::onEnter();
  // The tab is built on entering, not in initArena, so a scene that is entered again gets fresh
  // contents for the tab in m_eLayer.
  resetLayer();
  if (m_playMusic) playBgMusic(kArenaMusic, true);
}

void FightRankScene::onExit() {
  // Must come before the flag is cleared on the next line, or the open tab would be forgotten even
  // when it was to be kept.
  if (!bFromRevengeLayer) m_eLayer = -1;
  bFromRevengeLayer = false;
  // On the way to a fight the hub music is not started; openPreparation sets the mark through
  // setFightPending before it replaces the scene.
  if (!m_fightPending) playBgMusic(kHubMusic, true);
  // The parent test matters when a newer arena scene has already stored its own bar here: an old
  // scene that leaves must not wipe that pointer.
  if (m_pCharInfo && m_pCharInfo->getParent() == this) m_pCharInfo = nullptr;
  engine::Scene::onExit();
}

void FightRankScene::switchTo(int tab) {
  // Tapping the open tab does nothing, so its layer is not rebuilt and keeps its state.
  if (m_eLayer == tab) return;
  // Set before resetLayer, which reads it both for the layer to create and for the button to draw
  // as current.
  m_eLayer = tab;
  resetLayer();
}

void FightRankScene::onMenuMain(engine::Object*) { switchTo(kMapTab); }
void FightRankScene::onMenuPVPShop(engine::Object*) { switchTo(kShopTab); }
void FightRankScene::onMenuEnemy(engine::Object*) { switchTo(kEnemiesTab); }
void FightRankScene::onMenuStoneRank(engine::Object*) { switchTo(kStoneRankTab); }

// Takes down the old tab layer and button panel and builds both anew. The buttons are remade too
// because the current tab uses a different pair of pictures.
void FightRankScene::resetLayer() {
  if (m_tabLayer) m_tabLayer->removeFromParentAndCleanup(true);
  if (m_menuPanel) m_menuPanel->removeFromParentAndCleanup(true);
  m_tabLayer = nullptr;
  m_menuPanel = nullptr;
  auto tabButton = [this](const char* normal, const char* selected, const char* currentNormal,
                          const char* currentSelected, bool current, void (FightRankScene::*handler)(engine::Object*)) {
    auto* item = engine::MenuItemImage::create(current ? currentNormal : normal, current ? currentSelected : selected);
    if (item) item->setCallback([this, handler](engine::Object* sender) { (this->*handler)(sender); });
    return item;
  };
  m_stoneRankItem =
      tabButton("FightRank/btn_stone_rank1.png", "FightRank/btn_stone_rank2.png", "FightRank/btn_stone_rank3.png",
                "FightRank/btn_stone_rank4.png", m_eLayer == kStoneRankTab, &FightRankScene::onMenuStoneRank);
  m_shopItem = tabButton("FightRank/btn_pvpshop_1.png", "FightRank/btn_pvpshop_2.png", "FightRank/btn_pvpshop_3.png",
                         "FightRank/btn_pvpshop_4.png", m_eLayer == kShopTab, &FightRankScene::onMenuPVPShop);
  m_enemyItem = tabButton("FightRank/btnEnemy1.png", "FightRank/btnEnemy2.png", "FightRank/btnEnemy3.png",
                          "FightRank/btnEnemy4.png", m_eLayer == kEnemiesTab, &FightRankScene::onMenuEnemy);

  engine::Node* layer = nullptr;
  switch (m_eLayer) {
    case kShopTab: layer = navigator().open(ScreenId::ShopExchange, {2}); break;
    case kEnemiesTab: {
      // The social screen's layer on its enemies list, taken out of the
      // scene its screen comes in; the arena keeps its own screen number.
      socialService().setSocialAction(2);
      engine::Scene* social = navigator().scene(ScreenId::Social, {-1});
      if (engine::Node* inner = social ? social->getChildByTag(kSceneLayerTag) : nullptr) {
        // Removing the layer drops its parent's reference, so it is retained first. The
        // autorelease below balances this retain later, after addChild has taken its own
        // reference. Passing false leaves the layer's running actions and timers in place.
        inner->retain();
        inner->removeFromParentAndCleanup(false);
        layer = inner;
        inner->autorelease();
      }
      Global::sharedGlobal()->m_nScreenId = kScreenId;
      gameCues().PushCue(true, kEnemiesCue, -1, 0, true);
      break;
    }
    case kStoneRankTab: layer = LingshiRankLayer::create(); break;
    default: layer = FightRankLayer::create(); break;
  }
  // A tab whose layer could not be made stays empty, but the panel is still built below, so the
  // player can change to another tab.
  if (layer) {
    layer->setAnchorPoint(engine::Point(0, 0));
    layer->setPosition(engine::Point(0, 0));
    addChild(layer, 0, kTabLayerTag);
    m_tabLayer = layer;
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_bArena = false;
  auto* items = engine::Array::create();
  // A button whose pictures are missing is null and is left out of the panel.
  for (engine::MenuItem* item : {m_stoneRankItem, m_shopItem, m_enemyItem})
    if (item) items->addObject(item);
  if (engine::Sprite* panel = buildMenuPanel(config, items, false, false)) {
    const engine::Size win = director()->getWinSize();
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, 2);
    m_menuPanel = panel;
  }
  if (m_enemyItem) gameCues().RefreshCueUI(m_enemyItem, kEnemiesCue, 1, -1, 0.85f);
}

// ---- the map ------------------------------------------------------------------------

FightRankLayer* FightRankLayer::create() {
  auto* layer = new FightRankLayer;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool FightRankLayer::init() {
  if (!engine::Layer::init()) return false;
  const engine::Size win = director()->getWinSize();
  setContentSize(win);
  // Has to be set before createBG, which scales the map node with it and, through placeMap, limits
  // the scroll with it.
  m_mapScale = win.width / kMapScaleWidth;
  createBG();
  auto* ranking = engine::MenuItemImage::create("Dialog/rankingBtn-n.png", "Dialog/rankingBtn-s.png");
  if (ranking) {
    ranking->setCallback([this](engine::Object* sender) { ShowPvPRanking(sender); });
    ranking->setAnchorPoint(engine::Point(0, 0));
    ranking->setPosition(engine::Point(40, 10));
    engine::Menu* menu = engine::Menu::createWithItem(ranking);
    menu->setPosition(engine::Point(0, 0));
    // Hung on the layer and not on the map node, so the button stays put while the map is dragged
    // and outlives the timed rebuild.
    addChild(menu, 20, kRankingButtonTag);
  }
  return true;
}

void FightRankLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // The last argument leaves touches unswallowed, so delegates after this one in the dispatcher's
  // order still receive them.
  director()->getTouchDispatcher()->addTargetedDelegate(this, 256, false);
  CGamePlay* play = CGamePlay::getInstance();
  // Drops the choice left from an earlier visit; tapHead and onMenuPK fill these fields again
  // before the preparation screen opens.
  play->m_nSelectedOpponent = -1;
  play->m_opponents.Clear();
  const float every = static_cast<float>(std::atof(GameTables::current().configText(kRefreshConfig).c_str()));
  // A missing, zero or negative interval means the map is not refreshed on a timer.
  if (every > 0) schedule(schedule_selector(FightRankLayer::scheduleInfo), every);
  createRankInfo();
}

void FightRankLayer::onExit() {
  // Undoes the registration in onEnter; otherwise the dispatcher would go on sending touches to a
  // layer that has left the screen.
  director()->getTouchDispatcher()->removeDelegate(this);
  unscheduleAllSelectors();
  engine::Layer::onExit();
}

void FightRankLayer::keyBackClicked() { backKeyClick(); }

// Builds the bare map: ground pictures, bracket names and moving decorations. Heads, plates and
// paths come later from drawHeads, when the ranking has arrived.
void FightRankLayer::createBG() {
  m_mapNode = engine::Node::create();
  m_mapNode->setAnchorPoint(engine::Point(0, 0));
  m_mapNode->setPosition(engine::Point(0, 0));
  m_mapNode->setContentSize(engine::Size(arena::kMapWidth, arena::kMapHeight));
  m_mapNode->setScale(m_mapScale);
  addChild(m_mapNode, 0, kMapTag);
  engine::Sprite* pictures[3] = {};
  float y = 0;
  // The pictures are stacked upwards by their real heights. A missing one adds no height, so the
  // next takes its place, and its null entry makes the loop below skip the decorations meant for
  // it.
  for (int i = 0; i < 3; ++i) {
    const std::string file = "FightRank/pvp_map0" + std::to_string(i + 1) + ".png";
    pictures[i] = engine::Sprite::create(file.c_str());
    if (!pictures[i]) continue;
    pictures[i]->setAnchorPoint(engine::Point(0, 0));
    pictures[i]->setPosition(engine::Point(0, y));
    m_mapNode->addChild(pictures[i], 0);
    y += pictures[i]->getContentSize().height;
  }
  for (int bracket = 0; bracket < kBrackets; ++bracket) {
    const tables::PvPRankTableRecord& row = bracketRow(bracket);
    if (engine::Sprite* name = picture(row.NameImage)) {
      name->setAnchorPoint(engine::Point(0, 0));
      name->setPosition(parsePosition(row.NameLoc.c_str()));
      m_mapNode->addChild(name, 1);
    }
  }
  // The animated decorations of the three map pictures.
  if (const auto& minions = Global::sharedGlobal()->m_pMinionTable) {
    const engine::Size win = director()->getWinSize();
    for (const auto& entry : minions->records) {
      const tables::MinionTableRecord& row = *entry.second;
      int on = -1;
      // A decoration belongs to the ground picture whose file name its row repeats. Rows for other
      // screens match none, leave -1 and are skipped.
      for (int i = 0; i < 3; ++i)
        if (row.BGImages == "FightRank/pvp_map0" + std::to_string(i + 1) + ".png") on = i;
      if (on < 0 || !pictures[on] || row.Json.empty() || row.Atlas.empty()) continue;
      SpineAnimation* figure = SpineAnimation::create(row.Json.c_str(), row.Atlas.c_str(), nullptr);
      if (!figure) continue;
      figure->PlayAnimation("animation", true);
      figure->setScale(row.Scale * 0.5f);
      // The table's scale, positions and offsets are halved: an X of 400 stands at 200 within its
      // ground picture.
      figure->setPosition(engine::Point(row.X * 0.5f, row.Y * 0.5f));
      pictures[on]->addChild(figure, row.ZOrder);
      const engine::Point delta(row.DeltaX * 0.5f, row.DeltaY * 0.5f);
      auto move = [&](const engine::Point& by) -> engine::FiniteTimeAction* {
        // The step passed here is the formula fightpos::minionZorderOf uses for one z-order, 12.5
        // points on a window 640 high.
        if (row.Parent == 3) return CCMoveByZ::create(row.Time, by, win.height * 150 / 768 / 10, 0.003f);
        return engine::MoveBy::create(row.Time, by);
      };
      // Path type 1 walks there and back, flipping at both ends. The way back is the exact
      // negative of the way out, so repeating it does not make the figure drift.
      if (row.PathType == 1) {
        figure->runAction(engine::RepeatForever::create(
            engine::Sequence::create({move(delta), engine::FlipX::create(true), move(engine::Point(-delta.x, -delta.y)),
                                      engine::FlipX::create(false)})));
      } else if (row.PathType == 2) {
        // Path type 2 goes one way and starts over, so the starting point is saved before any
        // action moves the figure. With a Time of 10 it fades in for 0.5 seconds, travels on for
        // 9, fades out for 0.5, then waits 5 seconds hidden at the start: 15 seconds a lap.
        const engine::Point start = figure->getPosition();
        auto fades = engine::Sequence::create({engine::FadeIn::create(row.Time * 0.05f),
                                               engine::DelayTime::create(row.Time * 0.9f),
                                               engine::FadeOut::create(row.Time * 0.05f)});
        figure->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::Spawn::create({move(delta), fades}), engine::Hide::create(), engine::Place::create(start),
             engine::DelayTime::create(row.Time * 0.5f), engine::Show::create()})));
      }
    }
  }
  placeMap();
}

void FightRankLayer::placeMap() {
  Global* global = Global::sharedGlobal();
  const engine::Size win = director()->getWinSize();
  // A stored scroll of exactly (0, 0) counts as not set. While a guide is running the stored value
  // is replaced as well, so the map opens from the player's own bracket, wherever it was last
  // dragged.
  if ((global->m_ptArenaScroll.x == 0 && global->m_ptArenaScroll.y == 0) ||
      areaLinks().guide()->getCurGuideId() != -1) {
    const engine::Point own = bracketLocation(getIndexByRank(myRank()));
    global->m_ptArenaScroll =
        arena::clampMap(engine::Point(win.width / 2 - own.x, win.height / 2 - own.y), win, m_mapScale);
  }
  m_mapNode->setPosition(global->m_ptArenaScroll);
}

void FightRankLayer::scheduleInfo(float) {
  recordScreenCall("FightRankLayer::scheduleInfo");
  if (!m_mapNode) return;
  // Read from the old node because createBG ends in placeMap, which may choose another place.
  // Putting it back keeps the refresh from moving the map under the player.
  const engine::Point at = m_mapNode->getPosition();
  m_mapNode->removeFromParentAndCleanup(true);
  m_mapNode = nullptr;
  // The VS item was inside the removed map node. Its pointer stays null until drawHeads makes a
  // new one.
  m_vsItem = nullptr;
  createBG();
  m_mapNode->setPosition(at);
  Global::sharedGlobal()->m_ptArenaScroll = at;
  createRankInfo();
}

void FightRankLayer::createRankInfo() {
  MyServerProxy* proxy = Global::sharedGlobal()->m_pServerProxy.get();
  if (!proxy) return;
  // The requests are nested because each needs the one before: drawHeads places things by the own
  // rank, and the storehouse button stands at the spot drawHeads leaves in m_ownHeadPos.
  checkedRequest(
      this, [&](auto reply) { proxy->GetSelfRanking(0, reply, {}); },
      [](FightRankLayer* self, const DataContract::SelfRankingMsg& own) {
        // The field is unsigned, so a negative rank is raised to 0 first; -1 would otherwise be
        // stored as 4294967295.
        hero().set_ranking(static_cast<uint32_t>(std::max(0, own.rankdata().ranking())));
        MyServerProxy* p = Global::sharedGlobal()->m_pServerProxy.get();
        // Fetched again in the reply, not captured, because the proxy may have been taken down
        // while the request was under way.
        if (!p) return;
        checkedRequest(
            self, [&](auto reply) { p->GetRanking(0, reply, {}); },
            [](FightRankLayer* layer, const DataContract::FriendListMsg& ranking) {
              layer->drawHeads(ranking);
              MyServerProxy* q = Global::sharedGlobal()->m_pServerProxy.get();
              if (!q) return;
              // The storehouse's error draws nothing and shows nothing.
              engine::NodeHandle<FightRankLayer> handle(layer);
              q->GetPvPPointSH(0,
                               [handle](const DataContract::PvPPointStorehouseMsg& reply) {
                                 // The handle gives null once the layer is gone, so a late reply
                                 // is simply dropped.
                                 if (FightRankLayer* l = handle.get()) l->updateLingShiInfo(reply);
                               },
                               {});
            });
      });
}

engine::Node* FightRankLayer::headAt(int place, const DataContract::CreatureBaseInfo& card, const engine::Point& at,
                                     bool big, const std::string& frame) {
  // Side of the square head area in map points. The stencil, the backgrounds and the avatar are
  // all centred on half of it.
  const float side = big ? 102 : 79;
  engine::Sprite* stencil = engine::Sprite::create(big ? "FightRank/mask_1.png" : "FightRank/mask_2.png");
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  clip->setContentSize(engine::Size(side, side));
  // Only places where the mask picture is more than half opaque show the head; the corners are cut
  // away.
  clip->setAlphaThreshold(0.5f);
  clip->setAnchorPoint(engine::Point(0.5f, 0.5f));
  clip->setPosition(at);
  if (stencil) stencil->setPosition(engine::Point(side / 2, side / 2));
  for (auto [file, z] :
       {std::pair<const char*, int>{"petlayer/quality/m-bg.png", -5}, {"petlayer/quality/m-pattern.png", -4}}) {
    if (engine::Sprite* s = engine::Sprite::create(file)) {
      s->setPosition(engine::Point(side / 2, side / 2));
      clip->addChild(s, z);
    }
  }
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(card.typeid_()));
  if (engine::Sprite* avatar = row ? picture(row->Icon) : nullptr) {
    avatar->setScale(big ? 1.f : 0.8f);
    avatar->setPosition(engine::Point(side / 2, side / 2));
    clip->addChild(avatar, 0);
  }
  // The tag ties a head to its place in the ranking: ccTouchEnded looks heads up by kHeadTagBase
  // plus place.
  m_mapNode->addChild(clip, 3, kHeadTagBase + place);
  // Ring, name, level and icon are added to the map node beside the clip, not inside it, since the
  // mask would cut off what lies beyond its edge.
  if (engine::Sprite* ring = picture(frame)) {
    ring->setScale(1.1f);
    ring->setPosition(at);
    m_mapNode->addChild(ring, 4);
  }
  if (engine::LabelTTF* name = label(card.name(), 20)) {
    name->setAnchorPoint(engine::Point(0.5f, 1));
    // Hangs the name by its top edge under the head: 51 + 15 = 66 points below the centre for a
    // big head, 39.5 + 10 = 49.5 for a small one.
    name->setPosition(engine::Point(at.x, at.y - side / 2 - (big ? 15 : 10)));
    m_mapNode->addChild(name, 5);
  }
  if (engine::LabelTTF* level = label(formatText(dictionaryText(kLevelText), {static_cast<int>(card.level())}), 20)) {
    level->setPosition(big ? engine::Point(at.x - 40, at.y - 45) : engine::Point(at.x - 25, at.y - 30));
    m_mapNode->addChild(level, 5);
  }
  if (const char* icon = professionIcon(card)) {
    if (engine::Sprite* s = engine::Sprite::create(icon)) {
      s->setScale(big ? 0.7f : 0.6f);
      s->setPosition(big ? engine::Point(at.x + 40, at.y - 40) : engine::Point(at.x + 30, at.y - 25));
      m_mapNode->addChild(s, 5);
    }
  }
  return clip;
}

void FightRankLayer::drawHeads(const DataContract::FriendListMsg& ranking) {
  if (!m_mapNode) return;
  // (0, 0) tells updateLingShiInfo that no own head is drawn, so a spot from an earlier ranking
  // must not stay behind.
  m_ownHeadPos = engine::Point(0, 0);
  // A copy is kept because taps come long after the reply: tapHead and onMenuPK take their
  // opponents from it.
  m_ranking.CopyFrom(ranking);
  m_headCount = arena::headCount(ranking.info_size());
  int my = myRank();
  const int myBracket = getIndexByRank(my);
  for (int i = 0; i < m_headCount; ++i) {
    const DataContract::CreatureBaseInfo& card = ranking.info(i).heroinfo();
    const int theirs = static_cast<int>(card.ranking());
    const engine::Point at = bracketLocation(getIndexByRank(theirs));
    const bool own = card.id() == hero().id();
    if (own) {
      // The player's card in the list carries a rank too. It is taken over as the current one, and
      // the heads still to be drawn are sized and marked by it.
      hero().set_ranking(card.ranking());
      my = theirs;
    }
    const bool big = arena::bigHead(i, my);
    engine::Node* head = headAt(i, card, at, big, arena::headFrame(i, own));
    const engine::Point numberAt(at.x, at.y + (big ? 70 : 55));
    if (engine::Sprite* number = picture(arena::rankPicture(i))) {
      number->setPosition(numberAt);
      m_mapNode->addChild(number, 5);
    }
    if (own) {
      // The gather button will stand above this point. For a player who is not among the heads,
      // the rank label further down sets it instead.
      m_ownHeadPos = numberAt;
    } else if (my <= arena::kMarkedRanks) {
      // Other players' heads get a mark that fades out and in, once every two seconds, while the
      // own rank is within kMarkedRanks. The first three places use a different picture.
      if (engine::Sprite* mark = picture(i < 3 ? "FightRank/challenge_2.png" : "FightRank/challenge_1.png")) {
        mark->setPosition(head->getPosition());
        mark->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeTo::create(1, 0), engine::FadeTo::create(1, 255)})));
        m_mapNode->addChild(mark, 4);
      }
    }
  }
  engine::GLProgram* brown = engine::ShaderCache::sharedShaderCache()->programForKey("ShaderBrown");
  // Dims what belongs to a bracket with a higher number than the player's own. Without the shader
  // only the opacity, 200 of 255, sets it apart.
  auto worse = [&](engine::Sprite* s, int bracket) {
    if (bracket <= myBracket || !s) return;
    if (brown) s->setShaderProgram(brown);
    s->setOpacity(200);
  };
  for (int bracket = 10; bracket < kBrackets; ++bracket) {
    if (bracket == myBracket) continue;
    const tables::PvPRankTableRecord& row = bracketRow(bracket);
    if (engine::Sprite* plate = picture(row.RankImage)) {
      plate->setAnchorPoint(engine::Point(0.5f, 0));
      plate->setPosition(parsePosition(row.RankLoc.c_str()));
      m_mapNode->addChild(plate, 5);
      worse(plate, bracket);
    }
  }
  for (int bracket = 0; bracket < kBrackets; ++bracket) {
    const tables::PvPRankTableRecord& row = bracketRow(bracket);
    if (engine::Sprite* path = picture(row.RouteImage)) {
      path->setAnchorPoint(engine::Point(0, 0));
      path->setPosition(parsePosition(row.RouteLoc.c_str()));
      // Depth 2 keeps the paths above the ground and the names but below the heads at 3 and the
      // rings at 4.
      m_mapNode->addChild(path, 2);
      worse(path, bracket);
    }
  }
  m_vsItem = engine::MenuItemImage::create("FightRank/VSdown.png", "FightRank/VSup.png");
  if (m_vsItem) {
    m_vsItem->setCallback([this](engine::Object* sender) { onMenuPK(sender); });
    m_vsItem->setScale(0.75f);
    // Pulses between 0.75 and 0.7 once a second. It starts at 0.75, the value each round ends on,
    // so there is no jump.
    m_vsItem->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.5f, 0.7f), engine::ScaleTo::create(0.5f, 0.75f)})));
    m_vsItem->setPosition(parsePosition(bracketRow(myBracket).BtnLoc.c_str()));
    engine::Menu* menu = engine::Menu::createWithItem(m_vsItem);
    menu->setPosition(engine::Point(0, 0));
    m_mapNode->addChild(menu, 6, kVsMenuTag);
  }
  if (my > 9) {
    if (m_vsItem) gameCues().RefreshCueUI(m_vsItem, kChallengeCue, 1, -1, 0.85f);
    // Called only after the VS item has been created, because the guide's arrow points at it.
    FightRankGuideFromCreateRankInfo();
    const engine::Point at = bracketLocation(myBracket);
    // Place -1 gives the tag kHeadTagBase - 1, by which the line below finds this head again. The
    // card is the player's own record, not an entry of the ranking.
    headAt(-1, hero(), at, true, "FightRank/head_bg.png");
    // The own head is not tapped as a head (tags 100 and above only).
    if (engine::Node* own = m_mapNode->getChildByTag(kHeadTagBase - 1)) own->setTag(-1);
    if (engine::LabelTTF* rank = label(arena::rankText(my), 24)) {
      rank->setPosition(engine::Point(at.x, at.y + 70));
      m_mapNode->addChild(rank, 5);
      m_ownHeadPos = rank->getPosition();
    }
  }
}

void FightRankLayer::FightRankGuideFromCreateRankInfo() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // Acts only while the running guide is the arena's and the VS item exists; other guides are left
  // alone.
  if (running.guideType != kArenaGuide || !m_vsItem) return;
  guide->GuideReset(this, m_vsItem, guideArrowStep(running, m_vsItem, engine::Point(-1, -1), 0.9f), true);
}

void FightRankLayer::openPreparation() {
  // Has to happen before the scene is replaced, since onExit reads the mark to decide about the
  // hub music. The opponents in CGamePlay must be filled in by then as well.
  if (auto* scene = dynamic_cast<FightRankScene*>(getParent())) scene->setFightPending();
  navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{DataContract::BT_PVP, -1});
}

void FightRankLayer::tapHead(int place) {
  // m_headCount bounds the access to m_ranking, so a place without a drawn head is refused before
  // the list is read.
  if (place < 0 || place >= m_headCount) return;
  const DataContract::UserInfo& entry = m_ranking.info(place);
  CGamePlay* play = CGamePlay::getInstance();
  // arena::tapHead decides from whose head it is, the challenges left and both ranks. Two of the
  // answers end here with a hint or the purchase screen, and only kPrepare goes on to choose the
  // opponent.
  switch (arena::tapHead(entry.heroinfo().id() == hero().id(), play->m_nPvPCount, myRank(),
                         static_cast<int>(entry.heroinfo().ranking()))) {
    case arena::HeadTap::kOwnHead: HintBox::show(kOwnHeadText, 0, false, false); return;
    case arena::HeadTap::kBuyChallenges:
      navigator().open(ScreenId::LackRes,
                       ScreenArgs{kLackChallengesKind}.withFlag(true).withPosition(engine::Point(0, 0)));
      return;
    case arena::HeadTap::kPrepare: break;
  }
  play->m_opponents.Clear();
  play->m_opponents.set_error(DataContract::ERR_OK);
  play->m_opponents.add_info()->CopyFrom(entry);
  // The list now holds just the tapped player, so index 0 picks that entry. The VS button leaves
  // -1 here, with all the offered opponents in the list.
  play->m_nSelectedOpponent = 0;
  openPreparation();
}

void FightRankLayer::onMenuPK(engine::Object*) {
  CGamePlay* play = CGamePlay::getInstance();
  if (!arena::vsOpens(play->m_nPvPCount)) {
    navigator().open(ScreenId::LackRes,
                     ScreenArgs{kLackChallengesKind}.withFlag(true).withPosition(engine::Point(0, 0)));
    return;
  }
  // No opponent is picked yet: the list below may hold several offered ones, and the index stays
  // -1.
  play->m_nSelectedOpponent = -1;
  play->m_opponents.Clear();
  play->m_opponents.set_error(DataContract::ERR_OK);
  for (const DataContract::UserInfo& offered : arena::offeredOpponents(m_ranking))
    play->m_opponents.add_info()->CopyFrom(offered);
  openPreparation();
}

void FightRankLayer::ShowPvPRanking(engine::Object*) { navigator().open(ScreenId::ComRanking, {0}); }

// ---- touches ------------------------------------------------------------------------

bool FightRankLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  m_touchBegan = touch->getLocation();
  m_dragDelta = engine::Point(0, 0);
  // Claims the touch; a targeted delegate that returned false would get no move or end events for
  // it.
  return true;
}

// Moves the map within the limits of arena::clampMap and stores the result in Global, so the next
// arena visit opens at the same place.
void FightRankLayer::moveMapBy(const engine::Point& delta) {
  if (!m_mapNode) return;
  const engine::Point to = arena::clampMap(m_mapNode->getPosition() + delta, director()->getWinSize(), m_mapScale);
  m_mapNode->setPosition(to);
  Global::sharedGlobal()->m_ptArenaScroll = to;
}

void FightRankLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  // Only the latest step is kept, not the whole drag. ccTouchEnded turns it into the glide after
  // the finger lifts.
  m_dragDelta = touch->getLocation() - touch->getPreviousLocation();
  moveMapBy(m_dragDelta);
}

void FightRankLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  if (!m_mapNode) return;
  // A move by nothing still limits the current position and stores it in Global.
  moveMapBy(engine::Point(0, 0));
  const engine::Point end = touch->getLocation();
  if (arena::isTap(m_touchBegan, end)) {
    // The heads' boxes are in the map node's own coordinates, so the scroll and the scale have to
    // be taken out of the touch point first.
    const engine::Point inMap = m_mapNode->convertToNodeSpace(end);
    for (int i = 0; i < m_headCount; ++i) {
      engine::Node* head = m_mapNode->getChildByTag(kHeadTagBase + i);
      // Between a timed refresh and the new ranking reply, m_headCount still has the old count
      // while no heads exist, so the lookup can return null.
      if (head && head->boundingBox().containsPoint(inMap)) {
        m_dragDelta = engine::Point(0, 0);
        tapHead(i);
        return;
      }
    }
  }
  if (m_dragDelta.x != 0 || m_dragDelta.y != 0) {
    const engine::Point from = m_mapNode->getPosition();
    // The glide covers five times the last step: a last step of 12 points aims 60 points further
    // on, cut at the map's edge, and slows down over 0.8 seconds.
    const engine::Point to = arena::clampMap(from + m_dragDelta * 5, director()->getWinSize(), m_mapScale);
    // The target is stored at once, not when the glide ends, so leaving in the middle of it still
    // reopens the map at its end point.
    Global::sharedGlobal()->m_ptArenaScroll = to;
    m_mapNode->runAction(engine::EaseOut::create(engine::MoveTo::create(0.8f, to), 2));
  }
  m_dragDelta = engine::Point(0, 0);
}

// ---- the storehouse -----------------------------------------------------------------

void FightRankLayer::updateLingShiInfo(const DataContract::PvPPointStorehouseMsg& reply) {
  // The reply may arrive in the moment when no map node exists, and the button below needs one to
  // hang on.
  if (reply.error() != DataContract::ERR_OK || !m_mapNode) return;
  const engine::Size win = director()->getWinSize();
  const tables::PvPRankTableRecord& row = bracketRow(getIndexByRank(myRank()));
  const arena::StorehouseCounts counts = arena::storehouseCounts(reply.pvppointsh());
  const int unrob = counts.unrobbable;
  const int total = counts.total;
  // Replaces one text box. The slot is a reference to the member and is cleared first, so it stays
  // null, not dangling, when the background picture is missing.
  auto box = [&](engine::Node*& slot, const std::string& text, float top) {
    if (slot) slot->removeFromParentAndCleanup(true);
    slot = nullptr;
    engine::Scale9Sprite* bg = engine::Scale9Sprite::create("GameMainLayer/ProBarBG.png");
    if (!bg) return;
    bg->setPreferredSize(engine::Size(220, 48));
    bg->setAnchorPoint(engine::Point(0, 1));
    bg->setPosition(engine::Point(80, top));
    if (engine::LabelTTF* l = label(text, 22)) {
      l->setPosition(engine::Point(110, 24));
      bg->addChild(l);
    }
    addChild(bg, 10);
    slot = bg;
  };
  const std::string output = arena::productionPaused(Global::sharedGlobal()->m_nServerTime,
                                                     GameTables::current().configText(kPauseHoursConfig))
                                 ? dictionaryText(kPausedText)
                                 : formatText(dictionaryText(kYieldText), {row.Yield0, configInt(kPeriodConfig)});
  box(m_outputBox, output, win.height - 60);
  // Boxes hang by their top edge and are 48 high, so this one sits directly below the first.
  box(m_storehouseBox, formatText(dictionaryText(kStorehouseText), {total, row.Yield1, unrob}), win.height - 60 - 48);

  // Taken away before deciding whether a new one is due, so a reply with nothing to gather leaves
  // no old button behind.
  m_mapNode->removeChildByTag(kGatherButtonTag, true);
  const arena::GatherButton shape = arena::gatherButton(total, row.Yield1, m_ownHeadPos.x != 0 || m_ownHeadPos.y != 0);
  if (!shape.shown) return;
  engine::Node* art = engine::Node::create();
  // Stand-by size, used when the background picture is missing; the real picture's size replaces
  // it.
  engine::Size size(82, 80);
  if (shape.full) {
    if (engine::Sprite* full = engine::Sprite::create("FightRank/lingshifull.png")) {
      size = full->getContentSize();
      full->setPosition(engine::Point(size.width / 2, size.height / 2));
      art->addChild(full);
    }
  } else {
    engine::Sprite* bg = engine::Sprite::create("FightRank/lingshibg.png");
    if (bg) {
      size = bg->getContentSize();
      bg->setPosition(engine::Point(size.width / 2, size.height / 2));
      art->addChild(bg);
    }
    if (engine::Scale9Sprite* fill = engine::Scale9Sprite::create(
            "FightRank/lingshiProgress.png", engine::Rect(0, 0, 0, 0), engine::Rect(0, 6, 82, 67))) {
      // The fill grows upwards from 3 points above the bottom edge, and its height follows the
      // stored amount through shape.fillHeight.
      fill->setPreferredSize(engine::Size(size.width - 5, shape.fillHeight - 6));
      fill->setAnchorPoint(engine::Point(0.5f, 0));
      fill->setPosition(engine::Point(size.width / 2, 3));
      art->addChild(fill);
    }
    if (engine::Sprite* icon = engine::Sprite::create("item/lingshi.png")) {
      icon->setPosition(engine::Point(size.width / 2, size.height / 2 + 5));
      art->addChild(icon);
    }
  }
  art->setContentSize(size);
  engine::RenderTexture* texture =
      engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  // The button falls back to the loose art when the texture, its sprite or the flat picture cannot
  // be made.
  engine::Node* shown = art;
  if (texture) {
    // The art is drawn once into the texture, between begin and end, so the button becomes a
    // single picture that takes part in fades as a whole.
    texture->begin();
    art->visit();
    texture->end();
    if (engine::Sprite* drawn = texture->getSprite()) {
      if (engine::Scale9Sprite* flat =
              engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(
                  drawn->getTexture(), engine::Rect(0, 0, size.width, size.height)))) {
        flat->setPreferredSize(size);
        // A render texture holds its picture upside down, hence the half turn.
        flat->setRotation(180);
        shown = flat;
      }
    }
  }
  auto* button = engine::MenuItemSprite::create(shown, nullptr);
  if (!button) return;
  button->setCallback([this](engine::Object* sender) { GatherLingshi(sender); });
  button->setPosition(m_ownHeadPos + engine::Point(0, 55));
  engine::Menu* menu = engine::Menu::createWithItem(button);
  menu->setPosition(engine::Point(0, 0));
  m_mapNode->addChild(menu, 6, kGatherButtonTag);
}

void FightRankLayer::GatherLingshi(engine::Object* sender) {
  playSoundEffect(kGatherSound);
  MyServerProxy* proxy = Global::sharedGlobal()->m_pServerProxy.get();
  if (!proxy) return;
  // The button may be gone before the reply: a timed refresh removes the map node it hangs in. The
  // handle then gives null, and the code below does without it.
  engine::NodeHandle<engine::Node> button(dynamic_cast<engine::Node*>(sender));
  checkedRequest(
      this, [&](auto reply) { proxy->GatherPvPPoint(0, reply, {}); },
      [button](FightRankLayer* self, const DataContract::PvPPointStorehouseMsg& reply) {
        const int gathered = arena::storehouseCounts(reply.pvppointsh()).total;
        self->m_gathered = static_cast<float>(gathered);
        // The item count rises in full as soon as the reply is in. The flight and the counting up
        // that follow only affect what is shown.
        changeItemCount(7, gathered);
        auto* item = dynamic_cast<engine::MenuItem*>(button.get());
        // Stops a second gather while the stones fly and the button fades out.
        if (item) item->setEnabled(false);
        engine::Node* icon = hubService().spiritStoneIcon(FightRankScene::m_pCharInfo);
        const engine::Point from = item ? item->convertToWorldSpace(engine::Point(item->getContentSize().width / 2,
                                                                                  item->getContentSize().height / 2))
                                        : engine::Point(0, 0);
        // Without a status bar icon the stones end where they start; the distance, and so the
        // flight time t, is then 0.
        const engine::Point to = icon ? icon->convertToWorldSpace(engine::Point(icon->getContentSize().width / 2,
                                                                                icon->getContentSize().height / 2))
                                      : from;
        // 600 points take 2 seconds.
        const float t = from.getDistance(to) / kStoneFlightSpeed;
        // Static, so later gathers go on with the same sequence and do not repeat the first one's
        // curves.
        static std::minstd_rand random(7);
        std::uniform_real_distribution<float> spread(-100, 100);
        for (int i = 0; i < kParticles; ++i) {
          // Six pictures serve twelve stones: number 0 and number 6 both use the first.
          const std::string file = "FightRank/lingshi_part0" + std::to_string(i % 6 + 1) + ".png";
          engine::Sprite* stone = engine::Sprite::create(file.c_str());
          if (!stone) continue;
          // Hidden until its own delay is over; otherwise the waiting stones would lie in a heap
          // on the button.
          stone->setVisible(false);
          stone->setScale(0.2f);
          stone->setPosition(self->convertToNodeSpace(from));
          self->addChild(stone, 30);
          // One sideways shift of up to 100 points for both control points bends each path
          // differently, while all of them start and end at the same spots.
          const float shift = spread(random);
          engine::BezierConfig curve;
          curve.controlPoint_1 = self->convertToNodeSpace(from) + engine::Point(shift, 0);
          curve.controlPoint_2 = self->convertToNodeSpace(to) + engine::Point(shift, 0);
          curve.endPosition = self->convertToNodeSpace(to);
          engine::NodeHandle<FightRankLayer> layer(self);
          // Stones leave 0.1 seconds apart, so the last one starts after 1.1 seconds. Each reaches
          // full size halfway and turns once a second, since the angle grows with t, and is
          // removed after its hit.
          stone->runAction(engine::Sequence::create(
              {engine::DelayTime::create(i * 0.1f), engine::Show::create(),
               engine::Spawn::create({engine::ScaleTo::create(t / 2, 1),
                                      engine::EaseIn::create(engine::BezierTo::create(t, curve), 2),
                                      engine::RotateBy::create(t, -360 * t)}),
               engine::CallFunc::create([layer] {
                 playSoundEffect("audio/lingshicollide.ogg", false);
                 if (FightRankLayer* l = layer.get()) l->LingshiHitCallBack();
               }),
               engine::RemoveSelf::create()}));
        }
        if (item) item->runAction(engine::FadeOut::create(t));
        engine::NodeHandle<FightRankLayer> layer(self);
        // Runs after t, when the first stone lands; the later ones are still in the air while the
        // shown count starts to rise.
        self->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::CallFunc::create([layer] {
                                                    if (FightRankLayer* l = layer.get()) l->GatherLingshiCallBack();
                                                  })}));
      });
}

void FightRankLayer::LingshiHitCallBack() {
  engine::Node* icon = hubService().spiritStoneIcon(FightRankScene::m_pCharInfo);
  if (!icon) return;
  // Hits follow one another at 0.1 seconds, the length of one pulse, so an unfinished pulse is
  // stopped before the next begins.
  icon->stopAllActions();
  const engine::Node* panel = icon->getParent();
  // The resting scale is worked out from the panel's height and not from the current scale, which
  // may be mid-pulse and would make the icon grow hit by hit. A panel 40 high and an icon 75 high
  // give 40 / 80 = 0.5.
  const float s = panel ? panel->getContentSize().height / (icon->getContentSize().height + 5) : icon->getScale();
  icon->setScale(s + 0.2f);
  icon->runAction(engine::Spawn::create(
      {engine::Sequence::create({engine::EaseIn::create(engine::ScaleTo::create(0.05f, s + 0.2f), 5),
                                 engine::EaseIn::create(engine::ScaleTo::create(0.05f, s), 2)}),
       engine::Sequence::create({engine::FadeTo::create(0.1f, 200), engine::FadeTo::create(0.1f, 255)})}));
}

void FightRankLayer::GatherLingshiCallBack() {
  MyServerProxy* proxy = Global::sharedGlobal()->m_pServerProxy.get();
  if (proxy) {
    engine::NodeHandle<FightRankLayer> handle(this);
    // Asks for the storehouse again, so its boxes and the gather button show what is left after
    // the gathering.
    proxy->GetPvPPointSH(0,
                         [handle](const DataContract::PvPPointStorehouseMsg& reply) {
                           if (FightRankLayer* l = handle.get()) l->updateLingShiInfo(reply);
                         },
                         {});
  }
  if (m_gathered > 0) {
    // Splits the gathered amount into kCountUpSteps equal parts; as a float the step may be a
    // fraction, so small amounts count up as well.
    m_gatherStep = m_gathered / arena::kCountUpSteps;
    schedule(schedule_selector(FightRankLayer::updateGainingLingshi), kCountUpTick);
  }
}

void FightRankLayer::updateGainingLingshi(float) {
  // The count-up's state lives in two members between ticks. It is packed into a struct for
  // arena::countUpTick, and the part still left is written back below.
  arena::StoneCountUp count{m_gathered, m_gatherStep};
  int shown = 0;
  const bool counting = arena::countUpTick(count, getItemCount(7), shown);
  m_gathered = count.left;
  if (counting) {
    hubService().showSpiritStones(FightRankScene::m_pCharInfo, shown);
    return;
  }
  // The timer stops itself at the end, and the refresh then replaces the last counted number in
  // the status bar.
  unschedule(schedule_selector(FightRankLayer::updateGainingLingshi));
  hubService().refreshStatusBar();
}
