/*
 * Shows a player's saved battles as a scrolling list and starts replays, either from a row of that
 * list or from a link in chat text. The screen builds its panel and backgrounds, asks the server
 * for the list and hands the reply to a table view, which keeps its own copy. Row buttons find
 * their row again when tapped; save and delete send that row number and change the copy once the
 * reply arrives. Play and the chat link meet in one static replay function, which fetches the
 * battle, fills the shared game state and then switches to the loading scene.
 */
#include "FightRecordLayer.h"

#include <cstdlib>

#include "ArenaRules.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "RecordHelpers.h"
#include "ScrollMenu.h"
#include "SocialService.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"

namespace {

constexpr int kReplayDungeonConfig = 6313;  // the first number: the dungeon of replays
constexpr int kReplayConfirmText = 2117;
constexpr int kChatWorldAction = 1;  // the chat opens on the world channel with the text
constexpr float kButtonGap = 10;
constexpr float kListWidth = 300;
constexpr float kListHeight = 600;

engine::Director* director() { return engine::Director::sharedDirector(); }
// May be null, so callers test the result before they send a request.
MyServerProxy* proxy() { return Global::sharedGlobal()->m_pServerProxy.get(); }

}  // namespace

// ---- the screen ---------------------------------------------------------------------

engine::Scene* FightRecordLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = kScreenId;
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<FightRecordLayer>(), 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

bool FightRecordLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(director()->getWinSize());
  return true;
}

// Can run more than once for the same layer, because the engine calls it each time the node enters
// a running scene. The m_built flag keeps the panel, the backgrounds and the list request to the
// first entry; without it a second entry would stack duplicates.
void FightRecordLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  if (m_built) return;
  m_built = true;
  createMenu();
  createBG();
  MyServerProxy* p = proxy();
  if (!p) return;
  // The request lambda captures p by reference, so it may run only before onEnter returns. The
  // reply lambda captures nothing and reaches the layer through self.
  checkedRequest(
      this, [&](auto reply) { p->GetBattleRecordList(-1, reply, {}); },
      [](FightRecordLayer* self, const DataContract::BattleRecordListMsg& list) {
        // Drops an earlier list under the same tag, so the layer holds at most one.
        self->removeChildByTag(kListTag, true);
        RecordListView* view = RecordListView::create(engine::Size(kListWidth, kListHeight), list);
        if (!view) return;
        view->setAnchorPoint(engine::Point(0, 0));
        view->setPosition(engine::Point(20, 20));
        self->addChild(view, 1, kListTag);
        view->table()->reloadData();
      });
}

void FightRecordLayer::keyBackClicked() { backKeyClick(); }

void FightRecordLayer::createMenu() {
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_pBackTarget = this;
  config.m_backSelector = menu_selector(FightRecordLayer::onMenuBack);
  if (engine::Sprite* panel = buildMenuPanel(config, nullptr, false, false)) {
    const engine::Size win = director()->getWinSize();
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, 2);
  }
}

// Two nested backgrounds at depths -3 and -2, both behind the list at 1 and the menu panel at 2.
// Either one is left out if it can't be created.
void FightRecordLayer::createBG() {
  const engine::Size win = director()->getWinSize();
  if (engine::Node* outer = createDecoBg(1, win)) {
    outer->setAnchorPoint(engine::Point(0.5f, 0.5f));
    outer->setPosition(engine::Point(win.width / 2, win.height / 2));
    addChild(outer, -3);
  }
  // The margin is taken off once in width, since the menu panel fills the right side, but twice in
  // height, for top and bottom.
  const engine::Size inner(win.width - kGlobalMargin.x - kMenuPanelWidth, win.height - 2 * kGlobalMargin.y);
  if (engine::Node* content = createDecoBg(2, inner)) {
    content->setAnchorPoint(engine::Point(0, 0));
    content->setPosition(kGlobalMargin);
    addChild(content, -2);
  }
}

void FightRecordLayer::onMenuBack(engine::Object*) { navigator().replaceScene(ScreenId::Hub); }

// Static, so it works with no record screen open, as when a chat link calls it. The reply handler
// captures nothing and therefore depends on no node that may be gone by then.
void FightRecordLayer::replay(std::uint64_t id) {
  MyServerProxy* p = proxy();
  if (!p) return;
  checkedRequest([&](auto reply) { p->GetBattleRecord(id, reply, {}); },
                 [](const DataContract::BattleRecordMsg& reply) {
                   Global* global = Global::sharedGlobal();
                   // atoi stops at the first character that isn't part of the number, so a text
                   // such as "12,34" gives 12. Text that doesn't start with a number gives 0.
                   global->m_nCurDungeonId = std::atoi(GameTables::current().configText(kReplayDungeonConfig).c_str());
                   global->m_nCurStageId = getRandomStage();
                   CGamePlay* play = CGamePlay::getInstance();
                   // The battle, its sequence number and the dungeon and stage ids are all set
                   // before the scene change is requested.
                   play->m_currentBattle.CopyFrom(reply.record().content());
                   ++play->m_nBattleSeq;
                   navigator().replaceScene(ScreenId::FightLoading);
                 });
}

