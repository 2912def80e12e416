/*
 * Runs the page where the player picks pets or equipment to decompose, sends the choice to the
 * server and shows the gain. The data source lists positions in the cached pet or equipment list,
 * and the selection holds the same positions, so both go stale when that list is read again. A
 * touch changes the selection, then the left region, the count and the confirm button follow it. A
 * good reply plays an animation, after which the items are credited, the selection is emptied and
 * the list rebuilt. The stand-alone layer wraps the page and puts its own menu above it, and the
 * guide steps run alongside.
 */
#include "DecomposeDataLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DecomposeRules.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "GameCallbacks.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "HubService.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetDecomposeLeftRegion.h"
#include "PetEquipSort.h"
#include "PetListTableViewCell.h"
#include "PetScreenSupport.h"
#include "PetViews.h"
#include "Sound.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

using petscreen::cachedPets;
using petscreen::label;
using petscreen::runningGuide;
using petscreen::showServerError;

constexpr const char* kPetLockEvent = "pet_lock_unlock_event";
// Used both by the source's pet sort and for the shared sort type that init sets, so the two agree
// when the page opens.
constexpr int kDefaultSort = 4;
// The information line of the list's pet rows.
constexpr int kDecomposeCellTag = 1010;
constexpr int kTapSound = 0;
constexpr int kListBackground = 10;
constexpr int kAnimZ = 100;
// Kind 0 has no confirm button below the list: the list is this much
// higher.
constexpr float kStandAloneExtraHeight = 50;
// The guide's equipment steps carry these counter values.
constexpr int kEquipGuideFirstStep = 33;
// guideFromTouch goes from the first step to this one, so further touches on equipment rows do not
// move the arrow again.
constexpr int kEquipGuideConfirmStep = 34;
// In the pet screen's menu panel: the scroll view, and the button the pet
// guide points at after a decomposition.
constexpr int kPanelScrollTag = 101;
constexpr int kPanelNextButtonTag = 121;
const engine::Color3B kTextColour(255, 224, 193);
const engine::Color3B kCapacityColour(222, 79, 20);

// A reference to the live cached list, not a copy: positions taken from it hold only until pieces
// are removed or the list is read again.
const DataContract::EquipmentInfoMsg& equipment() { return CGamePlay::getInstance()->m_equipments; }

// The type the running decomposition guide of `guideType` decomposes; -1
// when that guide does not run or names no type.
int guideTarget(int guideType, int param) {
  // The first table record of the guide's type decides, and its parameter text is turned into a
  // number, so "1203" gives 1203.
  GuideService* guide = runningGuide();
  if (!guide || guide->getCurGuideDate().guideType != guideType) return -1;
  const Global* global = Global::sharedGlobal();
  if (!global || !global->m_pGuideTable) return -1;
  for (const auto& entry : global->m_pGuideTable->records)
    if (entry.second->Type == guideType) return std::atoi(entry.second->GuideParam[param].param.c_str());
  return -1;
}

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

// -- the list

engine::Size DecomposeLayerDataSource::cellSizeForTable(engine::TableView*) {
  // Measured once and kept for the life of the program, for pets and equipment alike. While the
  // picture can't be loaded the height stays 0, and the next call tries again. A picture 100
  // points high gives rows of 118, the 18 being the gap between rows.
  static engine::Size size;
  if (size.height == 0)
    if (engine::Sprite* back = engine::Sprite::create("petlayer/cell/cellback.png")) {
      size = back->getContentSize();
      size.height += 18;
    }
  return size;
}

engine::TableViewCell* DecomposeLayerDataSource::tableCellAtIndex(engine::TableView* table, unsigned int idx) {
  // A reusable cell is thrown away and a new one built, so the check mark comes from the present
  // selection and not from the row the old cell showed. SetSelection passes no table to get a cell
  // without taking one from the table.
  if (table)
    if (engine::TableViewCell* old = table->dequeueCell()) old->removeFromParentAndCleanup(true);
  if (idx >= m_list.size()) return nullptr;
  // A row is not a position in the cached list: with m_list {4, 0, 7}, row 2 shows entry 7. The
  // selection holds the entry, so it survives a new sort order.
  const int index = m_list[idx];
  if (m_nKind != decompose::kEquipment)
    return PetListTableViewCell::createWithPetListId(
        index, kDecomposeCellTag, selected(index) ? kCellChecked : kCellUnchecked, engine::Size(0, 0));
  const auto& pieces = equipment().equips();
  if (index < 0 || index >= pieces.size()) return nullptr;
  return areaLinks().equipDecomposeCell(pieces.Get(index), engine::Size(0, 0), selected(index));
}

