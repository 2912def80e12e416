/*
 * Shows a ranking list as a panel that claims the touches reaching it, and fills it from one
 * server reply. Entering the scene sends the request. The reply is stored in m_reply and the table
 * reloaded, after which the table callbacks read their rows straight from m_reply. A portrait
 * carries its row index back into the same m_reply when clicked, so the stored reply and the cells
 * on screen have to change together.
 */
#include "ComRankingLayer.h"

#include "ActivityViews.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "MyServerProxy.h"
#include "ObjectIcons.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/TouchDispatcher.h"
#include "views/TableView.h"

namespace {

constexpr const char* kList = "rankListTableView";
constexpr int kRankText = 11059;
constexpr int kLevelText = 2027;
constexpr int kTopStyles = 3;  // ranks 1 to 3 take the styles "sortTTF1" to "sortTTF3"

}  // namespace

ComRankingLayer* ComRankingLayer::create(int type) {
  return engine::createAutoreleasedWith<ComRankingLayer>(
      [type](ComRankingLayer* layer) { return layer->initWithType(type); });
}

// Returns false when the base class, the layout or the close button is missing. The backdrop is
// optional and sits at z-order -1, beneath the layout.
bool ComRankingLayer::initWithType(int type) {
  if (!DefaultConfigurableDataSource::init()) return false;
  m_type = type;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  setContentSize(win);
  if (engine::Sprite* backdrop = actview::tintedBackdrop()) addChild(backdrop, -1);
  m_layout = ConfigurableNode::create(win, "comRanking/comRankingLayer.xml", this);
  if (!m_layout) return false;
  m_layout->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_layout->setPosition(engine::Point(win.width / 2, win.height / 2));
  addChild(m_layout);
  // Without its close button the panel would hold the screen below for good.
  engine::MenuItem* close = m_layout->findPlacedButton("closeBtn");
  if (!close) return false;
  close->setCallback([this](engine::Object* sender) { onMenuClose(sender); });
  return true;
}

// The request goes out on each entry rather than at creation, because a reply is delivered only to
// a layer that is in the running scene.
void ComRankingLayer::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  runFlyOutAction(m_layout, 0, nullptr);
  setTouchEnabled(true);
  GetRankingDataFromServer();
}

void ComRankingLayer::onExit() {
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  DefaultConfigurableDataSource::onExit();
}

