/*
 * Builds one pet row in a single pass at creation; afterwards only its check state and enabled
 * state change. The static factory runs initWithPetListId, which copies the pet out of the cached
 * list, lays out the frame and its parts, and lets the petcell functions turn the tag into at most
 * one information line. Build order matters: the name is placed against the portrait, and the
 * lineup label and stars against the name. What is drawn comes from the copy, while a tap on the
 * portrait reads the cached list again by index.
 */
#include "PetListTableViewCell.h"

#include <algorithm>

#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "Layout.h"
#include "ObjectIcons.h"
#include "ObjectRules.h"
#include "PetLineupLayer.h"
#include "PetViews.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

constexpr float kDefaultHeight = 132;
// Keeps a 20-unit border unstretched when the frame images are sized to the row.
const engine::Rect kBackgroundInsets(20, 20, 20, 20);
// Dictionary ids. The experience and skill texts are formats that take one argument; the attack,
// HP and price texts are prefixes with the number appended.
constexpr int kAttackText = 11002;
constexpr int kHpText = 2039;
constexpr int kExpText = 11006;
constexpr int kEvolveReadyText = 2175;
constexpr int kNotEvolvableText = 2176;
constexpr int kLevelTooLowText = 2177;
constexpr int kSkillText = 2043;
constexpr int kPriceText = 11003;
constexpr int kLineupText = 2124;
constexpr float kStarScale = 0.8f;
constexpr float kLockScale = 0.4f;
constexpr int kPortraitPriority = -127;
const engine::Color3B kTextColour(36, 21, 9);
const engine::Color3B kValueColour(247, 176, 123);
const engine::Color3B kReadyColour(46, 204, 64);
const engine::Color3B kRefusedColour(255, 65, 54);

engine::FontDefinition stroked(int size, engine::Color3B fill, engine::Color3B stroke) {
  engine::FontDefinition d;
  d.m_fontName = getDefaultFont();
  d.m_fontSize = size;
  d.m_fontFillColor = fill;
  d.m_stroke.m_strokeEnabled = true;
  d.m_stroke.m_strokeColor = stroke;
  return d;
}

// Returns the first entry with this key, cut to a whole number: 55.7 gives 55. A pet without the
// attribute yields 0, so the line still shows a number.
int attribute(const DataContract::CreatureBaseInfo& pet, DataContract::AttributeCodes code) {
  for (const auto& a : pet.attributes())
    if (a.key() == code) return truncToInt(a.value());
  return 0;
}

}  // namespace

namespace petcell {

// Unknown tags fall to None, so 1010 builds a row without an information line instead of failing.
// Tags 1001 and 1002 share a line and differ only in the lineup label.
Line lineOf(int tag) {
  switch (tag) {
    case kPetLayerTagPowerNoLineup:
    case kPetLayerTagPower: return Line::Power;
    case kPetLayerTagExp:
    case kPetLayerTagExp2: return Line::Exp;
    case kPetLayerTagEvolveReady: return Line::EvolveReady;
    case kPetLayerTagNotEvolvable: return Line::NotEvolvable;
    case kPetLayerTagLevelTooLow: return Line::LevelTooLow;
    case kPetLayerTagSkill: return Line::Skill;
    case kPetLayerTagPrice: return Line::Price;
    default: return Line::None;
  }
}

bool showsLineupLabel(int tag, bool inLineup) { return inLineup && tag != kPetLayerTagPowerNoLineup; }

int portraitFlags(int tag) {
  if (tag == kPetLayerTagEvolveReady) return kPetEffigyEvolveArrow;
  if (tag == kPetLayerTagLevelTooLow) return kPetEffigyRedLevel;
  return 0;
}

// Other values pass through unchanged, so a row built without a box never gains a check state from
// a tap.
int toggled(int cellType) {
  if (cellType == kCellUnchecked) return kCellChecked;
  if (cellType == kCellChecked) return kCellUnchecked;
  return cellType;
}

}  // namespace petcell

// The lambda forwards the arguments to the private initializer; a false result from it reaches the
// caller as null.
PetListTableViewCell* PetListTableViewCell::createWithPetListId(int index, int tag, int cellType,
                                                                const engine::Size& size) {
  return engine::createAutoreleasedWith<PetListTableViewCell>(
      [&](PetListTableViewCell* cell) { return cell->initWithPetListId(index, tag, cellType, size); });
}

