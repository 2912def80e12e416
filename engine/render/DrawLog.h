// The draw log: what the headless renderer would have drawn, in order. Every
// drawing node's draw() opens an entry (node, class, tag, shader key, target,
// viewport) and closes it; uniforms set on a shader program and textures
// bound to texture units while an entry is open are recorded in it, so tests
// can read back what draw callbacks set. Render textures push their id as the
// target between begin() and end() (0 is the screen). Changes of GL state
// outside any draw (context re-creation steps, the statistics switch) are
// kept as a separate list of state events.
//
// The log keeps at most `capacity` entries (20000 by default; the oldest
// half is dropped when it is full) so a long-running game does not grow
// without bound, and can be switched off. Drawing writes compact records
// (a 2D model-view as its six numbers; the frame, target and viewport once
// per change; each string once per block however often it is drawn) into
// blocks of a thousand, each with its own byte and value storage that is
// kept when a dropped block is reused: a draw writes one small record into
// memory written in order, allocates nothing once the log has filled, and
// does not scatter writes over a log of megabytes (which would evict the
// scene from the caches, all the more when other processes share them).
// The DrawEntry views readers get are built from the records when the log
// is read, and kept from one read to the next, so reading every frame costs
// only the entries drawn since. Game thread only; shared() is a thin
// accessor over one instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "render/DrawText.h"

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
  static DrawLog* shared() {
    static DrawLog log;
    return &log;
  }
  DrawLog();
  ~DrawLog();
  DrawLog(const DrawLog&) = delete;
  DrawLog& operator=(const DrawLog&) = delete;

  // Opens an entry for `node`; uniforms and texture bindings go to it until
  // endDraw() or the next beginDraw(). The strings are copied.
  void beginDraw(const Node* node, const DrawText& type, const DrawText& shader, const DrawText& detail = {});
  void endDraw() { m_open = false; }
  // Off: beginDraw records nothing.
  void setEnabled(bool on) { m_enabled = on; }
  bool isEnabled() const { return m_enabled; }
  // The open entry as recorded so far (a copy, valid until the next call),
  // or null.
  const DrawEntry* openEntry() const;
  void recordUniform(std::string_view name, const float* values, size_t count);
  void recordUniform(std::string_view name, const std::vector<float>& values) {
    recordUniform(name, values.data(), values.size());
  }
  void recordTextureBinding(unsigned int unit, const Texture2D* texture);

  // The viewport entries record; the director sets the view's at every
  // frame, render textures their own while they draw.
  void setViewport(const Rect& r) {
    if (std::memcmp(&r, &m_viewport, sizeof r) != 0) ++m_contextStamp;
    m_viewport = r;
  }
  const Rect& viewport() const { return m_viewport; }

  // GL state events in order ("reloadDefaultShaders", "displayStats on", ...);
  // recorded even while drawing is switched off.
  void recordStateEvent(const std::string& event) { m_stateEvents.push_back(event); }
  const std::vector<std::string>& stateEvents() const { return m_stateEvents; }

  void pushTarget(int id) {
    m_targets.push_back(id);
    ++m_contextStamp;
  }
  void popTarget() {
    if (!m_targets.empty()) m_targets.pop_back();
    ++m_contextStamp;
  }
  int currentTarget() const { return m_targets.empty() ? 0 : m_targets.back(); }

  // Oldest first. The reference stays valid until the next beginDraw or
  // clear; the open entry shows what it had recorded when last read.
  const std::vector<DrawEntry>& entries() const;
  // Entries of one node, in order (pointer comparison).
  std::vector<const DrawEntry*> entriesFor(const Node* node) const;
  std::vector<const DrawEntry*> entriesForTarget(int target) const;
  // Drops the entries and state events (settings stay).
  void clear();
  void setCapacity(size_t n) { m_capacity = n < 2 ? 2 : n; }
  size_t capacity() const { return m_capacity; }
  // Back to a fresh log: cleared (its memory freed), enabled, default
  // capacity, no target.
  void reset();

private:
  struct Block;
  struct Record;
  // The block of the record `i` places after the oldest kept one, and the
  // record's index in it.
  const Block& blockOf(size_t i, size_t* index) const;
  DrawEntry materialize(const Block& b, size_t index) const;
  // Brings m_view up to the records: drops views of dropped records and
  // adds those of records drawn since the last read.
  void syncView() const;
  void drop(size_t n);
  // Drops the oldest half when the log is full and starts a block when the
  // last one is: the block the next record goes to.
  [[gnu::noinline]] Block& roomForDraw();
  // The id of `s` among the block's strings of `kind`, stored there unless
  // it already is (see DrawTextSlot and m_slots).
  uint32_t intern(Block& b, int kind, const DrawText& s);
  // Stores `text` as a new string of the block; its id.
  uint32_t store(Block& b, int kind, std::string_view text);
  static uint64_t newBlockSerial();

  static constexpr size_t kDefaultCapacity = 20000;
  // Blocks in order, oldest first; the first m_skip records of the first
  // block are dropped ones. Every block but the last is full.
  std::deque<std::unique_ptr<Block>> m_blocks;
  std::vector<std::unique_ptr<Block>> m_spare;  // dropped blocks, storage kept
  size_t m_skip = 0;
  size_t m_count = 0;                // kept records
  unsigned long long m_dropped = 0;  // records dropped since construction: the first kept one's number
  // Views of records m_viewFirst.. in order; the last one may be of the
  // open record as it was when read (m_viewOfOpen), and is built again.
  mutable std::vector<DrawEntry> m_view;
  mutable unsigned long long m_viewFirst = 0;
  mutable bool m_viewOfOpen = false;
  mutable DrawEntry m_openView;
  // Where each kind of string without an owner's slot was stored last
  // (most draws name the same strings as many before them), keyed by the
  // caller's pointer. A slot counts only for the block it was filled in,
  // and only if the bytes still match, so a string changed in place, or
  // another one at a freed string's address, is stored anew. A miss only
  // costs a copy.
  struct Slot {
    uint64_t key = 0;    // the caller's pointer (compared only, never read)
    uint64_t block = 0;  // Block::serial
    uint32_t id = 0;
  };
  static constexpr int kStringKinds = DrawTextSlot::kTables;
  static constexpr int kSlotBits = 7;
  Slot m_slots[kStringKinds][size_t{1} << kSlotBits];
  std::vector<int> m_targets;
  std::vector<std::string> m_stateEvents;
  Rect m_viewport;
  // Changes whenever the target or the viewport may have: a draw records
  // its context anew only when this or the frame differs from the last.
  uint64_t m_contextStamp = 0;
  size_t m_capacity = kDefaultCapacity;
  bool m_open = false;
  bool m_enabled = true;
};

}  // namespace engine
