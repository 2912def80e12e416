#include "SweepScreens.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "FlowDriver.h"
#include "FlowScenario.h"
#include "Global.h"
#include "ScreenGallery.h"
#include "TopScreen.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

// The loopback account's way to the hub, as the existing player's road.
const std::string kBootToHub = std::string(kScenarioLoginSteps) +
                               "until screen 1010\n"
                               "until call Game 2216\n"
                               "step 30\n";
// The last step of every road: the sweep starts once it passed.
const char* const kRoadDone = "expect no control sweep-road-done";
// The menu panel's scroll view of side-menu items.
constexpr int kSideMenuTag = 101;

struct SweepPictures {
  std::string folder;  // "/"-ended
  std::vector<std::string> files, steps;
};

// Nodes kept alive while the sweep compares what was on screen before with
// what is there now (a freed node's address may come back as a new one).
class Held {
public:
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() { clear(); }
  void add(engine::Node* node) {
    node->retain();
    m_nodes.push_back(node);
  }
  bool has(const engine::Node* node) const { return m_set.count(node) != 0; }
  void index() { m_set.insert(m_nodes.begin(), m_nodes.end()); }
  void clear() {
    for (engine::Node* node : m_nodes) node->release();
    m_nodes.clear();
    m_set.clear();
  }

private:
  std::vector<engine::Node*> m_nodes;
  std::set<const engine::Node*> m_set;
};

bool shown(const engine::Node* node) {
  for (; node; node = node->getParent())
    if (!node->isVisible()) return false;
  return true;
}

engine::Scene* running() { return engine::Director::sharedDirector()->getRunningScene(); }

// Every node on screen now, held.
struct Snapshot {
  engine::Scene* scene = nullptr;
  Held nodes;
  void take() {
    nodes.clear();
    scene = running();
    if (scene) scene->retain();
    if (scene) walk(scene);
    nodes.index();
  }
  ~Snapshot() {
    if (scene) scene->release();
  }
  void walk(engine::Node* node) {
    nodes.add(node);
    for (engine::Node* child : node->getChildren()) walk(child);
  }
};

bool inScrollView(const engine::Node* node);

// What appeared since the snapshot: the new scene, or the topmost new nodes
// that are shown (rows a list made again inside its view are not panels).
std::vector<engine::Node*> appeared(const Snapshot& before) {
  engine::Scene* scene = running();
  if (!scene) return {};
  if (scene != before.scene) return {scene};
  std::vector<engine::Node*> found;
  std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
    if (!node->isVisible()) return;
    if (!before.nodes.has(node)) {
      if (!inScrollView(node)) found.push_back(node);
      return;
    }
    for (engine::Node* child : node->getChildren()) walk(child);
  };
  walk(scene);
  return found;
}

bool inScrollView(const engine::Node* node) {
  for (const engine::Node* n = node->getParent(); n; n = n->getParent())
    if (FlowDriver::className(n).find("ScrollView") != std::string::npos ||
        FlowDriver::className(n).find("TableView") != std::string::npos)
      return true;
  return false;
}

}  // namespace

void settleSweep(FlowDriver& flow) {
  flow.runUntil([&flow] { return !flow.awaitingReply(); }, 10);
  flow.runFor(1.0f);
  flow.runUntil([&flow] { return !flow.awaitingReply(); }, 10);
}

namespace {

void settle(FlowDriver& flow) { settleSweep(flow); }

// The item of the side menu (the menu panel's scroll view, tag 101) with
// that tag: 120 its back button, 121 its home button.
engine::Node* sideItem(engine::Node* node, int tag, bool inSide) {
  if (!node || !node->isVisible()) return nullptr;
  inSide =
      inSide || (node->getTag() == kSideMenuTag && FlowDriver::className(node).find("ScrollView") != std::string::npos);
  engine::Node* found = nullptr;
  if (inSide && node->getTag() == tag && FlowDriver::className(node).find("MenuItem") != std::string::npos)
    found = node;
  for (engine::Node* child : node->getChildren())
    if (engine::Node* n = sideItem(child, tag, inSide)) found = n;
  return found;
}

}  // namespace

