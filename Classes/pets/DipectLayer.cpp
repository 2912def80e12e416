/*
 * Builds a panel of text sections about one creature, or about the members of a user's team,
 * stacked in a single column. The create functions copy the record into the layer first, because
 * init builds the whole node tree from that copy at once. InfoLayerNode chooses the sections by
 * kind and piles them from the bottom up; a section usually collects its labels in a Column,
 * measures it, puts a background of that size behind it and gets its heading from TitleIco. A
 * section with nothing to show is a zero-size node. The finished tree is not rebuilt when data
 * changes.
 */
#include "DipectLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ConfigTexts.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "Layout.h"
#include "ObjectRules.h"
#include "PetLineupLayer.h"
#include "PetViews.h"
#include "ScrollMenu.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"

namespace {

constexpr int kFontSize = 18;
constexpr int kMemberFontSize = 20;
constexpr float kLineGap = 12;
constexpr float kHeadingGap = 10;
constexpr int kMagicAttackTitle = 2145;
constexpr int kSkillTitle = 11043;  // + skill index
constexpr int kUnnamedSkill = 11073;
constexpr int kActive = 11041;
constexpr int kInactive = 11042;
constexpr int kTalentLocked = 2246;  // printf format with the unlock level
constexpr int kNoRestore = 11068;
// A Profession of 4 or more gives the magic attack title its own text; the avatar limit below does
// the same for heroes.
constexpr int kMagicProfessionAbove = 3;
constexpr int kMagicAvatarAbove = 3;
// Indexed by the kTitle values the sections pass to TitleIco, so the order must match theirs: an
// entry inserted in the middle would shift the headings after it.
const char* const kHeadingPictures[] = {
    "CharacterMainLayer/LableInfoBase.png",     "CharacterMainLayer/LableTalent.png",
    "CharacterMainLayer/LableSkill.png",        "CharacterMainLayer/LableBond.png",
    "CharacterMainLayer/LableIntroduction.png", "CharacterMainLayer/IcoNorSkill.png",
    "CharacterMainLayer/IcoPosSkill.png",       "CharacterMainLayer/IcoPasSkill.png",
    "CharacterMainLayer/IcoCharSkill.png",      "CharacterMainLayer/LableBondTeam.png",
    "CharacterMainLayer/basicInfo.png",
};

// Alignment and dimensions keep their defaults here; init sets them for the two styles that have
// to wrap.
engine::FontDefinition style(int size, engine::Color3B fill, engine::Color3B stroke) {
  engine::FontDefinition d;
  d.m_fontName = getDefaultFont();
  d.m_fontSize = size;
  d.m_fontFillColor = fill;
  d.m_stroke.m_strokeEnabled = true;
  d.m_stroke.m_strokeColor = stroke;
  return d;
}

// A column of nodes stacked upwards from the bottom, `gap` apart.
class Column {
public:
  explicit Column(float gap) : m_node(engine::Node::create()), m_gap(gap) {}
  // Children go in from the bottom up, so callers push the last line first. With a gap of 12,
  // heights 20 and 30 land at 0 and 32 and the column is 62 high.
  void push(engine::Node* child) {
    if (!child) return;
    // Testing the height, not the number of children, means that an empty node pushed first brings
    // no gap with it.
    if (m_height > 0) m_height += m_gap;
    child->setAnchorPoint(engine::Point(0, 0));
    child->setPosition(engine::Point(0, m_height));
    m_node->addChild(child);
    // The scaled size is what the child covers on screen; the next one must start above that.
    m_height += child->getContentSize().height * child->getScaleY();
    m_width = std::max(m_width, child->getContentSize().width * child->getScaleX());
  }
  // Call this after the last push: the node has no content size until then, and the sections size
  // their backgrounds by it.
  engine::Node* done() {
    m_node->setContentSize(engine::Size(m_width, m_height));
    return m_node;
  }
  bool empty() const { return m_height <= 0; }

private:
  engine::Node* m_node;
  float m_gap;
  float m_height = 0;
  float m_width = 0;
};

// -1 means that no buff is set. Null also stands for an unknown id or a missing Global, and
// callers then go on with less text.
const tables::SimpleBuffTableRecord* buffOf(int id) {
  Global* global = Global::sharedGlobal();
  if (!global || id == -1) return nullptr;
  return findRow(global->m_pSimpleBuffTable, id);
}

// Callers test the height of a section, not the pointer, to see whether it has content.
engine::Node* emptyNode() {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(0, 0));
  return node;
}

}  // namespace

