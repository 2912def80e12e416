/*
 * Runs the screen where a pet or the hero is evolved. It starts as a sorted list of the cached
 * pets. Tapping one fills the left panel and hands the same table over to a second data source
 * that lists the items and pets the evolution uses up. Confirming checks gold and materials
 * locally, sends the request, plays an animation on success and then applies the result to the
 * local caches. Rows refer to pets by index into the cached list, so a change of that list makes
 * them stale: after a pet evolves the whole layer is replaced and the pet is selected again by its
 * id. The hero follows the same path without a pet index, marked by a target of -1.
 */
#include "PetEvolutionLayer.h"

#include <algorithm>
#include <string>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "EvolutionAnim.h"
#include "GameCallbacks.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "PetScreenSupport.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PetEquipSort.h"
#include "PetEvolutionLeftRegion.h"
#include "PetLineupLayer.h"
#include "PetListTableViewCell.h"
#include "PetViews.h"
#include "VisualEffects.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "sprite/Texture2D.h"

namespace {

// Observed from onEnter to onExit; each post of it rebuilds the pet list.
constexpr const char* kPetLockEvent = "pet_lock_unlock_event";
// Written to PetSortLayer's static sort type when the screen opens, while the list of this screen
// itself is ordered with kEvolutionSort.
constexpr int kDefaultSort = 4;
constexpr int kEvolutionSort = 6;
constexpr int kNoGoldError = 18;
constexpr int kObjectLackText = 2219;
constexpr int kEvolvableOnlyText = 11011;
constexpr int kCostText = 7132;
constexpr int kHintLineText = 14019;
// The guide type this screen reacts to. Its steps here run 5 (screen opens), 6 (arrow on the
// confirm button) and 7 (arrow on the home button, after the hero has evolved).
constexpr int kEvolveGuide = 5;
constexpr int kDetailZ = 10000;
constexpr float kPetCellHeight = 132;
constexpr float kReqCellHeight = 140;
constexpr float kHidePictureDelay = 0.4f;
constexpr float kModelScale = 1.3f;
const engine::Color3B kTextColour(255, 224, 193);
const engine::Color3B kShortColour(255, 65, 54);
const engine::Color3B kEnoughColour(46, 204, 64);
const engine::Color3B kCapacityColour(222, 79, 20);
const engine::Color3B kHintColour(255, 234, 0);
const engine::Color3B kBoxColour(36, 21, 9);

using petscreen::cachedPets;
using petscreen::label;
using petscreen::petRow;
using petscreen::runningGuide;
using petscreen::showServerError;

// The requirement row for the pet's present type, or null when the type has no row or its ReqId is
// -1. Callers have to test for null.
const tables::EvolutionReqTableRecord* reqRow(const DataContract::CreatureBaseInfo& pet) {
  const auto* row = petRow(pet);
  return row && row->ReqId != -1 ? findRow(GameTables::current().evolutionReq, row->ReqId) : nullptr;
}

// Looked up from the live hero card on each call, so the answer changes as soon as that card is
// overwritten. Code that needs the costs of the old type must call this before the new card is
// copied in.
const tables::PlayerExpTableRecord* heroRow() {
  return findRow(GameTables::current().playerExp,
                 static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().typeid_()));
}

int heroGold() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold); }

std::string itemName(int id) {
  const auto* row = findRow(GameTables::current().items, id);
  return row ? row->Name : std::string();
}

std::string petTypeName(int type) {
  const auto* row = findRow(GameTables::current().pets, type);
  return row ? row->Name : std::string();
}

// A lacking object: its redirect dialog, or the 2219 hint when it has none.
void showObjectLack(int objectId) {
  // The hint appears when the navigator opens nothing for the dialog. An object without a table
  // row gives an empty name in the hint.
  if (navigator().open(ScreenId::LackResDialog, ScreenArgs{objectId}.withFlag(true))) return;
  HintBox::show(formatDictionaryText(kObjectLackText, {itemName(objectId)}), false, false);
}

}  // namespace

// -- the pet list

engine::Size PetEvolutionLayerDataSource::cellSizeForTable(engine::TableView* table) {
  // Worked out once and kept for the life of the program: the first non-null table fixes the width
  // for later calls. A height of 0 means not yet known, so a call with a null table leaves it
  // open.
  static engine::Size size;
  if (size.height == 0 && table) size = engine::Size(table->getViewSize().width, kPetCellHeight);
  return size;
}

// A dequeued cell is dropped and not reused, so each call builds a new one. The table may be null,
// in which case nothing is dequeued; setSelection uses this to get a cell outside the table.
engine::TableViewCell* PetEvolutionLayerDataSource::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (table)
    if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  if (idx >= m_list.size()) return nullptr;
  const int index = m_list[idx];
  // A check of 0 means the pet can evolve now and 1 that its level is too low; other values share
  // the not-evolvable tag.
  const int check = checkPetEvo(index);
  const int tag = check == 0   ? kPetLayerTagEvolveReady
                  : check == 1 ? kPetLayerTagLevelTooLow
                               : kPetLayerTagNotEvolvable;
  return PetListTableViewCell::createWithPetListId(index, tag, kCellNoCheck, engine::Size(0, 0));
}