// A null `below` leaves the label unplaced, for the caller to lay out. The text is recorded only
// once its label exists, so m_lineTexts holds drawn texts in order of creation.
engine::LabelTTF* PetListTableViewCell::addText(const std::string& text, int size, engine::Node* below,
                                                engine::Node* parent) {
  engine::LabelTTF* label = engine::LabelTTF::create(text.c_str(), getDefaultFont(), static_cast<float>(size));
  if (!label) return nullptr;
  if (below) Layout(label, kAnchorBottomLeft, below, kAnchorBottomRight, engine::Point(3, -5), false);
  parent->addChild(label);
  m_lineTexts.push_back(text);
  return label;
}

bool PetListTableViewCell::initWithPetListId(int index, int tag, int cellType, const engine::Size& wanted) {
  if (!engine::TableViewCell::init()) return false;
  const auto& pets = GameState::current().allPets.pets();
  // Must come before the list is read by index. The list's size is already out of range: with two
  // pets, index 2 gives no cell.
  if (index < 0 || index >= pets.size()) return false;
  engine::Size size = wanted;
  // Both sides must be zero to get the default; a size with one zero side is used as given.
  if (size.width == 0 && size.height == 0)
    size = engine::Size(getRegionSize().width - 2 * kGlobalMargin.x, kDefaultHeight);
  setContentSize(size);
  m_nIndex = index;
  m_nTag = tag;
  m_nCellType = cellType;
  // A copy, so that later changes to the cached list do not alter what pet() returns for this row.
  m_pet.CopyFrom(pets.Get(index));

  engine::Scale9Sprite* normal = engine::Scale9Sprite::create(kBackgroundInsets, "CommonRes/bg11.png");
  engine::Scale9Sprite* disabled = engine::Scale9Sprite::create(kBackgroundInsets, "CommonRes/bg13.png");
  if (!normal || !disabled) return false;
  normal->setContentSize(size);
  disabled->setContentSize(size);
  // The item starts from the plain image files, then takes the two stretched frames, which already
  // have the row's size.
  m_pBackground = engine::MenuItemImage::create("CommonRes/bg11.png", "CommonRes/bg11.png");
  if (!m_pBackground) return false;
  m_pBackground->setNormalImage(normal);
  m_pBackground->setDisabledImage(disabled);
  m_pBackground->setAnchorPoint(engine::Point(0, 0));
  m_pBackground->setPosition(engine::Point(0, 0));
  addChild(m_pBackground);

  // Only these two states get a box and a mark; otherwise both pointers stay null, which
  // touched(), SetCheckShow() and setEnabled() allow for.
  if (cellType == kCellUnchecked || cellType == kCellChecked) {
    m_pCheckBox =
        engine::MenuItemImage::create("PrepareFightLayer/checkbox_normal.png", "PrepareFightLayer/checkbox_normal.png",
                                      "PrepareFightLayer/checkbox_disabled.png");
    ScrollMenu* boxMenu = ScrollMenu::create();
    if (m_pCheckBox && boxMenu) {
      Layout(m_pCheckBox, kAnchorBottomRight, m_pBackground, kAnchorBottomRight, kGlobalMargin, true);
      // With the menu at the background's origin, the position worked out against the background
      // also holds for the box inside the menu.
      boxMenu->setPosition(engine::Point(0, 0));
      boxMenu->setAnchorPoint(engine::Point(0, 0));
      // The box has no action of its own: its tap must reach the table,
      // whose cell touch ticks the row.
      boxMenu->exclusiveTap = false;
      boxMenu->addChild(m_pCheckBox);
      m_pBackground->addChild(boxMenu);
      m_pCheckMark = engine::Sprite::create("PrepareFightLayer/checked.png");
      if (m_pCheckMark) {
        Layout(m_pCheckMark, kAnchorCenter, m_pCheckBox, kAnchorCenter, engine::Point(0, 0), false);
        // The mark exists in both states and is only shown or hidden, so a toggle never has to
        // create a sprite.
        m_pCheckMark->setVisible(cellType == kCellChecked);
        m_pBackground->addChild(m_pCheckMark, 1);
      }
    }
  }

  engine::MenuItemImage* portrait =
      createPetEffigyBtn(static_cast<int>(m_pet.typeid_()), static_cast<int>(m_pet.level()),
                         petcell::portraitFlags(tag), engine::Size(0, 0));
  if (portrait) {
    // Fits the portrait to the row's height less one vertical margin. With a margin of 10, a row
    // of 120 and an image of 220, the scale is 0.5. The test avoids a division by zero.
    if (portrait->getContentSize().height > 0)
      portrait->setScale((size.height - kGlobalMargin.y) / portrait->getContentSize().height);
    bindTap(portrait, this, &PetListTableViewCell::onMenuPetInfo);
    Layout(portrait, kAnchorLeft, m_pBackground, kAnchorLeft, engine::Point(kGlobalMargin.x * 0.5f, 0), true);
    ScrollMenu* menu = ScrollMenu::create();
    menu->setPosition(engine::Point(0, 0));
    menu->setAnchorPoint(engine::Point(0, 0));
    menu->setTouchPriority(kPortraitPriority);
    menu->addChild(portrait);
    m_pBackground->addChild(menu);
    // Stays null when no portrait could be made; the name and the information line are then added
    // without being placed.
    m_pPortrait = portrait;
  }

  m_pName = engine::LabelTTF::createWithFontDefinition(
      m_pet.name().c_str(), stroked(24, engine::Color3B(255, 224, 193), engine::Color3B(67, 46, 27)));
  if (m_pName && m_pPortrait)
    Layout(m_pName, kAnchorTopLeft, m_pPortrait, kAnchorTopRight, engine::Point(3, -5), false);
  if (m_pName) m_pBackground->addChild(m_pName);

  // Created for unlocked pets too, only hidden, so a missing sprite does not mean that the pet is
  // unlocked.
  m_pLock = engine::Sprite::create("petlayer/lock1.png");
  if (m_pLock) {
    m_pLock->setVisible(m_pet.locked() != 0);
    m_pLock->setScale(kLockScale);
    Layout(m_pLock, kAnchorTopRight, m_pBackground, kAnchorTopRight, kGlobalMargin, true);
    m_pBackground->addChild(m_pLock);
  }

  // Membership goes by pet id, not type, and is read once here; a later lineup change does not
  // show until the row is built again.
  const auto& current = GameState::current().allPets.currentpets();
  const bool inLineup = std::find(current.begin(), current.end(), m_pet.id()) != current.end();
  if (petcell::showsLineupLabel(tag, inLineup) && m_pName) {
    m_pLineup = engine::LabelTTF::createWithFontDefinition(
        dictionaryText(kLineupText).c_str(), stroked(20, engine::Color3B(174, 255, 0), engine::Color3B(67, 46, 26)));
    Layout(m_pLineup, kAnchorLeft, m_pName, kAnchorRight, engine::Point(4, 0), false);
    m_pBackground->addChild(m_pLineup);
  }

  // Two stars more than the quality, so quality 3 gives five. A type without a table row gets
  // none.
  const tables::PetTableRecord* row = findRow(GameTables::current().pets, static_cast<int>(m_pet.typeid_()));
  m_nStars = row ? row->Quality + 2 : 0;
  // Neighbouring stars are one scaled width apart: an image 30 wide gives steps of 24.
  for (int i = 0; i < m_nStars && m_pName; ++i) {
    engine::Sprite* star = engine::Sprite::create("CharacterMainLayer/IcoStar1.png");
    // Stops drawing but leaves m_nStars as computed, so stars() reports the count due, not the
    // sprites made.
    if (!star) break;
    star->setScale(kStarScale);
    Layout(star, kAnchorTopLeft, m_pName, kAnchorBottomLeft,
           engine::Point(-kStarScale * star->getContentSize().width * static_cast<float>(i), -1), false);
    m_pBackground->addChild(star);
  }

  // Some lines are added to the background and others to the cell itself. Both use the same
  // coordinates, because the background sits at the cell's origin.
  switch (petcell::lineOf(tag)) {
    case petcell::Line::None: break;
    case petcell::Line::Power: {
      // Shows the stronger of the two attack kinds; a pet with only magic attack 55.7 shows 55,
      // since the missing kind counts as 0.
      const int attack = std::max(attribute(m_pet, DataContract::PhyAttack), attribute(m_pet, DataContract::MgkAttack));
      engine::LabelTTF* text =
          addText(dictionaryText(kAttackText) + std::to_string(attack), 20, m_pPortrait, m_pBackground);
      // Passed no neighbour because it is laid out just below, on top of the attack label, once
      // both labels exist.
      engine::LabelTTF* hp = addText(dictionaryText(kHpText) + std::to_string(attribute(m_pet, DataContract::MaxHp)),
                                     20, nullptr, m_pBackground);
      if (text && hp) Layout(hp, kAnchorBottomLeft, text, kAnchorTopLeft, engine::Point(0, 3), false);
      break;
    }
    case petcell::Line::Exp:
      if (engine::LabelTTF* l =
              addText(formatDictionaryText(kExpText, {petProvidedExp(m_pet)}), 20, m_pPortrait, m_pBackground))
        l->setColor(kValueColour);
      break;
    case petcell::Line::EvolveReady:
      if (engine::LabelTTF* l = addText(dictionaryText(kEvolveReadyText), 20, m_pPortrait, this))
        l->setColor(kReadyColour);
      break;
    case petcell::Line::NotEvolvable:
      if (engine::LabelTTF* l = addText(dictionaryText(kNotEvolvableText), 20, m_pPortrait, this))
        l->setColor(kRefusedColour);
      break;
    case petcell::Line::LevelTooLow:
      if (engine::LabelTTF* l = addText(dictionaryText(kLevelTooLowText), 20, m_pPortrait, this))
        l->setColor(kRefusedColour);
      break;
    case petcell::Line::Skill: {
      // Index 1 is the second skill. The field is unsigned, so a stored -1 reads as 4294967295
      // until the cast turns it back; it means there is no skill to show.
      if (m_pet.skills_size() < 2 || static_cast<int>(m_pet.skills(1)) == -1) break;
      Global* global = Global::sharedGlobal();
      // An id missing from the skill table draws no line, because both the name and the colour
      // come from the row.
      const auto* skill = global ? findRow(global->m_pSkillTable, static_cast<int>(m_pet.skills(1))) : nullptr;
      if (!skill) break;
      if (engine::LabelTTF* l = addText(formatDictionaryText(kSkillText, {skill->Name}), 20, m_pPortrait, this)) {
        const QualityColor c = getQualityColor(skill->Quality);
        l->setColor(engine::Color3B(c.r, c.g, c.b));
      }
      break;
    }
    case petcell::Line::Price: {
      // Without a table row the price line is still drawn, with 0.
      const int price = row ? petProvidedMoney(*row, static_cast<int>(m_pet.level())) : 0;
      engine::LabelTTF* text =
          addText(dictionaryText(kPriceText) + std::to_string(price), 20, m_pPortrait, m_pBackground);
      engine::Sprite* gold = engine::Sprite::create("CommonRes/icon_gold.png");
      if (text && gold) {
        Layout(gold, kAnchorLeft, text, kAnchorRight, engine::Point(4, 0), false);
        m_pBackground->addChild(gold);
      }
      break;
    }
  }
  return true;
}

