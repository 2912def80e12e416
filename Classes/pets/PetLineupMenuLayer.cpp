/*
 * Builds the button panel beside a lineup and opens the screens its buttons lead to. The selected
 * slot and flags of the lineup decide which buttons exist; refreshMenuPanel rebuilds them from
 * scratch, then refreshBtns sets their state from the game tables and player data. Tap handlers
 * read the shown creature from the lineup at the moment of the tap, so nothing about it is cached
 * here. The button pointers are shared state: null means the current slot has no such button, and
 * the code that uses them tests for that.
 */
#include "PetLineupMenuLayer.h"

#include <string>
#include <utility>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "Layout.h"
#include "LineupRules.h"
#include "TipPointer.h"
#include "MenuItemRope.h"
#include "MenuPanel.h"
#include "NoticeLayer.h"
#include "PetLineupLayer.h"
#include "PetScreens.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "UpgradeRules.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "views/ScrollView.h"

namespace {

constexpr int kOperationTag = 2;
constexpr int kUpgradeScreen = 1025;
constexpr int kEvolutionScreen = 1021;
constexpr int kStuntmanAskText = 23002;
constexpr int kDialogZ = 10000;
// This tag and the next serve only the guide step that looks up a control inside the finished
// panel. They have to match the tags set there, or the lookup gives null and the step is skipped.
constexpr int kPanelScrollTag = 101;
constexpr int kHomeButtonTag = 121;
// The rope: its picture's insets and the item's size.
const engine::Rect kRopeInsets(40, 0, 15, 15);
const engine::Size kRopeSize(96, 130);

// A null disabled picture selects the two-picture overload, so null never reaches create as a file
// name.
engine::MenuItemImage* button(const char* normal, const char* selected, const char* disabled) {
  return disabled ? engine::MenuItemImage::create(normal, selected, disabled)
                  : engine::MenuItemImage::create(normal, selected);
}

// The layer must not be null; callers check it first. The screen id is written to Global here,
// before the caller pushes the scene.
engine::Scene* operationScene(engine::Layer* layer, int screen) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer, 0, kOperationTag);
  NoticeLayer::AddTo(scene);
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = screen;
  return scene;
}

// The guide link is a callable that may be unset; both that and a null result mean there is no
// guide.
GuideService* runningGuide() { return areaLinks().guide ? areaLinks().guide() : nullptr; }

// The stuntman as the player state remembers it, or as the user info names it.
bool isStuntman(uint64_t id) {
  // A match in either record is enough. Zero is ruled out first because setStuntman is given 0 to
  // clear the choice, so a creature with id 0 would otherwise match an empty record.
  const CGamePlay* play = CGamePlay::getInstance();
  return id != 0 && (id == play->m_nStuntman || id == play->m_userInfo.stuntman());
}

}  // namespace

PetLineupMenuLayer* PetLineupMenuLayer::create(PetLineupLayer* lineup) {
  return engine::createAutoreleasedWith<PetLineupMenuLayer>(
      [lineup](PetLineupMenuLayer* layer) { return layer->init(lineup); });
}

PetLineupMenuLayer::~PetLineupMenuLayer() = default;

bool PetLineupMenuLayer::init(PetLineupLayer* lineup) {
  // A null lineup is refused here because the other methods dereference m_pLineup without a test.
  if (!engine::Layer::init() || !lineup) return false;
  m_pLineup = lineup;
  // The size has to be set before the panel is built, since the panel is laid out against this
  // layer's top right corner.
  setContentSize(lineup->getContentSize());
  refreshMenuPanel();
  return true;
}

