/*
 * Fills the two tables of the ranking tab from two sources: reward brackets from the local table,
 * at once in build(), and the ranking from the server, later through showRanking(). Both table
 * views use this layer as their data source and are told apart by control name. The counts they
 * ask for come from m_awardRows and m_rankRows, so that data has to be in place before
 * reloadData() is called.
 */
#include "LingshiRankLayer.h"

#include <cstdlib>

#include "ArenaRules.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "FightRankScene.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "StringUtil.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr int kUnrankedText = 7066;
constexpr int kRewardsShown = 3;
constexpr const char* kRankTable = "rankListTableView";
constexpr const char* kAwardGrid = "itemGridView";
// A cell's layout node, as the default data source places it.
constexpr int kCellLayoutTag = 100;

// A layout without a label of that name is passed over silently, so a layout may leave out any of
// the texts.
void setText(ConfigurableNode* layout, const char* name, const std::string& text) {
  if (auto* l = findControlIn<engine::LabelTTF>(layout, name)) l->setString(text.c_str());
}

}  // namespace

LingshiRankLayer* LingshiRankLayer::create() {
  auto* layer = new LingshiRankLayer;
  // build() runs only after init() has succeeded, and a failure of either deletes the layer before
  // it was autoreleased.
  if (!layer->init() || !layer->build()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LingshiRankLayer::build() {
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  // Passing this makes the layer the data source of the tables in the layout, which brings their
  // count and cell queries to the overrides below.
  m_view = ConfigurableNode::create(win, "pvp/main.xml", this);
  if (!m_view) return false;
  m_view->setAnchorPoint(engine::Point(0, 0));
  m_view->setPosition(engine::Point(0, 0));
  addChild(m_view);
  // Either table may be missing from the layout; each use tests for null, and the tab still
  // builds.
  m_rankTable = findControlIn<engine::TableView>(m_view, kRankTable);
  m_awardGrid = findControlIn<engine::TableView>(m_view, kAwardGrid);
  // The same id selects the reward row in the local table and the ranking asked of the server, so
  // the two halves of the tab belong together.
  const int id = std::atoi(GameTables::current().configText(kRankingTypeConfig).c_str());
  const auto& table = Global::sharedGlobal()->m_pComRankingTable;
  // With no table or no matching row, m_awardRows stays empty and the grid has no cells.
  if (const tables::ComRankingTableRecord* row = table ? tables::FindRecord(*table, id) : nullptr)
    GetDropOrFromPercent(m_awardRows, row->AwardConfig, row->RankNum);
  if (m_awardGrid) m_awardGrid->reloadData();
  // The tab counts as built without waiting for the reply; until then the ranking table has 0
  // rows. The handler receives the layer as self instead of capturing it. Without a proxy nothing
  // is requested and the table stays empty.
  if (MyServerProxy* proxy = Global::sharedGlobal()->m_pServerProxy.get())
    checkedRequest(
        this, [&](auto reply) { proxy->GetComRankingList(id, reply, {}); },
        [](LingshiRankLayer* self, const DataContract::ComRankingDataListMsg& reply) { self->showRanking(reply); });
  return true;
}

void LingshiRankLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  setKeypadEnabled(true);
}

void LingshiRankLayer::keyBackClicked() {
  // Inside the arena scene the back key acts as that scene's main menu button; under another
  // running scene it falls back to backKeyClick().
  if (auto* arena = dynamic_cast<FightRankScene*>(engine::Director::sharedDirector()->getRunningScene()))
    arena->onMenuMain(nullptr);
  else
    backKeyClick();
}

void LingshiRankLayer::showRanking(const DataContract::ComRankingDataListMsg& reply) {
  // Copied because cells are filled from it later, whenever the table asks for one, when the reply
  // itself may be gone.
  m_rankData.CopyFrom(reply);
  m_rankRows = static_cast<unsigned int>(arena::rankingRows(reply.ranklist_size()));
  if (m_rankTable) m_rankTable->reloadData();
  setText(m_view, "myscoreValue", std::to_string(reply.selfscore()));
  // The server counts ranks from 0 and uses -1 for unranked, so a selfrank of 0 is shown as 1 and
  // -1 as the unranked text.
  setText(m_view, "myrankValue",
          reply.selfrank() == -1 ? dictionaryText(kUnrankedText) : std::to_string(reply.selfrank() + 1));
}

unsigned int LingshiRankLayer::numberOfCellsInTableView(const std::string& name, engine::TableView*) {
  if (name == kRankTable) return m_rankRows;
  if (name == kAwardGrid) return static_cast<unsigned int>(m_awardRows.size());
  return 0;
}

engine::TableViewCell* LingshiRankLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                          unsigned int idx) {
  // The base class makes the cell and its layout; this override only fills in the texts and icons.
  // A cell without a layout node is returned as it came.
  engine::TableViewCell* cell = DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  auto* layout = cell ? dynamic_cast<ConfigurableNode*>(cell->getChildByTag(kCellLayoutTag)) : nullptr;
  if (!layout) return cell;
  // The rank shown is the row's place in the reply, index 0 being rank 1, so the order the server
  // sends is kept as it is.
  if (name == kRankTable && static_cast<int>(idx) < m_rankData.ranklist_size()) {
    const DataContract::RankingDataForClient& row = m_rankData.ranklist(static_cast<int>(idx));
    setText(layout, "ranking", std::to_string(idx + 1));
    setText(layout, "name", row.name());
    if (auto* value = findControlIn<engine::LabelTTF>(layout, "integral")) {
      value->setFontName(getMonospaceFont());
      value->setString(std::to_string(row.value()).c_str());
    }
  } else if (name == kAwardGrid && idx < m_awardRows.size()) {
    const RankingObjectData& row = m_awardRows[idx];
    setText(layout, "text1", arena::awardRankText(row.from, row.to));
    engine::MenuItem* items[kRewardsShown] = {};
    // All slots are hidden first and only those that receive a reward are shown again, so a
    // bracket with one reward shows one slot.
    for (int i = 0; i < kRewardsShown; ++i) {
      items[i] = findControlIn<engine::MenuItem>(layout, "item" + std::to_string(i));
      if (items[i]) items[i]->setVisible(false);
    }
    int next = 0;
    for (const ObjectData& object : row.objects) {
      if (next >= kRewardsShown) break;
      // A reward uses up its slot even when the layout lacks that control, and is then not shown.
      // Of five rewards, the first three are taken and the rest are dropped.
      engine::MenuItem* item = items[next++];
      if (!item) continue;
      const engine::Size size = item->getContentSize();
      const int id = static_cast<int>(object.objectId);
      const int count = static_cast<int>(object.count);
      engine::Node* icon = nullptr;
      // The reward texts carry no pet flag: the id alone decides.
      switch (arena::rewardIcon(object.objectId, false)) {
        case arena::RewardIcon::kPetEffigy: icon = createPetEffigy(id, 1, 0, size); break;
        case arena::RewardIcon::kEquipment: icon = createEquipIcon(size, id, 0, 0); break;
        case arena::RewardIcon::kItem: icon = createItemIcon(size, id, 0, count); break;
      }
      if (icon) {
        icon->setAnchorPoint(engine::Point(0, 0));
        icon->setPosition(engine::Point(0, 0));
        item->addChild(icon);
      }
      item->setVisible(true);
      // The tag carries the object id to the click handler, which is given only the sender.
      item->setTag(id);
      item->setCallback([](engine::Object* sender) { GAME_CALLBACKS::shared()->onObjectClicked(sender); });
    }
  }
  return cell;
}
