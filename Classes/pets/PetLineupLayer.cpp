/*
 * Draws a team screen, for the player's own lineup, another player's or a single creature, and
 * runs the operations started from it. Each creation path ends in build(), which makes the fixed
 * parts; onEnter then calls refresh(), which draws the portrait bar, the creature or companion
 * page and the detail panel. A new selection goes through chooseShownCreature(), which copies the
 * creature into m_shown, and then refresh(), so the drawing code mostly reads that copy. Server
 * replies change the shared player state or formation record first and then repeat that pair
 * through a weak handle, because the layer may be gone by then. Touches depend on registration
 * order: the layer must stay registered behind its own controls and in front of the screen below,
 * so code that adds menus or pop-ups has to end in coverOwnControls() or keepTouchLast().
 */
#include "PetLineupLayer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "Dialog.h"
#include "DictionaryText.h"
#include "GainItemEffect.h"
#include "LineupOperations.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "PetScreenSupport.h"
#include "PetLayer.h"
#include "PetLineupMenuLayer.h"
#include "DipectLayer.h"
#include "FormationLayer.h"
#include "GameCues.h"
#include "HintBox.h"
#include "GameState.h"
#include "GuideRow.h"
#include "GameTables.h"
#include "Global.h"
#include "LabelAtlas.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PetCell.h"
#include "PetInfoPanel.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "SocialService.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "TipPointer.h"
#include "VisualHelpers.h"
#include "sprite/ParticleSystem.h"
#include "sprite/Scale9Sprite.h"
#include "actions/Action.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/NotificationCenter.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/NodeHandle.h"
#include "sprite/Sprite.h"
#include "touch/TouchDispatcher.h"
#include "text/Label.h"
#include "views/ScrollView.h"
#include "views/TableView.h"

namespace {

constexpr const char* kLayoutFile = "petLayer/petLineup.xml";
constexpr const char* kPowerFont = "fonts/fight_value_font.plist";
constexpr int kEquipSlots = 4;
// One cue number serves all four equipment slots. drawEquipSlots therefore sets or clears it and
// redraws the mark for one slot before it moves on to the next.
constexpr int kEquipCue = 524;
// The pointer circles a point this far above its target's centre.
constexpr float kPointerCentreShift = 5;
// The pick list of an empty equipment slot (list type 2 + slot).
constexpr int kEquipPickListBase = 2;
// The view asked of the equipment panel when a worn piece is tapped; an empty slot opens a pick
// list instead.
constexpr int kEquipTabView = 2;
constexpr int kEmptyEquipText = 2209;  // + slot: the slot's kind
constexpr int kEmptyEquipFontSize = 26;
constexpr int kCompanionLockText = 11067;
constexpr int kMoraleText = 2223;
constexpr int kBuffText = 2224;
// The companion page multiplies the summed morale by this: a morale of 5 is shown as a buff of
// 2.5.
constexpr float kBuffPerMorale = 0.5f;
constexpr int kRingText = 2148;
constexpr int kRingTypesConfig = 2022;
constexpr int kRingBonusConfig = 2023;  // + the ring type's index
constexpr float kZoomSeconds = 0.2f;
constexpr int kZoomBlockerPriority = -999;
constexpr float kCloseInset = 10;
const engine::Color3B kGreyed(128, 128, 128);
constexpr const char* kPetLockEvent = "pet_lock_unlock_event";
// All 64 bits set, so it cannot be confused with 0, which marks an empty companion place.
// onChangePet stores it when the chosen slot is empty, and doChangePet then looks for a free
// position for the newcomer.
constexpr uint64_t kNoPet = static_cast<uint64_t>(-1);
constexpr int kPetPlaceList = 0;  // pick list types
constexpr int kCompanionList = 1;
constexpr int kGainBannerZ = 10007;
constexpr int kRestoreGuide = 1016;
// The other guides that pass through this screen, and their steps here.
constexpr int kDecomposeGuide = 1017;
constexpr int kTyroPetGuide = 3;
// The tyro guide moves from step 0 (the change button) to 1 (the pick list) and then to 2 once the
// arrow stands on a row's button. Each hook checks for its own step, so a redraw does not repeat
// an earlier one.
constexpr int kTyroPetGuideStep = 0;
constexpr int kTyroPickListStep = 1;
constexpr int kGuidePetTypeParam = 5;
constexpr int kTyroPickListDialog = 1;
constexpr int kEnhanceGuide = 1001;
constexpr int kEvolveGuide = 1011;
constexpr int kGemGuide = 1013;
constexpr int kThirdSlotGuide = 1002;
constexpr int kFourthSlotGuide = 1021;
constexpr int kFormationGuide = 1033;
constexpr int kLotteryPetGuide = 1029;
// The feature guides' steps on this screen count from 31. The enhance guide, for example, uses 31
// to 34 here, written below as this constant plus 0 to 3.
constexpr int kFeatureFirstStep = 31;
constexpr int kLotteryPetLastStep = 35;
// Factor for the arrow's x at the first equipment slot: an x of 200 becomes 170, and y is left
// alone.
constexpr float kEquipArrowXScale = 0.85f;
constexpr float kRestoreScrollSeconds = 1;
constexpr int kPartnerLevelConfig = 9202;
constexpr int kPartnerLevelText = 11078;
constexpr int kLimitInTeamText = 2183;
constexpr int kStuntmanLockText = 2126;
constexpr int kCannotRestoreText = 11068;
constexpr int kFriendRequestSentText = 2019;
// Mode 2's hint of the fragments a creature's type is exchanged for.
constexpr int kExchangeHintText = 7182;
constexpr int kExchangeHintFontSize = 18;
const engine::Color3B kExchangeHintColour(222, 79, 20);
constexpr float kExchangeHintStroke = 2;
constexpr float kExchangeHintInset = 20;
// Object ids: pets from 50000, equipment pieces from 20000, items below.
constexpr int kFirstPetObject = 50000;
constexpr int kFirstEquipObject = 20000;

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }
using petscreen::runningGuide;
using petscreen::showServerError;

// The controls of a nested layout; null, and logged by the layout, when the
// file lacks one.
template <class T = engine::Node>
T* find(ConfigurableNode* layout, const std::string& name) {
  // A null layout gives null, so lookups can be nested, as in finding "equip1" inside the layout
  // named "equip", with a single null check at the end.
  return layout ? layout->findControl<T>(name) : nullptr;
}

void showIf(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// Returns the icon it was given, with the text centred on it as a child, so the call can stand
// directly inside setNormalImage. A null icon comes back as null and no label is made.
engine::Node* labelled(engine::Node* icon, const std::string& text, int size) {
  if (!icon) return icon;
  engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
  Layout(label, kAnchorCenter, icon, kAnchorCenter, engine::Point(0, 0), true);
  icon->addChild(label);
  return icon;
}

}  // namespace

// The lineup built last. build() sets it and the destructor clears it; upUserInfoFromNetwork reads
// it when the reply arrives, to redraw whichever lineup exists at that moment rather than the one
// that asked.
PetLineupLayer* PetLineupLayer::m_pPetLineupLayer = nullptr;

// -- creation

PetLineupLayer* PetLineupLayer::create(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode) {
  return engine::createAutoreleasedWith<PetLineupLayer>(
      [&](PetLineupLayer* l) { return l->initWithUser(user, slot, returnTo, mode); });
}

PetLineupLayer* PetLineupLayer::create(const DataContract::CreatureBaseInfo& creature, engine::Node* returnTo,
                                       int flags, int mode) {
  return engine::createAutoreleasedWith<PetLineupLayer>(
      [&](PetLineupLayer* l) { return l->initWithCreature(creature, returnTo, flags, mode); });
}

// Shows a creature that is known only by its type. The record filled here is local, which is fine
// because initWithCreature copies it twice, into the preview and into m_shown.
PetLineupLayer* PetLineupLayer::createWithPetTypeId(int petTypeId, engine::Node* returnTo, int flags, int mode) {
  DataContract::CreatureBaseInfo preview;
  stuffCreatureBaseInfo(preview, petTypeId, 1);
  PetLineupLayer* layer = engine::createAutoreleasedWith<PetLineupLayer>([&](PetLineupLayer* l) {
    // Set before the init call, so the type is already in place while build() runs.
    l->m_nPetTypeId = petTypeId;
    return l->initWithCreature(preview, returnTo, flags, mode);
  });
  return layer;
}

// Wraps a lineup in a scene for the caller to run and notes the screen number. If the layer cannot
// be made the scene still comes back, only empty, so a caller that needs the layer must look for
// the child tagged kSceneTag.
engine::Scene* PetLineupLayer::scene(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode) {
  if (Global* global = Global::sharedGlobal()) global->m_nScreenId = kScreenNumber;
  engine::Scene* scene = engine::Scene::create();
  if (PetLineupLayer* layer = create(user, slot, returnTo, mode)) scene->addChild(layer, 0, kSceneTag);
  return scene;
}

PetLineupLayer::~PetLineupLayer() {
  // Only the layer named there forgets itself: a lineup that opens over
  // another and closes first leaves the newer one reachable.
  if (m_pPetLineupLayer == this) m_pPetLineupLayer = nullptr;
  // Balances the retain in build() for a layer that is destroyed without having passed through
  // onExit. onExit sets the pointer to null after its own release, so the action is not released
  // twice.
  if (m_pZoomIn) m_pZoomIn->release();
}

bool PetLineupLayer::initWithUser(const DataContract::UserInfo& user, int slot, engine::Node* returnTo, int mode) {
  if (!engine::Layer::init()) return false;
  // The player's own lineup reads and writes the player state: its copy
  // would never be read.
  if (mode != lineup::kOwnLineup) m_user = std::make_unique<DataContract::UserInfo>(user);
  // This flag and m_nMode have to be set before user() is called just below: without the flag it
  // returns null, and the mode decides whether it returns the live player state or the copy.
  m_bHasUser = true;
  m_nMode = mode;
  m_pReturnTo = returnTo;
  // The parameter hides the method of the same name, hence the explicit this. For the own lineup
  // the result is the live player state, not the argument.
  DataContract::UserInfo* shown = this->user();
  const int heroLevel = shown->has_heroinfo() ? static_cast<int>(shown->heroinfo().level()) : 0;
  m_nOpenSlots = lineup::openSlots(heroLevel);
  // A slot outside the range from the hero to the companion page falls back to the hero. Whether
  // the slot is already open is not checked here, only in setId.
  m_nSelected = slot >= lineup::kHeroSlot && slot <= lineup::kCompanionPage ? slot : lineup::kHeroSlot;
  chooseShownCreature();
  return build();
}