unsigned int PetEvolutionLayerDataSource::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_list.size());
}

// Fills the list with every index of the cached pets and sorts it. m_hidden is left alone, so a
// caller that had the filter on must clear it, or switching the filter off would add those pets a
// second time.
void PetEvolutionLayerDataSource::reloadData() {
  m_list.clear();
  for (int i = 0; i < cachedPets().size(); ++i) m_list.push_back(i);
  sortPets(m_list, false, kEvolutionSort);
}

// Splits the list into shown and hidden pets, or joins the two again. With m_list {0,1,2,3} and
// only 1 and 3 ready, turning it on leaves {1,3} and hides {0,2}; turning it off gives {1,3,0,2},
// which the sort then puts in order. Turning it on clears m_hidden first, so it expects the hidden
// part to have been joined back before.
void PetEvolutionLayerDataSource::SetEvolutionSelectAll(bool on) {
  if (on) {
    m_hidden.clear();
    std::vector<int> kept;
    for (int index : m_list) (checkPetEvo(index) == 0 ? kept : m_hidden).push_back(index);
    m_list.swap(kept);
  } else {
    m_list.insert(m_list.end(), m_hidden.begin(), m_hidden.end());
    m_hidden.clear();
  }
  sortPets(m_list, false, kEvolutionSort);
}

// -- the requirements

engine::Size EvoCostDataSource::cellSizeForTable(engine::TableView* table) {
  return engine::Size(table ? table->getViewSize().width : 0, kReqCellHeight);
}

unsigned int EvoCostDataSource::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_req.petRows + m_req.itemRows);
}

// The tag records which row a cell was built for. Row numbers start at 0, so -1 matches none and
// the cell is built anew when tableCellAtIndex next dequeues it.
void EvoCostDataSource::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
  if (cell) cell->setTag(-1);
}

// Takes an index into the cached pets. The requirements are worked out here once and kept, and the
// rows and onMenuOk both read that result, so this must run before the table reloads from this
// source.
void EvoCostDataSource::setPetListId(int index) {
  m_nTarget = index;
  m_req = petevo::petRequirements(index);
}

// A target of -1 stands for the hero. The requirements are reset first, so that without a hero row
// the ones of an earlier target do not stay.
void EvoCostDataSource::setupEvoCostForHero() {
  m_nTarget = -1;
  m_req = petevo::Requirements();
  if (const auto* row = heroRow()) m_req = petevo::heroRequirements(*row);
}

// Builds one requirement row with its icon, name, owned count and required count. For a pet the
// item rows come first and the rows of eaten pets follow; for the hero there are the slots listed
// in heroSlots.
engine::TableViewCell* EvoCostDataSource::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  // A cell still tagged with this row is returned as it is; any other is emptied and filled again.
  if (cell && cell->getTag() == static_cast<int>(idx)) return cell;
  if (!cell) cell = engine::TableViewCell::create();
  cell->removeAllChildrenWithCleanup(true);
  cell->setTag(static_cast<int>(idx));
  const engine::Size size = cellSizeForTable(table);
  cell->setContentSize(size);
  // The content is lower than the cell by the vertical margin, which leaves a gap between
  // neighbouring rows.
  ConfigurableNode* node =
      ConfigurableNode::create(engine::Size(size.width, size.height - kGlobalMargin.y), "petLayer/petEvoReqCell.xml");
  if (!node) return cell;
  node->setAnchorPoint(engine::Point(0.5f, 0.5f));
  node->setPosition(engine::Point(size.width / 2, size.height / 2));
  cell->addChild(node);

  auto* icon = node->findControl<engine::MenuItemImage>("icon");
  // Takes away any tap action from the layout. The lock case below is the one place that binds a
  // new one.
  if (icon) icon->setTarget(nullptr, nullptr);
  int owned = 0;
  int required = 0;
  std::string name;
  const int a = static_cast<int>(idx);
  const auto& pets = cachedPets();
  auto setIcon = [icon](engine::Node* picture) {
    if (icon && picture) icon->setNormalImage(picture);
  };
  if (m_nTarget < 0) {
    const auto* row = heroRow();
    if (row && a < static_cast<int>(m_req.heroSlots.size())) {
      // heroSlots maps the row to its position in PlayerEvolveReq, so no unused slots have to be
      // skipped here.
      const auto& need = row->PlayerEvolveReq[m_req.heroSlots[a]];
      setIcon(createItemIcon(engine::Size(), need.Id, 0, -1));
      name = itemName(need.Id);
      owned = getItemCount(need.Id);
      required = need.Count;
    }
  } else if (m_nTarget < pets.size()) {
    const DataContract::CreatureBaseInfo& target = pets.Get(m_nTarget);
    const auto* req = reqRow(target);
    if (req && a < m_req.itemRows) {
      // Row numbers count used slots, while the table also holds unused ones with Id -1. With Ids
      // {-1, 7, -1, 9} and row 1, slot 7 raises n from 0 to 1 and slot 9 then matches, so the row
      // shows object 9.
      int n = 0;
      for (const auto& need : req->EvolutionConfig) {
        if (need.Id == -1) continue;
        if (n++ != a) continue;
        setIcon(createItemIcon(engine::Size(), need.Id, 0, -1));
        name = itemName(need.Id);
        owned = getItemCount(need.Id);
        required = need.Count;
      }
    } else if (req) {
      // The same count over the eaten types, shifted by the item rows: with itemRows 2, row 3
      // looks for position 1, the second used type.
      int n = 0;
      for (int type : req->EatenPetId) {
        if (type == -1) continue;
        if (n++ != a - m_req.itemRows) continue;
        setIcon(createPetEffigy(type, 1, 0, engine::Size()));
        name = petTypeName(type);
        int flags = 0;
        // The target's id goes into both counts, since a pet cannot be its own material. The count
        // taken without flags is the number displayed; the one taken with flags decides whether
        // the in-team and lock texts explain a shortage.
        owned = getPetCount(type, nullptr, {target.id()});
        const int free = getPetCount(type, &flags, {target.id()});
        required = req->EatenCount;
        if (free < required) {
          if (flags & kPetInLineup)
            if (engine::Node* text = node->findControl("inTeamText")) text->setVisible(true);
          if (flags & kPetLocked) {
            if (engine::Node* text = node->findControl("lock")) text->setVisible(true);
            // Finds the first cached pet of this type other than the target and stores its index
            // in the icon's tag, which showPetInfo reads when the icon is tapped.
            for (int i = 0; i < pets.size() && icon; ++i)
              if (static_cast<int>(pets.Get(i).typeid_()) == type && pets.Get(i).id() != target.id()) {
                icon->setTag(i);
                if (auto* screen = dynamic_cast<PetEvolutionLayer*>(m_pOwner))
                  bindTap(icon, screen, &PetEvolutionLayer::showPetInfo);
                break;
              }
          }
        }
      }
    }
  }
  if (auto* l = node->findControl<engine::LabelTTF>("name")) l->setString(name.c_str());
  if (auto* l = node->findControl<engine::LabelTTF>("owned")) {
    l->setString(std::to_string(owned).c_str());
    // Having exactly the required number counts as enough: 3 of 3 is green, 2 of 3 is red.
    l->setColor(owned < required ? kShortColour : kEnoughColour);
  }
  if (auto* l = node->findControl<engine::LabelTTF>("required")) l->setString(std::to_string(required).c_str());
  node->refresh();
  return cell;
}

