/*
 * Draws one page of offers in a table view and carries out the exchange behind each offer's
 * button. calculateShopExchangeAvailable fills the offer lists and affordable counts in GameState;
 * the grid reads both through entries() and affordable(), fragmentgrid turns row numbers into list
 * indices, and CreateCellAtIndex builds each row from them. A press travels to the server with the
 * offer's id, and the reply adjusts the cached holdings, rebuilds the lists and only then redraws
 * the page. ShopExchange::m_eType selects the list in use, so the type and its list must be in
 * place before the grid loads or reloads.
 */
#include "ExchangeItemsNode.h"

#include <cstdlib>
#include <map>
#include <string>

#include "AreaLinks.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EquipLayer.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "HubService.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "ShopExchange.h"
#include "VendorSdk.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kPetLayout = "Exchange/petItem.xml";
constexpr const char* kEquipLayout = "Exchange/equipItem.xml";
constexpr const char* kSeparatorLayout = "Exchange/seperater.xml";
constexpr const char* kEmptyLayout = "Exchange/emptyContent.xml";
constexpr int kPanelBg = 14;
constexpr int kGridBg = 10;
constexpr float kStatusBarHeight = 50;
constexpr int kStars = 5;
constexpr int kMaxStarQuality = 3;
constexpr int kOfferRowNodeTagBase = 0;
// Object ids are told apart by range: items end at 19999, pets begin at 50000, and equipment takes
// what lies between.
constexpr int kLastItemId = 19999;
constexpr int kFirstPetId = 50000;
constexpr int kLastAddedCurrency = 3;
constexpr int kExchangeGuide = 1034;
const engine::Point kTableInset(8, 5);
const engine::Size kTableShrink(20, 12);

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

// Null when no guide accessor is set in the area links, so both guide methods check the result
// before using it.
GuideService* guide() { return areaLinks().guide ? areaLinks().guide() : nullptr; }

void setText(ConfigurableNode* node, const char* name, const std::string& text) {
  if (auto* label = findControlIn<engine::LabelTTF>(node, name)) label->setString(text.c_str());
}

void setShown(ConfigurableNode* node, const char* name, bool shown) {
  if (engine::Node* control = findControlIn(node, name)) control->setVisible(shown);
}

// Picks the table by id range: 19999 is looked up among the items, 20000 and 49999 among the
// equipment, 50000 among the pets. An id without a row gives an empty name.
std::string nameOfObject(int id) {
  const GameTables& t = GameTables::current();
  if (id <= kLastItemId) {
    const auto* row = findRow(t.items, id);
    return row ? row->Name : std::string();
  }
  if (id >= kFirstPetId) {
    const auto* row = findRow(t.pets, id);
    return row ? row->Name : std::string();
  }
  const auto* row = findRow(t.equips, id);
  return row ? row->Name : std::string();
}

}  // namespace

// -- the rows

namespace fragmentgrid {

// The filler after an odd affordable count is already part of entries, so the affordable count
// changes nothing here. With 7 entries and 3 affordable, entries 0 to 3 fill two rows and 4 to 6
// two more; the separator makes five, which is (7 + 1) / 2 + 1.
int rowCount(int entries, int affordable) {
  if (entries <= 0) return 1;
  (void)affordable;
  return (entries + 1) / 2 + 1;
}

// Rounds up, because an odd affordable offer still takes a whole row: 3 affordable put the
// separator in row 2, 4 also in row 2, and 0 in row 0.
int separatorRow(int affordable) { return (affordable + 1) / 2; }

// Rows below the separator sit one lower than their offers, hence the row - 1. With 3 affordable,
// row 1 starts at entry 2 and row 3 at entry 4; entry 3 is the filler that keeps the second block
// on an even index.
int firstEntry(int row, int affordable) {
  const int separator = separatorRow(affordable);
  if (row == separator) return -1;
  return row < separator ? 2 * row : 2 * (row - 1);
}

}  // namespace fragmentgrid

// -- ShopExchange

int ShopExchange::m_eType = ShopExchange::kPetExchange;

ShopExchange* ShopExchange::create(int exchangeType) {
  return engine::createAutoreleasedWith<ShopExchange>(
      [exchangeType](ShopExchange* page) { return page->init(exchangeType); });
}

