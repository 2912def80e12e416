/*
 * Runs the pet upgrade screen: the first pet touched becomes the target, later touches tick the
 * pets it eats, and confirming sends both to the server. The data source keeps target, ticks and
 * row order as indexes into the cached pet list, which hold only while that list keeps its order.
 * The ticks add up to m_nSummedExp, from which touchWalk works out the level reached and whether
 * the cap stops further ticks. Once the server has accepted, petUpgradeSuccess changes the cached
 * data and starts again with an empty choice. A guide follows the same path from list to confirm
 * button.
 */
#include "PetUpGradeLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "GuideRow.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetEquipSort.h"
#include "PetListRules.h"
#include "PetScreenSupport.h"
#include "PetListTableViewCell.h"
#include "PetUpgradeAnimations.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Sound.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

constexpr const char* kPetLockEvent = "pet_lock_unlock_event";
constexpr int kDefaultSort = 4;
constexpr int kLockedText = 2118;
constexpr int kCompanionText = 7189;
constexpr int kHeroHoldsBackText = 2172;
constexpr int kMaxLevelText = 2101;
constexpr int kCapReachedText = 7155;
constexpr int kAutoSelectText = 7131;
constexpr int kCostText = 7132;
constexpr int kHintLineText = 14019;
constexpr int kNoGoldError = 18;
constexpr int kUpgradeGuide = 1030;
// Its steps on this screen, the GuideTable parameter naming the material
// pet type it points at, and the closing dialog's index.
constexpr int kGuideStepList = 32;
constexpr int kGuideStepRow = 33;
constexpr int kGuideStepConfirm = 34;
constexpr int kGuideStepDone = 35;
constexpr int kGuidePetTypeParam = 5;
constexpr int kGuideDoneDialog = 1;
constexpr int kTapSound = 0;
constexpr int kFontSize = 24;
const engine::Color3B kTextColour(255, 224, 193);
const engine::Color3B kGoldFigureColour(255, 255, 255);  // the status bar's, while the gold is enough
const engine::Color3B kShortColour(255, 65, 54);
const engine::Color3B kCapacityColour(222, 79, 20);
const engine::Color3B kHintColour(255, 234, 0);
constexpr float kCellGap = 18;

using petscreen::cachedPets;
using petscreen::label;
using petscreen::petRow;
using petscreen::runningGuide;
using petscreen::showServerError;

// Goes by pet id, not by list index, so the answer doesn't depend on how the cached list is
// ordered.
bool isCompanion(uint64_t id) {
  const auto& list = CGamePlay::getInstance()->m_userInfo.companion();
  return std::find(list.begin(), list.end(), id) != list.end();
}

int heroGold() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold); }

}  // namespace

// -- the data source

engine::Size PetUpGradeLayerDataSource::cellSizeForTable(engine::TableView*) {
  static engine::Size size;
  // The size is measured once and kept for later calls. While the picture can't be loaded the
  // height stays 0 and the next call tries again. A picture 100 high gives rows of 118.
  if (size.height == 0) {
    if (engine::Sprite* back = engine::Sprite::create("petlayer/cell/cellback.png"))
      size = engine::Size(back->getContentSize().width, back->getContentSize().height + kCellGap);
  }
  return size;
}

// The table may be null, which SetSelection uses to get a cell of its own. A dequeued cell is
// dropped rather than refilled, because pet, check state and size are given to a cell when it is
// created.
engine::TableViewCell* PetUpGradeLayerDataSource::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  if (table)
    if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  if (idx >= m_order.size()) return nullptr;
  // Turns the row into an index of the cached list: with m_order {4, 0, 7}, row 2 shows pet 7.
  // Ticks and target are compared with this index, not with the row.
  const int index = m_order[idx];
  const bool targeted = m_nTarget >= 0;
  const int state = !targeted ? kCellNoCheck : isChosen(index) ? kCellChecked : kCellUnchecked;
  PetListTableViewCell* cell = PetListTableViewCell::createWithPetListId(
      index, targeted ? kPetLayerTagExp : kPetLayerTagPower, state, engine::Size(0, 0));
  // At the cap just the ticked rows stay enabled, so the player can still take a pet back but
  // can't add one.
  if (cell && m_bCapped) cell->setEnabled(isChosen(index));
  return cell;
}

unsigned int PetUpGradeLayerDataSource::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_order.size());
}

void PetUpGradeLayerDataSource::reloadData() {
  m_order.clear();
  // Without a target (-1) the whole cached list is shown, as any pet may become the target. With
  // one, canBeEaten leaves out the target itself, the current team and types that can't be eaten.
  for (int i = 0; i < cachedPets().size(); ++i)
    if (m_nTarget == -1 || canBeEaten(i)) m_order.push_back(i);
}

