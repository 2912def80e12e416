/*
 * Runs the engine one frame at a time from a process state that is put back to its start at both
 * ends of a driver's life. Construction clears the shared state, seeds the random numbers, roots
 * the file utilities, installs a manual clock and then sizes the shared view; the destructor
 * clears again before it removes the scratch folder. Each frame moves the clock first and then
 * runs the director's loop. A touch stays in a map, with the reference its creation gave it, from
 * its begin to its end or cancel.
 */
#include "testing/TestDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include "actions/ActionManager.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/Object.h"
#include "base/Random.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "director/View.h"
#include "menu/MenuItem.h"
#include "node/Node.h"
#include "platform/Application.h"
#include "platform/RendererBridge.h"
#include "render/DrawLog.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"
#include "director/MediaReset.h"
#include "touch/KeypadDispatcher.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

namespace engine {

namespace {
// A new folder below the system's temporary directory, with '/'.
std::string makeDriverScratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-driver-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so the string must be writable and
  // afterwards holds the real folder.
  if (!::mkdtemp(&pattern[0])) throw std::runtime_error("test driver: cannot make a scratch folder");
  return pattern + "/";
}
}  // namespace

TestDriver::TestDriver() { start(Options()); }
TestDriver::TestDriver(const Options& options) { start(options); }

void TestDriver::resetProcessState() {
  resetMediaState();
  DrawLog::shared()->reset();
  Director::reset();
  // Comes after the director's reset, so anything that teardown puts in the pool is dropped too.
  AutoreleasePool::clear();
  View::purgeSharedOpenGLView();
  UserDefault::purgeSharedUserDefault();
  NotificationCenter::purgeNotificationCenter();
  clearMessageBoxes();
  MenuItem::resetProcessState();
  Node::setNodeEventSink(nullptr);
  RendererBridge::purgeShared();
}

void TestDriver::start(const Options& o) {
  resetProcessState();
  seedRandom48(o.randomSeed);
  // m_scratch stays empty for a named path, which keeps the destructor from deleting a caller's
  // folder.
  if (o.writablePath.empty()) m_scratch = makeDriverScratch();
  m_writable = o.writablePath.empty() ? m_scratch : o.writablePath;
  FileUtils::configure(o.packageRoot, m_writable);
  // Read back so that writablePath() reports the form the file utilities use, not the text passed
  // in.
  m_writable = FileUtils::sharedFileUtils()->getWritablePath();
  m_clock = std::make_shared<ManualClock>(o.clockNanos);
  Clock::install(m_clock);
  View* view = View::sharedOpenGLView();
  view->setFrameSize(o.frameSize.width, o.frameSize.height);
  // Both sides must be positive; 960 x 0 leaves the design size unset.
  if (o.designSize.width > 0 && o.designSize.height > 0)
    view->setDesignResolutionSize(o.designSize.width, o.designSize.height, kResolutionExactFit);
  if (o.attachView) director()->setOpenGLView(view);
}

TestDriver::~TestDriver() {
  for (auto& kv : m_touches) kv.second->release();
  m_touches.clear();
  resetProcessState();
  seedRandom48(0);
  Clock::install(nullptr);
  if (!m_scratch.empty()) {
    std::error_code ec;
    // The error_code overload reports a failed removal in ec; an exception leaving a destructor
    // would end the process.
    std::filesystem::remove_all(m_scratch, ec);
  }
}

Director* TestDriver::director() const { return Director::sharedDirector(); }
Scheduler* TestDriver::scheduler() const { return director()->getScheduler(); }
Scene* TestDriver::runningScene() const { return director()->getRunningScene(); }

void TestDriver::frame(float dt) {
  m_clock->advanceSeconds(dt);
  director()->mainLoop(dt);
}

void TestDriver::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

void TestDriver::runFor(float seconds, float dt) {
  // The threshold absorbs the rounding left by repeated subtraction, which could otherwise add a
  // tiny extra frame. runFor(1, 0.4) steps 0.4, 0.4 and 0.2. dt must be positive for the loop to
  // end.
  while (seconds > 1e-6f) {
    float step = seconds < dt ? seconds : dt;
    frame(step);
    seconds -= step;
  }
}

int TestDriver::touchBegin(const Point& p) {
  int id = m_nextTouchId++;
  Touch* t = new Touch(id, p);
  m_touches[id] = t;
  director()->getTouchDispatcher()->touchesBegan({t}, nullptr);
  return id;
}

void TestDriver::touchMove(int id, const Point& p) {
  auto it = m_touches.find(id);
  if (it == m_touches.end()) return;
  it->second->moveTo(p);
  director()->getTouchDispatcher()->touchesMoved({it->second}, nullptr);
}

Touch* TestDriver::takeTouch(int id) {
  auto it = m_touches.find(id);
  if (it == m_touches.end()) return nullptr;
  Touch* t = it->second;
  // Erased before the caller dispatches, so a handler that ends the same id again finds nothing
  // and the touch is released once.
  m_touches.erase(it);
  return t;
}

void TestDriver::touchEnd(int id) {
  Touch* t = takeTouch(id);
  if (!t) return;
  director()->getTouchDispatcher()->touchesEnded({t}, nullptr);
  t->release();
}

void TestDriver::touchCancel(int id) {
  Touch* t = takeTouch(id);
  if (!t) return;
  director()->getTouchDispatcher()->touchesCancelled({t}, nullptr);
  t->release();
}

void TestDriver::tap(const Point& p) { touchEnd(touchBegin(p)); }

void TestDriver::tapMiddleOf(const Node* node) {
  const Size size = node->getContentSize();
  tap(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

bool TestDriver::pressBack() { return director()->getKeypadDispatcher()->dispatchKeypad(kKeyBack); }

Node* TestDriver::findByTag(Node* root, int tag) {
  if (!root) return nullptr;
  // Depth first, parent before children: with duplicate tags the first match in that order wins.
  if (root->getTag() == tag) return root;
  for (Node* c : root->getChildren())
    if (Node* n = findByTag(c, tag)) return n;
  return nullptr;
}

std::vector<Action*> TestDriver::runningActions(Node* node) {
  return Director::sharedDirector()->getActionManager()->actionsOfTarget(node);
}

}  // namespace engine
