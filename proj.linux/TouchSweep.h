// The touch sweep: every control a finger can use on a screen or panel of
// the running game (FlowDriver), checked as a player meets it through the
// engine's touch dispatcher. A control is a visible, enabled menu item with
// an action (a handler, a hold or a script tap), a control button, or a cell
// of a table shown in the table's view; a control a scroll view holds
// outside its view is reached by scrolling and is not checked there. Each
// control must
//   (a) lie inside the window, and its middle inside the frame of the
//       layout it belongs to (the nearest layout with a size);
//   (b) be served first at its middle (FlowDriver::servedAt): a finger that
//       goes down and is cancelled at once, so no handler acts;
// and the texts and controls of each row of a list (a table's cells, a
// scroll view's rows) must
//   (d) not overlap another row's, nor a label lie under a control or
//       picture of its own row drawn after it.
// Leaving a screen or panel (c) is the caller's part (SweepScreens.h): it
// taps the way out and probes the screen below with probeControls().
//
// The sweep holds the nodes only while it runs; game thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

class FlowDriver;

namespace engine {
class Node;
}  // namespace engine

struct SweepFault {
  // 'a' window and frame, 'b' served by a tap, 'c' left, 'd' overlap.
  char check = 'a';
  // The control: its layout name, or its class and tag path (SweepControl).
  std::string control;
  std::string what;
  // "b close: is under BlockingLayer, which takes the touch first at (5, 5)".
  std::string line() const;
};

struct SweepControl {
  engine::Node* node = nullptr;
  // The layout control name; a cell "<table name>[<index>]"; a control
  // without a name in a cell "<table name>[<index>]/<Class>"; else
  // "<Class>#<tag path from the scene>".
  std::string name;
};

struct SweepResult {
  std::vector<SweepFault> faults;
  int controls = 0;                  // checked
  int decorations = 0;               // left out by name, with a reason
  int rows = 0;                      // list rows checked for overlaps
  std::vector<std::string> checked;  // the controls' names, in paint order
};

// The controls below the roots, in paint order.
std::vector<SweepControl> sweepControls(const std::vector<engine::Node*>& roots);

// Checks (a), (b) and (d) below the roots. `decorations` are control names
// (or name prefixes ending in '*') left out, each with its reason.
SweepResult sweepPanel(FlowDriver& flow, const std::vector<engine::Node*>& roots,
                       const std::map<std::string, std::string>& decorations);

// The names of the controls below the roots that a finger at their middle
// reaches (check (b) alone): what leaving a panel must give back.
std::set<std::string> servedControls(FlowDriver& flow, const std::vector<engine::Node*>& roots);
