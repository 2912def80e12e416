/*
 * Runs the pet screen, a menu of tabs with one content page below it, and the list page that shows
 * either pets or equipment. Choosing a tab changes the tab number, redraws the tab pictures and
 * replaces the page. The list page asks for its data and gets it in a callback; it keeps only an
 * order, whose entries point into the cached lists, and builds rows from that on demand. A static
 * pointer to the living list page lets the screen sort it again on entering. Running guides are
 * attached once the nodes they point at exist.
 */
#include "PetLayer.h"

#include <string>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "GameCues.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "HintBox.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetCell.h"
#include "PetListRules.h"
#include "PetScreens.h"
#include "PetViews.h"
#include "ShopExchange.h"
#include "TextFormat.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

constexpr const char* kBackgroundLayout = "cellBg1.xml";
constexpr const char* kListLayout = "petLayer/petList.xml";
constexpr int kPanelScrollPriority = -128;
constexpr int kPetDecomposeType = 1;
constexpr int kPetCountText = 5091;
constexpr int kEquipCountText = 11069;
constexpr int kDefaultEquipOrder = 2;
constexpr int kCueAnchor = 1;
constexpr float kCueScale = 0.85f;
// Guides.
constexpr int kDecomposeGuide = 1017;
constexpr int kFragmentGuide = 1034;
constexpr int kFosterGuide = 1019;
constexpr int kPetGuide = 1016;
constexpr int kDecomposeGuideDialog = 0;

// Two pairs of pictures, one for a tab at rest and one for the tab being shown; each pair holds
// the normal and the pressed look.
struct TabImages {
  const char* normal;
  const char* selected;
  const char* currentNormal;
  const char* currentSelected;
};
// Indexed by the tab constants, so the rows must stay in the order list, decompose, fragment.
const TabImages kTabImages[] = {
    {"petlayer/petList1.png", "petlayer/petList2.png", "petlayer/petList3.png", "petlayer/petList4.png"},
    {"petlayer/decompose_1.png", "petlayer/decompose_2.png", "petlayer/decompose3.png", "petlayer/decompose4.png"},
    {"petlayer/fragment1.png", "petlayer/fragment2.png", "petlayer/fragment3.png", "petlayer/fragment4.png"},
};

// The link may be unset or give no service, so callers must test the result for null.
GuideService* runningGuide() { return areaLinks().guide ? areaLinks().guide() : nullptr; }

}  // namespace

// -- the pet screen

engine::Scene* PetLayer::scene(int tab) {
  Global::sharedGlobal()->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  // If the layer cannot be built the scene is still returned, just without it.
  if (PetLayer* layer = create(tab)) scene->addChild(layer, 0, kSceneTag);
  return scene;
}

PetLayer* PetLayer::create(int tab) {
  return engine::createAutoreleasedWith<PetLayer>([tab](PetLayer* layer) {
    // The tab must be set before init, which reads it to mark the current tab and to choose the
    // first page.
    layer->m_nTab = tab;
    return layer->init();
  });
}

