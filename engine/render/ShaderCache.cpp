/*
 * Keeps shader programs by key and lets callers set uniforms without a GL compiler. A program
 * scans its two sources for uniform declarations, and a name's index in the resulting list is its
 * location. Values set through a location go to the draw log and to the program's own map; the
 * built-in matrix goes to the map alone. The shared cache is made on first use, already filled
 * with the built-in programs, and holds one reference for each key.
 */
#include "render/ShaderCache.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "render/DrawLog.h"

namespace engine {

const char* const kShaderPositionTextureColor = "ShaderPositionTextureColor";
const char* const kShaderPositionTextureA8Color = "ShaderPositionTextureA8Color";
const char* const kShaderPositionColor = "ShaderPositionColor";

namespace {
// Sources are kept for a renderer that may come later; the vertex stage of
// every textured program is the same.
const char* kVertexTexture =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "  gl_Position = u_MVPMatrix * a_position;\n"
    "  v_fragmentColor = a_color;\n"
    "  v_texCoord = a_texCoord;\n"
    "}\n";
const char* kVertexColor =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "varying vec4 v_fragmentColor;\n"
    "void main() { gl_Position = u_MVPMatrix * a_position; v_fragmentColor = a_color; }\n";
// v_texInvSize is the offset of one blur step, which the caller sets: (1 / width, 0) blurs along
// x. It is handed on as a varying, so the fragment stage need not declare the uniform.
const char* kVertexBlur =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_MVPMatrix;\n"
    "uniform vec2 v_texInvSize;\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec2 v_aspectcorrect;\n"
    "void main() {\n"
    "  gl_Position = u_MVPMatrix * a_position;\n"
    "  v_fragmentColor = a_color;\n"
    "  v_texCoord = a_texCoord;\n"
    "  v_aspectcorrect = v_texInvSize;\n"
    "}\n";
const char* kFragHead =
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n";
// Expects statements only, since it adds the shared declarations and main() itself. A body with a
// uniform of its own, as in "Shaderbreak", has to be put together by hand.
std::string frag(const char* body) { return std::string(kFragHead) + "void main() {\n" + body + "}\n"; }

struct Builtin {
  const char* key;
  const char* vertex;
  std::string fragment;
};

// Builds the whole list anew at each call, which only loading and reloading do. The five blur
// weights add up to 1 (0.2270270270 + 2 x 0.3162162162 + 2 x 0.0702702703), so an evenly coloured
// area keeps its brightness.
std::vector<Builtin> builtins() {
  return {
      {kShaderPositionTextureColor, kVertexTexture,
       frag("  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);\n")},
      {kShaderPositionTextureA8Color, kVertexTexture,
       frag("  gl_FragColor = vec4(v_fragmentColor.rgb,\n"
            "      v_fragmentColor.a * texture2D(u_texture, v_texCoord).a);\n")},
      {kShaderPositionColor, kVertexColor,
       "varying vec4 v_fragmentColor;\nvoid main() { gl_FragColor = v_fragmentColor; }\n"},
      {"ShaderBlur", kVertexBlur,
       "varying vec4 v_fragmentColor;\nvarying vec2 v_texCoord;\nvarying vec2 v_aspectcorrect;\n"
       "uniform sampler2D u_texture;\n"
       "void main() {\n"
       "  vec4 sum = texture2D(u_texture, v_texCoord) * 0.2270270270;\n"
       "  sum += texture2D(u_texture, v_texCoord + v_aspectcorrect * 1.3846153846) * 0.3162162162;\n"
       "  sum += texture2D(u_texture, v_texCoord - v_aspectcorrect * 1.3846153846) * 0.3162162162;\n"
       "  sum += texture2D(u_texture, v_texCoord + v_aspectcorrect * 3.2307692308) * 0.0702702703;\n"
       "  sum += texture2D(u_texture, v_texCoord - v_aspectcorrect * 3.2307692308) * 0.0702702703;\n"
       "  gl_FragColor = sum * v_fragmentColor;\n"
       "}\n"},
      {"ShaderGray", kVertexTexture,
       frag("  vec4 c = texture2D(u_texture, v_texCoord);\n"
            "  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
            "  gl_FragColor = vec4(g, g, g, c.a) * v_fragmentColor;\n")},
      {"ShaderReverse", kVertexTexture,
       frag("  vec4 c = texture2D(u_texture, v_texCoord);\n"
            "  gl_FragColor = vec4((vec3(1.0) - c.rgb) * v_fragmentColor.rgb * c.a,\n"
            "      c.a * v_fragmentColor.a);\n")},
      {"ShaderBrown", kVertexTexture,
       frag("  vec4 c = texture2D(u_texture, v_texCoord);\n"
            "  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
            "  gl_FragColor = vec4(g * 0.72, g * 0.52, g * 0.32, c.a) * v_fragmentColor;\n")},
      {"Shaderbreak", kVertexTexture,
       std::string(kFragHead) + "uniform float u_progress;\n"
                                "void main() {\n"
                                "  vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);\n"
                                "  gl_FragColor = vec4(c.rgb, c.a * (1.0 - u_progress));\n"
                                "}\n"},
  };
}

// Appends to the list without clearing it, so the second stage scanned continues the numbering of
// the first.
void scanUniforms(const std::string& src, std::vector<std::string>* names) {
  size_t pos = 0;
  while ((pos = src.find("uniform", pos)) != std::string::npos) {
    // Rejects a match inside a longer word such as "my_uniform". The cast is needed because
    // isalnum() is undefined for negative char values.
    bool wordStart = pos == 0 || !(std::isalnum(static_cast<unsigned char>(src[pos - 1])) || src[pos - 1] == '_');
    size_t end = src.find(';', pos);
    if (end == std::string::npos) break;
    if (wordStart) {
      // "uniform <type> <name>[<array>];": the name is the last word.
      std::string decl = src.substr(pos, end - pos);
      size_t bracket = decl.find('[');
      // Cuts the array part first, so "uniform vec4 u_list[4]" is stored as "u_list".
      if (bracket != std::string::npos) decl.resize(bracket);
      size_t e = decl.find_last_not_of(" \t\r\n");
      // In "uniform float u_progress" the last character is at e = 23 and the space before the
      // name at b = 13, so substr(14, 10) is the name.
      size_t b = decl.find_last_of(" \t\r\n", e);
      if (e != std::string::npos && b != std::string::npos) {
        std::string name = decl.substr(b + 1, e - b);
        bool known = false;
        // A uniform declared in both stages gets one location, that of its first declaration.
        for (const auto& n : *names) known = known || n == name;
        if (!known && name != "uniform") names->push_back(name);
      }
    }
    pos = end + 1;
  }
}

// The holder outlives each cache put in it: a purge empties it and the next sharedShaderCache()
// call fills it again.
std::unique_ptr<ShaderCache>& instance() {
  static std::unique_ptr<ShaderCache> c;
  return c;
}
}  // namespace

ShaderProgram* ShaderProgram::create(const std::string& key, const std::string& vertexSource,
                                     const std::string& fragmentSource) {
  auto* p = new ShaderProgram(key, vertexSource, fragmentSource);
  p->autorelease();
  return p;
}

ShaderProgram::ShaderProgram(std::string key, std::string vertexSource, std::string fragmentSource)
    : GLProgram(std::move(key)), m_vertex(std::move(vertexSource)), m_fragment(std::move(fragmentSource)) {
  reset();
}

// Forgets the values and rebuilds the names from the same sources, so locations handed out earlier
// still fit. m_mvpValues points into m_values and must be dropped with it. The vertex stage comes
// first: for "ShaderBlur", u_MVPMatrix is 0, v_texInvSize 1 and u_texture 2.
void ShaderProgram::reset() {
  m_names.clear();
  m_values.clear();
  m_mvpValues = nullptr;
  scanUniforms(m_vertex, &m_names);
  scanUniforms(m_fragment, &m_names);
  m_hasMvp = getUniformLocationForName("u_MVPMatrix") >= 0;
}

// Returns -1 for a null or unknown name. set() ignores that value, so a caller may pass the result
// on unchecked.
int ShaderProgram::getUniformLocationForName(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] == name) return static_cast<int>(i);
  return -1;
}