void PetLineupMenuLayer::refreshMenuPanel() {
  MenuPanelConfig config;
  config.resetPannelConfig();
  if (m_pPanel) m_pPanel->removeFromParentAndCleanup(true);
  m_pPanel = nullptr;
  // These pointed into the panel just removed. Clearing them before the slot is examined keeps a
  // button of the previous slot from being tagged, added or refreshed again.
  m_pUpgrade = m_pEvolution = m_pStuntman = m_pFoster = nullptr;
  m_pRope = nullptr;

  const int slot = m_pLineup->selectedSlot();
  const int flags = m_pLineup->flags();
  engine::Array* extras = engine::Array::create();
  if (slot == lineup::kCompanionPage) {
    auto* encyclopedia = button("CommonRes/encyclopedia_normal.png", "CommonRes/encyclopedia_seleect.png", nullptr);
    bindTap(encyclopedia, this, &PetLineupMenuLayer::onEncyclopedia);
    if (encyclopedia) extras->addObject(encyclopedia);
  } else if (slot >= 1 && slot <= lineup::kLastLineupSlot && !(flags & lineup::kFlagNotOwn)) {
    // Upgrade and evolution carry a third picture because the refresh methods can disable them;
    // foster and stuntman are not disabled here and do with two.
    m_pUpgrade = button("petlayer/upGrade_1.png", "petlayer/upGrade_2.png", "petlayer/upGrade_3.png");
    bindTap(m_pUpgrade, this, &PetLineupMenuLayer::onPetUpgrade);
    m_pEvolution = button("petlayer/evolution_1.png", "petlayer/evolution_2.png", "petlayer/evolution_3.png");
    bindTap(m_pEvolution, this, &PetLineupMenuLayer::onPetEvolution);
    m_pFoster = button("petlayer/foster_1.png", "petlayer/foster_2.png", nullptr);
    bindTap(m_pFoster, this, &PetLineupMenuLayer::onFoster);
    m_pStuntman = button("petlayer/stuntman_1.png", "petlayer/stuntman_2.png", nullptr);
    bindTap(m_pStuntman, this, &PetLineupMenuLayer::onSetStuntman);
  } else if (slot == lineup::kHeroSlot) {
    // The hero shares m_pEvolution with the pets but has another handler and another table, so
    // refreshBtns must choose the refresh method by slot.
    m_pEvolution = button("petlayer/evolution_1.png", "petlayer/evolution_2.png", "petlayer/evolution_3.png");
    bindTap(m_pEvolution, this, &PetLineupMenuLayer::onHeroEvolution);
    m_pFoster = button("petlayer/foster_1.png", "petlayer/foster_2.png", nullptr);
    bindTap(m_pFoster, this, &PetLineupMenuLayer::onFoster);
    const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_pLineup->shownCreature().typeid_()));
    // An OtherProfessionId of -1 means there is nothing to change to, so no rope is made; a
    // missing row has the same effect.
    if (row && row->OtherProfessionId != -1) {
      // The rope hangs in the lineup's own tree: a target it retained would
      // keep the lineup (and so itself) alive for ever once the screen goes.
      m_pRope = MenuItemRope::create();
      bindTap(m_pRope, m_pLineup, &PetLineupLayer::onChangeSuit);
      if (m_pRope) {
        m_pRope->setZOrder(-1);
        if (m_pLineup->layout()) m_pRope->setRenderTarget(m_pLineup->layout()->findControl("infoBg"));
        engine::Scale9Sprite* rope = engine::Scale9Sprite::create(kRopeInsets, "CharacterMainLayer/rope.png");
        if (rope) m_pRope->setRope(rope, kRopeSize);
      }
    }
  }
  // Built after the branches so that it sees the final pointers; null entries are skipped. Its
  // order is the order in which the buttons join the panel, with the untagged rope after them.
  const std::pair<engine::MenuItemImage*, int> tagged[] = {
      {m_pUpgrade, kUpgradeTag}, {m_pEvolution, kEvolutionTag}, {m_pFoster, kFosterTag}, {m_pStuntman, kStuntmanTag}};
  for (const auto& [item, tag] : tagged)
    if (item) {
      item->setTag(tag);
      extras->addObject(item);
    }
  if (m_pRope) extras->addObject(m_pRope);

  engine::Sprite* panel = buildMenuPanel(config, extras, false, false);
  if (!panel) return;
  Layout(panel, kAnchorTopRight, this, kAnchorTopRight, engine::Point(0, 0), true);
  addChild(panel);
  m_pPanel = panel;
  // New buttons know nothing of levels or table rows, so their state is worked out again after
  // each rebuild.
  refreshBtns();

  // The panel's guide steps.
  GuideService* guide = runningGuide();
  if (!guide || guide->getCurGuideType() == -1) return;
  // The edits below go into this local, which takes effect only when it is handed to GuideReset at
  // the end.
  GuideDate date = guide->getCurGuideDate();
  const int type = date.guideType;
  const int step = date.step;
  engine::Node* target = nullptr;
  // Moves step 2 on to step 3, aimed at a control in the panel's scroll container. A failed cast
  // or lookup leaves the target null.
  if (type == 3 && step == 2) {
    auto* scroll = dynamic_cast<engine::ScrollView*>(panel->getChildByTag(kPanelScrollTag));
    engine::Node* container = scroll ? scroll->getContainer() : nullptr;
    target = container ? container->getChildByTag(kHomeButtonTag) : nullptr;
    date.step = 3;
    date.showKind = kGuideShowDialogAndArrow;
    date.dialogIndex = 2;
    date.dialogAlign = kGuideStoredDialogAlign;
  } else if (type == 5 && (step == 4 || step == 5)) {
    // Step 5 is accepted as well as 4 because a rebuild replaces the button: a guide already at 5
    // is aimed at the new one and stays at 5.
    target = m_pEvolution;
    date.step = 5;
    date.showKind = kGuideShowArrow;
  } else if (type == 1030 && (step == 31 || step == 32)) {
    // Works like the evolution step: 31 becomes 32, and 32 stays 32 with the new button as target.
    target = m_pUpgrade;
    date.step = 32;
    date.showKind = kGuideShowDialogAndArrow;
    date.dialogIndex = 0;
    date.dialogAlign = kGuideStoredDialogAlign;
  } else {
    return;
  }
  // Without a target, as when the slot has no such button, the guide keeps its present step.
  if (!target) return;
  // The direction given here and the one stored in arrowDir must agree, or the arrow would be
  // placed for one side and point to another.
  date.arrowPos = ComputeArrowPos(target, engine::Point(1, 0));
  date.arrowDir = engine::Point(1, 0);
  guide->GuideReset(this, target, date, true);
}