// Locked pets and companions pass this test and stay in the list; tableCellTouched refuses them
// with a message. A pet without a table row passes too, since only an EatenAble of 0 excludes it.
bool PetUpGradeLayerDataSource::canBeEaten(int index) const {
  if (index == m_nTarget || index < 0 || index >= cachedPets().size()) return false;
  const DataContract::CreatureBaseInfo& pet = cachedPets().Get(index);
  const auto* row = petRow(pet);
  if (row && row->EatenAble == 0) return false;
  const auto& team = GameState::current().allPets.currentpets();
  return std::find(team.begin(), team.end(), pet.id()) == team.end();
}

void PetUpGradeLayerDataSource::setUpTargetIdx(int index) {
  m_nTarget = index;
  // The id is kept beside the index so that correctTargeIdx can find the pet after the list has
  // changed. An index outside the list stores the largest 64-bit value as the id.
  m_nTargetId = index >= 0 && index < cachedPets().size() ? cachedPets().Get(index).id() : static_cast<uint64_t>(-1);
}

void PetUpGradeLayerDataSource::correctTargeIdx() {
  if (m_nTarget < 0) return;
  // Follows the pet by id: if the target was at index 5 and the new list has it at 2, m_nTarget
  // becomes 2.
  for (int i = 0; i < cachedPets().size(); ++i)
    if (cachedPets().Get(i).id() == m_nTargetId) {
      m_nTarget = i;
      return;
    }
}

bool PetUpGradeLayerDataSource::isChosen(int index) const {
  return std::find(m_chosen.begin(), m_chosen.end(), index) != m_chosen.end();
}

// -- the screen

PetUpGradeLayer* PetUpGradeLayer::create() { return engine::createAutoreleased<PetUpGradeLayer>(); }

PetUpGradeLayer::~PetUpGradeLayer() = default;

