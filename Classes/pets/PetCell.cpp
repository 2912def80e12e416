/*
 * Fills a creature's list row from a layout file and sends its taps on to the right screen. The
 * kind given to init decides the course: a pick-list row gets either the select mark or a change
 * button and stops there, while a pet-screen row goes on to its operation buttons, place label and
 * lock. Pick-list rows read s_uCurPetId once, while being built, so it has to be set before the
 * list makes its cells. The operation buttons push new scenes; the change buttons climb the node
 * tree to the lineup and let it make the change.
 */
#include "PetCell.h"

#include <algorithm>
#include <string>

#include "CGamePlay.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "Layout.h"
#include "NoticeLayer.h"
#include "ObjectIcons.h"
#include "PetLineupLayer.h"
#include "PetListRules.h"
#include "PetScreens.h"
#include "PetViews.h"
#include "TextFormat.h"
#include "director/Director.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kRowLayout = "petLayer/petCell.xml";
constexpr const char* kPickLayout = "petLayer/petHaveCell.xml";
constexpr uint32_t kHeroCreatureType = 0;
constexpr uint32_t kPetCreatureType = 1;
constexpr int kAptitudeText = 11020;
constexpr int kLineupText = 11075;
constexpr int kCompanionText = 7181;
constexpr int kFosterScreen = 1038;
constexpr int kEvolutionScreen = 1021;
constexpr int kUpgradeScreen = 1025;
constexpr int kOperationTag = 2;  // the operation screens' main layer in their scene
const engine::Point kButtonGap(5, 0);
const engine::Point kLockGap(10, 0);

template <class T = engine::Node>
T* control(ConfigurableNode* layout, const std::string& name) {
  return findControlIn<T>(layout, name);
}

void setImages(engine::MenuItemImage* item, const char* normal, const char* selected, const char* disabled) {
  item->setNormalImage(engine::Sprite::create(normal));
  item->setSelectedImage(engine::Sprite::create(selected));
  // A null disabled picture leaves the one from the layout in place.
  if (disabled) item->setDisabledImage(engine::Sprite::create(disabled));
}

