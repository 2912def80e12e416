// The touch sweep of every screen (TouchSweep.h), one ctest test per row of
// the table: "Sweep/<name>", played by flow_sweep. Each row boots the whole
// game against the loopback server to the hub of its account (or plays its
// own road), opens its screen as the screen's real caller does, sweeps it,
// opens the panels its own buttons show (one level deep), sweeps and leaves
// each, and at last leaves the screen (check c): by its way out, after
// which every control of the screen below that a finger reached before
// must be reached again.
//
// A row lists what it does not check and why: decorations (controls whose
// screen gives them no action) and the faults the sweep finds today, each
// with the area that owns the screen. A row passes when the sweep finds
// exactly its known faults: a fault it does not list fails it, and so does a
// known fault no longer found (the screen was mended: its entry goes).
//
// Game thread; one run at a time (FlowDriver's rule).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Navigator.h"
#include "TouchSweep.h"

class FlowDriver;

namespace engine {
class Node;
}  // namespace engine

// A fault the sweep finds today: its check, the control (a name, or a name
// prefix ending in '*'), the area that mends it, and what it is.
struct KnownSweepFault {
  char check;
  std::string control;
  std::string owner;
  std::string what;
};

// The way out of a screen or panel: a control name ("close"), a tag path
// ("#2/10/1"), "back" for the back key, "side:<tag>" for an item of the
// side menu (120 its back, 121 its home button), "touch" for a touch in
// the middle of the window ("touch to close"); or none, with why the screen
// keeps the player (a compulsory dialog).
struct SweepWayOut {
  std::string target;
  std::string compulsory;
};

// A panel, dialog or pop-up a screen's own button opens over it.
struct SweepPanel {
  // The control the player taps on the screen (a control name or tag
  // path), and the name the report gives the panel.
  std::string opener;
  std::string name;
  SweepWayOut out;
  std::map<std::string, std::string> decorations;
  std::vector<KnownSweepFault> known;
};

struct SweepScreen {
  // The test's name: Sweep/<name>.
  std::string name;
  // The screen it opens (the coverage test checks every screen with a
  // factory has a row).
  ScreenId id;
  // Scenario set-up lines (world ..., default ...) before the boot, and
  // the steps that reach the screen's caller after the hub is up.
  std::string setup;
  std::string steps;
  // Reaches the screen that opens this one (a panel's screen), before what
  // is on screen is noted (the screen a way out must give back); then
  // `open` opens it there.
  std::function<void(FlowDriver&)> caller;
  // Opens the screen as its caller does, over what the steps reached;
  // answers what the caller placed (null: found as what is new on screen).
  std::function<engine::Node*(FlowDriver&)> open;
  // Plays this road instead of the boot to the hub and `open` (the
  // screens before the hub).
  std::string road;
  SweepWayOut out;
  std::map<std::string, std::string> decorations;
  std::vector<SweepPanel> panels;
  std::vector<KnownSweepFault> known;
};

const std::vector<SweepScreen>& sweepScreens();

// A player's tap on a control of what is on screen, as a way out names it
// (SweepWayOut: a control name, a sweep's control name "<Class>#<tag
// path>" or "<list>[<row>]/<control>", a tag path, "back", "touch",
// "side:<tag>"); false with flow.error() when it cannot be tapped.
bool tapSweepTarget(FlowDriver& flow, const std::string& target);
// Lets an opening's calls come back and its entrance play out.
void settleSweep(FlowDriver& flow);
const SweepScreen* findSweepScreen(const std::string& name);

struct SweepOutcome {
  bool passed = false;
  // The faults found, the known faults that matched, what did not; the
  // counts of screens, panels and controls.
  std::string report;
  int controls = 0;
  int panels = 0;
  // The pictures painted, when a folder was given.
  std::vector<std::string> pictures;
};

// Where a row's run writes, all optional.
struct SweepFolders {
  // As ScenarioHost::treeFolder.
  std::string treeFolder;
  // A failed road's picture; empty: the tree folder, else the scenario
  // runner's default.
  std::string pictureFolder;
  // With `paint`, the screen and each panel opened is painted into the
  // picture folder as it opens, named after what is on top (TopScreen.h),
  // beside a steps file naming the sweep's step that opened it
  // (ScreenGallery.h), for the gallery of the screens.
  bool paint = false;
  // The engine's log lines (any thread); unset: standard error.
  std::function<void(const std::string&)> log;
};

// Plays one row. A failed step of its road fails the row with the scenario
// runner's message.
SweepOutcome runSweep(const SweepScreen& screen, const SweepFolders& folders = {});

// The check of one sweep against its known faults: each fault found must be
// known, each known fault found. The lines of what differs, "" when all is
// as listed.
std::string compareFaults(const std::string& where, const std::vector<SweepFault>& found,
                          const std::vector<KnownSweepFault>& known);
