/*
 * Builds the world map's two menu panels and turns their buttons into changes on the parent
 * WorldMapScene. Both layers find that scene through getParent(), so they must be its direct
 * children; under another parent, picking a difficulty or going back changes nothing. A
 * makeVisible() call rebuilds the panel together with its buttons. The prize panel has its own
 * path: entering the map menu or a posted notice sends a request, the reply builds the panel, and
 * a tap hands the kept list and the prize's index to a dialog.
 */
#include "CampaignMenus.h"

#include <cstdlib>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "ExplorerLayer.h"
#include "GameCues.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideTables.h"
#include "HintBox.h"
#include "MapLayer.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"
#include "StageLayer.h"
#include "StarRankingListLayer.h"
#include "TextFormat.h"
#include "WorldMapScene.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// Dictionary ids. Except for kNoDungeonText, these texts are formatted with a number, so they need
// a place for it.
constexpr int kEliteLockedText = 1012;
constexpr int kNoDungeonText = 1005;
constexpr int kExploreLockedText = 11078;
constexpr int kNextPrizeText = 7201;
constexpr int kExploreSwitchConfig = 7505;
constexpr int kExploreActivity = 1009;
constexpr int kNormalCue = 1003;
constexpr int kExploreCue = 535;
constexpr float kCueScale = 0.85f;
constexpr int kLevelPrizeAchievements = 6;
// Posting this notice makes the map menu fetch the prize list anew. The observer is added and
// removed under the same name.
constexpr const char* kLevelPrizeNotice = "refresh_level_prize_on_maplayer";
const engine::Size kPrizePanelSize(180, 160);

int heroLevel() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Level); }

// Accepts a null item, so callers may pass buttons that were not created, or not yet.
void setImages(engine::MenuItemImage* item, const std::string& normal, const std::string& pressed) {
  if (!item) return;
  item->setNormalImage(engine::Sprite::create(normal.c_str()));
  item->setSelectedImage(engine::Sprite::create(pressed.c_str()));
}

// Swaps the panel in the window's top-right corner: anchor (1, 1) puts the panel's own top-right
// corner at that point. The old panel leaves even when the new one is null, and the caller must
// store the result, or it keeps a pointer to the removed panel.
engine::Sprite* placePanel(engine::Layer* layer, engine::Sprite* old, engine::Sprite* panel) {
  if (old) old->removeFromParent();
  if (!panel) return nullptr;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  panel->setAnchorPoint(engine::Point(1, 1));
  panel->setPosition(engine::Point(win.width, win.height));
  layer->addChild(panel, 1);
  return panel;
}

// The reset comes first, so that it cannot undo the two flags set after it.
MenuPanelConfig panelConfig() {
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_bShowBackground = true;
  config.m_bDungeon = false;
  return config;
}

// A node's own flag stays true while a parent is hidden, so the whole chain up to the root is
// checked.
bool shownWithAncestors(engine::Node* node) {
  for (engine::Node* n = node; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// Sets the guide's arrow on a button within the running scene; a null button gets none.
void arrowOn(engine::Node* target) {
  GuideService* guide = areaLinks().guide();
  if (!target) return;
  GuideDate date = guideArrowStep(guide->getCurGuideDate(), target, engine::Point(1, 0));
  date.showKind = 2;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), target, date, true);
}

}  // namespace

namespace campaignmenu {

// Two passes, so that a ready prize anywhere in the list beats an earlier pending one. With counts
// 5 and 10 in entry 0, and 10 and 10 in an unfinished entry 1, the first pass skips entry 0 and
// returns 1. A reached entry whose group is finished matches neither pass, so a list of only such
// entries gives -1, as an empty list does.
int levelPrizeToShow(const DataContract::AchievementTraceList& list) {
  for (int i = 0; i < list.achlist_size(); ++i) {
    const auto& e = list.achlist(i);
    if (e.achreachnum() == e.achrate() && !e.groupfinished()) return i;
  }
  for (int i = 0; i < list.achlist_size(); ++i)
    if (list.achlist(i).achreachnum() != list.achlist(i).achrate()) return i;
  return -1;
}

// Rows are taken in the table's own order, not sorted by level. With rows of 20 and 35, level 10
// returns 20, level 30 returns 35 and level 35 returns 0. An unloaded table also returns 0, which
// callers read as nothing missing.
int missingGuideLevel(int guideType, int level) {
  const Global* global = Global::sharedGlobal();
  if (!global || !global->m_pGuideTable) return 0;
  for (const auto& entry : global->m_pGuideTable->records) {
    const tables::GuideTableRecord& row = *entry.second;
    if (row.Type != guideType) continue;
    const int need = std::atoi(row.GuideParam[0].param.c_str());
    if (level < need) return need;
  }
  return 0;
}

}  // namespace campaignmenu