bool ShopExchange::init(int exchangeType) {
  if (!engine::Layer::init()) return false;
  // Must be set before the grid is created, since the grid loads its rows while it initialises and
  // reads the type then. The lists are not rebuilt here, so the caller runs
  // calculateShopExchangeAvailable for this type first.
  m_eType = exchangeType;
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  const engine::Point m = kGlobalMargin;
  const engine::Size panelSize(win.width - kMenuPanelWidth - m.x, win.height - 2 * m.y - kStatusBarHeight);
  engine::Node* panel = createDecoBg(kPanelBg, panelSize);
  if (panel) {
    panel->setAnchorPoint(engine::Point(0, 0));
    panel->setPosition(m);
    addChild(panel);
  }
  // The bar is optional: without one the page still opens, and refresh() leaves the bar out.
  if ((m_pStatusBar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItem(StatusItem::Ap, false)))) {
    Layout(m_pStatusBar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(m_pStatusBar, 1);
  }
  m_pGrid = ExchangeItemsNode::createWithSize(engine::Size(panelSize.width - m.x, panelSize.height - m.y));
  if (!m_pGrid) return false;
  // The grid is a direct child of the page, not of the panel, because the exchange reply reaches
  // the page through the grid's getParent().
  addChild(m_pGrid);
  if (panel)
    Layout(m_pGrid, kAnchorBottomLeft, panel, kAnchorBottomLeft, engine::Point(-0.5f * m.x, -0.5f * m.y), false);
  return true;
}

void ShopExchange::refresh() {
  if (m_pGrid) m_pGrid->reloadGrid();
  if (m_pStatusBar) hubService().refreshStatusBar();
}

void ShopExchange::setExchangeType(int exchangeType) {
  if (exchangeType == m_eType) return;
  m_eType = exchangeType;
  // The lists are rebuilt before refresh(), which only rereads them. Choosing the type already
  // shown returns earlier and rebuilds nothing.
  calculateShopExchangeAvailable(exchangeType);
  refresh();
}

// -- ExchangeItemsNode

ExchangeItemsNode* ExchangeItemsNode::createWithSize(const engine::Size& size) {
  return engine::createAutoreleasedWith<ExchangeItemsNode>(
      [&size](ExchangeItemsNode* node) { return node->initWithSize(size); });
}

bool ExchangeItemsNode::initWithSize(const engine::Size& size) {
  if (!engine::Node::init()) return false;
  setContentSize(size);
  engine::Node* background = createDecoBg(kGridBg, size);
  if (background) {
    background->setAnchorPoint(engine::Point(0, 0));
    background->setPosition(engine::Point(0, 0));
    addChild(background);
  }
  // The view is 20 narrower and 12 lower than the grid and is placed at (8, 5), which leaves 12
  // free on the right and 7 at the top.
  m_pTable =
      engine::TableView::create(this, engine::Size(size.width - kTableShrink.width, size.height - kTableShrink.height));
  if (!m_pTable) return false;
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pTable->setDelegate(this);
  m_pTable->setPosition(kTableInset);
  addChild(m_pTable, 1, kTableTag);
  m_pTable->reloadData();
  // Comes after reloadData() because the guide looks for a button inside the first cell, which has
  // to exist by then.
  Guide_InitWithSize();
  return true;
}

// Null means an unknown type and gives no rows, while an empty list gives one notice row. The list
// is fetched anew on each call, as an exchange rebuilds it.
const std::vector<ExchangeableItem>* ExchangeItemsNode::entries() const {
  GameState& state = GameState::current();
  switch (ShopExchangeNode::getType()) {
    case ShopExchange::kPetExchange: return &state.petExchanges;
    case ShopExchange::kEquipExchange: return &state.equipExchanges;
    default: return nullptr;
  }
}

// Any type but pets reads the equipment count. Callers test entries() for null first, so an
// unknown type never gets to use it.
int ExchangeItemsNode::affordable() const {
  GameState& state = GameState::current();
  return ShopExchangeNode::getType() == ShopExchange::kPetExchange ? state.petExchangeAffordable
                                                                   : state.equipExchangeAffordable;
}

void ExchangeItemsNode::refresh() {
  if (!m_pTable) return;
  m_pTable->reloadData();
  m_nSelected = numberOfCellsInTableView(m_pTable) > 0 ? 0 : -1;
}

void ExchangeItemsNode::reloadGrid() { reloadTableView(m_pTable); }

// The heights must agree with what CreateCellAtIndex puts in the same row. The lone row of an
// empty list takes the whole view so that the notice has room.
engine::Size ExchangeItemsNode::tableCellSizeForIndex(engine::TableView* table, unsigned int idx) {
  const std::vector<ExchangeableItem>* list = entries();
  if (!list || !table) return engine::Size(0, 0);
  if (list->empty()) return table->getViewSize();
  const bool separator = static_cast<int>(idx) == fragmentgrid::separatorRow(affordable());
  return engine::Size(table->getViewSize().width,
                      separator ? fragmentgrid::kSeparatorHeight : fragmentgrid::kOfferRowHeight);
}