// The order matters: AddMenu makes the items that MenuItemRefresh then gives pictures to and that
// the guide step points at. A background that cannot be built is left out without failing the
// screen.
bool PetLayer::init() {
  if (!engine::Layer::init()) return false;
  m_pBackground = ConfigurableNode::create(getContentSize(), kBackgroundLayout, nullptr);
  if (m_pBackground) {
    Layout(m_pBackground, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
    addChild(m_pBackground);
  }
  AddMenu();
  MenuItemRefresh();
  AddChildLayer();
  PetLayerGuideFromInit();
  return true;
}

void PetLayer::AddMenu() {
  // The tag carries the tab number; OnMenuItem reads it back to know which page to open.
  auto item = [this](const TabImages& images, void (PetLayer::*handler)(engine::Object*), int tag) {
    engine::MenuItemImage* tab = engine::MenuItemImage::create(images.normal, images.selected);
    tab->setTag(tag);
    bindTap(tab, this, handler);
    return tab;
  };
  m_pListTab = item(kTabImages[kPetMenuList], &PetLayer::OnMenuItem, kPetMenuList);
  m_pDecomposeTab = item(kTabImages[kPetMenuDecompose], &PetLayer::OnMenuItem, kPetMenuDecompose);
  m_pFragmentTab = item(kTabImages[kPetMenuFragment], &PetLayer::OnMenuItem, kPetMenuFragment);
  engine::MenuItemImage* encyclopedia =
      engine::MenuItemImage::create("CommonRes/encyclopedia_normal.png", "CommonRes/encyclopedia_seleect.png");
  // This item has its own handler and no tab tag, because it pushes another scene instead of
  // changing the page.
  bindTap(encyclopedia, this, &PetLayer::onEncyclopedia);
  engine::Array* items = engine::Array::create();
  for (engine::MenuItemImage* i : {m_pListTab, m_pDecomposeTab, m_pFragmentTab, encyclopedia}) items->addObject(i);
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_nScrollPriority = kPanelScrollPriority;
  engine::Sprite* panel = buildMenuPanel(config, items, false, false);
  if (!panel) return;
  m_pMenuPanel = panel;
  Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
  addChild(panel);
}

// Null for a number that is not one of the tabs, which lets callers loop over the range and skip
// gaps.
engine::MenuItemImage* PetLayer::tabItem(int tab) const {
  switch (tab) {
    case kPetMenuList: return m_pListTab;
    case kPetMenuDecompose: return m_pDecomposeTab;
    case kPetMenuFragment: return m_pFragmentTab;
    default: return nullptr;
  }
}

// Both pictures of every tab are set again, so the tab that was current before goes back to its
// resting look without having to be remembered.
void PetLayer::MenuItemRefresh() {
  for (int tab = kPetMenuList; tab <= kPetMenuFragment; ++tab) {
    engine::MenuItemImage* item = tabItem(tab);
    if (!item) continue;
    const TabImages& images = kTabImages[tab];
    const bool current = tab == m_nTab;
    item->setNormalImage(engine::Sprite::create(current ? images.currentNormal : images.normal));
    item->setSelectedImage(engine::Sprite::create(current ? images.currentSelected : images.selected));
  }
  refreshRedPoint();
}

void PetLayer::AddChildLayer() {
  engine::Node* content = nullptr;
  switch (m_nTab) {
    case kPetMenuList: content = ListPetOrEquipLayer::create(ListPetOrEquipLayer::kPets); break;
    case kPetMenuDecompose: content = DecomposeDataLayer::create(kPetDecomposeType); break;
    // The fragment page is the exchange screen opened for the fragment shop, not a page built
    // here.
    case kPetMenuFragment: content = navigator().open(ScreenId::ShopExchange, ScreenArgs{kFragmentExchange}); break;
    default: break;
  }
  // The old page goes even when the new one could not be built, so the content never disagrees
  // with the marked tab. The shared tag is what finds it, whatever its type.
  removeChildByTag(kContentTag);
  if (!content) return;
  content->setTag(kContentTag);
  addChild(content);
  Layout(content, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
}

void PetLayer::OnMenuItem(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // A tap on the current tab is ignored, which keeps its page and scroll place instead of building
  // it again.
  if (!item || item->getTag() == m_nTab) return;
  // Set first, since both calls below read the new tab from this field.
  m_nTab = item->getTag();
  MenuItemRefresh();
  AddChildLayer();
}

void PetLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // Back from a pushed screen the list sorts again.
  if (ListPetOrEquipLayer::m_pPetOrEquipList) ListPetOrEquipLayer::m_pPetOrEquipList->reloadData();
}

void PetLayer::keyBackClicked() { backKeyClick(); }

void PetLayer::onEncyclopedia(engine::Object*) {
  if (engine::Scene* scene = navigator().scene(ScreenId::Encyclopedia))
    engine::Director::sharedDirector()->pushScene(scene);
}

void PetLayer::refreshRedPoint() {
  // Runs before the map is read, so that the check below works on fresh counts.
  calculateShopExchangeAvailable(kFragmentExchange);
  const auto& affordable = GameState::current().shopAffordable;
  const auto shop = affordable.find(kFragmentExchange);
  // One exchange with a count above 0 is enough: counts 0 and 2 push the cue, 0 and 0 do not. A
  // shop absent from the map counts as nothing affordable.
  bool any = false;
  if (shop != affordable.end())
    for (const auto& [exchange, times] : shop->second) any = any || times > 0;
  if (any) gameCues().PushCue(true, kFragmentCue, 1, -1, false);
  // The tab's cue is refreshed whether or not one was pushed.
  if (m_pFragmentTab) gameCues().RefreshCueUI(m_pFragmentTab, kFragmentCue, kCueAnchor, -1, kCueScale);
}

void PetLayer::PetLayerGuideFromInit() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  const GuideDate& running = guide->getCurGuideDate();
  const engine::Point dir(1, 1);
  // The decompose guide takes the plain arrow step and adds a dialog to it; the fragment guide
  // uses the arrow alone. Any other running guide is left untouched here.
  if (running.guideType == kDecomposeGuide && m_pDecomposeTab) {
    GuideDate step = guideArrowStep(running, m_pDecomposeTab, dir);
    step.showKind = kGuideShowDialogAndArrow;
    step.dialogIndex = kDecomposeGuideDialog;
    step.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(this, m_pDecomposeTab, step, true);
  } else if (running.guideType == kFragmentGuide && m_pFragmentTab) {
    guide->GuideReset(this, m_pFragmentTab, guideArrowStep(running, m_pFragmentTab, dir), true);
  }
}