bool PetUpGradeLayer::init() {
  if (!engine::Layer::init()) return false;
  m_source.m_pOwner = this;
  // The sort popup reads this static to decide which button is disabled, so it has to agree with
  // the sort the list gets below.
  PetSortLayer::s_eSortType = static_cast<PetSortType>(kDefaultSort);
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  createCommonBg_(this);

  m_pMenu = PetUpgradeMenuLayer::create();
  if (m_pMenu) addChild(m_pMenu, 2);
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItem(StatusItem::Ap, false))) {
    bar->ignoreAnchorPointForPosition(false);
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1);
    m_pStatusBar = bar;
  }

  // No target is set yet, so this lists all cached pets; the sort then works on the order vector
  // and leaves the cached list alone.
  m_source.reloadData();
  sortPets(m_source.m_order, true, kDefaultSort);

  const engine::Size region = getRegionSize();
  const float mx = kGlobalMargin.x;
  const float my = kGlobalMargin.y;
  m_pWait = CPetUpGradeWaitLayer::create(engine::Size(region.width - 2 * mx, region.height + my), -1);
  if (m_pWait) {
    Layout(m_pWait, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(mx + 5, my + 3), true);
    addChild(m_pWait);
  }
  engine::Sprite* tip = engine::Sprite::create("petlayer/tip1.png");
  // An empty sprite takes the place of a missing picture, because the frame, the count and the
  // filter button are all laid out against this node.
  if (!tip) tip = engine::Sprite::create();
  Layout(tip, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(region.width + mx, 32 + 4 * my), true);
  addChild(tip);
  engine::Node* frame = createDecoBg(10, engine::Size(region.width + 0.5f * mx, region.height - 145));
  if (!frame) frame = engine::Node::create();
  Layout(frame, kAnchorTopLeft, tip, kAnchorBottomLeft, engine::Point(0, 0.5f * my), false);
  addChild(frame);

  m_pTable = engine::TableView::create(&m_source, engine::Size(region.width - 2 * mx + 2, region.height - 157));
  m_pTable->setTag(kTableTag);
  m_pTable->setDelegate(this);
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  m_pTable->ignoreAnchorPointForPosition(false);
  Layout(m_pTable, kAnchorCenter, frame, kAnchorCenter, engine::Point(0, 0), true);
  frame->addChild(m_pTable);

  if (Global* global = Global::sharedGlobal()) {
    // The reply can arrive after the screen has gone. The handle then gives null, where a captured
    // this would dangle.
    engine::NodeHandle<PetUpGradeLayer> self(this);
    global->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg& reply) {
      PetUpGradeLayer* layer = self.get();
      if (!layer) return;
      if (reply.error() != DataContract::ERR_OK) {
        HintBox::show(errorString(reply.error(), true), 0, false, false);
        return;
      }
      // The target's index is put right first, because reloadData leaves the target out by that
      // index. Sorting and the table reload need the finished order.
      layer->m_source.correctTargeIdx();
      layer->m_source.reloadData();
      sortPets(layer->m_source.m_order, false, kDefaultSort);
      layer->m_pTable->reloadData();
      if (!layer->m_source.m_order.empty()) layer->m_pTable->setContentOffset(layer->m_pTable->minContainerOffset());
    });
  }

  m_pCount = label(std::to_string(cachedPets().size()), kFontSize, kTextColour);
  Layout(m_pCount, kAnchorLeft, tip, kAnchorRight, engine::Point(5, 0), false);
  addChild(m_pCount);
  m_pCapacity = label(formatText("/%d", {CGamePlay::getInstance()->m_nVipBonus2}), kFontSize, kCapacityColour);
  Layout(m_pCapacity, kAnchorLeft, m_pCount, kAnchorRight, engine::Point(0, 0), false);
  addChild(m_pCapacity);

  auto* filter = engine::MenuItemImage::create("petlayer/shaixuan_n.png", "petlayer/shaixuan_s.png");
  if (filter) {
    filter->setTarget(GAME_CALLBACKS::shared(), menu_selector(GAME_CALLBACKS::onBtnFilterPet));
    Layout(filter, kAnchorLeft, tip, kAnchorRight, engine::Point(100, 0), false);
    // Scales the filter button to a height of 38: a picture 76 high gets 0.5. A height of 0 would
    // divide by zero and keeps the scale as it is.
    if (filter->getContentSize().height > 0) filter->setScale(38 / filter->getContentSize().height);
    engine::Menu* menu = engine::Menu::create(filter, nullptr);
    menu->setPosition(engine::Point(0, 0));
    menu->setAnchorPoint(engine::Point(0, 0));
    addChild(menu);
    m_pFilter = filter;
  }

  // The auto-select group: the cost row, the caption and its check box.
  engine::LabelTTF* costCaption = label(dictionaryText(kCostText), kFontSize, kTextColour);
  engine::Sprite* gold = engine::Sprite::create("CommonRes/icon_gold.png");
  m_pCost = label("0", kFontSize, kTextColour);
  m_pAutoCaption = label(dictionaryText(kAutoSelectText), kFontSize, kTextColour);
  engine::Sprite* box = engine::Sprite::create("PrepareFightLayer/checkbox_normal.png");
  if (!box) box = engine::Sprite::create();
  m_pAutoMark = engine::Sprite::create("PrepareFightLayer/checked.png");
  if (!m_pAutoMark) m_pAutoMark = engine::Sprite::create();
  m_pAutoMark->setVisible(false);
  m_pAutoBox = box;
  const float boxWidth = box->getContentSize().width;
  const float goldWidth = gold ? gold->getContentSize().width : 0;
  // The item has no picture of its own. Its size is set by hand to span the cost row, the caption
  // and the box, so a tap anywhere in that area toggles the selection. A caption 120 wide and a
  // box 30 wide make it 150 wide.
  auto* item = engine::MenuItem::create();
  bindTap(item, this, &PetUpGradeLayer::onSelection);
  item->setContentSize(engine::Size(m_pAutoCaption->getContentSize().width + boxWidth,
                                    box->getContentSize().height + costCaption->getContentSize().height + 5));
  Layout(item, kAnchorTopLeft, frame, kAnchorBottomLeft, engine::Point(0, 10), false);
  Layout(costCaption, kAnchorTopLeft, item, kAnchorTopLeft, engine::Point(0, 0), true);
  if (gold) {
    Layout(gold, kAnchorLeft, costCaption, kAnchorRight, engine::Point(0, 0), true);
    costCaption->addChild(gold);
  }
  Layout(m_pCost, kAnchorLeft, costCaption, kAnchorRight, engine::Point(-goldWidth, 0), true);
  costCaption->addChild(m_pCost);
  item->addChild(costCaption);
  Layout(m_pAutoCaption, kAnchorTopLeft, costCaption, kAnchorBottomLeft, engine::Point(0, 5), false);
  item->addChild(m_pAutoCaption);
  Layout(box, kAnchorLeft, m_pAutoCaption, kAnchorRight, engine::Point(0, 0), false);
  Layout(m_pAutoMark, kAnchorCenter, box, kAnchorCenter, engine::Point(0, 0), true);
  box->addChild(m_pAutoMark);
  item->addChild(box);
  engine::LabelTTF* hint = label(dictionaryText(kHintLineText), 18, kHintColour);
  Layout(hint, kAnchorTopLeft, m_pAutoCaption, kAnchorBottomLeft, engine::Point(0, 10), false);
  item->addChild(hint);
  // Auto-select means nothing without a target, so the group stays hidden until createTarget shows
  // it.
  item->setVisible(false);
  m_pAutoItem = item;

  m_pConfirm = engine::MenuItemImage::create("petlayer/confirm.png", "petlayer/confirm_s.png");
  bindTap(m_pConfirm, this, &PetUpGradeLayer::onMenu);
  engine::Menu* menu = engine::Menu::create();
  menu->addChild(item, 0, kAutoSelectTag);
  if (m_pConfirm) {
    Layout(m_pConfirm, kAnchorBottomRight, this, kAnchorBottomRight, engine::Point(155, 50), true);
    menu->addChild(m_pConfirm, 0, kConfirmTag);
  }
  menu->setPosition(engine::Point(0, 0));
  menu->setAnchorPoint(engine::Point(0, 0));
  menu->setTouchPriority(kConfirmPriority);
  addChild(menu, 0, kConfirmMenuTag);
  return true;
}

