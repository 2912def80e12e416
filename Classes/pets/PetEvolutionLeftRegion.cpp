/*
 * Fills the left half of the evolution screen with a card's present values beside those of its
 * next form. An index is looked up in the cached pets and its card handed on; a card goes to the
 * pet path or the hero path, which differ in the table and the formula they use. Both work out
 * five values per form and end in one method that writes them and decides which rows and columns
 * show. The controls are found by name in the layout, and a name that isn't found is passed over.
 */
#include "PetEvolutionLeftRegion.h"

#include <string>

#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "ObjectRules.h"
#include "PetInfoPanel.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kLayoutFile = "petLayer/petEvolutionLeft.xml";
constexpr int kMagicTitleText = 2145;
// In the order of the label pairs: health, physical attack, physical
// defence, magic attack, magic defence.
constexpr DataContract::AttributeCodes kShown[5] = {DataContract::MaxHp, DataContract::PhyAttack,
                                                    DataContract::PhyDefence, DataContract::MgkAttack,
                                                    DataContract::MgkDefence};
// Entry i of both name lists belongs to entry i of kShown, so the three arrays must be reordered
// together. showValues also relies on index 1 being the physical attack and index 3 the magic
// attack.
constexpr const char* kOld[5] = {"oldHp", "oldPhyAtt", "oldPhyDef", "oldMagAtt", "oldMagDef"};
constexpr const char* kNew[5] = {"newHp", "newPhyAtt", "newPhyDef", "newMagAtt", "newMagDef"};

void showIf(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

template <class T = engine::Node>
T* control(ConfigurableNode* layout, const std::string& name) {
  return layout ? layout->findControl<T>(name) : nullptr;
}

void setText(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  if (auto* label = control<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

// The base value at the level plus the whole part of the fostering.
template <class Row, class Calc>
void valuesOf(const Row& row, const DataContract::CreatureBaseInfo& card, Calc calc, int (&values)[5]) {
  // A fostering of 12.7 adds 12; zero or a negative one adds nothing. For the next form the same
  // card is passed with the other row, so level and fostering stay equal and the difference comes
  // from the row alone.
  for (int i = 0; i < 5; ++i) {
    const float foster = getAttribute(card.fosterattr(), kShown[i]);
    values[i] = calc(row, static_cast<int>(card.level()), kShown[i]) + (foster > 0 ? static_cast<int>(foster) : 0);
  }
}

}  // namespace

PetEvolutionLeftRegion* PetEvolutionLeftRegion::create(const engine::Size& size, int index) {
  return engine::createAutoreleasedWith<PetEvolutionLeftRegion>(
      [&](PetEvolutionLeftRegion* panel) { return panel->init(size, index); });
}

bool PetEvolutionLeftRegion::init(const engine::Size& size, int index) {
  if (!engine::Node::init()) return false;
  setContentSize(size);
  m_pLayout = ConfigurableNode::create(size, kLayoutFile);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0, 0));
  m_pLayout->setPosition(engine::Point(0, 0));
  addChild(m_pLayout);
  refresh(index);
  return true;
}

// The index counts in the cached pet list: with three pets 0 to 2 are valid, and -1 or 3 hides the
// details and the background. The old texts stay in the hidden controls.
void PetEvolutionLeftRegion::refresh(int index) {
  m_nIndex = index;
  auto* image = control<ConfigurableNode>(m_pLayout, "imageNode");
  engine::Node* bg = image ? image->findControl("bgSprite") : nullptr;
  const auto& pets = GameState::current().allPets.pets();
  const bool shown = index >= 0 && index < pets.size();
  showIf(control(m_pLayout, "details"), shown);
  showIf(bg, shown);
  if (shown) refresh(pets.Get(index));
}

// Creature type 0 is the hero; other types are looked up as pets. This overload leaves m_nIndex as
// it was.
void PetEvolutionLeftRegion::refresh(const DataContract::CreatureBaseInfo& card) {
  if (card.creaturetype() != 0)
    refreshForPet(card);
  else
    refreshForHero(card);
}