unsigned int DecomposeLayerDataSource::numberOfCellsInTableView(engine::TableView*) {
  return static_cast<unsigned int>(m_list.size());
}

// Decides whether an entry of the cached list gets a row. Positions outside the list are refused,
// and the rest is left to the rules in decompose.
bool DecomposeLayerDataSource::canBeDecompose(int index) const {
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  if (m_nKind == decompose::kEquipment) {
    const auto& pieces = equipment().equips();
    return index >= 0 && index < pieces.size() && decompose::offersEquipment(pieces.Get(index), user);
  }
  const auto& pets = cachedPets();
  if (index < 0 || index >= pets.size()) return false;
  // The guide's type goes along so that the rule can take the pet guide into account; it is -1
  // while that guide does not run.
  return decompose::offersPet(pets.Get(index), GameState::current().allPets, user,
                              guideTarget(decompose::kPetGuide, decompose::kPetGuideParam));
}

// Filters the cached list first and sorts what is left. The selection is not touched here, so a
// caller whose cached list has changed has to clear or prune it itself.
void DecomposeLayerDataSource::reloadData() {
  m_list.clear();
  const int size = m_nKind == decompose::kEquipment ? equipment().equips_size() : cachedPets().size();
  for (int i = 0; i < size; ++i)
    if (canBeDecompose(i)) m_list.push_back(i);
  if (m_nKind == decompose::kEquipment)
    sortEquips(m_list);
  else
    sortPets(m_list, true, kDefaultSort);
}

