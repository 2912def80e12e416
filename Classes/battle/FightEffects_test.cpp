/*
 * Drives the effect builders frame by frame in a small scene and checks what they leave on the
 * battle layer, on the figures and in a fake host. A test places figures, edits table rows in
 * place, builds an action, hands it to a figure with `run` and lets `driver` advance time. The
 * table edits have to come before the build call, because the builder reads the rows then. The
 * host fake stands in for the scene: it answers lookups and switches from plain fields and writes
 * down the shakes, sounds and hidden bars it is asked for. Animation events are tested without
 * playback, by calling the listener directly.
 */
#include "FightEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FigureTestSupport.h"
#include "Character.h"
#include "FightPositions.h"
#include "actions/ActionInstants.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "scheduler/Scheduler.h"
#include "testkit/LogCapture.h"

namespace {

using figuretest::FigureWorld;

// The scene side of the builders: a plain layer, figures by position, the
// switches and locks, and what was asked of it written down.
struct FakeHost : EffectHost {
  engine::Node* effectLayer() override { return layer; }
  // A position without a figure gives null, so a test may name an empty seat such as 12 without
  // setting anything up.
  Character* fighterAt(int position) override {
    auto it = figures.find(position);
    return it == figures.end() ? nullptr : it->second;
  }
  float fightSpeed() override { return speed; }
  // The configuration id is ignored, so one flag turns the whole set of screen effects on or off
  // together.
  bool screenEffectAllowed(int) override { return allowed; }
  // The request is recorded when the builder asks for it, not when the returned action runs. The
  // action does nothing but must not be null, as it takes its place among the other parts.
  engine::FiniteTimeAction* shakeEffect(float, float range, int count, float, bool noLock) override {
    shakes.push_back({range, count, noLock});
    return engine::CallFunc::create([] {});
  }
  // Locks are indexed directly by 1 and 2, which is why the array has three entries.
  bool& effectLock(int which) override { return locks[which]; }
  void playEffectSound(const std::string& file) override { sounds.push_back(file); }
  void hideHpBar(Character* figure) override { hiddenBars.push_back(figure); }

  struct Shake {
    float range;
    int count;
    bool noLock;
  };
  engine::Layer* layer = nullptr;
  std::map<int, Character*> figures;
  float speed = 1;
  bool allowed = true;
  std::vector<Shake> shakes;
  bool locks[3] = {};
  std::vector<std::string> sounds;
  std::vector<Character*> hiddenBars;
};

class FightEffectsTest : public ::testing::Test, public FigureWorld {
protected:
  // `host` is declared before `effects`, so it is already constructed when `effects` takes its
  // reference.
  FightEffectsTest() : effects(host) {
    host.layer = engine::Layer::create();
    scene->addChild(host.layer);
  }
  // An `hp` of 0 makes a figure without hit points. The animation and the figure are two separate
  // children of the layer, with the animation at z-order 2000 + position, so position 2 draws at
  // 2002. A second call for the same position takes over the map entry while the earlier figure
  // stays on the layer.
  Character* figure(int position, int hp = 100) {
    Character* c = Character::create(1);
    c->position = position;
    c->hp = c->maxHp = hp;
    c->m_creatureInfo.set_avatarid(1);
    c->GetSpineAnimation()->setPosition(fightpos(position));
    host.layer->addChild(c->GetSpineAnimation(), 2000 + position);
    host.layer->addChild(c);
    host.figures[position] = c;
    return c;
  }
  // Position 4 stands at (340, 200). This name does not hide the `fightpos::` scope used further
  // down, because lookup before `::` skips functions.
  static engine::Point fightpos(int position) { return engine::Point(100.f + 60 * position, 200); }
  // Runs `action` on the figure's animation as the playback would.
  void run(Character* on, engine::FiniteTimeAction* action) {
    // A fatal assertion leaves just this helper: the calling test goes on after a null action.
    ASSERT_NE(action, nullptr);
    on->runAction(action);
  }
  // The figures' own animations are children of the same layer and of the same type; their
  // effectId of -1 is what keeps them out of the list.
  std::vector<SpineAnimation*> effectsOnLayer() {
    std::vector<SpineAnimation*> out;
    for (engine::Node* n : host.layer->getChildren())
      if (auto* a = dynamic_cast<SpineAnimation*>(n); a && a->effectId != -1) out.push_back(a);
    return out;
  }
  // Returns the live row, so a change is seen by the next build. An unknown id throws instead of
  // creating a row.
  tables::EffectTableRecord& effectRow(int id) { return *global.m_pEffectTable->records.at(id); }

