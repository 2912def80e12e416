/*
 * Turns the view's touch reports into Touch objects and dispatches them through the director, and
 * runs one director frame per call. The table of touches that are down ties the calls together: a
 * begin adds a retained touch, moves look it up, and an end or cancel takes it out, dispatches it
 * and then releases it. Dispatching comes after the table is updated, so handlers that ask for
 * touchCount() see the new state.
 */
#include "platform/RendererBridge.h"

#include <map>
#include <memory>

#include "base/Clock.h"
#include "director/Director.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"

namespace engine {

namespace {
std::unique_ptr<RendererBridge>& instance() {
  static std::unique_ptr<RendererBridge> b;
  return b;
}
TouchDispatcher* dispatcher() { return Director::sharedDirector()->getTouchDispatcher(); }

// The touches of `touches` named by `ids`, in order, each moved to its view;
// ids not down are skipped. With `forget` each also leaves `touches`, and the
// reference the table held passes to the caller (an id given twice is then
// taken once).
TouchSet moveKnownTouches(std::map<int, Touch*>& touches, const int* ids, const Point* views, size_t count,
                          bool forget) {
  TouchSet set;
  for (size_t i = 0; i < count; ++i) {
    auto it = touches.find(ids[i]);
    if (it == touches.end()) continue;
    it->second->moveToInView(views[i]);
    set.push_back(it->second);
    if (forget) touches.erase(it);
  }
  return set;
}
}  // namespace

RendererBridge* RendererBridge::shared() {
  if (!instance()) instance().reset(new RendererBridge);
  return instance().get();
}

void RendererBridge::purgeShared() { instance().reset(); }

RendererBridge::~RendererBridge() {
  // Only gives the references back: touches still down get no cancel event here.
  for (auto& kv : m_touches) kv.second->release();
}

void RendererBridge::frame() {
  int64_t now = Clock::nowNanoseconds();
  float dt = 0;
  // Subtracts as integers and divides as double, narrowing last, so a large clock reading costs no
  // precision: 250000000 ns gives 0.25.
  if (m_framed && now > m_lastFrameNanos) dt = static_cast<float>(static_cast<double>(now - m_lastFrameNanos) / 1e9);
  // Stored even when the clock went back, so the next frame is measured from the new reading.
  m_lastFrameNanos = now;
  m_framed = true;
  Director::sharedDirector()->mainLoop(dt);
}

void RendererBridge::touchBegin(int id, const Point& view) {
  auto it = m_touches.find(id);
  if (it != m_touches.end()) {
    Touch* stale = it->second;
    m_touches.erase(it);
    dispatcher()->touchesCancelled({stale}, nullptr);
    // The table's reference is given up only after the dispatch, which still uses the touch.
    stale->release();
  }
  Touch* t = Touch::createInView(id, view);
  t->retain();
  m_touches[id] = t;
  dispatcher()->touchesBegan({t}, nullptr);
}

void RendererBridge::touchEnd(int id, const Point& view) {
  auto it = m_touches.find(id);
  if (it == m_touches.end()) return;
  Touch* t = it->second;
  m_touches.erase(it);
  t->moveToInView(view);
  dispatcher()->touchesEnded({t}, nullptr);
  t->release();
}

void RendererBridge::touchesMove(const int* ids, const Point* views, size_t count) {
  TouchSet set = moveKnownTouches(m_touches, ids, views, count, false);
  if (!set.empty()) dispatcher()->touchesMoved(set, nullptr);
}

void RendererBridge::touchesCancel(const int* ids, const Point* views, size_t count) {
  TouchSet set = moveKnownTouches(m_touches, ids, views, count, true);
  // With no known id there is nothing to dispatch or release.
  if (set.empty()) return;
  dispatcher()->touchesCancelled(set, nullptr);
  for (Touch* t : set) t->release();
}

}  // namespace engine
