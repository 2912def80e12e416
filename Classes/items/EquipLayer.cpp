/*
 * Runs the equipment screen and the tabbed panel for one piece of equipment. The screen keeps one
 * current tab number, which picks the page opened through the Navigator and the button images, and
 * a tap on another tab replaces the page. The panel holds copies of the piece and its wearer, and
 * brings the piece up to date from CGamePlay before it builds a property, enhancement or evolution
 * tab into its single holder node. Changing the piece hands over to a pick list, and
 * changeEquipFinished takes control back by building the property tab again.
 */
#include "EquipLayer.h"

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "GuideDate.h"
#include "RecordHelpers.h"
#include "ConfigurableNode.h"
#include "EquipUpgradeLayers.h"
#include "GameCues.h"
#include "GameState.h"
#include "Global.h"
#include "EquipInfoLayer.h"
#include "ItemScreens.h"
#include "ItemTaps.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ShopExchange.h"
#include "TemplateListView.h"
#include "TipPointer.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "base/Object.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Sprite.h"

namespace {

constexpr const char* kBackgroundLayout = "cellBg1.xml";
constexpr const char* kPanelLayout = "equipLayer/equipTab.xml";
// One key for two uses: it opens the fragment page and looks up the affordable exchanges behind
// the red point, so both speak of the same exchange.
constexpr int kFragmentExchange = 6;
constexpr int kEquipListType = 1;
constexpr int kEquipDecomposeType = 2;
constexpr int kFragmentCue = 1011;
constexpr int kCueAnchor = 1;
constexpr float kCueScale = 0.85f;
constexpr int kPanelScrollPriority = -128;
constexpr int kEquipPickListBase = 2;  // pick list type of slot 0
// The tip pointer circles a point this far below its tab's centre.
constexpr float kTipCentreShift = -5;
const engine::Color3B kBackdropTint(170, 170, 170);
constexpr float kZoomDuration = 0.2f;
// The guides that lead through the panel: enhancement and evolution, at
// the step the property tab takes over.
constexpr int kEnhanceGuide = 1001;
// The value equals kFragmentCue, but this one is compared with a guide's type and the other names
// a cue; the two are unrelated.
constexpr int kEvolveGuide = 1011;
constexpr int kGuideStepPanel = 34;
// Guide 1014 leads to the decomposition tab of the equipment screen.
constexpr int kDecomposeGuide = 1014;
constexpr int kDecomposeGuideStep = 32;

struct TabImages {
  const char* normal;
  const char* selected;
  const char* currentNormal;
  const char* currentSelected;
};
// Indexed by tab number, so the rows must stay in the order of the tab constants from kEquipList
// to kFragment.
const TabImages kTabImages[] = {
    {"CharacterMainLayer/BtnEquip1.png", "CharacterMainLayer/BtnEquip2.png", "CharacterMainLayer/BtnEquip3.png",
     "CharacterMainLayer/BtnEquip4.png"},
    {"petlayer/decompose_1.png", "petlayer/decompose_2.png", "petlayer/decompose3.png", "petlayer/decompose4.png"},
    {"petlayer/fragment1.png", "petlayer/fragment2.png", "petlayer/fragment3.png", "petlayer/fragment4.png"},
};

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

// -- EquipLayer

engine::Scene* EquipLayer::scene(int tab) {
  // The screen number is set before the layer is created, so code that runs while the page is
  // being built already sees this screen as the current one.
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (EquipLayer* layer = create(tab)) scene->addChild(layer, 0, kSceneTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

EquipLayer* EquipLayer::create(int tab) {
  return engine::createAutoreleasedWith<EquipLayer>([tab](EquipLayer* layer) { return layer->init(tab); });
}

bool EquipLayer::init(int tab) {
  if (!engine::Layer::init()) return false;
  // A tab number outside kEquipList to kFragment falls back to the list. m_nTab has to be settled
  // before AddChildLayer, which chooses the page by it.
  m_nTab = tab >= kEquipList && tab <= kFragment ? tab : kEquipList;
  const engine::Size size = getContentSize();
  if (ConfigurableNode* background = ConfigurableNode::create(size, kBackgroundLayout, nullptr)) {
    background->setAnchorPoint(engine::Point(0.5f, 0.5f));
    background->setPosition(engine::Point(size.width / 2, size.height / 2));
    addChild(background, -1);
  }
  AddChildLayer();
  return true;
}

void EquipLayer::onEnter() {
  engine::Layer::onEnter();
  setKeypadEnabled(true);
  // The menu is built on entering and not in init, so a second entry would stack another panel on
  // the first; the old one goes first.
  if (m_pMenuPanel) {
    m_pMenuPanel->removeFromParent();
    m_pMenuPanel = nullptr;
  }
  AddMenu();
}

void EquipLayer::keyBackClicked() { backKeyClick(); }

// Puts the page of m_nTab in place of the present one. The pointer is cleared along with the
// removal, so when the Navigator gives no page the screen stays empty and m_pContent does not name
// a removed node.
void EquipLayer::AddChildLayer() {
  if (m_pContent) {
    m_pContent->removeFromParent();
    m_pContent = nullptr;
  }
  Navigator& nav = navigator();
  switch (m_nTab) {
    case kEquipList: m_pContent = nav.open(ScreenId::PetOrEquipPage, ScreenArgs{kEquipListType}); break;
    case kDecompose: m_pContent = nav.open(ScreenId::DecomposePage, ScreenArgs{kEquipDecomposeType}); break;
    case kFragment: m_pContent = nav.open(ScreenId::ShopExchange, ScreenArgs{kFragmentExchange}); break;
    default: break;
  }
  if (!m_pContent) return;
  addChild(m_pContent);
  Layout(m_pContent, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
}

void EquipLayer::AddMenu() {
  engine::Array* items = engine::Array::create();
  for (int tab = kEquipList; tab <= kFragment; ++tab) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(kTabImages[tab].normal, kTabImages[tab].selected);
    // OnMenuItem reads the chosen tab back from this tag.
    item->setTag(tab);
    bindItemTap(item, this, &EquipLayer::OnMenuItem);
    m_pTabs[tab] = item;
    items->addObject(item);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_nScrollPriority = kPanelScrollPriority;
  engine::Sprite* panel = buildMenuPanel(config, items, false, true);
  if (panel) {
    m_pMenuPanel = panel;
    Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
    addChild(panel);
  }
  // Needs m_pTabs filled by the loop above: the refresh gives the current tab its own images and
  // the guide step points at one of the items.
  MenuItemRefresh();
  guideAfterMenu();
}

void EquipLayer::guideAfterMenu() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  engine::MenuItemImage* target = m_pTabs[kDecompose];
  // The guide is matched by type alone, whatever step it has reached; the step handed on is then
  // fixed at kDecomposeGuideStep.
  if (running.guideType != kDecomposeGuide || !target) return;
  GuideDate next = guideArrowStep(running, target, engine::Point(1, 0));
  next.step = kDecomposeGuideStep;
  guide->GuideReset(this, target, next, true);
}

engine::MenuItemImage* EquipLayer::tabItem(int tab) const {
  return tab >= kEquipList && tab <= kFragment ? m_pTabs[tab] : nullptr;
}

void EquipLayer::OnMenuItem(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // A tap on the current tab ends here, so its page is not rebuilt and keeps its state.
  if (!item || item->getTag() == m_nTab) return;
  m_nTab = item->getTag();
  MenuItemRefresh();
  AddChildLayer();
}

// Shows the current tab by swapping image pairs: with m_nTab at kDecompose, that item gets
// decompose3 and decompose4 while the other two return to their plain pair. Items not built yet
// are skipped.
void EquipLayer::MenuItemRefresh() {
  for (int tab = kEquipList; tab <= kFragment; ++tab) {
    engine::MenuItemImage* item = m_pTabs[tab];
    if (!item) continue;
    const bool current = tab == m_nTab;
    item->setNormalImage(engine::Sprite::create(current ? kTabImages[tab].currentNormal : kTabImages[tab].normal));
    item->setSelectedImage(
        engine::Sprite::create(current ? kTabImages[tab].currentSelected : kTabImages[tab].selected));
  }
  refreshRedPoint();
}

void EquipLayer::refreshRedPoint() {
  // The calculation comes before the look at shopAffordable, so that the red point follows the
  // present holdings and not an earlier count.
  calculateShopExchangeAvailable(kFragmentExchange);
  const auto& affordable = GameState::current().shopAffordable;
  const auto shop = affordable.find(kFragmentExchange);
  bool any = false;
  // One entry above zero is enough: counts of 0, 0 and 2 push the cue, while 0 and 0, or no record
  // for this exchange, push nothing. The tab's cue display is refreshed in either case.
  if (shop != affordable.end())
    for (const auto& entry : shop->second) any = any || entry.second > 0;
  if (any) gameCues().PushCue(true, kFragmentCue, 1, -1, false);
  if (m_pTabs[kFragment]) gameCues().RefreshCueUI(m_pTabs[kFragment], kFragmentCue, kCueAnchor, -1, kCueScale);
}

// -- EquipTabLayer

EquipTabLayer* EquipTabLayer::instance = nullptr;

EquipTabLayer* EquipTabLayer::create(const DataContract::EquipmentInfo& equipment,
                                     const DataContract::CreatureBaseInfo* creature, int viewType,
                                     engine::Node* source) {
  return engine::createAutoreleasedWith<EquipTabLayer>(
      [&](EquipTabLayer* panel) { return panel->init(equipment, creature, viewType, source); });
}

EquipTabLayer::~EquipTabLayer() {
  // The comparison matters when a newer panel has taken over `instance`: the older one going away
  // must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

bool EquipTabLayer::init(const DataContract::EquipmentInfo& equipment, const DataContract::CreatureBaseInfo* creature,
                         int viewType, engine::Node* source) {
  if (!engine::Layer::init()) return false;
  instance = this;
  m_equipment.CopyFrom(equipment);
  m_bHasCreature = creature != nullptr;
  if (creature) m_creature.CopyFrom(*creature);
  // Remembers the place of the piece on the wearer, because the piece's id no longer finds it once
  // another piece has been put there. Without a creature m_creature is empty and the loop does not
  // run.
  for (int i = 0; i < m_creature.equip_size(); ++i)
    if (m_creature.equip(i).id() == m_equipment.id()) m_nSlot = i;
  m_nViewType = viewType;
  const engine::Size size = getContentSize();
  const engine::Point centre(size.width / 2, size.height / 2);
  if (engine::Scene* running = runningScene()) {
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      backdrop->setPosition(centre);
      addChild(backdrop, -1);
    }
  }
  // The zoom from the source node runs when the guide type is -1; with any other type the panel
  // opens in place.
  if (source && areaLinks().guide()->getCurGuideType() == -1) {
    if (engine::FiniteTimeAction* zoom = AmplifyAction(this, source, kZoomDuration)) runAction(zoom);
  }
  // Taken back by onClose, or by onChangeEquip while the pick list is in charge.
  BlockingLayerHelper::addTemporaryBlockingLayer();
  m_pPanel = ConfigurableNode::create(size, kPanelLayout, nullptr);
  if (!m_pPanel) return false;
  m_pPanel->setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_pPanel->setPosition(centre);
  addChild(m_pPanel);
  bindItemTap(m_pPanel->findControl<engine::MenuItem>("property"), this, &EquipTabLayer::onShowPropertyEquipTab);
  bindItemTap(m_pPanel->findControl<engine::MenuItem>("enhance"), this, &EquipTabLayer::onEnhanceEquipTab);
  bindItemTap(m_pPanel->findControl<engine::MenuItem>("evolution"), this, &EquipTabLayer::onEvoEquipTab);
  addEquipInfoLayer();
  return true;
}

void EquipTabLayer::onEnter() {
  engine::Layer::onEnter();
  // The tip check is handed over as the callback of the fly-out, so m_nTip is read at that point
  // and may still be set after create has returned.
  runFlyOutAction(m_pPanel, 0, engine::CallFunc::create(this, callfunc_selector(EquipTabLayer::startTipCheckCallBack)));
}

void EquipTabLayer::startTipCheckCallBack() {
  // The tip number chooses the tab through two ranges, one for enhancement and one for evolution;
  // a number in neither, such as -1, shows no pointer.
  const char* target = m_nTip >= kFirstEnhanceTip && m_nTip <= kLastEnhanceTip ? "enhance"
                       : m_nTip >= kFirstEvolveTip && m_nTip <= kLastEvolveTip ? "evolution"
                                                                               : nullptr;
  engine::Node* item = target && m_pPanel ? m_pPanel->findControl(target) : nullptr;
  if (!item) return;
  // Drops a pointer left from an earlier check, so that at most one circles on the panel.
  removeTipParticle();
  m_pTipParticle = startTipPointer(this, item, hubTipPoints().start, kTipCentreShift);
}

void EquipTabLayer::removeTipParticle() {
  if (m_pTipParticle) m_pTipParticle->removeFromParentAndCleanup(true);
  m_pTipParticle = nullptr;
}

void EquipTabLayer::onExit() {
  if (instance == this) instance = nullptr;
  engine::Layer::onExit();
}

// The node of the tab now shown, or null when the holder is missing or empty. The next showTab
// removes it, so the result must not be kept across a tab change.
engine::Node* EquipTabLayer::tabContent() const {
  engine::Node* holder = m_pPanel ? m_pPanel->findControl("equiptNode") : nullptr;
  return holder && holder->getChildrenCount() ? holder->getChildren().front() : nullptr;
}

// Marks the tab's button and replaces the content of the holder. The former tab is removed even
// when `layer` is null, which leaves the holder empty with m_nShownTab already changed. The order
// of `names` must match kProperty to kEvolution, since the tab number indexes it.
void EquipTabLayer::showTab(int tab, engine::Node* layer, ConfigurableNode* tabLayout) {
  const char* names[] = {"property", "enhance", "evolution"};
  for (int t = kProperty; t <= kEvolution; ++t) {
    if (auto* item = m_pPanel->findControl<engine::MenuItem>(names[t])) {
      if (t == tab)
        item->selected();
      else
        item->unselected();
    }
  }
  engine::Node* holder = m_pPanel->findControl("equiptNode");
  if (!holder) return;
  holder->removeAllChildren();
  m_nShownTab = tab;
  if (!layer) return;
  // Engine layers ignore their anchor point when placed; without this line the centre position
  // would be taken for the lower left corner.
  layer->ignoreAnchorPointForPosition(false);
  layer->setAnchorPoint(engine::Point(0.5f, 0.5f));
  layer->setPosition(engine::Point(holder->getContentSize().width / 2, holder->getContentSize().height / 2));
  holder->addChild(layer);
  // The tab's close button closes the whole panel.
  if (tabLayout) bindItemTap(tabLayout->findControl<engine::MenuItem>("closeItem"), this, &EquipTabLayer::onClose);
}

// Finds the wearer by id, the hero first and then the pets, so that a user info read again from
// the server shows through. The panel's own copy is the fallback when the id is not found. The
// result points into the user info or into this panel, so ask again after either changes instead
// of keeping it.
const DataContract::CreatureBaseInfo* EquipTabLayer::creature() const {
  if (!m_bHasCreature) return nullptr;
  // A creature without an Id is no one the user info could hold.
  if (m_creature.id() == 0) return &m_creature;
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  if (user.heroinfo().id() == m_creature.id()) return &user.heroinfo();
  for (const auto& pet : user.petinfo())
    if (pet.id() == m_creature.id()) return &pet;
  return &m_creature;
}

// The two steps depend on their order. Suppose piece 3001 in slot 2 was exchanged for 3005: the
// first step copies 3005 from the slot, and the second then looks for 3005 in the equipment list.
// The other way round, the list's data for 3001 would be read and then overwritten by the slot's
// entry. A slot whose type id is 0 is passed over, and the panel keeps the piece it had.
void EquipTabLayer::syncEquipment() {
  // The slot's entry now: a change in the pick list put another piece there.
  const DataContract::CreatureBaseInfo* wearer = creature();
  if (wearer && m_nSlot >= 0 && m_nSlot < wearer->equip_size() && wearer->equip(m_nSlot).typeid_() != 0)
    m_equipment.CopyFrom(wearer->equip(m_nSlot));
  // The tabs change the piece in CGamePlay's equipment list (gems, levels,
  // evolution): each tab starts from what the list holds now.
  for (const auto& piece : CGamePlay::getInstance()->m_equipments.equips())
    if (piece.id() == m_equipment.id()) stuffEquipmentInfo(m_equipment, piece);
}

void EquipTabLayer::addEquipInfoLayer() {
  syncEquipment();
  // Created without a backdrop or source node, since the panel around it has its own backdrop and
  // opening zoom.
  EquipInfoLayer* info = EquipInfoLayer::create(m_equipment, creature(), kInsidePanelView, false, nullptr, false);
  showTab(kProperty, info, info ? info->layout() : nullptr);
  if (info && info->layout())
    bindItemTap(info->layout()->findControl<engine::MenuItem>("changeEquipItem"), this, &EquipTabLayer::onChangeEquip);
  // Comes after showTab so that the arrow is set up once the property tab is in place.
  guideAfterPropertyTab();
}

void EquipTabLayer::guideAfterPropertyTab() {
  GuideService* guide = areaLinks().guide();
  const GuideDate& running = guide->getCurGuideDate();
  // Acts at step 34 alone. With guide 1001 the arrow goes to "enhance" and the step becomes 35;
  // guide 1011 does the same with "evolution", and other guides are left as they are.
  if (running.step != kGuideStepPanel) return;
  const char* target = running.guideType == kEnhanceGuide  ? "enhance"
                       : running.guideType == kEvolveGuide ? "evolution"
                                                           : nullptr;
  engine::Node* item = target ? m_pPanel->findControl(target) : nullptr;
  if (!item) return;
  GuideDate next = guideArrowStep(running, item, engine::Point(0, 1));
  next.step = kGuideStepPanel + 1;
  guide->GuideReset(runningScene(), item, next, true);
}

void EquipTabLayer::onShowPropertyEquipTab(engine::Object*) { addEquipInfoLayer(); }

void EquipTabLayer::onEnhanceEquipTab(engine::Object*) {
  // The tip counts as followed when its pointer is on display and leads to this tab. A tap before
  // the fly-out has ended finds no pointer and leaves m_nTip, so the pointer still appears
  // afterwards; a tip for evolution is not touched.
  if (m_nTip >= kFirstEnhanceTip && m_nTip <= kLastEnhanceTip && m_pTipParticle) {
    removeTipParticle();
    m_nTip = -1;
  }
  syncEquipment();
  EquipEnhanceLayer* tab = EquipEnhanceLayer::create(m_equipment, creature(), false, false);
  showTab(kEnhance, tab, tab ? tab->layout() : nullptr);
}

void EquipTabLayer::onEvoEquipTab(engine::Object*) {
  if (m_nTip >= kFirstEvolveTip && m_nTip <= kLastEvolveTip && m_pTipParticle) {
    removeTipParticle();
    m_nTip = -1;
  }
  syncEquipment();
  EquipEvolutionLayer* tab = EquipEvolutionLayer::create(m_equipment, creature(), false, false);
  showTab(kEvolution, tab, tab ? tab->layout() : nullptr);
}

void EquipTabLayer::onChangeEquip(engine::Object*) {
  removeTipParticle();
  m_nTip = -1;
  syncEquipment();
  const DataContract::CreatureBaseInfo* wearer = creature();
  // The slot is looked up again by the id of the piece just synchronised. It selects the pick
  // list: slot 0 gives type 2, slot 3 gives type 5. A piece the wearer does not have on, or a
  // panel without a parent, opens no list.
  int slot = -1;
  for (int i = 0; wearer && i < wearer->equip_size(); ++i)
    if (wearer->equip(i).id() == m_equipment.id()) slot = i;
  if (slot < 0 || !getParent()) return;
  // The list becomes a sibling of this panel, not a child, so the panel stays alive beneath it and
  // can be told when the change is done.
  if (TemplateListView* list = TemplateListView::create(wearer, kEquipPickListBase + slot, false))
    getParent()->addChild(list);
  BlockingLayerHelper().removeTemporaryBlockingLayer();
}

void EquipTabLayer::onClose(engine::Object*) {
  removeTipParticle();
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  // Removal comes last because it may release the panel; no member may be touched after it.
  removeFromParent();
}

void EquipTabLayer::changeEquipFinished() {
  ++m_nChangesFinished;
  // Restores the blocking layer that onChangeEquip took away when it opened the pick list.
  BlockingLayerHelper::addTemporaryBlockingLayer();
  // The rebuild reads the remembered slot again, and that is how the newly chosen piece reaches
  // the panel without being passed in.
  addEquipInfoLayer();
}