bool tapSweepTarget(FlowDriver& flow, const std::string& target) {
  if (target == "back") return flow.back();
  if (target == "touch") {
    // A touch anywhere, as "touch to close" asks.
    const engine::Size win = engine::Director::sharedDirector()->getWinSize();
    flow.tapAt(engine::Point(win.width / 2, win.height / 2));
    return true;
  }
  if (target.compare(0, 5, "side:") == 0)
    return flow.tapNode(sideItem(running(), std::atoi(target.c_str() + 5), false), "the side menu's " + target);
  // A control by the name the sweep gives it ("<Class>#<tag path>",
  // "<list>[<row>]/<control>").
  engine::Node* named = nullptr;  // the topmost of that name
  for (const SweepControl& control : sweepControls({running()}))
    if (control.name == target) named = control.node;
  if (named) return flow.tapNode(named, target);
  std::vector<int> tags;
  if (!target.empty() && target[0] == '#' && parseTagPath(target.substr(1), tags)) return flow.tapPath(tags);
  return flow.tap(target);
}

namespace {

bool act(FlowDriver& flow, const std::string& target) { return tapSweepTarget(flow, target); }

bool gone(const std::vector<engine::Node*>& roots, engine::Scene* sceneBefore) {
  engine::Scene* scene = running();
  for (engine::Node* root : roots) {
    if (root == sceneBefore) {
      if (scene == sceneBefore) return false;
      continue;
    }
    if (scene == sceneBefore && root->isRunning() && shown(root)) return false;
  }
  return true;
}

// Leaves what `roots` show by the way out, then checks that what a finger
// reached on the screen below before is reached again.
void leave(FlowDriver& flow, const std::string& where, const std::vector<engine::Node*>& roots, const SweepWayOut& out,
           const std::set<std::string>& servedBelow, std::vector<SweepFault>& faults, std::string& notes) {
  if (out.target.empty()) {
    notes += where + ": not left (" + out.compulsory + ")\n";
    return;
  }
  engine::Scene* sceneBefore = running();
  if (!act(flow, out.target)) {
    faults.push_back({'c', out.target, "cannot be used to leave: " + flow.error()});
    return;
  }
  settle(flow);
  if (!gone(roots, sceneBefore)) {
    faults.push_back({'c', out.target, "leaves " + where + " on screen"});
    return;
  }
  const std::set<std::string> now = servedControls(flow, {running()});
  std::vector<std::string> lost;
  for (const std::string& name : servedBelow)
    if (!now.count(name)) lost.push_back(name);
  bool anyBelow = false;
  for (const std::string& name : servedBelow) anyBelow = anyBelow || now.count(name);
  // A way out to another screen than the one below: that screen must take
  // touches at all.
  if (!anyBelow && !lost.empty() && now.empty())
    faults.push_back({'c', out.target, "leaves a screen no finger can use"});
  else if (anyBelow && !lost.empty()) {
    std::string names;
    for (std::size_t i = 0; i < lost.size() && i < 5; ++i) names += (i ? ", " : "") + lost[i];
    faults.push_back({'c', out.target, "leaves the screen below untouchable: " + names});
  }
}

std::string counts(const SweepResult& r) {
  std::string names;
  for (const std::string& name : r.checked) names += (names.empty() ? "" : ", ") + name;
  return std::to_string(r.controls) + " controls, " + std::to_string(r.decorations) + " decorations, " +
         std::to_string(r.rows) + " list rows (" + names + ")";
}

void retainAll(Held& held, const std::vector<engine::Node*>& roots) {
  for (engine::Node* root : roots) held.add(root);
}

// Opens the row's screen over what is on screen; what it shows, and in
// *firstNewId the first object id of what came over the screen below
// (TopScreen.h): everything on a new scene is the new screen's own.
std::vector<engine::Node*> openScreen(FlowDriver& flow, const SweepScreen& row, unsigned int* firstNewId) {
  // A screen the road itself reached (the home screen, the screens before
  // it): the running scene.
  if (!row.open) {
    settle(flow);
    *firstNewId = nextObjectId();
    return {running()};
  }
  Snapshot before;
  before.take();
  const unsigned int beforeOpening = nextObjectId();
  std::vector<engine::Node*> roots;
  engine::Node* placed = row.open(flow);
  settle(flow);
  *firstNewId = running() == before.scene ? beforeOpening : nextObjectId();
  if (placed && placed->isRunning() && running() == before.scene) roots = {placed};
  if (roots.empty()) roots = appeared(before);
  return roots;
}

// Paints what is on top now into the row's picture folder, with the step
// that opened it. `before` is the screen below before the opening: a new
// scene that kept its number is a screen without a number of its own.
struct Below {
  engine::Scene* scene = nullptr;
  int number = 0;
  std::string word;
};

Below below(FlowDriver& flow) { return {running(), flow.global().m_nScreenId, sceneWord(running())}; }

void paintTop(FlowDriver& flow, SweepPictures* pictures, unsigned int firstNewId, const Below* before,
              const std::string& step) {
  if (!pictures || pictures->folder.empty()) return;
  const int number = flow.global().m_nScreenId;
  TopScreen top = topScreen(running(), firstNewId, number);
  if (!top.panel && before && before->scene != running() && before->number == number && before->word != top.word)
    top.screen = kNoScreenNumber;
  const std::string path =
      pictures->folder + pictureFileName(pictures->files.size() + 1, top.panel, top.screen, top.word);
  if (!flow.picture(path)) return;
  pictures->files.push_back(path);
  pictures->steps.push_back(step);
}

}  // namespace

