/*
 * Checks the action classes in two ways. The ActionTable tests start an action on a fresh Probe
 * and call update with a fraction of its duration, with no manager or clock, then compare one
 * property with a value worked out by hand; copies and reverses go through the same readings. The
 * Actions tests run actions on nodes in a live scene and advance time through driver.frame, so
 * timing, order of callbacks, removal and pausing are covered as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace engine {
namespace {

// A node with every optional protocol the actions use.
class Probe : public NodeRGBA,
              public Flippable,
              public FrameDisplay,
              public PercentageTarget,
              public ActionTweenDelegate {
public:
  // The start position (10, 20) is built into the expected values: an X reading begins at 10 and a
  // Y reading at 20. The probe is autoreleased, so a test that needs it longer must give it an
  // owner, such as a parent node.
  static Probe* make() {
    Probe* p = new Probe;
    p->setPosition(Point(10, 20));
    p->autorelease();
    return p;
  }
  void setFlipX(bool f) override { flipX = f; }
  void setFlipY(bool f) override { flipY = f; }
  bool isFlipX() const override { return flipX; }
  bool isFlipY() const override { return flipY; }
  void setDisplayFrame(Object* f) override { frame = f; }
  Object* getDisplayFrame() const override { return frame; }
  void setPercentage(float p) override { percent = p; }
  float getPercentage() const override { return percent; }
  // Values are stored by key, so a reading finds the tween's last value under the property name it
  // was created with.
  void updateTweenAction(float v, const char* key) override { tween[key] = v; }
  bool flipX = false, flipY = false;
  Object* frame = nullptr;
  float percent = 0;
  std::map<std::string, float> tween;
};

// How reverse() is judged. Mirror expects the forward values in opposite order, Null expects
// reverse() to return null, and AtEnd checks the reversed action only at t = 1, for kinds whose
// middle values do not mirror.
enum class Rev { Mirror, Null, AtEnd };

// One row of the table. make must build a new action at every call, because the test starts
// several from one row and an action keeps state once started.
struct Case {
  std::string name;
  std::function<FiniteTimeAction*()> make;
  std::function<float(Probe*)> read;
  float expect[3];  // at t = 0, 0.5, 1
  Rev reverse;
  float reverseAtEnd;  // the reversed action's value at t = 1, for Rev::AtEnd
  // Runs on the probe before the action starts; null when the default probe will do.
  std::function<void(Probe*)> setup;
};

float X(Probe* p) { return p->getPositionX(); }
float Y(Probe* p) { return p->getPositionY(); }

class ActionTable : public ::testing::Test {
protected:
  TestDriver driver;
  Array* frames = nullptr;
  void SetUp() override {
    // The array comes from create, so it is retained to last until TearDown. Its four strings
    // serve as frames, since Probe accepts any Object as a display frame.
    frames = Array::create();
    for (int i = 0; i < 4; ++i) frames->addObject(String::create(std::to_string(i)));
    frames->retain();
  }
  void TearDown() override { frames->release(); }
  // Gives the position of the shown frame in the array, or -1 when no frame was set, which matches
  // no expected value.
  float frameIndex(Probe* p) { return p->frame ? static_cast<float>(frames->indexOfObject(p->frame)) : -1; }

  // Here t is a fraction of the duration and not seconds: the MoveBy of 2 seconds and 100 units
  // reads 60 at t = 0.5. Setup must come before startWithTarget, where an action may record the
  // state it begins from.
  float at(const Case& c, FiniteTimeAction* a, float t, Probe* p) {
    if (c.setup) c.setup(p);
    a->startWithTarget(p);
    a->update(t);
    return c.read(p);
  }
};

TEST_F(ActionTable, EveryKindAtStartMiddleEndWithCopyAndReverse) {
  // The first point is the end and the other two are controls, all relative to the start. At t =
  // 0.5 each control weighs 3/8, so Y rises by 37.5 + 37.5 = 75, from 20 to 95, and it ends back
  // at 20.
  const BezierConfig bez{Point(100, 0), Point(0, 100), Point(100, 100)};
  // The same curve in absolute positions, each point shifted by the probe's start of (10, 20), so
  // BezierTo must give the values of BezierBy.
  const BezierConfig bezTo{Point(110, 20), Point(10, 120), Point(110, 120)};
  // Moves X from 10 to 110, so an eased progress v reads as 10 + 100v. EaseIn with rate 2 gives
  // 0.5 squared = 0.25 at the middle, hence 35; EaseOut gives the square root, 0.7071, hence about
  // 80.71.
  auto move = [] { return MoveBy::create(1, Point(100, 0)); };
  // Nodes start visible, so Show needs a hidden probe for its effect to be seen.
  auto hidden = [](Probe* p) { p->setVisible(false); };
  auto visible = [](Probe* p) { return p->isVisible() ? 1.0f : 0.0f; };
  // A local copy of the member pointer, so the Animate row can capture it by value. Four frames of
  // 0.25 s last 1 s, which puts frame 2 at the middle and the last one, 3, at the end.
  Array* fr = frames;
  // The middle column shows how composites share out time. Repeat has done 1.5 of its three moves
  // of 10 at t = 0.5, hence 25. Spawn lasts 2 s with its longer child, so the 1 s move is already
  // complete at the middle, hence 110. Instant actions take effect at whichever update comes
  // first, so their three values are equal. TintToClamped packs green * 1000 + blue into one
  // number: 255128 means green 255 and blue 128.
  std::vector<Case> cases = {
      {"MoveBy", [] { return MoveBy::create(2, Point(100, 0)); }, X, {10, 60, 110}, Rev::Mirror, 0, nullptr},
      {"MoveTo", [] { return MoveTo::create(2, Point(110, 20)); }, X, {10, 60, 110}, Rev::Null, 0, nullptr},
      {"ScaleTo",
       [] { return ScaleTo::create(1, 3); },
       [](Probe* p) { return p->getScaleX(); },
       {1, 2, 3},
       Rev::Null,
       0,
       nullptr},
      {"ScaleBy",
       [] { return ScaleBy::create(1, 3, 3); },
       [](Probe* p) { return p->getScaleY(); },
       {1, 2, 3},
       Rev::Mirror,
       0,
       nullptr},
      {"RotateTo",
       [] { return RotateTo::create(1, 90); },
       [](Probe* p) { return p->getRotation(); },
       {0, 45, 90},
       Rev::Null,
       0,
       nullptr},
      {"RotateToShortWay",
       [] { return RotateTo::create(1, 270); },
       [](Probe* p) { return p->getRotation(); },
       {0, -45, -90},
       Rev::Null,
       0,
       nullptr},
      {"RotateBy",
       [] { return RotateBy::create(1, 270); },
       [](Probe* p) { return p->getRotation(); },
       {0, 135, 270},
       Rev::Mirror,
       0,
       nullptr},
      {"SkewTo",
       [] { return SkewTo::create(1, 30, 0); },
       [](Probe* p) { return p->getSkewX(); },
       {0, 15, 30},
       Rev::Null,
       0,
       nullptr},
      {"JumpBy", [] { return JumpBy::create(1, Point(100, 0), 50, 1); }, Y, {20, 70, 20}, Rev::Mirror, 0, nullptr},
      {"BezierBy", [=] { return BezierBy::create(1, bez); }, Y, {20, 95, 20}, Rev::Mirror, 0, nullptr},
      {"BezierTo", [=] { return BezierTo::create(1, bezTo); }, Y, {20, 95, 20}, Rev::Null, 0, nullptr},
      {"CardinalSplineTo",
       [] {
         // The points are absolute and evenly spaced, and the first equals the probe's start. The
         // curve passes through its points, so t = 0.5 falls on the middle one, X = 60.
         PointArray* pts = PointArray::create();
         pts->addControlPoint(Point(10, 20));
         pts->addControlPoint(Point(60, 20));
         pts->addControlPoint(Point(110, 20));
         return CardinalSplineTo::create(1, pts, 0);
       },
       X,
       {10, 60, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"FadeIn",
       [] { return FadeIn::create(1); },
       [](Probe* p) { return float(p->getOpacity()); },
       {0, 128, 255},
       Rev::Mirror,
       0,
       nullptr},
      {"FadeOut",
       [] { return FadeOut::create(1); },
       [](Probe* p) { return float(p->getOpacity()); },
       {255, 128, 0},
       Rev::Mirror,
       0,
       nullptr},
      {"FadeTo",
       [] { return FadeTo::create(1, 55); },
       [](Probe* p) { return float(p->getOpacity()); },
       {255, 155, 55},
       Rev::Null,
       0,
       nullptr},
      {"TintTo",
       [] { return TintTo::create(1, 55, 0, 0); },
       [](Probe* p) { return float(p->getColor().r); },
       {255, 155, 55},
       Rev::Null,
       0,
       nullptr},
      // Wider integers clamp to the channel range instead of wrapping (300 is not 44).
      {"FadeToClampedHigh",
       [] { return FadeTo::create(1, 300); },
       [](Probe* p) { return float(p->getOpacity()); },
       {255, 255, 255},
       Rev::Null,
       0,
       nullptr},
      {"FadeToClampedLow",
       [] { return FadeTo::create(1, -45); },
       [](Probe* p) { return float(p->getOpacity()); },
       {255, 128, 0},
       Rev::Null,
       0,
       nullptr},
      {"TintToClamped",
       [] { return TintTo::create(1, 255, 511, -1); },
       [](Probe* p) { return float(p->getColor().g) * 1000 + p->getColor().b; },
       {255255, 255128, 255000},
       Rev::Null,
       0,
       nullptr},
      {"TintBy",
       [] { return TintBy::create(1, -100, 0, 0); },
       [](Probe* p) { return float(p->getColor().r); },
       {255, 205, 155},
       Rev::Mirror,
       0,
       nullptr},
      {"Animate",
       [fr] { return Animate::create(Animation::createWithFrames(fr, 0.25f)); },
       [this](Probe* p) { return frameIndex(p); },
       {0, 2, 3},
       Rev::AtEnd,
       0,
       nullptr},
      {"ProgressTo",
       [] { return ProgressTo::create(1, 80); },
       [](Probe* p) { return p->percent; },
       {0, 40, 80},
       Rev::Null,
       0,
       nullptr},
      {"ProgressFromTo",
       [] { return ProgressFromTo::create(1, 20, 80); },
       [](Probe* p) { return p->percent; },
       {20, 50, 80},
       Rev::Mirror,
       0,
       nullptr},
      {"ActionTween",
       [] { return ActionTween::create(1, "width", 0, 10); },
       [](Probe* p) { return p->tween["width"]; },
       {0, 5, 10},
       Rev::Mirror,
       0,
       nullptr},
      {"DelayTime", [] { return DelayTime::create(1); }, X, {10, 10, 10}, Rev::Mirror, 0, nullptr},
      {"Sequence",
       [] { return Sequence::create(MoveBy::create(1, Point(100, 0)), MoveBy::create(1, Point(0, 100)), nullptr); },
       X,
       {10, 110, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"SequenceOfTwo",
       [] {
         // Each move takes half of the 2 s total. At t = 0.5 the second is only about to begin, so
         // Y is still 20, and it reaches 120 at the end.
         return Sequence::createWithTwoActions(MoveBy::create(1, Point(100, 0)), MoveBy::create(1, Point(0, 100)));
       },
       Y,
       {20, 20, 120},
       Rev::Mirror,
       0,
       nullptr},
      {"Spawn",
       [] { return Spawn::create(MoveBy::create(1, Point(100, 0)), RotateBy::create(2, 90), nullptr); },
       X,
       {10, 110, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"Repeat",
       [] { return Repeat::create(MoveBy::create(1, Point(10, 0)), 3); },
       X,
       {10, 25, 40},
       Rev::Mirror,
       0,
       nullptr},
      {"ReverseTime", [=] { return ReverseTime::create(move()); }, X, {110, 60, 10}, Rev::Mirror, 0, nullptr},
      {"ActionEase", [=] { return ActionEase::create(move()); }, X, {10, 60, 110}, Rev::Mirror, 0, nullptr},
      {"EaseIn", [=] { return EaseIn::create(move(), 2); }, X, {10, 35, 110}, Rev::Mirror, 0, nullptr},
      {"EaseOut", [=] { return EaseOut::create(move(), 2); }, X, {10, 80.710678f, 110}, Rev::Mirror, 0, nullptr},
      {"EaseInOut", [=] { return EaseInOut::create(move(), 2); }, X, {10, 60, 110}, Rev::Mirror, 0, nullptr},
      {"EaseExponentialIn",
       [=] { return EaseExponentialIn::create(move()); },
       X,
       {10, 13.125f, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"EaseExponentialOut",
       [=] { return EaseExponentialOut::create(move()); },
       X,
       {10, 106.875f, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"EaseSineOut", [=] { return EaseSineOut::create(move()); }, X, {10, 80.710678f, 110}, Rev::Mirror, 0, nullptr},
      {"EaseElasticOut",
       [=] { return EaseElasticOut::create(move()); },
       X,
       {10, 111.5625f, 110},
       Rev::Mirror,
       0,
       nullptr},
      {"EaseBackOut", [=] { return EaseBackOut::create(move()); }, X, {10, 118.76975f, 110}, Rev::Mirror, 0, nullptr},
      {"EaseBounceOut", [=] { return EaseBounceOut::create(move()); }, X, {10, 86.5625f, 110}, Rev::Mirror, 0, nullptr},
      {"GridAction", [] { return GridAction::create(1, Size(4, 4)); }, X, {10, 10, 10}, Rev::Mirror, 0, nullptr},
      {"AccelDeccelAmplitude",
       [] { return AccelDeccelAmplitude::create(GridAction::create(1, Size(2, 2)), 1); },
       X,
       {10, 10, 10},
       Rev::Mirror,
       0,
       nullptr},
      {"ActionCamera", [] { return ActionCamera::create(1); }, X, {10, 10, 10}, Rev::Mirror, 0, nullptr},
      {"Show", [] { return Show::create(); }, visible, {1, 1, 1}, Rev::AtEnd, 0, hidden},
      {"Hide", [] { return Hide::create(); }, visible, {0, 0, 0}, Rev::AtEnd, 1, nullptr},
      {"ToggleVisibility", [] { return ToggleVisibility::create(); }, visible, {0, 0, 0}, Rev::AtEnd, 1, nullptr},
      {"FlipX",
       [] { return FlipX::create(true); },
       [](Probe* p) { return p->flipX ? 1.f : 0.f; },
       {1, 1, 1},
       Rev::AtEnd,
       0,
       nullptr},
      {"FlipY",
       [] { return FlipY::create(true); },
       [](Probe* p) { return p->flipY ? 1.f : 0.f; },
       {1, 1, 1},
       Rev::AtEnd,
       0,
       nullptr},
      {"Place", [] { return Place::create(Point(5, 6)); }, Y, {6, 6, 6}, Rev::AtEnd, 6, nullptr},
      {"StopGrid", [] { return StopGrid::create(); }, X, {10, 10, 10}, Rev::AtEnd, 10, nullptr},
      {"ReuseGrid", [] { return ReuseGrid::create(2); }, X, {10, 10, 10}, Rev::AtEnd, 10, nullptr},
  };
  // Index i here matches expect[i] in each row.
  const float ts[3] = {0, 0.5f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 3; ++i) {
      // Each time gets a new action and a new probe, so t = 0.5 and t = 1 are reached in a single
      // jump from the start, with no earlier update to lean on.
      FiniteTimeAction* a = c.make();
      ASSERT_NE(a, nullptr);
      EXPECT_NEAR(at(c, a, ts[i], Probe::make()), c.expect[i], 1e-3) << "t=" << ts[i];
      // The copy is taken from an action that was never started and must carry all its settings by
      // itself.
      FiniteTimeAction* copy = c.make()->copy();
      EXPECT_FLOAT_EQ(copy->getDuration(), a->getDuration());
      EXPECT_NEAR(at(c, copy, ts[i], Probe::make()), c.expect[i], 1e-3) << "copy t=" << ts[i];
    }
    FiniteTimeAction* original = c.make();
    FiniteTimeAction* rev = original->reverse();
    // Kinds marked Null have no reverse to run, so the rest of the loop body is skipped for them.
    if (c.reverse == Rev::Null) {
      EXPECT_EQ(rev, nullptr);
      continue;
    }
    ASSERT_NE(rev, nullptr);
    EXPECT_FLOAT_EQ(rev->getDuration(), original->getDuration());
    for (int i = 0; i < 3; ++i) {
      // Start the reversed action where the original ends.
      Probe* p = Probe::make();
      FiniteTimeAction* forward = c.make();
      // Brings the probe to the forward action's end state, setup included. For MoveBy, X is then
      // 110.
      at(c, forward, 1, p);
      // The reverse is made from an action that was never started, so it cannot depend on anything
      // recorded at start.
      FiniteTimeAction* back = c.make()->reverse();
      back->startWithTarget(p);
      back->update(ts[i]);
      if (c.reverse == Rev::Mirror) {
        // For MoveBy the reversed action reads expect[2] = 110 at t = 0, then 60, then expect[0] =
        // 10 at t = 1.
        EXPECT_NEAR(c.read(p), c.expect[2 - i], 1e-3) << "reverse t=" << ts[i];
      } else if (i == 2) {
        EXPECT_NEAR(c.read(p), c.reverseAtEnd, 1e-3) << "reverse at end";
      }
    }
  }
  // No frame runs in this test, so the autoreleased probes and actions are let go by hand.
  AutoreleasePool::clear();
}

// Points inside every piece of the piecewise curves. Expected values are the
// textbook formulas worked out by hand in double precision:
//   bounce out, four parabolas split at 1/2.75, 2/2.75 and 2.5/2.75;
//   elastic out, 2^(-10t) sin((t - p/4) 2pi / p) + 1, across its lobes;
//   back out, overshoot 1.70158, rising past 1 and settling back.
// Each is driven through a MoveBy of 100, and its reverse, started at the
// end, must pass the same position at 1 - t.
TEST_F(ActionTable, PiecewiseEasingCurvesInsideEverySegment) {
  auto move = [] { return MoveBy::create(1, Point(100, 0)); };
  // A curve's points hold plain progress values, before they are scaled to the move's 100 units.
  struct Curve {
    const char* name;
    std::function<ActionInterval*()> make;
    std::vector<std::pair<float, double>> points;  // t, curve value
  };
  // Worked samples: bounce at 0.1 is 7.5625 * 0.1 * 0.1 = 0.075625. Elastic with period 0.3 at 0.1
  // is 0.5 * sin(30 degrees) + 1 = 1.25. Back at 0.1 is 0.81 * (2.70158 * -0.9 + 1.70158) + 1,
  // about 0.408828.
  const std::vector<Curve> curves = {
      {"BounceOut",
       [=] { return EaseBounceOut::create(move()); },
       {{0.1f, 0.075625},
        {0.3f, 0.680625},  // first drop
        {0.4f, 0.91},
        {0.55f, 0.75015625},
        {0.7f, 0.930625},  // first bounce
        {0.8f, 0.94},
        {0.85f, 0.94515625},
        {0.9f, 0.988125},  // second
        {0.95f, 0.98453125},
        {0.99f, 0.99388125}}},  // last
      {"ElasticOut",
       [=] { return EaseElasticOut::create(move()); },
       {{0.05f, 0.6464466094},
        {0.1f, 1.25},
        {0.2f, 1.125},
        {0.3f, 0.875},
        {0.45f, 1.0441941738},
        {0.6f, 0.984375},
        {0.8f, 1.001953125},
        {0.95f, 0.9993094660}}},
      {"ElasticOutPeriod0.45",
       [=] { return EaseElasticOut::create(move(), 0.45f); },
       {{0.1f, 0.9131759112}, {0.25f, 1.1661157561}, {0.5f, 0.9760611112}}},
      {"BackOut",
       [=] { return EaseBackOut::create(move()); },
       {{0.1f, 0.40882798}, {0.3f, 0.90713226}, {0.6f, 1.09935168}, {0.75f, 1.0641365625}, {0.9f, 1.01431422}}},
  };
  for (const Curve& c : curves) {
    SCOPED_TRACE(c.name);
    for (const auto& [t, value] : c.points) {
      // Values above 1 are overshoot and must not be clamped: 1.25 becomes X = 135, past the end
      // at 110.
      const float x = 10 + 100 * static_cast<float>(value);
      Probe* p = Probe::make();
      ActionInterval* a = c.make();
      a->startWithTarget(p);
      a->update(t);
      EXPECT_NEAR(p->getPositionX(), x, 1e-3) << "t=" << t;

      Probe* q = Probe::make();
      // The reverse moves by -100, so its probe has to begin at the forward end, X = 110, for both
      // readings to be comparable.
      q->setPosition(Point(110, 20));
      ActionInterval* back = c.make()->reverse();
      ASSERT_NE(back, nullptr);
      back->startWithTarget(q);
      // Bounce at t = 0.1 gives X = 17.5625, and the reverse must read the same at 0.9.
      back->update(1 - t);
      EXPECT_NEAR(q->getPositionX(), x, 1e-3) << "reverse at 1-t, t=" << t;
    }
  }
  AutoreleasePool::clear();
}

// Fixture for tests that need a running scene. Nodes added to it have their actions stepped by
// each driver.frame call, whose argument is in seconds.
class Actions : public ::testing::Test {
protected:
  void SetUp() override {
    scene = Scene::create();
    scene->init();
    driver.director()->runWithScene(scene);
    // A frame of zero length runs before the test body, so no time has passed when a test adds its
    // first action.
    driver.frame(0);
  }
  TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(Actions, SequenceAndSpawnTimingThroughFrames) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<std::string> log;
  // The callbacks write to log by reference, so log must outlive the sequence; what is copied into
  // each one.
  auto mark = [&](const char* what) { return CallFunc::create([&log, what] { log.push_back(what); }); };
  // The callbacks are due at 0 s, 0.5 s and 1.0 s, the last after the spawn's 0.5 s.
  n->runAction(Sequence::create(mark("start"), DelayTime::create(0.5f), mark("half"),
                                Spawn::create(DelayTime::create(0.25f), DelayTime::create(0.5f), nullptr), mark("end"),
                                nullptr));
  // The first frame counts in full, so this one and the next add up to 0.5 s.
  driver.frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  driver.frame(0.4f);  // exactly 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
  // At 0.75 s the spawn's shorter child is finished but the longer one is not, so nothing new is
  // logged and the sequence still runs.
  driver.frame(0.25f);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  driver.frame(0.25f);  // the spawn lasts its longest child, 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"start", "half", "end"}));
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// A nested sequence's closing instant must run when the outer one ends, even
// where the inner child's local time rounds to just under 1 in float.
TEST_F(Actions, NestedSequencesRunTheirLastInstantAtTheEnd) {
  // All three are in seconds: the outer delay, the inner spawn's length and the frame step.
  struct Case {
    float delay, inner, frame;
  };
  const Case cases[] = {{0.75f, 0.3f, 0.05f}, {0.8f, 0.3f, 0.05f}, {0.1f, 0.7f, 1 / 60.0f}, {1.3f, 0.1f, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", inner " << c.inner << ", frame " << c.frame);
    Node* n = Node::create();
    scene->addChild(n);
    // The count must be exactly 1 at the end, which catches a callback that is skipped as well as
    // one that runs twice. The callback refers to this variable, so the sequence has to finish
    // within the loop body.
    int calls = 0;
    n->runAction(Sequence::create(DelayTime::create(c.delay),
                                  Sequence::create(Spawn::create(DelayTime::create(c.inner), nullptr),
                                                   CallFunc::create([&] { ++calls; }), nullptr),
                                  nullptr));
    // The longest case needs about 70 frames (1.4 s in steps of 0.02 s), so the limit of 1000 only
    // stops a sequence that never ends.
    for (int i = 0; i < 1000 && n->numberOfRunningActions() > 0; ++i) driver.frame(c.frame);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(calls, 1);
    n->removeFromParent();
  }
}

TEST_F(Actions, RepeatRestartsASequenceWithInstants) {
  Node* n = Node::create();
  scene->addChild(n);
  int calls = 0;
  // One round is an instant followed by 0.5 s, so the calls fall at 0, 0.5 and 1.0 s and the
  // action ends at 1.5 s.
  n->runAction(
      Repeat::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f), nullptr), 3));
  driver.frame(0.25f);
  EXPECT_EQ(calls, 1);
  // Reaching 0.5 s ends the first round and starts the second in the same frame, and the second
  // round's instant runs at once.
  driver.frame(0.25f);
  EXPECT_EQ(calls, 2);
  driver.frame(0.5f);
  EXPECT_EQ(calls, 3);
  // The third round ends here. No fourth may start, so the count stays at 3.
  driver.frame(0.5f);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  // Instants alone: all repeats happen in the one step.
  n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
  // The three earlier calls plus four new ones make 7.
  driver.frame(0.1f);
  EXPECT_EQ(calls, 7);
}

TEST_F(Actions, CompositesCanBeWalked) {
  auto* move = MoveBy::create(0.3f, Point(1, 0));
  move->setTag(4001);
  auto* rep = Repeat::create(move, 3);
  auto* seq = Sequence::create(DelayTime::create(0.2f), rep, nullptr);
  auto* spawn = Spawn::create(seq, EaseIn::create(MoveTo::create(1.5f, Point()), 2), nullptr);
  ASSERT_EQ(spawn->getActions().size(), 2u);
  auto* s = dynamic_cast<Sequence*>(spawn->getActions()[0]);
  ASSERT_NE(s, nullptr);
  // The sequence lasts 0.2 + 3 * 0.3 = 1.1 s, less than the spawn's 1.5 s. It must still come back
  // as the Sequence that was passed in, with its own duration, and not wrapped or stretched to
  // fill the spawn.
  EXPECT_FLOAT_EQ(s->getDuration(), 0.2f + 0.9f);
  auto* r = dynamic_cast<Repeat*>(s->getActions()[1]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->getTimes(), 3u);
  EXPECT_EQ(r->getInnerAction()->getTag(), 4001);
  // An ease can be inspected through the ActionEase base without knowing which curve it applies.
  auto* e = dynamic_cast<ActionEase*>(spawn->getActions()[1]);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->getInnerAction()->getDuration(), 1.5f);
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f);
}

TEST_F(Actions, RepeatForeverCarriesOvershoot) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(RepeatForever::create(MoveBy::create(1, Point(10, 0))));
  // One frame covers two full rounds and half of the third: 10 + 10 + 5 = 25. Time left over at
  // the end of a round has to pass into the next, or the node would fall short.
  driver.frame(2.5f);
  EXPECT_NEAR(n->getPositionX(), 25, 1e-4);
  // This frame lands exactly on the end of the third round, and the action must go on running.
  driver.frame(0.5f);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-4);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(Actions, StepCapLimitsEachFrame) {
  // A Probe is used because the fade needs a target with opacity.
  auto* n = Probe::make();
  scene->addChild(n);
  auto* fade = FadeIn::create(0.5f);
  fade->setMaxStep(0.05f);
  n->runAction(fade);
  driver.frame(1.0f);  // a long frame advances the fade by 0.05 s only
  // The fade is at 0.05 / 0.5 = 0.1, and 0.1 * 255 = 25.5 rounds to 26.
  EXPECT_EQ(n->getOpacity(), 26);
  // Nine more capped steps bring the total to 10 * 0.05 = 0.5 s, the fade's full length.
  driver.frames(9, 1.0f);
  EXPECT_EQ(n->getOpacity(), 255);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, TagsStopAndCallbacks) {
  // Receives the selector callbacks and records their arguments. It runs no action itself, so
  // seenNode shows that the callback is given the node that ran the action and not the object it
  // is called on.
  struct Host : Node {
    void onNode(Node* n) { seenNode = n; }
    void onData(Node* n, void* d) {
      seenNode = n;
      data = d;
    }
    Node* seenNode = nullptr;
    void* data = nullptr;
  };
  auto* host = new Host;
  host->autorelease();
  scene->addChild(host);
  auto* n = Node::create();
  scene->addChild(n);
  auto* long1 = MoveBy::create(10, Point(1, 0));
  long1->setTag(7);
  n->runAction(long1);
  // This action carries no tag 7, so it must survive stopActionByTag(7) and leave a count of 1.
  n->runAction(RotateBy::create(10, 1));
  EXPECT_EQ(n->getActionByTag(7), long1);
  n->stopActionByTag(7);
  EXPECT_EQ(n->getActionByTag(7), nullptr);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  int value = 3;
  n->runAction(Sequence::create(CallFuncN::create(host, callfuncN_selector(Host::onNode)), nullptr));
  driver.frame(0.1f);
  EXPECT_EQ(host->seenNode, n);
  auto* other = Node::create();
  scene->addChild(other);
  // Running it on a different node makes seenNode change from n to other, so a leftover from the
  // first callback cannot pass. The pointer is handed through as it is, and value must live until
  // the frame below.
  other->runAction(CallFuncND::create(host, callfuncND_selector(Host::onData), &value));
  driver.frame(0.1f);
  EXPECT_EQ(host->seenNode, other);
  EXPECT_EQ(host->data, &value);
  // The 10 s rotation is still running on n, so this has something to stop.
  n->stopAllActions();
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RemoveSelfAndTargetedActionAndBlink) {
  auto* n = Node::create();
  auto* other = Node::create();
  scene->addChild(n);
  scene->addChild(other);
  // The sequence runs on n, but its move acts on other. RemoveSelf comes at 0.5 s and takes n out
  // of the scene, since n is the node running the sequence.
  n->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, Point(0, 8))), RemoveSelf::create(),
                                nullptr));
  driver.frame(0.25f);
  EXPECT_NEAR(other->getPositionY(), 4, 1e-4);
  driver.frame(0.25f);
  EXPECT_NEAR(other->getPositionY(), 8, 1e-4);
  EXPECT_EQ(scene->getChildrenCount(), 1u);  // n removed itself, mid-step, safely

  // Two blinks in 1 s give periods of 0.5 s, each hidden in its first half and visible in its
  // second.
  other->runAction(Blink::create(1, 2));
  driver.frame(0.375f);  // inside the visible half of the first blink
  EXPECT_TRUE(other->isVisible());
  // At 0.625 s the second blink is 0.125 s old, still in its hidden half.
  driver.frame(0.25f);
  EXPECT_FALSE(other->isVisible());
  driver.frame(0.5f);
  EXPECT_TRUE(other->isVisible());  // restored at the end
}

TEST_F(Actions, PausedWhileOffStage) {
  auto* n = Node::create();
  // The node has no parent yet, so the test holds its own reference across the first frame.
  n->retain();
  n->runAction(MoveBy::create(1, Point(10, 0)));
  // The action waits while its node is outside the scene, and this half second must not count
  // towards its duration.
  driver.frame(0.5f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 0);
  scene->addChild(n);
  // Only the time on stage counts: 0.5 s of the 1 s move gives 5. If the earlier frame had counted
  // too, X would be 10.
  driver.frame(0.5f);
  EXPECT_FLOAT_EQ(n->getPositionX(), 5);
  n->release();
}

}  // namespace
}  // namespace engine