// Takes a position in the cached list, not a row number.
bool DecomposeLayerDataSource::selected(int index) const {
  return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

// -- the page

DecomposeDataLayer* DecomposeDataLayer::create(int decomposeType) {
  return engine::createAutoreleasedWith<DecomposeDataLayer>(
      [decomposeType](DecomposeDataLayer* layer) { return layer->init(decomposeType); });
}

// Builds the page from the back to the front. The tip, the list's frame and the labels hang on one
// another through Layout, so each must exist before the next is placed. The data is asked for near
// the end, when the table and the labels it fills are there.
bool DecomposeDataLayer::init(int decomposeType) {
  if (!engine::Layer::init()) return false;
  m_nKind = decomposeType;
  m_bSelectAll = false;
  // This sort type is static and outlives the page, so a choice made earlier is put back to the
  // default here.
  PetSortLayer::s_eSortType = static_cast<PetSortType>(kDefaultSort);
  const engine::Size win = getContentSize();
  const engine::Size region = getRegionSize();
  const float mx = kGlobalMargin.x;
  const float my = kGlobalMargin.y;
  const bool standAlone = m_nKind == decompose::kStandAlone;

  if (ConfigurableNode* back =
          ConfigurableNode::create(engine::Size(win.width - 145, win.height - 70), "cellBg2.xml")) {
    Layout(back, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(mx, my), true);
    addChild(back);
  }
  // The status bar counts objects 9022 and 8202 (pets) or 8203 and 8204
  // (equipment) in place of the action points and diamonds; the stand-alone
  // kind keeps the bar's own items. It is refreshed after each
  // decomposition.
  StatusBarItems items;
  if (m_nKind == decompose::kPets || m_nKind == decompose::kEquipment) {
    const bool pets = m_nKind == decompose::kPets;
    items.show(StatusItem::Ap, false)
        .show(StatusItem::AllDiamond, false)
        .show(pets ? StatusItem::Item9022 : StatusItem::Item8203, true)
        .show(pets ? StatusItem::Item8202 : StatusItem::Item8204, true);
  }
  if (engine::Node* bar = navigator().open(ScreenId::StatusBar, ScreenArgs{}.withStatusItems(items))) {
    bar->ignoreAnchorPointForPosition(false);
    Layout(bar, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(0, 0), true);
    addChild(bar, 1);
  }
  m_pLeft = PetDecomposeLeftRegion::create(engine::Size(region.width - 2 * mx, region.height + my), m_nKind);
  if (m_pLeft) {
    Layout(m_pLeft, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(mx + 5, my + 3), true);
    addChild(m_pLeft);
  }
  engine::Sprite* tip =
      engine::Sprite::create(m_nKind == decompose::kEquipment ? "petlayer/tip9.png" : "petlayer/tip1.png");
  if (!tip) tip = engine::Sprite::create();
  Layout(tip, kAnchorTopLeft, this, kAnchorTopLeft, engine::Point(region.width + mx, 32 + 4 * my), true);
  addChild(tip);

  // The frame and the table grow by the same amount. With a region 600 high the frame is 505 and
  // the table 493; in the stand-alone kind they are 555 and 543, so the table stays 12 lower than
  // its frame.
  const float extra = standAlone ? kStandAloneExtraHeight : 0;
  engine::Node* frame = createDecoBg(kListBackground, engine::Size(region.width + mx / 2, region.height - 95 + extra));
  if (!frame) frame = engine::Node::create();
  Layout(frame, kAnchorTopLeft, tip, kAnchorBottomLeft, engine::Point(0, my / 2), false);
  addChild(frame);
  // The source knows just two kinds of entry: the stand-alone page lists pets, so its kind is
  // turned into the pet kind here.
  m_source.m_nKind = forPets() ? decompose::kPets : decompose::kEquipment;
  m_pTable = engine::TableView::create(&m_source, engine::Size(region.width - 2 * mx + 2, region.height - 107 + extra));
  m_pTable->setDelegate(this);
  m_pTable->setDirection(engine::kScrollViewDirectionVertical);
  m_pTable->setVerticalFillOrder(engine::kTableViewFillTopDown);
  // The table must honour its anchor point, or the centre-to-centre placement below would set its
  // corner in the middle of the frame.
  m_pTable->ignoreAnchorPointForPosition(false);
  Layout(m_pTable, kAnchorCenter, frame, kAnchorCenter, engine::Point(0, 0), true);
  frame->addChild(m_pTable);

  // Holds the right half of "count/capacity" and stays at 0 until the capacity is known. The count
  // gets its place in refreshBagSizeInfo, against this label's left edge.
  m_pCapacity = label("/0", 24, kCapacityColour);
  Layout(m_pCapacity, kAnchorBottomRight, frame, kAnchorTopRight, engine::Point(-mx, my / 2), false);
  addChild(m_pCapacity);
  m_pCount = label("0", 24, kTextColour);
  addChild(m_pCount);

  engine::Menu* menu = engine::Menu::create();
  // With the menu at the origin its items share the page's coordinates, which the Layout calls for
  // them rely on.
  menu->setPosition(engine::Point(0, 0));
  if (forPets()) {
    m_pCaption = label(dictionaryText(kSelectPurpleText), 24, kTextColour);
    m_pBox = engine::Sprite::create("PrepareFightLayer/checkbox_normal.png");
    m_pCheck = engine::Sprite::create("PrepareFightLayer/checked.png");
    auto* item = engine::MenuItem::create();
    if (item && m_pCaption && m_pBox && m_pCheck) {
      const engine::Size caption = m_pCaption->getContentSize();
      // The check box is scaled to the caption: a caption 30 high and a check picture 50 high give
      // (30 + 5) / 50 = 0.7. The check mark is a child of the box and shrinks with it, so it needs
      // no scale of its own.
      const float scale = (caption.height + 5) / m_pCheck->getContentSize().height;
      m_pBox->setScale(scale);
      const engine::Size box(m_pBox->getContentSize().width * scale, m_pBox->getContentSize().height * scale);
      item->setContentSize(engine::Size(box.width + caption.width, box.height + 5));
      m_pCaption->setAnchorPoint(engine::Point(0, 0));
      m_pCaption->setPosition(engine::Point(0, 0));
      item->addChild(m_pCaption);
      m_pBox->setAnchorPoint(engine::Point(0, 0));
      m_pBox->setPosition(engine::Point(caption.width, 0));
      item->addChild(m_pBox);
      // A child is placed in its parent's unscaled coordinates, so the box's own size is halved
      // here and not the scaled size used for the item.
      m_pCheck->setPosition(engine::Point(m_pBox->getContentSize().width / 2, m_pBox->getContentSize().height / 2));
      m_pCheck->setVisible(false);
      m_pBox->addChild(m_pCheck);
      Layout(item, kAnchorBottomRight, this, kAnchorBottomRight, engine::Point(280, 30), true);
      bindTap(item, this, &DecomposeDataLayer::onSelectAllPurpleItem);
      menu->addChild(item, 0, kSelectAllTag);
      m_pSelectAll = item;
    } else {
      // The check mark was not added to anything, so nothing would keep it alive. The later steps
      // test this pointer before they show or hide the mark.
      m_pCheck = nullptr;
    }
  }
  m_pConfirm = engine::MenuItemImage::create("petlayer/confirmation1.png", "petlayer/confirmation2.png",
                                             "petlayer/confirmation3.png");
  if (m_pConfirm) {
    Layout(m_pConfirm, kAnchorTopRight, frame, kAnchorBottomRight, engine::Point(mx, my), false);
    bindTap(m_pConfirm, this, &DecomposeDataLayer::onBtnDecompose);
    // Nothing is selected yet; selectionChanged enables the button with the first pick.
    m_pConfirm->setEnabled(false);
    // The stand-alone layer has a confirm button in its own menu, which leads to the same
    // onBtnDecompose. This one is hidden but still made, since other steps enable it and point the
    // guide at it.
    if (standAlone) m_pConfirm->setVisible(false);
    menu->addChild(m_pConfirm, 0, kConfirmTag);
  }
  addChild(menu, 0, kMenuTag);

  // The replies may arrive after the page is gone, so the callbacks hold a handle and not the bare
  // pointer.
  engine::NodeHandle<DecomposeDataLayer> self(this);
  Global* global = Global::sharedGlobal();
  if (forPets()) {
    m_pCapacity->setString(formatText("/%d", {CGamePlay::getInstance()->m_nVipBonus2}).c_str());
    if (global)
      // The cached list may answer at once, while the page is still being
      // built and not yet on the stage.
      global->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg&) {
        if (DecomposeDataLayer* layer = self.alive()) layer->rebuildList();
      });
  } else {
    if (global)
      global->GetCachedEquipmentList(0, [self](const DataContract::EquipmentInfoMsg&) {
        if (DecomposeDataLayer* layer = self.alive()) {
          // For equipment the number after the slash is the number of cached pieces, known only
          // with the reply. For pets it comes from the player's data and is set before the list is
          // asked for.
          layer->m_pCapacity->setString(formatText("/%d", {equipment().equips_size()}).c_str());
          layer->rebuildList();
        }
      });
  }
  // Comes last because it looks for the target in the table's rows. If the list has not been
  // filled by now, no row is found and a running decomposition guide is ended.
  guideFromInit();
  return true;
}

