// Shader programs with sources and uniforms, and the shader cache that holds
// them by key. Nothing is compiled in the headless engine: a program keeps its
// vertex and fragment sources, finds its uniforms by scanning them for
// "uniform <type> <name>;" and stores the values set for them. Values set
// while a draw is open are also recorded in the draw log.
//
// Built-in keys: "ShaderPositionTextureColor" (sprites and labels by
// default), "ShaderPositionTextureA8Color" (alpha-only textures),
// "ShaderPositionColor" (colour layers) and the game's set: "ShaderBlur",
// "ShaderGray", "ShaderReverse", "ShaderBrown", "Shaderbreak". Game thread
// only; sharedShaderCache() is a thin accessor over one instance.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "render/GLProgram.h"

namespace engine {

extern const char* const kShaderPositionTextureColor;
extern const char* const kShaderPositionTextureA8Color;
extern const char* const kShaderPositionColor;

class ShaderProgram : public GLProgram {
public:
  static ShaderProgram* create(const std::string& key, const std::string& vertexSource,
                               const std::string& fragmentSource);
  ShaderProgram(std::string key, std::string vertexSource, std::string fragmentSource);

  const std::string& getVertexSource() const { return m_vertex; }
  const std::string& getFragmentSource() const { return m_fragment; }
  // Locations are 0, 1, ... in the order of first declaration (vertex source
  // first); -1 for a name that is not declared.
  int getUniformLocationForName(const char* name) const;
  std::vector<std::string> uniformNames() const { return m_names; }

  // Setting an unknown location (-1 included) is ignored.
  void setUniformLocationWith1i(int location, int i1);
  void setUniformLocationWith1f(int location, float f1);
  void setUniformLocationWith2f(int location, float f1, float f2);
  void setUniformLocationWith3f(int location, float f1, float f2, float f3);
  void setUniformLocationWith4f(int location, float f1, float f2, float f3, float f4);
  void setUniformLocationWithMatrix4fv(int location, const float* matrix);
  // Values last set, or null.
  const std::vector<float>* getUniformValue(const std::string& name) const;

  // Counted for tests; no GL state exists.
  void use() { ++m_useCount; }
  // Sets the built-in matrix uniform from the node being drawn.
  void setUniformsForBuiltins(const Mat4& modelView);
  // use() and setUniformsForBuiltins().
  void prepareDraw(const Mat4& modelView) override {
    use();
    setUniformsForBuiltins(modelView);
  }
  unsigned int getUseCount() const { return m_useCount; }
  // Re-reads the uniform table from the sources (after a context loss).
  void reset();

private:
  void set(int location, const float* values, size_t count);
  // m_values' entry for u_MVPMatrix, made and sized (the draws' rare path).
  [[gnu::noinline]] float* mvpStorage();
  std::string m_vertex, m_fragment;
  std::vector<std::string> m_names;
  std::map<std::string, std::vector<float>> m_values;
  bool m_hasMvp = false;                      // declares u_MVPMatrix; found once, read every draw
  std::vector<float>* m_mvpValues = nullptr;  // m_values' entry for it, once set (map nodes stay put)
  unsigned int m_useCount = 0;
};

class ShaderCache {
public:
  static ShaderCache* sharedShaderCache();
  static void purgeSharedShaderCache();

  ShaderCache();
  ~ShaderCache();
  ShaderCache(const ShaderCache&) = delete;
  ShaderCache& operator=(const ShaderCache&) = delete;

  // Creates (again) every built-in program.
  void loadDefaultShaders();
  // After a re-created GL context: every program under a built-in key is
  // built again from its own sources in place (nodes keep pointing at it,
  // and a program the game put under a built-in key keeps its sources); a
  // missing built-in is created. Recorded as "reloadDefaultShaders".
  void reloadDefaultShaders();
  // The program under the key, or null.
  ShaderProgram* programForKey(const std::string& key) const;
  // Retains the program; replaces (and releases) one under the same key.
  void addProgram(ShaderProgram* program, const std::string& key);
  std::vector<std::string> keys() const;

private:
  std::map<std::string, ShaderProgram*> m_programs;
};

}  // namespace engine