// ---- the list -----------------------------------------------------------------------

RecordListView* RecordListView::create(const engine::Size& size, const DataContract::BattleRecordListMsg& records) {
  auto* view = new RecordListView;
  if (!view->init() || !view->build(size, records)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

bool RecordListView::build(const engine::Size& size, const DataContract::BattleRecordListMsg& records) {
  setContentSize(size);
  // Copied before the table is created, because the table takes this view as its data source and
  // its row count comes from m_records.
  m_records.CopyFrom(records);
  m_table = engine::TableView::create(this, size);
  if (!m_table) return false;
  m_table->setDirection(engine::kScrollViewDirectionVertical);
  m_table->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_table->setDelegate(this);
  m_table->setPosition(engine::Point(0, 0));
  addChild(m_table, 0, kTableTag);
  return true;
}

unsigned int RecordListView::numberOfCellsInTableView(engine::TableView*) {
  // Deleted records still count: a list of 10 with 3 emptied slots keeps 10 rows.
  return static_cast<unsigned int>(m_records.records_size());
}

engine::Size RecordListView::cellSizeForTable(engine::TableView* table) {
  return engine::Size(table ? table->getViewSize().width : getContentSize().width, kRowHeight);
}

engine::Size RecordListView::tableCellSizeForIndex(engine::TableView*, unsigned int) {
  return engine::Size(kRowWidth, kRowHeight);
}

// Fills one row, reusing a scrolled-out cell when the table has one. The buttons are added before
// the empty-slot test, so a slot without a record still shows them.
engine::TableViewCell* RecordListView::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (static_cast<int>(idx) >= m_records.records_size()) return nullptr;
  engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  if (!cell) cell = engine::TableViewCell::create();
  // A reused cell still carries the children of its former row; without this the old labels and
  // buttons would show through the new ones.
  cell->removeAllChildrenWithCleanup(true);
  cell->setTag(static_cast<int>(idx));
  const float width = table ? table->getViewSize().width : getContentSize().width;
  if (engine::Scale9Sprite* bg = engine::Scale9Sprite::create("PrepareFightLayer/InfoFiendBG1.png")) {
    bg->setPreferredSize(engine::Size(width, 120));
    bg->setAnchorPoint(engine::Point(0, 0));
    bg->setPosition(engine::Point(0, 0));
    cell->addChild(bg, -1, kRowBackgroundTag);
  }
  struct ButtonSpec {
    const char* normal;
    const char* selected;
    float scale;
    Button tag;
    void (RecordListView::*handler)(engine::Object*);
  };
  const ButtonSpec buttons[] = {
      {"PacketLayer/sub.png", "PacketLayer/sub.png", 1, kDeleteButton, &RecordListView::onMenuDel},
      {"GameMainLayer/ChatBtn1.png", "GameMainLayer/ChatBtn2.png", 0.5f, kChatButton, &RecordListView::onMenuChat},
      {"PacketLayer/add.png", "PacketLayer/add.png", 1, kSaveButton, &RecordListView::onMenuSave},
      {"PacketLayer/ok1.png", "PacketLayer/ok2.png", 0.3f, kPlayButton, &RecordListView::onMenuPlay},
  };
  ScrollMenu* menu = ScrollMenu::create();
  menu->setPosition(engine::Point(0, 0));
  // Buttons are laid out from right to left, with right as the next button's right edge. At width
  // 300 the first ends at 290; if its image is 60 wide at scale 1, the next ends at 290 - 60 - 10
  // = 220. A button whose image fails to load is skipped and leaves no gap.
  float right = width - kButtonGap;
  for (const ButtonSpec& spec : buttons) {
    auto* item = engine::MenuItemImage::create(spec.normal, spec.selected);
    if (!item) continue;
    item->setScale(spec.scale);
    item->setAnchorPoint(engine::Point(1, 0.5f));
    // Half of the 120-high background, so with the 0.5 vertical anchor the button is centred in
    // the row.
    item->setPosition(engine::Point(right, 60));
    // The handler pointer is copied into the callback because spec and the buttons array are gone
    // once this function returns.
    item->setCallback([this, handler = spec.handler](engine::Object* sender) { (this->*handler)(sender); });
    menu->addChild(item, 0, spec.tag);
    right -= item->getContentSize().width * spec.scale + kButtonGap;
  }
  cell->addChild(menu, 1, kRowMenuTag);
  const DataContract::BattleRecord& record = m_records.records(static_cast<int>(idx));
  // An id of 0 marks an empty slot, which gets no name or time.
  if (record.id() == 0) return cell;
  if (engine::LabelTTF* name = engine::LabelTTF::create(record.name().c_str(), getDefaultFont(), 24)) {
    name->setAnchorPoint(engine::Point(0, 1));
    name->setPosition(engine::Point(10, 110));
    cell->addChild(name, 1);
  }
  if (engine::LabelTTF* time =
          engine::LabelTTF::create(arena::recordTimeText(record.time()).c_str(), getDefaultFont(), 24)) {
    time->setAnchorPoint(engine::Point(1, 0));
    time->setPosition(engine::Point(width - 10, 10));
    cell->addChild(time, 1);
  }
  return cell;
}

// Finds the row by climbing from button to menu to cell and reading the cell's current index,
// which stays right when cells are reused. It relies on exactly that nesting: a node put between
// them makes it return -1, as does an index outside m_records. Callers take -1 as "do nothing".
int RecordListView::rowOf(engine::Object* sender) const {
  auto* item = dynamic_cast<engine::Node*>(sender);
  engine::Node* menu = item ? item->getParent() : nullptr;
  auto* cell = menu ? dynamic_cast<engine::TableViewCell*>(menu->getParent()) : nullptr;
  if (!cell) return -1;
  const int row = static_cast<int>(cell->getIdx());
  return row >= 0 && row < m_records.records_size() ? row : -1;
}

void RecordListView::onMenuPlay(engine::Object* sender) {
  const int row = rowOf(sender);
  if (row >= 0) FightRecordLayer::replay(m_records.records(row).id());
}

void RecordListView::onMenuSave(engine::Object* sender) {
  const int row = rowOf(sender);
  MyServerProxy* p = proxy();
  if (row < 0 || !p) return;
  checkedRequest(
      this, [&](auto reply) { p->SaveBattleRecord(row, reply, {}); },
      [row](RecordListView* self, const DataContract::BattleRecordMsg& reply) {
        if (row >= self->m_records.records_size()) return;
        // The reply holds the record now stored in this slot, so the row is refreshed without
        // asking for the whole list again.
        self->m_records.mutable_records(row)->CopyFrom(reply.record());
        self->m_table->reloadData();
      });
}

void RecordListView::onMenuDel(engine::Object* sender) {
  const int row = rowOf(sender);
  MyServerProxy* p = proxy();
  if (row < 0 || !p) return;
  checkedRequest(
      this, [&](auto reply) { p->DeleteBattleRecord(row, reply, {}); },
      [row](RecordListView* self, const DataContract::ErrorCodes&) {
        if (row >= self->m_records.records_size()) return;
        // The row stays, as an empty slot.
        DataContract::BattleRecord* record = self->m_records.mutable_records(row);
        // Removing the entry would shift the later rows, while save and delete requests name a
        // record by its row. With row 2 of 5 emptied in place, rows 3 and 4 keep their numbers.
        // The id of 0 then makes the row draw as empty.
        record->Clear();
        record->set_name("");
        record->set_id(0);
        record->set_time(0);
        self->m_table->reloadData();
      });
}

void RecordListView::onMenuChat(engine::Object* sender) {
  const int row = rowOf(sender);
  if (row < 0) return;
  const DataContract::BattleRecord& record = m_records.records(row);
  // The share text is built and stored before the scene change, while this view and its record
  // still exist.
  socialService().setChatOpening(kChatWorldAction, arena::shareToken(record.name(), record.id()));
  navigator().replaceScene(ScreenId::Hub);
}

// ---- the video link -----------------------------------------------------------------

FightVideoNode* FightVideoNode::create(const std::string& text, const engine::FontDefinition& font) {
  std::string name;
  std::int64_t id = -1;
  // Chat text comes from other players: anything but a decimal id in range
  // makes no link.
  if (!arena::parseVideoLink(text, name, id)) return nullptr;
  auto* node = new FightVideoNode;
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  node->m_recordId = id;
  engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(("[" + name + "]").c_str(), font);
  // No delete here, unlike the init failure above: the node is already in the autorelease pool,
  // which will release it.
  if (!label) return nullptr;
  auto* item = engine::MenuItemLabel::create(label);
  // Not a retained target: the item is the node's own descendant.
  item->setCallback([node](engine::Object* sender) { node->onClick(sender); });
  item->setAnchorPoint(engine::Point(0, 0));
  item->setPosition(engine::Point(0, 0));
  ScrollMenu* menu = ScrollMenu::create();
  menu->addChild(item);
  menu->setPosition(engine::Point(0, 0));
  // The node takes the label's size, so code that places it among other text can measure it.
  node->setContentSize(label->getContentSize());
  node->addChild(menu);
  return node;
}

// A tap only asks; the replay starts from onConfirm. The dialog is added to the running scene
// rather than to this node, so its place doesn't depend on where the link sits.
void FightVideoNode::onClick(engine::Object*) {
  engine::Scene* running = director()->getRunningScene();
  if (!running) return;
  Dialog* dialog =
      Dialog::createWithParams(1, dictionaryText(kReplayConfirmText).c_str(), this,
                               menu_selector(FightVideoNode::onConfirm), engine::Size(0, 0), nullptr, -1000);
  if (dialog) running->addChild(dialog);
}

void FightVideoNode::onConfirm(engine::Object*) {
  // The test comes before the cast because a negative id would turn into a huge unsigned one: -1
  // would become 18446744073709551615.
  if (m_recordId > 0) FightRecordLayer::replay(static_cast<std::uint64_t>(m_recordId));
}