// The order matters: the table asks the source for its rows while it reloads, and the count label
// reads the new size of the source's list.
void DecomposeDataLayer::rebuildList() {
  m_source.reloadData();
  if (m_pTable) m_pTable->reloadData();
  refreshBagSizeInfo();
}

void DecomposeDataLayer::onEnter() {
  engine::Layer::onEnter();
  // Paired with the removal in onExit, so the lock event reaches the page only while it is on the
  // stage.
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(DecomposeDataLayer::petLockUnLockEvent), kPetLockEvent, nullptr);
}

void DecomposeDataLayer::onExit() {
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kPetLockEvent);
  engine::Layer::onExit();
}

void DecomposeDataLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
  if (forPets())
    PetTableCellTouched(cell);
  else
    EquipTableCellTouched(cell);
}

// Common end of each change made by touch or by the select-all box. The confirm button is enabled
// exactly while something is selected. Changes that follow a reply or a lock event do these
// updates themselves, without the tap sound.
void DecomposeDataLayer::selectionChanged() {
  refreshLeftRegion();
  refreshBagSizeInfo();
  playSoundEffect(kTapSound, false);
  if (m_pConfirm) m_pConfirm->setEnabled(!m_source.m_selection.empty());
}

// Toggles the touched pet. The cell gives only its row number; the pet is found through m_list, so
// a cell made outside the table works too once its index is set.
void DecomposeDataLayer::PetTableCellTouched(engine::TableViewCell* cell) {
  if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<int>(m_source.m_list.size())) return;
  const int index = m_source.m_list[static_cast<size_t>(cell->getIdx())];
  auto& selection = m_source.m_selection;
  auto at = std::find(selection.begin(), selection.end(), index);
  if (at == selection.end()) {
    if (index < 0 || index >= cachedPets().size()) return;
    // A locked pet is turned away before anything changes: no check mark, no sound and no guide
    // step. The test stands on the selecting side only, so a selected pet can be dropped whatever
    // its lock state.
    if (cachedPets().Get(index).locked() != 0) {
      HintBox::show(dictionaryText(kLockedText), false, false);
      return;
    }
    selection.push_back(index);
  } else {
    selection.erase(at);
  }
  if (auto* row = dynamic_cast<PetListTableViewCell*>(cell)) row->touched();
  selectionChanged();
  guideFromTouch();
}

// The same toggle for equipment, without a lock test. The cell is redrawn through areaLinks, which
// also made it.
void DecomposeDataLayer::EquipTableCellTouched(engine::TableViewCell* cell) {
  if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<int>(m_source.m_list.size())) return;
  const int index = m_source.m_list[static_cast<size_t>(cell->getIdx())];
  auto& selection = m_source.m_selection;
  auto at = std::find(selection.begin(), selection.end(), index);
  if (at == selection.end())
    selection.push_back(index);
  else
    selection.erase(at);
  areaLinks().touchEquipDecomposeCell(cell);
  selectionChanged();
  guideFromTouch();
}