  FakeHost host;
  FightEffects effects;
};

TEST_F(FightEffectsTest, TimedSkillEffectPlaysOnceAtItsMountAndGoes) {
  Character* f = figure(2);
  global.m_pCharacterTable->records.at(1)->EffectScale = 1.5f;
  effectRow(1).Scale = 80;
  engine::FiniteTimeAction* action = effects.createSkillEffect(f, nullptr, 1, -1, -1);
  EXPECT_TRUE(effectsOnLayer().empty());  // built, not placed
  run(f, action);
  driver.frame();
  ASSERT_EQ(effectsOnLayer().size(), 1u);
  SpineAnimation* e = effectsOnLayer()[0];
  EXPECT_TRUE(e->isVisible());
  // The figure at position 2 draws at 2002, so the effect lands at 2005, in front of it.
  EXPECT_EQ(e->getZOrder(), f->GetSpineAnimation()->getZOrder() + 3);
  EXPECT_EQ(e->getPosition(), Character::getBonePosition(f->GetSpineAnimation(), "body", false));
  // The row's scale is a percentage and multiplies the character's own: 80 / 100 x 1.5 = 1.2.
  EXPECT_FLOAT_EQ(e->getScale(), 0.8f * 1.5f);
  EXPECT_EQ(e->getAnimationName(), "animation");
  EXPECT_FALSE(e->getCurrent(0)->loop);
  // Instant effects are keyed by effect id, buff effects by buff key.
  EXPECT_EQ(f->instantEffects.count(1), 1u);
  EXPECT_EQ(host.sounds, std::vector<std::string>{"fire_cast"});
  driver.runFor(0.7f);  // the animation lasts 0.6 s
  // At 0.7 s the 0.6 s animation is over: the node has to leave the layer and the figure's map has
  // to forget it, or a stale entry would remain.
  EXPECT_TRUE(effectsOnLayer().empty());
  EXPECT_TRUE(f->instantEffects.empty());
}

TEST_F(FightEffectsTest, MirroringByTheOtherFigureOrTheOwnSide) {
  // An otherPosition of -1 means no second figure. For lasting rows (lastTime -1) the sum decides:
  // 2 + 0 is even and stays, 2 + 1 and 3 + 0 are odd and mirror. A timed row without a second
  // figure mirrors at position 2 and not at 3.
  struct Case {
    int position, otherPosition, lastTime, flipx;
    bool mirrored;
  } cases[] = {
      {2, 3, 0, 0, true},                           // aimed from an enemy
      {3, 2, 0, 0, false},  {2, -1, 0, 0, true},    // a timed effect on the own side
      {3, -1, 0, 0, false}, {2, -1, -1, 0, false},  // a lasting one: position + Flipx odd
      {2, -1, -1, 1, true}, {3, -1, -1, 0, true},
  };
  for (const Case& k : cases) {
    effectRow(2).LastTime = k.lastTime;
    effectRow(2).Flipx = k.flipx;
    // A fresh figure per case starts with an empty effect map, so the entry found under key 2
    // below belongs to this case.
    Character* f = figure(k.position);
    Character* other = k.otherPosition >= 0 ? figure(k.otherPosition) : nullptr;
    run(f, effects.createSkillEffect(f, other, 2, -1, -1));
    driver.frame();
    SpineAnimation* e = dynamic_cast<SpineAnimation*>(f->instantEffects.at(2));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getFlipx() != 0, k.mirrored) << k.position << " " << k.otherPosition << " " << k.lastTime;
    // A lasting effect would not end by itself, so it is taken off before the next case.
    f->instantEffects.at(2)->removeFromParent();
  }
}