// -- the screen

engine::Scene* PetEvolutionLayer::scene() {
  // The layer carries kSceneTag as a direct child of the scene; petEvolutionSuccess finds the
  // replacement layer by that tag after a reset.
  engine::Scene* scene = engine::Scene::create();
  if (PetEvolutionLayer* layer = create()) scene->addChild(layer, 0, kSceneTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

PetEvolutionLayer* PetEvolutionLayer::create() { return engine::createAutoreleased<PetEvolutionLayer>(); }

PetEvolutionLayer::~PetEvolutionLayer() = default;

// Builds the screen in its list state. Positions are taken from nodes placed earlier (tip, frame,
// then the controls around the frame), so the order of the blocks matters.
bool PetEvolutionLayer::init() {
  if (!engine::Layer::init()) return false;
  // Lets a requirement row bind its icon to this screen's showPetInfo.
  m_costSource.m_pOwner = this;
  PetSortLayer::s_eSortType = static_cast<PetSortType>(kDefaultSort);
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  createCommonBg(this);
  m_pMenu = PetEvolutionMenuLayer::create();
  if (m_pMenu) addChild(m_pMenu, 2);
  // The count of object 8201 in place of the action points.
  if (engine::Node* bar = navigator().open(
          ScreenId::StatusBar,
          ScreenArgs{}.withStatusItem(StatusItem::Ap, false).withStatusItem(StatusItem::Item8201, true))) {
    bar->ignoreAnchorPointForPosition(false);
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1);
  }
  // Filled before the table is created on this source, so the table has rows to ask for from the
  // start.
  m_petSource.reloadData();

  const engine::Size region = getRegionSize();
  const float mx = kGlobalMargin.x;
  const float my = kGlobalMargin.y;
  m_pLeft = PetEvolutionLeftRegion::create(engine::Size(region.width - 2 * mx, region.height + my), -1);
  if (m_pLeft) {
    Layout(m_pLeft, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(mx + 5, my + 3), true);
    addChild(m_pLeft);
  }
  m_pTip = engine::Sprite::create("petlayer/tip1.png");
  // An empty sprite stands in when the picture cannot be loaded, because the frame is laid out
  // against m_pTip and showCostRow sets its texture without a null test.
  if (!m_pTip) m_pTip = engine::Sprite::create();
  Layout(m_pTip, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(region.width + mx, 32 + 4 * my), true);
  addChild(m_pTip);
  engine::Node* frame = createDecoBg(10, engine::Size(region.width + mx / 2, region.height - 145));
  // A plain node takes the place of a null frame, since the table becomes its child and most
  // controls are placed by its edges.
  if (!frame) frame = engine::Node::create();
  Layout(frame, kAnchorTopLeft, m_pTip, kAnchorBottomLeft, engine::Point(0, my / 2), false);
  addChild(frame);
  m_pTable = engine::TableView::create(&m_petSource, engine::Size(region.width - 2 * mx + 2, region.height - 157));
  // The layer is the delegate while the pet list shows. showCostRow later swaps both the source
  // and the delegate.
  m_pTable->setDelegate(this);
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pTable->ignoreAnchorPointForPosition(false);
  Layout(m_pTable, kAnchorCenter, frame, kAnchorCenter, engine::Point(0, 0), true);
  frame->addChild(m_pTable);

  // With a bonus of 50 this reads "/50". refreshBagSizeInfo puts the count to its left, so 12
  // listed pets read "12/50".
  m_pCapacity = label(formatText("/%d", {CGamePlay::getInstance()->m_nVipBonus2}), 24, kCapacityColour);
  Layout(m_pCapacity, kAnchorBottomRight, frame, kAnchorTopRight, engine::Point(-mx, my / 2), false);
  addChild(m_pCapacity);
  m_pCount = label("0", 24, kTextColour);
  addChild(m_pCount);

  auto* filter = engine::MenuItemImage::create("petlayer/shaixuan_n.png", "petlayer/shaixuan_s.png");
  auto* box =
      engine::MenuItemImage::create("PrepareFightLayer/checkbox_normal.png", "PrepareFightLayer/checkbox_pressed.png");
  m_pConfirm = engine::MenuItemImage::create("petlayer/confirm.png", "petlayer/confirm_s.png");
  engine::Menu* menu = engine::Menu::create();
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(kMenuPriority);
  if (filter) {
    filter->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onBtnFilterPet));
    Layout(filter, kAnchorTopLeft, frame, kAnchorBottomLeft, engine::Point(0, my + 6), false);
    menu->addChild(filter);
    m_pFilter = filter;
  }
  // Holds the caption of the evolvable-only box, so that showCostRow can hide it together with the
  // other list controls.
  m_pBoxNode = engine::Node::create();
  addChild(m_pBoxNode);
  if (box) {
    Layout(box, kAnchorTopRight, frame, kAnchorBottomRight, engine::Point(-2 * mx, my + 4), false);
    bindTap(box, this, &PetEvolutionLayer::onSelectEvolutionAll);
    m_pCheck = engine::Sprite::create("PrepareFightLayer/checked.png");
    if (m_pCheck) {
      m_pCheck->setPosition(engine::Point(box->getContentSize().width / 2, box->getContentSize().height / 2));
      // The check mark is a child of the box. showCostRow relies on this: it reaches the box
      // through the mark's parent.
      box->addChild(m_pCheck);
    }
    engine::LabelTTF* caption = label(dictionaryText(kEvolvableOnlyText), 24, kBoxColour);
    Layout(caption, kAnchorRight, box, kAnchorLeft, engine::Point(4, 0), false);
    m_pBoxNode->addChild(caption);
    menu->addChild(box);
  }
  // Groups the cost caption, the gold picture and the number so they can be shown as one; it stays
  // hidden until showCostRow.
  m_pCostNode = engine::Node::create();
  engine::LabelTTF* costCaption = label(dictionaryText(kCostText), 22, kTextColour);
  Layout(costCaption, kAnchorTopLeft, frame, kAnchorBottomLeft,
         engine::Point(-(frame->getContentSize().width / 2 - 100), 20), false);
  m_pCostNode->addChild(costCaption);
  engine::Sprite* gold = engine::Sprite::create("CommonRes/icon_gold.png");
  if (gold) {
    Layout(gold, kAnchorLeft, costCaption, kAnchorRight, engine::Point(0, 0), false);
    m_pCostNode->addChild(gold);
  }
  m_pCost = label("0", 22, kTextColour);
  // Follows the gold picture, or the caption itself when the picture did not load.
  Layout(m_pCost, kAnchorLeft, gold ? static_cast<engine::Node*>(gold) : costCaption, kAnchorRight, engine::Point(5, 0),
         false);
  m_pCostNode->addChild(m_pCost);
  m_pCostNode->setVisible(false);
  addChild(m_pCostNode);
  if (m_pConfirm) {
    Layout(m_pConfirm, kAnchorTopRight, frame, kAnchorBottomRight, engine::Point(0, 20), false);
    bindTap(m_pConfirm, this, &PetEvolutionLayer::onMenu);
    const auto* row = heroRow();
    // Before a pet is chosen, confirming evolves the hero, so the button shows only if the hero's
    // type has a next one.
    m_pConfirm->setVisible(row && row->NextId >= 0);
    menu->addChild(m_pConfirm, 0, kConfirmTag);
    engine::LabelTTF* hint = label(dictionaryText(kHintLineText), 18, kHintColour);
    Layout(hint, kAnchorTopLeft, frame, kAnchorBottomLeft, engine::Point(0, -25 - m_pConfirm->getContentSize().height),
           true);
    frame->addChild(hint);
  }
  addChild(menu, 0, kConfirmMenuTag);

  // Nothing is hidden yet, so this just sorts, reloads the table and clears the check mark. It
  // comes after the table and the mark exist.
  SetSelecEvolutionAll(false);
  refreshBagSizeInfo();

  // Moves the evolve guide from step 5 to 6 and points its arrow at the confirm button, which is
  // why this waits until the button has been laid out.
  if (GuideService* guide = runningGuide()) {
    GuideDate date = guide->getCurGuideDate();
    if (date.guideType == kEvolveGuide && date.step == 5 && m_pConfirm) {
      date.step = 6;
      date.showKind = kGuideShowDialogAndArrow;
      date.arrowPos = ComputeArrowPos(m_pConfirm, engine::Point(0, -1));
      date.arrowDir = engine::Point(0, -1);
      date.dialogIndex = 1;
      date.dialogAlign = kGuideStoredDialogAlign;
      guide->GuideReset(this, m_pConfirm, date, true);
    }
  }
  return true;
}