void PetUpGradeLayer::onEnter() {
  engine::Layer::onEnter();
  // Registered on enter and removed on exit, so the observer list holds no pointer to this layer
  // while it is off the stage.
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(PetUpGradeLayer::petLockUnLockEvent), kPetLockEvent, nullptr);
}

void PetUpGradeLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kPetLockEvent);
  engine::Layer::onExit();
}

// -- the numbers of the current choice

const DataContract::CreatureBaseInfo* PetUpGradeLayer::target() const {
  const int t = m_source.m_nTarget;
  // Points into the cached list, so the result must not be kept across a change of that list. Null
  // means no target or an index beyond the list, and callers have to check for it.
  return t >= 0 && t < cachedPets().size() ? &cachedPets().Get(t) : nullptr;
}

int PetUpGradeLayer::cap() const {
  const DataContract::CreatureBaseInfo* pet = target();
  const auto* row = pet ? petRow(*pet) : nullptr;
  // Without a target or table row the type's maximum goes in as 0.
  return petupgrade::levelCap(static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level()),
                              row ? row->MaxLevel : 0);
}

float PetUpGradeLayer::targetExp() const {
  const DataContract::CreatureBaseInfo* pet = target();
  const float exp = pet ? getAttribute(pet->attributes(), DataContract::Exp) : 0;
  // A negative stored value counts as no experience, so the sums built on it start at 0 or above.
  return exp < 0 ? 0 : exp;
}

petupgrade::NeedAt PetUpGradeLayer::needAt() const {
  const DataContract::CreatureBaseInfo* pet = target();
  const tables::PetTableRecord* row = pet ? petRow(*pet) : nullptr;
  // The lambda copies the row pointer, not the local variable's address, and so stays usable after
  // this method returns. Without a row each level needs 0.
  return [row](int level) { return row ? petExp(*row, level) : 0; };
}

petupgrade::Walk PetUpGradeLayer::touchWalk() const {
  const DataContract::CreatureBaseInfo* pet = target();
  // Starts from the pet's stored level and experience each time and applies the whole sum.
  // Unticking a pet therefore only has to lower m_nSummedExp; there is no intermediate level to
  // undo.
  return petupgrade::touchWalk(needAt(), pet ? static_cast<int>(pet->level()) : 0, targetExp(), m_nSummedExp, cap());
}

int PetUpGradeLayer::getNeededExp() const {
  const DataContract::CreatureBaseInfo* pet = target();
  return pet ? petupgrade::neededExp(needAt(), static_cast<int>(pet->level()), targetExp(), cap()) : 0;
}

int PetUpGradeLayer::getFeedExp() const {
  int summed = 0;
  // Adds up the ticked pets afresh instead of reading m_nSummedExp: pets giving 100 and 250 hand
  // 350 to feedExp, together with the experience the target still needs up to its cap.
  for (int index : m_source.m_chosen)
    if (index >= 0 && index < cachedPets().size()) summed += petProvidedExp(cachedPets().Get(index));
  return petupgrade::feedExp(getNeededExp(), summed, !m_source.m_chosen.empty());
}

int PetUpGradeLayer::getCostGold() const { return petupgrade::costGold(getFeedExp(), petupgrade::goldPerExp()); }

std::vector<petupgrade::Material> PetUpGradeLayer::materials() const {
  std::vector<petupgrade::Material> rows;
  // Goes through the rows in the order shown. Locked pets and companions are included with their
  // flags set, so the selection functions can tell them apart. A pet without a table row has
  // quality 0.
  for (int index : m_source.m_order) {
    if (index < 0 || index >= cachedPets().size()) continue;
    const DataContract::CreatureBaseInfo& pet = cachedPets().Get(index);
    const auto* row = petRow(pet);
    rows.push_back({index, pet.locked() != 0, isCompanion(pet.id()), row ? row->Quality : 0, petProvidedExp(pet)});
  }
  return rows;
}

// -- choosing

void PetUpGradeLayer::createTarget(int index) {
  // Has to come first: target(), reloadData and touchWalk below all depend on the index set here.
  m_source.setUpTargetIdx(index);
  if (m_pAutoItem) m_pAutoItem->setVisible(true);
  if (m_pWait) m_pWait->refresh(index);
  if (const DataContract::CreatureBaseInfo* pet = target()) m_nPreviewLevel = static_cast<int>(pet->level());
  m_source.reloadData();
  sortPets(m_source.m_order, false, kDefaultSort);
  m_pTable->reloadData();
  // Nothing is ticked yet, so a full walk means that the pet is at its cap already. The rows were
  // just built with the old flag, hence the second reload, which disables them.
  if (touchWalk().full && !m_source.m_bCapped) {
    m_source.m_bCapped = true;
    reloadKeepingOffset();
  }
}