std::string compareFaults(const std::string& where, const std::vector<SweepFault>& found,
                          const std::vector<KnownSweepFault>& known) {
  const auto matches = [](const SweepFault& f, const KnownSweepFault& k) {
    if (f.check != k.check) return false;
    if (!k.control.empty() && k.control.back() == '*')
      return f.control.compare(0, k.control.size() - 1, k.control, 0, k.control.size() - 1) == 0;
    return f.control == k.control;
  };
  std::string out;
  for (const SweepFault& f : found) {
    const bool listed =
        std::any_of(known.begin(), known.end(), [&](const KnownSweepFault& k) { return matches(f, k); });
    if (!listed) out += where + ": new fault: " + f.line() + "\n";
  }
  for (const KnownSweepFault& k : known) {
    const bool seen = std::any_of(found.begin(), found.end(), [&](const SweepFault& f) { return matches(f, k); });
    if (!seen)
      out += where + ": known fault no longer found (mended? remove its entry): " + std::string(1, k.check) + " " +
             k.control + " (" + k.owner + ": " + k.what + ")\n";
  }
  return out;
}

const SweepScreen* findSweepScreen(const std::string& name) {
  for (const SweepScreen& screen : sweepScreens())
    if (screen.name == name) return &screen;
  return nullptr;
}