// Every setter ends here. An out-of-range location changes neither the log nor the map; a valid
// one replaces the whole earlier value, even one of another length.
void ShaderProgram::set(int location, const float* values, size_t count) {
  if (location < 0 || static_cast<size_t>(location) >= m_names.size()) return;
  const std::string& name = m_names[static_cast<size_t>(location)];
  DrawLog::shared()->recordUniform(name, values, count);
  m_values[name].assign(values, values + count);
}

// Stored as a float like the other values, so integers beyond 16777216 may be rounded.
void ShaderProgram::setUniformLocationWith1i(int l, int i1) {
  const float v[] = {static_cast<float>(i1)};
  set(l, v, 1);
}
void ShaderProgram::setUniformLocationWith1f(int l, float f1) { set(l, &f1, 1); }
void ShaderProgram::setUniformLocationWith2f(int l, float f1, float f2) {
  const float v[] = {f1, f2};
  set(l, v, 2);
}
void ShaderProgram::setUniformLocationWith3f(int l, float f1, float f2, float f3) {
  const float v[] = {f1, f2, f3};
  set(l, v, 3);
}
void ShaderProgram::setUniformLocationWith4f(int l, float f1, float f2, float f3, float f4) {
  const float v[] = {f1, f2, f3, f4};
  set(l, v, 4);
}
void ShaderProgram::setUniformLocationWithMatrix4fv(int l, const float* m) {
  if (m) set(l, m, 16);
}

// Null until the uniform is first set, and again after reset(). The pointer leads into the
// program's map, so it must not be kept across a reset().
const std::vector<float>* ShaderProgram::getUniformValue(const std::string& name) const {
  auto it = m_values.find(name);
  return it == m_values.end() ? nullptr : &it->second;
}

namespace {
constexpr size_t kMatrixCount = sizeof Mat4::m / sizeof Mat4::m[0];
}

// Finds or makes the map entry and remembers its address until reset(). The resize also restores
// the length if set() stored a shorter value under the matrix's name.
float* ShaderProgram::mvpStorage() {
  if (!m_mvpValues) m_mvpValues = &m_values["u_MVPMatrix"];
  m_mvpValues->resize(kMatrixCount);
  return m_mvpValues->data();
}

// Runs for each draw, so it normally writes straight through the remembered pointer. It goes
// through mvpStorage() only when there is no entry yet or its length is wrong. A program that
// declares no u_MVPMatrix stores nothing.
void ShaderProgram::setUniformsForBuiltins(const Mat4& modelView) {
  if (!m_hasMvp) return;
  // Kept out of the draw log: every draw sets it and tests look for the
  // uniforms callers set.
  // Assigned in place: every draw of a sprite comes here.
  float* to = m_mvpValues && m_mvpValues->size() == kMatrixCount ? m_mvpValues->data() : mvpStorage();
  std::memcpy(to, modelView.m, sizeof modelView.m);
}

ShaderCache* ShaderCache::sharedShaderCache() {
  if (!instance()) instance().reset(new ShaderCache);
  return instance().get();
}

// Drops the cache's references, so a program lives on only if something else retained it. Pointers
// to the cache itself are invalid afterwards.
void ShaderCache::purgeSharedShaderCache() { instance().reset(); }

ShaderCache::ShaderCache() { loadDefaultShaders(); }

ShaderCache::~ShaderCache() {
  for (auto& kv : m_programs) kv.second->release();
}

void ShaderCache::loadDefaultShaders() {
  for (const auto& b : builtins()) {
    // The new program starts with one reference and addProgram() takes another; releasing the
    // first leaves the cache as the owner.
    auto* p = new ShaderProgram(b.key, b.vertex, b.fragment);
    addProgram(p, b.key);
    p->release();
  }
}

void ShaderCache::reloadDefaultShaders() {
  DrawLog::shared()->recordStateEvent("reloadDefaultShaders");
  for (const auto& b : builtins()) {
    // Resets a cached program in place rather than replacing it, so nodes that point to it stay
    // valid, but uniform values set earlier are gone. Only missing keys get a new program;
    // programs under other keys are left alone.
    if (ShaderProgram* p = programForKey(b.key)) {
      p->reset();
      continue;
    }
    auto* p = new ShaderProgram(b.key, b.vertex, b.fragment);
    addProgram(p, b.key);
    p->release();
  }
}

// The pointer is borrowed: a caller that needs it beyond a purge or a replacement under the same
// key must retain it.
ShaderProgram* ShaderCache::programForKey(const std::string& key) const {
  auto it = m_programs.find(key);
  return it == m_programs.end() ? nullptr : it->second;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
  if (!program) return;
  // Retained before the old entry is released: adding the same program again under its key could
  // otherwise free it in between. A program added under two keys is retained twice, which matches
  // the destructor's one release per key.
  program->retain();
  auto it = m_programs.find(key);
  if (it != m_programs.end()) {
    it->second->release();
    it->second = program;
  } else {
    m_programs[key] = program;
  }
}

// Returns copies, so the caller may add programs while going through the list.
std::vector<std::string> ShaderCache::keys() const {
  std::vector<std::string> out;
  for (const auto& kv : m_programs) out.push_back(kv.first);
  return out;
}

}  // namespace engine