// ---- MapMenuLayer ------------------------------------------------------------

MapMenuLayer* MapMenuLayer::create() { return engine::createAutoreleased<MapMenuLayer>(); }

// Asks for the prizes on each entry, not only the first, so the panel is renewed when the scene is
// shown again. The observer added here is taken off in onExit(); keep the two paired, or notices
// would go on reaching a layer that has left the stage.
void MapMenuLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  handleLevelPrizeEvent();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(MapMenuLayer::handleLevelPrizeEvent), kLevelPrizeNotice, nullptr);
}

void MapMenuLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kLevelPrizeNotice);
  engine::Layer::onExit();
}

// Makes new buttons on each call and puts them in a new panel, so the member pointers and m_panel
// change together. Pointers to buttons taken before the call refer to the removed panel.
void MapMenuLayer::makeVisible() {
  recordScreenCall("MapMenuLayer::makeVisible");
  m_normal = engine::MenuItemImage::create("Map/btnNormal1.png", "Map/btnNormal2.png");
  m_elite = engine::MenuItemImage::create("Map/btnElite1.png", "Map/btnElite2.png");
  m_hell = engine::MenuItemImage::create("Map/btnHell1.png", "Map/btnHell2.png");
  m_explore = engine::MenuItemImage::create("Map/zhuangyao1.png", "Map/zhuangyao2.png");
  engine::Array* items = engine::Array::create();
  int tag = kNormalTag;  // then elite, explore, hell
  for (engine::MenuItemImage* item : {m_normal, m_elite, m_explore, m_hell}) {
    // The tag advances before the null check, so a button that could not be created does not shift
    // the ones after it: without explore, hell still gets 4.
    const int itemTag = tag++;
    if (!item) continue;
    item->setTag(itemTag);
    if (item == m_explore)
      item->setCallback([this](engine::Object* s) { onMenuExplore(s); });
    else
      item->setCallback([this](engine::Object* s) { onMenuDifficulty(s); });
    items->addObject(item);
  }
  // The hell difficulty is never offered.
  if (m_hell) m_hell->setVisible(false);
  m_panel = placePanel(this, m_panel, buildMenuPanel(panelConfig(), items, false, false));
  setVisible(true);
  // Only the exact text "0" hides the button; an empty text leaves it shown.
  if (m_explore && GameTables::current().configText(kExploreSwitchConfig) == "0") m_explore->setVisible(false);
  if (m_normal) gameCues().RefreshCueUI(m_normal, kNormalCue, 0, 0, kCueScale);
  if (m_explore) gameCues().RefreshCueUI(m_explore, kExploreCue, 0, 0, kCueScale);
  // The buttons start with their unselected images; this marks the current difficulty.
  updateDifficultyImages();
  // The arrows come after placePanel(), when the target buttons already sit in the panel.
  const int guide = areaLinks().guide()->getCurGuideType();
  if (guide == kGuideEliteType) arrowOn(m_elite);
  if (guide == kGuideExploreType) arrowOn(m_explore);
}

// The array's order is the difficulty number: 0 normal, 1 elite, 2 hell. The chosen button takes
// images 3 and 4, the others 1 and 2, so difficulty 1 gives btnElite3.png beside btnNormal1.png.
// Without a WorldMapScene parent, normal counts as chosen.
void MapMenuLayer::updateDifficultyImages() {
  auto* scene = dynamic_cast<WorldMapScene*>(getParent());
  const int current = scene ? scene->getCurrentDifficulty() : 0;
  const struct {
    engine::MenuItemImage* item;
    const char* name;
  } buttons[] = {{m_normal, "Map/btnNormal"}, {m_elite, "Map/btnElite"}, {m_hell, "Map/btnHell"}};
  for (int d = 0; d < 3; ++d) {
    const std::string base = buttons[d].name;
    const bool chosen = d == current;
    setImages(buttons[d].item, base + (chosen ? "3" : "1") + ".png", base + (chosen ? "4" : "2") + ".png");
  }
  // Also undoes the selected look that onMenuExplore() gives this button.
  setImages(m_explore, "Map/zhuangyao1.png", "Map/zhuangyao2.png");
}