// The observer is registered on entering and removed in onExit, so the notification center does
// not keep a pointer to a layer that has left the stage.
void PetEvolutionLayer::onEnter() {
  engine::Layer::onEnter();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(PetEvolutionLayer::petLockUnLockEvent), kPetLockEvent, nullptr);
}

void PetEvolutionLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kPetLockEvent);
  engine::Layer::onExit();
}

// Acts in the list state alone: once a pet has been chosen the target is no longer -1, and for the
// hero m_bHero is set.
void PetEvolutionLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  if (m_costSource.m_nTarget == -1 && !m_bHero) showLeftView(cell);
  refreshBagSizeInfo();
}

void PetEvolutionLayer::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
  if (cell) cell->setTag(-1);
}

// Selects by id because indexes shift when pets leave the cached list. The id is turned into an
// index and that into a row; if either step finds nothing, the screen stays as it is.
void PetEvolutionLayer::setSelection(uint64_t petId) {
  const auto& pets = cachedPets();
  int index = -1;
  for (int i = 0; i < pets.size() && index < 0; ++i)
    if (pets.Get(i).id() == petId) index = i;
  if (index < 0) return;
  auto at = std::find(m_petSource.m_list.begin(), m_petSource.m_list.end(), index);
  if (at == m_petSource.m_list.end()) return;
  const auto row = static_cast<unsigned int>(at - m_petSource.m_list.begin());
  // The row may be scrolled out of view, so a separate cell is built with a null table. It serves
  // to carry the pet's index into showLeftView and is not added to the table.
  engine::TableViewCell* cell = m_petSource.tableCellAtIndex(nullptr, row);
  if (!cell) return;
  cell->setIdx(static_cast<int>(row));
  tableCellTouched(m_pTable, cell);
  m_pTable->reloadData();
}

