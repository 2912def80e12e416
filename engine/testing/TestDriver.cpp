#include "testing/TestDriver.h"

#include <cstdio>
#include <typeinfo>

#include "actions/ActionManager.h"
#include "base/FileUtils.h"
#include "base/NotificationCenter.h"
#include "base/Object.h"
#include "base/UserDefault.h"
#include "director/Director.h"
#include "director/View.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"
#include "director/MediaReset.h"
#include "touch/KeypadDispatcher.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

namespace engine {

TestDriver::TestDriver() { start(Options()); }
TestDriver::TestDriver(const Options& options) { start(options); }

void TestDriver::start(const Options& o) {
  resetMediaState();
  Director::reset();
  AutoreleasePool::clear();
  FileUtils::configure(o.packageRoot, o.writablePath);
  UserDefault::purgeSharedUserDefault();
  NotificationCenter::purgeNotificationCenter();
  m_clock = std::make_shared<ManualClock>(o.clockNanos);
  Clock::install(m_clock);
  View* view = director()->getOpenGLView();
  view->setFrameSize(o.frameSize.width, o.frameSize.height);
  if (o.designSize.width > 0 && o.designSize.height > 0)
    view->setDesignResolutionSize(o.designSize.width, o.designSize.height, kResolutionExactFit);
}

TestDriver::~TestDriver() {
  for (auto& kv : m_touches) kv.second->release();
  m_touches.clear();
  resetMediaState();
  Director::reset();
  AutoreleasePool::clear();
  UserDefault::purgeSharedUserDefault();
  NotificationCenter::purgeNotificationCenter();
  Clock::install(nullptr);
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

bool TestDriver::pressBack() { return director()->getKeypadDispatcher()->dispatchKeypad(kKeyBack); }

Node* TestDriver::findByTag(Node* root, int tag) {
  if (!root) return nullptr;
  if (root->getTag() == tag) return root;
  for (Node* c : root->getChildren())
    if (Node* n = findByTag(c, tag)) return n;
  return nullptr;
}

std::vector<Action*> TestDriver::runningActions(Node* node) {
  return Director::sharedDirector()->getActionManager()->actionsOfTarget(node);
}

namespace {
void dump(Node* n, int depth, std::string* out) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%*s%s tag=%d pos=(%g,%g) %s\n", depth * 2, "", typeid(*n).name(),
                n->getTag(), static_cast<double>(n->getPositionX()),
                static_cast<double>(n->getPositionY()), n->isVisible() ? "visible" : "hidden");
  *out += buf;
  for (Node* c : n->getChildren()) dump(c, depth + 1, out);
}
}  // namespace

std::string TestDriver::dumpTree(Node* root) {
  std::string out;
  if (root) dump(root, 0, &out);
  return out;
}

}  // namespace engine
