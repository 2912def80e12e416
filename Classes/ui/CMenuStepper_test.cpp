/*
 * Drives a stepper with simulated touches and time, then checks its value, the callbacks its
 * target hears and its repeat sounds. The fixture nests the stepper in an Owner node inside the
 * scene, and tests press the buttons at their world points. Expected counts follow from two
 * sources of steps: repeats, the first after 0.5 s and the second at 0.86 s, and one more step on
 * release.
 */
#include "CMenuStepper.h"

#include <gtest/gtest.h>

#include <vector>

#include "SoundEffect.h"
#include "WidgetTestSupport.h"
#include "menu/MenuItem.h"

using engine::MenuItem;
using engine::Point;
using engine::Size;

namespace {

// The screen that owns a stepper: hears its value changes.
class Owner : public engine::Node {
public:
  // The results go to variables of the caller, so that the destruction count can be read once the
  // node is gone. Both must outlive the node.
  static Owner* create(std::vector<double>* heard, int* destroyed) {
    Owner* o = new Owner;
    o->m_heard = heard;
    o->m_destroyed = destroyed;
    o->autorelease();
    return o;
  }
  ~Owner() override { ++*m_destroyed; }
  // The cast holds because valueChanged passes the stepper itself as the sender.
  void changed(engine::Object* sender) { m_heard->push_back(static_cast<CMenuStepper*>(sender)->getValue()); }

private:
  std::vector<double>* m_heard = nullptr;
  int* m_destroyed = nullptr;
};

// A stepper that counts its repeat ticks.
class CountingStepper : public CMenuStepper {
public:
  // Has no target or selector: the test watches this stepper through its value and tick count.
  static CountingStepper* create(MenuItem* minus, MenuItem* plus) {
    return engine::createAutoreleasedWith<CountingStepper>(
        [&](CountingStepper* s) { return s->initWithMinusSpriteAndPlusSprite(minus, plus, nullptr, nullptr); });
  }
  // Counts before the base class runs, so a change of value belongs to the tick number already in
  // the counter.
  void update(float dt) override {
    ++ticks;
    CMenuStepper::update(dt);
  }
  int ticks = 0;
};

// A SoundFunc is a plain function pointer and cannot carry captures, so the record has to be
// global. The fixture clears it for each test.
std::vector<int> g_sounds;
void recordSound(int sound) { g_sounds.push_back(sound); }

class CMenuStepperTest : public WidgetTest {
protected:
  CMenuStepperTest() {
    g_sounds.clear();
    owner = Owner::create(&heard, &ownerDestroyed);
    scene->addChild(owner);
    minus = Item(kMinus);
    plus = Item(kPlus);
    minus->setCallback([this](engine::Object*) { ++minusActivations; });
    stepper = CMenuStepper::create(minus, plus, owner, menu_selector(Owner::changed));
    // Set before the stepper joins the tree, because registerWithTouchDispatcher reads the
    // priority when it registers.
    stepper->setTouchPriority(kStepperPriority);
    owner->addChild(stepper);
    // Leaves room on both sides; at the initial 0 the minus button would set no part.
    stepper->setValue(10);
  }
  ~CMenuStepperTest() override {
    // The sound function and the player outlast a test, so both are put back for the next one.
    CMenuStepper::setSoundFunc(&playToolkitSoundEffect);
    setSoundEffectPlayer(nullptr);
  }

  static MenuItem* Item(const Point& centre) {
    MenuItem* item = MenuItem::create();
    item->setContentSize(Size(40, 40));
    item->setAnchorPoint(Point(0.5f, 0.5f));
    // The stepper's corner stands at the window centre (it ignores its
    // anchor for its position): items are placed from there.
    item->setPosition(centre - Point(480, 320));
    return item;
  }
  // Holds a button for `seconds` of 60 frames a second, then lets go.
  void hold(const Point& at, float seconds) {
    // The release takes a step of its own, so a hold shorter than 0.5 s amounts to a tap.
    const int id = driver.touchBegin(at);
    driver.runFor(seconds);
    driver.touchEnd(id);
  }