// Shows one creature with no team around it. m_bHasUser is not set on this path, and the selection
// is 1 so that the drawing code takes its pet branches instead of the hero's.
bool PetLineupLayer::initWithCreature(const DataContract::CreatureBaseInfo& creature, engine::Node* returnTo, int flags,
                                      int mode) {
  if (!engine::Layer::init()) return false;
  m_nSelected = 1;
  // Both copies are taken because the caller's record may be short-lived, as it is in
  // createWithPetTypeId.
  preview().CopyFrom(creature);
  m_shown.CopyFrom(creature);
  m_nFlags = flags;
  m_nKind = flags;
  m_nMode = mode;
  m_pReturnTo = returnTo;
  return build();
}

// Made on first use, since a lineup without empty slots needs no preview. The same record is
// reused for later placeholders, so callers clear or overwrite it.
DataContract::CreatureBaseInfo& PetLineupLayer::preview() {
  if (!m_preview) m_preview = std::make_unique<DataContract::CreatureBaseInfo>();
  return *m_preview;
}

// The one place that decides whose data is drawn. The own lineup returns the shared player state,
// so a server reply written there shows at the next redraw; other teams use the copy taken at
// creation. It is null for a single creature, and callers must check for that.
DataContract::UserInfo* PetLineupLayer::user() {
  if (!m_bHasUser) return nullptr;
  return m_nMode == lineup::kOwnLineup ? &CGamePlay::getInstance()->m_userInfo : m_user.get();
}

// The cast only lets the const version share the choice above, which changes nothing in the layer.
const DataContract::UserInfo* PetLineupLayer::user() const { return const_cast<PetLineupLayer*>(this)->user(); }

bool PetLineupLayer::build() {
  // Set before anything that can fail. If the layout is missing and the layer is dropped, the
  // destructor takes the pointer back.
  m_pPetLineupLayer = this;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);

  // The layer draws from the cached lists; a failed read leaves them as
  // they were.
  if (Global* global = Global::sharedGlobal()) {
    // The mask has to be reset before the read, as that is what makes the cached read ask the
    // server again. The callbacks are empty: the lists are looked up afresh in the shared state
    // each time something is drawn.
    global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    global->GetCachedAllPetsInfo(0, [](const DataContract::PetListMsg&) {});
    global->resetNetMask(DataContract::MASK_EQUIP_LIST);
    global->GetCachedEquipmentList(0, [](const DataContract::EquipmentInfoMsg&) {});
  }

  // The opening zoom runs only with a node to grow from, without the no-zoom flag, with no guide
  // in progress and with no next action waiting. Otherwise the layer stands at full size from the
  // start.
  GuideService* guide = runningGuide();
  const bool guideRuns = guide && guide->getCurGuideType() != -1;
  if (m_pReturnTo && !(m_nFlags & lineup::kFlagNoZoom) && !guideRuns && m_nDeferredCode < 0) {
    // Touches are held back while the layer grows. A blocker that is already on the scene is kept
    // rather than replaced.
    engine::Scene* running = runningScene();
    if (running && !running->getTemporaryBlockingLayer())
      running->setTemporaryBlockingLayer(BlockingLayer::create(kZoomBlockerPriority, nullptr));
    if (engine::ScaleTo* zoom = AmplifyAction(this, m_pReturnTo, kZoomSeconds)) {
      m_pZoomIn = zoom;
      // Retained beyond its run because onClose plays it in reverse. onExit or the destructor
      // gives it back.
      m_pZoomIn->retain();
      // The blocker goes when the zoom has finished. That step runs only if the sequence is left
      // to end, so code that stops the layer's actions must remove the blocker itself, as
      // doNextAction does.
      runAction(engine::Sequence::create(
          zoom, engine::CallFunc::create([] { BlockingLayerHelper().removeTemporaryBlockingLayer(); }), nullptr));
    }
  }

  m_pLayout = ConfigurableNode::create(getContentSize(), kLayoutFile);
  // The layer cannot be used without its layout, so creation fails here. Single controls missing
  // from the file are tolerated: the lookups return null and the callers skip them.
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0, 0));
  m_pLayout->setPosition(engine::Point(0, 0));
  addChild(m_pLayout);
  m_pTeamBar = find<ConfigurableNode>(m_pLayout, "teamBar");
  // The detail panel scrolls at the layer's own priority: the layer claims
  // every touch there, after the view (keepTouchLast).
  if (auto* scroll = find<engine::ScrollView>(m_pLayout, "scroll")) scroll->setTouchPriority(kTouchPriority);

  // The own lineup gets the side menu and the other modes a close button, never both. m_pCloseItem
  // and m_pCloseMenu are therefore set only outside the own lineup, and m_pMenuPanel only inside
  // it.
  if (m_nMode == lineup::kOwnLineup) {
    m_pMenuPanel = PetLineupMenuLayer::create(this);
    if (m_pMenuPanel) addChild(m_pMenuPanel, 2, kMenuPanelTag);
  } else {
    auto* close = engine::MenuItemImage::create("FightResultLayer/BtnClose1.png", "FightResultLayer/BtnClose2.png");
    bindTap(close, this, &PetLineupLayer::onCloseButton);
    m_pCloseItem = close;
    m_pCloseMenu = engine::Menu::create();
    // With the menu at the layer's origin, positions laid out against the layer also hold for the
    // menu's children.
    m_pCloseMenu->setPosition(engine::Point(0, 0));
    if (close) {
      Layout(close, kAnchorBottomRight, this, kAnchorBottomRight, engine::Point(kCloseInset, kCloseInset), true);
      m_pCloseMenu->addChild(close);
    }
    // The add-friend button is offered only for a stranger: a hero id equal to the player's own,
    // or found in the friend list, leaves it out. The check is made once, at creation.
    if (m_nMode == lineup::kOtherTeam && user()) {
      const uint64_t heroId = user()->heroinfo().id();
      bool known = heroId == CGamePlay::getInstance()->m_userInfo.heroinfo().id();
      for (const auto& f : socialService().friendList().info())
        if (f.heroinfo().id() == heroId) known = true;
      if (!known) {
        auto* add = engine::MenuItemImage::create("social_layer/btnAddFriend.png", "social_layer/btnAddFriend2.png");
        bindTap(add, this, &PetLineupLayer::onBtnAddFriend);
        if (add) {
          Layout(add, kAnchorTopRight, this, kAnchorTopRight, engine::Point(kCloseInset, kCloseInset), true);
          m_pCloseMenu->addChild(add);
        }
      }
    }
    addChild(m_pCloseMenu, 2);
  }

  // From the creature detail mode upwards there is no team to choose from. Hiding the bar would
  // still leave its space, so its size is also set to zero height and the layout is worked out
  // again.
  if (m_nMode >= lineup::kCreatureDetail) {
    showIf(m_pTeamBar, false);
    m_pLayout->setVar("teamBar.size", "[infoBg.width],0");
    m_pLayout->refresh();
  }
  if (m_nMode == lineup::kCreatureDetail) addExchangeHint();
  return true;
}

// Finds the first exchange that yields the shown type and writes its price in the corner. With an
// offer of pet 50005 for ten fragments, the text is filled with 10 and that pet's name. Only the
// first cost entry of the row is used.
void PetLineupLayer::addExchangeHint() {
  const GameTables& t = GameTables::current();
  if (!t.exchanges) return;
  const int type = static_cast<int>(m_shown.typeid_());
  for (const auto& [id, row] : t.exchanges->records) {
    if (!row || row->ObjectId != type) continue;
    const auto& cost = row->ExchangeConfig[0];
    // The table holds the count as text. Text that is no number gives 0, and the check below then
    // shows no hint.
    const int count = std::atoi(cost.Count.c_str());
    engine::Node* corner = find(m_pLayout, "leftBg");
    // The first matching row settles it: when its cost is unusable the search ends here and no
    // later row is tried.
    if (cost.Id <= 0 || count <= 0 || !corner) return;
    std::string name;
    // The ranges are tested from the highest down, because a pet's id is also above the first
    // equipment id: 50001 must be caught here and not by the next branch. If the row is missing
    // the name stays empty.
    if (type >= kFirstPetObject) {
      if (const auto* pet = findRow(t.pets, type)) name = pet->Name;
    } else if (type >= kFirstEquipObject) {
      if (const auto* piece = findRow(t.equips, type)) name = piece->Name;
    } else if (const auto* item = findRow(t.items, type)) {
      name = item->Name;
    }
    engine::FontDefinition font;
    font.m_fontName = getDefaultFont();
    font.m_fontSize = kExchangeHintFontSize;
    font.m_fontFillColor = kExchangeHintColour;
    font.m_stroke.m_strokeEnabled = true;
    font.m_stroke.m_strokeColor = engine::Color3B(0, 0, 0);
    font.m_stroke.m_strokeSize = kExchangeHintStroke;
    engine::LabelTTF* label = engine::LabelTTF::createWithFontDefinition(
        formatDictionaryText(kExchangeHintText, {count, name}).c_str(), font);
    if (!label) return;
    Layout(label, kAnchorBottomLeft, corner, kAnchorBottomLeft, engine::Point(kExchangeHintInset, kExchangeHintInset),
           true);
    corner->addChild(label, 0, kExchangeHintTag);
    return;
  }
}

// -- stage and input

void PetLineupLayer::onEnter() {
  // The base call comes first because it enters the children, whose menus then register for
  // touches ahead of this layer.
  engine::Layer::onEnter();
  // Runs on each frame, since a pop-up can close itself, and rows or controls can appear later,
  // without calling back here.
  schedule(schedule_selector(PetLineupLayer::coverOwnControls));
  // The layer claims every touch at the menus' priority, so it registers
  // after its own menus (entered with its children), which come first.
  setTouchEnabled(true);
  setKeypadEnabled(true);
  // The first drawing of the creature happens here, not in build(). It also runs when the layer
  // comes back on stage, so changes made on another screen are picked up.
  refresh();
  engine::NotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(PetLineupLayer::onTipButtonClicked), kTipButtonClicked, nullptr);
  PetLineupLayerGuideOnEnter();
}