void DecomposeDataLayer::onSelectAllPurpleItem(engine::Object*) {
  if (!forPets()) return;
  // Flipped first, because the new value tells selectAllPurple whether to add or to take away.
  m_bSelectAll = !m_bSelectAll;
  const auto& pets = cachedPets();
  auto valid = [&pets](int i) { return i >= 0 && i < pets.size(); };
  const int passedOver = decompose::selectAllPurple(
      m_source.m_list, m_source.m_selection, m_bSelectAll,
      [&](int i) {
        // A pet without a table row counts as quality -1, so that the rule gets a value that is no
        // real quality.
        const auto* row = valid(i) ? petscreen::petRow(pets.Get(i)) : nullptr;
        return row ? row->Quality : -1;
      },
      [&](int i) { return valid(i) && pets.Get(i).locked() != 0; });
  // Locked pets stay out; the player hears why once.
  if (passedOver > 0) HintBox::show(dictionaryText(kLockedText), false, false);
  // The check marks are set when cells are built, so the rows are built anew to show the changed
  // selection.
  reloadTableView(m_pTable);
  selectionChanged();
  if (m_pCheck) m_pCheck->setVisible(m_bSelectAll);
}

void DecomposeDataLayer::onBtnDecompose(engine::Object*) {
  // The empty test is needed although the page's own button is disabled then, because the
  // stand-alone menu's button stays enabled. While the animation plays, a further tap does
  // nothing.
  if (m_source.m_selection.empty() || m_bAnimating) return;
  // The server knows ids, not positions, so the selection is translated here; a position outside
  // the list is passed over.
  DataContract::IdList ids;
  if (forPets()) {
    for (int index : m_source.m_selection)
      if (index >= 0 && index < cachedPets().size()) ids.add_ids(cachedPets().Get(index).id());
  } else {
    for (int index : m_source.m_selection)
      if (index >= 0 && index < equipment().equips_size()) ids.add_ids(equipment().equips(index).id());
  }
  // Kept before the request goes out, since DecomposeSuccess uses these ids to take the pieces out
  // of the cached equipment.
  m_sentIds.assign(ids.ids().begin(), ids.ids().end());
  MyServerProxy* proxy = Global::serverProxy();
  if (proxy) {
    engine::NodeHandle<DecomposeDataLayer> self(this);
    auto onReply = [self](const DataContract::ItemRecievedMsg& reply) {
      // Checked before the page is looked up, so the player sees the error even when the page has
      // been closed. The selection is left as it was.
      if (reply.error() != DataContract::ERR_OK) {
        showServerError(reply.error());
        return;
      }
      DecomposeDataLayer* layer = self.get();
      if (!layer) return;
      // Stored on the page because the items are credited only when the animation ends, long after
      // this reply has gone out of scope.
      layer->m_reply = reply;
      const int kind = layer->forPets() ? decompose::kPets : decompose::kEquipment;
      // The animation is built from the source with its selection, so the selection must not be
      // cleared before this point; DecomposeSuccess clears it at the end.
      PetDecomposeAnim* anim = PetDecomposeAnim::create(layer->m_source, kind, [self] {
        if (DecomposeDataLayer* l = self.get()) l->DecomposeSuccess();
      });
      if (anim) {
        layer->m_bAnimating = true;
        layer->addChild(anim, kAnimZ);
      }
      // The cached list still holds what was sent, so the selection is taken off by hand: 40 pets
      // with 3 selected show 37, and 12 listed pieces with 5 selected show 7.
      const int left = layer->forPets() ? cachedPets().size() : static_cast<int>(layer->m_source.m_list.size());
      if (layer->m_pCount)
        layer->m_pCount->setString(std::to_string(left - static_cast<int>(layer->m_source.m_selection.size())).c_str());
      // Without an animation nothing would call back, so the result is settled at once.
      if (!anim) layer->DecomposeSuccess();
    };
    if (forPets())
      proxy->DismemberPet(ids, onReply, {});
    else
      proxy->DismemberEquip(ids, onReply, {});
  }
  guideFromDecompose();
}