namespace dipect {

// Rankings count from 0, so 0 reads "1" and kRankShownUpTo - 1 reads as kRankShownUpTo. Anything
// beyond gets that same number with a plus sign.
std::string pvpRankText(uint32_t ranking) {
  return ranking < static_cast<uint32_t>(kRankShownUpTo) ? std::to_string(ranking + 1)
                                                         : std::to_string(kRankShownUpTo) + "+";
}

// One sign of progress is enough: an earlier form, experience, a level from 2 up or a foster
// count. A missing Exp attribute reads as -1 and so does not count as experience.
bool petMayRestore(const DataContract::CreatureBaseInfo& pet, int prevId) {
  return prevId != -1 || getAttribute(pet.attributes(), DataContract::Exp) > 0 || pet.level() >= 2 ||
         pet.fostercount() != 0;
}

// Looks at the pet's type alone. Whether this particular pet has anything to restore is asked when
// the button is tapped.
bool hasRestoreButton(int quality, int restorable) { return quality > 1 && restorable != 0; }

std::vector<Talent> listedTalents(const tables::TalentEntry (&config)[10]) {
  std::vector<Talent> listed;
  // Runs from the last entry to the first because the result is stacked upwards: entry 0 must come
  // last to end up on top.
  for (int i = 9; i >= 0; --i) {
    // Enable has three cases: 2 hides the talent, 0 lists it as locked and other values list it as
    // active.
    if (config[i].TalentBuff == -1 || config[i].Enable == 2) continue;
    listed.push_back({config[i].TalentBuff, config[i].Enable != 0});
  }
  return listed;
}

// One worn piece with the matching EquipSkillId is enough. Callers must sort out the id -1
// beforehand, since it would match a row that holds -1 as well.
bool equipTalentActive(const DataContract::CreatureBaseInfo& creature, int talentId) {
  for (const auto& piece : creature.equip()) {
    if (piece.typeid_() == 0) continue;
    const auto* row = findRow(GameTables::current().equips, static_cast<int>(piece.typeid_()));
    if (row && row->EquipSkillId == talentId) return true;
  }
  return false;
}

}  // namespace dipect

DipectLayer* DipectLayer::create(const DataContract::CreatureBaseInfo& creature, float width, int kind, int mode) {
  return engine::createAutoreleasedWith<DipectLayer>([&](DipectLayer* layer) {
    // The copy has to be in place before init, which reads it to build the sections. It also frees
    // the panel from the caller's record.
    layer->m_creature.CopyFrom(creature);
    return layer->init(width, kind, mode);
  });
}

DipectLayer* DipectLayer::createPartner(const DataContract::UserInfo& user, float width, int kind, int mode) {
  return engine::createAutoreleasedWith<DipectLayer>([&](DipectLayer* layer) {
    layer->m_user.CopyFrom(user);
    return layer->init(width, kind, mode);
  });
}

DipectLayer::~DipectLayer() = default;

