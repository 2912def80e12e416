/*
 * Exercises a battle figure from creation to its callbacks: bones and suits taken from table rows,
 * effects that follow bones, poses chosen from buffs, actions and rage. Tests share one pattern:
 * make a figure, edit a table record or one of the figure's public maps, call a method or step
 * frames through the driver, then read the skeletal animation back. Edits made after creation
 * count, because effect, buff and mount rows are looked up when they are needed. The last test
 * walks whole tables and checks that the named skeletons carry the animations asked of them.
 */
#include "Character.h"

#include <gtest/gtest.h>

#include "FigureTestSupport.h"
#include "RageBar.h"
#include "actions/ActionIntervals.h"
#include "testkit/LogCapture.h"

namespace {

using figuretest::FigureWorld;

// The scene, the tables in global and the frame driver come from FigureWorld. GoogleTest builds a
// new fixture object for each test, so a figure or pointer must not be kept from one test to the
// next.
class CharacterTest : public ::testing::Test, public FigureWorld {
protected:
  // A figure whose animation stands in the scene, as the battle places it.
  Character* placed(int characterId, int position = 0) {
    // Create gives null for a missing row or skeleton; passing that on lets the test stop at its
    // own ASSERT instead of crashing here.
    Character* c = Character::create(characterId);
    if (!c) return nullptr;
    c->position = position;
    // Hit points must be above zero, since a figure at zero ignores pose updates and resets.
    c->hp = c->maxHp = 100;
    // The animation and the figure are siblings in the scene, not parent and child, so both have
    // to be added. Order 2000 is the middle of the effect orders checked later: 1997 behind and
    // 2003 in front.
    scene->addChild(c->GetSpineAnimation(), 2000);
    scene->addChild(c);
    return c;
  }
  // Returns the live record, so assigning to its fields changes what the figure reads on its next
  // lookup. The id must already be in the table.
  tables::EffectTableRecord& effect(int id) { return *global.m_pEffectTable->records.at(id); }
  tables::BuffTableRecord& buff(int id) { return *global.m_pBuffTable->records.at(id); }
};

TEST_F(CharacterTest, MadeFromItsCharacterRow) {
  Character* c = Character::create(1);
  ASSERT_NE(c, nullptr);
  SpineAnimation* a = c->GetSpineAnimation();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(c->getParent(), nullptr);
  EXPECT_EQ(a->getParent(), nullptr);  // the caller places the animation
  EXPECT_EQ(c->getCharacterId(), 1);
  EXPECT_EQ(c->name, "figure.json");
  EXPECT_EQ(c->height, 180);
  // With the factors at 1.0 this is 640 / 768, about 0.833.
  EXPECT_FLOAT_EQ(a->getScale(), 1.0f * 640 / 768);  // ScalePercent x configuration 1010 x height / 768
  EXPECT_EQ(a->getAnimationName(), "wait");
  EXPECT_TRUE(a->getCurrent(0)->loop);
  // Both pairs are checked because a mix time belongs to one ordered pair of animations, from the
  // first to the second.
  EXPECT_FLOAT_EQ(a->getState()->getMix("wait", "be hit"), 0.1f);
  EXPECT_FLOAT_EQ(a->getState()->getMix("death", "wait"), 0.1f);
  EXPECT_EQ(c->awayPoint, engine::Point(0, 0));

  // Mount row 1: "hand" under "right-arm" at (20, 0), "head" under "body".
  engine::Point hand, arm;
  ASSERT_TRUE(a->getBonePosition("hand", &hand));
  ASSERT_TRUE(a->getBonePosition("right-arm", &arm));
  // The offset is exactly 20 although the animation is scaled by 0.833: bone positions read from
  // the animation itself are in unscaled skeleton units. Character::getBonePosition is the one
  // that applies the scale.
  EXPECT_EQ(hand, arm + engine::Point(20, 0));
  EXPECT_NE(a->findBone("head"), nullptr);

  // From files: no table, no mounts.
  Character* f = Character::create("figure.json", "actor/figure.atlas", "", 2.0f);
  ASSERT_NE(f, nullptr);
  // A figure made from files has no row, which shows as id -1. The last argument stands in for the
  // table's scale, giving 2 x 640 / 768, about 1.667.
  EXPECT_EQ(f->getCharacterId(), -1);
  EXPECT_FLOAT_EQ(f->GetSpineAnimation()->getScale(), 2.0f * 640 / 768);
  EXPECT_EQ(f->GetSpineAnimation()->findBone("hand"), nullptr);
}

TEST_F(CharacterTest, MissingRowOrSkeletonGivesNoFigure) {
  std::vector<std::string> log;
  // Collects the engine's messages while in scope. Only the missing row is held to exactly one
  // message; the count is not read again after the two skeleton failures.
  engine::LogCapture capture(log);
  EXPECT_EQ(Character::create(999), nullptr);
  EXPECT_EQ(log.size(), 1u);
  // Row 2 itself is found here, so this failure comes from loading the skeleton and not from the
  // lookup.
  global.m_pCharacterTable->records.at(2)->SkeletonFile = "missing.json";
  EXPECT_EQ(Character::create(2), nullptr);
  EXPECT_EQ(Character::create("missing.json", "actor/figure.atlas", "", 1), nullptr);
}

TEST_F(CharacterTest, OnlyNineOfTenMountsAreMade) {
  auto& mounts = *global.m_pEffectMountTable->records.at(1);
  // The row has to be filled before the figure is made, as creation turns its mounts into bones.
  // The names m0 to m9 tell the ten entries apart, and the bone for index 9 is expected to be
  // absent.
  for (int i = 0; i < 10; ++i) mounts.Mount[i] = {"m" + std::to_string(i), "body", i, 0};
  Character* c = Character::create(1);
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_NE(c->GetSpineAnimation()->findBone("m" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(c->GetSpineAnimation()->findBone("m9"), nullptr);
}

TEST_F(CharacterTest, SuitFromTheHeroRow) {
  Character* c = Character::create(1);
  ASSERT_NE(c, nullptr);
  SpineAnimation* a = c->GetSpineAnimation();
  // The type id picks the hero row that initAppearance dresses the figure from, so it must be set
  // first.
  c->m_creatureInfo.set_typeid_(1);
  c->initAppearance();
  EXPECT_EQ(a->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(a->getAttachment("left-weapon"), "weapon/shield1.png");
  EXPECT_EQ(a->getAttachment("other-weapon"), "");  // empty in the row
  EXPECT_EQ(a->getAttachment("hat"), "hat/hat1.png");
  EXPECT_EQ(a->getSkinName(), "1");

  // Another type without weapons: the old ones are cleared, the hat stays on.
  c->updateSuitGroup(2, false);
  // Empty weapon names in the new row empty the slots instead of leaving sword1 and shield1 in
  // place, while the hat is replaced by the one of type 2.
  EXPECT_EQ(a->getAttachment("right-weapon"), "");
  EXPECT_EQ(a->getAttachment("left-weapon"), "");
  EXPECT_EQ(a->getAttachment("hat"), "hat/hat2.png");
  // A type without a row changes nothing.
  c->updateSuitGroup(77, true);
  EXPECT_EQ(a->getAttachment("hat"), "hat/hat2.png");

  // The weapon-effect mounts move when the row says so.
  global.m_pEffectMountTable->records.at(1)->Mount[0].OffsetX = 50;
  // Reads the edited mount row again and shifts the existing bone: "hand" goes from 20 to 50 right
  // of "right-arm" without making a new figure.
  c->updateWeaponEffectMount();
  engine::Point hand, arm;
  a->getBonePosition("hand", &hand);
  a->getBonePosition("right-arm", &arm);
  EXPECT_EQ(hand, arm + engine::Point(50, 0));
}

TEST_F(CharacterTest, BonePositions) {
  Character* c = Character::create(1);
  ASSERT_NE(c, nullptr);
  SpineAnimation* a = c->GetSpineAnimation();
  a->setScale(2);
  a->setPosition(engine::Point(300, 100));
  // Scale 2 turns (0, 80) into (0, 160). With the flag true that is the answer; with false the
  // animation's position is added, giving (300, 260).
  const engine::Point body = engine::Point(0, 80) * 2;  // the skeleton's "body" at (0, 80)
  EXPECT_EQ(Character::getBonePosition(a, "body", true), body);
  EXPECT_EQ(Character::getBonePosition(a, "body", false), body + engine::Point(300, 100));
  // An unknown bone counts as the skeleton's origin, so the two forms give zero and the
  // animation's own position. A null animation gives zero even when the position is asked for.
  EXPECT_EQ(Character::getBonePosition(a, "nothing", true), engine::Point(0, 0));
  EXPECT_EQ(Character::getBonePosition(a, "nothing", false), engine::Point(300, 100));
  EXPECT_EQ(Character::getBonePosition(nullptr, "body", false), engine::Point(0, 0));

  engine::Node* node = engine::Node::create();
  // "#top#" is no bone of the skeleton but the point at the figure's height: 180 x 2 + 100 puts
  // the node at (300, 460). It is placed at once, with no frame stepped.
  c->bindTargetToBone(node, "#top#");
  EXPECT_EQ(node->getPosition(), engine::Point(0, 180) * 2 + engine::Point(300, 100));
}

// The figure moves its effects during a frame, reading Mount, the offsets and IsBack from the row
// that each effect's effectId names. Position is the bone scaled, plus the row's unscaled offset,
// plus the animation's position.
TEST_F(CharacterTest, EffectsFollowTheirMountEveryFrame) {
  effect(4).Mount = "#top#";
  effect(4).PosX = 10;
  effect(4).PosY = 5;
  effect(4).IsBack = 1;
  effect(1).Mount = "body";
  effect(1).IsBack = 0;
  struct Case {
    int position;
    float dx;                       // the PosX offset as applied
  } cases[] = {{0, 10}, {1, -10}};  // odd positions are mirrored
  for (const Case& k : cases) {
    Character* c = placed(1, k.position);
    ASSERT_NE(c, nullptr);
    SpineAnimation* a = c->GetSpineAnimation();
    a->setPosition(engine::Point(200, 50));
    SpineAnimation* buffEffect = SpineAnimation::create("figure.json", "actor/figure.atlas", "");
    // The effectId selects the table row. It is separate from the key 7 under which the figure
    // stores the effect.
    buffEffect->effectId = 4;
    SpineAnimation* instant = SpineAnimation::create("figure.json", "actor/figure.atlas", "");
    instant->effectId = 1;
    scene->addChild(buffEffect);
    scene->addChild(instant);
    c->addBuffEffect(7, buffEffect);
    c->addInstantEffect(1, instant);
    driver.frame();
    const float s = a->getScale();
    // At scale 0.833 the top is 180 x 0.833 = 150, so y is 150 + 5 + 50 = 205. X is 200 + 10 = 210
    // at position 0 and 200 - 10 = 190 at position 1; only the horizontal offset is mirrored.
    EXPECT_EQ(buffEffect->getPosition(), engine::Point(k.dx, 180 * s + 5) + engine::Point(200, 50)) << k.position;
    EXPECT_EQ(buffEffect->getZOrder(), 1997);  // behind the figure
    EXPECT_EQ(instant->getPosition(), engine::Point(0, 80 * s) + engine::Point(200, 50));
    // IsBack 0 puts the effect three above the animation's 2000, as IsBack 1 puts it three below.
    EXPECT_EQ(instant->getZOrder(), 2003);

    // A bone that is not there leaves the effect where it is.
    effect(1).Mount = "nothing";
    // (1, 1) is a place the follower would not compute, so finding it unchanged after a frame
    // shows that the effect was skipped and not moved to the origin.
    instant->setPosition(engine::Point(1, 1));
    driver.frame();
    EXPECT_EQ(instant->getPosition(), engine::Point(1, 1));
    // Row 1 is shared by both passes and by the weapon effect below, so the bone has to be put
    // back before the next frame.
    effect(1).Mount = "body";

    // The weapon effect is a child of the animation: no animation position.
    SpineAnimation* weapon = SpineAnimation::create("figure.json", "actor/figure.atlas", "");
    weapon->effectId = 1;
    // The weapon effect is in neither effect map; the figure finds it by this tag among the
    // animation's children.
    a->addChild(weapon, 0, Character::kWeaponEffectTag);
    driver.frame();
    EXPECT_EQ(weapon->getPosition(), engine::Point(0, 80 * s));
  }
}

// Covers three ways to drop an effect or buff: by node, by key, and all at once. The maps and the
// scene have to agree afterwards, so both are checked.
TEST_F(CharacterTest, EffectMapsHideRemoveAndForget) {
  Character* c = placed(1);
  ASSERT_NE(c, nullptr);
  engine::Node* buffA = engine::Node::create();
  engine::Node* buffB = engine::Node::create();
  engine::Node* instant = engine::Node::create();
  engine::Node* weapon = engine::Node::create();
  for (engine::Node* n : {buffA, buffB, instant}) scene->addChild(n);
  c->GetSpineAnimation()->addChild(weapon, 0, Character::kWeaponEffectTag);
  c->addBuffEffect(1, buffA);
  c->addBuffEffect(2, buffB);
  c->addInstantEffect(3, instant);
  // The key is the buff's own number and the value its table row, so callBackRemoveBuff below
  // takes 1, not 2.
  c->buffs[1] = 2;

  // Hiding reaches both maps and the tagged weapon effect, which no map holds.
  c->setEffectVisible(false);
  for (engine::Node* n : {buffA, buffB, instant, weapon}) EXPECT_FALSE(n->isVisible());
  c->setEffectVisible(true);
  for (engine::Node* n : {buffA, buffB, instant, weapon}) EXPECT_TRUE(n->isVisible());

  // Only the node is given, so the figure has to search its buff effects for the entry to erase
  // along with detaching the node.
  c->callBackRemoveEffect(nullptr, buffA);
  EXPECT_EQ(buffA->getParent(), nullptr);
  EXPECT_EQ(c->buffEffects.count(1), 0u);
  c->callBackRemoveEffect(nullptr, buffA);  // gone already: nothing
  c->callBackRemoveBuff(nullptr, 1);
  EXPECT_TRUE(c->buffs.empty());
  c->callBackRemoeveInsEffect(nullptr, 3);
  EXPECT_EQ(instant->getParent(), nullptr);
  EXPECT_TRUE(c->instantEffects.empty());

  // False spares the weapon effect and true removes it too, even when the buff map is already
  // empty.
  c->cleanBuffEffect(false);
  EXPECT_EQ(buffB->getParent(), nullptr);
  EXPECT_TRUE(c->buffEffects.empty());
  EXPECT_EQ(weapon->getParent(), c->GetSpineAnimation());
  c->cleanBuffEffect(true);
  EXPECT_EQ(weapon->getParent(), nullptr);
}

// The pose follows the buffs: AniState 1 holds "default" and lets go the
// next frame; AniState 2 shows "vertigo" until the next reset.
TEST_F(CharacterTest, PoseFollowsTheBuffs) {
  // The rows are set before any buff is added; buffs maps a buff's number to one of these row ids.
  buff(1).AniState = 1;
  buff(2).AniState = 2;
  Character* c = placed(1);
  ASSERT_NE(c, nullptr);
  SpineAnimation* a = c->GetSpineAnimation();

  c->buffs[10] = 1;
  c->updateAnimationByCurrentBuffs();
  EXPECT_EQ(a->getAnimationName(), "default");
  c->buffs.erase(10);
  c->updateAnimationByCurrentBuffs();
  EXPECT_EQ(a->getAnimationName(), "wait");

  c->buffs[11] = 2;
  c->updateAnimationByCurrentBuffs();
  EXPECT_EQ(a->getAnimationName(), "vertigo");
  // Unlike "default", "vertigo" outlives its buff when only the update runs. The reset with a null
  // name applies to whatever is playing and brings back "wait".
  c->buffs.erase(11);
  c->updateAnimationByCurrentBuffs();
  EXPECT_EQ(a->getAnimationName(), "vertigo");
  c->callBackResetAnimation(nullptr, nullptr);
  EXPECT_EQ(a->getAnimationName(), "wait");

  // A reset names the animation it follows: another one playing is left.
  a->PlayAnimation("be hit", false);
  // "attack" is not what is playing, so a late reset from a finished attack cannot cut "be hit"
  // short.
  c->callBackResetAnimation(nullptr, "attack");
  EXPECT_EQ(a->getAnimationName(), "be hit");
  c->buffs[12] = 1;
  c->buffs[13] = 2;  // "default" wins
  c->callBackResetAnimation(nullptr, "be hit");
  EXPECT_EQ(a->getAnimationName(), "default");
  EXPECT_TRUE(a->getCurrent(0)->loop);

  // Without hit points nothing changes.
  c->hp = 0;
  // With the buffs gone, a living figure would go back to "wait" on the update, so "default"
  // staying shows that both calls stop at zero hit points.
  c->buffs.clear();
  c->updateAnimationByCurrentBuffs();
  c->callBackResetAnimation(nullptr, nullptr);
  EXPECT_EQ(a->getAnimationName(), "default");
}

TEST_F(CharacterTest, ActionsRunOnTheAnimation) {
  Character* c = placed(1);
  ASSERT_NE(c, nullptr);
  c->runAction(engine::MoveBy::create(0.5f, engine::Point(100, 0)));
  // Character's own runAction forwards to the animation. Through a Node pointer the base version
  // runs and moves the figure node itself, so the static type of the pointer decides which one
  // moves.
  static_cast<engine::Node*>(c)->runAction(engine::MoveBy::create(0.5f, engine::Point(0, 40)));
  // One second is twice the length of either action, so both have reached their ends.
  driver.runFor(1.0f);
  EXPECT_EQ(c->GetSpineAnimation()->getPosition(), engine::Point(100, 0));
  EXPECT_EQ(c->getPosition(), engine::Point(0, 40));
  // The box: the figure node's position, the animation's size.
  const engine::Rect box = c->boundingBox();
  EXPECT_EQ(box.origin, engine::Point(0, 40));
  EXPECT_EQ(box.size, c->GetSpineAnimation()->boundingBox().size);
}

TEST_F(CharacterTest, RageFromTheRecordAndByDelta) {
  Character* c = placed(1);
  ASSERT_NE(c, nullptr);
  RageBar* bar = RageBar::create();
  ASSERT_NE(bar, nullptr);
  c->GetSpineAnimation()->addChild(bar);
  // The figure does not find the gauge by itself; the pointer must be set before the record is
  // applied for the gauge to follow.
  c->rageBar = bar;
  DataContract::FightUnitInfo unit;
  unit.set_maxrage(4);
  unit.set_rage(1);
  c->UpdateRageWithUnitInfo(unit);
  EXPECT_EQ(c->maxRage, 4);
  EXPECT_EQ(c->rage, 1);
  EXPECT_EQ(bar->getMaximum(), 4);
  EXPECT_EQ(bar->getValue(), 1);
  // The number is a change, not a new value: 1 + 2 = 3. The node passed in is the figure whose
  // gauge is updated.
  c->callbackChangeRage(c, 2);
  EXPECT_EQ(c->rage, 3);
  EXPECT_EQ(bar->getValue(), 3);
  c->callbackChangeRage(nullptr, -1);  // no figure given: no bar to update
  EXPECT_EQ(c->rage, 2);
  // The rage fell to 2 but the gauge still shows 3, as it was not touched.
  EXPECT_EQ(bar->getValue(), 3);
}

}  // namespace

namespace {

// The package's battle assets: every character row makes a figure with the
// poses the battle plays and every attack a skill or bullet names; every
// skeletal effect row, banner and decoration loads with the animation it plays.
TEST_F(CharacterTest, DemoAssetsServeEveryRow) {
  // Each skill and bullet action is tried on every character, not just on those that use it, so a
  // new character row needs all of these animations.
  for (const auto& [id, row] : global.m_pCharacterTable->records) {
    Character* c = Character::create(id);
    ASSERT_NE(c, nullptr) << id;
    for (const char* pose : {"wait", "default", "vertigo", "be hit", "death", "run"})
      EXPECT_GT(c->GetSpineAnimation()->getAnimationLength(pose), 0) << id << " " << pose;
    for (const auto& [skill, s] : global.m_pSkillTable->records)
      EXPECT_GT(c->GetSpineAnimation()->getAnimationLength(s->ActionName), 0) << id << " " << s->ActionName;
    for (const auto& [bullet, b] : global.m_pBulletTable->records)
      EXPECT_GT(c->GetSpineAnimation()->getAnimationLength(b->ActionName), 0) << id << " " << b->ActionName;
  }
  for (const auto& [id, row] : global.m_pEffectTable->records) {
    // Only rows of type 0 are loaded as skeletons here, with EffectName as the skeleton file and
    // EffectExName as the atlas.
    if (row->Type != 0) continue;
    SpineAnimation* a = SpineAnimation::create(row->EffectName.c_str(), row->EffectExName.c_str(), "");
    ASSERT_NE(a, nullptr) << id;
    EXPECT_GT(a->getAnimationLength("animation"), 0) << id;
  }
  for (const auto& [id, row] : global.m_pMinionTable->records) {
    SpineAnimation* a = SpineAnimation::create(row->Json.c_str(), row->Atlas.c_str(), "");
    ASSERT_NE(a, nullptr) << id;
    EXPECT_GT(a->getAnimationLength("animation"), 0) << id;
  }
  // The first two banners have their own skeletons but share one atlas.
  struct Banner {
    const char* skeleton;
    const char* atlas;
    const char* animation;
  } banners[] = {{"boci.json", "actor/boci.atlas", "3-3"},
                 {"boss.json", "actor/boci.atlas", "boss"},
                 {"start.json", "actor/start.atlas", "boss"}};
  for (const Banner& b : banners) {
    SpineAnimation* a = SpineAnimation::create(b.skeleton, b.atlas, "");
    ASSERT_NE(a, nullptr) << b.skeleton;
    EXPECT_GT(a->getAnimationLength(b.animation), 0) << b.skeleton;
  }
}

}  // namespace