void PetLineupMenuLayer::refreshBtns() {
  // In other modes the buttons keep the state they were created with.
  if (m_pLineup->m_nMode != lineup::kOwnLineup) return;
  const int slot = m_pLineup->selectedSlot();
  if (slot == lineup::kCompanionPage) return;
  if (slot == lineup::kHeroSlot) {
    refreshEvolutionBtnForHero();
    return;
  }
  if (lineup::isPlaceholder(m_pLineup->flags())) return;
  refreshUpGradeBtn();
  refreshEvolutionBtnForPet();
  refreshStuntmanBtn();
}

void PetLineupMenuLayer::refreshUpGradeBtn() {
  if (!m_pUpgrade) return;
  const DataContract::CreatureBaseInfo& pet = m_pLineup->shownCreature();
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  const int hero = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level());
  // The cap depends on the hero's level and the pet's MaxLevel. If it comes to 30, a pet at 29 can
  // be upgraded and one at 30 cannot. A pet without a table row is disabled too.
  m_pUpgrade->setEnabled(row && static_cast<int>(pet.level()) < petupgrade::levelCap(hero, row->MaxLevel));
}

void PetLineupMenuLayer::refreshEvolutionBtnForPet() {
  if (!m_pEvolution) return;
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_pLineup->shownCreature().typeid_()));
  // A ReqId of -1 marks a pet with no evolution, which disables the button just as a missing row
  // does.
  m_pEvolution->setEnabled(row && row->ReqId != -1);
}

void PetLineupMenuLayer::refreshEvolutionBtnForHero() {
  if (!m_pEvolution) return;
  // The hero's type comes from the player's user info here, not from the creature the lineup
  // shows.
  const auto* row = findRow(GameTables::current().playerExp,
                            static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().typeid_()));
  m_pEvolution->setEnabled(row && row->NextId != -1);
}

void PetLineupMenuLayer::refreshStuntmanBtn() {
  if (!m_pStuntman) return;
  const bool stuntman = isStuntman(m_pLineup->shownCreature().id());
  // One button serves both directions: its pictures offer to unset when the shown creature is the
  // stuntman, and to set otherwise.
  m_pStuntman->setNormalImage(
      engine::Sprite::create(stuntman ? "petlayer/unset_stuntman_1.png" : "petlayer/stuntman_1.png"));
  m_pStuntman->setSelectedImage(
      engine::Sprite::create(stuntman ? "petlayer/unset_stuntman_2.png" : "petlayer/stuntman_2.png"));
}

