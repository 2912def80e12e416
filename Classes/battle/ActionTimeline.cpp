#include "ActionTimeline.h"

#include <algorithm>

#include "actions/ActionComposite.h"
#include "actions/ActionEase.h"

namespace battle {
namespace {

bool ignored(const engine::FiniteTimeAction* a, unsigned ignore) {
  const int tag = a->getTag();
  return ((ignore & kIgnoreDeath) && tag == kDeathStepTag) || ((ignore & kIgnoreWayHome) && tag == kWayHomeStepTag);
}

// Whole milliseconds, held within a range where sums of a few children still
// fit an int.
int toMillis(float seconds) {
  const float ms = seconds * 1000.0f;
  if (!(ms > 0)) return 0;
  return ms >= 1e8f ? 100000000 : static_cast<int>(ms);
}

// Appends the entries of `a` starting at `start`; returns the time it takes.
int walk(engine::FiniteTimeAction* a, int start, unsigned ignore, Timeline& out) {
  if (!a || ignored(a, ignore)) return 0;
  if (auto* seq = dynamic_cast<engine::Sequence*>(a)) {
    int sum = 0;
    for (engine::FiniteTimeAction* child : seq->getActions()) sum += walk(child, start + sum, ignore, out);
    return sum;
  }
  if (auto* spawn = dynamic_cast<engine::Spawn*>(a)) {
    int longest = 0;
    for (engine::FiniteTimeAction* child : spawn->getActions()) longest = std::max(longest, walk(child, start, ignore, out));
    return longest;
  }
  if (auto* repeat = dynamic_cast<engine::Repeat*>(a)) {
    engine::FiniteTimeAction* inner = repeat->getInnerAction();
    const int each = inner ? toMillis(inner->getDuration()) : 0;
    int sum = 0;
    for (unsigned k = 0; k < repeat->getTimes(); ++k) sum += walk(inner, start + static_cast<int>(k) * each, ignore, out);
    return sum;
  }
  if (auto* targeted = dynamic_cast<engine::TargetedAction*>(a)) return walk(targeted->getAction(), start, ignore, out);
  if (auto* eased = dynamic_cast<engine::ActionEase*>(a)) return walk(eased->getInnerAction(), start, ignore, out);
  out.emplace_back(start, a);
  return toMillis(a->getDuration());
}

}  // namespace

Timeline buildTimeline(engine::FiniteTimeAction* action, unsigned ignore) {
  Timeline out;
  walk(action, 0, ignore, out);
  return out;
}

int getTimelineLength(const Timeline& timeline) {
  int end = 0;
  for (const auto& [start, step] : timeline) end = std::max(end, start + toMillis(step->getDuration()));
  return end;
}

void tagLeafSteps(engine::FiniteTimeAction* action, int tag) {
  if (!action) return;
  if (auto* seq = dynamic_cast<engine::Sequence*>(action)) {
    for (engine::FiniteTimeAction* child : seq->getActions()) tagLeafSteps(child, tag);
  } else if (auto* spawn = dynamic_cast<engine::Spawn*>(action)) {
    for (engine::FiniteTimeAction* child : spawn->getActions()) tagLeafSteps(child, tag);
  } else if (auto* repeat = dynamic_cast<engine::Repeat*>(action)) {
    tagLeafSteps(repeat->getInnerAction(), tag);
  } else if (auto* targeted = dynamic_cast<engine::TargetedAction*>(action)) {
    tagLeafSteps(targeted->getAction(), tag);
  } else if (auto* eased = dynamic_cast<engine::ActionEase*>(action)) {
    tagLeafSteps(eased->getInnerAction(), tag);
  } else {
    action->setTag(tag);
  }
}

engine::FiniteTimeAction* seqOf(const std::vector<engine::FiniteTimeAction*>& steps) {
  std::vector<engine::FiniteTimeAction*> kept;
  for (auto* s : steps)
    if (s) kept.push_back(s);
  if (kept.empty()) return nullptr;
  return engine::Sequence::create(kept);
}

engine::FiniteTimeAction* spawnOf(const std::vector<engine::FiniteTimeAction*>& steps) {
  std::vector<engine::FiniteTimeAction*> kept;
  for (auto* s : steps)
    if (s) kept.push_back(s);
  if (kept.empty()) return nullptr;
  if (kept.size() == 1) return kept[0];
  return engine::Spawn::create(kept);
}

}  // namespace battle