unsigned int ExchangeItemsNode::numberOfCellsInTableView(engine::TableView*) {
  const std::vector<ExchangeableItem>* list = entries();
  if (!list) return 0;
  return static_cast<unsigned int>(fragmentgrid::rowCount(static_cast<int>(list->size()), affordable()));
}

engine::TableViewCell* ExchangeItemsNode::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  if (cell) {
    // A reused cell may have held another kind of row, so its old children go before the new ones
    // are added.
    cell->removeAllChildren();
  } else {
    cell = engine::TableViewCell::create();
  }
  CreateCellAtIndex(cell, idx);
  return cell;
}

void ExchangeItemsNode::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
  // Clears the row number that CreateCellAtIndex stored, so a waiting cell does not pass for its
  // former row.
  if (cell) cell->setTag(-1);
}

void ExchangeItemsNode::CreateCellAtIndex(engine::TableViewCell* cell, unsigned int idx) {
  const engine::Size size = tableCellSizeForIndex(m_pTable, idx);
  cell->setTag(static_cast<int>(idx));
  cell->setContentSize(size);
  const std::vector<ExchangeableItem>* list = entries();
  if (!list) return;
  // Has to be tested before firstEntry(): with nothing affordable the separator belongs to row 0,
  // and an empty list would show it in place of the notice.
  if (list->empty()) {
    if (ConfigurableNode* notice = ConfigurableNode::create(size, kEmptyLayout, nullptr)) {
      notice->setAnchorPoint(engine::Point(0.5f, 0.5f));
      notice->setPosition(engine::Point(size.width * 2 / 3, size.height / 2));
      cell->addChild(notice);
    }
    return;
  }
  const int first = fragmentgrid::firstEntry(static_cast<int>(idx), affordable());
  if (first < 0) {
    if (ConfigurableNode* separator = ConfigurableNode::create(size, kSeparatorLayout, nullptr)) {
      separator->setAnchorPoint(engine::Point(0, 0));
      separator->setPosition(engine::Point(0, 0));
      cell->addChild(separator);
    }
    return;
  }
  engine::Node* row = engine::Node::create();
  // The row node is 192 high in a cell of 195 and stands on its bottom edge, leaving a gap of 3
  // above.
  row->setContentSize(engine::Size(size.width, size.height - 3));
  row->setAnchorPoint(engine::Point(0, 0));
  row->setPosition(engine::Point(0, 0));
  // The tag counts offer rows without the separator: with 3 affordable, table rows 0, 1, 3 and 4
  // get tags 0, 1, 2 and 3. Guide_InitWithSize looks for tag 0.
  cell->addChild(row, 0, kOfferRowNodeTagBase + first / 2);
  const bool pets = ShopExchangeNode::getType() == ShopExchange::kPetExchange;
  for (int side = 0; side < 2; ++side) {
    const int entry = first + side;
    // An odd list length leaves the right half of the last row empty.
    if (entry >= static_cast<int>(list->size())) break;
    const int id = (*list)[static_cast<size_t>(entry)].id;
    ConfigurableNode* offer = pets ? createPetExchangeNode(row, id) : createEquipExchangeNode(row, id);
    // A missing offer leaves its half blank, and the other half is still built.
    if (!offer) continue;
    offer->setTag(side == 0 ? kLeftOffer : kRightOffer);
    offer->setAnchorPoint(engine::Point(0, 1));
    offer->setPosition(engine::Point(side == 0 ? 0 : row->getContentSize().width / 2, row->getContentSize().height));
  }
}

