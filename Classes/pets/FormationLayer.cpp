/*
 * Shows the six-slot formation and lets the player rearrange it. A screen builds one unit per
 * occupied slot from the cached user info and the shared record. Touches then move units between
 * slot nodes, keeping each unit's home and its entry in the units array in step. On saving,
 * positions are read back from the homes into the record, and the record is sent if the shared
 * change flag is set. The preset save works on the same record without a screen or that flag.
 */
#include "FormationLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "GuideDate.h"
#include "Layout.h"
#include "MyServerProxy.h"
#include "PetScreenSupport.h"
#include "PetViews.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

// The layout must hold controls named unit0 to unit5, and the partner screen also needs a
// closeBtn; creation fails without them.
constexpr const char* kFormationLayout = "formation.xml";
constexpr int kLevelText = 2027;   // "Lv.%d"
constexpr float kFigureLift = 20;  // the figure stands this far above the slot's bottom
constexpr int kDetailFontSize = 24;
constexpr int kRemovedSound = 0;  // the normal button sound
// The formation tutorial: its step on the partner screen and its dialog.
constexpr int kFormationGuide = 1033;
constexpr int kFormationGuideStep = 32;
constexpr int kFormationGuideDialog = 1;
const engine::Color3B kBackdropTint(170, 170, 170);

// The table row of a creature: PetTable for pets, PlayerExpTable for the
// hero. Null when the row is missing.
struct CreatureRows {
  // At most one of the two pointers is set. With both null the accessors return 0, so callers need
  // no check of their own.
  const tables::PetTableRecord* pet = nullptr;
  const tables::PlayerExpTableRecord* hero = nullptr;
  int profession() const { return pet ? pet->Profession : hero ? hero->Profession : 0; }
  int evolutionTimes() const { return pet ? pet->EvolutionTimes : hero ? hero->EvolutionTimes : 0; }
};
CreatureRows rowsOf(const DataContract::CreatureBaseInfo& creature, DataContract::UnitType type) {
  CreatureRows rows;
  const int typeId = static_cast<int>(creature.typeid_());
  if (type == DataContract::UT_PLAYER)
    rows.hero = findRow(GameTables::current().playerExp, typeId);
  else
    rows.pet = findRow(GameTables::current().pets, typeId);
  return rows;
}

// Sends the whole record; `reply` gets the answer.
void sendFormation(const std::function<void(const DataContract::ErrorCodes&)>& reply) {
  Global* global = Global::sharedGlobal();
  // Without a server connection the reply runs before this function returns, so callers must be
  // ready for an answer during the call as well as after it.
  if (!global || !global->m_pServerProxy) {
    reply(DataContract::ERR_UNKNOWN);
    return;
  }
  global->m_pServerProxy->SaveFormation(*FormationLayer::getFormationInfo(), reply, {});
}

}  // namespace

// -- FormationUnit

FormationUnit* FormationUnit::create(engine::Node* home, const DataContract::CreatureBaseInfo& creature,
                                     DataContract::UnitType type) {
  return engine::createAutoreleasedWith<FormationUnit>(
      [&](FormationUnit* unit) { return unit->init(home, creature, type); });
}

FormationUnit::~FormationUnit() = default;

bool FormationUnit::init(engine::Node* home, const DataContract::CreatureBaseInfo& creature,
                         DataContract::UnitType type) {
  if (!engine::Node::init() || !home) return false;
  m_pHome = home;
  // The unit keeps its own copy, so it does not depend on the lifetime of the message it was built
  // from.
  m_creature.CopyFrom(creature);
  const engine::Size size = home->getContentSize();
  setContentSize(size);
  Layout(this, kAnchorBottomLeft, home, kAnchorBottomLeft, engine::Point(0, 0), true);
  home->addChild(this);

  const CreatureRows rows = rowsOf(creature, type);
  if (type == DataContract::UT_PET) {
    char frame[64];
    // A pet without a table row gets frame 1; a Quality of 3 gives petlayer/quality/m3.png. The
    // longest int still fits the buffer.
    std::snprintf(frame, sizeof frame, "petlayer/quality/m%d.png", rows.pet ? rows.pet->Quality : 1);
    if (engine::Scale9Sprite* quality = engine::Scale9Sprite::create(frame)) {
      quality->setAnchorPoint(engine::Point(0, 0));
      quality->setContentSize(size);
      addChild(quality);
      m_pQualityFrame = quality;
    }
  }
  // A unit whose figure cannot be created is still built, with its frame and details, so its slot
  // stays occupied.
  if (SpineAnimation* figure = createCreatureModel(static_cast<int>(creature.avatarid()), 1.0f)) {
    if (type == DataContract::UT_PLAYER) {
      // The hero's appearance: its weapon effects' mounts and its suit,
      // then the aura its gems earn.
      const int heroType = static_cast<int>(creature.typeid_());
      mountHeroWeaponEffects(figure, heroType);
      dressHeroFigure(figure, heroType, true);
      updateCharacterEffect(figure, creature);
    }
    Layout(figure, kAnchorBottom, this, kAnchorBottom, engine::Point(0, kFigureLift), true);
    addChild(figure);
  }

  // The level, profession, tip and evolution labels share this parent, so one visibility switch
  // hides them together during a drag. Order 1 draws them over the figure and frame, which are
  // added with the default order.
  m_pDetail = engine::Node::create();
  m_pDetail->setContentSize(size);
  addChild(m_pDetail, 1);
  const std::string level = formatDictionaryText(kLevelText, {static_cast<int>(creature.level())});
  engine::LabelTTF* levelLabel = engine::LabelTTF::create(level.c_str(), getDefaultFont(), kDetailFontSize);
  Layout(levelLabel, kAnchorBottomLeft, m_pDetail, kAnchorBottomLeft, kGlobalMargin, true);
  m_pDetail->addChild(levelLabel);
  if (engine::Sprite* profession = engine::Sprite::create(professionPicture(rows.profession()))) {
    Layout(profession, kAnchorBottomRight, m_pDetail, kAnchorBottomRight, kGlobalMargin, true);
    m_pDetail->addChild(profession);
  }
  m_pTeamSkillTip = engine::Sprite::create("petlayer/petTeamSkillTip.png");
  if (m_pTeamSkillTip) {
    // Hidden until refreshTeamSkillTip turns it on. As a child of the detail node it also
    // disappears while the details are hidden.
    m_pTeamSkillTip->setVisible(false);
    Layout(m_pTeamSkillTip, kAnchorTopLeft, m_pDetail, kAnchorTopLeft,
           engine::Point(kGlobalMargin.x + 5, kGlobalMargin.y + 5), true);
    m_pDetail->addChild(m_pTeamSkillTip);
  }
  // An evolution count of 3 shows as "+3"; zero, or a missing row, shows no label.
  if (rows.evolutionTimes() > 0) {
    const std::string plus = "+" + std::to_string(rows.evolutionTimes());
    engine::LabelTTF* evolution = engine::LabelTTF::create(plus.c_str(), getDefaultFont(), kDetailFontSize);
    Layout(evolution, kAnchorTopRight, m_pDetail, kAnchorTopRight, kGlobalMargin, true);
    m_pDetail->addChild(evolution);
  }
  return true;
}

void FormationUnit::setNode(engine::Node* home) {
  if (!home) return;
  // Changing the home also changes the battle position, which is read from it. The layout step
  // still matters when the unit already hangs under this home, because it undoes any offset left
  // by a drag.
  m_pHome = home;
  changeParent(home);
  Layout(this, kAnchorBottomLeft, home, kAnchorBottomLeft, engine::Point(0, 0), true);
  setDetailVisible(true);
}

void FormationUnit::changeParent(engine::Node* parent) {
  if (!parent || getParent() == parent) return;
  // The old parent's reference may be the last one, so the unit holds itself until the new parent
  // has taken it. Otherwise removal could destroy it midway.
  retain();
  if (getParent()) removeFromParentAndCleanup(false);
  parent->addChild(this);
  release();
}

void FormationUnit::setDetailVisible(bool visible) {
  // Only the frame and labels are switched; the figure stays visible, so a dragged unit is seen as
  // its bare figure.
  if (m_pQualityFrame) m_pQualityFrame->setVisible(visible);
  if (m_pDetail) m_pDetail->setVisible(visible);
}

void FormationUnit::setTeamSkillTipVisible(bool visible) {
  if (m_pTeamSkillTip) m_pTeamSkillTip->setVisible(visible);
}

// The position is not stored in the unit, so giving it another home is enough to move it. In the
// layout the tests use, slot 3 carries tag 6.
int FormationUnit::getBattlePosition() const { return m_pHome ? m_pHome->getTag() : -1; }

// -- FormationLayer: the record

bool FormationLayer::s_bFormationChanged = false;

DataContract::FormationInfo* FormationLayer::getFormationInfo() {
  static DataContract::FormationInfo* info = new DataContract::FormationInfo();
  return info;
}

void FormationLayer::saveFormation(int configId, const std::function<void(DataContract::ErrorCodes)>& done) {
  recordScreenCall("FormationLayer::saveFormation " + std::to_string(configId));
  // Captured by value because the answer can arrive after the caller has returned. The check is
  // needed since calling an empty std::function throws.
  auto answer = [done](DataContract::ErrorCodes code) {
    if (done) done(code);
  };
  // A negative id is refused without a log line; an id that is not in the table is logged as well.
  const tables::ConfigTableRecord* row = configId < 0 ? nullptr : findRow(GameTables::current().config, configId);
  if (!row) {
    if (configId >= 0) engine::logMessage("Config does not exist:%d", configId);
    answer(DataContract::ERR_UNKNOWN);
    return;
  }
  const std::string text = row->Data;
  // A preset has one piece per slot, the hero's position first: "2;0;4;-1;-1;-1" puts the hero on
  // position 2 and the first two pets on 0 and 4. A different count is only logged here.
  if (formation::presetPieces(text) != formation::kSlots)
    engine::logMessage("assertion failed in saveFormation: preset %d has %d positions", configId,
                       formation::presetPieces(text));
  bool changed = false;
  DataContract::FormationInfo& record = *getFormationInfo();
  // The condition relies on ERR_OK being 0: any other code enters the branch and goes to the
  // caller.
  if (const DataContract::ErrorCodes refused = formation::applyPreset(record, text, changed)) {
    engine::logMessage("saveFormation: formation %d has no lists; preset %d not applied", record.index(), configId);
    answer(refused);
    return;
  }
  if (!changed) {
    answer(DataContract::ERR_OK);
    return;
  }
  // The guide's callback gets every answer, so the error is shown here and
  // not through checkedReply, which drops the failure branch.
  sendFormation([answer](const DataContract::ErrorCodes& code) {
    if (code != DataContract::ERR_OK) {
      showReplyError(code);
    } else {
      // The cached team is refreshed here only after the server accepts, whereas the screen's own
      // save refreshes it before sending.
      refreshCurrentPets();
    }
    answer(code);
  });
}

// -- FormationLayer: the screen

FormationLayer* FormationLayer::create(const engine::Size& size, IFormationDelegate* delegate) {
  return engine::createAutoreleasedWith<FormationLayer>(
      [&](FormationLayer* layer) { return layer->init(size, delegate); });
}

FormationLayer::~FormationLayer() = default;

