/*
 * Builds the association picture in one pass, from the bottom up: the description, the title above
 * it, the portraits above the title, then a background cut to the height that came out. A pet type
 * leads to its pet row, whose TeamSkillId picks the team skill row with the texts and group
 * numbers. The portraits' lit state comes from the creature list given at creation and is not
 * worked out again later. Once built, the node reacts only to portraits being held, through the
 * pet type kept in their tags.
 */
#include "PetAssociationNode.h"

#include "ConfigurableNode.h"
#include "GameState.h"
#include "GameTables.h"
#include "HintBox.h"
#include "Layout.h"
#include "ObjectIcons.h"
#include "PetViews.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "VisualHelpers.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

constexpr int kGroups = 12;
constexpr int kDescriptionSize = 18;
constexpr int kTitleSize = 22;
constexpr float kGap = 5;
constexpr float kPortraitStep = 120;
constexpr int kDecoBackground = 11;
constexpr int kHeldHintColour = 1;
const engine::Color3B kTitleColour(0, 184, 226);

}  // namespace

namespace association {

std::vector<float> portraitOffsets(int n) {
  std::vector<float> offsets;
  // For n = 3 the first term is 60 - 180 = -120, so the offsets are -120, 0 and 120; for n = 2
  // they are -60 and 60. Zero gives an empty vector.
  for (int i = 0; i < n; ++i) offsets.push_back(kPortraitStep / 2 - kPortraitStep / 2 * n + kPortraitStep * i);
  return offsets;
}

bool portraitLit(const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list, uint64_t creatureId,
                 int group) {
  if (!list) return false;
  bool holdsCreature = false;
  bool holdsGroup = false;
  // The two conditions may be met by different entries: the creature itself need not belong to the
  // group, and one entry can also meet both. The id is tested before the table lookup, so a
  // creature whose type has no pet row still counts as held.
  for (const auto& c : *list) {
    if (c.id() == creatureId) holdsCreature = true;
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(c.typeid_()));
    if (row && row->TeamSkillId == group) holdsGroup = true;
  }
  return holdsCreature && holdsGroup;
}

}  // namespace association

PetAssociationNode* PetAssociationNode::create(
    float width, int petTypeId, int touchPriority,
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list, uint64_t creatureId) {
  return engine::createAutoreleasedWith<PetAssociationNode>(
      [&](PetAssociationNode* node) { return node->init(width, petTypeId, touchPriority, list, creatureId); });
}

PetAssociationNode::~PetAssociationNode() = default;

bool PetAssociationNode::init(float width, int petTypeId, int touchPriority,
                              const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>* list,
                              uint64_t creatureId) {
  if (!engine::Node::init()) return false;
  m_uCreatureId = creatureId;
  // The height of 50 is provisional and is replaced once the portraits are placed; the width is
  // final and is what the texts are laid out against.
  setContentSize(engine::Size(width, 50));
  const auto* pet = findRow(GameTables::current().pets, petTypeId);
  // A missing pet row and a missing team skill row both end here, before any child is added, and
  // create then gives null.
  const auto* row = pet ? findRow(GameTables::current().teamSkills, pet->TeamSkillId) : nullptr;
  if (!row) return false;

  engine::LabelTTF* description =
      engine::LabelTTF::create(row->Description.c_str(), getDefaultFont(), kDescriptionSize,
                               engine::Size(width - 2 * kGlobalMargin.x, 0), engine::kTextAlignmentLeft);
  Layout(description, kAnchorBottom, this, kAnchorBottom, engine::Point(0, kGap), true);
  addChild(description);
  engine::LabelTTF* title = engine::LabelTTF::create(row->Name.c_str(), getDefaultFont(), kTitleSize);
  title->setColor(kTitleColour);
  Layout(title, kAnchorBottom, description, kAnchorTop, engine::Point(0, kGap), false);
  addChild(title);

  ScrollMenu* menu = ScrollMenu::create();
  // The menu sits at the node's origin, so positions worked out against the title also hold for
  // portraits added to the menu.
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(touchPriority);
  addChild(menu);

  std::vector<int> groups;
  // -1 marks an unused slot. Unused slots are dropped before the offsets are computed, so the used
  // ones close up and stay centred.
  for (int g = 0; g < kGroups; ++g)
    if (row->PetGroupId[g] != -1) groups.push_back(row->PetGroupId[g]);
  const std::vector<float> offsets = association::portraitOffsets(static_cast<int>(groups.size()));
  const auto& firstPets = GameState::current().groupFirstPet;
  // This stands as the top edge if no portrait gets built.
  float top = title->getPositionY() + title->getContentSize().height;
  for (size_t i = 0; i < groups.size(); ++i) {
    const auto first = firstPets.find(groups[i]);
    const int type = first == firstPets.end() ? -1 : first->second;
    const bool lit = association::portraitLit(list, creatureId, groups[i]);
    engine::MenuItemImage* portrait =
        createPetEffigyBtn(type, -1, lit ? kLitFlags : kGreyFlags, engine::Size(kPortraitSize, kPortraitSize));
    // A portrait that could not be made leaves its place in the row empty, because the offsets
    // were counted for all groups. Skipping here also keeps m_portraits and m_lit the same length,
    // index for index.
    if (!portrait) continue;
    // The hold tip reads the pet type back from this tag.
    portrait->setTag(type);
    bindTap(portrait, this, &PetAssociationNode::onMenuEffigy);
    portrait->setTipCallbacks([this](engine::MenuItem* item) { OnMenuEffigyEnabledTips(item); }, nullptr,
                              [this](engine::MenuItem* item) { OnMenuEffigyCloseTips(item); });
    Layout(portrait, kAnchorBottom, title, kAnchorTop, engine::Point(offsets[i], kGap), false);
    menu->addChild(portrait);
    m_portraits.push_back(portrait);
    m_lit.push_back(lit);
    // The part of the scaled height above the anchor: at 112 high, scale 1 and anchor 0.5 it adds
    // 56. The last portrait built decides the height.
    top = portrait->getPositionY() +
          portrait->getContentSize().height * portrait->getScaleY() * (1 - portrait->getAnchorPoint().y);
  }
  setContentSize(engine::Size(width, top + kGap));
  // Made only now because it needs the final size; z -1 puts it behind the texts and portraits.
  if (ConfigurableNode* background = createDecoBg(kDecoBackground, getContentSize())) {
    Layout(background, kAnchorBottomLeft, this, kAnchorBottomLeft, engine::Point(0, 0), true);
    addChild(background, -1);
  }
  return true;
}

void PetAssociationNode::OnMenuEffigyEnabledTips(engine::Object* sender) {
  auto* item = dynamic_cast<engine::Node*>(sender);
  // A sender that is no node, or a tag without a pet row such as -1, shows no hint.
  const auto* row = item ? findRow(GameTables::current().pets, item->getTag()) : nullptr;
  if (row) HintBox::show(row->Name, kHeldHintColour, true, true);
}

void PetAssociationNode::OnMenuEffigyCloseTips(engine::Object*) { HintBox::closeHolding(); }