// -- the list page

ListPetOrEquipLayer* ListPetOrEquipLayer::m_pPetOrEquipList = nullptr;

// The newest page takes over the shared pointer as soon as it is constructed, before init has
// found its table; reloadData therefore tests the table for null.
ListPetOrEquipLayer::ListPetOrEquipLayer() { m_pPetOrEquipList = this; }

ListPetOrEquipLayer::~ListPetOrEquipLayer() {
  // Cleared only if it still points here. AddChildLayer builds the new page before removing the
  // old one, so a newer list may already have registered itself.
  if (m_pPetOrEquipList == this) m_pPetOrEquipList = nullptr;
}

ListPetOrEquipLayer* ListPetOrEquipLayer::create(int kind) {
  return engine::createAutoreleasedWith<ListPetOrEquipLayer>(
      [kind](ListPetOrEquipLayer* layer) { return layer->init(kind); });
}

bool ListPetOrEquipLayer::init(int kind) {
  if (!DefaultConfigurableDataSource::init()) return false;
  m_nKind = kind;
  ConfigurableNode* layout = ConfigurableNode::create(getContentSize(), kListLayout, this);
  if (!layout) return false;
  addChild(layout);
  engine::Node* frame = layout->findControl("bgBugUnit");
  auto* tip = layout->findControl<engine::Sprite>("tip");
  m_pTableView = layout->findControl<engine::TableView>("list");
  m_pCount = layout->findControl<engine::LabelTTF>("petCount");
  // All four controls are required, unlike the screen's background; without one of them the page
  // fails to build.
  if (!frame || !tip || !m_pTableView || !m_pCount) return false;

  // The replies may arrive after the page has been destroyed. The callbacks hold this handle
  // instead of a bare pointer and stop when it is no longer alive.
  engine::NodeHandle<ListPetOrEquipLayer> self(this);
  Global* global = Global::sharedGlobal();
  if (m_nKind == kPets) {
    global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    global->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg&) {
      ListPetOrEquipLayer* list = self.alive();
      if (!list) return;
      list->reloadData();
      // The order is read after reloadData, which sorts it. One entry is the hero's row and not a
      // pet, so an order of 13 entries is shown as 12.
      list->m_pCount->setString(formatDictionaryText(kPetCountText, {static_cast<int>(list->m_petOrder.size()) - 1,
                                                                     CGamePlay::getInstance()->m_nVipBonus2})
                                    .c_str());
    });
  } else {
    // The equipment list shares the pets' layout and swaps the tip picture; if the texture cannot
    // be loaded the layout's own stays.
    if (engine::Texture2D* texture = engine::TextureCache::sharedTextureCache()->addImage("petlayer/tip9.png"))
      tip->setTexture(texture);
    global->resetNetMask(DataContract::MASK_EQUIP_LIST);
    global->GetCachedEquipmentList(0, [self](const DataContract::EquipmentInfoMsg&) {
      ListPetOrEquipLayer* list = self.alive();
      if (!list) return;
      list->EquipListInit(kDefaultEquipOrder);
      list->EquipTypeList(nullptr);
      list->m_pCount->setString(
          formatDictionaryText(kEquipCountText, {static_cast<int>(list->m_equipOrder.size())}).c_str());
    });
  }
  return true;
}

engine::Size ListPetOrEquipLayer::cellSizeForTable(const std::string&, engine::TableView* view) {
  return engine::Size(view ? view->getViewSize().width : 0, kRowHeight);
}

unsigned int ListPetOrEquipLayer::numberOfCellsInTableView(const std::string&, engine::TableView*) {
  return static_cast<unsigned int>(m_nKind == kPets ? m_petOrder.size() : m_equipOrder.size());
}

