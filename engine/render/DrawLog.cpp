#include "render/DrawLog.h"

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
  if (m_entries.size() >= m_capacity)
    m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<long>(m_entries.size() / 2));
  DrawEntry e;
  e.node = node;
  e.type = type;
  e.shader = shader;
  e.detail = detail;
  e.target = currentTarget();
  e.viewport = m_viewport;
  e.frame = Director::sharedDirector()->getTotalFrames();
  if (node) {
    e.tag = node->getTag();
    e.visible = node->isEffectivelyVisible();
    e.modelView = node->getModelViewMatrix();
  }
  m_entries.push_back(std::move(e));
  m_open = true;
  return m_entries.back();
}

void DrawLog::recordUniform(const std::string& name, std::vector<float> values) {
  if (DrawEntry* e = openEntry()) e->uniforms.emplace_back(name, std::move(values));
}

void DrawLog::recordTextureBinding(unsigned int unit, const Texture2D* texture) {
  if (DrawEntry* e = openEntry()) e->textures.push_back(TextureBinding{unit, texture, texture ? texture->getFile() : ""});
}

std::vector<const DrawEntry*> DrawLog::entriesFor(const Node* node) const {
  std::vector<const DrawEntry*> out;
  for (const auto& e : m_entries)
    if (e.node == node) out.push_back(&e);
  return out;
}

std::vector<const DrawEntry*> DrawLog::entriesForTarget(int target) const {
  std::vector<const DrawEntry*> out;
  for (const auto& e : m_entries)
    if (e.target == target) out.push_back(&e);
  return out;
}

void DrawLog::clear() {
  m_entries.clear();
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