bool DipectLayer::init(float width, int kind, int mode) {
  if (!engine::Layer::init()) return false;
  m_fWidth = width;
  m_nKind = kind;
  m_nMode = mode;
  m_styleA = style(kFontSize, engine::Color3B(255, 0, 255), engine::Color3B(0, 0, 0));
  m_styleB = style(kFontSize, engine::Color3B(255, 224, 193), engine::Color3B(67, 46, 27));
  m_styleC = style(kFontSize, engine::Color3B(160, 169, 172), engine::Color3B(67, 46, 27));
  // Descriptions can be long, so these two styles wrap at the panel width less both margins;
  // height 0 lets the label grow with its text. The name styles stay on one line.
  for (engine::FontDefinition* wrapped : {&m_styleB, &m_styleC}) {
    wrapped->m_alignment = engine::kTextAlignmentLeft;
    wrapped->m_dimensions = engine::Size(width - 2 * kGlobalMargin.x, 0);
  }
  m_styleName = style(kFontSize, engine::Color3B(255, 255, 11), engine::Color3B(0, 0, 0));
  m_styleMember = style(kMemberFontSize, engine::Color3B(7, 255, 228), engine::Color3B(0, 0, 0));
  // The styles above must be set by now, because the sections create their labels during this
  // call.
  engine::Node* stack = InfoLayerNode();
  addChild(stack);
  setContentSize(stack->getContentSize());
  return true;
}

engine::LabelTTF* DipectLayer::label(const std::string& text, const engine::FontDefinition& def) {
  return engine::LabelTTF::createWithFontDefinition(text.c_str(), def);
}

engine::Node* DipectLayer::InfoLayerNode() {
  engine::Node* node = engine::Node::create();
  node->setAnchorPoint(engine::Point(0, 0));
  std::vector<engine::Node*> bottomUp;
  if (m_nKind == kHero || m_nKind == kPet) {
    // The first entry ends at the bottom of the panel. Braced lists are evaluated from left to
    // right, so m_headings is filled in this same order.
    bottomUp = {IntroductionNode(), TalentNode(), PartnerNode(), SkillNode(), PropertyBase()};
    if (m_nKind == kHero) bottomUp.push_back(BasicInfoNode());
  } else if (m_nKind == kTeam) {
    bottomUp = {PartnerTeam()};
  }
  float height = 0;
  for (engine::Node* section : bottomUp) {
    if (!section) continue;
    section->setAnchorPoint(engine::Point(0, 0));
    section->setPosition(engine::Point(0, height));
    node->addChild(section);
    height += section->getContentSize().height;
    // Zero-size sections are added to the node but not recorded, so m_sections holds just those
    // that take up room.
    if (section->getContentSize().height > 0) m_sections.push_back(section);
  }
  node->setContentSize(engine::Size(m_fWidth, height));
  return node;
}

engine::Node* DipectLayer::TitleIco(engine::Node* content, int picture) {
  engine::Node* container = engine::Node::create();
  content->setAnchorPoint(engine::Point(0, 0));
  content->setPosition(engine::Point(0, 0));
  container->addChild(content);
  float heading = 0;
  if (engine::Sprite* title = engine::Sprite::create(kHeadingPictures[picture])) {
    // The title stands on the content's top edge, so kHeadingGap ends up above it and separates it
    // from the section stacked on top.
    Layout(title, kAnchorBottomLeft, content, kAnchorTopLeft, engine::Point(-5, 0), false);
    container->addChild(title);
    heading = title->getContentSize().height + kHeadingGap;
  }
  // The heading counts towards the height, or the next section would cover it. If the picture
  // cannot be loaded, the section simply gets no room for one.
  container->setContentSize(engine::Size(content->getContentSize().width, content->getContentSize().height + heading));
  m_headings.push_back(picture);
  return container;
}

engine::Node* DipectLayer::BackgroundXMLBase(const engine::Size& size) {
  return ConfigurableNode::create(size, "template/petLayer/background.xml");
}

engine::Node* DipectLayer::BasicInfoNode() {
  ConfigurableNode* info = ConfigurableNode::create(engine::Size(m_fWidth, 45), "petLayer/basicInfo.xml");
  if (!info) return emptyNode();
  if (auto* vip = info->findControl<engine::LabelTTF>("vip")) vip->setString(std::to_string(m_creature.vip()).c_str());
  if (auto* pvp = info->findControl<engine::LabelTTF>("pvp"))
    pvp->setString(dipect::pvpRankText(m_creature.ranking()).c_str());
  return TitleIco(info, kTitleBasicInfo);
}

