// What the platform's renderer drives, behind the JNI entry points of the
// engine's Java renderer class (JavaRenderer.h): one frame per call, with
// the time since the previous frame read from the engine clock, and the
// touches the view reports (ids and view coordinates: frame pixels, y down)
// turned into Touch objects dispatched through the director.
//
// Touches: a touch is held (retained) from its begin to its end or cancel;
// a begin for an id that is still down cancels the earlier touch first, so
// its claimant hears of it; moves, ends and cancels of ids that are not down
// are ignored. Game (GL) thread only. shared() is a thin accessor over one
// instance; the test driver drops it with purgeShared().
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "base/Geometry.h"

namespace engine {

class Touch;

class RendererBridge {
public:
  static RendererBridge* shared();
  static void purgeShared();

  RendererBridge() = default;
  ~RendererBridge();
  RendererBridge(const RendererBridge&) = delete;
  RendererBridge& operator=(const RendererBridge&) = delete;

  // One director frame. Its delta is the clock's time since the previous
  // frame in seconds: 0 for the first frame and when the clock went back.
  void frame();

  void touchBegin(int id, const Point& view);
  void touchEnd(int id, const Point& view);
  // Parallel lists of `count` ids and view points, one dispatch for all.
  void touchesMove(const int* ids, const Point* views, size_t count);
  void touchesCancel(const int* ids, const Point* views, size_t count);

  // Touches that are down.
  size_t touchCount() const { return m_touches.size(); }

private:
  std::map<int, Touch*> m_touches;  // retained
  int64_t m_lastFrameNanos = 0;
  bool m_framed = false;
};

}  // namespace engine
