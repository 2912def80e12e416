/*
 * Builds the upgrade screen's left panel and the full-screen animation that follows an upgrade.
 * The panel keeps its own copy of the shown pet in m_pet and the bar's progress in m_bar; a
 * preview computes the attributes at two levels from that copy, then schedules ExpBarGrow, which
 * moves the bar until it settles. The animation has two stages: init queues the first, which hands
 * over to updateRotateEnd for the second. The end of that stage and a touch both lead to finish,
 * where m_bApplied lets the result be applied once.
 */
#include "PetUpgradeAnimations.h"

#include <string>

#include "CCProgerssBar.h"
#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Layout.h"
#include "ObjectRules.h"
#include "PetInfoPanel.h"
#include "PetUpGradeLayer.h"
#include "PetViews.h"
#include "Sound.h"
#include "SpineAnimation.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "VisualHelpers.h"
#include "actions/ActionComposite.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "director/Director.h"
#include "sprite/Scale9Sprite.h"
#include "text/Label.h"

namespace {

constexpr const char* kLayoutFile = "petLayer/petUpgradeLeft.xml";
constexpr int kLevelText = 2027;
constexpr int kGainText = 2046;
constexpr int kMagicTitleText = 2145;
constexpr int kGainFontSize = 20;
const engine::Color3B kGainColour(255, 224, 193);
// The five attributes shown, in SetPetValue's order of pairs.
constexpr DataContract::AttributeCodes kShown[5] = {DataContract::MaxHp, DataContract::PhyAttack,
                                                    DataContract::PhyDefence, DataContract::MgkAttack,
                                                    DataContract::MgkDefence};
constexpr int kLevelUpSound = 16;
constexpr float kModelHeight = 320;
constexpr int kShadowConfig = 1044;

// Professions 4 and 5 get dictionary text 2145 as their magic attack title. 2 and 3 leave the
// title as it is, although their pictures in PetViews.cpp are named magic.
bool magicProfession(int profession) { return profession == 4 || profession == 5; }

// Answers null for a missing layout, so callers need a single null check that covers both the
// layout and the control.
template <class T = engine::Node>
T* control(ConfigurableNode* layout, const std::string& name) {
  return layout ? layout->findControl<T>(name) : nullptr;
}

void setText(ConfigurableNode* layout, const std::string& name, const std::string& text) {
  if (auto* label = control<engine::LabelTTF>(layout, name)) label->setString(text.c_str());
}

void showIf(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

}  // namespace

// -- the left panel

CPetUpGradeWaitLayer* CPetUpGradeWaitLayer::create(const engine::Size& size, int index) {
  return engine::createAutoreleasedWith<CPetUpGradeWaitLayer>(
      [&](CPetUpGradeWaitLayer* panel) { return panel->init(size, index); });
}

CPetUpGradeWaitLayer::~CPetUpGradeWaitLayer() = default;

bool CPetUpGradeWaitLayer::init(const engine::Size& size, int index) {
  if (!engine::Node::init()) return false;
  setContentSize(size);
  m_pLayout = ConfigurableNode::create(size, kLayoutFile);
  if (!m_pLayout) return false;
  m_pLayout->setAnchorPoint(engine::Point(0, 0));
  m_pLayout->setPosition(engine::Point(0, 0));
  addChild(m_pLayout);
  m_pDetails = control(m_pLayout, "details");
  // refresh works through m_pLayout and m_pDetails, so both must be set before this call.
  refresh(index);
  return true;
}

void CPetUpGradeWaitLayer::refresh(int index) {
  auto* image = control<ConfigurableNode>(m_pLayout, "imageNode");
  // The background depends on the sign of the index alone: -1 hides it, while an index past the
  // last pet shows it and still hides the details below.
  showIf(image ? image->findControl("bgSprite") : nullptr, index >= 0);
  const auto& pets = GameState::current().allPets.pets();
  if (index < 0 || index >= pets.size()) {
    showIf(m_pDetails, false);
    return;
  }
  // A copy, not a reference into the cached list: previews compare against the pet as it was when
  // shown, until refresh or SetPetUpGradeInfo replaces it.
  m_pet.CopyFrom(pets.Get(index));
  stuffInfoNode(image, m_pet, 0);
  setText(m_pLayout, "level", formatDictionaryText(kLevelText, {static_cast<int>(m_pet.level())}));

  // The bar inside "upBg", at the pet's share of its level's need.
  if (engine::Node* upBg = control(m_pLayout, "upBg")) {
    const engine::Size bg = upBg->getContentSize();
    // The 2 taken off the width comes back in the frame: with a background 300 wide the bar is 208
    // and the frame 210, which is 0.7 of the background.
    const engine::Size barSize(0.7f * bg.width - 2, 0.5f * kGlobalMargin.y + 0.5f * bg.height);
    engine::Scale9Sprite* back = engine::Scale9Sprite::create("worldboss/bar_bg.png");
    if (back) {
      back->setPreferredSize(engine::Size(barSize.width + 2, barSize.height + 2));
      Layout(back, kAnchorRight, upBg, kAnchorRight, engine::Point(kGlobalMargin.x, 0), true);
      upBg->addChild(back);
      m_pBar = CCProgerssBar::create("petlayer/bar.png", 14, barSize.width, nullptr);
      const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_pet.typeid_()));
      const int need = row ? petExp(*row, static_cast<int>(m_pet.level())) : 0;
      const float exp = getAttribute(m_pet.attributes(), DataContract::Exp);
      // 300 experience of a need of 1200 gives 0.25. A missing table row or a need of 0 would
      // divide by zero, and a missing attribute reads as negative; these cases give an empty bar.
      const float fraction = need > 0 && exp > 0 ? exp / static_cast<float>(need) : 0;
      // Reset to the same fraction the bar is drawn at, because ExpBarGrow later draws from m_bar
      // and not from the pet.
      m_bar = petupgrade::ExpBar{fraction, fraction, 0, 0};
      if (m_pBar) {
        m_pBar->updatePercent(fraction);
        Layout(m_pBar, kAnchorLeft, back, kAnchorLeft, engine::Point(kGlobalMargin.x / 3, 0), true);
        back->addChild(m_pBar);
      }
      m_pGain = engine::LabelTTF::create("+0 Exp", getDefaultFont(), kGainFontSize);
      m_pGain->setColor(kGainColour);
      Layout(m_pGain, kAnchorCenter, back, kAnchorCenter, engine::Point(0, 0), true);
      back->addChild(m_pGain);
    }
  }
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_pet.typeid_()));
  if (row && magicProfession(row->Profession)) setText(m_pLayout, "magAttTitle", dictionaryText(kMagicTitleText));
  PetValue();
  // Shown last, once filled in; this also brings the details back after an index without a pet hid
  // them.
  showIf(m_pDetails, true);
}

