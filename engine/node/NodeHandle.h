// A weak handle to a node, for reply handlers and timers that may outlive
// the screen that set them up: capture the handle, not the raw pointer, and
// ask it for the node when the callback runs. It owns nothing and keeps the
// node alive no longer than its parent and the pool do. get() gives the node
// only while it lives and is in the running scene's tree (between its
// onEnter and onExit), so a layer that has left the scene is never touched
// even while something else still holds it; alive() gives it while it lives
// at all. Game thread only; copyable.
#pragma once

#include <memory>
#include <utility>

#include "node/Node.h"

namespace engine {

template <class T>
class NodeHandle {
public:
  NodeHandle() = default;
  NodeHandle(T* node) : m_node(node), m_life(node ? node->lifeToken() : nullptr) {}

  // The node while it lives, in a scene or not; else null.
  T* alive() const { return m_life && *m_life ? m_node : nullptr; }
  // The node while it lives and is in the running scene's tree; else null.
  T* get() const {
    T* node = alive();
    return node && node->isRunning() ? node : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = NodeHandle(); }

private:
  T* m_node = nullptr;
  std::shared_ptr<const bool> m_life;
};

// Wraps a callback so that it runs with the node as its first argument only
// while the node is in the running scene; otherwise the call does nothing.
//   request(..., ifInScene(this, [](MyLayer* self, const Reply& r) {...}));
template <class T, class F>
auto ifInScene(T* node, F fn) {
  return [handle = NodeHandle<T>(node), fn = std::move(fn)](auto&&... args) {
    if (T* n = handle.get()) fn(n, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace engine
