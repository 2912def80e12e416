// The action kinds: each a type, one creation function and three base
// conversions (action, finite-time action, and interval action or the
// unregistered instant action).
#include "Script.h"
#include "ScriptBinder.h"
#include "actions/Action.h"
#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"
#include "actions/ActionIntervals.h"
#include "node/Node.h"

using namespace engine;

namespace {

// Registers the action kinds that scripts can create, one group of calls on a ScriptBinder over
// the script engine m_chai. Two templates hold the repeated pattern: a type name, a function
// called name plus ".create", and the conversions to its base classes. Init_s4 runs down the list,
// passing each kind a small lambda whose parameter types fix which arguments a script may give.
// The binder counts the registrations as they are made, and that count is the return value, which
// the tests compare with a fixed number.
template <class T, class F>
void intervalKind(script::ScriptBinder& b, const std::string& name, F create) {
  b.type<T>(name);
  b.fn(name + ".create", create);
  b.base<T, Action>();
  b.base<T, FiniteTimeAction>();
  b.base<T, ActionInterval>();
}

// Differs from intervalKind only in the last conversion, which leads to ActionInstant. Both make
// five registrations per kind, so a kind added through either raises the group's count by 5.
template <class T, class F>
void instantKind(script::ScriptBinder& b, const std::string& name, F create) {
  b.type<T>(name);
  b.fn(name + ".create", create);
  b.base<T, Action>();
  b.base<T, FiniteTimeAction>();
  b.base<T, ActionInstant>();
}

// The plain ease wrapper: the inner action through the identity curve.
ActionEase* createEase(ActionInterval* inner) {
  auto* ease = new ActionEase;
  // The null test comes first, so initWithAction is not called without an inner action. On either
  // failure the wrapper has not yet been autoreleased and is still owned here, so it is deleted
  // directly and the script gets a null.
  if (!inner || !ease->initWithAction(inner)) {
    delete ease;
    return nullptr;
  }
  // From here the autorelease pool holds the reference made by new. The caller must retain the
  // action, or hand it to something that does, if it is to outlive the pool's next drain.
  ease->autorelease();
  return ease;
}

}  // namespace