TEST_F(FightEffectsTest, LastingBuffEffectsAndPopIn) {
  Character* f = figure(0);
  global.m_pBuffTable->records.at(1)->ShowType = 1;
  // The buff key (7) names this instance on the figure, the buff id (1) the table row; `buffs`
  // maps the one to the other.
  run(f, effects.createSkillEffect(f, nullptr, 4, 7, 1));  // buff key 7, buff 1
  driver.frame();
  ASSERT_EQ(f->buffEffects.count(7), 1u);
  EXPECT_EQ(f->buffs.at(7), 1);
  EXPECT_TRUE(f->instantEffects.empty());
  auto* e = dynamic_cast<SpineAnimation*>(f->buffEffects.at(7));
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->getCurrent(0)->loop);
  // The figure at position 0 draws at 2000, so a back effect sits at 1997, behind it.
  EXPECT_EQ(e->getZOrder(), f->GetSpineAnimation()->getZOrder() - 3);  // IsBack
  EXPECT_LT(e->getScale(), 1.0f);                                      // popping in from 0.75
  driver.runFor(0.3f);
  EXPECT_FLOAT_EQ(e->getScale(), 1.0f);
  EXPECT_EQ(e->getOpacity(), 255);
  driver.runFor(5);
  EXPECT_EQ(e->getParent(), host.layer);  // stays until removed

  // Without a buff id it is both a buff effect and an instant one.
  run(f, effects.createSkillEffect(f, nullptr, 4, 8, -1));
  driver.frame();
  EXPECT_EQ(f->buffEffects.count(8), 1u);
  EXPECT_EQ(f->instantEffects.count(4), 1u);
  EXPECT_EQ(f->buffs.count(8), 0u);

  // Its removal hides it, forgets it and the buff.
  run(f, effects.createRemoveEffect(f, 7));
  driver.frame();
  // From here on `e` may point to freed memory, so its address is compared but it is not
  // dereferenced.
  const auto& left = host.layer->getChildren();
  EXPECT_EQ(std::count(left.begin(), left.end(), static_cast<engine::Node*>(e)), 0);  // gone (and freed)
  EXPECT_EQ(f->buffEffects.count(7), 0u);
  EXPECT_EQ(f->buffs.count(7), 0u);
  // A key the figure does not hold gives null, which a caller has to expect before placing the
  // action in a sequence.
  EXPECT_EQ(effects.createRemoveEffect(f, 99), nullptr);
}

TEST_F(FightEffectsTest, SoundOnlyRowsAndMissingRows) {
  Character* f = figure(0);
  effectRow(3).Type = 2;
  run(f, effects.createSkillEffect(f, nullptr, 3, -1, -1));
  driver.frame();
  EXPECT_TRUE(effectsOnLayer().empty());
  EXPECT_EQ(host.sounds, std::vector<std::string>{"fire_hit"});

  std::vector<std::string> log;
  engine::LogCapture capture(log);
  EXPECT_EQ(effects.createSkillEffect(f, nullptr, 404, -1, -1), nullptr);
  EXPECT_EQ(effects.createSkillEffect(f, nullptr, -1, -1, -1), nullptr);  // none asked: not logged
  effectRow(2).EffectName = "effect/missing.json";
  EXPECT_EQ(effects.createSkillEffect(f, nullptr, 2, -1, -1), nullptr);
  EXPECT_EQ(effects.createBulletFlyEffect(f, f, 404), nullptr);
  EXPECT_EQ(effects.createBulletHitEffect(f, f, 404, false), nullptr);
  EXPECT_EQ(effects.createSpeciEffect(f, 404, 1, false), nullptr);
  EXPECT_EQ(effects.createSpeciEffect(f, -1, 1, false), nullptr);
  // Seven builds were tried: the two with id -1 ask for nothing and stay silent, the other five
  // each log one line.
  EXPECT_EQ(log.size(), 5u);
}