void PetUpGradeLayer::SetSelection(uint64_t petId) {
  if (!m_pTable) return;
  for (size_t row = 0; row < m_source.m_order.size(); ++row) {
    const int index = m_source.m_order[row];
    if (index < 0 || index >= cachedPets().size() || cachedPets().Get(index).id() != petId) continue;
    // A cell made outside the table stands in for the player's touch, so the pet goes through the
    // same checks as a real tap. Without a target it becomes the target, otherwise it is ticked or
    // unticked.
    engine::TableViewCell* cell = m_source.tableCellAtIndex(nullptr, static_cast<unsigned int>(row));
    if (!cell) return;
    cell->setIdx(static_cast<unsigned int>(row));
    tableCellTouched(m_pTable, cell);
    // The touch changed the separate cell, not the one on display; the reload brings the visible
    // row up to date.
    m_pTable->reloadData();
    Guide_Init();
    // The loop must end here: the touch may have run createTarget, which rebuilds the m_order
    // being walked.
    return;
  }
}

void PetUpGradeLayer::reloadKeepingOffset() { reloadTableView(m_pTable); }

void PetUpGradeLayer::setCapped(bool capped) {
  // A reload builds the cells anew, so it is done only when the flag really changes.
  if (m_source.m_bCapped == capped) return;
  m_source.m_bCapped = capped;
  reloadKeepingOffset();
}

void PetUpGradeLayer::showPreview(const petupgrade::Walk& walk, bool statusBar) {
  const int cost = getCostGold();
  if (m_pWait)
    m_pWait->SetPetUpGrade(m_nPreviewLevel, std::min(cost, m_nSummedExp),
                           walk.need > 0 ? static_cast<float>(walk.remainder) / static_cast<float>(walk.need) : 0);
  if (m_pCost) {
    m_pCost->setString(std::to_string(cost).c_str());
    m_pCost->setColor(cost > heroGold() ? kShortColour : kTextColour);
  }
  // The status bar's gold figure turns to the warning colour along with the cost, for example at a
  // cost of 500 with 300 gold, and back once the gold is enough. The caller decides whether the
  // bar is touched.
  if (statusBar) hubService().colourStatusBarGold(m_pStatusBar, cost > heroGold() ? kShortColour : kGoldFigureColour);
}

void PetUpGradeLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  auto* row = dynamic_cast<PetListTableViewCell*>(cell);
  if (!row) return;
  const int index = row->index();
  // The first touch only picks the target. createTarget then rebuilds the list, so this cell's row
  // has no further use here.
  if (m_source.m_nTarget < 0) {
    createTarget(index);
    refreshBagSizeInfo();
    return;
  }
  if (index < 0 || index >= cachedPets().size()) return;
  const DataContract::CreatureBaseInfo& pet = cachedPets().Get(index);
  if (pet.locked() != 0) {
    HintBox::show(kLockedText, 0, false, false);
    return;
  }
  if (isCompanion(pet.id())) {
    HintBox::show(kCompanionText, 0, false, false);
    return;
  }
  int gain = 0;
  // The cell still has its state from before the touch: unchecked means the player wants to add
  // the pet, checked means to take it back.
  if (row->cellType() != kCellChecked) {
    const petupgrade::Walk walk = touchWalk();
    if (walk.full) {
      const auto* targetRow = target() ? petRow(*target()) : nullptr;
      // Tells the two limits apart. If the type's maximum is 60 and the walk ends at level 40, the
      // hero's level is what holds the pet back; at 60 it is the maximum itself.
      HintBox::show(targetRow && walk.level < targetRow->MaxLevel ? kHeroHoldsBackText : kMaxLevelText, 0, false,
                    false);
      return;
    }
    m_source.m_chosen.push_back(index);
    gain = 1;
    Guide_TableCellTouched();
  } else {
    m_source.m_chosen.erase(std::remove(m_source.m_chosen.begin(), m_source.m_chosen.end(), index),
                            m_source.m_chosen.end());
    gain = -1;
    const auto* petTypeRow = petRow(pet);
    // Taking back a pet of a quality that auto-select covers means its choice is no longer
    // complete, so the check mark goes. Unticking a better pet leaves the mark alone.
    if (petTypeRow && petTypeRow->Quality <= petupgrade::kAutoSelectQuality) {
      m_bAuto = false;
      if (m_pAutoMark) m_pAutoMark->setVisible(false);
    }
  }
  // The gain is 1 or -1: with a sum of 500, unticking a pet worth 120 leaves 380. The walk below
  // must come after this, as it reads the new sum.
  m_nSummedExp += gain * petProvidedExp(pet);
  petupgrade::Walk walk = touchWalk();
  setCapped(walk.full);
  m_nPreviewLevel = walk.level;
  row->touched();
  showPreview(walk, true);
  playSoundEffect(kTapSound);
  refreshBagSizeInfo();
}