// Cells are not refilled: a recycled one is dropped and a new one is built for each request. The
// cell is made lower than its row by the gap, which leaves the space between rows.
engine::TableViewCell* ListPetOrEquipLayer::tableCellAtIndex(const std::string& name, engine::TableView* view,
                                                             unsigned int idx) {
  if (engine::TableViewCell* recycled = view->dequeueCell()) recycled->removeFromParent();
  engine::Size size = cellSizeForTable(name, view);
  size.height -= kRowGap;
  engine::TableViewCell* cell = nullptr;
  if (m_nKind == kPets && idx < m_petOrder.size()) {
    // An index the cached list no longer holds (it shrank since the order
    // was built) gives an empty row until the next sort.
    const int entry = m_petOrder[idx];
    const auto& pets = GameState::current().allPets.pets();
    // An entry is either the hero marker, whose data lives in the user info, or an index into the
    // cached pets, so the marker is tested before the range.
    if (entry == petlist::kHeroRow)
      cell = PetCell::create(CGamePlay::getInstance()->m_userInfo.heroinfo(), size, PetCell::kPetScreenRow);
    else if (entry >= 0 && entry < pets.size())
      cell = PetCell::create(pets.Get(entry), size, PetCell::kPetScreenRow);
  } else if (m_nKind == kEquipment && idx < m_equipOrder.size()) {
    const int entry = m_equipOrder[idx];
    const auto& pieces = CGamePlay::getInstance()->m_equipments.equips();
    if (entry >= 0 && entry < pieces.size()) {
      const DataContract::EquipmentInfo& piece = pieces.Get(entry);
      const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
      // Equipment types count from 1 and slots from 0: type 3 gives slot 2. A piece without a
      // table row gives -1.
      const int64_t slot = static_cast<int64_t>(row ? row->EquipType : 0) - 1;
      cell = areaLinks().equipCell(piece, size, slot, 0);
    }
  }
  // An empty cell stands in whenever no content could be made, so the table is not handed a null.
  return cell ? cell : engine::TableViewCell::create();
}

void ListPetOrEquipLayer::reloadData() {
  if (!m_pTableView) return;
  // The flag tells the sort's callback that it is running inside this call. A reply that comes at
  // once then only stores the order, and the table is reloaded once, below. Equipment keeps the
  // order it has.
  m_bReloading = true;
  if (m_nKind == kPets) PetSort();
  m_bReloading = false;
  m_pTableView->reloadData();
  // Comes after the table's reload, because the guide points at controls inside the new cells.
  ListPetOrEquipLayerGuideFromReloadData();
}

void ListPetOrEquipLayer::PetSort() {
  engine::NodeHandle<ListPetOrEquipLayer> self(this);
  Global::sharedGlobal()->GetCachedAllPetsInfo(0, [self](const DataContract::PetListMsg& reply) {
    ListPetOrEquipLayer* list = self.alive();
    if (!list) return;
    // On an error the previous order stays in place and the player sees only the hint.
    if (reply.error() != DataContract::ERR_OK) {
      HintBox::show(errorString(reply.error(), true), false, false);
      return;
    }
    list->m_petOrder = petlist::petOrder(GameState::current().allPets.pets(), CGamePlay::getInstance()->m_userInfo,
                                         petlist::materialPetTypes());
    // A reply that came after reloadData returned: the table shows the old
    // order, so it reloads here, and a guide step on one of the old rows
    // moves to the new one (the old cell leaves the table).
    if (!list->m_bReloading && list->m_pTableView) {
      list->m_pTableView->reloadData();
      list->ListPetOrEquipLayerGuideFromReloadData();
    }
  });
}

void ListPetOrEquipLayer::EquipListInit(int type) {
  // The type only decides whether to sort at all; an unknown one leaves the old order standing.
  if (!petlist::isEquipOrderType(type)) return;
  m_equipOrder =
      petlist::equipOrder(CGamePlay::getInstance()->m_equipments.equips(), CGamePlay::getInstance()->m_userInfo);
}

// The sender is not read, which is why init's callback can pass null.
void ListPetOrEquipLayer::EquipTypeList(engine::Object*) {
  EquipListInit(kDefaultEquipOrder);
  if (m_pTableView) m_pTableView->reloadData();
}

// Called after each reload of the pet order, since the cells a step points at are replaced. When
// the table has no pet cell for the wanted row, or the cell lacks the control, no step is set.
void ListPetOrEquipLayer::ListPetOrEquipLayerGuideFromReloadData() {
  GuideService* guide = runningGuide();
  if (!guide || !m_pTableView) return;
  const GuideDate& running = guide->getCurGuideDate();
  if (running.guideType == kFosterGuide) {
    auto* cell = dynamic_cast<PetCell*>(m_pTableView->cellAtIndex(0));
    engine::Node* target = cell ? findControlIn(cell->layout(), "button1") : nullptr;
    // The foster guide points at the button of the first row, whatever creature the sort put
    // there.
    if (target) guide->GuideReset(this, target, guideArrowStep(running, target, engine::Point(1, 1)), true);
  } else if (running.guideType == kPetGuide && !m_petOrder.empty()) {
    const int row = petlist::firstGuidedPetRow(m_petOrder, GameState::current().allPets.pets());
    // The list is filled but holds no row the guide could point at, so the guide ends here.
    if (row < 0) {
      guide->GuideEnd();
      return;
    }
    auto* cell = dynamic_cast<PetCell*>(m_pTableView->cellAtIndex(static_cast<unsigned int>(row)));
    engine::Node* target = cell ? findControlIn(cell->layout(), "icon") : nullptr;
    if (target) guide->GuideReset(this, target, guideArrowStep(running, target, engine::Point(-1, 1)), true);
  }
}