engine::Node* DipectLayer::PropertyBase() {
  // Creature type 0 is the hero and anything else a pet. This picks the layout here, and the
  // design table in the bond and talent sections.
  const bool pet = m_creature.creaturetype() != 0;
  ConfigurableNode* info = ConfigurableNode::create(engine::Size(m_fWidth, pet ? 110 : 80),
                                                    pet ? "petLayer/depictInfo.xml" : "petLayer/depictChaInfo.xml");
  if (!info) return emptyNode();
  // A creature without the attribute has none of it: getAttribute's -1
  // stands for the missing entry, not for a value to print.
  auto value = [this](DataContract::AttributeCodes code) {
    // The first entry with the code wins, and the cast cuts off the fraction: 30.7 prints as 30.
    for (const auto& a : m_creature.attributes())
      if (a.key() == code) return static_cast<int>(a.value());
    return 0;
  };
  const int phy = value(DataContract::PhyAttack);
  const int mgk = value(DataContract::MgkAttack);
  const std::pair<const char*, int> rows[] = {{"hp", value(DataContract::MaxHp)},
                                              {"PhyAtt", phy},
                                              {"PhyDef", value(DataContract::PhyDefence)},
                                              {"magAtt", mgk},
                                              {"magDef", value(DataContract::MgkDefence)}};
  for (const auto& [name, v] : rows)
    if (auto* l = info->findControl<engine::LabelTTF>(name)) l->setString(std::to_string(v).c_str());
  auto* magicTitle = info->findControl<engine::LabelTTF>("magAttTitle");
  auto* physicalTitle = info->findControl<engine::LabelTTF>("phyAttTitle");
  bool magic = false;
  if (pet) {
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_creature.typeid_()));
    // This affects the wording of the magic title only; which title appears is decided by the
    // attack values below.
    magic = row && row->Profession > kMagicProfessionAbove;
    if (auto* quality = row ? info->findControl<engine::LabelTTF>("qualityValue") : nullptr)
      quality->setString(std::to_string(row->Aptitude).c_str());
  } else {
    magic = m_creature.avatarid() > static_cast<uint32_t>(kMagicAvatarAbove);
  }
  if (magic && magicTitle) magicTitle->setString(dictionaryText(kMagicAttackTitle).c_str());
  // Equal values count as physical: 50 against 50 shows the physical row. Titles are only ever
  // switched on here, so the layouts have to start with both hidden.
  if (phy < mgk) {
    if (magicTitle) magicTitle->setVisible(true);
  } else if (physicalTitle) {
    physicalTitle->setVisible(true);
  }
  // The layouts show one attack row: the value beside the title shown.
  if (auto* l = info->findControl<engine::LabelTTF>("PhyAtt")) l->setVisible(!(phy < mgk));
  if (auto* l = info->findControl<engine::LabelTTF>("magAtt")) l->setVisible(phy < mgk);
  return TitleIco(info, kTitleInfoBase);
}

engine::Node* DipectLayer::SkillText(int index) {
  // The size check must come first, since reading past the end of a repeated field is not allowed.
  // -1 marks a slot without a skill.
  if (index >= m_creature.skills_size() || static_cast<int>(m_creature.skills(index)) == -1) return emptyNode();
  Global* global = Global::sharedGlobal();
  const auto* skill = global ? findRow(global->m_pSkillTable, static_cast<int>(m_creature.skills(index))) : nullptr;
  const std::string name = skill && !skill->Name.empty() ? skill->Name : dictionaryText(kUnnamedSkill);
  Column column(0);
  column.push(label(skill ? skill->Description : std::string(), m_styleB));
  // The heading texts are consecutive, so index 1 uses 11044. It is pushed after the description
  // to stand above it.
  column.push(label(dictionaryText(kSkillTitle + index) + name, m_styleB));
  return column.done();
}

engine::Node* DipectLayer::SkillNode() {
  if (m_creature.typeid_() == 0) return emptyNode();
  Column column(kLineGap);
  // The second skill goes in first and so lies below the first one.
  column.push(SkillText(1));
  column.push(SkillText(0));
  engine::Node* list = column.done();
  const float height = list->getContentSize().height + kLineGap + 2 * kGlobalMargin.y;
  engine::Node* bg = BackgroundXMLBase(engine::Size(m_fWidth, height));
  list->setPosition(engine::Point(kGlobalMargin.x, kGlobalMargin.y));
  bg->addChild(list, 1);
  return TitleIco(bg, kTitleSkill);
}