  // Served before the screen behind.
  static constexpr int kStepperPriority = -1;
  // World points of the buttons.
  const Point kMinus{580, 420};
  // Less the window centre (480, 320) this is (300, 100) within the stepper. The 40-point button
  // covers x from 760 to 800 and y from 400 to 440.
  const Point kPlus{780, 420};
  std::vector<double> heard;
  int ownerDestroyed = 0;
  int minusActivations = 0;
  Owner* owner = nullptr;
  MenuItem* minus = nullptr;
  MenuItem* plus = nullptr;
  CMenuStepper* stepper = nullptr;
};

TEST_F(CMenuStepperTest, ATapStepsOnceOnRelease) {
  const int id = driver.touchBegin(kPlus);
  EXPECT_TRUE(plus->isSelected());
  EXPECT_EQ(stepper->getTouchedPart(), 1);
  // Stays below the 0.5 s of the first repeat, so the value must not move before the release.
  driver.runFor(0.3f);
  EXPECT_EQ(stepper->getValue(), 10);
  driver.touchEnd(id);
  EXPECT_EQ(stepper->getValue(), 11);
  EXPECT_EQ(heard, std::vector<double>{11});
  EXPECT_FALSE(plus->isSelected());
  EXPECT_EQ(stepper->getTouchedPart(), 2);

  hold(kMinus, 0.1f);
  EXPECT_EQ(stepper->getValue(), 10);
  EXPECT_EQ(minusActivations, 1);
  EXPECT_TRUE(reachesScreen(Point(680, 500)));  // off both buttons: not claimed
}

TEST_F(CMenuStepperTest, HoldingRepeatsFasterAndFaster) {
  // Held for 1 s: repeats at 0.5 s and 0.86 s, then the release step.
  stepper->setValue(0);
  // Repeats fall at ticks 50 and 86; the next would be at 112, after the release, which adds the
  // third value.
  hold(kPlus, 1.0f);
  EXPECT_EQ(heard, (std::vector<double>{1, 2, 3}));

  // Repeat ticks come every 0.01 s; the waits between repeats shrink by
  // 1.36 down to 3 ticks.
  owner->removeFromParent();
  // Takes the place of the fixture's stepper, which left with its owner; owner and stepper must
  // not be used from here on.
  CountingStepper* counting = CountingStepper::create(Item(kMinus), Item(kPlus));
  counting->setTouchPriority(kStepperPriority);
  scene->addChild(counting);
  CMenuStepper::setSoundFunc(&recordSound);
  counting->setSoundNumber(5);
  counting->setMaximumValue(1000);
  const int id = driver.touchBegin(kPlus);
  std::vector<int> repeatTicks;
  double last = counting->getValue();
  // Stops just after the repeat at tick 199. The limit on frames ends the loop even if no ticks
  // arrive.
  for (int frame = 0; frame < 200 && counting->ticks < 200; ++frame) {
    driver.frame(1.0f / 60);
    if (counting->getValue() != last) {
      repeatTicks.push_back(counting->ticks);
      last = counting->getValue();
    }
  }
  driver.touchEnd(id);
  // Frames run one or two ticks, so a repeat is seen at its tick or the next.
  const std::vector<int> expected = {50,  86,  112, 131, 144, 153, 159, 163, 166, 169,
                                     172, 175, 178, 181, 184, 187, 190, 193, 196, 199};
  // The gaps between these ticks are the waits 36, 26, 19, 13, 9, 6, 4 and then 3 each time.
  ASSERT_EQ(repeatTicks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(repeatTicks[i], expected[i], 1) << "repeat " << i;
  // Starting from 0, the 20 repeats and the release make 21.
  EXPECT_EQ(counting->getValue(), expected.size() + 1.0);  // and the release step
  // The release step does not call the sound function, so there is one sound for each repeat and
  // none for the end.
  EXPECT_EQ(g_sounds, std::vector<int>(expected.size(), 5));
}

TEST_F(CMenuStepperTest, RepeatStepsSoundThroughTheToolkitsPlayerUnlessStartUpSetsAnother) {
  std::vector<int> played;
  setSoundEffectPlayer([&](int sound) { played.push_back(sound); });
  stepper->setSoundNumber(3);
  // Long enough for one repeat at 0.5 s; the release that follows steps without a sound.
  hold(kPlus, 0.6f);
  EXPECT_EQ(played, std::vector<int>{3});
  CMenuStepper::setSoundFunc(nullptr);  // none: repeats are silent
  hold(kPlus, 0.6f);
  EXPECT_EQ(played, std::vector<int>{3});
  // Each of the two holds adds a repeat and a release step: 10 + 2 + 2.
  EXPECT_EQ(stepper->getValue(), 14);
}

TEST_F(CMenuStepperTest, AtTheLimitTheCallbackStillRunsOnEveryRepeatWithoutAStep) {
  stepper->setValue(100);
  const int id = driver.touchBegin(kPlus);
  EXPECT_TRUE(plus->isSelected());
  EXPECT_EQ(stepper->getTouchedPart(), 2);
  driver.runFor(1.0f);
  driver.touchEnd(id);
  EXPECT_EQ(stepper->getValue(), 100);
  // The two calls come from the repeats at 0.5 s and 0.86 s. The release adds none, because no
  // part was set.
  EXPECT_EQ(heard, (std::vector<double>{100, 100}));
}

TEST_F(CMenuStepperTest, ValuesAreClampedOrWrappedAndLimitsClampQuietly) {
  struct Case {
    bool wraps;
    double set, expected;
  };
  // A value equal to a limit is inside the range, so 100 stays 100 even with wrapping on.
  const std::vector<Case> cases = {
      {false, -1, 0}, {false, 101, 100}, {false, 50, 50}, {true, -1, 100}, {true, 101, 0}, {true, 100, 100},
  };
  for (const Case& c : cases) {
    stepper->setWraps(c.wraps);
    stepper->setValue(c.set);
    EXPECT_EQ(stepper->getValue(), c.expected) << "wraps " << c.wraps << ", set " << c.set;
  }
  stepper->setWraps(false);
  stepper->setValue(80);
  stepper->setMaximumValue(30);
  EXPECT_EQ(stepper->getValue(), 30);
  // Raises the minimum above the maximum of 30; the minimum is tested first, so the value becomes
  // 40.
  stepper->setMinimumValue(40);
  EXPECT_EQ(stepper->getValue(), 40);
  EXPECT_TRUE(heard.empty());

  // Wrapping below the minimum by a step.
  stepper->setWraps(true);
  stepper->setMinimumValue(0);
  stepper->setMaximumValue(100);
  // Just above the minimum, so the minus button still accepts the press. The step gives -0.5,
  // which wraps to 100.
  stepper->setValue(0.5);
  hold(kMinus, 0.1f);
  EXPECT_EQ(heard, std::vector<double>{100});
}

TEST_F(CMenuStepperTest, MovingOffTheHeldButtonStopsTheRepeatAndTheReleaseStep) {
  const int id = driver.touchBegin(kPlus);
  // The button reaches only 20 points up from its centre, so 100 points is well clear of it.
  driver.touchMove(id, kPlus + Point(0, 100));
  EXPECT_FALSE(plus->isSelected());
  EXPECT_EQ(stepper->getTouchedPart(), 2);
  driver.runFor(1.0f);
  // Coming back before the release must not bring the step back.
  driver.touchMove(id, kPlus);
  driver.touchEnd(id);
  EXPECT_EQ(stepper->getValue(), 10);
  EXPECT_TRUE(heard.empty());
}

TEST_F(CMenuStepperTest, DisabledHiddenOrWithoutAutorepeat) {
  stepper->setEnabled(false);
  EXPECT_TRUE(reachesScreen(kPlus));
  stepper->setEnabled(true);
  plus->setVisible(false);
  // A hidden button does not count as hit, so the stepper leaves the touch to the screen behind.
  EXPECT_TRUE(reachesScreen(kPlus));
  plus->setVisible(true);

  stepper->setAutorepeat(false);
  int plusActivations = 0;
  plus->setCallback([&](engine::Object*) { ++plusActivations; });
  // Lasts long enough for two repeats, had the timer been started.
  hold(kPlus, 1.0f);
  EXPECT_EQ(plusActivations, 1);  // the item still fires
  EXPECT_EQ(stepper->getValue(), 10);
  EXPECT_TRUE(heard.empty());
}

TEST_F(CMenuStepperTest, ATargetOnlyTheStepperHoldsLivesWhileTheStepperIsUpAndNoLonger) {
  owner->removeFromParent();  // the fixture's stepper goes with its owner
  std::vector<double> lonelyHeard;
  int lonelyDestroyed = 0;
  Owner* lonely = Owner::create(&lonelyHeard, &lonelyDestroyed);
  CMenuStepper* other = CMenuStepper::create(Item(kMinus), Item(kPlus), lonely, menu_selector(Owner::changed));
  other->setTouchPriority(kStepperPriority);
  scene->addChild(other);
  driver.frame();  // the pool lets go of the target: only the stepper holds it
  ASSERT_EQ(lonelyDestroyed, 0);
  // One repeat at 0.5 s and the release step give 1 and 2, which shows that the target is still
  // alive and called.
  hold(kPlus, 0.7f);
  EXPECT_EQ(lonelyHeard, (std::vector<double>{1, 2}));
  other->removeFromParent();
  // Leaving the scene runs onExit, which lets go of the target, and that was its last reference.
  EXPECT_EQ(lonelyDestroyed, 1);
}

}  // namespace