// A null next means there is no further form, and the whole right column is hidden.
void PetEvolutionLeftRegion::showValues(const int (&now)[5], const int* next, int profession, bool heroRows) {
  for (int i = 0; i < 5; ++i) setText(m_pLayout, kOld[i], std::to_string(now[i]));
  if (profession == 4 || profession == 5) setText(m_pLayout, "magAttTitle", dictionaryText(kMagicTitleText));
  // The larger attack's row shows: the physical one when the magic attack
  // is below it.
  const bool physical = now[3] < now[1];
  // The present values alone decide: 90 magic against 150 physical shows the physical row, while a
  // tie shows the magic one.
  for (const char* name : {"arrow2", "phyAttTitle", "oldPhyAtt", "newPhyAtt"})
    showIf(control(m_pLayout, name), physical);
  for (const char* name : {"arrow3", "magAttTitle", "oldMagAtt", "newMagAtt"})
    showIf(control(m_pLayout, name), !physical);
  (void)heroRows;
  const char* nextColumn[] = {"name1",  "tupo1",  "newHp",  "newPhyAtt", "newPhyDef", "newMagAtt", "newMagDef",
                              "arrow0", "arrow1", "arrow2", "arrow3",    "arrow4",    "arrow5",    "add1"};
  // This must follow the choice of the attack row, since it also hides the arrow and new value
  // which that choice has just shown.
  if (!next) {
    for (const char* name : nextColumn) showIf(control(m_pLayout, name), false);
  } else {
    // The arrows and new values of the two attacks are left out here, so that the choice made
    // above stands.
    for (const char* name :
         {"name1", "tupo1", "newHp", "newPhyDef", "newMagDef", "arrow0", "arrow1", "arrow4", "arrow5", "add1"})
      showIf(control(m_pLayout, name), true);
    for (int i = 0; i < 5; ++i) setText(m_pLayout, kNew[i], std::to_string(next[i]));
  }
  if (m_pLayout) m_pLayout->refresh();
}

void PetEvolutionLeftRegion::refreshForPet(const DataContract::CreatureBaseInfo& card) {
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.pets, static_cast<int>(card.typeid_()));
  // An unknown type leaves the panel as it was.
  if (!row) return;
  int now[5];
  valuesOf(*row, card, CalculatePetAttr, now);
  auto* image = control<ConfigurableNode>(m_pLayout, "imageNode");
  stuffInfoNode(image, card, 0);
  if (auto* rect = image ? image->findControl("petInfoRect") : nullptr) {
    engine::Scale9Sprite* frame =
        engine::Scale9Sprite::create(("petlayer/quality/b" + std::to_string(row->Quality) + ".png").c_str());
    if (frame) {
      frame->setPreferredSize(rect->getContentSize());
      frame->setPosition(engine::Point(rect->getContentSize().width / 2, rect->getContentSize().height / 2));
      rect->addChild(frame);
    }
  }
  setText(m_pLayout, "name0", card.name());
  setText(m_pLayout, "tupo0", std::to_string(row->EvolutionTimes));
  // A NextId of -1, or one without a row in the table, counts as the last form.
  const auto* nextRow = row->NextId != -1 ? findRow(t.pets, row->NextId) : nullptr;
  if (!nextRow) {
    showValues(now, nullptr, row->Profession, false);
    return;
  }
  int next[5];
  valuesOf(*nextRow, card, CalculatePetAttr, next);
  // Both columns carry the card's own name; only the evolution count comes from the next row.
  setText(m_pLayout, "name1", card.name());
  setText(m_pLayout, "tupo1", std::to_string(nextRow->EvolutionTimes));
  showValues(now, next, row->Profession, false);
}

void PetEvolutionLeftRegion::refreshForHero(const DataContract::CreatureBaseInfo& card) {
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.playerExp, static_cast<int>(card.typeid_()));
  // The hero isn't in the pet list, so an earlier refresh with an index out of range may have
  // hidden these; they are shown again even if the hero's row is missing.
  showIf(control(m_pLayout, "details"), true);
  auto* image = control<ConfigurableNode>(m_pLayout, "imageNode");
  showIf(image ? image->findControl("bgSprite") : nullptr, true);
  if (!row) return;
  int now[5];
  valuesOf(*row, card, CalculatePlayerAttr, now);
  stuffInfoNode(image, card, 0);
  setText(m_pLayout, "name0", card.name());
  setText(m_pLayout, "tupo0", std::to_string(row->EvolutionTimes));
  const auto* nextRow = row->NextId != -1 ? findRow(t.playerExp, row->NextId) : nullptr;
  if (!nextRow) {
    showValues(now, nullptr, row->Profession, true);
    return;
  }
  int next[5];
  valuesOf(*nextRow, card, CalculatePlayerAttr, next);
  setText(m_pLayout, "name1", card.name());
  setText(m_pLayout, "tupo1", std::to_string(nextRow->EvolutionTimes));
  showValues(now, next, row->Profession, true);
}

// Switches only the control called "image"; the details and the background keep their state.
void PetEvolutionLeftRegion::setChaVisible(bool visible) {
  auto* image = control<ConfigurableNode>(m_pLayout, "imageNode");
  showIf(image ? image->findControl("image") : nullptr, visible);
}