// Turns the screen from the pet list to the requirements of the target. m_costSource and m_nCost
// must be set before, as the reload reads the rows at once. Nothing here turns it back; the list
// returns with a new layer from onMenuReset.
void PetEvolutionLayer::showCostRow() {
  if (m_pCost) {
    m_pCost->setString(std::to_string(m_nCost).c_str());
    // Gold equal to the cost keeps the normal colour; red starts one below it.
    m_pCost->setColor(heroGold() < m_nCost ? kShortColour : kTextColour);
  }
  if (m_pCostNode) m_pCostNode->setVisible(true);
  for (engine::Node* node :
       {m_pBoxNode, m_pFilter, static_cast<engine::Node*>(m_pCapacity), static_cast<engine::Node*>(m_pCount)})
    if (node) node->setVisible(false);
  if (m_pCheck && m_pCheck->getParent()) m_pCheck->getParent()->setVisible(false);
  m_pTable->setDataSource(&m_costSource);
  m_pTable->setDelegate(&m_costSource);
  m_pTable->reloadData();
  // If the picture cannot be loaded, the tip keeps its old one.
  if (engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage("petlayer/tip_material.png"))
    m_pTip->setTexture(texture);
}

// Shows the pet behind a list cell. Cells of another type and indexes outside the cached list are
// ignored. A pet without a requirement row costs 0.
void PetEvolutionLayer::showLeftView(engine::TableViewCell* cell) {
  auto* row = dynamic_cast<PetListTableViewCell*>(cell);
  if (!row) return;
  const int index = row->index();
  if (index < 0 || index >= cachedPets().size()) return;
  if (m_pLeft) m_pLeft->refresh(index);
  m_costSource.setPetListId(index);
  const DataContract::CreatureBaseInfo& pet = cachedPets().Get(index);
  const auto* req = reqRow(pet);
  m_nCost = req ? req->Cost : 0;
  showCostRow();
  const auto* type = petRow(pet);
  // A type with a negative NextId is the last of its line, so there is nothing to confirm.
  if (m_pConfirm) m_pConfirm->setVisible(type && type->NextId >= 0);
}

// Shows the hero's requirements. It also runs after the hero has evolved, when heroRow already
// gives the new type and so the next set of requirements.
void PetEvolutionLayer::setEvoHero() {
  m_bHero = true;
  const auto* row = heroRow();
  if (m_pLeft) m_pLeft->refresh(CGamePlay::getInstance()->m_userInfo.heroinfo());
  m_costSource.setupEvoCostForHero();
  m_nCost = 0;
  // The hero's row has no separate cost field in use here: its gold is the first entry whose Id is
  // kGoldObject, and without one the cost stays 0.
  if (row)
    for (const auto& need : row->PlayerEvolveReq)
      if (need.Id == petevo::kGoldObject) {
        m_nCost = need.Count;
        break;
      }
  showCostRow();
  if (m_pConfirm) m_pConfirm->setVisible(row && row->NextId >= 0);
}