void PetUpGradeLayer::onSelection(engine::Object*) {
  const DataContract::CreatureBaseInfo* pet = target();
  if (!pet) return;
  // The target is at its cap with nothing ticked, so there is neither a pet to add nor one to take
  // back.
  if (m_source.m_bCapped && m_source.m_chosen.empty()) {
    HintBox::show(kCapReachedText, 0, false, false);
    return;
  }
  const int level = static_cast<int>(pet->level());
  petupgrade::Walk walk;
  if (!m_bAuto) {
    m_bAuto = true;
    walk = petupgrade::autoSelect(needAt(), level, targetExp(), cap(), materials(), m_source.m_chosen, m_nSummedExp);
    // The flag is set directly, without setCapped, because the table is reloaded below in either
    // case. That reload has to follow, since cells read the flag when they are built.
    if (walk.full) m_source.m_bCapped = true;
  } else {
    m_bAuto = false;
    walk = petupgrade::autoDeselect(needAt(), level, targetExp(), cap(), materials(), m_source.m_chosen, m_nSummedExp);
    if (!walk.full) m_source.m_bCapped = false;
  }
  m_nPreviewLevel = walk.level;
  if (m_pAutoMark) m_pAutoMark->setVisible(m_bAuto);
  showPreview(walk, true);
  reloadKeepingOffset();
  refreshBagSizeInfo();
}

void PetUpGradeLayer::refreshBagSizeInfo() {
  if (!m_pCount) return;
  // Counts the list as it would be after the upgrade: 50 cached pets, 5 entries in petinfo and 3
  // ticked pets show 42.
  const int shown = cachedPets().size() - CGamePlay::getInstance()->m_userInfo.petinfo_size() -
                    static_cast<int>(m_source.m_chosen.size());
  m_pCount->setString(std::to_string(shown).c_str());
  // The capacity text starts at the right edge of the count, which moves when the number gains or
  // loses a digit.
  if (m_pCapacity) Layout(m_pCapacity, kAnchorLeft, m_pCount, kAnchorRight, engine::Point(0, 0), false);
}

// -- confirming and applying