engine::Node* DipectLayer::PartnerTeamText(const DataContract::CreatureBaseInfo& creature) {
  if (creature.typeid_() == 0) return emptyNode();
  const std::vector<int> skills = getTeamSkillsFromPetId(static_cast<int>(creature.typeid_()));
  // Fetched once for all skills. It takes no creature: the one passed in decides which skills are
  // listed, not which are active.
  const std::vector<int> active = calculateActiveComposition();
  Column column(kLineGap);
  for (auto it = skills.rbegin(); it != skills.rend(); ++it) {
    const auto* row = findRow(GameTables::current().teamSkills, *it);
    if (!row) continue;
    const bool on = std::find(active.begin(), active.end(), *it) != active.end();
    const engine::FontDefinition& text = on ? m_styleB : m_styleC;
    const auto* buff = buffOf(row->BuffId);
    // Pushed in reverse reading order: on screen the name comes first, then the description, then
    // the buff's text.
    Column entry(0);
    entry.push(label(buff ? buff->Desc : std::string(), text));
    entry.push(label(row->Description, text));
    engine::LabelTTF* title = label(row->Name + dictionaryText(on ? kActive : kInactive), on ? m_styleName : m_styleC);
    if (title) title->setTag(1);
    entry.push(title);
    column.push(entry.done());
  }
  return column.done();
}

engine::Node* DipectLayer::PartnerEquipText(const DataContract::CreatureBaseInfo& creature) {
  if (creature.typeid_() == 0) return emptyNode();
  // Points into the design table's row. It stays null when the type has no row, and the loop below
  // then does not run.
  const tables::EquipTalentEntry* talents = nullptr;
  const int typeId = static_cast<int>(creature.typeid_());
  if (creature.creaturetype() != 0) {
    if (const auto* row = findRow(GameTables::current().pets, typeId)) talents = row->EquipTalentPetConfig;
  } else if (const auto* row = findRow(GameTables::current().playerExp, typeId)) {
    talents = row->EquipTalentConfig;
  }
  Column column(kLineGap);
  for (int i = 5; talents && i >= 0; --i) {
    const tables::EquipTalentEntry& t = talents[i];
    if (t.EquipTalentId == -1) continue;
    const bool on = dipect::equipTalentActive(creature, t.EquipTalentId);
    // The text holds title and description split by '#': "A#B" gives the title A and the line B.
    // Without a '#' the description line is left out.
    const std::vector<std::string> pieces = split(t.EquipTalentDesc, '#');
    Column entry(0);
    if (const auto* buff = buffOf(t.EquipTalentBuffId)) entry.push(label(buff->Desc, on ? m_styleB : m_styleC));
    if (pieces.size() > 1) entry.push(label(pieces[1], on ? m_styleB : m_styleC));
    const std::string title = (pieces.empty() ? std::string() : pieces[0]) + dictionaryText(on ? kActive : kInactive);
    entry.push(label(title, on ? m_styleName : m_styleC));
    column.push(entry.done());
  }
  return column.done();
}