// Confirms, then lets the guide show its dialog without an arrow. The step stays at 6, because
// guideAfterHeroEvolution continues from that step once the animation is over.
void PetEvolutionLayer::onMenu(engine::Object*) {
  onMenuOk();
  if (GuideService* guide = runningGuide()) {
    GuideDate date = guide->getCurGuideDate();
    if (date.guideType == kEvolveGuide && date.step == 6) {
      date.showKind = kGuideShowDialog;
      guide->GuideReset(nullptr, nullptr, date, false);
    }
  }
}

// Checks the target locally, naming the first thing lacking, and sends the request if nothing is.
// The caches change after the server's reply, not here.
void PetEvolutionLayer::onMenuOk() {
  MyServerProxy* proxy = Global::serverProxy();
  const int target = m_costSource.m_nTarget;
  // The replies and animations may end after the layer is gone. Callbacks hold this handle and
  // test it instead of capturing the layer's pointer.
  engine::NodeHandle<PetEvolutionLayer> self(this);
  if (target < 0) {
    // The hero (also the confirm of the list state, which evolves the hero).
    const auto* row = heroRow();
    if (!row) return;
    // From the list state the requirements have not been worked out for the hero yet.
    if (!m_bHero) m_costSource.setupEvoCostForHero();
    const int lack = petevo::firstLack(m_costSource.m_req.lack);
    if (lack >= 0) {
      // The lack index counts used slots. With Ids {-1, 7, 9} and lack 1, the loop skips -1,
      // passes 7 and names 9.
      int n = 0;
      for (const auto& need : row->PlayerEvolveReq) {
        if (need.Id == -1) continue;
        if (n++ == lack) showObjectLack(need.Id);
      }
      return;
    }
    if (!proxy) return;
    proxy->Evolve(0,
                  [self](const DataContract::UserInfoMsg& reply) {
                    if (reply.error() != DataContract::ERR_OK) {
                      showServerError(reply.error());
                      return;
                    }
                    PetEvolutionLayer* layer = self.get();
                    if (!layer) return;
                    // Kept until the animation ends, when heroEvolutionSuccess writes it to the
                    // hero.
                    layer->m_newCard.CopyFrom(reply.info().heroinfo());
                    const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
                    // Read while the hero card is still the old one, so the objects taken off and
                    // the EvolutionTimes belong to the type being left.
                    const auto* heroType = heroRow();
                    if (heroType)
                      for (const auto& need : heroType->PlayerEvolveReq)
                        if (need.Id != -1) changeItemCount(need.Id, -need.Count);
                    // The left panel's picture is hidden 0.4 seconds in, and heroEvolutionSuccess
                    // shows it again.
                    layer->runAction(engine::Sequence::create(engine::DelayTime::create(kHidePictureDelay),
                                                              engine::CallFunc::create([self] {
                                                                if (PetEvolutionLayer* l = self.get())
                                                                  l->setChaVisible(false);
                                                              }),
                                                              nullptr));
                    SpineAnimation* figure = createCreatureModel(hero, kModelScale);
                    engine::Node* model = figure ? figure : engine::Node::create();
                    // A copy captured by value, so the halfway callback can use it without going
                    // through the layer.
                    const DataContract::CreatureBaseInfo card = layer->m_newCard;
                    // Halfway through, the hero takes its new card and the
                    // figure the suit of its new type.
                    engine::NodeHandle<SpineAnimation> dressed(figure);
                    EvolutionAnim* anim = EvolutionAnim::create(
                        model, heroType ? heroType->EvolutionTimes : 0, EvolutionAnim::kHero,
                        [self] {
                          if (PetEvolutionLayer* l = self.get()) l->heroEvolutionSuccess();
                        },
                        [card, dressed] {
                          DataContract::CreatureBaseInfo& shown =
                              *CGamePlay::getInstance()->m_userInfo.mutable_heroinfo();
                          shown.CopyFrom(card);
                          if (shown.creaturetype() == 0)
                            dressHeroFigure(dressed.alive(), static_cast<int>(shown.typeid_()), true);
                        });
                    if (anim) layer->addChild(anim, 10);
                  },
                  {});
    return;
  }

  const auto& pets = cachedPets();
  // The index was taken when the pet was chosen; the list may have become shorter since.
  if (target >= pets.size()) return;
  const DataContract::CreatureBaseInfo& pet = pets.Get(target);
  const auto* req = reqRow(pet);
  // A pet's gold is in the Cost of its requirement row, apart from the materials, so it is tested
  // separately and its hint comes first when both are short.
  if (req && heroGold() < req->Cost) {
    HintBox::show(errorString(kNoGoldError, true), false, false);
    return;
  }
  const petevo::Requirements& r = m_costSource.m_req;
  const int lack = petevo::firstLack(r.lack);
  // The index runs over the items first and the eaten types after them. With itemRows 2 and lack
  // 3, the second loop looks for position 1, the second used type.
  if (lack >= 0 && req) {
    int n = 0;
    if (lack < r.itemRows) {
      for (const auto& need : req->EvolutionConfig) {
        if (need.Id == -1) continue;
        if (n++ == lack) showObjectLack(need.Id);
      }
    } else {
      for (int type : req->EatenPetId) {
        if (type == -1) continue;
        // The lack value itself is added to the base text number, so the kind of shortage picks
        // the message.
        if (n++ == lack - r.itemRows)
          HintBox::show(formatDictionaryText(petevo::kLackHintBase + r.lack[lack], {petTypeName(type)}), false, false);
      }
    }
    return;
  }
  // The picks are indexes, good for the present list only, so they are turned into ids at once.
  // m_sentIds keeps those ids for petEvolutionSuccess, which removes these pets.
  m_costSource.m_picks = petevo::pickMaterials(target);
  DataContract::IdList ids;
  for (int index : m_costSource.m_picks) ids.add_ids(pets.Get(index).id());
  m_sentIds.assign(ids.ids().begin(), ids.ids().end());
  if (!proxy) return;
  // Copied out because the reference to the pet may not outlive a change of the cached list before
  // the reply comes.
  const uint64_t targetId = pet.id();
  proxy->EvolvePet(targetId, ids,
                   [self, targetId](const DataContract::PetInfoMsg& reply) {
                     if (reply.error() != DataContract::ERR_OK) {
                       showServerError(reply.error());
                       return;
                     }
                     PetEvolutionLayer* layer = self.get();
                     if (!layer) return;
                     layer->m_newCard.CopyFrom(reply.info());
                     // The cached card still has the old type here, which gives the figure and the
                     // EvolutionTimes for the animation. If it cannot be found, an empty node is
                     // animated so that the end callback still has an animation to come from.
                     const DataContract::CreatureBaseInfo* old = getPetInfo(cachedPets(), targetId);
                     const auto* oldRow = old ? petRow(*old) : nullptr;
                     layer->runAction(engine::Sequence::create(engine::DelayTime::create(kHidePictureDelay),
                                                               engine::CallFunc::create([self] {
                                                                 if (PetEvolutionLayer* l = self.get())
                                                                   l->setChaVisible(false);
                                                               }),
                                                               nullptr));
                     engine::Node* model = oldRow ? createCreatureModel(oldRow->AvatarId, kModelScale) : nullptr;
                     if (!model) model = engine::Node::create();
                     EvolutionAnim* anim =
                         EvolutionAnim::create(model, oldRow ? oldRow->EvolutionTimes : 0, EvolutionAnim::kPet, [self] {
                           if (PetEvolutionLayer* l = self.get()) l->petEvolutionSuccess();
                         });
                     if (anim) layer->addChild(anim, 10);
                     const auto& companions = CGamePlay::getInstance()->m_userInfo.companion();
                     // A pet among the hero's companions also affects the user info, so that is
                     // requested again after its mask is reset. The empty callback means nothing
                     // here waits for it.
                     if (std::find(companions.begin(), companions.end(), targetId) != companions.end())
                       if (Global* global = Global::sharedGlobal()) {
                         global->resetNetMask(DataContract::MASK_USER_INFO);
                         global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg&) {});
                       }
                     recordScreenCall("TDCCTalkingDataGA::onEvent pet-breakthough name=" + reply.info().name());
                   },
                   {});
}