void PetUpGradeLayer::onMenu(engine::Object*) {
  const DataContract::CreatureBaseInfo* pet = target();
  if (!pet || m_source.m_chosen.empty()) return;
  // Checked before the server is asked, so a shortage costs no request and leaves the choice as it
  // was.
  if (getCostGold() > heroGold()) {
    HintBox::show(errorString(kNoGoldError, true), 0, false, false);
    return;
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  DataContract::IdList ids;
  // Ids are sent because an index means something only within this client's cached list.
  for (int index : m_source.m_chosen) ids.add_ids(cachedPets().Get(index).id());
  // What the server is asked to eat and what it costs, kept for the end of
  // the animation: the cached list may be read again meanwhile.
  m_sentIds.assign(ids.ids().begin(), ids.ids().end());
  m_nSentCost = getCostGold();
  if (GuideService* guide = runningGuide()) guide->SetGuideFinish(kUpgradeGuide);
  engine::NodeHandle<PetUpGradeLayer> self(this);
  proxy->UpgradePet(pet->id(), ids,
                    [self](const DataContract::PetInfoMsg& reply) {
                      // Handled before the screen is looked up, so the player sees the error even
                      // after leaving the screen.
                      if (reply.error() != DataContract::ERR_OK) {
                        showServerError(reply.error());
                        return;
                      }
                      PetUpGradeLayer* layer = self.get();
                      if (!layer) return;
                      // Copied into the layer because petUpgradeSuccess may run only when the
                      // animation ends, after this callback and its reply are gone.
                      layer->m_reply.CopyFrom(reply.info());
                      // Without an animation the result is applied at once; otherwise the upgrade
                      // would never reach the cached list.
                      if (PetUpgradeAnimation* animation = PetUpgradeAnimation::create(&layer->m_source))
                        layer->addChild(animation, 10);
                      else
                        layer->petUpgradeSuccess();
                      recordScreenCall("TDCCTalkingDataGA::onEvent pet-upgrade name=" + reply.info().name());
                    },
                    {});
  // Runs straight after the request is sent, without waiting for the answer, so the arrow leaves
  // the confirm button at once.
  guideAfterConfirm();
}

void PetUpGradeLayer::petUpgradeSuccess() {
  CGamePlay* play = CGamePlay::getInstance();
  // Uses the cost noted when confirming. By now getCostGold could give another figure, as it
  // depends on the current ticks and pet data.
  changeAttribute(DataContract::Gold, static_cast<float>(-m_nSentCost), nullptr);
  if (play->onStatusChanged) play->onStatusChanged();

  DataContract::PetList& list = GameState::current().allPets;
  // The eaten pets leave by their Id: the list may have changed order since
  // they were chosen.
  const std::vector<uint64_t>& eaten = m_sentIds;
  // The upgraded pet is overwritten in place, before the eaten ones go.
  if (DataContract::CreatureBaseInfo* card = getMutablePetInfo(list.mutable_pets(), m_reply.id())) {
    card->CopyFrom(m_reply);
    UpdateGamePlayPetInfo(card);
  }
  std::vector<int> gone;
  // Collects the eaten pets' present indexes. The upgraded pet is left out even if its id were
  // among those sent, so it can't be removed here.
  for (int i = 0; i < list.pets_size(); ++i)
    if (std::find(eaten.begin(), eaten.end(), list.pets(i).id()) != eaten.end() && list.pets(i).id() != m_reply.id())
      gone.push_back(i);
  // The shortened list is built in a copy, so withoutEaten reads the old entries undisturbed, and
  // the other fields of the list message are carried over. The swap then puts it in place.
  DataContract::PetList kept = list;
  *kept.mutable_pets() = petupgrade::withoutEaten(list.pets(), gone);
  list.Swap(&kept);

  m_source.m_nTargetId = m_reply.id();
  // If the pet isn't found below, -1 remains and the screen goes back to choosing a target from
  // the whole list.
  m_source.m_nTarget = -1;
  m_source.correctTargeIdx();
  // Removing pets in front of the target shifts it: at index 7 with two eaten pets before it, it
  // is now at 5.
  for (int i = 0; i < list.pets_size(); ++i)
    if (list.pets(i).id() == m_reply.id()) m_source.m_nTarget = i;
  // The old ticks are indexes into the list before the removal and would now point at other pets.
  // They go before the rows are built again.
  m_source.m_chosen.clear();
  m_source.reloadData();
  sortPets(m_source.m_order, true, kDefaultSort);
  const std::vector<int> materialTypes = petlist::materialPetTypes();
  // Runs after the normal sort and gets a test that tells whether a row's pet is of one of the
  // material types. The index check comes first, so no entry beyond the list is read.
  petupgrade::sortRSGs(m_source.m_order, [&list, &materialTypes](int index) {
    return index >= 0 && index < list.pets_size() &&
           std::find(materialTypes.begin(), materialTypes.end(), static_cast<int>(list.pets(index).typeid_())) !=
               materialTypes.end();
  });
  reloadKeepingOffset();

  m_nSummedExp = 0;
  m_nPreviewLevel = static_cast<int>(m_reply.level());
  if (m_pWait) m_pWait->SetPetUpGradeInfo(m_reply);
  if (m_pCost) m_pCost->setString("0");
  m_bAuto = false;
  if (m_pAutoMark) m_pAutoMark->setVisible(false);
  refreshBagSizeInfo();
  guideAfterUpgrade();
}

void PetUpGradeLayer::petLockUnLockEvent(engine::Object* object) {
  if (!m_pTable) return;
  m_source.reloadData();
  sortPets(m_source.m_order, false, kDefaultSort);
  long long id = 0;
  // The event may carry a pet id as text. "1205" unticks that pet alone; no text, or text that is
  // no number, leaves 0 and clears all ticks.
  if (auto* text = dynamic_cast<engine::String*>(object)) id = std::strtoll(text->getString().c_str(), nullptr, 10);
  if (id < 1) {
    m_source.m_chosen.clear();
  } else {
    for (auto it = m_source.m_chosen.begin(); it != m_source.m_chosen.end(); ++it)
      if (*it >= 0 && *it < cachedPets().size() && cachedPets().Get(*it).id() == static_cast<uint64_t>(id)) {
        m_source.m_chosen.erase(it);
        // The erase invalidates the iterator, so the loop must stop; a pet is ticked at most once.
        break;
      }
  }
  m_pTable->reloadData();
  const DataContract::CreatureBaseInfo* pet = target();
  if (!pet) return;
  // The sum is built again from the remaining ticks, so it can't keep the experience of a pet that
  // was just unticked.
  m_nSummedExp = 0;
  m_nPreviewLevel = static_cast<int>(pet->level());
  petupgrade::Walk walk = touchWalk();
  // With remaining pets worth 100 and 250 the sum goes to 100 and then 350. The level and the cap
  // flag of the last round are those that stay.
  for (int index : m_source.m_chosen) {
    m_nSummedExp += petProvidedExp(cachedPets().Get(index));
    walk = touchWalk();
    m_source.m_bCapped = walk.full;
    m_nPreviewLevel = walk.level;
  }
  showPreview(walk, false);
}

// -- guide 1030

void PetUpGradeLayer::Guide_Init() {
  GuideService* guide = runningGuide();
  if (!guide || !m_pTable) return;
  GuideDate date = guide->getCurGuideDate();
  // Does nothing outside this guide's list step, so callers needn't check the guide themselves.
  if (date.guideType != kUpgradeGuide || date.step != kGuideStepList) return;
  const int type = guideParamInt(kUpgradeGuide, kGuidePetTypeParam);
  int found = -1;
  // Only a row that a touch ticks: a locked pet or a companion would be
  // refused and hold the guide on its row for ever.
  for (size_t row = 0; row < m_source.m_order.size() && found < 0; ++row) {
    const int index = m_source.m_order[row];
    if (index < 0 || index >= cachedPets().size()) continue;
    const DataContract::CreatureBaseInfo& pet = cachedPets().Get(index);
    if (static_cast<int>(pet.typeid_()) == type && pet.locked() == 0 && !isCompanion(pet.id()))
      found = static_cast<int>(row);
  }
  // Row 0 is fetched for its height alone, which the scroll distance is worked out from.
  engine::TableViewCell* first = found < 0 ? nullptr : m_pTable->cellAtIndex(0);
  engine::TableViewCell* cell = nullptr;
  if (first) {
    const engine::Point offset = m_pTable->getContentOffset();
    // Moves the content by the rows above the wanted one: row 3 with cells 118 high adds 354 to
    // the offset. The cell is asked for afterwards, when its row has been brought into view.
    m_pTable->setContentOffset(
        engine::Point(offset.x, offset.y + static_cast<float>(found) * first->getContentSize().height));
    cell = m_pTable->cellAtIndex(static_cast<unsigned int>(found));
  }
  // With no suitable pet or no cell to point at, the guide ends rather than wait for a touch that
  // can't come.
  if (!cell) {
    guide->GuideEnd();
    return;
  }
  date = guideArrowStep(date, cell, engine::Point(-1, 1));
  date.arrowPos.x *= 0.8f;
  // Moving the step on makes a repeated Guide_Init return early and lets Guide_TableCellTouched
  // take over at the next tick.
  date.step = kGuideStepRow;
  guide->GuideReset(this, cell, date, true);
}

void PetUpGradeLayer::Guide_TableCellTouched() {
  GuideService* guide = runningGuide();
  if (!guide || !m_pConfirm) return;
  GuideDate date = guide->getCurGuideDate();
  // Only the tick made while the guide points at a row moves it on to the confirm button; later
  // ticks find another step and return.
  if (date.guideType != kUpgradeGuide || date.step != kGuideStepRow) return;
  date = guideArrowStep(date, m_pConfirm, engine::Point(1, -1));
  date.arrowPos.x *= 1.05f;
  date.step = kGuideStepConfirm;
  guide->GuideReset(this, m_pConfirm, date, true);
}

void PetUpGradeLayer::guideAfterConfirm() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kUpgradeGuide || date.step != kGuideStepConfirm) return;
  // Nothing shows while the server answers and the animation plays.
  date.showKind = kGuideShowNothing;
  // The step stays at the confirm step on purpose: guideAfterUpgrade looks for it when the upgrade
  // has been applied.
  guide->GuideReset(this, nullptr, date, false);
}