void PetLineupMenuLayer::onPetUpgrade(engine::Object*) {
  postTipButtonClicked(lineup::kNextUpgrade);
  PetUpGradeLayer* layer = PetUpGradeLayer::create();
  if (!layer) return;
  engine::Scene* scene = operationScene(layer, kUpgradeScreen);
  // The selection is made before the push, so the layer already has its pet when the scene starts
  // running.
  layer->SetSelection(m_pLineup->shownCreature().id());
  engine::Director::sharedDirector()->pushScene(scene);
  // Keeps another tap from pushing a second upgrade screen. The next refreshUpGradeBtn decides the
  // state afresh from the pet's level.
  if (m_pUpgrade) m_pUpgrade->setEnabled(false);
}

void PetLineupMenuLayer::onPetEvolution(engine::Object*) {
  postTipButtonClicked(lineup::kNextEvolution);
  PetEvolutionLayer* layer = PetEvolutionLayer::create();
  if (!layer) return;
  engine::Scene* scene = operationScene(layer, kEvolutionScreen);
  layer->setSelection(m_pLineup->shownCreature().id());
  engine::Director::sharedDirector()->pushScene(scene);
}

void PetLineupMenuLayer::onHeroEvolution(engine::Object*) {
  postTipButtonClicked(lineup::kNextEvolution);
  PetEvolutionLayer* layer = PetEvolutionLayer::create();
  if (!layer) return;
  engine::Scene* scene = operationScene(layer, kEvolutionScreen);
  // The hero is chosen by this call instead of by a creature id.
  layer->setEvoHero();
  engine::Director::sharedDirector()->pushScene(scene);
  if (m_pEvolution) m_pEvolution->setEnabled(false);
}

void PetLineupMenuLayer::onFoster(engine::Object*) {
  postTipButtonClicked(lineup::kNextFoster);
  // FosterLayer supplies its own scene, so operationScene and its write of the screen id are not
  // involved.
  if (engine::Scene* scene = FosterLayer::scene(m_pLineup->shownCreature()))
    engine::Director::sharedDirector()->pushScene(scene);
}

void PetLineupMenuLayer::onEncyclopedia(engine::Object*) {
  if (engine::Scene* scene = EncyclopediaLayer::scene()) engine::Director::sharedDirector()->pushScene(scene);
}

void PetLineupMenuLayer::onSetStuntman(engine::Object*) {
  const uint64_t id = m_pLineup->shownCreature().id();
  if (isStuntman(id)) {
    // The callback may run after this menu is gone, so it captures a handle and tests it rather
    // than using a bare this.
    engine::NodeHandle<PetLineupMenuLayer> self(this);
    // Zero clears the stuntman. Unsetting goes ahead at once; only setting asks for confirmation
    // first.
    setStuntman(uint64_t{0}, [self] {
      if (PetLineupMenuLayer* menu = self.get()) {
        menu->refreshStuntmanBtn();
        menu->m_pLineup->redrawCreature();
      }
    });
    return;
  }
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  // The text is a temporary that lives until the end of this full expression, so the c_str pointer
  // is good only during the call.
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_CONFIRM, dictionaryText(kStuntmanAskText).c_str(), this,
                                            menu_selector(PetLineupMenuLayer::onRealSetStuntman), engine::Size(),
                                            nullptr, Dialog::kDefaultPriority);
  // The dialog goes on the running scene at a high z order, so it is not confined to this layer.
  if (dialog && running) running->addChild(dialog, kDialogZ);
}

void PetLineupMenuLayer::onRealSetStuntman(engine::Object*) {
  // The id is read when the dialog is confirmed, so it is that of the creature shown at that
  // moment.
  const uint64_t id = m_pLineup->shownCreature().id();
  engine::NodeHandle<PetLineupMenuLayer> self(this);
  // A creature with id 7 sends 7 while neither record names it, and 0 once one does.
  setStuntman(isStuntman(id) ? uint64_t{0} : id, [self] {
    if (PetLineupMenuLayer* menu = self.get()) {
      menu->refreshStuntmanBtn();
      menu->m_pLineup->redrawCreature();
    }
  });
}