// Applies the evolution to the caches when the animation ends, then replaces the screen. Costs are
// taken by the old card, so they come before the new card is copied; the eaten pets are removed
// before the new layer reads the list.
void PetEvolutionLayer::petEvolutionSuccess() {
  // The reset below takes this layer off the scene, which may free it: keep
  // it until the end of this function.
  retain();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  setChaVisible(true);
  DataContract::PetList& list = GameState::current().allPets;
  const DataContract::CreatureBaseInfo* old = getPetInfo(list.pets(), m_newCard.id());
  if (old) {
    if (const auto* req = reqRow(*old)) {
      changeAttribute(DataContract::Gold, static_cast<float>(-req->Cost), nullptr);
      for (const auto& need : req->EvolutionConfig)
        if (need.Id != -1) changeItemCount(need.Id, -need.Count);
    }
  }
  if (DataContract::CreatureBaseInfo* card = getMutablePetInfo(list.mutable_pets(), m_newCard.id())) {
    card->CopyFrom(m_newCard);
    UpdateGamePlayPetInfo(card);
  }
  // The eaten pets leave by their Id.
  DataContract::PetList kept = list;
  // The copy keeps the other fields of the list while its pets are refilled. Removal shifts
  // indexes: with ids {11,12,13} and 12 eaten, 13 moves from index 2 to 1, so the rows of this
  // layer no longer fit.
  kept.clear_pets();
  for (const auto& pet : list.pets())
    if (std::find(m_sentIds.begin(), m_sentIds.end(), pet.id()) == m_sentIds.end()) *kept.add_pets() = pet;
  list.Swap(&kept);
  const uint64_t id = m_newCard.id();
  onMenuReset();
  // The replacement is found by its tag and opened on the evolved pet, which then shows the
  // requirements of its new type.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (auto* fresh = running ? dynamic_cast<PetEvolutionLayer*>(running->getChildByTag(kSceneTag)) : nullptr)
    fresh->setSelection(id);
  release();
}