// Adds the table's value for the level to the pet's foster bonus, whose fraction is cut off: a
// base of 250 and a foster value of 12.8 give 262. The bonus does not depend on the level, so it
// adds the same to both sides of a preview. Without a table row the base is 0.
void CPetUpGradeWaitLayer::valuesAt(int level, int (&values)[5]) const {
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(m_pet.typeid_()));
  for (int i = 0; i < 5; ++i) {
    const int base = row ? CalculatePetAttr(*row, level, kShown[i]) : 0;
    // A pet never fostered has no foster attribute: it adds nothing (not
    // the -1 the lookup answers for a missing one).
    const float foster = getAttribute(m_pet.fosterattr(), kShown[i]);
    values[i] = base + (foster > 0 ? static_cast<int>(foster) : 0);
  }
}

// With no preview there is no difference to show, so each value is passed twice, as old and as
// new.
void CPetUpGradeWaitLayer::PetValue() {
  int v[5];
  valuesAt(static_cast<int>(m_pet.level()), v);
  SetPetValue(v[0], v[0], v[1], v[1], v[2], v[2], v[3], v[3], v[4], v[4]);
}

void CPetUpGradeWaitLayer::SetPetValue(int oldHp, int newHp, int oldPhyAtt, int newPhyAtt, int oldPhyDef, int newPhyDef,
                                       int oldMagAtt, int newMagAtt, int oldMagDef, int newMagDef) {
  // The current values, not the previewed ones, choose the attack title: physical 120 against
  // magic 80 shows the physical one, and a tie shows the magic one.
  const bool physical = oldMagAtt < oldPhyAtt;
  showIf(control(m_pLayout, "phyAttTitle"), physical);
  showIf(control(m_pLayout, "magAttTitle"), !physical);
  const std::pair<const char*, int> values[] = {
      {"oldHp", oldHp},         {"newHp", newHp},         {"oldPhyAtt", oldPhyAtt}, {"newPhyAtt", newPhyAtt},
      {"oldPhyDef", oldPhyDef}, {"newPhyDef", newPhyDef}, {"oldMagAtt", oldMagAtt}, {"newMagAtt", newMagAtt},
      {"oldMagDef", oldMagDef}, {"newMagDef", newMagDef}};
  // The strings above must match the control names in the layout file, since a control that is not
  // found is skipped silently.
  for (const auto& [name, value] : values) setText(m_pLayout, name, std::to_string(value));
  if (m_pLayout) m_pLayout->refresh();
}

