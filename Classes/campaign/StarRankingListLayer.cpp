/*
 * Builds the star ranking dialog and its rows. Opening it puts a darkened blur of the running
 * scene behind the layout, wires the close button and sends the ranking request. The reply fills
 * the player's own labels, replaces and sorts the entries, then reloads the table. The table asks
 * the layer for its row count and cells, and each ranked row becomes a StarRankingCell. A row's
 * rank is its place in the sorted entries plus 1, so sorting has to come before the reload.
 */
#include "StarRankingListLayer.h"

#include <algorithm>
#include <cstdlib>

#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameTables.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr int kRankingKindConfig = 7013;
constexpr int kRankedText = 11057;
// Shared by the own-rank suffix, the own score and the star total of each row, so a change of this
// id alters all three.
constexpr int kNumberText = 5084;
constexpr int kCellRankText = 11059;
constexpr int kLevelText = 2027;
constexpr float kCellGap = 5;
const engine::Color3B kBackdropTint(170, 170, 170);

void setLabel(ConfigurableNode* layout, const std::string& name, const std::string& value, bool monospace = false) {
  auto* l = layout ? layout->findControl<engine::LabelTTF>(name) : nullptr;
  if (!l) return;
  l->setString(value.c_str());
  if (monospace) l->setFontName(getMonospaceFont());
}

}  // namespace

namespace starranking {

std::string ownRankText(int selfRank, const std::string& ranked, const std::string& number) {
  if (selfRank == -1) return ranked;
  // The two texts are joined before formatting, so the placeholder in `number` takes the rank: 41
  // with "Rank:" and " %d" gives "Rank: 42".
  return formatText(ranked + number, {selfRank + 1});
}

void sortByStars(std::vector<DataContract::RankingDataForClient>& entries) {
  // The comparison must stay strict: with >= two equal totals would each come before the other,
  // which breaks the ordering std::stable_sort requires.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.value() > b.value(); });
}

}  // namespace starranking

// ---- StarRankingCell ---------------------------------------------------------

StarRankingCell* StarRankingCell::createCell(const engine::Size& size, const DataContract::RankingDataForClient& entry,
                                             int rank) {
  auto* cell = new StarRankingCell;
  // Until autorelease the cell belongs to this method alone, so a failed init or build deletes it
  // and the caller gets null.
  if (!cell->init() || !cell->build(size, entry, rank)) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool StarRankingCell::build(const engine::Size& size, const DataContract::RankingDataForClient& entry, int rank) {
  // A copy, so the click handler still has the full id after the layer replaces its m_entries.
  m_entry.CopyFrom(entry);
  m_layout = ConfigurableNode::create(size, "gameStage/starRankCell.xml");
  if (!m_layout) return false;
  addChild(m_layout);
  setLabel(m_layout, "name", entry.name());
  if (auto* icon = m_layout->findControl<engine::MenuItemSprite>("icon")) {
    // The portrait helper takes a CreatureBaseInfo, so the entry's fields are carried over into
    // one. When it returns null, the icon keeps its laid-out image.
    DataContract::CreatureBaseInfo hero;
    hero.set_id(entry.id());
    hero.set_name(entry.name());
    hero.set_level(entry.level());
    hero.set_typeid_(entry.typeid_());
    if (engine::MenuItemImage* portrait = createPlayerEffigyBtn(hero, icon->getContentSize()))
      icon->setNormalImage(portrait);
    // The tag can only hold the low bits; the details use the entry's id.
    icon->setTag(static_cast<int>(entry.id()));
    icon->setCallback([this](engine::Object* s) { onUserInfoClick(s); });
  }
  if (auto* ranking = m_layout->findControl<engine::LabelTTF>("ranking")) {
    ranking->setString(formatText(dictionaryText(kCellRankText), {rank}).c_str());
    ranking->setVisible(rank > 0);
    // Ranks 1 to 3 borrow font, size and colour from the labels sortTTF1 to sortTTF3; rank 4, or a
    // layout without that label, keeps the ranking label's own style.
    if (rank >= 1 && rank <= 3)
      if (auto* style = m_layout->findControl<engine::LabelTTF>("sortTTF" + std::to_string(rank))) {
        ranking->setFontName(style->getFontName());
        ranking->setFontSize(style->getFontSize());
        ranking->setColor(style->getColor());
      }
  }
  setLabel(m_layout, "level", formatText(dictionaryText(kLevelText), {entry.level()}));
  setLabel(m_layout, "starCurent", formatText(dictionaryText(kNumberText), {entry.value()}), true);
  m_layout->refresh();
  return true;
}

void StarRankingCell::onUserInfoClick(engine::Object* sender) {
  showPlayerInfo(static_cast<int64_t>(m_entry.id()), dynamic_cast<engine::Node*>(sender));
}

// ---- StarRankingListLayer ----------------------------------------------------

StarRankingListLayer* StarRankingListLayer::create() { return engine::createAutoreleased<StarRankingListLayer>(); }

bool StarRankingListLayer::init() {
  if (!DefaultConfigurableDataSource::init()) return false;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  // Taken in init, before the caller adds the dialog, so the blur does not show the dialog itself.
  // The backdrop is optional: with no scene or no blur the dialog opens without it.
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene())
    if (engine::Sprite* backdrop = blur(running, 0)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(engine::Point(win.width / 2, win.height / 2));
      addChild(backdrop, -1);
    }
  m_layout = ConfigurableNode::create(win, "gameStage/starSort.xml", this);
  if (!m_layout) return false;  // a dialog the player could not close would hold the map
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  close->setCallback([this](engine::Object* s) { OnCloseBtn(s); });
  // Null when the layout has no such table; the dialog still opens and takeRanking skips the
  // reload.
  m_table = m_layout->findControl<engine::TableView>("rankListTableView");
  if (MyServerProxy* p = Global::serverProxy())
    p->GetComRankingList(std::atoi(GameTables::current().configText(kRankingKindConfig).c_str()),
                         checkedReply(this, [](StarRankingListLayer* self,
                                               const DataContract::ComRankingDataListMsg& r) { self->takeRanking(r); }),
                         {});
  return true;
}

