/*
 * Builds the campaign's layers, shows or hides them by state, and carries the player's place from
 * one scene instance to the next. init copies the remembered difficulty and dungeon, onEnter
 * creates the layers and applies the state, and update waits for the dungeon list, then uses
 * m_PrevScene once to reopen the last dungeon through the map. The setters for dungeon and
 * difficulty write both the scene's member and the dezi memory, which keeps the two in step.
 */
#include "WorldMapScene.h"

#include <cmath>

#include "CampaignMenus.h"
#include "DungeonInfoLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MapLayer.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "StageLayer.h"
#include "VisualHelpers.h"
#include "director/Director.h"

namespace dezi {
// Defined ahead of the two points copied from it, since the globals of one source file are
// initialised in the order of their definitions.
const engine::Point kNoPosition(-9999, 9999);
int lastDifficulty = 0;
engine::Point lastMapPosition = kNoPosition;
int lastDungeon = -1;
int lastDungeonCount = 0;
int lastStageCount = 0;
engine::Point lastStageOffset = kNoPosition;

// Exact comparison is enough for a point assigned from kNoPosition, as no arithmetic touches it.
bool isNoPosition(const engine::Point& p) { return p.x == kNoPosition.x && p.y == kNoPosition.y; }
}  // namespace dezi

int WorldMapScene::m_PrevScene = 0;

int dungeonIndexFor(int dungeonId, int difficulty) {
  static const int kFirst[] = {1, 1001, 2001};
  if (difficulty < 0 || difficulty > 2) return -1;
  // Zero-based and not checked against the range: 1001 in difficulty 1 gives 0, but 5 gives -996.
  // dungeonBelongsTo does that check.
  return dungeonId - kFirst[difficulty];
}

bool dungeonBelongsTo(int dungeonId, int difficulty) {
  const int index = dungeonIndexFor(dungeonId, difficulty);
  // In difficulty 0 the id 1000 gives index 999 and belongs; 1001 gives 1000 and does not.
  return difficulty >= 0 && difficulty <= 2 && index >= 0 && index <= 999;
}

WorldMapScene* WorldMapScene::create() { return engine::createAutoreleased<WorldMapScene>(); }

bool WorldMapScene::init() {
  if (!engine::Scene::init()) return false;
  // Only stored here; the layers do not exist before onEnter, which applies the state to them.
  m_state = dezi::dungeonInfoCache.filled ? kMapOverview : kWaitingForList;
  m_difficulty = dezi::lastDifficulty;
  m_dungeon = dezi::lastDungeon;
  return true;
}

WorldMapScene* WorldMapScene::running() {
  return dynamic_cast<WorldMapScene*>(engine::Director::sharedDirector()->getRunningScene());
}

void WorldMapScene::onEnter() {
  engine::Scene::onEnter();
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::WorldMap);
  addChild(MapLayer::create(), 0, kMapTag);
  addChild(MapMenuLayer::create(), 0, kMapMenuTag);
  addChild(DungeonInfoLayer::create(), 0, kDungeonInfoTag);
  addChild(DungeonMenuLayer::create(), 0, kDungeonMenuTag);
  addChild(StageLayer::create(), 0, kStageListTag);

  if (engine::Node* bar = navigator().open(ScreenId::StatusBar)) {
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    // With the anchor at (0, 1) and the position at (0, win.height), the bar stays within the
    // window whatever its own height.
    bar->ignoreAnchorPointForPosition(false);
    bar->setAnchorPoint(engine::Point(0, 1));
    bar->setPosition(engine::Point(0, win.height));
    addChild(bar, 0, kStatusBarTag);
  }

  // Must follow the addChild calls: setCurrentState finds the layers by tag and skips one that is
  // absent.
  setCurrentState(m_state);
  NoticeLayer::AddTo(this);
  scheduleUpdate();
}

void WorldMapScene::update(float) {
  if (m_state == kWaitingForList) {
    if (dezi::dungeonInfoCache.filled) setCurrentState(kMapOverview);
    return;
  }
  // m_PrevScene is read in the overview state only, so a return from a fight stays pending until
  // the dungeon list has arrived.
  if (m_state != kMapOverview) return;
  auto* map = dynamic_cast<MapLayer*>(getChildByTag(kMapTag));
  if (m_PrevScene == 1) {
    dezi::lastStageOffset = dezi::kNoPosition;
    if (map) map->zoomInDungeon(dezi::lastDungeon);
    // Used up after one reopening; otherwise closing the dungeon would lead back to the overview
    // and the next frame would open it again.
    m_PrevScene = 0;
  } else if (m_PrevScene == 2) {
    // A new dungeon: the map has centred its newest flag; nothing reopens.
    if (map && map->getDungeonCount() == dezi::lastDungeonCount) {
      // The offset was taken with the old number of rows, so a changed count drops it and the list
      // starts from the top.
      if (dezi::lastStageCount != MapLayer::getStageCount()) dezi::lastStageOffset = dezi::kNoPosition;
      map->zoomInDungeon(dezi::lastDungeon);
    }
    m_PrevScene = 0;
  }
}

bool WorldMapScene::setCurrentState(int state) {
  m_state = state;
  // Relies on the child tags being consecutive. A layer whose tag lies outside this range would be
  // neither shown nor hidden here.
  for (int tag = kMapTag; tag <= kStageListTag; ++tag) {
    engine::Node* child = getChildByTag(tag);
    if (!child) continue;
    // Stays false for every layer in the waiting state, which therefore shows nothing.
    bool shown = false;
    if (state == kMapOverview) shown = tag == kMapTag || tag == kMapMenuTag || tag == kStatusBarTag;
    if (state == kDungeonOpen) shown = tag != kMapMenuTag;
    if (!shown) {
      child->setVisible(false);
      continue;
    }
    if (auto* menu = dynamic_cast<MapMenuLayer*>(child))
      menu->makeVisible();
    else if (auto* info = dynamic_cast<DungeonInfoLayer*>(child))
      info->makeVisible();
    else if (auto* dungeonMenu = dynamic_cast<DungeonMenuLayer*>(child))
      dungeonMenu->makeVisible();
    else if (auto* stages = dynamic_cast<StageLayer*>(child))
      stages->makeVisible();
    else
      child->setVisible(true);
  }
  // An open dungeon leaves the map visible behind the panels, so it is frozen there and released
  // in the overview.
  if (auto* map = dynamic_cast<MapLayer*>(getChildByTag(kMapTag))) map->freezeMap(state != kMapOverview);
  if (engine::Node* hint = getChildByTag(HintBox::kTag)) hint->removeFromParent();
  return true;
}

bool WorldMapScene::setCurrentDungeon(int dungeonId) {
  // Checked before the first write, so an unknown id leaves the member, the memory and the panels
  // on the old dungeon.
  if (!findRow(GameTables::current().dungeons, dungeonId)) return false;
  m_dungeon = dungeonId;
  dezi::lastDungeon = dungeonId;
  if (auto* info = dynamic_cast<DungeonInfoLayer*>(getChildByTag(kDungeonInfoTag))) info->updateInfo(dungeonId);
  if (auto* stages = dynamic_cast<StageLayer*>(getChildByTag(kStageListTag))) stages->updateStages(dungeonId);
  return true;
}

bool WorldMapScene::setCurrentDifficulty(int difficulty) {
  if (difficulty < 0 || difficulty > 2) return false;
  bool listed = false;
  for (const auto& d : dezi::dungeonInfoCache.info.info())
    if (dungeonBelongsTo(static_cast<int>(d.id()), difficulty)) listed = true;
  // An empty dungeon list refuses each difficulty, and the member and memory keep their values.
  if (!listed) return false;
  m_difficulty = difficulty;
  dezi::lastDifficulty = difficulty;
  if (auto* map = dynamic_cast<MapLayer*>(getChildByTag(kMapTag))) {
    map->updateFlags(difficulty);
    map->updateDungeonNames();
  }
  return true;
}

namespace {
// Reads whole numbers; a text that is no number counts as 0.
float configValue(int id) { return static_cast<float>(std::atoi(GameTables::current().configText(id).c_str())); }
engine::Size window() { return engine::Director::sharedDirector()->getWinSize(); }
}  // namespace

float WorldMapScene::getStagePanelHorizontalScale() {
  // With a menu of 136 and margins of 30 in total, a window 1280 wide gives 1114 / 960, about
  // 1.16, while one 960 wide gives 0.83 and is raised to 1.
  const float scale = (window().width - kMenuPanelWidth - 3 * kGlobalMargin.x) / 960.0f;
  return scale < 1 ? 1 : scale;
}

engine::Size WorldMapScene::getStagePanelSize() {
  return engine::Size(configValue(1029) * getStagePanelHorizontalScale(), window().height - configValue(1000));
}

engine::Size WorldMapScene::getDungeonPanelSize() {
  // Takes the width the stage panel leaves, so a wider stage panel narrows this one: 960 - 136 -
  // 30 - 400 = 394.
  return engine::Size(
      window().width - kMenuPanelWidth - 3 * kGlobalMargin.x - configValue(1029) * getStagePanelHorizontalScale(),
      window().height - configValue(1000));
}

engine::Point WorldMapScene::mapAreaCentre() {
  return engine::Point((window().width - kMenuPanelWidth) / 2, window().height / 2);
}