// Settles a good reply once the animation is over: credits the items, then brings the selection,
// the list and the left region up to date. Pets are read again from the server, while equipment is
// taken out of the cached list on the spot.
void DecomposeDataLayer::DecomposeSuccess() {
  m_bAnimating = false;
  for (int i = 0; i < m_reply.items_size(); ++i) {
    const auto& item = m_reply.items(i);
    // The banners follow one another: the first shows without delay, the third (i = 2) after twice
    // kBannerDelay. Objects numbered above kLastBagObject get a banner too but leave the bag's
    // counts alone.
    GainItemEffect::create(item.objectid(), static_cast<int>(item.count()), decompose::kBannerDelay * i, 0);
    if (item.objectid() <= decompose::kLastBagObject) changeItemCount(item.objectid(), static_cast<int>(item.count()));
  }
  // Emptied once credited, so the same items can't be counted a second time.
  m_reply.clear_items();
  hubService().refreshStatusBar();
  Global* global = Global::sharedGlobal();
  engine::NodeHandle<DecomposeDataLayer> self(this);
  if (forPets()) {
    m_bSelectAll = false;
    if (m_pCheck) m_pCheck->setVisible(false);
    // The pets sent are gone on the server: nothing stays selected while
    // the list is read again, whether that read answers or not.
    m_source.m_selection.clear();
    // Must follow the clearing above, since the left region works out its figures from the
    // selection.
    refreshLeftRegion();
    if (m_pConfirm) m_pConfirm->setEnabled(false);
    if (!global) return;
    // Reset before the list is asked for, because the cached list still names the pets just sent.
    global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    global->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg& reply) {
      if (reply.error() != DataContract::ERR_OK) {
        showServerError(reply.error());
        return;
      }
      DecomposeDataLayer* layer = self.get();
      if (!layer) return;
      // Cleared once more: the player may have touched rows while the request was under way, and
      // those positions belong to the old list.
      layer->m_source.m_selection.clear();
      layer->rebuildList();
      layer->refreshLeftRegion();
      if (layer->m_pConfirm) layer->m_pConfirm->setEnabled(false);
    });
    return;
  }
  // The pieces sent leave by their Id: the list may have been read again
  // since they were selected.
  decompose::removeById(CGamePlay::getInstance()->m_equipments.mutable_equips(), m_sentIds);
  m_sentIds.clear();
  m_source.m_selection.clear();
  // Runs after the pieces have left the cached list and the selection is empty, because both go
  // into the rows and the count shown.
  rebuildList();
  refreshLeftRegion();
  if (m_pConfirm) m_pConfirm->setEnabled(false);
  if (!global) return;
  global->resetNetMask(DataContract::MASK_USER_INFO);
  global->GetCachedUserInfo(0, [](const DataContract::UserInfoMsg& reply) {
    if (reply.error() == DataContract::ERR_OK) hubService().refreshStatusBar();
  });
  global->resetNetMask(DataContract::MASK_BAG_INFO);
}

// Answers a pet being locked or unlocked elsewhere. The event may carry the pet's id as text; "57"
// drops only pet 57 from the selection. With no text, or with text that gives no positive number,
// the whole selection is dropped.
void DecomposeDataLayer::petLockUnLockEvent(engine::Object* object) {
  if (!m_pTable) return;
  m_source.reloadData();
  auto* text = dynamic_cast<engine::String*>(object);
  const long long id = text ? std::strtoll(text->getCString(), nullptr, 10) : 0;
  if (id > 0) {
    const auto& pets = cachedPets();
    auto& selection = m_source.m_selection;
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](int i) {
                                     return i >= 0 && i < pets.size() && pets.Get(i).id() == static_cast<uint64_t>(id);
                                   }),
                    selection.end());
  } else {
    m_source.m_selection.clear();
  }
  // After the pruning, so that the rebuilt rows show the right check marks.
  m_pTable->reloadData();
  refreshLeftRegion();
  if (m_pConfirm) m_pConfirm->setEnabled(!m_source.m_selection.empty());
}

void DecomposeDataLayer::refreshLeftRegion() {
  if (!m_pLeft) return;
  m_pLeft->calculateGen(m_source.m_selection);
  m_pLeft->refresh();
}

// Pets show the size of the whole cached list whatever is selected: 40 pets with 3 selected still
// read 40. Equipment shows the listed pieces less the selected ones: 12 with 5 selected read 7.
void DecomposeDataLayer::refreshBagSizeInfo() {
  if (!m_pCount) return;
  const int count =
      forPets() ? cachedPets().size() : static_cast<int>(m_source.m_list.size() - m_source.m_selection.size());
  m_pCount->setString(std::to_string(count).c_str());
  // Placed again each time, because the label's width changes with its digits and it has to end at
  // the slash.
  if (m_pCapacity) Layout(m_pCount, kAnchorRight, m_pCapacity, kAnchorLeft, engine::Point(0, 0), false);
}

// True as soon as one selected pet's table row asks for a warning. Equipment goes without one, and
// so does a pet that has no row.
bool DecomposeDataLayer::needConfirm() const {
  if (!forPets()) return false;
  const auto& pets = cachedPets();
  for (int index : m_source.m_selection) {
    const auto* row = index >= 0 && index < pets.size() ? petscreen::petRow(pets.Get(index)) : nullptr;
    if (row && row->DecomposedPropmt != 0) return true;
  }
  return false;
}