namespace {

// One game: the row's road, its screen opened; then the screen swept and
// left (`panel` null), or that panel of it opened, swept and left. Each
// panel gets a game of its own, so a panel that cannot be left keeps no
// other one from its screen.
void playRow(const SweepScreen& row, const SweepPanel* panel, const SweepFolders& folders, SweepPictures* pictures,
             SweepOutcome& outcome, std::string& notes, std::string& found, std::string& differences,
             std::string& trouble) {
  std::string text = row.road.empty() ? row.setup + "\n" + kBootToHub + row.steps : row.setup + "\n" + row.road;
  text += std::string("\n") + kRoadDone + "\n";
  bool roadDone = false;
  const std::string where = panel ? row.name + " > " + panel->name : row.name;
  ScenarioHost host;
  host.treeFolder = folders.treeFolder;
  host.pictureDir = folders.pictureFolder.empty() ? folders.treeFolder : folders.pictureFolder;
  if (folders.log) host.configure = [&folders](FlowDriver::Options& options) { options.log = folders.log; };
  host.stepPassed = [&roadDone](const std::string& line, FlowDriver&) {
    if (line == kRoadDone) roadDone = true;
  };
  host.finished = [&](FlowDriver& flow) {
    if (!roadDone) return;
    std::vector<SweepFault> faults;
    if (row.caller) {
      row.caller(flow);
      settle(flow);
    }
    // The screen below: what a finger reaches there before the opening.
    const std::set<std::string> servedBelow = servedControls(flow, {running()});
    const Below beforeOpening = below(flow);
    unsigned int firstNewId = 0;
    std::vector<engine::Node*> roots = openScreen(flow, row, &firstNewId);
    if (roots.empty()) {
      faults.push_back({'c', row.name,
                        "opening it showed nothing new on screen" +
                            (flow.error().empty() ? std::string() : " (" + flow.error() + ")")});
    } else if (!panel) {
      Held held;
      retainAll(held, roots);
      paintTop(flow, pictures, firstNewId, row.open ? &beforeOpening : nullptr,
               "Sweep/" + row.name + ": " + (row.road.empty() ? "opened as its caller opens it" : "its road played"));
      const SweepResult swept = sweepPanel(flow, roots, row.decorations);
      outcome.controls += swept.controls;
      faults.insert(faults.end(), swept.faults.begin(), swept.faults.end());
      notes += where + ": " + counts(swept) + "\n";
      leave(flow, row.name, roots, row.out, servedBelow, faults, notes);
    } else {
      Held held;
      retainAll(held, roots);
      const std::set<std::string> servedScreen = servedControls(flow, {running()});
      Snapshot underPanel;
      underPanel.take();
      const unsigned int beforeOpener = nextObjectId();
      const Below underOpener = below(flow);
      if (!act(flow, panel->opener)) {
        faults.push_back({'b', panel->opener, "cannot be tapped to open " + panel->name + ": " + flow.error()});
      } else {
        settle(flow);
        const std::vector<engine::Node*> panelRoots = appeared(underPanel);
        if (panelRoots.empty()) {
          faults.push_back({'c', panel->opener, "opened nothing new on screen"});
        } else {
          Held panelHeld;
          retainAll(panelHeld, panelRoots);
          paintTop(flow, pictures, running() == underPanel.scene ? beforeOpener : nextObjectId(), &underOpener,
                   "Sweep/" + row.name + " > " + panel->name + ": tap " + panel->opener);
          const SweepResult p = sweepPanel(flow, panelRoots, panel->decorations);
          outcome.controls += p.controls;
          ++outcome.panels;
          faults.insert(faults.end(), p.faults.begin(), p.faults.end());
          notes += where + ": " + counts(p) + "\n";
          leave(flow, panel->name, panelRoots, panel->out, servedScreen, faults, notes);
        }
      }
    }
    for (const SweepFault& f : faults) found += where + ": " + f.line() + "\n";
    differences += compareFaults(where, faults, panel ? panel->known : row.known);
  };
  const ScenarioResult result = runScenario("sweep_" + row.name, text, host);
  if (!roadDone) {
    trouble += where + ": the road to the screen failed:\n" + result.message + "\n";
    return;
  }
  // A picture the package lacks is the package check's, not the sweep's.
  if (!result.passed) notes += "note: " + result.message.substr(0, result.message.find('\n')) + "\n";
}

}  // namespace

SweepOutcome runSweep(const SweepScreen& row, const SweepFolders& folders) {
  SweepOutcome outcome;
  std::string notes, found, differences, trouble;
  SweepPictures pictures;
  if (folders.paint) pictures.folder = folders.pictureFolder;
  if (!pictures.folder.empty() && pictures.folder.back() != '/') pictures.folder += '/';
  // The folder holds this run's pictures only (nothing else of it goes:
  // the folder may be one the command line named).
  std::error_code ec;
  if (!pictures.folder.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(pictures.folder, ec)) {
      const std::string name = entry.path().filename().string();
      bool panel = false;
      int screen = 0;
      std::string word;
      if (name == kStepsFileName || parsePictureName(name, &panel, &screen, &word))
        std::filesystem::remove(entry.path(), ec);
    }
    std::filesystem::create_directories(pictures.folder, ec);
  }
  SweepPictures* painting = pictures.folder.empty() ? nullptr : &pictures;
  playRow(row, nullptr, folders, painting, outcome, notes, found, differences, trouble);
  for (const SweepPanel& panel : row.panels)
    playRow(row, &panel, folders, painting, outcome, notes, found, differences, trouble);
  outcome.report =
      notes + (found.empty() ? std::string("no faults found\n") : "faults found:\n" + found) + trouble + differences;
  outcome.passed = differences.empty() && trouble.empty();
  outcome.pictures = pictures.files;
  if (painting) {
    std::ofstream steps(pictures.folder + kStepsFileName, std::ios::binary);
    steps << stepsFileText(pictures.files, pictures.steps, outcome.passed, "Sweep/" + row.name);
  }
  return outcome;
}
