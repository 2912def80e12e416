// One step of the tutorial guide, as the guide's overlay shows it and every
// screen's guide hook reads and changes it (a plain value), and where an
// arrow that points at a control stands. The guide itself is reached through
// the GuideService of AreaLinks.h. Game thread only.
#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
}

// Show kinds of a step.
constexpr int kGuideShowNothing = 0;
constexpr int kGuideShowDialog = 1;
constexpr int kGuideShowArrow = 2;
constexpr int kGuideShowDialogAndArrow = 3;
// Interlude trigger types of guide dialogs.
constexpr int kGuideDialogTriggerNewPlayer = 5;
constexpr int kGuideDialogTriggerFeature = 6;
// Every step's dialog is laid out with this alignment: assignment sets it.
constexpr int kGuideStoredDialogAlign = 4;
// The bit of the finished-guides archive that ends the whole new-player
// guide.
constexpr int kNewPlayerGuideEndBit = 12;
// A screen's temporary touch blocker while a guide step runs: before the
// guide's overlay (-9501), so the step's target waits for the screen too.
constexpr int kGuideStepBlockerPriority = -9502;

// One step of a guide. Assignment copies every field but dialogAlign, which
// it sets to kGuideStoredDialogAlign (copy construction copies it too).
struct GuideDate {
  int guideType = -1;  // -1: no guide
  int showKind = kGuideShowNothing;
  engine::Point arrowPos{0, 0};  // world position of the arrow's centre
  engine::Point arrowDir{1, 0};
  int swing = 10;       // points
  int dialogIndex = 0;  // which DialogDes of the guide's table row
  int dialogAlign = 3;  // handed to the dialog interlude
  int dialogTrigger = kGuideDialogTriggerNewPlayer;
  int step = -1;

  GuideDate() = default;
  GuideDate(const GuideDate&) = default;
  GuideDate& operator=(const GuideDate& o);
  // Back to the defaults above.
  void clean();
};

// The size a guide step's target covers on the screen: its content size,
// or for a table cell left without one (a table places its cells by the
// data source's cell size, not their own) the size its table gives its row.
engine::Size guideTargetSize(engine::Node* node);

// Where an arrow pointing along `dir` at `node` sits: the node's world centre
// moved, on each axis whose direction component is not zero, 66 points off
// the node's edge on the side opposite to where it points. (0, 0) for no
// node.
engine::Point ComputeArrowPos(engine::Node* node, const engine::Point& dir);

// `from` turned into an arrow-only step at `target`, pointing along `dir`:
// the arrow at ComputeArrowPos(target, dir) with both coordinates multiplied
// by `scale` (some hooks push their arrow out by a factor of that point).
GuideDate guideArrowStep(const GuideDate& from, engine::Node* target, const engine::Point& dir, float scale = 1);
