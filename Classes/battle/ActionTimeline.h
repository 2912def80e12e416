// The time line of a tree of engine actions: the tree laid out as a list of
// (start in milliseconds, leaf action), so the battle playback can measure how
// long an action's tree runs with some of its steps left out (a death display,
// the way home) and start the next action that much earlier. Leaves are found
// through the composites' own child lists (sequence, spawn, repeat, targeted
// and eased actions); every other action counts as one leaf.
//
// Pure functions over a tree the caller owns; the entries point into it and
// hold no reference. Game thread only (actions are engine objects).
#pragma once

#include <utility>
#include <vector>

namespace engine {
class FiniteTimeAction;
}

namespace battle {

// Tags of engine actions that a time line can ignore: the steps of a death
// display and the steps of a way home (and of the idle switch after it).
constexpr int kDeathStepTag = 4001;
constexpr int kWayHomeStepTag = 4002;

// Bits of the ignore indicator.
constexpr unsigned kIgnoreDeath = 1u << 0;
constexpr unsigned kIgnoreWayHome = 1u << 1;

// (start in milliseconds, leaf step).
using Timeline = std::vector<std::pair<int, engine::FiniteTimeAction*>>;

// The tree's leaves with their start times; a child tagged with an ignored
// tag adds no entries and takes no time. Null gives an empty list.
Timeline buildTimeline(engine::FiniteTimeAction* action, unsigned ignore);
// The latest end (start + duration in milliseconds) over the entries; 0 for
// an empty list.
int getTimelineLength(const Timeline& timeline);
// getTimelineLength(buildTimeline(action, ignore)) without building the
// list (the playback measures two lengths per action); `steps`, when given,
// takes the number of entries the list would hold.
int timelineLength(engine::FiniteTimeAction* action, unsigned ignore, int* steps = nullptr);
// Tags every leaf of the tree (the composites keep their own tags).
void tagLeafSteps(engine::FiniteTimeAction* action, int tag);

// A sequence, or a spawn, of the steps that are not null: null when none is
// left; a spawn of one step is that step. The builders' optional steps go
// through these, so a missing effect leaves no hole.
engine::FiniteTimeAction* seqOf(const std::vector<engine::FiniteTimeAction*>& steps);
engine::FiniteTimeAction* spawnOf(const std::vector<engine::FiniteTimeAction*>& steps);

}  // namespace battle