// The level gate comes before the scene is touched, so a refused elite tap leaves the difficulty
// and the images as they were. The scene can still refuse, and then a hint is shown instead.
void MapMenuLayer::onMenuDifficulty(engine::Object* sender) {
  if (sender == m_elite) {
    // Zero means that no level is missing and skips the hint. At level 30 with rows of 20 and 35,
    // need is 35 and the tap ends here.
    if (const int need = campaignmenu::missingGuideLevel(kGuideEliteType, heroLevel())) {
      showCampaignHint(kEliteLockedText, need);
      return;
    }
  }
  auto* scene = dynamic_cast<WorldMapScene*>(getParent());
  if (!scene) return;
  const int difficulty = sender == m_elite ? 1 : sender == m_hell ? 2 : 0;
  if (!scene->setCurrentDifficulty(difficulty)) {
    showCampaignHint(kNoDungeonText, -1, 1);
    return;
  }
  // Exploring hides the prize panel; choosing a difficulty brings it back.
  if (m_prizePanel) m_prizePanel->setVisible(true);
  updateDifficultyImages();
}

// The required level comes from the activity table: with 25 in the row, level 24 gets the hint and
// level 25 goes on. A missing row gives 0, which sets no limit.
void MapMenuLayer::onMenuExplore(engine::Object*) {
  const auto* row = findRow(GameTables::current().activities, kExploreActivity);
  const int need = row ? std::atoi(row->ActiveData[0].param.c_str()) : 0;
  if (heroLevel() < need) {
    HintBox::show(formatText(dictionaryText(kExploreLockedText), {need}), false, false);
    return;
  }
  if (m_prizePanel) m_prizePanel->setVisible(false);
  // Set by hand because updateDifficultyImages() would mark the current difficulty as chosen,
  // while here explore must be the only selected button.
  setImages(m_normal, "Map/btnNormal1.png", "Map/btnNormal2.png");
  setImages(m_elite, "Map/btnElite1.png", "Map/btnElite2.png");
  setImages(m_explore, "Map/zhuangyao3.png", "Map/zhuangyao4.png");
  auto* scene = dynamic_cast<WorldMapScene*>(getParent());
  auto* map = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag)) : nullptr;
  if (!map) return;
  map->removaAllFlags();
  // An explorer already on the map is kept, so a second tap does not create another.
  if (!map->getExplorerLayer())
    if (ExplorerLayer* explorer = ExplorerLayer::create()) map->setExplorerLayer(explorer);
}

void MapMenuLayer::onMenuHome(engine::Object*) {
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Hub));
}

// The layer keeps its keypad enabled while hidden. Without this check, the back key would leave
// for the hub while the dungeon menu is the one on screen.
void MapMenuLayer::keyBackClicked() {
  if (!shownWithAncestors(this)) return;
  onMenuHome(nullptr);
}

// Serves both the first load from onEnter() and the later notices, which is why the argument is
// ignored. The old panel goes at once, so none is shown until a good reply arrives; without a
// proxy, or on an error reply, it stays that way.
void MapMenuLayer::handleLevelPrizeEvent(engine::Object*) {
  if (m_prizePanel) m_prizePanel->removeFromParent();
  m_prizePanel = nullptr;
  MyServerProxy* p = Global::serverProxy();
  if (!p) return;
  // The reply may come after the layer is gone. The handle then gives null and the reply is
  // dropped, where a captured this would dangle.
  engine::NodeHandle<MapMenuLayer> handle(this);
  p->RequestAchievementListFromType(kLevelPrizeAchievements,
                                    [handle](const DataContract::AchievementTraceList& reply) {
                                      if (reply.error() != DataContract::ERR_OK) return;
                                      if (MapMenuLayer* self = handle.get()) self->showLevelPrize(reply);
                                    },
                                    {});
}

