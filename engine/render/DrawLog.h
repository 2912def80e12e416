// The draw log: what the headless renderer would have drawn, in order. Every
// drawing node's draw() opens an entry (node, class, tag, shader key, target,
// viewport) and closes it; uniforms set on a shader program and textures
// bound to texture units while an entry is open are recorded in it, so tests
// can read back what draw callbacks set. Render textures push their id as the
// target between begin() and end() (0 is the screen). Changes of GL state
// outside any draw (context re-creation steps, the statistics switch) are
// kept as a separate list of state events.
//
// The log keeps at most `capacity` entries (20000 by default, a few
// megabytes; the oldest half is dropped when it is full) so a long-running
// game does not grow without bound, and can be switched off. A full log
// records into the places of the entries it dropped, reusing their storage,
// so drawing does not allocate for every entry once the log is full; the
// readers see the entries in order all the same. Game thread only; shared()
// is a thin accessor over one instance.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class Node;
class Texture2D;

// A texture bound to a texture unit during a draw.
struct TextureBinding {
  unsigned int unit = 0;
  const Texture2D* texture = nullptr;  // not owned
  std::string file;                    // the texture's file ("" for a render texture's)
};

struct DrawEntry {
  const Node* node = nullptr;  // not owned; may be gone by the time it is read
  std::string type;            // "Sprite", "LabelTTF", "Scale9Sprite", ...
  int tag = 0;
  std::string shader;  // key of the program drawn with, "" for none
  int target = 0;      // 0 screen, else the render texture's id
  unsigned long frame = 0;
  bool visible = true;  // the node and its ancestors, when drawn
  Mat4 modelView;
  std::string detail;  // per type: a label's text, a texture's file
  std::vector<std::pair<std::string, std::vector<float>>> uniforms;
  std::vector<TextureBinding> textures;
  // The viewport (frame pixels, origin bottom left) in force when drawn.
  Rect viewport;
  // Last values set for the uniform, or null.
  const std::vector<float>* uniform(const std::string& name) const;
};

class DrawLog {
public:
  static DrawLog* shared();

  // Opens an entry for `node`; uniforms go to it until endDraw().
  DrawEntry& beginDraw(const Node* node, const std::string& type, const std::string& shader,
                       const std::string& detail = "");
  void endDraw() { m_open = false; }
  // Off: beginDraw records nothing (it still returns a scratch entry).
  void setEnabled(bool on) { m_enabled = on; }
  bool isEnabled() const { return m_enabled; }
  // The open entry, or null.
  DrawEntry* openEntry() { return m_open ? &m_entries[m_openSlot] : nullptr; }
  void recordUniform(const std::string& name, std::vector<float> values);
  void recordTextureBinding(unsigned int unit, const Texture2D* texture);

  // The viewport entries record; the director sets the view's at every
  // frame, render textures their own while they draw.
  void setViewport(const Rect& r) { m_viewport = r; }
  const Rect& viewport() const { return m_viewport; }

  // GL state events in order ("reloadDefaultShaders", "displayStats on", ...);
  // recorded even while drawing is switched off.
  void recordStateEvent(const std::string& event) { m_stateEvents.push_back(event); }
  const std::vector<std::string>& stateEvents() const { return m_stateEvents; }

  void pushTarget(int id) { m_targets.push_back(id); }
  void popTarget() {
    if (!m_targets.empty()) m_targets.pop_back();
  }
  int currentTarget() const { return m_targets.empty() ? 0 : m_targets.back(); }

  // Oldest first. The reference stays valid until the next beginDraw.
  const std::vector<DrawEntry>& entries() const {
    inOrder();
    return m_entries;
  }
  // Entries of one node, in order (pointer comparison).
  std::vector<const DrawEntry*> entriesFor(const Node* node) const;
  std::vector<const DrawEntry*> entriesForTarget(int target) const;
  // Drops the entries and state events (settings stay).
  void clear();
  void setCapacity(size_t n) {
    inOrder();
    m_capacity = n < 2 ? 2 : n;
  }
  size_t capacity() const { return m_capacity; }
  // Back to a fresh log: cleared, enabled, default capacity, no target.
  void reset();

private:
  // Brings the kept entries to the front of m_entries in order and drops the
  // places of dropped ones; mutable state, the order seen does not change.
  void inOrder() const;

  // The kept entries are m_entries[(m_first + i) % m_entries.size()] for
  // i < m_count; the other places hold dropped entries whose storage is
  // reused. When m_first is 0 and m_count is the size, they are in order.
  mutable std::vector<DrawEntry> m_entries;
  mutable size_t m_first = 0;
  size_t m_count = 0;
  mutable size_t m_openSlot = 0;  // the open entry's place, while m_open
  std::vector<int> m_targets;
  static constexpr size_t kDefaultCapacity = 20000;
  std::vector<std::string> m_stateEvents;
  Rect m_viewport;
  size_t m_capacity = kDefaultCapacity;
  bool m_open = false;
  bool m_enabled = true;
  DrawEntry m_scratch;
};

}  // namespace engine
