#include "render/DrawLog.h"

#include <algorithm>
#include <cstring>

#include "director/Director.h"
#include "node/Node.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// Records per block: small enough that a dropped half frees whole blocks
// for reuse, large enough that blocks are rarely changed.
constexpr size_t kBlockRecords = 256;
constexpr uint32_t kAffine = 0xFFFFFFFFu;  // Record::matrix: the six numbers are the matrix

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A model-view built from 2D transforms: only a, b, c, d, tx and ty differ
// from the identity (compared bit for bit, so -0 and NaN stay exact).
bool isAffine(const Mat4& m) {
  for (int i : {2, 3, 6, 7, 8, 9, 11, 14})
    if (!sameBits(m.m[i], 0.0f)) return false;
  return sameBits(m.m[10], 1.0f) && sameBits(m.m[15], 1.0f);
}
}  // namespace

// One draw as recorded. Strings are (offset, length) in the block's bytes;
// uniforms and textures are runs of the block's lists (a record's own come
// after every earlier record's, as only the newest record is open).
struct DrawLog::Record {
  float affine[6];  // a, b, c, d, tx, ty of the model-view when `matrix` is kAffine
  uint32_t matrix;  // else the index of the whole matrix in the block's list
  uint32_t viewport;  // index in the block's list
  const Node* node;
  unsigned long frame;
  int tag;
  int target;
  uint32_t chars;  // type, then shader, then detail
  uint32_t typeLength, shaderLength, detailLength;
  uint32_t firstUniform, uniformCount;
  uint32_t firstTexture, textureCount;
  bool visible;
};

struct DrawLog::Block {
  struct Uniform {
    uint32_t name, nameLength;
    uint32_t firstValue, valueCount;
  };
  struct Texture {
    unsigned int unit;
    const Texture2D* texture;
    uint32_t file, fileLength;
  };
  std::vector<Record> records;
  std::vector<Mat4> matrices;   // model-views that are not 2D
  std::vector<Rect> viewports;  // each different from the one before
  // The bytes of the block's strings: the first `used` are written; the
  // rest is storage kept for reuse.
  std::vector<char> chars;
  size_t used = 0;
  std::vector<Uniform> uniforms;
  std::vector<float> values;
  std::vector<Texture> textures;

  uint32_t append(std::string_view s) {
    const size_t at = used;
    if (at + s.size() > chars.size()) chars.resize(std::max(2 * chars.size(), at + s.size() + 4096));
    if (!s.empty()) std::memcpy(chars.data() + at, s.data(), s.size());
    used += s.size();
    return static_cast<uint32_t>(at);
  }
  std::string text(uint32_t at, uint32_t length) const { return std::string(chars.data() + at, length); }
  uint32_t viewport(const Rect& r) {
    if (viewports.empty() || std::memcmp(&viewports.back(), &r, sizeof r) != 0) viewports.push_back(r);
    return static_cast<uint32_t>(viewports.size() - 1);
  }
  void clear() {
    records.clear();
    matrices.clear();
    viewports.clear();
    used = 0;
    uniforms.clear();
    values.clear();
    textures.clear();
  }
};

