/*
 * Shows a popup listing either pets or pieces of equipment and feeds its rows to a table view.
 * Both create overloads lead to initList, which loads the layout, finds the table and starts
 * filling m_rows. Pet rows are ready at once, while equipment rows are built in a callback that
 * may also move a running guide on. showRows reloads the table, which draws through the count,
 * size and cell methods here, so a change to m_rows has to be followed by it.
 */
#include "TemplateListView.h"

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "EquipCell.h"
#include "EquipListRules.h"
#include "GameState.h"
#include "Global.h"
#include "GuideRow.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "views/TableView.h"

namespace {

constexpr const char* kListLayout = "petLayer/changeList.xml";
// Must match the control's name in the layout; otherwise m_pTableView stays null and no rows are
// drawn.
constexpr const char* kTableName = "rankListTableView";
const engine::Color3B kBackdropTint(170, 170, 170);
// Pet cell kinds of the pick lists.
constexpr int kPetCellBattle = 1;
constexpr int kPetCellChange = 2;
constexpr int kPetCellCompanion = 3;
// The equipment guides that pass through the list, their steps here and the
// GuideTable parameters naming the piece's type and the hero's slot.
constexpr int kEnhanceGuide = 1001;
constexpr int kEnhanceGuideStep = 32;
constexpr int kEvolveGuide = 1011;
constexpr int kEvolveGuideStep = 33;
constexpr int kGuideEquipTypeParam = 5;
constexpr int kGuideSlotParam = 6;
// The close button's menu goes ahead of the menus of the screen the list is
// laid over (-128, and -129 for its side menu panel, whose corner button
// lies under the close button), so the list can always be left.
constexpr int kCloseMenuPriority = -130;

}  // namespace

// A plain pointer that owns nothing, set in onEnter and cleared in onExit.
TemplateListView* TemplateListView::instance = nullptr;

TemplateListView* TemplateListView::create(const DataContract::CreatureBaseInfo* creature, int type, bool flag) {
  if (!creature || type < kEquipSlot0 || type > kEquipSlot3) return nullptr;
  return engine::createAutoreleasedWith<TemplateListView>(
      [&](TemplateListView* list) { return list->initList(creature, type, 0, flag); });
}

TemplateListView* TemplateListView::create(int type, uint64_t petId, bool flag) {
  if (type != kChangePet && type != kChangeCompanion) return nullptr;
  return engine::createAutoreleasedWith<TemplateListView>(
      [&](TemplateListView* list) { return list->initList(nullptr, type, petId, flag); });
}

bool TemplateListView::initList(const DataContract::CreatureBaseInfo* creature, int type, uint64_t petId, bool flag) {
  if (!DefaultConfigurableDataSource::init()) return false;
  m_nType = type;
  m_uPetId = petId;
  m_bFlag = flag;
  // Copied because rows are drawn, and the equipment answer handled, after the caller's pointer
  // may be gone.
  if (creature) m_creature.CopyFrom(*creature);
  const engine::Size size = getContentSize();
  const engine::Point centre(size.width / 2, size.height / 2);

  // The list has no parent yet, so the snapshot cannot contain the list itself. Without a scene or
  // a snapshot the popup is still built, just with no backdrop.
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (engine::Sprite* backdrop = running ? blur(running, 1) : nullptr) {
    backdrop->setColor(kBackdropTint);
    backdrop->setPosition(centre);
    addChild(backdrop, -1);
  }
  m_pListNode = ConfigurableNode::create(size, kListLayout, this);
  // Failing here lets showRows use m_pListNode without a null check.
  if (!m_pListNode) return false;
  m_pListNode->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pListNode->setPosition(centre);
  addChild(m_pListNode);
  bindItemTap(m_pListNode->findControl<engine::MenuItem>("closeBtn"), this, &TemplateListView::CloseCallFuntion);
  if (auto* menu = m_pListNode->findControl<engine::Menu>("menu")) menu->setTouchPriority(kCloseMenuPriority);
  m_pTableView = m_pListNode->findControl<engine::TableView>(kTableName);

  if (type == kChangePet || type == kChangeCompanion) {
    // The first argument tells a team change (0) from a companion change (1). For companions petId
    // carries the place, so place 2 is passed on as (1, 2).
    areaLinks().setChangedPet(type == kChangePet ? 0 : 1, static_cast<int64_t>(petId));
    buildPetRows();
  } else {
    buildEquipRows();
  }
  return true;
}

