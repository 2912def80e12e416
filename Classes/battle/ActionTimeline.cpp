/*
 * Flattens a tree of engine actions into its leaves with start times in milliseconds, or only
 * measures it. Both uses share one recursion, walk, and differ just in the sink that receives the
 * leaves, so list and measurement follow the same rules. The recursion asks kindOf how to descend
 * and drops subtrees whose tag is being ignored. tagLeafSteps descends by the same kinds, so the
 * tags it sets are on the very leaves that walk tests. The list builders at the end filter out
 * null steps before a tree is made.
 */
#include "ActionTimeline.h"

#include <algorithm>
#include <typeinfo>

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstants.h"

namespace battle {
namespace {

// walk asks this of every node it enters, composites and wrappers included, so a tag on a sequence
// removes everything below it.
bool ignored(const engine::FiniteTimeAction* a, unsigned ignore) {
  const int tag = a->getTag();
  return ((ignore & kIgnoreDeath) && tag == kDeathStepTag) || ((ignore & kIgnoreWayHome) && tag == kWayHomeStepTag);
}

// Whole milliseconds, held within a range where sums of a few children still
// fit an int.
int toMillis(float seconds) {
  const float ms = seconds * 1000.0f;
  // Written as a negated comparison so that NaN also gives 0; `ms <= 0` would let it through to
  // the cast.
  if (!(ms > 0)) return 0;
  // The fraction is dropped, so 1.9 ms counts as 1. At the cap of 100000000, 21 children in a row
  // still fit an int.
  return ms >= 1e8f ? 100000000 : static_cast<int>(ms);
}

enum class Kind { Sequence, Spawn, Repeat, Targeted, Eased, Leaf };

// What `a` is to a walk. Most steps of a battle tree are sequences, spawns,
// targeted actions, delays and callbacks, whose exact type settles it; any
// other type goes through the casts (a subclass counts as its base).
Kind kindOf(engine::FiniteTimeAction* a) {
  // typeid reads the object itself, so `a` must not be null; both callers test that first.
  const std::type_info& type = typeid(*a);
  if (type == typeid(engine::Sequence)) return Kind::Sequence;
  if (type == typeid(engine::Spawn)) return Kind::Spawn;
  if (type == typeid(engine::TargetedAction)) return Kind::Targeted;
  if (type == typeid(engine::DelayTime) || type == typeid(engine::CallFunc) || type == typeid(engine::CallFuncN))
    return Kind::Leaf;
  // From here a subclass is matched by its base. A type that fails all five casts, such as a plain
  // move, is a leaf.
  if (dynamic_cast<engine::Sequence*>(a)) return Kind::Sequence;
  if (dynamic_cast<engine::Spawn*>(a)) return Kind::Spawn;
  if (dynamic_cast<engine::Repeat*>(a)) return Kind::Repeat;
  if (dynamic_cast<engine::TargetedAction*>(a)) return Kind::Targeted;
  if (dynamic_cast<engine::ActionEase*>(a)) return Kind::Eased;
  return Kind::Leaf;
}

// Hands every entry of `a` starting at `start` to `sink`; returns the time
// it takes.
template <class Sink>
int walk(engine::FiniteTimeAction* a, int start, unsigned ignore, Sink& sink) {
  // An ignored child returns 0, so in a sequence the next sibling starts where it would have
  // started. `start` counts from the root, while the returned length is the subtree's own.
  if (!a || ignored(a, ignore)) return 0;
  switch (kindOf(a)) {
    case Kind::Sequence: {
      int sum = 0;
      for (engine::FiniteTimeAction* child : static_cast<engine::Sequence*>(a)->getActions())
        sum += walk(child, start + sum, ignore, sink);
      return sum;
    }
    case Kind::Spawn: {
      // All children get the same start; a spawn with no children, or only ignored ones, takes 0.
      int longest = 0;
      for (engine::FiniteTimeAction* child : static_cast<engine::Spawn*>(a)->getActions())
        longest = std::max(longest, walk(child, start, ignore, sink));
      return longest;
    }
    case Kind::Repeat: {
      auto* repeat = static_cast<engine::Repeat*>(a);
      engine::FiniteTimeAction* inner = repeat->getInnerAction();
      // The time between two rounds: an inner action of 250 ms run three times starts at 0, 250
      // and 500. The same leaf pointers reach the sink once per round.
      const int each = inner ? toMillis(inner->getDuration()) : 0;
      int sum = 0;
      for (unsigned k = 0; k < repeat->getTimes(); ++k)
        sum += walk(inner, start + static_cast<int>(k) * each, ignore, sink);
      return sum;
    }
    // The two wrappers add neither time nor an entry; only the action inside them counts.
    case Kind::Targeted: return walk(static_cast<engine::TargetedAction*>(a)->getAction(), start, ignore, sink);
    case Kind::Eased: return walk(static_cast<engine::ActionEase*>(a)->getInnerAction(), start, ignore, sink);
    case Kind::Leaf: break;
  }
  const int length = toMillis(a->getDuration());
  // Leaves of length 0, such as callbacks, are handed over too and count as entries.
  sink(start, a, length);
  return length;
}

}  // namespace

Timeline buildTimeline(engine::FiniteTimeAction* action, unsigned ignore) {
  Timeline out;
  // The length is dropped because a Timeline holds only start and step; getTimelineLength asks the
  // step for it again. The list is usable only while the tree lives.
  auto append = [&out](int start, engine::FiniteTimeAction* step, int) { out.emplace_back(start, step); };
  walk(action, 0, ignore, append);
  return out;
}

int timelineLength(engine::FiniteTimeAction* action, unsigned ignore, int* steps) {
  int end = 0, count = 0;
  auto measure = [&end, &count](int start, engine::FiniteTimeAction*, int length) {
    // The last leaf visited need not end last: in a spawn of 700 and 300 ms the first one decides,
    // hence the maximum.
    end = std::max(end, start + length);
    ++count;
  };
  walk(action, 0, ignore, measure);
  if (steps) *steps = count;
  return end;
}

int getTimelineLength(const Timeline& timeline) {
  int end = 0;
  // The duration goes through toMillis as in walk, so both measurements round alike.
  for (const auto& [start, step] : timeline) end = std::max(end, start + toMillis(step->getDuration()));
  return end;
}

// Overwrites whatever tag a leaf had, so when nested subtrees are tagged the last call wins.
void tagLeafSteps(engine::FiniteTimeAction* action, int tag) {
  if (!action) return;
  switch (kindOf(action)) {
    case Kind::Sequence:
      for (engine::FiniteTimeAction* child : static_cast<engine::Sequence*>(action)->getActions())
        tagLeafSteps(child, tag);
      break;
    case Kind::Spawn:
      for (engine::FiniteTimeAction* child : static_cast<engine::Spawn*>(action)->getActions())
        tagLeafSteps(child, tag);
      break;
    case Kind::Repeat: tagLeafSteps(static_cast<engine::Repeat*>(action)->getInnerAction(), tag); break;
    case Kind::Targeted: tagLeafSteps(static_cast<engine::TargetedAction*>(action)->getAction(), tag); break;
    case Kind::Eased: tagLeafSteps(static_cast<engine::ActionEase*>(action)->getInnerAction(), tag); break;
    case Kind::Leaf: action->setTag(tag); break;
  }
}

namespace {

// The steps that are not null; most lists have none, and are used as they
// are instead of copied.
const std::vector<engine::FiniteTimeAction*>& present(const std::vector<engine::FiniteTimeAction*>& steps,
                                                      std::vector<engine::FiniteTimeAction*>& kept) {
  // Returns a reference to either argument, which is why the caller owns `kept`: a local vector
  // would be gone by the time the list is read.
  if (std::find(steps.begin(), steps.end(), nullptr) == steps.end()) return steps;
  for (auto* s : steps)
    if (s) kept.push_back(s);
  return kept;
}

}  // namespace

engine::FiniteTimeAction* seqOf(const std::vector<engine::FiniteTimeAction*>& steps) {
  std::vector<engine::FiniteTimeAction*> kept;
  const auto& list = present(steps, kept);
  if (list.empty()) return nullptr;
  // A single step still becomes a sequence here, unlike in spawnOf.
  return engine::Sequence::create(list);
}

engine::FiniteTimeAction* spawnOf(const std::vector<engine::FiniteTimeAction*>& steps) {
  std::vector<engine::FiniteTimeAction*> kept;
  const auto& list = present(steps, kept);
  if (list.empty()) return nullptr;
  // The caller gets the step itself, so a tag set on the result lands on that step.
  if (list.size() == 1) return list[0];
  return engine::Spawn::create(list);
}

}  // namespace battle