// Works from the offer's first cost alone: that is the fragment whose icon, name and count are
// shown and whose count enables the button. The node already belongs to the row when it is
// returned, so callers only fill in and place it.
ConfigurableNode* ExchangeItemsNode::createOfferNode(engine::Node* row, int exchangeId, const char* layout) {
  if (exchangeId < 0) return nullptr;
  const auto* offer = findRow(GameTables::current().exchanges, exchangeId);
  if (!offer) return nullptr;
  const int fragment = offer->ExchangeConfig[0].Id;
  // Kept in 64 bits because a holding can exceed the int range; 4294967295 held for a cost of 10
  // reads "4294967295/10" and counts as enough.
  const int64_t held = getItemCount(fragment);
  if (held < 1) return nullptr;
  const int needed = std::atoi(offer->ExchangeConfig[0].Count.c_str());
  const engine::Size size(row->getContentSize().width / 2, row->getContentSize().height);
  ConfigurableNode* node = ConfigurableNode::create(size, layout, nullptr);
  if (!node) return nullptr;
  row->addChild(node);
  if (auto* mask = findControlIn<engine::MenuItemSprite>(node, "mask")) {
    if (engine::Node* icon = createItemIcon(mask->getContentSize(), fragment, 0, -1)) mask->setNormalImage(icon);
    mask->setTag(fragment);
    mask->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onObjectClicked));
  }
  const auto* item = findRow(GameTables::current().items, fragment);
  setText(node, "itemNameLabel", item ? item->Name : std::string());
  setText(node, "comefrom", item ? item->ComeFrom : std::string());
  const std::string count = std::to_string(held) + "/" + std::to_string(needed);
  const bool enough = held >= needed;
  // Two labels stand for the two states and one is visible at a time: 11 held of 10 appears in
  // Count1, 3 of 10 in Count2.
  setShown(node, "Count1", enough);
  setShown(node, "Count2", !enough);
  setText(node, enough ? "Count1" : "Count2", count);
  if (auto* exchange = findControlIn<engine::MenuItem>(node, "exchange")) {
    exchange->setEnabled(enough);
    if (enough) {
      // onBtnExchange reads the exchange id back from this tag. Only a button that can be paid for
      // gets the tag and the handler.
      exchange->setTag(exchangeId);
      bindItemTap(exchange, this, &ExchangeItemsNode::onBtnExchange);
    }
  }
  return node;
}

ConfigurableNode* ExchangeItemsNode::createPetExchangeNode(engine::Node* row, int exchangeId) {
  ConfigurableNode* node = createOfferNode(row, exchangeId, kPetLayout);
  if (!node) return nullptr;
  // The offer needs no null check, since createOfferNode returns a node only after finding this
  // same row.
  const auto* offer = findRow(GameTables::current().exchanges, exchangeId);
  const auto* pet = findRow(GameTables::current().pets, offer->ObjectId);
  // Stars are quality + 2, capped at five: quality 0 shows two, 3 shows five, and 5 is cut to 3
  // and also shows five. A pet without a row counts as quality 0.
  const int quality = pet ? std::min(pet->Quality, kMaxStarQuality) : 0;
  for (int s = 1; s <= kStars; ++s) setShown(node, ("Star" + std::to_string(s)).c_str(), s <= quality + 2);
  setText(node, "wuxing", pet ? std::to_string(pet->Aptitude) : std::string());
  return node;
}

ConfigurableNode* ExchangeItemsNode::createEquipExchangeNode(engine::Node* row, int exchangeId) {
  ConfigurableNode* node = createOfferNode(row, exchangeId, kEquipLayout);
  if (!node) return nullptr;
  const auto* offer = findRow(GameTables::current().exchanges, exchangeId);
  const auto* equip = findRow(GameTables::current().equips, offer->ObjectId);
  setText(node, "pinjie", equip ? std::to_string(equip->Aptitude) : std::string());
  std::vector<std::string> fields;
  for (int i = 0; equip && i < 2; ++i)
    if (!equip->SimpleImpact[i].Field.empty()) fields.push_back(equip->SimpleImpact[i].Field);
  const std::vector<int> codes = CalculateEquipDictionary(fields);
  for (size_t i = 0; i < 2; ++i) {
    const std::string title = "attributeTitle" + std::to_string(i + 1);
    const std::string value = "attribute" + std::to_string(i + 1);
    // Fields and codes are read by the same index, so a line appears only when both have an entry
    // for it; otherwise its title and value are hidden together.
    const bool shown = i < fields.size() && i < codes.size();
    setShown(node, title.c_str(), shown);
    setShown(node, value.c_str(), shown);
    if (!shown) continue;
    setText(node, title.c_str(), dictionaryText(codes[i]));
    setText(node, value.c_str(), std::to_string(CalculateEquipValue(*equip, 1, fields[i])));
  }
  node->refresh();
  return node;
}