// Acts as if the player had touched the pet with this id, so a pet that is already selected is
// deselected and a locked one only brings up the hint. An id that is not in the list changes
// nothing.
void DecomposeDataLayer::SetSelection(int id) {
  if (!forPets() || !m_pTable) return;
  // Widened with its sign before the unsigned cast, so a negative id becomes a huge number instead
  // of matching a small one.
  const uint64_t wanted = static_cast<uint64_t>(static_cast<int64_t>(id));
  const auto& pets = cachedPets();
  for (size_t row = 0; row < m_source.m_list.size(); ++row) {
    const int index = m_source.m_list[row];
    if (index < 0 || index >= pets.size() || pets.Get(index).id() != wanted) continue;
    engine::TableViewCell* cell = m_pTable->cellAtIndex(static_cast<unsigned int>(row));
    engine::TableViewCell* made = nullptr;
    // The table has cells only for rows near its view. For a row further down a loose cell is
    // made, and its index is set because the touch code reads nothing else to find the pet.
    if (!cell) {
      made = m_source.tableCellAtIndex(nullptr, static_cast<unsigned int>(row));
      if (made) made->setIdx(static_cast<int>(row));
      cell = made;
    }
    if (cell) PetTableCellTouched(cell);
    m_pTable->reloadData();
    const float height = m_source.cellSizeForTable(m_pTable).height;
    // Held at 0 or more, so a list shorter than the view does not scroll backwards. With rows 118
    // high, row 3 asks for a shift of 354.
    const float limit = std::max(0.f, pets.size() * height - m_pTable->getViewSize().height);
    const engine::Point offset = m_pTable->getContentOffset();
    m_pTable->setContentOffset(engine::Point(offset.x, offset.y + std::min(height * row, limit)));
    return;
  }
}

// -- the guide's steps

void DecomposeDataLayer::guideFromInit() {
  GuideService* guide = runningGuide();
  if (!guide || !m_pTable) return;
  GuideDate date = guide->getCurGuideDate();
  const bool pets = date.guideType == decompose::kPetGuide;
  if (!pets && date.guideType != decompose::kEquipGuide) return;
  const int target = pets ? guideTarget(decompose::kPetGuide, decompose::kPetGuideParam)
                          : guideTarget(decompose::kEquipGuide, decompose::kEquipGuideParam);
  int found = -1;
  for (size_t i = 0; i < m_source.m_list.size() && found < 0; ++i) {
    const int index = m_source.m_list[i];
    int type = -1;
    if (pets && index >= 0 && index < cachedPets().size()) type = static_cast<int>(cachedPets().Get(index).typeid_());
    if (!pets && index >= 0 && index < equipment().equips_size())
      type = static_cast<int>(equipment().equips(index).typeid_());
    if (type == target) found = static_cast<int>(i);
  }
  engine::TableViewCell* cell = found >= 0 ? m_pTable->cellAtIndex(static_cast<unsigned int>(found)) : nullptr;
  // The row exists but has no cell, as it lies outside the view. The table is scrolled by the
  // height of the rows above it, 472 for row 4 at 118 each, and asked again.
  if (found >= 0 && !cell) {
    const engine::Point offset = m_pTable->getContentOffset();
    m_pTable->setContentOffset(engine::Point(offset.x, offset.y + found * m_source.cellSizeForTable(m_pTable).height));
    cell = m_pTable->cellAtIndex(static_cast<unsigned int>(found));
  }
  if (!cell) {
    guide->GuideEnd();
    return;
  }
  GuideDate step = guideArrowStep(date, cell, engine::Point(-1, 1));
  step.arrowPos.x *= 0.8f;
  if (!pets) step.step = kEquipGuideFirstStep;
  guide->GuideReset(runningScene(), cell, step, true);
}

// Moves the guide's arrow from the row to the confirm button once something has been touched. The
// equipment guide does so only from its first step, while the pet guide does so at each accepted
// touch.
void DecomposeDataLayer::guideFromTouch() {
  GuideService* guide = runningGuide();
  if (!guide || !m_pConfirm) return;
  GuideDate date = guide->getCurGuideDate();
  const bool pets = forPets() && date.guideType == decompose::kPetGuide;
  const bool equip = !forPets() && date.guideType == decompose::kEquipGuide && date.step == kEquipGuideFirstStep;
  if (!pets && !equip) return;
  GuideDate step = guideArrowStep(date, m_pConfirm, engine::Point(1, -1));
  step.arrowPos.x *= 1.1f;
  if (equip) step.step = kEquipGuideConfirmStep;
  guide->GuideReset(this, m_pConfirm, step, true);
}