void StarRankingListLayer::takeRanking(const DataContract::ComRankingDataListMsg& reply) {
  setLabel(m_layout, "ranking",
           starranking::ownRankText(reply.selfrank(), dictionaryText(kRankedText), dictionaryText(kNumberText)));
  setLabel(m_layout, "starCurent", formatText(dictionaryText(kNumberText), {reply.selfscore()}), true);
  m_layout->refresh();
  m_entries.assign(reply.ranklist().begin(), reply.ranklist().end());
  starranking::sortByStars(m_entries);
  if (m_table) m_table->reloadData();
}

void StarRankingListLayer::OnCloseBtn(engine::Object*) { removeFromParent(); }

unsigned int StarRankingListLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == "rankListTableView") return static_cast<unsigned>(m_entries.size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

engine::Size StarRankingListLayer::cellSizeForTable(const std::string& name, engine::TableView* view) {
  const engine::Size cell = DefaultConfigurableDataSource::cellSizeForTable(name, view);
  if (name != "rankListTableView" || !view) return cell;
  return engine::Size(view->getViewSize().width, cell.height);
}

engine::TableViewCell* StarRankingListLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                              unsigned int idx) {
  if (name != "rankListTableView") return DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  // A cell cannot take a new entry, so a dequeued one serves only the row it is tagged for: for
  // row 7 a cell tagged 4 is dropped and a new one built.
  if (engine::TableViewCell* reused = view->dequeueCell()) {
    if (reused->getTag() == static_cast<int>(idx)) return reused;
  }
  engine::TableViewCell* cell = nullptr;
  if (idx < m_entries.size()) {
    const engine::Size row = DefaultConfigurableDataSource::cellSizeForTable(name, view);
    // The cell is 5 shorter than its row, which leaves the gap between neighbours: a row of 100
    // gives a cell of 95.
    cell = StarRankingCell::createCell(engine::Size(view->getViewSize().width, row.height - kCellGap), m_entries[idx],
                                       static_cast<int>(idx) + 1);
  }
  // A blank cell stands in when idx is past the entries or the row's layout failed to load, so the
  // table still gets a cell.
  if (!cell) cell = engine::TableViewCell::create();
  cell->setTag(static_cast<int>(idx));
  return cell;
}