void PetLineupLayer::onExit() {
  // The per-frame check stops before the controls below are switched on again; left running, it
  // could cover them once more.
  unschedule(schedule_selector(PetLineupLayer::coverOwnControls));
  setTouchEnabled(false);
  // Without this the screen underneath would keep its menus and layers switched off after the
  // lineup has gone.
  uncoverControlsBelow();
  engine::NotificationCenter::sharedNotificationCenter()->removeObserver(this, kTipButtonClicked);
  // Once the layer has left the stage the zoom is not played backwards any more: a later onClose
  // finds no action and removes the layer at once.
  if (m_pZoomIn) {
    m_pZoomIn->release();
    m_pZoomIn = nullptr;
  }
  engine::Layer::onExit();
}

bool PetLineupLayer::ccTouchBegan(engine::Touch*, engine::Event*) {
  // Under a pop-up the touch goes on to the pop-up's controls, some of
  // which register after this layer (rows built when their data comes):
  // the lineup's own are switched off meanwhile (coverOwnControls).
  return !popupOpen();
}

void PetLineupLayer::keyBackClicked() { backKeyClick(); }

// -- selection

void PetLineupLayer::chooseShownCreature() {
  // The placeholder flags are dropped before the choice, or a filled slot chosen after an empty
  // one would still be drawn as empty. m_nKind is kept equal to the flags here and again at the
  // end.
  m_nFlags &= ~lineup::kPlaceholderFlags;
  m_nKind = m_nFlags;
  DataContract::UserInfo* shown = user();
  // Without a team m_shown stays as it was set at creation.
  if (!shown) return;
  if (m_nSelected == lineup::kHeroSlot) {
    m_shown.CopyFrom(*shown->mutable_heroinfo());
    return;
  }
  // The companion page is no creature, so m_shown keeps the one shown before it.
  if (m_nSelected < 1 || m_nSelected > lineup::kLastLineupSlot) return;
  // Slots count from 1 and the pets from 0, with the hero at slot 0: slot 2 shows petinfo(1).
  if (lineup::petInLineup(*shown, m_nSelected - 1)) {
    m_shown.CopyFrom(shown->petinfo(m_nSelected - 1));
    return;
  }
  DataContract::CreatureBaseInfo& placeholder = preview();
  // The record is shared by all the empty slots and may still hold an earlier creature, so it is
  // emptied before it is filled from the configured placeholder pet.
  placeholder.Clear();
  stuffCreatureBaseInfo(placeholder, lineup::configInt(lineup::kPlaceholderPetConfig), 1);
  m_shown.CopyFrom(placeholder);
  // The flags tell the drawing and onChangePet that this creature stands for an empty slot and
  // that its id must not be taken for a real pet's.
  m_nFlags |= lineup::kPlaceholderFlags;
  m_nKind = m_nFlags;
}

// Portraits and arrows both come through here, so one rule decides which slots can be reached. A
// refused slot changes nothing and draws nothing.
void PetLineupLayer::setId(int slot) {
  const int next = lineup::selectSlot(m_nSelected, slot, m_nOpenSlots);
  if (next == lineup::kNoSlot) return;
  m_nSelected = next;
  chooseShownCreature();
  refresh();
}

void PetLineupLayer::onEffigy(engine::Object* sender) {
  // The tag is the slot number that drawLineupBar wrote on the portrait.
  if (auto* item = dynamic_cast<engine::Node*>(sender)) setId(item->getTag());
}

void PetLineupLayer::onShowLeft(engine::Object*) { setId(lineup::leftArrow(m_nSelected)); }

void PetLineupLayer::onShowRight(engine::Object*) { setId(lineup::rightArrow(m_nSelected)); }

// -- drawing

void PetLineupLayer::refresh() {
  // Safe to repeat, as each part replaces what it drew before. The order at the end matters: the
  // redraw can make new menus or switch old ones on, so with a pop-up open they are covered first,
  // and then the layer registers again behind them.
  if (!m_pLayout) return;
  if (m_nMode <= lineup::kOtherTeam) drawLineupBar();
  if (m_nSelected == lineup::kCompanionPage)
    drawCompanionPage();
  else
    drawCreatureView();
  drawDetailPanel();
  if (auto* menu = dynamic_cast<PetLineupMenuLayer*>(m_pMenuPanel)) menu->refreshMenuPanel();
  coverOwnControls();
  keepTouchLast();
}

// For changes made elsewhere to the player state. m_shown is a copy, so the own lineup has to take
// it again before drawing, or the old values would show; the other modes just redraw.
void PetLineupLayer::refreshShownCreature() {
  if (m_nMode == lineup::kOwnLineup && user()) chooseShownCreature();
  refresh();
}

// A pop-up counts only if it is a direct child of the layer with one of these tags. One added
// under another tag would leave the lineup's controls active beneath it.
bool PetLineupLayer::popupOpen() const {
  return getChildByTag(kPickListTag) || getChildByTag(kPartnerTag) || getChildByTag(kEquipTabTag);
}

void PetLineupLayer::coverOwnControls(float) {
  // Done with or without a pop-up: controls of the screen below can register at any time, and the
  // per-frame call catches them.
  coverControlsBelow();
  if (!popupOpen()) {
    // The usual frame ends here. Without this return the layer would register its touches again on
    // every frame.
    if (m_coveredMenus.empty() && m_coveredViews.empty()) return;
    for (const auto& menu : m_coveredMenus)
      if (engine::Menu* m = menu.alive()) m->setEnabled(true);
    // Only what this method switched off is switched on again. The handles are weak, because a
    // redraw while the pop-up was open may have destroyed some of these controls.
    for (const auto& view : m_coveredViews)
      if (engine::ScrollView* v = view.alive()) v->setTouchEnabled(true);
    m_coveredMenus.clear();
    m_coveredViews.clear();
    keepTouchLast();
    return;
  }
  // The walk starts from the lineup's own parts and not from the layer, since the pop-ups are the
  // layer's children and must stay usable. Roots that do not exist in this mode are null and are
  // skipped.
  std::vector<engine::Node*> open{m_pLayout, m_pMenuPanel, m_pCloseMenu};
  while (!open.empty()) {
    engine::Node* node = open.back();
    open.pop_back();
    if (!node) continue;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
      // Recording only enabled menus lets the walk repeat on each frame: the second pass finds
      // them off and adds nothing. It also keeps a menu that was off for its own reason, such as
      // another team's equipment menu, from being switched on when the pop-up closes.
      if (menu->isEnabled()) {
        menu->setEnabled(false);
        m_coveredMenus.emplace_back(menu);
      }
    } else if (auto* view = dynamic_cast<engine::ScrollView*>(node)) {
      if (view->isTouchEnabled()) {
        view->setTouchEnabled(false);
        m_coveredViews.emplace_back(view);
      }
    }
    for (engine::Node* child : node->getChildren()) open.push_back(child);
  }
}

void PetLineupLayer::coverControlsBelow() {
  // Controls below are taken over only while the layer itself is on stage and takes touches;
  // otherwise nothing would be left to answer a finger.
  if (!isRunning() || !isTouchEnabled()) return;
  engine::TouchDispatcher* dispatcher = engine::Director::sharedDirector()->getTouchDispatcher();
  // Re-registered during a dispatch, the layer joins the list only when
  // the dispatch ends; until then every handler would look to be before it.
  if (!dispatcher || !dispatcher->isRegistered(this)) return;
  for (engine::TouchDelegate* handler : dispatcher->handlers()) {
    // Handlers after this layer do not need covering, as the layer is offered the touch before
    // them. Only the ones ahead of it could take a tap meant for the lineup.
    if (handler == this) break;
    // A handler with a smaller priority number than the layer's is left alone: something placed
    // ahead on purpose, such as a blocker, keeps its touches.
    if (!dispatcher->isTargeted(handler) || dispatcher->priorityOf(handler) < kTouchPriority) continue;
    auto* node = dynamic_cast<engine::Node*>(handler);
    if (!node) continue;
    bool own = false;
    // Walks up the parents; a handler that reaches this layer belongs to the lineup or to one of
    // its pop-ups and is not covered here.
    for (engine::Node* n = node; n && !own; n = n->getParent()) own = n == this;
    if (own) continue;
    // Menus are switched by their enabled state and other layers by their touch state. Two lists
    // are kept so that each one is later restored with the same switch.
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
      if (!menu->isEnabled()) continue;
      menu->setEnabled(false);
      m_coveredMenusBelow.emplace_back(menu);
    } else if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
      if (!layer->isTouchEnabled()) continue;
      layer->setTouchEnabled(false);
      m_coveredLayersBelow.emplace_back(layer);
    }
  }
}

// Restores exactly what was recorded as switched off. A control that was already off beforehand
// stays off, and one that has since been destroyed is skipped by its weak handle.
void PetLineupLayer::uncoverControlsBelow() {
  for (const auto& menu : m_coveredMenusBelow)
    if (engine::Menu* m = menu.alive()) m->setEnabled(true);
  for (const auto& layer : m_coveredLayersBelow)
    if (engine::Layer* l = layer.alive()) l->setTouchEnabled(true);
  m_coveredMenusBelow.clear();
  m_coveredLayersBelow.clear();
}

void PetLineupLayer::keepTouchLast() {
  // The menus drawn again (the side panel, the detail panel) and the pick
  // lists claim touches at this layer's own priority, and of one priority
  // the handler registered first is served first: the layer registers
  // again behind them, or it would swallow every tap meant for them.
  if (!isTouchEnabled() || !isRunning()) return;
  // Turning touches off and on again is what moves the layer to the end of its priority.
  setTouchEnabled(false);
  setTouchEnabled(true);
  // Going to the back can also put the layer behind controls of the screen below at the same
  // priority, so they are covered again straight away.
  coverControlsBelow();
}

// Null for a single creature, whose team bar is hidden, so that guides do not point at a button
// nobody can see.
engine::MenuItem* PetLineupLayer::FormationBtn() const {
  return m_nMode <= lineup::kOtherTeam ? find<engine::MenuItem>(m_pTeamBar, "btnFormation") : nullptr;
}