void PetUpGradeLayer::guideAfterUpgrade() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kUpgradeGuide || date.step != kGuideStepConfirm) return;
  engine::Node* panel = m_pMenu ? m_pMenu->panel() : nullptr;
  auto* scroll = panel ? dynamic_cast<engine::ScrollView*>(panel->getChildByTag(kMenuPaneScrollView)) : nullptr;
  engine::Node* container = scroll ? scroll->getContainer() : nullptr;
  // If the side menu has no back entry the guide is left at its step and no closing dialog
  // appears.
  if (!container || !container->getChildByTag(kMenuPaneBack)) return;
  date.step = kGuideStepDone;
  date.showKind = kGuideShowDialog;
  date.dialogIndex = kGuideDoneDialog;
  date.dialogAlign = kGuideStoredDialogAlign;
  guide->GuideReset(this, nullptr, date, true);
  // The guide is looked up again when the action runs, as it may have stopped by then; a captured
  // pointer would not tell.
  guide->setStepAction([] {
    if (GuideService* g = runningGuide()) g->GuideEnd();
  });
}

// -- the side menu

PetUpgradeMenuLayer* PetUpgradeMenuLayer::create() { return engine::createAutoreleased<PetUpgradeMenuLayer>(); }

PetUpgradeMenuLayer::~PetUpgradeMenuLayer() = default;

bool PetUpgradeMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  // Needed for keyBackClicked to be called at all.
  setKeypadEnabled(true);
  m_pPanel = petscreen::addPopSceneMenuPanel(this, nullptr);
  return true;
}

// The Back key takes the same path as the pop-scene button, with this layer as the sender.
void PetUpgradeMenuLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }
