/*
 * Puts the hero and the lineup pets into the hub as touchable figures with a plate, and hints at
 * what each of them could improve now. When a CharacterNode enters the scene, computeTipBits packs
 * the possible improvements into a bit mask, and genTipAnim turns the mask into a looping sequence
 * in which the plate and the bubbles take turns. A bubble carries its bit as its tag, so a tap on
 * it opens the lineup screen and hands that bit on, while a tap on the figure only opens the
 * screen. The hero model belongs to the battle service and outlives the node showing it, which is
 * why building and destroying a node treat it differently from a pet. GameMenuLayer is separate:
 * it holds the menu panel and restores its scroll position.
 */
#include "HubFigures.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BattleService.h"
#include "CGamePlay.h"
#include "ConfigTexts.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "Layout.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "RecordHelpers.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "TipPointer.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "base/Random.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

// The lineup screen keeps its layer under this tag in its scene.
constexpr int kLineupLayerTag = 2;

// Gives an empty string while no configuration source is set, so the numeric readers below then
// yield 0.
std::string config(int id) {
  Global* g = Global::sharedGlobal();
  return g->configuration ? g->configuration(id) : std::string();
}
int configInt(int id) { return std::atoi(config(id).c_str()); }
float configFloat(int id) { return static_cast<float>(std::atof(config(id).c_str())); }

// Two numbers of a "a;b" configuration value.
std::pair<float, float> configPair(int id) {
  // A single number serves as both ends: "3" gives {3, 3}, and an empty value gives {0, 0}.
  const std::vector<std::string> parts = split(config(id), ';');
  float a = parts.size() > 0 ? static_cast<float>(std::atof(parts[0].c_str())) : 0;
  float b = parts.size() > 1 ? static_cast<float>(std::atof(parts[1].c_str())) : a;
  return {a, b};
}

int gold() { return CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold); }

// An Id of -1 marks an unused entry and asks for nothing, so a list of only such entries is held.
// The array must have at least n entries.
bool holdsAll(const tables::ItemCount* needs, int n) {
  for (int k = 0; k < n; ++k)
    if (needs[k].Id != -1 && getItemCount(needs[k].Id) < needs[k].Count) return false;
  return true;
}

// True when the piece `id` is worn by the hero or a lineup pet.
bool isWorn(const DataContract::UserInfo& user, uint64_t id) {
  // A type of 0 means the slot is empty, whatever id the entry still carries.
  for (const auto& e : user.heroinfo().equip())
    if (e.typeid_() != 0 && e.id() == id) return true;
  for (const auto& pet : user.petinfo())
    for (const auto& e : pet.equip())
      if (e.typeid_() != 0 && e.id() == id) return true;
  return false;
}

// Indexed by the Profession column; both plate builders check for 0 to 5 before they look here.
const char* const kProfessionIcons[6] = {
    "CommonRes/phy_dps-x-n.png",       "CommonRes/phy_tank-x-n.png",   "CommonRes/magic_dps-x-n.png",
    "CommonRes/magic_control-x-n.png", "CommonRes/fairy_heal-x-n.png", "CommonRes/fairy_dps-x-n.png",
};

engine::LabelTTF* label(const std::string& text, float size) {
  return engine::LabelTTF::create(text.c_str(), getDefaultFont(), size);
}

}  // namespace

namespace hub {

// Null both for a null figure and for one that is a plain node without a skeleton.
SpineAnimation* figureSkeleton(engine::Node* figure) {
  auto* animated = dynamic_cast<SpineAnimationProtocol*>(figure);
  return animated ? animated->GetSpineAnimation() : nullptr;
}

// Keys 2031 to 2034 hold the hero level that opens slots 1 to 4. The search runs from the top, so
// the highest slot reached decides: with needs of 1, 10, 20 and 30, level 12 fails 2034 and 2033,
// passes 2032 and gives 2. An empty value counts as a closed slot, not as level 0.
int figureSlotCount(int heroLevel) {
  for (int slots = 4; slots >= 1; --slots) {
    const std::string need = config(2030 + slots);
    if (!need.empty() && heroLevel >= std::atoi(need.c_str())) return slots;
  }
  return 0;
}

// Each bit is judged on its own against the same gold and items, so two set bits do not mean that
// both improvements can be paid for together. The result is a snapshot and has to be computed
// again after gold, items, pets or equipment change.
uint32_t computeTipBits(const DataContract::CreatureBaseInfo& creature, bool isHero) {
  GameTables& t = GameTables::current();
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  const DataContract::PetList& allPets = GameState::current().allPets;
  const int money = gold();
  uint32_t bits = 0;
  auto set = [&bits](int bit, bool on) {
    if (on)
      bits |= 1u << bit;
    else
      bits &= ~(1u << bit);
  };

  const tables::PetTableRecord* petRow = isHero ? nullptr : findRow(t.pets, static_cast<int>(creature.typeid_()));
  const tables::PlayerExpTableRecord* heroRow =
      isHero ? findRow(t.playerExp, static_cast<int>(creature.typeid_())) : nullptr;
  // Without a table row there are no costs or limits to compare with, so no tip is given.
  if (!petRow && !heroRow) return 0;
  const int heroLevel = static_cast<int>(user.heroinfo().level());
  const int level = static_cast<int>(creature.level());

  // Upgrade: enough gold and enough experience in the pets that may be eaten.
  if (petRow) {
    // A pet may outgrow the hero by the configured margin but not its own MaxLevel: with a margin
    // of 5, hero level 12 and MaxLevel 15 the cap is min(17, 15) = 15. At the cap the upgrade bit
    // stays clear.
    const int cap = std::min(configInt(3037) + heroLevel, petRow->MaxLevel);
    if (level < cap) {
      // An absent attribute reads -1; it counts as no experience.
      const int own = std::max(0, truncToInt(getAttribute(creature.attributes(), DataContract::Exp)));
      // The experience still missing is also the gold asked for: if the level takes 500 and the
      // pet has 120, it needs 380 experience from other pets and 380 gold.
      const int need = petExp(*petRow, level) - own;
      int sum = 0;
      for (const auto& pet : allPets.pets()) {
        // Only reaching the need matters, so the sum stops there and is not the total on offer.
        if (sum >= need) break;
        if (pet.id() == creature.id() || !isPetCanBeEaten(pet)) continue;
        sum += petProvidedExp(pet);
      }
      set(kTipUpgrade, money >= need && sum >= need);
    }
  }

  // Evolve.
  const int nextId = petRow ? petRow->NextId : heroRow->NextId;
  // A NextId of 0 or less marks the last form, which leaves the evolve bit clear.
  if (nextId > 0) {
    if (petRow) {
      const tables::EvolutionReqTableRecord* req = findRow(t.evolutionReq, petRow->ReqId);
      tables::EvolutionReqTableRecord empty;
      if (!req) {
        // Entries of -1 are skipped by holdsAll and by the loop over eaten pets, so a pet without
        // a requirement row is asked for no items and no pets.
        for (auto& e : empty.EvolutionConfig) e.Id = -1;
        for (int& e : empty.EatenPetId) e = -1;
        req = &empty;
      }
      bool ok = money >= req->Cost && holdsAll(req->EvolutionConfig, 5);
      // Each wanted kind must reach EatenCount by itself. With EatenCount 2 and two kinds listed,
      // two unlocked pets of each are needed, and the evolving pet does not count towards them.
      for (int k = 0; ok && k < 5; ++k) {
        if (req->EatenPetId[k] == -1) continue;
        int count = 0;
        for (const auto& pet : allPets.pets())
          if (pet.id() != creature.id() && static_cast<int>(pet.typeid_()) == req->EatenPetId[k] && !isPetLocked(pet))
            ++count;
        ok = count >= req->EatenCount;
      }
      set(kTipEvolve, ok);
    } else {
      set(kTipEvolve, holdsAll(heroRow->PlayerEvolveReq, 5));
    }
  }

  // Foster: some attribute below its limit and the foster items held tenfold.
  {
    const int profession = petRow ? petRow->Profession : heroRow->Profession;
    const int* limits = petRow ? petRow->FosterLimit : heroRow->FosterLimit;
    // The order has to match the columns of FosterLimit, since codes[k] is compared with
    // limits[k]. Professions 0 and 1 use the physical attack and higher ones the magic attack.
    const DataContract::AttributeCodes codes[4] = {profession > 1 ? DataContract::MgkAttack : DataContract::PhyAttack,
                                                   DataContract::PhyDefence, DataContract::MgkDefence,
                                                   DataContract::MaxHp};
    bool below = false;
    for (int k = 0; k < 4; ++k) {
      const float v = std::max(0.0f, getAttribute(creature.fosterattr(), codes[k]));  // absent: -1
      if (v < static_cast<float>(limits[k])) below = true;
    }
    // Starting from `below` keeps the bit clear when every attribute is at its limit, however many
    // items are held. The value is a list such as "101,2;102,1", which here asks for 20 of item
    // 101 and 10 of item 102; pairs without a count are skipped.
    bool held = below;
    if (below) {
      for (const std::string& pair : split(config(4120), ';')) {
        const std::vector<std::string> f = split(pair, ',');
        if (f.size() < 2) continue;
        if (getItemCount(std::atoi(f[0].c_str())) < std::atoi(f[1].c_str()) * 10) held = false;
      }
    }
    set(kTipFoster, held);
  }

  // Equipment, slot by slot.
  const auto& equipments = CGamePlay::getInstance()->m_equipments.equips();
  for (int s = 0; s < 4; ++s) {
    // The list may hold fewer than four pieces; a missing entry is treated like one with type 0.
    const DataContract::EquipmentInfo* piece = s < creature.equip_size() ? &creature.equip(s) : nullptr;
    if (!piece || piece->typeid_() == 0) {
      bool spare = false;
      for (const auto& e : equipments) {
        const tables::EquipTableRecord* row = findRow(t.equips, static_cast<int>(e.typeid_()));
        // Slot s takes EquipType s + 1, so slot 0 looks for type 1. A piece on the hero or on any
        // lineup pet is not spare, even when it appears in the list.
        if (row && row->EquipType == s + 1 && !isWorn(user, e.id())) {
          spare = true;
          break;
        }
      }
      set(kTipEquipFirst + s, spare);
      // An empty slot has nothing to enhance or evolve, so those two bits stay clear for it.
      continue;
    }
    const tables::EquipTableRecord* row = findRow(t.equips, static_cast<int>(piece->typeid_()));
    if (!row) continue;
    // A piece can be enhanced while it is below twice the hero's level: at hero level 12, a piece
    // at 23 qualifies and one at 24 does not.
    const int pieceLevel = static_cast<int>(piece->level());
    set(kTipEnhanceFirst + s, pieceLevel < 2 * heroLevel && money >= equipProvidedMoney(*row, pieceLevel));
    if (row->NextId == -1) {
      set(kTipEvolveEquipFirst + s, false);
    } else {
      // Gold and every listed item are required together; a requirement with item id -1 is unused.
      bool ok = money >= row->UpgradeCost;
      for (const auto& need : row->EvoReq)
        if (need.UpgradeReqItemId != -1 && getItemCount(need.UpgradeReqItemId) < need.UpgradeReqItemCount) ok = false;
      set(kTipEvolveEquipFirst + s, ok);
    }
  }
  return bits;
}

// Positions 0 to 2 are bit numbers themselves, and 3 to 6 stand for equipment slots 0 to 3. A slot
// shows one bubble at most, with evolving before enhancing before equipping: for position 4, s is
// 1, and if both its enhance and its evolve bit are set the evolve bit is returned. The result is
// -1 when there is nothing to show.
int tipBubbleBit(uint32_t tips, int position) {
  if (position < 0 || position >= kTipBubbleCount) return -1;
  if (position < 3) return (tips >> position) & 1u ? position : -1;
  const int s = position - 3;
  for (int bit : {kTipEvolveEquipFirst + s, kTipEnhanceFirst + s, kTipEquipFirst + s})
    if ((tips >> bit) & 1u) return bit;
  return -1;
}

// The order must follow the positions tipBubbleBit understands, as genTipAnim passes the same
// position to both.
const char* tipBubbleSkin(int position) {
  static const char* const kSkins[kTipBubbleCount] = {"qianghua", "tupo", "peiyang", "wuqi", "maozi", "yifu", "baowu"};
  return position >= 0 && position < kTipBubbleCount ? kSkins[position] : "";
}

}  // namespace hub

// -- TipMenuItem

TipMenuItem* TipMenuItem::create(SpineAnimation* animation, const engine::Size& size, engine::Object* target,
                                 engine::SEL_MenuHandler selector) {
  // The item keeps a plain pointer to the animation and relies on the animation staying its child.
  // A null animation gives an item that works but shows nothing.
  return engine::createAutoreleasedWith<TipMenuItem>([&](TipMenuItem* item) {
    if (!item->initWithTarget(target, selector)) return false;
    item->setContentSize(size);
    item->m_animation = animation;
    if (animation) {
      Layout(animation, kAnchorBottom, item, kAnchorBottom, engine::Point(0, 0), true);
      item->addChild(animation);
    }
    return true;
  });
}

// Scales relative to the current size, so each call must be matched by one unselected(), which
// divides by the same 1.2; an unmatched call would leave the bubble enlarged.
void TipMenuItem::selected() {
  engine::MenuItem::selected();
  if (m_animation) m_animation->setScale(m_animation->getScale() * 1.2f);
}

void TipMenuItem::unselected() {
  engine::MenuItem::unselected();
  if (m_animation) m_animation->setScale(m_animation->getScale() / 1.2f);
}

// -- CharacterNode

engine::Point& CharacterNode::Go_ToTipStartPoint = hubTipPoints().start;
// Both members are references into the points that hubTipPoints() holds, so what gotoTip writes is
// seen by whoever reads them there.
engine::Point& CharacterNode::Go_ToTipCenterPoint = hubTipPoints().centre;

CharacterNode* CharacterNode::create(engine::Node* figure, int index) {
  return engine::createAutoreleasedWith<CharacterNode>(
      [&](CharacterNode* node) { return node->engine::Node::init() && node->build(figure, index); });
}

// Asks the battle service afresh each time, so the answer can change during the node's life. Code
// that has to undo what build did must use m_holdsHeroModel instead.
bool CharacterNode::isHeroModel() const {
  return m_index == -1 && m_figure && m_figure == battleService().heroFigure();
}

// The node that is scaled on a press and that carries the plate and the bubble menus: the skeleton
// if the figure has one, otherwise the figure itself.
engine::Node* CharacterNode::body() const {
  if (!m_figure) return nullptr;
  if (SpineAnimation* skeleton = hub::figureSkeleton(m_figure)) return skeleton;
  return m_figure;
}

// Fails only for a null figure. The figure is taken away from its former parent, so one figure
// cannot stand in two nodes at once.
bool CharacterNode::build(engine::Node* figure, int index) {
  if (!figure) return false;
  m_figure = figure;
  m_index = index;
  setContentSize(engine::Size(100, 140));
  m_holdsHeroModel = isHeroModel();
  // Must come before the detaching below, which could otherwise drop the last reference to the
  // model. The destructor releases it.
  if (m_holdsHeroModel) m_figure->retain();
  // The hero model may still hang in a hub that is going away.
  if (m_figure->getParent() && m_figure->getParent() != this) m_figure->removeFromParentAndCleanup(false);
  if (!m_figure->getParent()) {
    engine::Node* skeleton = hub::figureSkeleton(m_figure);
    // The skeleton is a node of its own and may still hang under another parent. It becomes a
    // child of this node beside the figure, so both have to be detached before they are added.
    if (skeleton && skeleton->getParent()) skeleton->removeFromParentAndCleanup(false);
    addChild(m_figure);
    if (skeleton) {
      Layout(skeleton, kAnchorBottom, this, kAnchorBottom, engine::Point(0, 0), true);
      addChild(skeleton);
    } else {
      Layout(m_figure, kAnchorBottom, this, kAnchorBottom, engine::Point(0, 0), true);
    }
  }
  // The plate hangs on the body and inherits its scale s, so sizes and distances are divided by s
  // to cancel it. With b = 0.8 and s = 0.5 the plate gets scale 1.6 and appears at 0.8, and the
  // offset 180 / s = 360 appears as 180. The fallback to 1 keeps these divisions away from zero.
  const float b = configFloat(2009) > 0 ? configFloat(2009) : 1.0f;
  const float s = body()->getScale() > 0 ? body()->getScale() : 1.0f;
  if (m_index == -1)
    buildHeroPlate(b, s);
  else
    buildPetPlate(b, s);
  // A figure without a plate is still valid; onEnter and genTipAnim check for the plate before
  // using it.
  if (!m_plate) return true;
  Layout(m_plate, kAnchorCenter, body(), kAnchorBottomLeft, engine::Point(0, 180 / s), true);
  body()->addChild(m_plate, 0, kPlateTag);
  return true;
}

void CharacterNode::buildHeroPlate(float b, float s) {
  const DataContract::CreatureBaseInfo& hero = CGamePlay::getInstance()->m_userInfo.heroinfo();
  engine::Scale9Sprite* plate =
      engine::Scale9Sprite::create(engine::Rect(88, 0, 32, 100), "GameMainLayer/floater-05.png");
  if (!plate) return;
  plate->setScale(b / s);
  m_plate = plate;
  engine::LabelTTF* name = label(hero.name(), 24);
  Layout(name, kAnchorTop, plate, kAnchorBottom, engine::Point(0, 0), true);
  plate->addChild(name);
  engine::LabelTTF* level = label(formatDictionaryText(2027, {static_cast<int>(hero.level())}), 24);
  // Cancels the plate's own scale b, so the level keeps its size while the name below grows and
  // shrinks with the plate.
  level->setScale(1 / b);
  Layout(level, kAnchorBottomLeft, plate, kAnchorTopLeft, engine::Point(45, 12), true);
  plate->addChild(level);
  const tables::PlayerExpTableRecord* row = findRow(GameTables::current().playerExp, static_cast<int>(hero.typeid_()));
  // A missing row falls back to profession 0 and so shows the first icon.
  const int profession = row ? row->Profession : 0;
  if (profession >= 0 && profession < 6) {
    if (engine::Sprite* icon = engine::Sprite::create(kProfessionIcons[profession])) {
      Layout(icon, kAnchorCenter, plate, kAnchorTopLeft, engine::Point(36, 40), true);
      plate->addChild(icon);
    }
  }
}

void CharacterNode::buildPetPlate(float b, float s) {
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  // The index refers to the current lineup; one outside it leaves the figure without a plate.
  if (m_index < 0 || m_index >= user.petinfo_size()) return;
  const DataContract::CreatureBaseInfo& pet = user.petinfo(m_index);
  const tables::PetTableRecord* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  const int quality = row ? row->Quality : 0;
  char file[64];
  // File numbers start at 01, so quality 0 uses floater-01.png and quality 2 floater-03.png.
  std::snprintf(file, sizeof file, "GameMainLayer/floater-%02d.png", quality + 1);
  engine::Sprite* plate = engine::Sprite::create(file);
  if (!plate) return;
  plate->setScale(b / s);
  m_plate = plate;
  if (engine::Sprite* arc = engine::Sprite::create("GameMainLayer/floater_arc.png")) {
    arc->setOpacity(127);
    Layout(arc, kAnchorRight, plate, kAnchorLeft, engine::Point(50, 10), true);
    plate->addChild(arc);
  }
  engine::LabelTTF* level = label(formatDictionaryText(2027, {static_cast<int>(pet.level())}), 24);
  level->setScale(1 / b);
  Layout(level, kAnchorBottomLeft, plate, kAnchorTopLeft, engine::Point(58, 12), true);
  plate->addChild(level);
  engine::LabelTTF* name = label(row ? row->Name : std::string(), 24);
  Layout(name, kAnchorTop, plate, kAnchorBottom, engine::Point(0, 0), true);
  plate->addChild(name);
  // Places along a curve at the plate's left edge, partly dependent on the plate scale. At b = 1
  // they are (2, 52), (-20, 28), (-28, 0), (-20, -28) and (2, -54).
  const engine::Point starOffsets[5] = {
      {14 - 12 * b, 42 + 10 * b}, {-14 - 6 * b, 28}, {-28, 0}, {-14 - 6 * b, -28}, {14 - 12 * b, -42 - 12 * b}};
  // Quality 0 shows two stars, and quality 3 fills all five places.
  for (int k = 0; k < quality + 2; ++k) {
    engine::Sprite* star = engine::Sprite::create("CharacterMainLayer/IcoStar1.png");
    if (!star) break;
    if (k < 5) Layout(star, kAnchorBottomLeft, plate, kAnchorLeft, starOffsets[k], true);
    plate->addChild(star);
  }
  const int profession = row ? row->Profession : 0;
  if (profession >= 0 && profession < 6) {
    if (engine::Sprite* icon = engine::Sprite::create(kProfessionIcons[profession])) {
      Layout(icon, kAnchorCenter, plate, kAnchorTopLeft, engine::Point(36, 40), true);
      plate->addChild(icon);
    }
  }
}

CharacterNode::~CharacterNode() {
  // The plate and the bubble menus hang on the body, not on this node. The hero model lives on, so
  // they are taken off here or they would turn up again in the next hub.
  engine::Node* skeleton = body();
  if (skeleton)
    for (int tag = kPlateTag; tag <= 8009; ++tag) skeleton->removeChildByTag(tag, true);
  if (!m_figure) return;
  // The reference taken at build: the kept model may have been let go since.
  const bool hero = m_holdsHeroModel;
  // The hero model is detached without cleanup, so its actions survive for the next node that
  // shows it; a pet's are stopped.
  if (SpineAnimation* s = hub::figureSkeleton(m_figure))
    if (s->getParent()) s->removeFromParentAndCleanup(!hero);
  if (m_figure->getParent()) m_figure->removeFromParentAndCleanup(!hero);
  // Balances the retain in build and comes last, because the model may be gone afterwards.
  if (hero) m_figure->release();
}

void CharacterNode::onEnter() {
  engine::Node::onEnter();
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -1, true);
  if (m_plate) {
    const float s = body()->getScale() > 0 ? body()->getScale() : 1.0f;
    // Divided by the body's scale so that the plate moves 8 units as seen: at s = 0.5, d is 16.
    // The four moves +d, -d, -d and +d add up to zero, so the endless repeat does not drift; one
    // round takes two seconds.
    const float d = 8 / s;
    m_plate->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseOut::create(engine::MoveBy::create(0.5f, engine::Point(0, d)), 0.8f),
        engine::EaseIn::create(engine::MoveBy::create(0.5f, engine::Point(0, -d)), 0.8f),
        engine::EaseOut::create(engine::MoveBy::create(0.5f, engine::Point(0, -d)), 0.8f),
        engine::EaseIn::create(engine::MoveBy::create(0.5f, engine::Point(0, d)), 0.8f), nullptr)));
  }
  updateTips();
}

// Undoes the registration made in onEnter, so a node outside the running scene receives no
// touches.
void CharacterNode::onExit() {
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Node::onExit();
}

bool CharacterNode::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  if (!isEffectivelyVisible() || !getParent()) return false;
  // boundingBox() is given in the parent's coordinates, so the touch is converted to the parent's
  // space and not to this node's.
  const engine::Point p = getParent()->convertTouchToNodeSpace(touch);
  if (!boundingBox().containsPoint(p)) return false;
  m_pressed = true;
  body()->setScale(body()->getScale() * 1.2f);
  return true;
}

// Sliding off the figure cancels the press for good: m_pressed is cleared, so sliding back and
// lifting the finger opens nothing.
void CharacterNode::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  if (!m_pressed || !getParent()) return;
  const engine::Point p = getParent()->convertTouchToNodeSpace(touch);
  if (boundingBox().containsPoint(p)) return;
  body()->setScale(body()->getScale() / 1.2f);
  m_pressed = false;
}

void CharacterNode::ccTouchEnded(engine::Touch*, engine::Event*) {
  if (!m_pressed) return;
  // The flag and the scale are restored before the screen changes. The figure may be the kept hero
  // model, which would otherwise carry the extra 1.2 into its next hub.
  m_pressed = false;
  body()->setScale(body()->getScale() / 1.2f);
  showPetLineupLayer();
}

// The slot comes from the node's tag: 0 for the hero, and for a pet the distance from kHeroTag,
// provided its id is still among all owned pets. Null can also be returned after the scene was
// replaced, when the new scene holds no lineup screen under the expected tag.
engine::Node* CharacterNode::showPetLineupLayer() {
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  int slot = -1;
  if (getTag() == kHeroTag) {
    slot = 0;
  } else if (getTag() >= kFirstPetTag && getTag() <= kLastPetTag) {
    // The entry in the lineup counts from kFirstPetTag, whereas the slot passed to the screen
    // counts from kHeroTag.
    const int entry = getTag() - kFirstPetTag;
    if (entry >= user.petinfo_size()) return nullptr;
    const uint64_t id = user.petinfo(entry).id();
    for (const auto& pet : GameState::current().allPets.pets())
      if (pet.id() == id) slot = getTag() - kHeroTag;
  }
  if (slot < 0) return nullptr;
  engine::Scene* scene = navigator().scene(ScreenId::PetLineup, ScreenArgs{slot, 0}.withUser(user));
  if (!scene) return nullptr;
  engine::Director::sharedDirector()->replaceScene(scene);
  engine::Node* lineup = scene->getChildByTag(kLineupLayerTag);
  return navigator().is(ScreenId::PlayerLineup, lineup) ? lineup : nullptr;
}