// The demo bullet flies from the caster to the target's point at 800 points
// a second; a speed of 0 (or less) hits at once instead of dividing by it.
TEST_F(FightEffectsTest, BulletFlightTimeByItsSpeed) {
  struct Case {
    int speed;
    bool inFlight;  // after the first frame
  } cases[] = {{800, true}, {0, false}, {-5, false}};
  for (const Case& k : cases) {
    global.m_pBulletTable->records.at(1)->Speed = static_cast<float>(k.speed);
    Character* caster = figure(1);
    Character* target = figure(4);
    engine::FiniteTimeAction* fly = effects.createBulletFlyEffect(caster, target, 1);
    ASSERT_NE(fly, nullptr);
    caster->runAction(fly);
    driver.frame();
    // Without a positive speed the bullet has already come and gone within the first frame, so the
    // layer is empty again.
    ASSERT_EQ(effectsOnLayer().size(), k.inFlight ? 1u : 0u) << k.speed;
    if (!k.inFlight) continue;
    SpineAnimation* bullet = effectsOnLayer()[0];
    EXPECT_EQ(bullet->getFlipx(), 1);  // towards the player's side
    EXPECT_EQ(bullet->getZOrder(), target->GetSpineAnimation()->getZOrder() + 1);
    EXPECT_EQ(bullet->getAnimationName(), "animation");
    // The end point is worked out from the battle position and the window size plus the body bone,
    // while the start is taken from where the caster's animation actually stands.
    const engine::Point end = fightpos::pointOf(4, engine::Director::sharedDirector()->getWinSize()) +
                              Character::getBonePosition(target->GetSpineAnimation(), "body", true);
    const engine::Point start = caster->GetSpineAnimation()->getPosition();
    const float flight = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y)) / 800;
    // The two checks bracket the arrival by 0.05 s on either side; the frame already run above
    // counts towards the flight, so the first margin has to be longer than one frame.
    driver.runFor(flight - 0.05f);
    EXPECT_EQ(effectsOnLayer().size(), 1u);
    driver.runFor(0.1f);
    EXPECT_TRUE(effectsOnLayer().empty());
  }
}