// The state changes even when the mark sprite could not be made, so cellType() is the value to
// rely on, not the mark's visibility.
void PetListTableViewCell::touched() {
  if (m_nCellType == kCellNoCheck) return;
  m_nCellType = petcell::toggled(m_nCellType);
  if (m_pCheckMark) m_pCheckMark->setVisible(m_nCellType == kCellChecked);
}

// Sets the state outright where touched() flips it, so repeating a call changes nothing.
void PetListTableViewCell::SetCheckShow(bool shown) {
  m_nCellType = shown ? kCellChecked : kCellUnchecked;
  if (m_pCheckMark) m_pCheckMark->setVisible(shown);
}

// Compares with the background's state, so the box stays in step only if both are changed through
// here. touched() does not consult this state.
void PetListTableViewCell::setEnabled(bool enabled) {
  if (!m_pBackground || m_pBackground->isEnabled() == enabled) return;
  m_pBackground->setEnabled(enabled);
  if (m_pCheckBox) m_pCheckBox->setEnabled(enabled);
}

void PetListTableViewCell::onMenuPetInfo(engine::Object* sender) {
  engine::Scene* running = engine::Director::sharedDirector()->getRunningScene();
  const auto& pets = GameState::current().allPets.pets();
  // The index was valid when the row was built, but the list may have become shorter since.
  if (!running || m_nIndex < 0 || m_nIndex >= pets.size()) return;
  if (PetLineupLayer* detail =
          PetLineupLayer::create(pets.Get(m_nIndex), dynamic_cast<engine::Node*>(sender), 0, lineup::kCreatureDetail)) {
    // Added to the scene and not to the row, so the view does not depend on the row's place or
    // life in the table.
    running->addChild(detail, PetLineupLayer::kPopupZ);
    // Over the list's screen, whose own controls would take its taps.
    detail->resetTouchPriority();
  }
}