const std::vector<float>* DrawEntry::uniform(const std::string& name) const {
  for (auto it = uniforms.rbegin(); it != uniforms.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

DrawLog* DrawLog::shared() {
  static DrawLog log;
  return &log;
}

DrawLog::DrawLog() = default;
DrawLog::~DrawLog() = default;

void DrawLog::drop(size_t n) {
  n = std::min(n, m_count);
  m_skip += n;
  m_count -= n;
  m_dropped += n;
  while (!m_blocks.empty() && m_skip > 0 && m_skip >= m_blocks.front()->records.size()) {
    m_skip -= m_blocks.front()->records.size();
    m_spare.push_back(std::move(m_blocks.front()));
    m_blocks.pop_front();
  }
}

void DrawLog::beginDraw(const Node* node, std::string_view type, std::string_view shader, std::string_view detail) {
  if (!m_enabled) {
    m_open = false;
    return;
  }
  // The oldest half goes.
  if (m_count >= m_capacity) drop(m_count / 2);
  if (m_blocks.empty() || m_blocks.back()->records.size() >= kBlockRecords) {
    if (m_spare.empty()) {
      m_blocks.push_back(std::make_unique<Block>());
      m_blocks.back()->records.reserve(kBlockRecords);
    } else {
      m_blocks.push_back(std::move(m_spare.back()));
      m_spare.pop_back();
      m_blocks.back()->clear();
    }
  }
  Block& b = *m_blocks.back();
  b.records.emplace_back();
  Record& r = b.records.back();
  r.chars = b.append(type);
  b.append(shader);
  b.append(detail);
  r.typeLength = static_cast<uint32_t>(type.size());
  r.shaderLength = static_cast<uint32_t>(shader.size());
  r.detailLength = static_cast<uint32_t>(detail.size());
  r.firstUniform = static_cast<uint32_t>(b.uniforms.size());
  r.uniformCount = 0;
  r.firstTexture = static_cast<uint32_t>(b.textures.size());
  r.textureCount = 0;
  r.node = node;
  r.target = currentTarget();
  r.viewport = b.viewport(m_viewport);
  r.frame = Director::sharedDirector()->getTotalFrames();
  r.tag = node ? node->getTag() : 0;
  r.visible = node ? node->isEffectivelyVisible() : true;
  const Mat4 identity;
  const Mat4& mv = node ? node->getModelViewMatrix() : identity;
  if (isAffine(mv)) {
    const float six[6] = {mv.m[0], mv.m[1], mv.m[4], mv.m[5], mv.m[12], mv.m[13]};
    std::memcpy(r.affine, six, sizeof six);
    r.matrix = kAffine;
  } else {
    r.matrix = static_cast<uint32_t>(b.matrices.size());
    b.matrices.push_back(mv);
  }
  ++m_count;
  m_open = true;
}

void DrawLog::recordUniform(std::string_view name, const float* values, size_t count) {
  if (!m_open) return;
  Block& b = *m_blocks.back();
  Block::Uniform u;
  u.nameLength = static_cast<uint32_t>(name.size());
  u.name = b.append(name);
  u.firstValue = static_cast<uint32_t>(b.values.size());
  u.valueCount = static_cast<uint32_t>(count);
  if (count) b.values.insert(b.values.end(), values, values + count);
  b.uniforms.push_back(u);
  ++b.records.back().uniformCount;
}

void DrawLog::recordTextureBinding(unsigned int unit, const Texture2D* texture) {
  if (!m_open) return;
  Block& b = *m_blocks.back();
  std::string_view file = texture ? std::string_view(texture->getFile()) : std::string_view();
  Block::Texture t{unit, texture, 0, static_cast<uint32_t>(file.size())};
  t.file = b.append(file);
  b.textures.push_back(t);
  ++b.records.back().textureCount;
}

const DrawLog::Record& DrawLog::record(size_t i, const Block** block) const {
  const size_t at = m_skip + i;
  const Block& b = *m_blocks[at / kBlockRecords];
  *block = &b;
  return b.records[at % kBlockRecords];
}

DrawEntry DrawLog::materialize(const Record& r, const Block& b) const {
  DrawEntry e;
  e.node = r.node;
  e.type = b.text(r.chars, r.typeLength);
  e.shader = b.text(r.chars + r.typeLength, r.shaderLength);
  e.detail = b.text(r.chars + r.typeLength + r.shaderLength, r.detailLength);
  e.tag = r.tag;
  e.target = r.target;
  e.frame = r.frame;
  e.visible = r.visible;
  if (r.matrix == kAffine) {
    e.modelView.m[0] = r.affine[0];
    e.modelView.m[1] = r.affine[1];
    e.modelView.m[4] = r.affine[2];
    e.modelView.m[5] = r.affine[3];
    e.modelView.m[12] = r.affine[4];
    e.modelView.m[13] = r.affine[5];
  } else {
    e.modelView = b.matrices[r.matrix];
  }
  e.viewport = b.viewports[r.viewport];
  e.uniforms.reserve(r.uniformCount);
  for (uint32_t k = 0; k < r.uniformCount; ++k) {
    const Block::Uniform& u = b.uniforms[r.firstUniform + k];
    const float* v = b.values.data() + u.firstValue;
    e.uniforms.emplace_back(b.text(u.name, u.nameLength), std::vector<float>(v, v + u.valueCount));
  }
  e.textures.reserve(r.textureCount);
  for (uint32_t k = 0; k < r.textureCount; ++k) {
    const Block::Texture& t = b.textures[r.firstTexture + k];
    e.textures.push_back(TextureBinding{t.unit, t.texture, b.text(t.file, t.fileLength)});
  }
  return e;
}

void DrawLog::syncView() const {
  if (m_viewOfOpen) {
    m_view.pop_back();
    m_viewOfOpen = false;
  }
  // Views of dropped records go.
  if (m_viewFirst + m_view.size() <= m_dropped) {
    m_view.clear();
    m_viewFirst = m_dropped;
  } else if (m_viewFirst < m_dropped) {
    m_view.erase(m_view.begin(), m_view.begin() + static_cast<std::ptrdiff_t>(m_dropped - m_viewFirst));
    m_viewFirst = m_dropped;
  }
  for (size_t i = m_view.size(); i < m_count; ++i) {
    const Block* b = nullptr;
    const Record& r = record(i, &b);
    m_view.push_back(materialize(r, *b));
  }
  m_viewOfOpen = m_open && m_count > 0;
}

const std::vector<DrawEntry>& DrawLog::entries() const {
  syncView();
  return m_view;
}

const DrawEntry* DrawLog::openEntry() const {
  if (!m_open || m_count == 0) return nullptr;
  const Block* b = nullptr;
  const Record& r = record(m_count - 1, &b);
  m_openView = materialize(r, *b);
  return &m_openView;
}

std::vector<const DrawEntry*> DrawLog::entriesFor(const Node* node) const {
  std::vector<const DrawEntry*> out;
  for (const auto& e : entries())
    if (e.node == node) out.push_back(&e);
  return out;
}

std::vector<const DrawEntry*> DrawLog::entriesForTarget(int target) const {
  std::vector<const DrawEntry*> out;
  for (const auto& e : entries())
    if (e.target == target) out.push_back(&e);
  return out;
}

void DrawLog::clear() {
  drop(m_count);
  m_skip = 0;
  while (!m_blocks.empty()) {
    m_spare.push_back(std::move(m_blocks.front()));
    m_blocks.pop_front();
  }
  m_view.clear();
  m_viewFirst = m_dropped;
  m_viewOfOpen = false;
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