TEST_F(FightEffectsTest, BulletHitShowsTheHitTheTargetsPainAndTheScreenEffects) {
  Character* caster = figure(1);
  Character* target = figure(4);
  // Skill 1002: bullet 1 (hit effect 3, target plays "hurt"), special
  // effect 1 (a shake and a red flash at the hit).
  auto& spec = *global.m_pSpecEffectTable->records.at(1);
  // With both colour groups alike, the expected red does not depend on which of the two the hit
  // uses.
  spec.ChgCol[1] = spec.ChgCol[0];
  run(target, effects.createBulletHitEffect(caster, target, 1002, false));
  driver.frame();
  EXPECT_EQ(target->GetSpineAnimation()->getAnimationName(), "hurt");
  EXPECT_EQ(target->instantEffects.count(3), 1u);
  ASSERT_EQ(host.shakes.size(), 1u);
  EXPECT_FLOAT_EQ(host.shakes[0].range, 8);
  EXPECT_FALSE(host.shakes[0].noLock);
  EXPECT_EQ(target->GetSpineAnimation()->getColor(), engine::Color3B(0xff, 0x30, 0x00));
  // One second is enough for both the pain animation and the flash to end, so pose and colour are
  // back to normal before the next hit.
  driver.runFor(1.0f);
  EXPECT_EQ(target->GetSpineAnimation()->getAnimationName(), "wait");
  EXPECT_EQ(target->GetSpineAnimation()->getColor(), engine::Color3B(255, 255, 255));

  // Dodged: no hit effect (MissDo 0), no pain, no flash; the shake still.
  host.shakes.clear();
  run(target, effects.createBulletHitEffect(caster, target, 1002, true));
  driver.frame();
  EXPECT_TRUE(target->instantEffects.empty());
  EXPECT_EQ(target->GetSpineAnimation()->getAnimationName(), "wait");
  EXPECT_EQ(host.shakes.size(), 1u);

  // Switched off, the screen effects stay away.
  host.shakes.clear();
  // The figure is white again at this point, so a white colour below proves that no new flash
  // began.
  host.allowed = false;
  run(target, effects.createBulletHitEffect(caster, target, 1002, false));
  driver.frame();
  EXPECT_TRUE(host.shakes.empty());
  EXPECT_EQ(target->GetSpineAnimation()->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(FightEffectsTest, SpecialEffectGroupsByMoment) {
  Character* f = figure(0);
  auto& spec = *global.m_pSpecEffectTable->records.at(1);
  spec.ShakeType = 1;
  // The leading 1 is the moment, matching ShakeType above, so a build at moment 1 picks up both
  // groups.
  spec.ChgCol[0] = {1, 2, "00FF00", 0, 0.1f, 0.1f};
  run(f, effects.createSpeciEffect(f, 1, 1, true));
  driver.frame();
  ASSERT_EQ(host.shakes.size(), 1u);
  // The caller's `noLock` is passed through to the scene's shake; the bullet hit above passes
  // false.
  EXPECT_TRUE(host.shakes[0].noLock);
  EXPECT_EQ(f->GetSpineAnimation()->getColor(), engine::Color3B(0, 255, 0));
  EXPECT_EQ(effects.createSpeciEffect(f, 1, 4, false), nullptr);  // nothing at that moment
}

TEST_F(FightEffectsTest, MasksHoldTheirLockAndUseADarkDefaultColour) {
  Character* f = figure(0);
  // Masks are the LayerColor children of the layer, so counting those tells how many are showing.
  auto layerCount = [&] {
    int n = 0;
    for (engine::Node* c : host.layer->getChildren())
      if (dynamic_cast<engine::LayerColor*>(c)) ++n;
    return n;
  };
  run(f, effects.createFrontMaskEffect(0.1f, 0.1f, "000000", 2, 200));
  driver.frame();
  EXPECT_EQ(layerCount(), 1);
  EXPECT_TRUE(host.locks[1]);
  run(f, effects.createFrontMaskEffect(0.1f, 0.1f, "ff0000", 1, 200));  // held: dropped
  driver.frame();
  EXPECT_EQ(layerCount(), 1);
  for (engine::Node* c : host.layer->getChildren())
    if (auto* mask = dynamic_cast<engine::LayerColor*>(c)) {
      // The surviving mask is the first one: "000000" turns into (1, 1, 1), whereas the dropped
      // second would have been red.
      EXPECT_EQ(mask->getColor(), engine::Color3B(1, 1, 1));
      EXPECT_EQ(mask->getZOrder(), 2104);
    }
  // Two rounds of 0.1 s in and 0.1 s out take 0.4 s, so 0.5 s sees the mask gone and its lock
  // released.
  driver.runFor(0.5f);
  EXPECT_EQ(layerCount(), 0);
  EXPECT_FALSE(host.locks[1]);

  run(f, effects.createBackMaskEffect(0.1f, 0.1f, "", 0.1f, 150));
  driver.frame();
  EXPECT_TRUE(host.locks[2]);
  EXPECT_EQ(layerCount(), 1);
  // Fade in, keep and fade out add up to 0.3 s.
  driver.runFor(0.4f);
  EXPECT_EQ(layerCount(), 0);
  EXPECT_FALSE(host.locks[2]);

  int r, g, b;
  FightEffects::maskColour("8040C0", &r, &g, &b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0x80, 0x40, 0xc0}));
  FightEffects::maskColour("zz", &r, &g, &b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 1, 1}));
}

TEST_F(FightEffectsTest, SlowMotionAndItsReturnToTheFightSpeed) {
  Character* f = figure(0);
  engine::Scheduler* s = engine::Director::sharedDirector()->getScheduler();
  host.speed = 2.2f;
  s->setTimeScale(2.0f);
  run(f, effects.createSlowMovEffect(0.2f, 0.25f, f));
  driver.frame();
  // The rate multiplies the scale in force: 2.0 x 0.25 = 0.5.
  EXPECT_FLOAT_EQ(s->getTimeScale(), 0.5f);
  driver.runFor(1.0f);
  // The return goes to the host's fight speed, not to the 2.0 found at the start; the two are set
  // apart here to tell them from each other.
  EXPECT_FLOAT_EQ(s->getTimeScale(), 2.2f);
  // The scheduler belongs to the shared director, so a scale left at 2.2 would speed up later
  // tests.
  s->setTimeScale(1);
}