// Leaves m_pet untouched, so repeated previews all start from the pet's real level: at level 10
// with a preview of 12, the old values are those of 10 and the new ones those of 12.
void CPetUpGradeWaitLayer::SetPetUpGrade(int level, int gain, float fraction) {
  setText(m_pLayout, "level", formatDictionaryText(kLevelText, {level}));
  if (m_pGain) m_pGain->setString(formatDictionaryText(kGainText, {gain}).c_str());
  petupgrade::previewBar(m_bar, gain, fraction);
  int before[5];
  int after[5];
  valuesAt(static_cast<int>(m_pet.level()), before);
  valuesAt(level, after);
  SetPetValue(before[0], after[0], before[1], after[1], before[2], after[2], before[3], after[3], before[4], after[4]);
  // previewBar must have updated m_bar before the ticks start, as ExpBarGrow works from that state
  // alone.
  schedule(schedule_selector(CPetUpGradeWaitLayer::ExpBarGrow));
}

void CPetUpGradeWaitLayer::SetPetUpGradeInfo(const DataContract::CreatureBaseInfo& card) {
  m_pet.CopyFrom(card);
  const std::string level = formatDictionaryText(kLevelText, {static_cast<int>(card.level())});
  if (auto* image = control<ConfigurableNode>(m_pLayout, "imageNode")) setText(image, "level", level);
  setText(m_pLayout, "level", level);
  if (m_pGain) m_pGain->setString("+0 Exp");
  PetValue();
  // Goes back to zero together with the gain label, so the next preview starts with no gain
  // counted. The rest of m_bar is kept.
  m_bar.lastGain = 0;
}

void CPetUpGradeWaitLayer::ExpBarGrow(float dt) {
  if (!m_pBar) return;
  // growBar advances m_bar and answers false once there is nothing left to move. The bar is still
  // drawn after that, so the last step reaches the screen.
  if (!petupgrade::growBar(m_bar, dt)) unschedule(schedule_selector(CPetUpGradeWaitLayer::ExpBarGrow));
  m_pBar->updatePercent(m_bar.current);
}

// -- the level-up animation

PetUpgradeAnimation* PetUpgradeAnimation::create(PetUpGradeLayerDataSource* source) {
  return engine::createAutoreleasedWith<PetUpgradeAnimation>(
      [source](PetUpgradeAnimation* layer) { return layer->init(source); });
}

PetUpgradeAnimation::~PetUpgradeAnimation() = default;