void PetLineupLayer::drawLineupBar() {
  if (!m_pTeamBar) return;
  const DataContract::UserInfo* shown = user();
  if (engine::MenuItem* formation = find<engine::MenuItem>(m_pTeamBar, "btnFormation")) {
    if (m_nMode == lineup::kOwnLineup) {
      bindTap(formation, this, &PetLineupLayer::onFormation);
    } else if (!m_bTeamBarShifted) {
      // The flag keeps the move to a single time. The bar is redrawn on each refresh, and adding
      // an offset of 80 twice would put the portraits 160 away.
      m_bTeamBarShifted = true;
      formation->setVisible(false);
      engine::Node* shift = find(m_pTeamBar, "secondOffset");
      const engine::Size by = shift ? shift->getContentSize() : engine::Size();
      for (int k = 0; k < lineup::kEffigies; ++k)
        if (engine::Node* item = find(m_pTeamBar, "effigy" + std::to_string(k)))
          item->setPosition(engine::Point(item->getPositionX() + by.width, item->getPositionY() + by.height));
    }
  }
  if (!shown) return;
  for (int k = 0; k < lineup::kEffigies; ++k) {
    auto* item = find<engine::MenuItemImage>(m_pTeamBar, "effigy" + std::to_string(k));
    if (!item) continue;
    // Portrait 0 is the hero and portrait k shows lineup pet k - 1, so portrait 3 shows
    // petinfo(2).
    const lineup::EffigyView view = lineup::effigyOf(k, lineup::petInLineup(*shown, k - 1), m_nOpenSlots);
    // The tag serves twice: onEffigy passes it to setId as the slot, and the selection frame below
    // looks for the portrait whose tag equals m_nSelected.
    item->setTag(view.tag);
    switch (view.kind) {
      case lineup::Effigy::Hero: item->setNormalImage(createPlayerEffigy(shown->heroinfo(), engine::Size())); break;
      case lineup::Effigy::Pet: {
        const DataContract::CreatureBaseInfo& pet = shown->petinfo(k - 1);
        item->setNormalImage(
            createPetEffigy(static_cast<int>(pet.typeid_()), static_cast<int>(pet.level()), 0, engine::Size()));
        break;
      }
      case lineup::Effigy::EmptySlot:
      case lineup::Effigy::Companion: break;
      // A hidden portrait also loses its handler, and the continue skips the lines below that
      // would show and bind it again.
      case lineup::Effigy::Hidden:
        item->setVisible(false);
        bindTap<PetLineupLayer>(item, this, nullptr);
        continue;
    }
    item->setVisible(true);
    bindTap(item, this, &PetLineupLayer::onEffigy);
  }
  // With few open slots the bar closes up. For 2 open slots, portrait 5 is placed relative to
  // portrait 2 and the background's first size value becomes five times the node height plus 5,
  // plus 16; a node height of 80 gives 85 * 5 + 16 = 441.
  if (m_nOpenSlots <= 3) {
    m_pTeamBar->setVar("effigy5.relation", "effigy" + std::to_string(m_nOpenSlots));
    m_pTeamBar->setVar("menuBg.size", "([node.height]+5)*" + std::to_string(m_nOpenSlots + 3) + "+16,[root.height]");
    m_pTeamBar->refresh();
    if (m_bTeamBarShifted) {
      // The layout pass placed the portraits again; the hidden formation
      // button's room stays given up.
      engine::Node* shift = find(m_pTeamBar, "secondOffset");
      const engine::Size by = shift ? shift->getContentSize() : engine::Size();
      for (int k = 0; k < lineup::kEffigies; ++k)
        if (engine::Node* item = find(m_pTeamBar, "effigy" + std::to_string(k)))
          item->setPosition(engine::Point(item->getPositionX() + by.width, item->getPositionY() + by.height));
    }
  }
  if (engine::Node* power = find(m_pTeamBar, "power")) {
    // The old number goes first, or the new one would be drawn over it.
    power->removeAllChildren();
    if (LabelAtlas* label = LabelAtlas::create(std::to_string(lineup::lineupPower(*shown)), kPowerFont)) {
      Layout(label, kAnchorBottomRight, power, kAnchorBottomRight, engine::Point(0, 0), true);
      power->addChild(label);
    }
  }
  engine::Node* frame = find(m_pTeamBar, "selectRect");
  engine::Node* menu = find(m_pTeamBar, "menu");
  engine::Node* selected = menu ? menu->getChildByTag(m_nSelected) : nullptr;
  if (frame && selected) {
    // The portrait and the frame may have different parents, so the portrait's centre goes through
    // world space into the frame's own parent. This has to follow the layout pass and the shift
    // above, which still move the portraits.
    const engine::Point centre =
        frame->getParent() ? frame->getParent()->convertToNodeSpace(selected->convertToWorldSpace(engine::Point(
                                 selected->getContentSize().width / 2, selected->getContentSize().height / 2)))
                           : selected->getPosition();
    frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
    frame->setPosition(centre);
  }
  // Without a portrait for the selection the frame is hidden instead of staying on an earlier one.
  showIf(frame, selected != nullptr);
  // The guide comes last, when the formation button has reached its final place and an arrow can
  // be aimed at it.
  PetLineupLayerGuideFromTeamBar();
}

void PetLineupLayer::drawCreatureView() {
  showIf(find(m_pLayout, "companionNode"), false);
  showIf(find(m_pLayout, "infoNode"), true);
  stuffInfoNode(find<ConfigurableNode>(m_pLayout, "imageBg"), m_shown, m_nFlags);
  const bool placeholder = lineup::isPlaceholder(m_nFlags);
  const bool preview = m_nFlags & lineup::kFlagNotOwn;
  const DataContract::UserInfo* shown = user();

  auto* stuntman = find<engine::MenuItemImage>(m_pLayout, "stuntman");
  auto* lock = find<engine::MenuItemToggle>(m_pLayout, "lock");
  showIf(find(m_pLayout, "lockHintText"), false);
  if (m_nSelected == lineup::kHeroSlot) {
    // A Stuntman of 0 names none; the team's empty places carry Id 0 too.
    const DataContract::CreatureBaseInfo* stand = shown && shown->stuntman() != 0 ? getStuntmanInfo(*shown) : nullptr;
    if (stuntman) {
      stuntman->setVisible(stand != nullptr);
      if (stand)
        stuntman->setNormalImage(
            createPetEffigy(static_cast<int>(stand->typeid_()), static_cast<int>(stand->level()), 0, engine::Size()));
    }
    // The hero has no lock, and a toggle left from a pet shown before has to go.
    showIf(lock, false);
  } else {
    showIf(stuntman, false);
    const DataContract::CreatureBaseInfo* own =
        preview ? nullptr : getPetInfo(GameState::current().allPets.pets(), m_shown.id());
    // Three cases follow. In the own lineup a real pet gets the toggle alone. In another player's
    // team there is neither toggle nor hint. For a single creature the id is looked up among the
    // player's own pets, and a match brings both the toggle and the hint of a locked pet.
    if (m_nMode != lineup::kOwnLineup || preview) {
      own = m_nMode == lineup::kOtherTeam ? nullptr : getPetInfo(GameState::current().allPets.pets(), m_shown.id());
      if (own) showIf(find(m_pLayout, "lockHintText"), own->locked() != 0);
    }
    showIf(lock, own != nullptr);
    // Index 1 is the locked picture. It is set from the cached pet, not from m_shown, because
    // onPetLockClicked changes the cached one.
    if (lock && own) lock->setSelectedIndex(own->locked() != 0 ? 1 : 0);
    bindTap(lock, this, own ? &PetLineupLayer::onPetLockClicked : nullptr);
  }

  drawEquipSlots();

  auto* change = find<engine::MenuItemImage>(m_pLayout, "changePet");
  const bool lineupSlot = m_nSelected >= 1 && m_nSelected <= lineup::kLastLineupSlot;
  if (change) {
    // Only the own lineup's pet slots can be changed. The hero is fixed, and the companion page
    // has buttons of its own.
    change->setVisible(m_nMode == lineup::kOwnLineup && lineupSlot);
    change->setNormalImage(engine::Sprite::create(placeholder ? "petlayer/set_pet_1.png" : "petlayer/changePet_n.png"));
    change->setSelectedImage(
        engine::Sprite::create(placeholder ? "petlayer/set_pet_2.png" : "petlayer/changePet_s.png"));
    bindTap(change, this, m_nMode == lineup::kOwnLineup && lineupSlot ? &PetLineupLayer::onChangePet : nullptr);
  }
  bindTap(find<engine::MenuItem>(m_pLayout, "changePetMenuItem"), this,
          m_nMode == lineup::kOwnLineup && lineupSlot ? &PetLineupLayer::onChangePet : nullptr);
  auto* left = find<engine::MenuItemImage>(m_pLayout, "showLeftOne");
  auto* right = find<engine::MenuItemImage>(m_pLayout, "showRightOne");
  if (m_nMode <= lineup::kOtherTeam) {
    // The player's own level decides about the arrows, even while another player's team is shown.
    const int ownLevel = static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level());
    const bool arrows = ownLevel >= lineup::configInt(lineup::kArrowLevelConfig);
    for (engine::MenuItemImage* arrow : {left, right}) showIf(arrow, arrows);
    if (left) {
      bindTap(left, this, &PetLineupLayer::onShowLeft);
      if (engine::Node* normal = left->getNormalImage())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(normal)) sprite->setFlipX(true);
    }
    bindTap(right, this, &PetLineupLayer::onShowRight);
  } else {
    showIf(left, false);
    showIf(right, false);
    showIf(find(m_pLayout, "changePetNode"), false);
  }

  auto* hit = find<engine::LabelTTF>(m_pLayout, "hitLabel");
  if (hit) {
    const bool ring = m_shown.has_partner() && m_shown.ringtype() != 0;
    hit->setVisible(ring);
    if (ring) {
      // The ring type's place in this list picks the text with its bonus. If the list is "3;5;8"
      // and the type is 5, j is 1 and the text at kRingBonusConfig + 1 is read; "10;20" there
      // gives a = 10 and b = 20. A value missing from that text counts as 0.
      const std::vector<std::string> types = split(GameTables::current().configText(kRingTypesConfig), ';');
      size_t j = 0;
      while (j < types.size() && types[j] != std::to_string(m_shown.ringtype())) ++j;
      const std::vector<std::string> bonus =
          split(GameTables::current().configText(kRingBonusConfig + static_cast<int>(j)), ';');
      const int a = bonus.size() > 0 ? std::atoi(bonus[0].c_str()) : 0;
      const int b = bonus.size() > 1 ? std::atoi(bonus[1].c_str()) : 0;
      hit->setString(formatDictionaryText(kRingText, {a, b}).c_str());
    }
  }
  PetLineupLayerGuideFromCreatureView();
}