void CharacterNode::gotoTip(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  if (!item) return;
  // Stored in world coordinates, as the item's own position means nothing outside its parent. It
  // is taken while the item still hangs in the hub, before the scene switch is requested.
  Go_ToTipStartPoint =
      item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition()) : item->getPosition();
  // genTipAnim stored the tip bit as the item's tag; it tells the lineup screen which action to go
  // on with.
  const int bit = item->getTag();
  if (engine::Node* lineup = showPetLineupLayer()) petService().lineupNextAction(lineup, bit);
}

// The mask is computed here and then reused by every later round of genTipAnim, so a change in
// gold or items shows only after another call. A pet index past the end of the lineup gives no
// tips.
void CharacterNode::updateTips() {
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  if (m_index == -1)
    m_tips = hub::computeTipBits(user.heroinfo(), true);
  else if (m_index < user.petinfo_size())
    m_tips = hub::computeTipBits(user.petinfo(m_index), false);
  else
    m_tips = 0;
  genTipAnim();
}

// Builds one round: for each position with a tip, the plate fades in, waits and fades out, then
// that position's bubble plays. The last step calls this method again, so each round gets new
// menus and new random lengths. With no tips the plate simply stays visible.
void CharacterNode::genTipAnim() {
  if (m_tips == 0 || !m_plate) return;
  engine::Node* skeleton = body();
  const float f = configFloat(2057);
  // Plain copies: a lambda may not capture structured bindings before C++20.
  const std::pair<float, float> pause = configPair(2058);
  const std::pair<float, float> gap = configPair(2059);
  const float a = pause.first, b = pause.second, m = gap.first, n = gap.second;
  // Drawn once per round, so all plate pauses within a round are equal: with a range of 2 to 5 and
  // r = 0.5 each lasts 3.5 seconds.
  const float r = engine::random0To1();
  // Makes new action objects on each call, because one action cannot stand at several places in a
  // sequence.
  auto plateSequence = [&] {
    return engine::Sequence::create(engine::TargetedAction::create(m_plate, engine::Show::create()),
                                    engine::TargetedAction::create(m_plate, engine::FadeIn::create(f)),
                                    engine::DelayTime::create(a + (b - a) * r),
                                    engine::TargetedAction::create(m_plate, engine::FadeOut::create(f)),
                                    engine::TargetedAction::create(m_plate, engine::Hide::create()), nullptr);
  };
  const float s = skeleton->getScale() > 0 ? skeleton->getScale() : 1.0f;
  std::vector<engine::FiniteTimeAction*> steps;
  for (int p = 0; p < hub::kTipBubbleCount; ++p) {
    const int bit = hub::tipBubbleBit(m_tips, p);
    if (bit < 0) continue;
    steps.push_back(plateSequence());
    SpineAnimation* bubble = SpineAnimation::create("maopao.json", "actor/maopao.atlas", hub::tipBubbleSkin(p));
    // The plate's turn is already queued, so a bubble that cannot be created only drops out of the
    // round.
    if (!bubble) continue;
    // Through a weak handle: a target would be retained by the item the
    // node holds.
    TipMenuItem* item = TipMenuItem::create(bubble, engine::Size(100, 100), nullptr, nullptr);
    engine::NodeHandle<CharacterNode> self(this);
    item->setCallback([self](engine::Object* sender) {
      if (CharacterNode* node = self.get()) node->gotoTip(sender);
    });
    // All bubbles of a round are added at once, so each stays hidden until its own Show step.
    item->setVisible(false);
    item->setTag(bit);
    // Takes over the plate's scale, which already cancels the body's; the height 160 / s below
    // does the same for the distance.
    item->setScale(m_plate->getScale());
    item->setAnchorPoint(engine::Point(0.5f, 0));
    item->setPosition(engine::Point(0, 160 / s));
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(engine::Point(0, 0));
    menu->setAnchorPoint(engine::Point(0, 0));
    // Calling updateTips during a round starts another one, so a menu from the earlier round may
    // still hang under this tag.
    skeleton->removeChildByTag(kFirstBubbleMenuTag + p, true);
    skeleton->addChild(menu, m_plate->getZOrder(), kFirstBubbleMenuTag + p);
    // The fraction is cut off: with a range of 2 to 4 and a random 0.6 the "hold" part plays 2 +
    // int(1.2) = 3 times.
    const int holds = static_cast<int>(m) + static_cast<int>((n - m) * engine::random0To1());
    SpineAnimationOperator* op = SpineAnimationOperator::sharedOperator();
    auto length = [bubble](const char* name) { return bubble->getAnimationLength(name); };
    steps.push_back(engine::TargetedAction::create(item, engine::Show::create()));
    steps.push_back(
        engine::TargetedAction::create(bubble, op->CreateAnimationActionNOReset("out", length("out"), false)));
    for (int k = 0; k < holds; ++k)
      steps.push_back(
          engine::TargetedAction::create(bubble, op->CreateAnimationActionNOReset("hold", length("hold"), false)));
    steps.push_back(
        engine::TargetedAction::create(bubble, op->CreateAnimationActionNOReset("in", length("in"), false)));
    // Removing the menu takes the item and its bubble with it, so these pointers must not be used
    // by any later step.
    steps.push_back(engine::TargetedAction::create(menu, engine::RemoveSelf::create(true)));
  }
  if (steps.empty()) return;
  engine::NodeHandle<CharacterNode> self(this);
  // The weak handle lets the callback do nothing if the node has gone. A plain repeat would not
  // do, as the menus of this round have been removed by now.
  steps.push_back(engine::CallFunc::create([self] {
    if (CharacterNode* node = self.get()) node->genTipAnim();
  }));
  runAction(engine::Sequence::create(steps));
}