engine::Node* DipectLayer::PartnerNode() {
  if (m_creature.typeid_() == 0) return emptyNode();
  engine::Node* equip = PartnerEquipText(m_creature);
  engine::Node* team = m_nKind == kPet ? PartnerTeamText(m_creature) : emptyNode();
  const float teamHeight = team->getContentSize().height;
  const float equipHeight = equip->getContentSize().height;
  // The deciding part depends on the kind: a hero needs equipment text, a pet needs team text. A
  // pet with equipment text alone gets no bond section.
  if (m_nKind == kHero ? equipHeight <= 0 : teamHeight <= 0) return emptyNode();
  // For a pet with team text 100 high and equipment text 60 high this is 172 plus two margins: one
  // above, one below and kLineGap between the parts.
  const float height = teamHeight + (teamHeight > 0 ? kGlobalMargin.y : 0) + equipHeight + kGlobalMargin.y +
                       (m_nKind == kHero ? 0 : kLineGap);
  engine::Node* bg = BackgroundXMLBase(engine::Size(m_fWidth, height));
  // Runs downwards as the top edge of the next part, so the team text stands above the equipment
  // text. An empty part uses neither room nor gap.
  float y = height - kGlobalMargin.y;
  for (engine::Node* part : {team, equip}) {
    const float h = part->getContentSize().height;
    if (h <= 0) continue;
    part->setAnchorPoint(engine::Point(0, 0));
    part->setPosition(engine::Point(kGlobalMargin.x, y - h));
    bg->addChild(part, 1);
    y -= h + kLineGap;
  }
  return TitleIco(bg, kTitleBond);
}

engine::Node* DipectLayer::TalentNode() {
  if (m_creature.typeid_() == 0) return emptyNode();
  std::vector<dipect::Talent> talents;
  const int typeId = static_cast<int>(m_creature.typeid_());
  if (m_creature.creaturetype() != 0) {
    if (const auto* row = findRow(GameTables::current().pets, typeId))
      talents = dipect::listedTalents(row->TalentConfig);
  } else if (const auto* row = findRow(GameTables::current().playerExp, typeId)) {
    talents = dipect::listedTalents(row->TalentConfig);
  }
  Column column(kLineGap);
  // listedTalents already answers in bottom-up order, so no reversal is needed here.
  for (const dipect::Talent& t : talents) {
    const auto* buff = buffOf(t.buff);
    const engine::FontDefinition& text = t.enabled ? m_styleB : m_styleC;
    // The unlock level is looked up for locked talents alone. Without a buff row the entry keeps
    // this state text, just without name and description.
    const std::string state =
        t.enabled ? dictionaryText(kActive)
                  : formatDictionaryText(kTalentLocked, {searchForTalentUnlockLevel(m_creature, t.buff)});
    Column entry(0);
    entry.push(label(buff ? buff->Desc : std::string(), text));
    entry.push(label((buff ? buff->Name : std::string()) + state, t.enabled ? m_styleName : m_styleC));
    column.push(entry.done());
  }
  // Checked before the background is made, so a creature without listed talents shows no heading
  // either.
  if (column.empty()) return emptyNode();
  engine::Node* list = column.done();
  const float height = list->getContentSize().height + 2 * kGlobalMargin.y;
  engine::Node* bg = BackgroundXMLBase(engine::Size(m_fWidth, height));
  list->setPosition(engine::Point(kGlobalMargin.x, kGlobalMargin.y));
  bg->addChild(list, 1);
  return TitleIco(bg, kTitleTalent);
}