void PetLineupLayer::drawEquipSlots() {
  auto* equip = find<ConfigurableNode>(m_pLayout, "equip");
  if (!equip) return;
  // Another player's or a single creature's pieces are only for looking at: grey, with the menu
  // off. The own flag is stricter and also excludes placeholders and creatures the player does not
  // have, so that no spare piece is advertised for them.
  const bool inert = m_nMode != lineup::kOwnLineup;
  const bool own = m_nMode == lineup::kOwnLineup && !(m_nFlags & lineup::kFlagNotOwn);
  for (int i = 0; i < kEquipSlots; ++i) {
    auto* item = find<engine::MenuItemImage>(equip, "equip" + std::to_string(i + 1));
    if (!item) continue;
    // A slot is empty either when the list is too short or when its entry has type 0, and both
    // must be tested. Slot i uses the control numbered i + 1.
    const bool worn = i < m_shown.equip_size() && m_shown.equip(i).typeid_() != 0;
    if (worn) {
      const DataContract::EquipmentInfo& piece = m_shown.equip(i);
      item->setNormalImage(createEquipIcon(engine::Size(), static_cast<int>(piece.typeid_()),
                                           static_cast<int>(piece.level()),
                                           inert ? kEquipIconLevel | kEquipIconGrey : kEquipIconLevel));
      gameCues().ClearCue(false, kEquipCue);
    } else {
      item->setNormalImage(labelled(createEquipIcon(engine::Size(), -i, -1, inert ? kEquipIconGrey : 0),
                                    dictionaryText(kEmptyEquipText + i), kEmptyEquipFontSize));
      // Looks for a piece the player owns that fits this slot and is not worn. Table types count
      // from 1, so slot 0 takes pieces of EquipType 1. One match is enough to raise the mark.
      bool spare = false;
      for (const auto& piece : CGamePlay::getInstance()->m_equipments.equips()) {
        const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
        if (own && row && row->EquipType == i + 1 && !isEquiped(piece.id(), i)) spare = true;
      }
      if (spare)
        gameCues().PushCue(false, kEquipCue, -1, 1, false);
      else
        gameCues().ClearCue(false, kEquipCue);
    }
    // Must stay inside the loop, right after the cue is set or cleared: the next slot reuses the
    // same cue number and would overwrite the state meant for this item.
    gameCues().RefreshCueUI(item, kEquipCue, -1, 1, 0.7f);
    item->setTag(i);
    if (m_nMode == lineup::kOwnLineup || m_nMode == lineup::kOtherTeam)
      bindTap(item, this, &PetLineupLayer::onEquipSlot);
    if (inert) item->setColor(kGreyed);
  }
  // During a pop-up this can switch a covered menu on again; refresh() calls coverOwnControls()
  // after the drawing, which switches it off once more.
  if (auto* menu = find<engine::Menu>(equip, "menu")) menu->setEnabled(!inert);
}

void PetLineupLayer::onEquipSlot(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // Portrait taps work in other teams too, but equipment taps go no further than this line there.
  if (!item || m_nMode != lineup::kOwnLineup) return;
  const int slot = item->getTag();
  if (slot < 0 || slot >= kEquipSlots) return;
  // An empty slot leads to the pick list of its kind. Slot 1, for example, reports tip code 4 and
  // opens list type 3.
  if (slot >= m_shown.equip_size() || m_shown.equip(slot).typeid_() == 0) {
    postTipButtonClicked(slot + 3);
    addPickList(navigator().open(ScreenId::TemplateList, ScreenArgs{kEquipPickListBase + slot}.withEquipment(
                                                             DataContract::EquipmentInfo(), &m_shown)));
    return;
  }
  // Copies: the notifications below may redraw the shown creature.
  const DataContract::EquipmentInfo piece = m_shown.equip(slot);
  const DataContract::CreatureBaseInfo wearer = m_shown;
  const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
  const std::array<int, 2> codes = lineup::equipPointerCodes(row ? row->EquipType : 0);
  // A pointer on its way carries on into the panel from where it is now.
  const int carried = m_nPointerCode >= 0 && m_pPointer ? m_nPointerCode : -1;
  // The position is stored before the notifications are posted, because onTipButtonClicked answers
  // them at once and can remove the pointer.
  if (carried >= 0) hubTipPoints().start = m_pPointer->getPosition();
  postTipButtonClicked(codes[0]);
  postTipButtonClicked(codes[1]);
  ScreenArgs args{kEquipTabView};
  args.second = carried;
  if (engine::Node* panel = navigator().open(ScreenId::EquipTab, args.withEquipment(piece, &wearer))) {
    addChild(panel, 0, kEquipTabTag);
    // Called directly so that the controls under the panel are off now and not only from the next
    // frame.
    coverOwnControls();
  }
  // The pointer's errand ends here. Clearing the code earlier would make the notifications above
  // miss the pointer, since they compare their code with it.
  m_nPointerCode = -1;
}

void PetLineupLayer::drawCompanionPage() {
  auto* page = find<ConfigurableNode>(m_pLayout, "companionNode");
  showIf(page, true);
  showIf(find(m_pLayout, "infoNode"), false);
  const DataContract::UserInfo* shown = user();
  if (!page || !shown) return;
  const int heroLevel = static_cast<int>(shown->heroinfo().level());
  int morale = 0;
  for (int i = 0; i < lineup::kCompanionSlots; ++i) {
    auto* item = find<engine::MenuItemImage>(page, "pet" + std::to_string(i));
    if (!item) continue;
    const int opens = lineup::companionUnlockLevel(i);
    int type = 0;
    int level = 0;
    // An id of 0 marks an empty place in the list. If an own companion is not found among the
    // cached pets, the type stays 0 and the place is drawn as empty.
    if (i < shown->companion_size() && shown->companion(i) != 0) {
      if (m_nMode == lineup::kOwnLineup) {
        if (const auto* pet = getPetInfo(GameState::current().allPets.pets(), shown->companion(i))) {
          type = static_cast<int>(pet->typeid_());
          level = static_cast<int>(pet->level());
        }
      } else if (i < shown->companionlist_size()) {
        // Another player's pets are not in the cached list, so type and level come from the
        // reply's companion list, where the count field carries the level.
        type = static_cast<int>(shown->companionlist(i).objectid());
        level = static_cast<int>(shown->companionlist(i).count());
      }
    }
    // Removes the level label of a place that was locked at the last drawing.
    item->removeAllChildren();
    if (type > 0) {
      item->setNormalImage(createPetEffigy(type, level, 0, engine::Size()));
      // Each companion adds its evolution count plus one. Two companions with counts 0 and 2 give
      // 1 + 3 = 4 morale, shown as a buff of 2.
      if (const auto* row = findRow(GameTables::current().pets, type)) morale += row->EvolutionTimes + 1;
    } else {
      engine::Node* icon = getComplexSprite(
          {"petlayer/quality/mm.png", "petlayer/quality/m-bg.png", "petlayer/quality/m-pattern.png"}, engine::Size());
      engine::Sprite* overlay =
          engine::Sprite::create(heroLevel < opens ? "petlayer/partnerLock.png" : "petlayer/partnerAddBk.png");
      // The height test protects the division below. The overlay is scaled to stay 20 shorter than
      // the icon: with an icon of 120 and an overlay of 50 the factor is 2.
      if (icon && overlay && overlay->getContentSize().height > 0) {
        overlay->setScale((icon->getContentSize().height - 20) / overlay->getContentSize().height);
        Layout(overlay, kAnchorCenter, icon, kAnchorCenter, engine::Point(0, 0), true);
        icon->addChild(overlay);
      }
      if (icon) item->setNormalImage(icon);
    }
    if (heroLevel < opens) {
      // For a locked place the tag is the level that opens it, not the slot number. That is
      // harmless only because the tap handler is removed on the next line.
      item->setTag(opens);
      bindTap<PetLineupLayer>(item, this, nullptr);
      const std::string text = GameTables::current().configText(lineup::kFirstCompanionLevelConfig + i);
      engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), kEmptyEquipFontSize);
      Layout(label, kAnchorBottom, item, kAnchorCenter, engine::Point(0, -2), true);
      item->addChild(label);
      const std::string hint = formatDictionaryText(kCompanionLockText, {opens});
      // The text is copied into the callback, which runs long after this method's local has gone.
      item->setTipCallbacks([hint](engine::MenuItem*) { HintBox::show(hint, true, true); }, nullptr, nullptr);
    } else if (m_nMode == lineup::kOwnLineup) {
      item->setTag(i);
      bindTap(item, this, &PetLineupLayer::onChangeCompanion);
    }
  }
  if (auto* label = find<engine::LabelTTF>(page, "morale"))
    label->setString(formatDictionaryText(kMoraleText, {morale}).c_str());
  if (auto* label = find<engine::LabelTTF>(page, "buff"))
    label->setString(formatDictionaryText(kBuffText, {static_cast<double>(morale * kBuffPerMorale)}).c_str());
}

// Relies on drawDetailPanel keeping at most one child in the container. The result is null for a
// selection without details.
engine::Node* PetLineupLayer::detailPanel() const {
  auto* scroll = find<engine::ScrollView>(m_pLayout, "scroll");
  if (!scroll || !scroll->getContainer()) return nullptr;
  const auto& children = scroll->getContainer()->getChildren();
  return children.empty() ? nullptr : children.front();
}