// -- GameMenuLayer

engine::Point GameMenuLayer::MENU_PANE_OFFSET = kNoMenuPaneOffset;

// A panel that cannot be built still gives a layer, only without a child under kPanelTag, so users
// of panel() must expect null.
GameMenuLayer* GameMenuLayer::create() {
  return engine::createAutoreleasedWith<GameMenuLayer>([](GameMenuLayer* layer) {
    if (!layer->engine::Layer::init()) return false;
    layer->setContentSize(engine::Director::sharedDirector()->getWinSize());
    MenuPanelConfig config;
    config.resetPannelConfig();
    config.m_bHome = false;
    engine::Sprite* panel = buildMenuPanel(config, nullptr, true, true);
    if (panel) {
      // Anchoring at the top right corner pins the panel to that corner of the window, whatever
      // the panel's size.
      panel->setAnchorPoint(engine::Point(1, 1));
      const engine::Size size = layer->getContentSize();
      panel->setPosition(engine::Point(size.width, size.height));
      layer->addChild(panel, 0, kPanelTag);
    }
    return true;
  });
}

namespace {
// Looks at direct children only and takes the first scroll view in child order.
engine::ScrollView* firstScrollView(engine::Node* panel) {
  if (!panel) return nullptr;
  for (engine::Node* child : panel->getChildren())
    if (auto* view = dynamic_cast<engine::ScrollView*>(child)) return view;
  return nullptr;
}
}  // namespace

void GameMenuLayer::onEnter() {
  engine::Layer::onEnter();
  // kNoMenuPaneOffset stands for "nothing stored"; the panel then keeps the scroll position it was
  // built with. Exact comparison works because the marker is copied, not calculated.
  if (MENU_PANE_OFFSET.x == kNoMenuPaneOffset.x && MENU_PANE_OFFSET.y == kNoMenuPaneOffset.y) return;
  // The false sets the position at once, without a scrolling animation as the layer appears.
  if (engine::ScrollView* view = firstScrollView(panel())) view->setContentOffset(MENU_PANE_OFFSET, false);
}

// The panel is reset while the layer has not yet been switched to visible, so it shows up in its
// reset state.
void GameMenuLayer::makeVisible() {
  if (panel()) resetMenuPanel(panel());
  setVisible(true);
}