bool isCompanion(uint64_t id) {
  const auto& ids = CGamePlay::getInstance()->m_userInfo.companion();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const DataContract::CreatureBaseInfo* cachedPet(uint64_t id) {
  // The pointer leads into the cached list itself, so it is used at once and not kept: a change to
  // that list may end its validity.
  for (const auto& pet : GameState::current().allPets.pets())
    if (pet.id() == id) return &pet;
  return nullptr;
}

// The scene of an operation screen: its layer under tag 2 and a notice
// strip.
engine::Scene* operationScene(engine::Layer* layer) {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(layer, 0, kOperationTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

}  // namespace

int64_t PetCell::s_uCurPetId[2] = {-1, -1};
PetCell::ChangePetFunc PetCell::s_pChangePetFunc = nullptr;

PetCell* PetCell::create(const DataContract::CreatureBaseInfo& creature, const engine::Size& size, int kind) {
  return engine::createAutoreleasedWith<PetCell>([&](PetCell* cell) { return cell->init(creature, size, kind); });
}

bool PetCell::init(const DataContract::CreatureBaseInfo& creature, const engine::Size& size, int kind) {
  if (!engine::TableViewCell::init()) return false;
  m_creature = creature;
  m_nKind = kind;
  setContentSize(size);
  // The pet screen has its own layout file and the three pick kinds share the other. Controls are
  // looked up by name, and most of them may be absent from a layout, hence the null checks that
  // follow.
  m_pLayout = ConfigurableNode::create(size, kind == kPetScreenRow ? kRowLayout : kPickLayout, nullptr);
  if (!m_pLayout) return false;
  addChild(m_pLayout);

  m_pIcon = control<engine::MenuItemImage>(m_pLayout, "icon");
  if (m_pIcon) {
    engine::Node* image = m_creature.creaturetype() == kPetCreatureType
                              ? createPetEffigyBtn(static_cast<int>(m_creature.typeid_()),
                                                   static_cast<int>(m_creature.level()), 0, engine::Size(0, 0))
                              : createPlayerEffigyBtn(m_creature, m_pIcon->getContentSize());
    // If no portrait could be made, the layout's own picture stays.
    if (image) m_pIcon->setNormalImage(image);
    bindTap(m_pIcon, this, &PetCell::onMenuShowInfo);
  }
  auto* name = control<engine::LabelTTF>(m_pLayout, "name");
  auto* text = control<engine::LabelTTF>(m_pLayout, "text");
  if (name) name->setString(m_creature.name().c_str());
  const bool hero = m_creature.creaturetype() == kHeroCreatureType;
  if (!hero && text) {
    // A type without a pet row shows aptitude 0.
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_creature.typeid_()));
    text->setString(formatDictionaryText(kAptitudeText, {row ? row->Aptitude : 0}).c_str());
  }
  if (hero) {
    if (text) text->setVisible(false);
    // A hero has no aptitude line, so its name takes the text style of the layout's "nameTTF"
    // label and moves next to the icon.
    if (auto* style = control<engine::LabelTTF>(m_pLayout, "nameTTF"); style && name) {
      name->setTextDefinition(style->getTextDefinition());
      Layout(name, kAnchorLeft, m_pIcon, kAnchorRight, engine::Point(0, 0), true);
    }
  }

  m_pButton1 = control<engine::MenuItemImage>(m_pLayout, "button1");
  if (kind != kPetScreenRow) {
    // Hidden first, so that the row of the creature being changed can return early without a
    // button; the path for the other rows shows it again.
    if (m_pButton1) m_pButton1->setVisible(false);
    // Each pick list marks the creature of its own place: the lineup lists
    // the pet being replaced, the companion list the companion.
    const int64_t changed = s_uCurPetId[kind == kChangeCompanion ? 1 : 0];
    // The id is unsigned and is cast so that it can be compared with -1, which means no creature;
    // an id below 2^63 never matches it. With 42 in place 0, the row of creature 42 in a lineup
    // pick list gets the mark, while the companion list looks at place 1.
    if (static_cast<int64_t>(m_creature.id()) == changed) {
      if (engine::Node* select = control(m_pLayout, "select")) select->setVisible(true);
      return true;
    }
    if (!m_pButton1) return true;
    if (kind == kChangePetBattle) {
      setImages(m_pButton1, "petlayer/petBattle1.png", "petlayer/petBattle2.png", nullptr);
      bindTap(m_pButton1, this, &PetCell::onMenuChangePet);
    } else {
      setImages(m_pButton1, "petlayer/change1.png", "petlayer/change2.png", "petlayer/change3.png");
      // Kind 2 and kind 3 share the pictures and differ only in the handler.
      bindTap(m_pButton1, this, kind == kChangeCompanion ? &PetCell::onMenuChangeCompanion : &PetCell::onMenuChangePet);
    }
    m_pButton1->setVisible(true);
    return true;
  }

  auto* button2 = control<engine::MenuItemImage>(m_pLayout, "button2");
  auto* button3 = control<engine::MenuItemImage>(m_pLayout, "button3");
  bindTap(m_pButton1, this, &PetCell::onMenuFoster);
  bindTap(button2, this, &PetCell::onMenuEvolution);
  bindTap(button3, this, &PetCell::onMenuUpgrade);
  // The rules decide from the creature and the set of material pet types. Evolution has two
  // answers, so its button can be visible and yet disabled.
  const petlist::RowButtons buttons = petlist::rowButtons(m_creature, petlist::materialPetTypes());
  if (m_pButton1) m_pButton1->setVisible(buttons.foster);
  if (button2) {
    button2->setVisible(buttons.evolution);
    button2->setEnabled(buttons.evolutionEnabled);
  }
  if (button3) button3->setVisible(buttons.upgrade);
  // A hero's row ends here: the lineup label, companion label and lock below are for pets. Its
  // evolution button moves to the left of the foster button.
  if (hero) {
    if (button2 && m_pButton1) Layout(button2, kAnchorRight, m_pButton1, kAnchorLeft, kButtonGap, false);
    return true;
  }
  if (!buttons.foster) return true;  // a material pet
  auto* teamIn = control<engine::LabelTTF>(m_pLayout, "teamIn");
  for (const auto& entry : CGamePlay::getInstance()->m_userInfo.petinfo()) {
    if (entry.id() != m_creature.id()) continue;
    if (teamIn) {
      teamIn->setString(dictionaryText(kLineupText).c_str());
      teamIn->setVisible(true);
    }
    // The lineup's entry carries the equipment to show, so it replaces that of the row's copy.
    // MergeFrom adds to what is already there, so the field must be cleared first. The detail
    // screen opened from the icon receives this updated copy.
    m_creature.clear_equip();
    m_creature.mutable_equip()->MergeFrom(entry.equip());
  }
  // Checked after the lineup, so for a pet that is in both the companion text replaces the lineup
  // text on the shared label.
  if (isCompanion(m_creature.id()) && teamIn) {
    teamIn->setString(dictionaryText(kCompanionText).c_str());
    teamIn->setVisible(true);
  }
  // The lock state is read from the cached list, not from the row's copy; a pet missing from that
  // list shows no lock.
  const DataContract::CreatureBaseInfo* cached = cachedPet(m_creature.id());
  if (cached && cached->locked() && name && name->getParent()) {
    engine::Sprite* lock = engine::Sprite::create("petlayer/lock1.png");
    // The height is a divisor below, so an empty picture is skipped.
    if (lock && lock->getContentSize().height > 0) {
      Layout(lock, kAnchorLeft, name, kAnchorRight, kLockGap, false);
      // Scales the lock to the height of the name: a name 24 high and a lock 48 high give 0.5.
      lock->setScale(name->getContentSize().height / lock->getContentSize().height);
      name->getParent()->addChild(lock);
    }
  }
  return true;
}