bool FormationLayer::init(const engine::Size& size, IFormationDelegate* delegate) {
  if (!engine::Layer::init()) return false;
  setContentSize(size);
  setDelegate(delegate);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  // Must come before the placement below, which uses the node it creates. The partner screen calls
  // buildLayout directly and centres the panel itself.
  if (!buildLayout(size)) return false;
  Layout(m_pFormationNode, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
  return true;
}

bool FormationLayer::buildLayout(const engine::Size& size) {
  m_pFormationNode = ConfigurableNode::create(size, kFormationLayout);
  if (!m_pFormationNode) return false;
  // All six slots are checked up front, so a layout lacking one makes creation fail instead of
  // leaving a screen with a hole.
  for (int s = 0; s < formation::kSlots; ++s)
    if (!slotControl(s)) return false;
  addChild(m_pFormationNode);
  return true;
}

engine::Node* FormationLayer::slotControl(int slot) const {
  // An out-of-range slot gives null, which is how setupUnit notices that there is no place for a
  // creature.
  if (!m_pFormationNode || slot < 0 || slot >= formation::kSlots) return nullptr;
  return m_pFormationNode->findControl("unit" + std::to_string(slot));
}

int FormationLayer::getEmptyUnit(int slot) const {
  std::array<bool, formation::kSlots> occupied{};
  // Occupancy comes from the units array. With only the hero on slot 0, a request for slot 9 ends
  // on slot 1.
  for (int s = 0; s < formation::kSlots; ++s) occupied[s] = m_units[s] != nullptr;
  return formation::chooseSlot(slot, occupied);
}

void FormationLayer::setupUnit(int slot, const DataContract::CreatureBaseInfo& creature, DataContract::UnitType type) {
  slot = getEmptyUnit(slot);
  engine::Node* home = slotControl(slot);
  if (!home) {
    engine::logMessage("FormationLayer: no free slot for creature %llu",
                       static_cast<unsigned long long>(creature.id()));
    return;
  }
  // The old unit must leave before its entry is overwritten, as the array holds the only pointer
  // through which this layer would remove it.
  clearUnit(m_units[slot]);
  // If creation fails the entry becomes null, which the loops over the array treat as an empty
  // slot.
  m_units[slot] = FormationUnit::create(home, creature, type);
}

void FormationLayer::clearUnit(FormationUnit*& unit) {
  if (!unit) return;
  // Takes the array entry by reference, so the pointer is cleared in place. The drag check has to
  // run before that, while the entry still matches; it ends a drag of this unit, so later touch
  // events do nothing.
  if (m_nDraggedSlot >= 0 && m_units[m_nDraggedSlot] == unit) m_nDraggedSlot = -1;
  unit->removeFromParent();
  unit = nullptr;
}

void FormationLayer::clearUnit(uint64_t id, unsigned typeId, unsigned creatureType) {
  for (FormationUnit*& unit : m_units) {
    if (!unit) continue;
    const DataContract::CreatureBaseInfo& c = unit->creature();
    // All three fields must match; an equal id alone does not select a unit.
    if (c.id() == id && c.typeid_() == typeId && c.creaturetype() == creatureType) {
      clearUnit(unit);
      return;
    }
  }
}

void FormationLayer::clearAllUnits() {
  for (FormationUnit*& unit : m_units) clearUnit(unit);
}

void FormationLayer::updateFormationInfo() {
  std::vector<formation::PlacedUnit> placed;
  for (FormationUnit* unit : m_units) {
    if (!unit) continue;
    // Positions come from each unit's home, not its array index. A unit in mid-drag still has the
    // home it was lifted from and is written back there.
    placed.push_back({unit->creature().creaturetype(), unit->creature().id(), unit->getBattlePosition()});
  }
  Global* global = Global::sharedGlobal();
  // Passed in and possibly changed by writeBack, then stored again below.
  int friendPosition = global ? global->m_nSavedFightPos : formation::kNoFriend;
  // The flag is raised here but not lowered when nothing differs, because an earlier change may
  // still be waiting for a successful save.
  if (formation::writeBack(*getFormationInfo(), placed, friendPosition)) s_bFormationChanged = true;
  if (global) global->m_nSavedFightPos = friendPosition;
}

void FormationLayer::saveFormation() {
  updateFormationInfo();
  if (!s_bFormationChanged) return;
  // The cached team follows the new positions at once, without waiting for the server's answer.
  refreshCurrentPets();
  // The screen may be gone when the answer comes; the flag is the record's.
  sendFormation(checkedReply([](const DataContract::ErrorCodes&) { s_bFormationChanged = false; }));
}

void FormationLayer::refreshTeamSkillTip() {
  const std::set<uint64_t>& active = GameState::current().teamSkillPets;
  for (FormationUnit* unit : m_units) {
    if (!unit) continue;
    // Creature type 0 is the hero, who gets no tip even if his id were in the set.
    const bool pet = unit->creature().creaturetype() != 0;
    unit->setTeamSkillTipVisible(pet && active.count(unit->creature().id()) > 0);
  }
}

bool FormationLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  const engine::Point at = touch->getLocation();
  for (int s = 0; s < formation::kSlots; ++s) {
    FormationUnit* unit = m_units[s];
    // The first unit in slot order that contains the point is picked, and the loop ends there.
    if (!unit || !unit->boundingBoxInWorld().containsPoint(at)) continue;
    m_nDraggedSlot = s;
    engine::Node* parent = unit->getParent();
    const engine::Point world = parent ? parent->convertToWorldSpace(unit->getPosition()) : unit->getPosition();
    // The position must be converted through the old parent before the unit changes parents;
    // afterwards the same numbers would be read in the layer's space and the unit would jump.
    m_dragOrigin = convertToNodeSpace(world);
    unit->changeParent(this);
    unit->setPosition(m_dragOrigin);
    break;
  }
  // The touch is claimed even when it hits no unit. The dragged slot then stays -1 and the later
  // handlers return early.
  return true;
}

void FormationLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  FormationUnit* unit = draggedUnit();
  if (!unit) return;
  const engine::Point now = touch->getLocation();
  const engine::Point start = touch->getStartLocation();
  // Computed from the whole distance since the touch began, so no error builds up. With origin
  // (100, 40), start (110, 60) and finger at (150, 90) the unit stands at (140, 70).
  unit->setPosition(engine::Point(m_dragOrigin.x + now.x - start.x, m_dragOrigin.y + now.y - start.y));
  // Details disappear on the first movement, so a plain tap leaves them shown; setNode brings them
  // back on the drop.
  unit->setDetailVisible(false);
}

void FormationLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  // The slot and the unit are fetched before the drag state is cleared, since draggedUnit depends
  // on it.
  const int from = m_nDraggedSlot;
  FormationUnit* dragged = draggedUnit();
  if (!dragged) return;
  m_nDraggedSlot = -1;
  const engine::Point at = touch->getLocation();
  int target = -1;
  for (int s = 0; s < formation::kSlots && target < 0; ++s) {
    engine::Node* slot = slotControl(s);
    if (slot && slot->boundingBoxInWorld().containsPoint(at)) target = s;
  }
  // Tells a gap between slots, which sends the unit home, from a point off the panel, where a pet
  // can be removed.
  const bool inside = m_pFormationNode && m_pFormationNode->boundingBoxInWorld().containsPoint(at);
  const bool pet = dragged->creature().creaturetype() != 0;
  // Removal needs a pet, a point off the panel and a delegate, so the Remove case calls the
  // delegate unchecked. The hero, or a pet without a delegate, goes home.
  switch (formation::dropOutcome(target, inside, pet, m_pDelegate != nullptr)) {
    case formation::Drop::OnSlot: {
      FormationUnit* other = m_units[target];
      // The other unit must take the dragged unit's home before the next line replaces it.
      // Dragging from slot 0 to an occupied slot 2 exchanges both homes and then both entries.
      // With an empty target the swap leaves null in the old slot, and a drop on the unit's own
      // slot only puts it back.
      if (other && other != dragged) other->setNode(dragged->home());
      dragged->setNode(slotControl(target));
      std::swap(m_units[from], m_units[target]);
      break;
    }
    case formation::Drop::Home: dragged->setNode(dragged->home()); break;
    case formation::Drop::Remove: {
      // A copy, because clearing the unit can destroy it along with the creature it holds. The
      // slot is already empty when the delegate is told.
      const DataContract::CreatureBaseInfo creature = dragged->creature();
      clearUnit(m_units[from]);
      m_pDelegate->onFormationUnitRemoved(creature);
      playSoundEffect(kRemovedSound);
      break;
    }
  }
}

void FormationLayer::ccTouchCancelled(engine::Touch*, engine::Event*) {
  // The array changes only on a drop, so returning the unit to its home restores the state before
  // the touch.
  FormationUnit* dragged = draggedUnit();
  m_nDraggedSlot = -1;
  if (dragged) dragged->setNode(dragged->home());
}

// -- PetPartnerLayer

PetPartnerLayer* PetPartnerLayer::create() {
  return engine::createAutoreleasedWith<PetPartnerLayer>([](PetPartnerLayer* layer) { return layer->init(); });
}

PetPartnerLayer::~PetPartnerLayer() = default;