void ComRankingLayer::registerWithTouchDispatcher() {
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// Claims every touch offered to the layer. Together with the swallow flag given at registration,
// this keeps touches from delegates that come later in the dispatch order.
bool ComRankingLayer::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Types other than kPvPRanking send nothing, so m_reply stays empty and the table has no rows.
void ComRankingLayer::GetRankingDataFromServer() {
  if (m_type == kPvPRanking) GetPvPRankingFromServer();
}

void ComRankingLayer::GetPvPRankingFromServer() {
  if (MyServerProxy* server = actview::server())
    server->GetPvPRankingList(
        0,
        checkedReply(this, [](ComRankingLayer* self,
                              const DataContract::ComRankingDataListMsg& reply) { self->applyRanking(reply); }),
        {});
}

// The reply is stored before the reload because reloadData makes the table ask for row counts and
// cells, which are read from m_reply. A later reply replaces the earlier rows instead of adding to
// them.
void ComRankingLayer::applyRanking(const DataContract::ComRankingDataListMsg& reply) {
  m_reply = reply;
  // The table's configuration is set up on the first reply only if none exists yet; later replies
  // go straight to the reload.
  if (!getConfigData(kList)) initData(kList, "", "", engine::Size(0, 0), 0, 0, 0);
  if (auto* table = m_layout->findControl<engine::TableView>(kList)) table->reloadData();
}

unsigned int ComRankingLayer::numberOfCellsInTableView(const std::string& name, engine::TableView* view) {
  if (name == kList) return static_cast<unsigned int>(m_reply.ranklist_size());
  return DefaultConfigurableDataSource::numberOfCellsInTableView(name, view);
}

// Builds one row from m_reply. An index past the list yields a blank cell, and a cell layout that
// fails to load yields a sized but empty one, so the table gets a cell object in both cases.
engine::TableViewCell* ComRankingLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                         unsigned int idx) {
  if (name != kList) return DefaultConfigurableDataSource::tableCellAtIndex(name, view, idx);
  // A recycled cell is taken from the queue and dropped, and the row is built anew, so no style,
  // portrait or tag of another rank can linger in it.
  if (engine::TableViewCell* reused = view ? view->dequeueCell() : nullptr) reused->removeFromParentAndCleanup(true);
  engine::TableViewCell* cell = engine::TableViewCell::create();
  if (static_cast<int>(idx) >= m_reply.ranklist_size()) return cell;
  const DataContract::RankingDataForClient& row = m_reply.ranklist(static_cast<int>(idx));
  engine::Node* sizeNode = m_layout->findControl("cellSizeNode");
  const float height = sizeNode ? sizeNode->getContentSize().height : 0;
  const engine::Size size(view ? view->getViewSize().width : 0, height);
  cell->setContentSize(size);
  ConfigurableNode* node = ConfigurableNode::create(size, "comRanking/comRankingCell.xml");
  if (!node) return cell;
  node->setAnchorPoint(engine::Point(0.5f, 0.5f));
  node->setPosition(engine::Point(size.width / 2, size.height / 2));
  cell->addChild(node);

  if (auto* ranking = node->findControl<engine::LabelTTF>("ranking")) {
    ranking->setString(formatDictionaryText(kRankText, {static_cast<int>(idx) + 1}).c_str());
    // For the top ranks the font comes from a style label in the same cell layout: idx 1 looks up
    // "sortTTF2", while idx 3 fails the test and keeps the cell's own font.
    if (static_cast<int>(idx) < kTopStyles)
      if (auto* style = node->findControl<engine::LabelTTF>("sortTTF" + std::to_string(idx + 1))) {
        engine::FontDefinition def = style->getTextDefinition();
        // The box size and both alignments are kept from the ranking label, so borrowing the style
        // changes its look but not its place in the row.
        def.m_dimensions = ranking->getDimensions();
        def.m_alignment = ranking->getHorizontalAlignment();
        def.m_vertAlignment = ranking->getVerticalAlignment();
        ranking->setTextDefinition(def);
        ranking->setColor(style->getColor());
      }
  }
  if (auto* icon = node->findControl<engine::MenuItemSprite>("icon")) {
    DataContract::CreatureBaseInfo player;
    player.set_id(row.id());
    player.set_name(row.name());
    player.set_level(row.level());
    player.set_typeid_(row.typeid_());
    // If no portrait can be built, the icon keeps the image its layout gave it and still answers
    // clicks.
    if (engine::MenuItemImage* portrait = createPlayerEffigyBtn(player, engine::Size(height, height)))
      icon->setNormalImage(portrait);
    // The row, not the id: a tag holds 32 bits and player ids 64.
    icon->setTag(static_cast<int>(idx));
    icon->setCallback([this](engine::Object* sender) { onUserInfoClick(sender); });
  }
  actview::setText(node, "name", row.name());
  actview::setText(node, "level", formatDictionaryText(kLevelText, {row.level()}));
  node->refresh();
  return cell;
}

void ComRankingLayer::onUserInfoClick(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // The tag is checked against the current reply, since a later one may be shorter: tag 3 is
  // ignored once the list holds a single row.
  if (!item || item->getTag() < 0 || item->getTag() >= m_reply.ranklist_size()) return;
  const int64_t id = static_cast<int64_t>(m_reply.ranklist(item->getTag()).id());
  // Only the latest id is remembered. Clicks on players A, A, B, A therefore ask for A, B and A.
  if (id == m_lastRequested) return;
  m_lastRequested = id;
  showPlayerInfo(id, item);
}

// Removal comes last because it can destroy the layer; no member may be used after it.
void ComRankingLayer::onMenuClose(engine::Object*) {
  setTouchEnabled(false);
  removeFromParentAndCleanup(true);
}