void TemplateListView::buildPetRows() {
  m_rows = equiplist::petPickRows(GameState::current().allPets.pets(), static_cast<int64_t>(m_uPetId),
                                  CGamePlay::getInstance()->m_userInfo, equiplist::hiddenPetTypes());
  showRows();
}

void TemplateListView::buildEquipRows() {
  showRows();  // empty until the equipment comes
  Global* global = Global::sharedGlobal();
  if (!global) return;
  engine::NodeHandle<TemplateListView> self(this);
  // The message itself is ignored: rows are indexes into CGamePlay's list, the same one
  // tableCellAtIndex reads, so both must keep using that list.
  global->GetCachedEquipmentList(0, [self](const DataContract::EquipmentInfoMsg&) {
    TemplateListView* list = self.alive();
    if (!list) return;
    list->m_rows = equiplist::equipPickRows(CGamePlay::getInstance()->m_equipments.equips(), list->slot(),
                                            list->m_creature, CGamePlay::getInstance()->m_userInfo);
    list->showRows();
    list->guideAfterEquipRows();
  });
}

// Looks for the first row holding the piece the guide wants, scrolls to it and hands its button to
// the guide. Runs after showRows because it needs the table already loaded with the new rows.
void TemplateListView::guideAfterEquipRows() {
  GuideService* guide = areaLinks().guide ? areaLinks().guide() : nullptr;
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  const bool enhance = date.guideType == kEnhanceGuide && date.step == kEnhanceGuideStep;
  const bool evolve = date.guideType == kEvolveGuide && date.step == kEvolveGuideStep;
  // A guide at another step is left untouched, neither moved on nor ended.
  if (!enhance && !evolve) return;
  const int type = guideParamInt(date.guideType, kGuideEquipTypeParam);
  const int heroSlot = guideParamInt(date.guideType, kGuideSlotParam);
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  // A slot the hero does not have, or an empty guide parameter's slot without a piece, gives 0,
  // which excludes no row below.
  const uint64_t worn = heroSlot >= 0 && heroSlot < hero.equip_size() ? hero.equip(heroSlot).id() : 0;
  const auto& pieces = CGamePlay::getInstance()->m_equipments.equips();
  int found = -1;
  for (size_t row = 0; row < m_rows.size() && found < 0; ++row) {
    const int entry = m_rows[row];
    if (entry < 0 || entry >= pieces.size()) continue;
    const DataContract::EquipmentInfo& piece = pieces.Get(entry);
    // The piece the hero already wears in that slot is passed over, so a second piece of the same
    // type is needed for a match.
    if (static_cast<int>(piece.typeid_()) != type || (worn != 0 && piece.id() == worn)) continue;
    // The evolution guide wants a piece whose first gem socket is still free.
    if (evolve && (piece.diamonds_size() == 0 || piece.diamonds(0) != 0)) continue;
    found = static_cast<int>(row);
  }
  engine::Node* button = nullptr;
  if (found >= 0 && m_pTableView) {
    const engine::Point offset = m_pTableView->getContentOffset();
    // Row 2 moves the content by 2 x 130 = 260. The scroll comes before the cell lookup so that
    // the row can be in view when its button is sought.
    m_pTableView->setContentOffset(engine::Point(offset.x, offset.y + static_cast<float>(found) * kRowHeight));
    auto* cell = dynamic_cast<EquipCell*>(m_pTableView->cellAtIndex(static_cast<unsigned int>(found)));
    button = cell && cell->layout() ? cell->layout()->findControl("button1") : nullptr;
  }
  // Reached with no matching row, no table, no cell at the row or no button in it; ending the
  // guide keeps it from waiting for a target that is not there.
  if (!button) {
    guide->GuideEnd();
    return;
  }
  date = guideArrowStep(date, button, engine::Point(0, 1));
  // date is a local copy, so the new step (32 becomes 33) takes effect only through GuideReset.
  date.step += 1;
  guide->GuideReset(engine::Director::sharedDirector()->getRunningScene(), button, date, true);
}

