/*
 * Builds the prize panel in one pass and keeps its run count current while it is on a scene.
 * build() fills the drop vectors, loads the XML layout, finds the controls by name and writes
 * their texts; a missing label or picture is skipped, while a missing layout or close button makes
 * create() return null. The table callbacks serve m_regular by index, so that vector has to be
 * filled before the table reloads. Presses on the close and challenge buttons reach one handler,
 * which tells them apart by comparing the sender with the stored node pointers.
 */
#include "StageEssencePrizeLayer.h"

#include <algorithm>
#include <iterator>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "MapLayer.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "RecordHelpers.h"
#include "StageDropList.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "WorldMapScene.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kNumberText = 5084;

// The id's range picks the icon: 19999 still goes to createItemBtn, 20000 to 49999 go to
// createEquipIconBtn, and 50000 is the first for createPetEffigyBtn. tableCellAtIndex tests the
// result for null.
engine::MenuItemImage* dropButton(int64_t id, const engine::Size& size) {
  const int type = static_cast<int>(id);
  if (id <= 19999) return createItemBtn(size, type, 0, 0);
  if (id >= 50000) return createPetEffigyBtn(type, 1, 0, size);
  return createEquipIconBtn(size, type, 1, 0);
}

}  // namespace

StageEssencePrizeLayer* StageEssencePrizeLayer::create(int dungeonId, int stageId) {
  auto* layer = new StageEssencePrizeLayer;
  if (!layer->init() || !layer->build(dungeonId, stageId)) {
    // The layer joins the autorelease pool only after build() succeeds, so a failed one has to be
    // deleted here.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool StageEssencePrizeLayer::build(int dungeonId, int stageId) {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  m_dungeon = dungeonId;
  m_stage = stageId;
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) {
    // The blurred picture is taken before this layer joins the scene, so the panel itself is not
    // in it. It sits at order -1, behind the layout.
    if (engine::Sprite* backdrop = blur(running, 0)) {
      backdrop->setColor(engine::Color3B(170, 170, 170));
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, -1);
    }
  }
  FillDroplist(stageId, m_regular, m_first, m_battle);
  m_layout = ConfigurableNode::create(win, "gameStage/stageEssenceInfo.xml", this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  for (const char* name : {"closeBtn", "dekaronBtn"}) {
    if (auto* item = findControlIn<engine::MenuItem>(m_layout, name))
      item->setCallback([this](engine::Object* sender) { OnConfigureableMenuCallFunction(sender); });
  }
  // The panel blocks the map below it: without its close button the player
  // could never leave it, so a file that lacks the button opens no panel.
  m_close = m_layout->findPlacedButton("closeBtn");
  if (!m_close) return false;
  m_challenge = findControlIn<engine::Node>(m_layout, "dekaronBtn");

  const GameTables& tables = GameTables::current();
  const auto* dungeon = findRow(tables.dungeons, dungeonId);
  // Portrait and cost come from the dungeon's first stage, which is also the one the challenge
  // starts. The drops and the run limit use stageId, so the panel agrees with itself when the
  // caller passes that first stage's id.
  const auto* stage = dungeon ? findRow(tables.stages, dungeon->Stages[0]) : nullptr;
  if (stage) {
    if (auto* head = findControlIn<engine::Sprite>(m_layout, "headIco"))
      if (engine::Sprite* from = engine::Sprite::create(stage->BossPortrait.c_str()))
        head->setTexture(from->getTexture());
    if (auto* cost = findControlIn<engine::LabelTTF>(m_layout, "physical"))
      cost->setString(std::string(formatText(dictionaryText(kNumberText), {stage->ActionPoints})).c_str());
  }
  if (dungeon)
    if (auto* name = findControlIn<engine::LabelTTF>(m_layout, "stageName"))
      name->setString(std::string(dungeon->Name).c_str());
  refreshPlayedCount();
  refresh();
  guideHook();
  if (auto* table = findControlIn<engine::TableView>(m_layout, "itemTableView")) table->reloadData();
  return true;
}

void StageEssencePrizeLayer::guideHook() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // Without the challenge button there is nothing for the arrow to point at. build() sets
  // m_challenge before it calls this.
  if (!m_challenge) return;
  // New-player guides 4 and 8 and the elite dungeon's feature guide.
  const int arrowGuides[] = {4, 8, 1015};
  if (std::find(std::begin(arrowGuides), std::end(arrowGuides), running.guideType) == std::end(arrowGuides)) return;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), m_challenge,
                    guideArrowStep(running, m_challenge, engine::Point(1, 0)), true);
}

void StageEssencePrizeLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(StageEssencePrizeLayer::refreshPlayedCount), "refresh_stage_count", nullptr);
}

void StageEssencePrizeLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  DefaultConfigurableDataSource::onExit();
}

// The two zeros are the stage index and the group, which StageDifficultyLayer fills with its own
// selection; here the first of both is always meant.
void StageEssencePrizeLayer::refresh() { RefreshDroplist(m_dungeon, 0, 0, m_layout, m_regular, m_first, m_battle); }

// Called directly by build() and again on each "refresh_stage_count" notice. Without a server
// record the count played is 0, so the whole limit shows: a limit of 3 with 1 run played gives 2,
// without a record 3.
void StageEssencePrizeLayer::refreshPlayedCount(engine::Object*) {
  const DataContract::DungeonInfo* entry = findDungeonInfo(m_dungeon);
  const int played = entry && entry->info_size() > 0 ? static_cast<int>(entry->info(0).playedcnt()) : 0;
  const auto* stage = findRow(GameTables::current().stages, m_stage);
  const int limit = CGamePlay::getInstance()->getMaxRunPerDay(m_stage, stage ? stage->MaxRunPerDay : 0);
  if (auto* surplus = findControlIn<engine::LabelTTF>(m_layout, "surplus"))
    surplus->setString(std::string(formatText(dictionaryText(kNumberText), {limit - played})).c_str());
}

void StageEssencePrizeLayer::OnConfigureableMenuCallFunction(engine::Object* sender) {
  if (sender == m_close) {
    // The scene is fetched before the removal because removeFromParent() can release the last hold
    // on this layer. After it the code uses only locals, no members; keep it so.
    engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
    removeFromParent();
    if (auto* map = dynamic_cast<WorldMapScene*>(scene)) {
      map->setCurrentState(WorldMapScene::kMapOverview);
      if (auto* layer = dynamic_cast<MapLayer*>(map->getChildByTag(WorldMapScene::kMapTag))) layer->zoomOut();
    }
    return;
  }
  if (sender == m_challenge) {
    Global* global = Global::sharedGlobal();
    const auto* dungeon = findRow(GameTables::current().dungeons, m_dungeon);
    // The globals are written before the preparation screen opens. The -1 stands for no stage
    // group here and again as the second argument, where StageLayer.cpp passes the chosen group.
    global->m_nCurDungeonId = m_dungeon;
    global->m_nCurStageId = dungeon ? dungeon->Stages[0] : m_stage;
    global->m_nCurStageGroup = -1;
    navigator().open(ScreenId::PrepareFightStart, {0, -1, -1});
  }
}

unsigned int StageEssencePrizeLayer::numberOfCellsInTableView(const std::string&, engine::TableView*) {
  return static_cast<unsigned int>(m_regular.size());
}

engine::TableViewCell* StageEssencePrizeLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                                unsigned int idx) {
  engine::TableViewCell* cell = view->dequeueCell();
  if (!cell) cell = engine::TableViewCell::create();
  // A dequeued cell still carries the icon of its former row, so it is emptied before anything is
  // added.
  cell->removeAllChildren();
  if (idx >= m_regular.size()) return cell;
  const int64_t id = m_regular[idx].objectId;
  const engine::Size size = cellSizeForTable(name, view);
  engine::MenuItemImage* button = dropButton(id, engine::Size(120, 120));
  // Cell and button both carry the object id as tag, because either can be the sender handed to
  // onObjectClicked: the button through its menu, the cell through tableCellTouched.
  cell->setTag(id);
  if (!button) return cell;
  // The icon is built at 120 by 120 and scaled to the row's height, so a 90 high cell gives 0.75.
  // With its anchor at the top left it then fills the cell from top to bottom.
  button->setScale(size.height / 120);
  button->setAnchorPoint(engine::Point(0, 1));
  button->setPosition(engine::Point(0, size.height));
  button->setTag(id);
  button->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onObjectClicked));
  engine::Menu* menu = engine::Menu::createWithItems({button});
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(-130);
  cell->addChild(menu);
  return cell;
}

void StageEssencePrizeLayer::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell* cell) {
  if (cell) GAME_CALLBACKS::shared()->onObjectClicked(cell);
}