void MapMenuLayer::showLevelPrize(const DataContract::AchievementTraceList& list) {
  // The list must outlive the reply: onLevelPrize() passes it on later, and the button's index is
  // a position in this same list.
  m_prizes.CopyFrom(list);
  // Removed again here, because two requests can overlap, for example one from onEnter() and one
  // from a notice, and the first reply may already have added a panel.
  if (m_prizePanel) m_prizePanel->removeFromParent();
  m_prizePanel = nullptr;
  const int index = campaignmenu::levelPrizeToShow(list);
  if (index < 0) return;
  const auto& entry = list.achlist(index);
  const Global* global = Global::sharedGlobal();
  // Null when the table is not loaded or lacks this id. The panel is still shown, but without an
  // award button and with 0 in its text.
  const auto* row = global->m_pAchievementTable
                        ? tables::FindRecord(*global->m_pAchievementTable, static_cast<int>(entry.achid()))
                        : nullptr;
  ConfigurableNode* panel = ConfigurableNode::create(kPrizePanelSize, "activity/LevelPrize/LevelPrizeLayerOnMap.xml");
  if (!panel) return;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  panel->setAnchorPoint(engine::Point(0, 1));
  panel->setPosition(engine::Point(0, win.height));
  addChild(panel, 2);
  m_prizePanel = panel;
  engine::Node* award = panel->findControl("awardIcon");
  if (award && row) {
    if (engine::MenuItemImage* button = createObjectBtn(award->getContentSize(), row->RewardItem[0].Id,
                                                        row->RewardItem[0].num, false, true, nullptr)) {
      // The tag carries the entry's index to onLevelPrize().
      button->setTag(index);
      button->setCallback([this](engine::Object* s) { onLevelPrize(s); });
      button->setPosition(award->getPosition());
      engine::Menu* menu = engine::Menu::create();
      menu->setPosition(engine::Point(0, 0));
      menu->addChild(button);
      panel->addChild(menu, 1);
    }
  }
  if (auto* info = panel->findControl<engine::LabelTTF>("infoTxt"))
    info->setString(formatText(dictionaryText(kNextPrizeText), {row ? row->reachNum : 0}).c_str());
  // The same test as the first pass of levelPrizeToShow(), so a prize that is only pending gets no
  // animation.
  const bool ready = entry.achreachnum() == entry.achrate() && !entry.groupfinished();
  if (engine::Node* spine = ready ? panel->findControl("spineNode") : nullptr) {
    if (SpineAnimation* a = SpineAnimation::create("anniu.json", "actor/anniu.atlas", nullptr)) {
      a->PlayAnimation("dakuang", true);
      a->setPosition(engine::Point(spine->getContentSize().width / 2, spine->getContentSize().height / 2));
      spine->addChild(a);
    }
  }
}

// open() returns the dialog without placing it, so it is added to the running scene here. A sender
// that is not a node falls back to index 0.
void MapMenuLayer::onLevelPrize(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  engine::Node* dialog = navigator().open(ScreenId::LevelPrizeLite,
                                          ScreenArgs{node ? static_cast<int>(node->getTag()) : 0}.withPrizes(m_prizes));
  if (dialog)
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) running->addChild(dialog);
}

// ---- DungeonMenuLayer --------------------------------------------------------

DungeonMenuLayer* DungeonMenuLayer::create() { return engine::createAutoreleased<DungeonMenuLayer>(); }

bool DungeonMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setKeypadEnabled(true);
  return true;
}

// The first entry builds a panel without the ranking button, so the layer has one before
// makeVisible(). A later entry keeps the panel it finds.
void DungeonMenuLayer::onEnter() {
  engine::Layer::onEnter();
  if (!m_panel) buildPanel(false);
}

void DungeonMenuLayer::buildPanel(bool withRanking) {
  engine::Array* items = engine::Array::create();
  // The old ranking button leaves with the old panel, so the pointer is cleared first; it stays
  // null when no new button is made.
  m_ranking = nullptr;
  if (withRanking) {
    m_ranking = engine::MenuItemImage::create("Map/rankingList1.png", "Map/rankingList2.png");
    if (m_ranking) {
      m_ranking->setCallback([this](engine::Object* s) { onMenuSweepPreparation(s); });
      items->addObject(m_ranking);
    }
  }
  MenuPanelConfig config = panelConfig();
  // The panel's back button calls onMenuBack() on this layer. The map menu sets no such target.
  config.m_pBackTarget = this;
  config.m_backSelector = menu_selector(DungeonMenuLayer::onMenuBack);
  m_panel = placePanel(this, m_panel, buildMenuPanel(config, items, false, false));
}

void DungeonMenuLayer::makeVisible() {
  recordScreenCall("DungeonMenuLayer::makeVisible");
  buildPanel(true);
  setVisible(true);
}

void DungeonMenuLayer::onMenuSweepPreparation(engine::Object* sender) {
  if (sender != m_ranking) return;
  if (StarRankingListLayer* ranking = StarRankingListLayer::create())
    if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) running->addChild(ranking, 100);
}

// The back button and, one frame later, the back key both end here. The state changes even if the
// map child is absent; only the zoom is skipped.
void DungeonMenuLayer::onMenuBack(engine::Object*) {
  auto* scene = dynamic_cast<WorldMapScene*>(getParent());
  if (!scene) return;
  scene->setCurrentState(WorldMapScene::kMapOverview);
  if (auto* map = dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag))) map->zoomOut();
}

void DungeonMenuLayer::keyBackClicked() {
  // Only while it is actually shown: the map overview has its own back key.
  if (!shownWithAncestors(this)) return;
  // On the next frame: the map menu that the close shows must not take this
  // same key press as well (newer keypad handlers are asked first).
  scheduleOnce(schedule_selector(DungeonMenuLayer::closeLater), 0);
}

void DungeonMenuLayer::closeLater(float) { onMenuBack(nullptr); }