void ExchangeItemsNode::onBtnExchange(engine::Object* sender) {
  auto* button = dynamic_cast<engine::Node*>(sender);
  MyServerProxy* server = Global::serverProxy();
  if (!button || !server) return;
  const int id = button->getTag();
  // The reply can arrive after the tab has closed and the grid is gone. The handle then yields
  // null, while the holdings, lists and red points are still updated.
  engine::NodeHandle<ExchangeItemsNode> self(this);
  server->ExchangeItem(
      id, 0,
      [self, id](const DataContract::ItemRecievedMsg& reply) {
        // A refusal ends here with a hint, before any cost is taken off.
        if (reply.error() != 0) {
          HintBox::show(errorString(reply.error(), true), false, false);
          return;
        }
        const auto* offer = findRow(GameTables::current().exchanges, id);
        if (!offer) return;
        // Unused cost slots hold an id of 0 or less. Costs of 2 of item 407, 3 of item 101, one
        // pet 50001 and one piece 20005 change the item counts by -2 and -3 and the pet count by
        // -1; the piece stays as it is.
        for (const auto& cost : offer->ExchangeConfig) {
          if (cost.Id <= 0) continue;
          const int count = std::atoi(cost.Count.c_str());
          if (cost.Id <= kLastItemId) {
            changeItemCount(cost.Id, -count);
          } else if (cost.Id >= kFirstPetId) {
            changePetCount(cost.Id, -count);
          }
          // Equipment paid is left to the next read of the list.
        }
        const int gained = offer->ObjectId;
        Global* global = Global::sharedGlobal();
        // Objects up to id 3 are added to the cached count at once, so 7 of object 3 raise it by
        // 7. Other gains only mark a list to be fetched again: the pets from 50000 up, the
        // equipment list for 4 to 49999.
        if (gained <= kLastAddedCurrency) {
          changeItemCount(gained, offer->ObjectCount);
        } else if (global) {
          global->resetNetMask(gained >= kFirstPetId ? DataContract::MASK_ALL_PETS_INFO
                                                     : DataContract::MASK_EQUIP_LIST);
        }
        GainItemEffect::create(gained, offer->ObjectCount, 0, 0);
        // Runs after the costs are deducted, so the affordable count reflects the new holdings,
        // and before the page redraws from it. It takes the type shown now, which may differ from
        // the one shown at the press.
        calculateShopExchangeAvailable(ShopExchange::m_eType);
        if (ExchangeItemsNode* grid = self.get()) {
          if (auto* page = dynamic_cast<ShopExchange*>(grid->getParent())) page->refresh();
        }
        if (gained >= kFirstPetId) {
          petService().refreshPetScreenRedPoint();
        } else {
          engine::Scene* scene = runningScene();
          // The equipment screen is looked up in the running scene, so nothing happens when
          // another screen is in front. Gained items take this branch too.
          if (auto* equip = scene ? dynamic_cast<EquipLayer*>(scene->getChildByTag(EquipLayer::kSceneTag)) : nullptr)
            equip->refreshRedPoint();
        }
        const char* event = gained <= kLastItemId   ? "exchange-item"
                            : gained >= kFirstPetId ? "exchange-pet"
                                                    : "exchange-equip";
        const std::map<std::string, std::string> parameters{{"name", nameOfObject(gained)}};
        TDCCTalkingDataGA::onEvent(event, &parameters);
      },
      [] { return false; });
  // Does not wait for the reply: the press itself completes the guide step, even if the server
  // then refuses.
  Guide_OnBtnExchange();
}

void ExchangeItemsNode::Guide_OnBtnExchange() {
  GuideService* g = guide();
  if (!g) return;
  // The step is marked finished whichever guide is running, but only this guide is ended, so a
  // press leaves another one in progress.
  g->SetGuideFinish(kExchangeGuide);
  if (g->getCurGuideType() == kExchangeGuide) g->GuideEnd();
}

void ExchangeItemsNode::Guide_InitWithSize() {
  GuideService* g = guide();
  if (!g || g->getCurGuideType() != kExchangeGuide) return;
  engine::TableViewCell* cell = m_pTable ? m_pTable->cellAtIndex(0) : nullptr;
  engine::Node* row = cell ? cell->getChildByTag(0) : nullptr;
  auto* offer = row ? dynamic_cast<ConfigurableNode*>(row->getChildByTag(kLeftOffer)) : nullptr;
  engine::Node* button = offer ? findControlIn(offer, "exchange") : nullptr;
  // Without a left offer in the first row there is nothing to point at. That is the case when the
  // list is empty or nothing is affordable and the separator comes first; the guide then ends
  // instead of waiting for a button.
  if (!button) {
    g->GuideEnd();
    return;
  }
  GuideDate next = guideArrowStep(g->getCurGuideDate(), button, engine::Point(-1, 0));
  g->GuideReset(this, button, next, false);
}