void PetLineupLayer::drawDetailPanel() {
  auto* scroll = find<engine::ScrollView>(m_pLayout, "scroll");
  if (!scroll || !scroll->getContainer()) return;
  // The old panel goes and the content height is set to 0 first, so a selection without a panel
  // leaves an empty view and not the scroll range of the previous one.
  scroll->getContainer()->removeAllChildren();
  const float width = scroll->getViewSize().width;
  scroll->setContentSize(engine::Size(width, 0));
  const DataContract::UserInfo* shown = user();
  DipectLayer* panel = nullptr;
  switch (
      lineup::detailOf(m_nSelected, m_nMode, shown != nullptr, shown && lineup::petInLineup(*shown, m_nSelected - 1))) {
    case lineup::Detail::None: break;
    case lineup::Detail::Hero: panel = DipectLayer::create(m_shown, width, DipectLayer::kHero, m_nMode); break;
    case lineup::Detail::Pet: panel = DipectLayer::create(m_shown, width, DipectLayer::kPet, m_nMode); break;
    case lineup::Detail::Partner:
      if (shown) panel = DipectLayer::createPartner(*shown, width, DipectLayer::kTeam, m_nMode);
      break;
  }
  if (!panel) return;
  panel->setAnchorPoint(engine::Point(0, 0));
  panel->setPosition(engine::Point(0, 0));
  scroll->getContainer()->addChild(panel);
  // The size must be set before the offset, because the offset is worked out from it. The minimum
  // offset shows the top of the panel; the restore guide uses the maximum one to reach the end.
  scroll->setContentSize(engine::Size(width, panel->getContentSize().height));
  scroll->setContentOffset(scroll->minContainerOffset());
  // A panel made after resetTouchPriority has the normal priority and would lie under the blocker,
  // so it is lifted as the first one was.
  if (getChildByTag(kBlockerTag)) panel->setMenuPriority(kLiftedPanelPriority);
}

// -- other operations

void PetLineupLayer::resetTouchPriority() {
  recordScreenCall("PetLineupLayer::resetTouchPriority");
  // The blocker doubles as the mark that the priorities are already lifted, so a second call adds
  // no second blocker.
  if (getChildByTag(kBlockerTag)) return;
  engine::Layer* blocker = engine::Layer::create();
  blocker->setTouchPriority(kLiftedBlockerPriority);
  blocker->setTouchEnabled(true);
  addChild(blocker, -1, kBlockerTag);
  if (m_pCloseMenu) m_pCloseMenu->setTouchPriority(kLiftedMenuPriority);
  // The layout's own menus (the lock toggle of a detail view among them)
  // would lie under the blocker: they go up with the close button.
  std::vector<engine::Node*> open{m_pLayout};
  while (!open.empty()) {
    engine::Node* node = open.back();
    open.pop_back();
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menu->setTouchPriority(kLiftedMenuPriority);
    for (engine::Node* child : node->getChildren()) open.push_back(child);
  }
  if (auto* scroll = find<engine::ScrollView>(m_pLayout, "scroll")) scroll->setTouchPriority(kLiftedMenuPriority);
  // Comes after the walk above, which may have given the panel's menus the general lifted
  // priority; the panel needs its own.
  if (auto* panel = dynamic_cast<DipectLayer*>(detailPanel())) panel->setMenuPriority(kLiftedPanelPriority);
}

void PetLineupLayer::doNextAction(int code) {
  recordScreenCall("PetLineupLayer::doNextAction " + std::to_string(code));
  // A newer code replaces one that is still waiting, so at most one deferred call is pending.
  unschedule(schedule_selector(PetLineupLayer::deferredNextAction));
  if (!isRunning()) {
    // Opened from the hub: the scene shows at the next frame.
    m_nDeferredCode = code;
    scheduleOnce(schedule_selector(PetLineupLayer::deferredNextAction), 0);
    return;
  }
  m_nDeferredCode = -1;
  auto* menu = dynamic_cast<PetLineupMenuLayer*>(m_pMenuPanel);
  // Pointers are shown only in the own lineup, which has the side menu, and only on a hero or pet
  // slot, since the companion page has none of the target buttons.
  if (m_nSelected < lineup::kHeroSlot || m_nSelected > lineup::kLastLineupSlot || !menu) return;

  // The opening zoom may still be running. Stopping it also drops its last step, so the blocker is
  // removed by hand, and scale and position are set to their final values before the target's
  // place is measured.
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  stopAllActions();
  setScale(1);
  setPosition(engine::Point(0, 0));
  // Remembered so that onTipButtonClicked can tell when the button this pointer leads to has been
  // used.
  m_nPointerCode = code;

  const lineup::PointerTarget where = lineup::pointerTarget(code);
  engine::Node* target = nullptr;
  if (where.button == lineup::kNextUpgrade)
    target = menu->upgradeButton();
  else if (where.button == lineup::kNextEvolution)
    target = menu->evolutionButton();
  else if (where.button == lineup::kNextFoster)
    target = menu->fosterButton();
  else if (where.slot >= 0)
    target = find<engine::Node>(find<ConfigurableNode>(m_pLayout, "equip"), "equip" + std::to_string(where.slot + 1));
  // An unknown code, or a control the layout lacks, ends here and leaves an existing pointer where
  // it is.
  if (!target) return;
  if (m_pPointer) m_pPointer->removeFromParentAndCleanup(true);
  m_pPointer = startTipPointer(this, target, hubTipPoints().start, kPointerCentreShift);
}

void PetLineupLayer::onTipButtonClicked(engine::Object* object) {
  auto* text = dynamic_cast<engine::String*>(object);
  if (!text || text->getString().empty()) return;
  char* end = nullptr;
  const long code = std::strtol(text->getString().c_str(), &end, 10);
  // The whole text must be a number, so "4x" is refused. Negative codes are refused too, because
  // -1 in m_nPointerCode means that no pointer is under way.
  if (*end != '\0' || code < 0 || code != m_nPointerCode || !m_pPointer) return;
  m_pPointer->removeFromParentAndCleanup(true);
  // The pointer is only borrowed from the child list, so it must be forgotten as soon as the node
  // is removed.
  m_pPointer = nullptr;
}

// Goes through the same entry again; if the layer is still not on stage it simply waits once more.
void PetLineupLayer::deferredNextAction(float) { doNextAction(m_nDeferredCode); }

void PetLineupLayer::onCloseButton(engine::Object*) {
  // Removing the layer from its parent can drop the last reference while this method is still
  // running. The release at the end matches this call, so no early return may be added in between.
  retain();
  removeFromParentAndCleanup(true);
  // The pet list below may show values changed here, such as a lock, so it is sorted and drawn
  // again once the layer is off it.
  if (ListPetOrEquipLayer::m_pPetOrEquipList) ListPetOrEquipLayer::m_pPetOrEquipList->reloadData();
  GuideService* guide = runningGuide();
  if (guide && guide->getCurGuideType() == kRestoreGuide) {
    engine::Scene* running = runningScene();
    auto* pets = running ? dynamic_cast<PetLayer*>(running->getChildByTag(PetLayer::kSceneTag)) : nullptr;
    if (pets && guide->CheckSingleGuide(kDecomposeGuide)) {
      // The restore guide hands over to the decomposition guide on the pet
      // screen below.
      GuideDate date = guide->getCurGuideDate();
      date.guideType = kDecomposeGuide;
      date.showKind = kGuideShowNothing;
      // The guide is first moved to the new type with nothing on show; the pet screen's own hook,
      // called next, then finds its guide as the current one and places the arrow.
      guide->GuideReset(nullptr, nullptr, date, true);
      pets->PetLayerGuideFromInit();
    } else {
      guide->GuideEnd();
    }
  }
  release();
}

void PetLineupLayer::onClose(engine::Object*) {
  // The closing animation is the opening zoom in reverse. Without a zoom, because it was skipped
  // at creation or dropped in onExit, the layer goes at once.
  engine::FiniteTimeAction* back = m_pZoomIn ? dynamic_cast<engine::FiniteTimeAction*>(m_pZoomIn)->reverse() : nullptr;
  if (!back) {
    removeFromParentAndCleanup(true);
    return;
  }
  runAction(
      engine::Sequence::create(back, engine::CallFunc::create([this] { removeFromParentAndCleanup(true); }), nullptr));
}

void PetLineupLayer::onFormation(engine::Object*) {
  const int level = lineup::configInt(kPartnerLevelConfig);
  if (static_cast<int>(CGamePlay::getInstance()->m_userInfo.heroinfo().level()) < level) {
    HintBox::show(formatDictionaryText(kPartnerLevelText, {level}), 0, false, false);
    return;
  }
  // The formation pop-up gets a tag that popupOpen() knows, and the lineup's controls are covered
  // in the same call.
  if (PetPartnerLayer* partner = PetPartnerLayer::create()) {
    addChild(partner, kPopupZ, kPartnerTag);
    coverOwnControls();
  }
}

// -- the lineup operations

void PetLineupLayer::onChangePet(engine::Object*) {
  // The pet to be replaced is fixed now, because the choice comes back later through doChangePet.
  // The pick list receives the same id in an otherwise empty record, so that it can mark that pet.
  m_nReplacedPetId = lineup::isPlaceholder(m_nFlags) ? kNoPet : m_shown.id();
  DataContract::CreatureBaseInfo replaced;
  replaced.set_id(m_nReplacedPetId);
  engine::Node* list =
      navigator().open(ScreenId::TemplateList, ScreenArgs{kPetPlaceList}
                                                   .withFlag(lineup::isPlaceholder(m_nFlags))
                                                   .withEquipment(DataContract::EquipmentInfo(), &replaced));
  addPickList(list);
  PetLineupLayerGuideFromPickList(list);
}

void PetLineupLayer::addPickList(engine::Node* list) {
  if (!list) return;
  // Pet, companion and equipment lists share this tag, by which a row finds and closes its list.
  // The list is added first, so that the layer then registers behind the list's controls.
  addChild(list, 0, kPickListTag);
  coverOwnControls();
  keepTouchLast();
}

// -- the guide's steps

void PetLineupLayer::PetLineupLayerGuideOnEnter() {
  GuideService* guide = runningGuide();
  if (!guide || guide->getCurGuideType() != kRestoreGuide) return;
  GuideDate date = guide->getCurGuideDate();
  date.showKind = kGuideShowDialog;
  date.dialogIndex = 0;
  date.dialogTrigger = kGuideDialogTriggerFeature;
  guide->GuideReset(runningScene(), nullptr, date, true);
  // The step action can run after the layer has closed, so it holds a weak handle and looks
  // everything up again.
  engine::NodeHandle<PetLineupLayer> self(this);
  guide->setStepAction([self] {
    PetLineupLayer* layer = self.get();
    GuideService* g = runningGuide();
    if (!layer || !g) return;
    // The detail panel scrolls to its end, where the restore button is;
    // the arrow shows the way out.
    if (auto* scroll = find<engine::ScrollView>(layer->m_pLayout, "scroll"))
      scroll->setContentOffsetInDuration(scroll->maxContainerOffset(), kRestoreScrollSeconds);
    // The own lineup has no close button; there the step only scrolls the panel.
    if (!layer->m_pCloseItem) return;
    g->GuideReset(nullptr, layer->m_pCloseItem,
                  guideArrowStep(g->getCurGuideDate(), layer->m_pCloseItem, engine::Point(1, 0)), true);
  });
}

void PetLineupLayer::PetLineupLayerGuideFromTeamBar() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kFormationGuide || date.step != kFeatureFirstStep) return;
  engine::MenuItem* formation = FormationBtn();
  if (!formation) return;
  date = guideArrowStep(date, formation, engine::Point(0, 1));
  // Moving the step on from 31 to 32 makes the check above fail at the next redraw, so the dialog
  // is not started again.
  date.step = kFeatureFirstStep + 1;
  date.showKind = kGuideShowDialogAndArrow;
  date.dialogIndex = 0;
  date.dialogAlign = kGuideStoredDialogAlign;
  guide->GuideReset(this, formation, date, true);
}

void PetLineupLayer::PetLineupLayerGuideFromCreatureView() {
  GuideService* guide = runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  const int type = date.guideType;
  const int step = date.step;
  engine::Node* equip1 = find<engine::Node>(find<ConfigurableNode>(m_pLayout, "equip"), "equip1");
  // The equipment guides point at the first slot.
  auto atFirstSlot = [&](int next, engine::Node* parent) {
    // Does nothing without the first slot, so the guide keeps its current step and a later redraw
    // can try again.
    if (!equip1) return;
    GuideDate d = guideArrowStep(date, equip1, engine::Point(0, -1));
    d.arrowPos.x *= kEquipArrowXScale;
    d.step = next;
    guide->GuideReset(parent, equip1, d, true);
  };
  if (type == kTyroPetGuide && step == kTyroPetGuideStep) {
    engine::Node* change = find<engine::Node>(m_pLayout, "changePet");
    if (!change) return;
    GuideDate d = guideArrowStep(date, change, engine::Point(-1, 0));
    d.step = kTyroPickListStep;
    guide->GuideReset(this, change, d, true);
  } else if ((type == kEnhanceGuide || type == kEvolveGuide) &&
             (step == kFeatureFirstStep || step == kFeatureFirstStep + 1)) {
    // Steps 31 and 32 both lead to 32, so a redraw at step 32 aims the arrow afresh at the rebuilt
    // slot without moving the guide on. Steps 33 and 34 below work the same way and end at 34.
    atFirstSlot(kFeatureFirstStep + 1, this);
  } else if (type == kEnhanceGuide && (step == kFeatureFirstStep + 2 || step == kFeatureFirstStep + 3)) {
    atFirstSlot(kFeatureFirstStep + 3, runningScene());
  } else if (type == kGemGuide && step == kFeatureFirstStep) {
    atFirstSlot(kFeatureFirstStep + 1, this);
  } else if (type == kThirdSlotGuide || type == kFourthSlotGuide) {
    date.showKind = kGuideShowDialog;
    date.dialogIndex = 0;
    date.dialogTrigger = kGuideDialogTriggerFeature;
    guide->GuideReset(this, nullptr, date, true);
    // These two guides only show a dialog here; the player's next step ends them.
    guide->setStepAction([] {
      if (GuideService* g = runningGuide()) g->GuideEnd();
    });
  } else if (type == kLotteryPetGuide && step == kLotteryPetLastStep) {
    guide->GuideEnd();
  }
}

void PetLineupLayer::PetLineupLayerGuideFromPickList(engine::Node* list) {
  GuideService* guide = runningGuide();
  if (!guide || !list) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType != kTyroPetGuide || date.step != kTyroPickListStep) return;
  engine::TableView* table = nullptr;
  std::vector<engine::Node*> open{list};
  // Searches the list's tree depth first, since the table can sit at any depth, and stops at the
  // first table found.
  while (!open.empty() && !table) {
    engine::Node* n = open.back();
    open.pop_back();
    table = dynamic_cast<engine::TableView*>(n);
    for (engine::Node* child : n->getChildren()) open.push_back(child);
  }
  if (!table) return;
  // The first listed pet of the guide's type, by its row.
  const int type = guideParamInt(kTyroPetGuide, kGuidePetTypeParam);
  PetCell* chosen = nullptr;
  // Only rows that are built at the moment can be pointed at, and they need not come in row order.
  // The lowest row number is therefore picked out: with matches at rows 4 and 1, row 1 is chosen.
  for (engine::TableViewCell* cell : table->getUsedCells()) {
    auto* row = dynamic_cast<PetCell*>(cell);
    if (!row || static_cast<int>(row->creature().typeid_()) != type) continue;
    if (!chosen || row->getIdx() < chosen->getIdx()) chosen = row;
  }
  engine::Node* button = chosen && chosen->layout() ? chosen->layout()->findControl("button1") : nullptr;
  if (!button) return;
  date = guideArrowStep(date, button, engine::Point(0, 1));
  date.step = kTyroPickListStep + 1;
  date.showKind = kGuideShowDialogAndArrow;
  date.dialogIndex = kTyroPickListDialog;
  date.dialogAlign = kGuideStoredDialogAlign;
  guide->GuideReset(nullptr, button, date, true);
}

bool PetLineupLayer::doChangePet(const DataContract::CreatureBaseInfo& pet) {
  // Returns true once the request has been sent, which does not yet mean that the server agreed;
  // false means that nothing was sent.
  const int slot = m_nSelected;
  DataContract::FormationInfo& formation = *FormationLayer::getFormationInfo();
  const int index = formation.index();
  // Checks every index used below before the record is touched. The ids count from the first pet
  // and the items are indexed by the slot itself, so slot 3 needs at least 3 ids and 4 items.
  if (slot < 1 || slot > lineup::kLastLineupSlot || index < 0 || index >= formation.info_size() ||
      index >= formation.pets_size() || formation.pets(index).ids_size() < slot ||
      formation.info(index).items_size() <= slot)
    return false;
  // The shared record is changed before the server answers, so the whole of it is kept to be put
  // back on a conflict, a missing proxy or an error reply.
  const DataContract::FormationInfo saved = formation;
  // An empty slot has no battle position yet, so the newcomer gets a free one. In a swap the
  // position stays with the slot. A negative result means that none is free, and the items are
  // left as they are.
  if (m_nReplacedPetId == kNoPet) {
    const int position = lineupops::freePosition(formation.info(index));
    if (position >= 0) formation.mutable_info(index)->set_items(slot, position);
  }
  const auto& pets = GameState::current().allPets.pets();
  const DataContract::CreatureBaseInfo* replaced = getPetInfo(pets, m_nReplacedPetId);
  const DataContract::UserInfo& own = CGamePlay::getInstance()->m_userInfo;
  const std::vector<uint64_t> companions(own.companion().begin(), own.companion().end());
  if (lineupops::limitConflict(pet, own.petinfo(), companions, pets, replaced)) {
    // A refusal leaves the record as it was, as a refused call does.
    formation = saved;
    HintBox::show(formatDictionaryText(kLimitInTeamText, {pet.name()}), 0, false, false);
    return false;
  }
  // Must come before the call, which sends this very list of ids.
  formation.mutable_pets(index)->set_ids(slot - 1, pet.id());
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) {
    formation = saved;
    return false;
  }
  engine::NodeHandle<PetLineupLayer> self(this);
  proxy->ChangePet(formation.pets(index),
                   [self, saved](const DataContract::UserInfoMsg& reply) {
                     DataContract::FormationInfo& record = *FormationLayer::getFormationInfo();
                     if (reply.error() != DataContract::ERR_OK) {
                       record = saved;
                       showServerError(reply.error());
                       return;
                     }
                     // The formation record and the player state take the reply before anything is
                     // derived from them, and the layer comes last: chooseShownCreature copies
                     // from the player state. All but the redraw also happens when the layer has
                     // closed meanwhile.
                     lineupops::applyLineupReply(record, reply.info());
                     CGamePlay::getInstance()->m_userInfo.CopyFrom(reply.info());
                     refreshCurrentPets();
                     CGamePlay::getInstance()->syncPetListWithUserPetInfo();
                     if (PetLineupLayer* layer = self.get()) {
                       layer->chooseShownCreature();
                       layer->refresh();
                     }
                   },
                   {});
  return true;
}

void PetLineupLayer::onChangeCompanion(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // Kept for doChangeCompanion, which is told only the chosen pet. Locked places carry a level as
  // their tag but have no handler, so they cannot reach this line.
  m_nCompanionSlot = item->getTag();
  DataContract::CreatureBaseInfo slot;
  // For companions the id field carries the slot number, not a pet id: slot 2 is sent as id 2.
  slot.set_id(static_cast<uint64_t>(static_cast<int64_t>(m_nCompanionSlot)));
  engine::Node* list = navigator().open(ScreenId::TemplateList,
                                        ScreenArgs{kCompanionList}.withEquipment(DataContract::EquipmentInfo(), &slot));
  addPickList(list);
}