TEST_F(FightEffectsTest, AnimationEventsMakeTheNamedFiguresFlinch) {
  Character* self = figure(0);
  Character* target = figure(3);
  Character* enemy = figure(5);
  // Sits on the enemy side with no hit points, to show that "all" passes it over.
  Character* dead = figure(7, 0);
  // The target comes before the figure itself in the constructor; swapped, the first two cases
  // would fail.
  EffectContext context(host, target, self);
  SpineAnimation* effect = SpineAnimation::create("effect/fire_hit.json", "effect/effects.atlas", "");
  host.layer->addChild(effect);
  struct Case {
    std::string event;
    std::vector<Character*> flinch;
  } cases[] = {
      {"hit#behit_target", {target}},   {"hit#behit_self", {self}},
      {"x#behit_all", {target, enemy}},  // the enemy side; one without hit points stays
      {"x#behit_5", {enemy}},           {"x#behit_12", {}},
      {"hitbehit_target", {}},  // no "#"
      {"hit#behittarget", {}},  // no "_" after it
      {"hit#wave_target", {}},  // another action
  };
  for (const Case& k : cases) {
    context.callBackAnimationStateEvent(effect, engine::spine::ANIMATION_EVENT, k.event);
    for (Character* c : {self, target, enemy, dead}) {
      const bool flinches = std::find(k.flinch.begin(), k.flinch.end(), c) != k.flinch.end();
      // Compared both ways, so a figure that flinches without being named fails the case as well.
      EXPECT_EQ(c->GetSpineAnimation()->getAnimationName() == "be hit", flinches) << k.event << " " << c->position;
    }
    driver.runFor(0.5f);  // "be hit" lasts 0.4 s, then the pose returns
    for (Character* c : {self, target, enemy}) EXPECT_EQ(c->GetSpineAnimation()->getAnimationName(), "wait");
  }
  // Only named events count.
  context.callBackAnimationStateEvent(effect, engine::spine::ANIMATION_END, "hit#behit_target");
  EXPECT_EQ(target->GetSpineAnimation()->getAnimationName(), "wait");
}

TEST_F(FightEffectsTest, DeathSpeaksPlaysFadesAndHidesTheBar) {
  Character* f = figure(1);
  f->unitType = DataContract::UT_MONSTER;
  f->unitInfo.set_typeid_(102);  // has a death speech
  host.speed = 2;
  run(f, effects.createDeadEffect(f, -1));
  driver.runFor(0.35f);
  int bubbles = 0;
  for (engine::Node* c : host.layer->getChildren())
    if (c->getZOrder() == 2103) ++bubbles;
  EXPECT_EQ(bubbles, 1);
  EXPECT_EQ(f->GetSpineAnimation()->getAnimationName(), "death");
  driver.runFor(0.2f);
  // Comparing with a one-element list also proves that the bar was hidden just once.
  EXPECT_EQ(host.hiddenBars, std::vector<Character*>{f});
  driver.runFor(1.0f);  // faded over configuration 1025 (0.5 s)
  EXPECT_EQ(f->GetSpineAnimation()->getOpacity(), 0);
  // At speed 2 the bubble lasts 2 x 2.5 = 5 s. It was up by 0.35 s, so it is gone by 5.35 s at the
  // latest, and the run reaches 6.55 s.
  driver.runFor(5.0f);  // the bubble stays 2.5 real seconds: fight speed x 2.5
  bubbles = 0;
  for (engine::Node* c : host.layer->getChildren())
    if (c->getZOrder() == 2103) ++bubbles;
  EXPECT_EQ(bubbles, 0);
}

TEST_F(FightEffectsTest, SuitSwapRedressesTheWeaponsOnly) {
  Character* f = figure(0);
  f->m_creatureInfo.set_typeid_(2);
  f->initAppearance();
  // Changes the hero row without dressing the figure again, so it still wears hero 2's gear until
  // the callback reads row 1.
  f->m_creatureInfo.set_typeid_(1);
  FightEffects::callBackChangeWeapon(f);
  EXPECT_EQ(f->GetSpineAnimation()->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(f->GetSpineAnimation()->getAttachment("left-weapon"), "weapon/shield1.png");
  EXPECT_EQ(f->GetSpineAnimation()->getAttachment("hat"), "hat/hat2.png");  // kept
}

}  // namespace