// Returns 198 at present: 30 interval kinds and 9 instant kinds of five registrations each, plus
// three for RepeatForever. RegistrationsAreCountedByGroup expects this figure, so it changes
// together with the list.
size_t Script::Init_s4() {
  script::ScriptBinder b(*m_chai);
  // This kind has no creation function of its own: a plain interval action.
  intervalKind<ActionCamera>(b, "ActionCamera", [](float d) { return ActionInterval::create(d); });
  intervalKind<CardinalSplineTo>(b, "CardinalSplineTo", [](float d, PointArray* points, float tension) {
    return CardinalSplineTo::create(d, points, tension);
  });
  intervalKind<ActionEase>(b, "ActionEase", [](ActionInterval* inner) { return createEase(inner); });
  intervalKind<GridAction>(b, "GridAction", [](float d, const Size& grid) { return GridAction::create(d, grid); });
  intervalKind<AccelDeccelAmplitude>(b, "AccelDeccelAmplitude",
                                     [](Action* a, float d) { return AccelDeccelAmplitude::create(a, d); });
  intervalKind<AccelAmplitude>(b, "AccelAmplitude", [](Action* a, float d) { return AccelAmplitude::create(a, d); });
  intervalKind<DeccelAmplitude>(b, "DeccelAmplitude", [](Action* a, float d) { return DeccelAmplitude::create(a, d); });
  // Takes any finite-time action, instant ones included, whereas RepeatForever below asks for an
  // interval action.
  intervalKind<Repeat>(b, "Repeat", [](FiniteTimeAction* a, unsigned int times) { return Repeat::create(a, times); });
  // Repeating for ever has no duration in this engine: the action is its
  // only registered base.
  b.type<RepeatForever>("RepeatForever");
  b.fn("RepeatForever.create", [](ActionInterval* a) { return RepeatForever::create(a); });
  // With this as the sole conversion, a function that asks for a FiniteTimeAction, such as
  // Sequence.create, finds no registered way to accept a RepeatForever.
  b.base<RepeatForever, Action>();
  intervalKind<RotateTo>(b, "RotateTo", [](float d, float angle) { return RotateTo::create(d, angle); });
  intervalKind<RotateBy>(b, "RotateBy", [](float d, float angle) { return RotateBy::create(d, angle); });
  intervalKind<MoveBy>(b, "MoveBy", [](float d, const Point& delta) { return MoveBy::create(d, delta); });
  intervalKind<SkewTo>(b, "SkewTo", [](float d, float sx, float sy) { return SkewTo::create(d, sx, sy); });
  intervalKind<JumpBy>(b, "JumpBy", [](float d, const Point& delta, float height, unsigned int jumps) {
    return JumpBy::create(d, delta, height, jumps);
  });
  intervalKind<BezierBy>(b, "BezierBy", [](float d, const BezierConfig& c) { return BezierBy::create(d, c); });
  intervalKind<ScaleTo>(b, "ScaleTo", [](float d, float s) { return ScaleTo::create(d, s); });
  intervalKind<Blink>(b, "Blink", [](float d, unsigned int times) { return Blink::create(d, times); });
  intervalKind<FadeIn>(b, "FadeIn", [](float d) { return FadeIn::create(d); });
  intervalKind<FadeOut>(b, "FadeOut", [](float d) { return FadeOut::create(d); });
  // The byte parameter bounds the opacity: a script's 300 arrives as 255, because the engine
  // clamps a number to the range of the parameter type.
  intervalKind<FadeTo>(b, "FadeTo", [](float d, unsigned char opacity) { return FadeTo::create(d, opacity); });
  intervalKind<TintTo>(b, "TintTo", [](float d, unsigned char r, unsigned char g, unsigned char bl) {
    return TintTo::create(d, r, g, bl);
  });
  // The parts are signed shorts, as these are changes and not colours: -5 and 300 both pass
  // through unclamped, which the bytes of TintTo would not allow.
  intervalKind<TintBy>(b, "TintBy", [](float d, short r, short g, short bl) { return TintBy::create(d, r, g, bl); });
  intervalKind<DelayTime>(b, "DelayTime", [](float d) { return DelayTime::create(d); });
  intervalKind<ReverseTime>(b, "ReverseTime", [](FiniteTimeAction* a) { return ReverseTime::create(a); });
  intervalKind<Animate>(b, "Animate", [](Animation* a) { return Animate::create(a); });
  intervalKind<TargetedAction>(b, "TargetedAction",
                               [](Node* target, FiniteTimeAction* a) { return TargetedAction::create(target, a); });
  intervalKind<ProgressTo>(b, "ProgressTo", [](float d, float percent) { return ProgressTo::create(d, percent); });
  intervalKind<ProgressFromTo>(b, "ProgressFromTo",
                               [](float d, float from, float to) { return ProgressFromTo::create(d, from, to); });
  intervalKind<ActionTween>(b, "ActionTween", [](float d, const char* key, float from, float to) {
    return ActionTween::create(d, key, from, to);
  });
  intervalKind<MoveTo>(b, "MoveTo", [](float d, const Point& p) { return MoveTo::create(d, p); });
  intervalKind<ScaleBy>(b, "ScaleBy", [](float d, float s) { return ScaleBy::create(d, s); });

  // Instant kinds take no duration, so their creation functions have either no argument or just
  // the value to apply.
  instantKind<StopGrid>(b, "StopGrid", [] { return StopGrid::create(); });
  instantKind<ReuseGrid>(b, "ReuseGrid", [](int times) { return ReuseGrid::create(times); });
  instantKind<Show>(b, "Show", [] { return Show::create(); });
  instantKind<Hide>(b, "Hide", [] { return Hide::create(); });
  instantKind<ToggleVisibility>(b, "ToggleVisibility", [] { return ToggleVisibility::create(); });
  instantKind<RemoveSelf>(b, "RemoveSelf", [](bool cleanup) { return RemoveSelf::create(cleanup); });
  instantKind<FlipX>(b, "FlipX", [](bool x) { return FlipX::create(x); });
  instantKind<FlipY>(b, "FlipY", [](bool y) { return FlipY::create(y); });
  instantKind<Place>(b, "Place", [](const Point& p) { return Place::create(p); });
  return b.count();
}