// Ends the hero's evolution on the same layer, since the pet list has not changed. The card must
// be written before setEvoHero, which looks up the row of the new type.
void PetEvolutionLayer::heroEvolutionSuccess() {
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  CGamePlay::getInstance()->m_userInfo.mutable_heroinfo()->CopyFrom(m_newCard);
  // Cancels the delayed hiding if it is still waiting, as it would otherwise hide the picture
  // after the next line shows it.
  stopAllActions();
  setChaVisible(true);
  setEvoHero();
  if (CGamePlay::getInstance()->onStatusChanged) CGamePlay::getInstance()->onStatusChanged();
  guideAfterHeroEvolution();
}

// Moves the guide from step 6 to 7. If the panel, its scroll view or the home button cannot be
// found, the guide stays at step 6.
void PetEvolutionLayer::guideAfterHeroEvolution() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kEvolveGuide || date.step != 6) return;
  // The evolved hero is shown; the arrow goes to the side menu's home button.
  engine::Node* panel = m_pMenu ? m_pMenu->panel() : nullptr;
  auto* scroll = panel ? dynamic_cast<BlockingScrollView*>(panel->getChildByTag(kMenuPaneScrollView)) : nullptr;
  engine::Node* home =
      scroll && scroll->getContainer() ? scroll->getContainer()->getChildByTag(kMenuPaneHome) : nullptr;
  if (!home) return;
  date = guideArrowStep(date, home, engine::Point(1, 0));
  date.step = 7;
  guide->GuideReset(this, home, date, true);
}

// Swaps this layer for a new one built from the present caches. Removing it may free it, so the
// scene is fetched first and no member is used afterwards; a caller that goes on using the layer
// must retain it, as petEvolutionSuccess does.
void PetEvolutionLayer::onMenuReset() {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  removeFromParentAndCleanup(true);
  if (PetEvolutionLayer* fresh = create())
    if (running) running->addChild(fresh, 0, kSceneTag);
}

// Keeps the list, the table and the check mark in step. The mark's visibility is also the state
// that onSelectEvolutionAll reads to decide the next one.
void PetEvolutionLayer::SetSelecEvolutionAll(bool on) {
  m_petSource.SetEvolutionSelectAll(on);
  if (m_pTable) m_pTable->reloadData();
  if (m_pCheck) m_pCheck->setVisible(on);
}

void PetEvolutionLayer::onSelectEvolutionAll(engine::Object*) {
  SetSelecEvolutionAll(!(m_pCheck && m_pCheck->isVisible()));
  refreshBagSizeInfo();
}

// The label is placed again after each change, because its width depends on the number and its
// right edge has to meet the capacity.
void PetEvolutionLayer::refreshBagSizeInfo() {
  if (!m_pCount) return;
  m_pCount->setString(std::to_string(m_petSource.m_list.size()).c_str());
  if (m_pCapacity) Layout(m_pCount, kAnchorRight, m_pCapacity, kAnchorLeft, engine::Point(0, 0), false);
}

void PetEvolutionLayer::petLockUnLockEvent(engine::Object*) {
  // The list is rebuilt whole; the evolvable-only box starts over off, so
  // that no pet is listed twice.
  m_petSource.m_hidden.clear();
  // Adds every cached pet again, including those the filter had hidden.
  m_petSource.reloadData();
  if (m_pCheck) m_pCheck->setVisible(false);
  if (m_pTable) m_pTable->reloadData();
}

void PetEvolutionLayer::setChaVisible(bool visible) {
  if (m_pLeft) m_pLeft->setChaVisible(visible);
}

// The tapped icon's tag is an index into the cached pets, set by the requirement row. A sender
// that is not a node gives -1 and is ignored, as is an index past the end.
void PetEvolutionLayer::showPetInfo(engine::Object* sender) {
  auto* node = dynamic_cast<engine::Node*>(sender);
  const int index = node ? node->getTag() : -1;
  if (index < 0 || index >= cachedPets().size()) return;
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  PetLineupLayer* detail = PetLineupLayer::create(cachedPets().Get(index), node, 0, lineup::kCreatureDetail);
  if (!detail || !running) return;
  running->addChild(detail, kDetailZ);
  // Over this screen, whose own controls would take its taps.
  detail->resetTouchPriority();
}

// -- the side menu

PetEvolutionMenuLayer* PetEvolutionMenuLayer::create() { return engine::createAutoreleased<PetEvolutionMenuLayer>(); }

bool PetEvolutionMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  // Needed for keyBackClicked to be called.
  setKeypadEnabled(true);
  // Kept because guideAfterHeroEvolution searches this panel for the home button.
  m_pPanel = petscreen::addPopSceneMenuPanel(this, nullptr);
  return true;
}

void PetEvolutionMenuLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }
