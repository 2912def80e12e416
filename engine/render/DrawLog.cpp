#include "render/DrawLog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "director/Director.h"
#include "node/Node.h"
#include "sprite/Texture2D.h"

namespace engine {

namespace {
// Records per block: small enough that a dropped half frees whole blocks
// for reuse, large enough that blocks are rarely changed and that a block
// stores each string it holds (a first draw of it in the block) for many
// draws of it.
constexpr size_t kBlockRecords = 1024;
constexpr uint16_t kAffine = 0xFFFF;  // Record::matrix: the six numbers are the matrix
// Kinds of a block's strings: the records' own, and uniform names and
// texture files.
constexpr int kRecordString = 0, kName = 1;
static_assert(DrawTextSlot::kTables == 2, "a slot entry for each kind");

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// A model-view built from 2D transforms: only a, b, c, d, tx and ty differ
// from the identity (compared bit for bit, so -0 and NaN stay exact). One
// test for all ten numbers: most draws are of such matrices.
bool isAffine(const Mat4& m) {
  constexpr uint32_t kOne = 0x3F800000u;
  const uint32_t differ = bitsOf(m.m[2]) | bitsOf(m.m[3]) | bitsOf(m.m[6]) | bitsOf(m.m[7]) | bitsOf(m.m[8]) |
                          bitsOf(m.m[9]) | bitsOf(m.m[11]) | bitsOf(m.m[14]) | (bitsOf(m.m[10]) ^ kOne) |
                          (bitsOf(m.m[15]) ^ kOne);
  return differ == 0;
}

// Writes a record's line past the caches: the log is written once and
// read, if ever, long after, so its lines need not be fetched before they
// are written, nor evict the scene's to stay in cache for nothing. Readers
// on this thread see the values as plain stores would leave them.
template <class Line>
void write(Line* to, const Line& from) {
  static_assert(sizeof(Line) == 64 && alignof(Line) == 64, "one whole cache line");
#if defined(__SSE2__)
  const __m128i* in = reinterpret_cast<const __m128i*>(&from);
  __m128i* out = reinterpret_cast<__m128i*>(to);
  for (int k = 0; k < 4; ++k) _mm_stream_si128(out + k, _mm_load_si128(in + k));
#else
  *to = from;
#endif
}

// Byte equality without a call for the few dozen bytes most strings drawn
// have, a word at a time (the words overlapping where they must).
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, size_t n) {
  const auto word = [](const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const auto differ = [&](size_t at) { return word(a + at) ^ word(b + at); };
  if (n >= 8) {
    if (n <= 16) return (differ(0) | differ(n - 8)) == 0;
    if (n <= 32) return (differ(0) | differ(8) | differ(n - 16) | differ(n - 8)) == 0;
    return std::memcmp(a, b, n) == 0;
  }
  if (n >= 4) {
    const auto half = [](const char* p) {
      uint32_t w;
      std::memcpy(&w, p, sizeof w);
      return w;
    };
    return half(a) == half(b) && half(a + n - 4) == half(b + n - 4);
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}
}  // namespace

// One draw as recorded: one cache line, written whole once and never
// again (see write()). Strings are ids in the block's table; the frame,
// target and viewport are an index in the block's list of them (each
// different from the one before); uniforms and textures are runs of the
// block's lists beginning at the record's firsts (a record's own come after
// every earlier record's, as only the newest record is open) and ending
// where the next record's begin, or at the list's end for a block's last.
struct alignas(64) DrawLog::Record {
  float affine[6];  // a, b, c, d, tx, ty of the model-view when `matrix` is kAffine
  const Node* node;
  int tag;
  uint32_t firstUniform, firstTexture;
  uint16_t matrix;   // else the index of the whole matrix in the block's list
  uint16_t context;  // frame, target and viewport
  // Ids of the record's own strings (kRecordString).
  uint16_t type, shader, detail;
  bool visible;
};

struct DrawLog::Block {
  struct Uniform {
    uint32_t name;  // a kName id
    uint32_t firstValue, valueCount;
  };
  struct Texture {
    unsigned int unit;
    const Texture2D* texture;
    uint32_t file;  // a kName id
  };
  struct Context {
    unsigned long frame;
    int target;
    Rect viewport;
  };
  // Left uninitialised: each record is written whole as it is drawn.
  std::unique_ptr<Record[]> records{new Record[kBlockRecords]};
  size_t size = 0;             // records written
  std::vector<Mat4> matrices;  // model-views that are not 2D
  std::vector<Context> contexts;
  // The bytes of the block's strings: the first `used` are written; the
  // rest is storage kept for reuse.
  std::vector<char> chars;
  size_t used = 0;
  // The block's strings, each kept once however often it is drawn: the
  // records' own (at most three per record, so ids fit in 16 bits), and
  // uniform names and texture files (any number per record). Id 0 is "".
  struct Span {
    uint32_t at, length;
  };
  std::vector<Span> spans[kStringKinds];
  uint64_t serial = 0;  // for this use of the block; no block of any log had it before (newBlockSerial)
  std::vector<Uniform> uniforms;
  std::vector<float> values;
  std::vector<Texture> textures;

  std::string text(int kind, uint32_t id) const {
    const Span& span = spans[kind][id];
    return std::string(chars.data() + span.at, span.length);
  }
  // The last context, `stamp` the log's m_contextStamp when it was added.
  uint64_t contextStamp = 0;
  uint16_t context(unsigned long frame, uint64_t stamp, int target, const Rect& r) {
    if (contexts.empty() || contexts.back().frame != frame || contextStamp != stamp) {
      contexts.push_back(Context{frame, target, r});
      contextStamp = stamp;
    }
    return static_cast<uint16_t>(contexts.size() - 1);
  }
  void clear() {
    size = 0;
    matrices.clear();
    contexts.clear();
    used = 0;
    for (auto& list : spans) list.assign(1, Span{0, 0});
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

uint64_t DrawLog::newBlockSerial() {
  // Shared by every log: an owner's slot names one block of one log.
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

DrawLog::DrawLog() = default;
DrawLog::~DrawLog() = default;

inline uint32_t DrawLog::intern(Block& b, int kind, const DrawText& s) {
  const std::string_view text = s.text;
  if (text.empty()) return 0;
  if (DrawTextSlot* owned = s.slot) {
    if (owned->block[kind] == b.serial) return owned->id[kind];
    owned->block[kind] = b.serial;
    owned->id[kind] = store(b, kind, text);
    return owned->id[kind];
  }
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
  const uint64_t key = reinterpret_cast<uintptr_t>(text.data());
  Slot& slot = m_slots[kind][((key ^ text.size()) * kMix) >> (64 - kSlotBits)];
  if (slot.block == b.serial && slot.key == key) {
    const Block::Span& stored = b.spans[kind][slot.id];
    if (stored.length == text.size() && sameBytes(b.chars.data() + stored.at, text.data(), text.size())) return slot.id;
  }
  slot.key = key;
  slot.block = b.serial;
  slot.id = store(b, kind, text);
  return slot.id;
}

uint32_t DrawLog::store(Block& b, int kind, std::string_view text) {
  const size_t at = b.used;
  if (at + text.size() > b.chars.size()) b.chars.resize(std::max(2 * b.chars.size(), at + text.size() + 4096));
  std::memcpy(b.chars.data() + at, text.data(), text.size());
  b.used += text.size();
  std::vector<Block::Span>& spans = b.spans[kind];
  spans.push_back(Block::Span{static_cast<uint32_t>(at), static_cast<uint32_t>(text.size())});
  return static_cast<uint32_t>(spans.size() - 1);
}

void DrawLog::drop(size_t n) {
  n = std::min(n, m_count);
  m_skip += n;
  m_count -= n;
  m_dropped += n;
  while (!m_blocks.empty() && m_skip > 0 && m_skip >= m_blocks.front()->size) {
    m_skip -= m_blocks.front()->size;
    m_spare.push_back(std::move(m_blocks.front()));
    m_blocks.pop_front();
  }
}

DrawLog::Block& DrawLog::roomForDraw() {
  // The oldest half goes.
  if (m_count >= m_capacity) drop(m_count / 2);
  if (m_blocks.empty() || m_blocks.back()->size >= kBlockRecords) {
    if (m_spare.empty()) {
      m_blocks.push_back(std::make_unique<Block>());
    } else {
      m_blocks.push_back(std::move(m_spare.back()));
      m_spare.pop_back();
    }
    m_blocks.back()->clear();
    m_blocks.back()->serial = newBlockSerial();
  }
  return *m_blocks.back();
}

void DrawLog::beginDraw(const Node* node, const DrawText& type, const DrawText& shader, const DrawText& detail) {
  if (!m_enabled) {
    m_open = false;
    return;
  }
  Block* last = m_blocks.empty() ? nullptr : m_blocks.back().get();
  if (m_count >= m_capacity || !last || last->size >= kBlockRecords) last = &roomForDraw();
  Block& b = *last;
  Record r;
  r.type = static_cast<uint16_t>(intern(b, kRecordString, type));
  r.shader = static_cast<uint16_t>(intern(b, kRecordString, shader));
  r.detail = static_cast<uint16_t>(intern(b, kRecordString, detail));
  r.firstUniform = static_cast<uint32_t>(b.uniforms.size());
  r.firstTexture = static_cast<uint32_t>(b.textures.size());
  r.node = node;
  r.context = b.context(Director::sharedDirector()->getTotalFrames(), m_contextStamp, currentTarget(), m_viewport);
  r.tag = node ? node->getTag() : 0;
  r.visible = node ? node->isEffectivelyVisible() : true;
  if (!node) {
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    std::memcpy(r.affine, identity, sizeof identity);
    r.matrix = kAffine;
  } else if (const Mat4& mv = node->getModelViewMatrix(); isAffine(mv)) {
    const float six[6] = {mv.m[0], mv.m[1], mv.m[4], mv.m[5], mv.m[12], mv.m[13]};
    std::memcpy(r.affine, six, sizeof six);
    r.matrix = kAffine;
  } else {
    r.matrix = static_cast<uint16_t>(b.matrices.size());
    b.matrices.push_back(mv);
  }
  write(&b.records[b.size++], r);
  ++m_count;
  m_open = true;
}

void DrawLog::recordUniform(std::string_view name, const float* values, size_t count) {
  if (!m_open) return;
  Block& b = *m_blocks.back();
  Block::Uniform u;
  u.name = intern(b, kName, DrawText(name));
  u.firstValue = static_cast<uint32_t>(b.values.size());
  u.valueCount = static_cast<uint32_t>(count);
  if (count) b.values.insert(b.values.end(), values, values + count);
  b.uniforms.push_back(u);
}

void DrawLog::recordTextureBinding(unsigned int unit, const Texture2D* texture) {
  if (!m_open) return;
  Block& b = *m_blocks.back();
  b.textures.push_back(Block::Texture{unit, texture, intern(b, kName, texture ? texture->fileText() : DrawText())});
}

const DrawLog::Block& DrawLog::blockOf(size_t i, size_t* index) const {
  const size_t at = m_skip + i;
  *index = at % kBlockRecords;
  return *m_blocks[at / kBlockRecords];
}

DrawEntry DrawLog::materialize(const Block& b, size_t index) const {
  const Record& r = b.records[index];
  const Block::Context& context = b.contexts[r.context];
  DrawEntry e;
  e.node = r.node;
  e.type = b.text(kRecordString, r.type);
  e.shader = b.text(kRecordString, r.shader);
  e.detail = b.text(kRecordString, r.detail);
  e.tag = r.tag;
  e.target = context.target;
  e.frame = context.frame;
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
  e.viewport = context.viewport;
  const bool last = index + 1 >= b.size;
  const uint32_t uniformEnd = last ? static_cast<uint32_t>(b.uniforms.size()) : b.records[index + 1].firstUniform;
  e.uniforms.reserve(uniformEnd - r.firstUniform);
  for (uint32_t k = r.firstUniform; k < uniformEnd; ++k) {
    const Block::Uniform& u = b.uniforms[k];
    const float* v = b.values.data() + u.firstValue;
    e.uniforms.emplace_back(b.text(kName, u.name), std::vector<float>(v, v + u.valueCount));
  }
  const uint32_t textureEnd = last ? static_cast<uint32_t>(b.textures.size()) : b.records[index + 1].firstTexture;
  e.textures.reserve(textureEnd - r.firstTexture);
  for (uint32_t k = r.firstTexture; k < textureEnd; ++k) {
    const Block::Texture& t = b.textures[k];
    e.textures.push_back(TextureBinding{t.unit, t.texture, b.text(kName, t.file)});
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
    size_t index = 0;
    const Block& b = blockOf(i, &index);
    m_view.push_back(materialize(b, index));
  }
  m_viewOfOpen = m_open && m_count > 0;
}

const std::vector<DrawEntry>& DrawLog::entries() const {
  syncView();
  return m_view;
}

const DrawEntry* DrawLog::openEntry() const {
  if (!m_open || m_count == 0) return nullptr;
  size_t index = 0;
  const Block& b = blockOf(m_count - 1, &index);
  m_openView = materialize(b, index);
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
  // A fresh log holds no blocks: the spares a driver's frames filled go
  // with it, so one process that starts driver after driver stays flat.
  m_spare.clear();
  m_targets.clear();
  m_viewport = Rect();
  ++m_contextStamp;
  m_capacity = kDefaultCapacity;
  m_enabled = true;
}

}  // namespace engine
