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
// game does not grow without bound, and can be switched off. Game thread
// only; shared() is a thin accessor over one instance.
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
  DrawEntry* openEntry() { return m_open && !m_entries.empty() ? &m_entries.back() : nullptr; }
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

  const std::vector<DrawEntry>& entries() const { return m_entries; }
  // Entries of one node, in order (pointer comparison).
  std::vector<const DrawEntry*> entriesFor(const Node* node) const;
  std::vector<const DrawEntry*> entriesForTarget(int target) const;
  // Drops the entries and state events (settings stay).
  void clear();
  void setCapacity(size_t n) { m_capacity = n < 2 ? 2 : n; }
  size_t capacity() const { return m_capacity; }
  // Back to a fresh log: cleared, enabled, default capacity, no target.
  void reset();

private:
  std::vector<DrawEntry> m_entries;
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