bool PetPartnerLayer::init() {
  if (!engine::Layer::init()) return false;
  setTouchMode(engine::kTouchesOneByOne);
  setTouchPriority(kTouchPriority);
  setTouchEnabled(true);
  const engine::Size size = getContentSize();
  if (engine::Scene* running = engine::Director::sharedDirector()->getRunningScene()) {
    // The picture is taken before this layer joins the scene, so the screen does not appear in its
    // own backdrop. If it cannot be made, the screen opens without one.
    if (engine::Sprite* backdrop = blur(running, 1)) {
      backdrop->setColor(kBackdropTint);
      Layout(backdrop, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
      addChild(backdrop, -1);
    }
  }
  if (!buildLayout(getRegionSize())) return false;
  m_pFormationNode->setAnchorPoint(engine::Point(0, 0));
  // With its anchor at the bottom left, the panel is centred by half the spare space: a 700 wide
  // panel in a 960 wide layer starts at x 130.
  m_pFormationNode->setPosition(engine::Point((size.width - m_pFormationNode->getContentSize().width) / 2,
                                              (size.height - m_pFormationNode->getContentSize().height) / 2));
  // The cast also gives null for a button that is absent or of another kind, and the screen is
  // then not created, as it could not be closed.
  m_pCloseBtn = dynamic_cast<engine::MenuItemImage*>(m_pFormationNode->findPlacedButton("closeBtn"));
  if (!m_pCloseBtn) return false;
  bindTap(m_pCloseBtn, this, &PetPartnerLayer::OnClose);
  setupFormation();
  GuideFromInit();
  return true;
}

void PetPartnerLayer::onEnter() {
  FormationLayer::onEnter();
  // Runs on the panel alone, so the backdrop is not part of the action.
  runFlyOutAction(m_pFormationNode, 0, nullptr);
}

void PetPartnerLayer::setupFormation() {
  clearAllUnits();
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  const DataContract::CreatureBaseInfo hero = user.has_heroinfo() ? user.heroinfo() : DataContract::CreatureBaseInfo();
  // The hero is placed first, so pets without a position find his slot taken and go to another
  // one.
  setupUnit(formation::slotOfPosition(static_cast<int>(hero.position())), hero, DataContract::UT_PLAYER);
  const DataContract::FormationInfo& record = *getFormationInfo();
  // Without the active formation's lists, the indexed reads below would be out of range; only the
  // hero is shown.
  if (!formation::hasActiveLists(record)) return refreshTeamSkillTip();
  const int k = record.index();
  const auto& ids = record.pets(k).ids();
  const auto& items = record.info(k).items();
  for (int i = 0; i < ids.size(); ++i) {
    // An id of 0 marks an unused lineup place. An id with no pet in the cached user info is
    // skipped too.
    if (ids.Get(i) == 0) continue;
    const DataContract::CreatureBaseInfo* pet = getPetInfo(user.petinfo(), ids.Get(i));
    if (!pet) continue;
    // Entry 0 is the hero's, so pet i reads entry i + 1. With items 0, 2, 4 the second pet (i = 1)
    // gets position 4, which is slot 2. A list that is too short gives -1, and the pet takes the
    // lowest free slot.
    const int position = i + 1 < items.size() ? items.Get(i + 1) : -1;
    setupUnit(formation::slotOfPosition(position), *pet, DataContract::UT_PET);
  }
  refreshTeamSkillTip();
}

void PetPartnerLayer::OnClose(engine::Object*) {
  GuideFromOnClose();
  // Saving must come before removal: it reads the units' homes, and removal can destroy this
  // layer, so no member may be used afterwards.
  saveFormation();
  removeFromParent();
}

void PetPartnerLayer::GuideFromInit() {
  // The formation tutorial's step 32 continues here with its dialog, which
  // the next touch ends; opening this screen counts as having played it.
  GuideService* guide = petscreen::runningGuide();
  if (!guide) return;
  GuideDate date = guide->getCurGuideDate();
  if (date.guideType == kFormationGuide && date.step == kFormationGuideStep) {
    date.step = kFormationGuideStep + 1;
    date.showKind = kGuideShowDialog;
    date.dialogIndex = kFormationGuideDialog;
    date.dialogAlign = kGuideStoredDialogAlign;
    guide->GuideReset(this, nullptr, date, true);
    // The action captures nothing and looks the guide up again when it runs, so it does not depend
    // on this screen or on the guide still existing.
    guide->setStepAction([] {
      if (GuideService* g = petscreen::runningGuide()) g->GuideEnd();
    });
  }
  // Outside the condition, so it runs for any active guide, whatever its type or step.
  guide->SetGuideFinish(kFormationGuide);
}