// Only the note of this list's own kind is touched. An equipment list shows "noEquip" from the
// first, empty call until a later call finds rows.
void TemplateListView::showRows() {
  if (m_pTableView) m_pTableView->reloadData();
  const bool pets = m_nType == kChangePet || m_nType == kChangeCompanion;
  if (engine::Node* note = m_pListNode->findControl(pets ? "noPet" : "noEquip")) note->setVisible(m_rows.empty());
}

void TemplateListView::onEnter() {
  DefaultConfigurableDataSource::onEnter();
  instance = this;
  runFlyOutAction(m_pListNode, 0, nullptr);
}

void TemplateListView::onExit() {
  // A second list may have entered before this one leaves; instance then names that one and must
  // stay.
  if (instance == this) instance = nullptr;
  DefaultConfigurableDataSource::onExit();
}

engine::Size TemplateListView::cellSizeForTable(const std::string&, engine::TableView* view) {
  // The height has to stay the same for all rows, as the guide's scroll distance is counted in
  // kRowHeight.
  return engine::Size(view ? view->getViewSize().width : 0, kRowHeight);
}

unsigned int TemplateListView::numberOfCellsInTableView(const std::string&, engine::TableView*) {
  return static_cast<unsigned int>(m_rows.size());
}

void TemplateListView::tableCellTouched(const std::string&, engine::TableView*, engine::TableViewCell*) {}

engine::TableViewCell* TemplateListView::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                          unsigned int idx) {
  if (engine::TableViewCell* recycled = view ? view->dequeueCell() : nullptr) {
    // A recycled cell still holds what was drawn for the row in its tag, so it serves only that
    // row; for another one it is detached and a new cell is made.
    if (recycled->getTag() == static_cast<int>(idx)) return recycled;
    recycled->removeFromParent();
  }
  const engine::Size size = cellSizeForTable(name, view);
  engine::TableViewCell* cell = nullptr;
  if (idx < m_rows.size()) {
    // An index the cached list no longer holds gives an empty row.
    const int entry = m_rows[idx];
    if (m_nType == kChangePet || m_nType == kChangeCompanion) {
      const auto& pets = GameState::current().allPets.pets();
      // The companion type wins over the flag: type 1 gives kind 3 either way, while type 0 gives
      // 1 with the flag and 2 without.
      const int kind = m_nType == kChangeCompanion ? kPetCellCompanion : m_bFlag ? kPetCellBattle : kPetCellChange;
      if (entry >= 0 && entry < pets.size()) cell = areaLinks().pickListPetCell(pets.Get(entry), size, kind);
    } else {
      const auto& pieces = CGamePlay::getInstance()->m_equipments.equips();
      if (entry >= 0 && entry < pieces.size())
        cell = EquipCell::create(pieces.Get(entry), size, &m_creature, static_cast<uint64_t>(slot()),
                                 equiplist::pickCellKind(m_creature, slot()));
    }
  }
  // Also covers an index past m_rows and a null from either cell maker, so the table gets a cell
  // in each case.
  if (!cell) cell = engine::TableViewCell::create();
  // The reuse check above reads this tag when the cell comes back from the queue.
  cell->setTag(static_cast<int>(idx));
  return cell;
}

// Leaving the parent runs onExit and may free the list, so nothing may touch members after this
// call.
void TemplateListView::CloseCallFuntion(engine::Object*) { removeFromParent(); }

// Redraws from the present m_rows without rebuilding them or updating the empty note. The offset
// is read first because the reload may move it.
void TemplateListView::reloadAtOffset() {
  if (!m_pTableView) return;
  const engine::Point offset = m_pTableView->getContentOffset();
  m_pTableView->reloadData();
  m_pTableView->setContentOffset(offset);
}