void PetCell::onMenuShowInfo(engine::Object*) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  if (!running) return;
  const int mode = m_creature.creaturetype() != kHeroCreatureType ? lineup::kCreatureDetail : lineup::kHeroDetail;
  // The detail layer goes on top of the running scene instead of being pushed as a scene of its
  // own, so the list stays beneath it.
  if (PetLineupLayer* detail = PetLineupLayer::create(m_creature, m_pIcon, 0, mode)) {
    running->addChild(detail, kDetailZ);
    // Over the pet screen, whose own controls would take its taps.
    detail->resetTouchPriority();
  }
}

void PetCell::onMenuFoster(engine::Object*) {
  const DataContract::CreatureBaseInfo* creature = &m_creature;
  if (m_creature.creaturetype() != kHeroCreatureType) {
    // A pet is read afresh from the cached list, because the row's copy may have fallen behind it.
    // A hero is passed as the copy.
    creature = cachedPet(m_creature.id());
    if (!creature) return;  // the pet left the cached list
  }
  engine::Scene* scene = FosterLayer::scene(*creature);
  Global::sharedGlobal()->m_nScreenId = kFosterScreen;
  if (scene) engine::Director::sharedDirector()->pushScene(scene);
}

void PetCell::onMenuEvolution(engine::Object*) {
  PetEvolutionLayer* layer = PetEvolutionLayer::create();
  if (!layer) return;
  engine::Scene* scene = operationScene(layer);
  Global::sharedGlobal()->m_nScreenId = kEvolutionScreen;
  // The selection is made before the scene is pushed, so the screen comes up with its creature
  // chosen. A hero is chosen by a call of its own, not by id.
  if (m_creature.creaturetype() != kHeroCreatureType)
    layer->setSelection(m_creature.id());
  else
    layer->setEvoHero();
  engine::Director::sharedDirector()->pushScene(scene);
}

void PetCell::onMenuUpgrade(engine::Object*) {
  PetUpGradeLayer* layer = PetUpGradeLayer::create();
  if (!layer) return;
  engine::Scene* scene = operationScene(layer);
  Global::sharedGlobal()->m_nScreenId = kUpgradeScreen;
  // Only the id is handed over here, for a hero as well as for a pet.
  layer->SetSelection(m_creature.id());
  engine::Director::sharedDirector()->pushScene(scene);
}

namespace {

// From `cell` up to the first lineup: the lineup and the pick list (the
// nearest ancestor under the pick list's tag) on the way.
PetLineupLayer* lineupAbove(engine::Node* cell, engine::Node** pickList) {
  *pickList = nullptr;
  for (engine::Node* n = cell->getParent(); n; n = n->getParent()) {
    // The lineup test comes before the tag test, so the lineup itself is never taken for the pick
    // list. Without a lineup the result is null even if a pick list was found, and the callers
    // then do nothing.
    if (auto* lineup = dynamic_cast<PetLineupLayer*>(n)) return lineup;
    if (!*pickList && n->getTag() == PetCell::kPickListTag) *pickList = n;
  }
  return nullptr;
}

}  // namespace

void PetCell::onMenuChangePet(engine::Object*) {
  engine::Node* pickList = nullptr;
  PetLineupLayer* lineup = lineupAbove(this, &pickList);
  if (!lineup) return;
  retain();  // the pick list may go with this cell
  // The pick list closes only if the lineup reports the change as made; otherwise it stays open
  // for another choice.
  if (lineup->doChangePet(m_creature) && pickList) pickList->removeFromParent();
  release();
}

void PetCell::onMenuChangeCompanion(engine::Object*) {
  engine::Node* pickList = nullptr;
  PetLineupLayer* lineup = lineupAbove(this, &pickList);
  if (!lineup) return;
  // Removing the pick list can drop the last other reference to this cell, which is one of its
  // descendants, while its method is still running.
  retain();
  lineup->doChangeCompanion(m_creature.id());
  // Unlike the pet change, this closes the list without waiting for a result.
  if (pickList) pickList->removeFromParent();
  release();
}