engine::Node* DipectLayer::IntroductionNode() {
  if (m_creature.typeid_() == 0 || m_nKind != kPet) return emptyNode();
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_creature.typeid_()));
  if (!row) return emptyNode();
  engine::LabelTTF* desc = label(row->Desc, m_styleB);
  // A copy of the wrapped style, so the source line breaks at the same width as the description.
  engine::FontDefinition green = m_styleB;
  green.m_fontFillColor = engine::Color3B(0, 255, 0);
  engine::LabelTTF* comeFrom = label(row->ComeFrom, green);
  const bool restore = dipect::hasRestoreButton(row->Quality, row->Restorable);
  const float descHeight = desc ? desc->getContentSize().height : 0;
  const float fromHeight = comeFrom ? comeFrom->getContentSize().height : 0;
  // The texts take their heights plus a margin above each, which leaves exactly the padding free
  // at the bottom. The restore button stands in that strip.
  const float height = descHeight + fromHeight + 2 * kGlobalMargin.y + dipect::introductionPadding(restore);
  engine::Node* bg = BackgroundXMLBase(engine::Size(m_fWidth, height));
  if (desc) {
    desc->setAnchorPoint(engine::Point(0, 1));
    desc->setPosition(engine::Point(kGlobalMargin.x, height - kGlobalMargin.y));
    bg->addChild(desc, 1);
  }
  if (comeFrom) {
    comeFrom->setAnchorPoint(engine::Point(0, 1));
    comeFrom->setPosition(engine::Point(kGlobalMargin.x, height - kGlobalMargin.y - descHeight - kGlobalMargin.y));
    bg->addChild(comeFrom, 1);
  }
  if (restore) {
    // The pet is this panel's own creature: its 64-bit id stays here and
    // never travels through the button's 32-bit tag.
    auto* button = engine::MenuItemImage::create("petlayer/renascence_1.png", "petlayer/renascence_2.png",
                                                 "petlayer/renascence_3.png");
    bindTap(button, this, &DipectLayer::OnRenascenceBtn);
    if (button) {
      // A hidden button keeps its space, because the padding depends on the pet's type and not on
      // the mode.
      button->setVisible(!dipect::restoreButtonHidden(m_nMode));
      m_pRestoreMenu = ScrollMenu::create();
      // With no offset and no size of its own, the menu leaves the button's position in the
      // background's coordinates.
      m_pRestoreMenu->setPosition(engine::Point(0, 0));
      m_pRestoreMenu->setContentSize(engine::Size(0, 0));
      button->setAnchorPoint(engine::Point(0.5f, 0));
      button->setPosition(engine::Point(m_fWidth / 2, kGlobalMargin.y));
      m_pRestoreMenu->addChild(button);
      bg->addChild(m_pRestoreMenu, 1);
    }
  }
  return TitleIco(bg, kTitleIntroduction);
}

engine::Node* DipectLayer::PartnerTeam() {
  Column column(2 * kGlobalMargin.y);
  const std::vector<const DataContract::CreatureBaseInfo*> members = [this] {
    std::vector<const DataContract::CreatureBaseInfo*> all;
    // Pets go in from last to first and the hero at the end, so the column shows the hero on top
    // and the pets below in their own order.
    for (int i = m_user.petinfo_size() - 1; i >= 0; --i) all.push_back(&m_user.petinfo(i));
    all.push_back(&m_user.heroinfo());
    return all;
  }();
  for (const DataContract::CreatureBaseInfo* member : members) {
    // The hero is recognised by address, so the list must hold pointers into m_user; copies would
    // never match.
    const bool hero = member == &m_user.heroinfo();
    engine::Node* team = hero ? emptyNode() : PartnerTeamText(*member);
    engine::Node* equip = PartnerEquipText(*member);
    if (team->getContentSize().height <= 0 && equip->getContentSize().height <= 0) continue;
    Column block(0.5f * kGlobalMargin.y);
    block.push(equip);
    block.push(team);
    block.push(label(member->name(), m_styleMember));
    column.push(block.done());
  }
  if (column.empty()) return emptyNode();
  engine::Node* list = column.done();
  const float height = list->getContentSize().height + 6 * kGlobalMargin.y;
  engine::Node* bg = BackgroundXMLBase(engine::Size(m_fWidth, height));
  // Placed from the top: one of the six margins lies above the list and the other five below it.
  list->setPosition(engine::Point(kGlobalMargin.x, height - kGlobalMargin.y - list->getContentSize().height));
  bg->addChild(list, 1);
  return TitleIco(bg, kTitleBondTeam);
}

void DipectLayer::setMenuPriority(int priority) {
  // The menu exists only if the introduction section made a restore button; otherwise there is
  // nothing to pass the priority to.
  if (m_pRestoreMenu) m_pRestoreMenu->setTouchPriority(priority);
}

void DipectLayer::OnRenascenceBtn(engine::Object*) {
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_creature.typeid_()));
  // The request needs the pet's row, something to restore and an open lineup layer to carry it
  // out. If one of them is missing, the player gets the same hint.
  if (row && dipect::petMayRestore(m_creature, row->PrevId) && PetLineupLayer::m_pPetLineupLayer) {
    PetLineupLayer::m_pPetLineupLayer->onPetRenascence(m_creature.id());
    return;
  }
  HintBox::show(dictionaryText(kNoRestore), false, false);
}