void PetLineupLayer::doChangeCompanion(uint64_t petId) {
  DataContract::UserInfo* shown = user();
  const int slot = m_nCompanionSlot;
  if (!shown || slot < 0 || slot >= lineupops::kCompanionIds) return;
  const auto& pets = GameState::current().allPets.pets();
  const DataContract::CreatureBaseInfo* chosen = getPetInfo(pets, petId);
  // The pet now in the slot goes into the check too, as it is the one that leaves.
  const DataContract::CreatureBaseInfo* current =
      slot < shown->companion_size() ? getPetInfo(pets, shown->companion(slot)) : nullptr;
  // An id that is not among the cached pets skips the limit check, and the request is still sent.
  if (chosen) {
    const std::vector<uint64_t> companions(shown->companion().begin(), shown->companion().end());
    if (const auto* conflict = lineupops::limitConflict(*chosen, CGamePlay::getInstance()->m_userInfo.petinfo(),
                                                        companions, pets, current)) {
      // The message names the pet already in the team that causes the conflict, not the one
      // chosen; the table's name is preferred to the record's.
      const auto* row = findRow(GameTables::current().pets, static_cast<int>(conflict->typeid_()));
      HintBox::show(formatDictionaryText(kLimitInTeamText, {row ? row->Name : conflict->name()}), 0, false, false);
      return;
    }
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  engine::NodeHandle<PetLineupLayer> self(this);
  // The call sends the full list of companion ids with this slot replaced, not just the one
  // change. Slot and pet are captured by value because m_nCompanionSlot may have changed by the
  // time the reply comes.
  proxy->SetCompanion(lineupops::companionIds(shown->companion(), slot, petId),
                      [self, slot, petId](const DataContract::UserInfoMsg& reply) {
                        if (reply.error() != DataContract::ERR_OK) {
                          showServerError(reply.error());
                          return;
                        }
                        PetLineupLayer* layer = self.get();
                        // If the layer has closed, the reply goes into the player state directly.
                        DataContract::UserInfo* target = layer ? layer->user() : &CGamePlay::getInstance()->m_userInfo;
                        if (!target) return;
                        target->CopyFrom(reply.info());
                        // Has to follow the copy, which would otherwise overwrite the slot just
                        // set.
                        lineupops::setCompanion(target->mutable_companion(), slot, petId);
                        if (layer) layer->refresh();
                      },
                      {});
}

void PetLineupLayer::onPetLockClicked(engine::Object* sender) {
  auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
  if (!toggle) toggle = find<engine::MenuItemToggle>(m_pLayout, "lock");
  const uint64_t petId = m_shown.id();
  const CGamePlay* play = CGamePlay::getInstance();
  // The pet standing in as the hero's stuntman must stay locked. The tap has already turned the
  // toggle, so it is set back to the locked picture. The test for 0 keeps "no stuntman" from
  // matching a creature without an id.
  if (petId != 0 && (petId == play->m_nStuntman || petId == play->m_userInfo.stuntman())) {
    HintBox::show(kStuntmanLockText, 0, false, false);
    if (toggle) toggle->setSelectedIndex(1);
    return;
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  DataContract::IdList ids;
  ids.add_ids(petId);
  engine::NodeHandle<PetLineupLayer> self(this);
  proxy->LockPet(ids,
                 [self, petId](const DataContract::ErrorCodes& error) {
                   PetLineupLayer* layer = self.get();
                   // Looked up again by id: the cached list may have been replaced while the
                   // request was under way, and a pointer kept from before would no longer be
                   // valid.
                   DataContract::CreatureBaseInfo* pet =
                       getMutablePetInfo(GameState::current().allPets.mutable_pets(), petId);
                   auto* toggle = layer ? find<engine::MenuItemToggle>(layer->m_pLayout, "lock") : nullptr;
                   if (error != DataContract::ERR_OK) {
                     // After a refusal the toggle shows the opposite of the truth, so it is set
                     // from the cached pet, which has not been changed.
                     if (toggle && pet) toggle->setSelectedIndex(pet->locked() != 0 ? 1 : 0);
                     showServerError(error);
                     return;
                   }
                   if (!pet) return;
                   // The reply carries only an error code, so the new state is worked out from the
                   // cached one. The event goes out afterwards, so listeners read the new value.
                   pet->set_locked(lineupops::toggledLock(pet->locked()));
                   engine::NotificationCenter::sharedNotificationCenter()->postNotification(
                       kPetLockEvent, engine::String::create(std::to_string(petId)));
                   if (layer && layer->m_nMode == lineup::kCreatureDetail)
                     showIf(find(layer->m_pLayout, "lockHintText"), pet->locked() != 0);
                 },
                 {});
}

void PetLineupLayer::onPetRenascence(uint64_t petId) {
  recordScreenCall("PetLineupLayer::onPetRenascence " + std::to_string(petId));
  if (m_nSelected < 1 || m_nSelected > lineup::kLastLineupSlot) return;
  // The whole 64-bit id is kept: a tag would cut the server's ids.
  const DataContract::CreatureBaseInfo* pet = getPetInfo(GameState::current().allPets.pets(), petId);
  if (!pet || petId == kNoPet) return;
  // The cost is confirmed on another layer and the answer comes back to RestorePet without an id,
  // so the target is remembered here.
  m_nRestoreTarget = petId;
  const int cost = lineupops::restoreCost(static_cast<int>(pet->typeid_()));
  // The items' lack-of-resource layer offers the restore for its cost; its
  // confirmation comes back through areaLinks().restoreLineupPet.
  navigator().open(ScreenId::LackRes, ScreenArgs{kRestorePet, cost}.withFlag(true));
}

void PetLineupLayer::RestorePet(engine::Object*) {
  // Everything is checked a second time, because the pet or the selection may have changed while
  // the confirmation was open.
  const DataContract::CreatureBaseInfo* pet = getPetInfo(GameState::current().allPets.pets(), m_nRestoreTarget);
  if (!pet || m_nRestoreTarget == kNoPet || m_nSelected < 1 || m_nSelected > lineup::kLastLineupSlot) return;
  if (!lineupops::isPetRestore(*pet)) {
    HintBox::show(kCannotRestoreText, 0, false, false);
    return;
  }
  if (GuideService* guide = runningGuide()) guide->SetGuideFinish(kRestoreGuide);
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  DataContract::IdList ids;
  ids.add_ids(pet->id());
  // The callback captures nothing of the layer: banners, cache resets and the list reload work
  // even if the lineup has closed by then.
  proxy->RestorePet(ids,
                    [](const DataContract::ItemRecievedMsg& reply) {
                      if (reply.error() != DataContract::ERR_OK) {
                        showServerError(reply.error());
                        return;
                      }
                      engine::Scene* running = runningScene();
                      int delay = 0;
                      for (const auto& item : reply.items()) {
                        // Entries with id -1 carry no item and take no place in the count, so the
                        // banners stay evenly spaced: three real items get delays 1, 2 and 3.
                        if (item.objectid() == -1) continue;
                        GainItemEffect* banner = GainItemEffect::create(item.objectid(), static_cast<int>(item.count()),
                                                                        static_cast<float>(++delay), 0);
                        if (banner && running) running->addChild(banner, kGainBannerZ);
                      }
                      // The restore changes the bag, the player and the pets, so all three caches
                      // are marked stale before the reads below; otherwise the old values could be
                      // shown again.
                      if (Global* global = Global::sharedGlobal()) {
                        global->resetNetMask(DataContract::MASK_BAG_INFO);
                        global->resetNetMask(DataContract::MASK_USER_INFO);
                        global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
                      }
                      upUserInfoFromNetwork();
                      if (ListPetOrEquipLayer::m_pPetOrEquipList) ListPetOrEquipLayer::m_pPetOrEquipList->reloadData();
                    },
                    {});
}

void PetLineupLayer::onChangeSuit(engine::Object*) {
  CGamePlay* play = CGamePlay::getInstance();
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(play->m_userInfo.heroinfo().typeid_()));
  // A profession of -1 means that there is no other suit to change to, so nothing is swapped or
  // sent.
  if (!row || row->OtherProfessionId == -1) return;
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  play->m_bSuitChanged = true;
  // The suit is swapped locally before the server answers, so the change is immediate. A refusal
  // calls the same swap again, and two swaps bring back the first state. m_bSuitChanged stays true
  // for as long as the reply is awaited.
  play->swapSuitGroupManually();
  engine::NodeHandle<PetLineupLayer> self(this);
  proxy->SwapProfession(0,
                        [self](const DataContract::UserInfoMsg& reply) {
                          CGamePlay* play = CGamePlay::getInstance();
                          play->m_bSuitChanged = false;
                          if (reply.error() != DataContract::ERR_OK) {
                            showServerError(reply.error());
                            play->swapSuitGroupManually();
                            return;
                          }
                          // The reply replaces the local guess. m_shown is copied again after it,
                          // as the hero's record has changed.
                          play->initUseInfo(reply.info());
                          if (PetLineupLayer* layer = self.get()) {
                            layer->chooseShownCreature();
                            layer->refresh();
                          }
                          recordScreenCall("TDCCTalkingDataGA::onEvent rope-drag");
                        },
                        {});
}

void PetLineupLayer::onBtnAddFriend(engine::Object*) {
  const DataContract::UserInfo* shown = user();
  MyServerProxy* proxy = Global::serverProxy();
  if (!shown || !proxy) return;
  proxy->SendFriendRequestByUUID(shown->heroinfo().id(),
                                 [](const DataContract::ErrorCodes& error) {
                                   if (error == DataContract::ERR_OK)
                                     HintBox::show(kFriendRequestSentText, 1, false, false);
                                   else
                                     showServerError(error);
                                 },
                                 {});
}

void PetLineupLayer::upUserInfoFromNetwork() {
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  // The call takes a signed 32-bit number, so only the lower half of the hero's id is sent:
  // 0x100000005 becomes 5, and a lower half from 0x80000000 up becomes negative.
  const auto low = static_cast<int32_t>(CGamePlay::getInstance()->m_userInfo.heroinfo().id() & 0xffffffffu);
  proxy->GetUserInfo(low,
                     [](const DataContract::UserInfoMsg& reply) {
                       if (reply.error() != DataContract::ERR_OK) {
                         showServerError(reply.error());
                         return;
                       }
                       CGamePlay::getInstance()->m_userInfo.CopyFrom(reply.info());
                       CGamePlay::getInstance()->syncPetListWithUserPetInfo();
                       // Read when the reply arrives and not captured beforehand, so a lineup
                       // opened in the meantime is the one redrawn, and none is touched if all
                       // have closed.
                       if (PetLineupLayer* layer = m_pPetLineupLayer) {
                         layer->chooseShownCreature();
                         layer->refresh();
                       }
                     },
                     {});
}