bool PetUpgradeAnimation::init(PetUpGradeLayerDataSource* source) {
  if (!engine::Layer::init() || !source) return false;
  m_pSource = source;
  setContentSize(engine::Director::sharedDirector()->getWinSize());
  setTouchPriority(kTouchPriority);
  setTouchMode(engine::kTouchesOneByOne);
  setTouchEnabled(true);
  // Opaque black at order -1, behind the model and effects, covers the screen underneath.
  addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)), -1);

  const auto& pets = GameState::current().allPets.pets();
  // A target outside the list, or one without a table row, only leaves out the model; the stages
  // below still run and the upgrade is still applied.
  if (source->m_nTarget >= 0 && source->m_nTarget < pets.size()) {
    const auto* row = findRow(GameTables::current().pets, static_cast<int>(pets.Get(source->m_nTarget).typeid_()));
    if (SpineAnimation* model = row ? createCreatureModel(row->AvatarId, 1.0f) : nullptr) {
      const float height = model->boundingBox().size.height;
      // Brings models of different sizes to one height: one that measures 160 has its scale
      // doubled to reach 320. The offset below needs the new height, so scaling comes first.
      if (height > 0) model->setScale(model->getScale() * kModelHeight / height);
      Layout(model, kAnchorCenter, this, kAnchorCenter, engine::Point(0, -0.5f * model->boundingBox().size.height),
             true);
      // Any non-zero number in this setting removes the shadow; text that is not a number reads as
      // 0 and keeps it.
      if (std::atoi(GameTables::current().configText(kShadowConfig).c_str()) != 0)
        model->SetAttachment("shadow", nullptr);
      addChild(model);
      m_pModel = model;
    }
  }

  // The rotating effect with the level-up sound, then the second stage.
  SpineAnimation* spin = SpineAnimation::create("spine/effect_xuanzhuan.json", "actor/effect_xuanzhuan.atlas", nullptr);
  auto playSound = engine::CallFunc::create([] { playSoundEffect(kLevelUpSound, false); });
  // The raw this is valid here because the layer runs the sequence itself, and its removal with
  // cleanup in finish stops whatever is still queued.
  auto next = engine::CallFunc::create([this] { updateRotateEnd(); });
  if (spin) {
    spin->setVisible(false);
    spin->PlayAnimation("animation", false);
    spin->setScale(6);
    Layout(spin, kAnchorCenter, this, kAnchorCenter, engine::Point(0, -30), true);
    addChild(spin);
    const float length = spin->getAnimationLength("animation");
    // Run by the layer, so that the effect's removal does not stop it.
    runAction(engine::Sequence::create(
        engine::TargetedAction::create(spin, engine::Show::create()), playSound,
        engine::TargetedAction::create(
            spin, SpineAnimationOperator::sharedOperator()->CreateAnimationAction("animation", length, false)),
        engine::CallFunc::create([spin] { spin->removeFromParentAndCleanup(true); }), next, nullptr));
  } else {
    // Without the effect the sound and the second stage still follow, so the upgrade is not left
    // unapplied.
    runAction(engine::Sequence::create(playSound, next, nullptr));
  }
  return true;
}

void PetUpgradeAnimation::updateRotateEnd() {
  SpineAnimation* light = SpineAnimation::create("spine/effect_liuguang.json", "actor/effect_liuguang.atlas", nullptr);
  auto done = engine::CallFunc::create([this] { finish(); });
  if (!light) {
    // With no light to play, finish is reached through an action of its own.
    runAction(engine::Sequence::create(done, nullptr));
    return;
  }
  light->setVisible(false);
  light->PlayAnimation("animation", false);
  light->setScale(5);
  Layout(light, kAnchorCenter, this, kAnchorCenter, engine::Point(0, 0), true);
  addChild(light);
  m_pEffect = light;
  const float length = light->getAnimationLength("animation");
  // The fade runs inside the effect's own time: for a length of 2 seconds it waits 1.4 and fades
  // for 0.6, so both end together. Removal and finish come after.
  runAction(engine::Sequence::create(
      engine::TargetedAction::create(light, engine::Show::create()),
      engine::TargetedAction::create(
          light, engine::Spawn::create(
                     SpineAnimationOperator::sharedOperator()->CreateAnimationAction("animation", length, false),
                     engine::Sequence::create(engine::DelayTime::create(0.7f * length),
                                              engine::FadeOut::create(0.3f * length), nullptr),
                     nullptr)),
      engine::CallFunc::create([this, light] {
        light->removeFromParentAndCleanup(true);
        m_pEffect = nullptr;
      }),
      done, nullptr));
}

void PetUpgradeAnimation::finish() {
  // A touch and the end of the sequence can both arrive here. The flag is set before the screen is
  // called, so a nested call returns at once.
  if (m_bApplied) return;
  m_bApplied = true;
  // The parent may free this layer while applying; keep it to the end.
  retain();
  // The parent must be looked up before the removal below, which clears it. Under another kind of
  // parent the layer just leaves.
  if (auto* screen = dynamic_cast<PetUpGradeLayer*>(getParent())) screen->petUpgradeSuccess();
  removeFromParentAndCleanup(true);
  release();
}

// Claims the touch; without that, one-by-one mode would not deliver the ended event that skips the
// animation.
bool PetUpgradeAnimation::ccTouchBegan(engine::Touch*, engine::Event*) { return true; }

void PetUpgradeAnimation::ccTouchEnded(engine::Touch*, engine::Event*) { finish(); }