void DecomposeDataLayer::guideFromDecompose() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  const GuideDate& date = guide->getCurGuideDate();
  if (date.guideType == decompose::kPetGuide) {
    // The pet screen's menu panel: its scroll view holds the next button.
    engine::Node* next = nullptr;
    // The menu panel is not known to this page, so it is looked for among the parent's children: a
    // scroll view under the first tag, then the button under the second tag in its container. If
    // either is absent, the guide ends.
    if (engine::Node* host = getParent())
      for (engine::Node* child : host->getChildren())
        if (auto* scroll = dynamic_cast<engine::ScrollView*>(child->getChildByTag(kPanelScrollTag)))
          if (engine::Node* container = scroll->getContainer())
            if ((next = container->getChildByTag(kPanelNextButtonTag))) break;
    if (next)
      guide->GuideReset(this, next, guideArrowStep(date, next, engine::Point(1, 0)), true);
    else
      guide->GuideEnd();
  } else if (date.guideType == decompose::kEquipGuide) {
    guide->GuideEnd();
  }
  guide->SetGuideFinish(forPets() ? decompose::kPetGuide : decompose::kEquipGuide);
}

// -- the stand-alone layer and its menu

PetDecomposeLayer* PetDecomposeLayer::create() { return engine::createAutoreleased<PetDecomposeLayer>(); }

// The menu lies above the page (2 over 1) so that its buttons stay on top. The layer can't do
// without the page and fails with it, but goes on without a background or a menu.
bool PetDecomposeLayer::init() {
  if (!engine::Layer::init()) return false;
  if (ConfigurableNode* back = ConfigurableNode::create(getContentSize(), "cellBg1.xml")) {
    back->setAnchorPoint(engine::Point(0.5f, 0.5f));
    back->setPosition(engine::Point(getContentSize().width / 2, getContentSize().height / 2));
    addChild(back);
  }
  if (PetDecomposeMenuLayer* menu = PetDecomposeMenuLayer::create()) addChild(menu, 2);
  m_pData = DecomposeDataLayer::create(decompose::kStandAlone);
  if (!m_pData) return false;
  m_pData->setPosition(engine::Point(0, 0));
  addChild(m_pData, 1);
  return true;
}

bool PetDecomposeLayer::needConfirm() const { return m_pData && m_pData->needConfirm(); }
void PetDecomposeLayer::onBtnDecompose(engine::Object* sender) {
  if (m_pData) m_pData->onBtnDecompose(sender);
}
void PetDecomposeLayer::SetSelection(int id) {
  if (m_pData) m_pData->SetSelection(id);
}

PetDecomposeMenuLayer* PetDecomposeMenuLayer::create() { return engine::createAutoreleased<PetDecomposeMenuLayer>(); }

bool PetDecomposeMenuLayer::init() {
  if (!engine::Layer::init()) return false;
  // Needed for keyBackClicked, which leaves the scene on the back key.
  setKeypadEnabled(true);
  m_pConfirm = engine::MenuItemImage::create("petlayer/yes1.png", "petlayer/yes2.png");
  engine::Array* extra = engine::Array::create();
  if (m_pConfirm) {
    bindTap(m_pConfirm, this, &PetDecomposeMenuLayer::onMenu);
    extra->addObject(m_pConfirm);
  }
  m_pPanel = petscreen::addPopSceneMenuPanel(this, extra);
  return true;
}

void PetDecomposeMenuLayer::keyBackClicked() { GAME_CALLBACKS::shared()->onBtnPopScene(this); }

// The menu finds its layer through its parent, so it has to be a direct child of a
// PetDecomposeLayer; anywhere else its confirm button does nothing.
PetDecomposeLayer* PetDecomposeMenuLayer::host() const { return dynamic_cast<PetDecomposeLayer*>(getParent()); }

// Decomposes at once unless a selected pet calls for a warning. In that case a dialog is put on
// the running scene, and only its confirmation leads on, through DoDecompose.
void PetDecomposeMenuLayer::onMenu(engine::Object* sender) {
  PetDecomposeLayer* layer = host();
  if (!layer) return;
  if (!layer->needConfirm()) {
    layer->onBtnDecompose(sender);
    return;
  }
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_CONFIRM, dictionaryText(kWarningText).c_str(), this,
                                            menu_selector(PetDecomposeMenuLayer::DoDecompose), engine::Size(), nullptr,
                                            Dialog::kDefaultPriority);
  if (dialog && runningScene()) runningScene()->addChild(dialog, Dialog::kZOrder);
}

void PetDecomposeMenuLayer::DoDecompose(engine::Object* sender) {
  // The layer is looked up again, as time has passed while the dialog was open. The warning is not
  // asked for a second time.
  if (PetDecomposeLayer* layer = host()) layer->onBtnDecompose(sender);
}
