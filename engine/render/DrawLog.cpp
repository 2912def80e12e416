#include "render/DrawLog.h"

#include <algorithm>

#include "director/Director.h"
#include "node/Node.h"
#include "sprite/Texture2D.h"

namespace engine {

const std::vector<float>* DrawEntry::uniform(const std::string& name) const {
  for (auto it = uniforms.rbegin(); it != uniforms.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

DrawLog* DrawLog::shared() {
  static DrawLog log;
  return &log;
}

DrawEntry& DrawLog::beginDraw(const Node* node, const std::string& type, const std::string& shader,
                              const std::string& detail) {
  if (!m_enabled) {
    m_open = false;
    m_scratch = DrawEntry();
    return m_scratch;
  }
  if (m_count >= m_capacity) {
    // The oldest half goes; its places are written next.
    const size_t dropped = m_count / 2;
    m_first = (m_first + dropped) % m_entries.size();
    m_count -= dropped;
  }
  if (m_count == m_entries.size()) {
    inOrder();
    m_entries.emplace_back();
    m_openSlot = m_entries.size() - 1;
  } else {
    m_openSlot = (m_first + m_count) % m_entries.size();
  }
  ++m_count;
  DrawEntry& e = m_entries[m_openSlot];
  // Assigned field by field so a reused place keeps its string storage.
  e.node = node;
  e.type.assign(type);
  e.shader.assign(shader);
  e.detail.assign(detail);
  e.uniforms.clear();
  e.textures.clear();
  e.target = currentTarget();
  e.viewport = m_viewport;
  e.frame = Director::sharedDirector()->getTotalFrames();
  e.tag = node ? node->getTag() : 0;
  e.visible = node ? node->isEffectivelyVisible() : true;
  e.modelView = node ? node->getModelViewMatrix() : Mat4();
  m_open = true;
  return e;
}

void DrawLog::inOrder() const {
  if (m_first == 0 && m_count == m_entries.size()) return;
  const size_t size = m_entries.size();
  const size_t openLogical = (m_openSlot + size - m_first) % size;
  std::rotate(m_entries.begin(), m_entries.begin() + static_cast<long>(m_first), m_entries.end());
  m_entries.resize(m_count);
  m_first = 0;
  m_openSlot = openLogical;
}

void DrawLog::recordUniform(const std::string& name, std::vector<float> values) {
  if (DrawEntry* e = openEntry()) e->uniforms.emplace_back(name, std::move(values));
}

void DrawLog::recordTextureBinding(unsigned int unit, const Texture2D* texture) {
  if (DrawEntry* e = openEntry()) e->textures.push_back(TextureBinding{unit, texture, texture ? texture->getFile() : ""});
}

std::vector<const DrawEntry*> DrawLog::entriesFor(const Node* node) const {
  inOrder();
  std::vector<const DrawEntry*> out;
  for (const auto& e : m_entries)
    if (e.node == node) out.push_back(&e);
  return out;
}

std::vector<const DrawEntry*> DrawLog::entriesForTarget(int target) const {
  inOrder();
  std::vector<const DrawEntry*> out;
  for (const auto& e : m_entries)
    if (e.target == target) out.push_back(&e);
  return out;
}

void DrawLog::clear() {
  m_entries.clear();
  m_first = 0;
  m_count = 0;
  m_stateEvents.clear();
  m_open = false;
}

void DrawLog::reset() {
  clear();
  m_targets.clear();
  m_viewport = Rect();
  m_capacity = kDefaultCapacity;
  m_enabled = true;
}

}  // namespace engine
