// A shader program as the scene graph sees it: a named, reference-counted
// object a node points to. Nothing is compiled in this headless engine; the
// program only carries its key so that tests can tell which one a node uses.
// Game thread only.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Object.h"
#include "render/DrawText.h"

namespace engine {

class GLProgram : public Object {
public:
  static GLProgram* create(const std::string& key);
  explicit GLProgram(std::string key) : m_key(std::move(key)) {}
  bool init() { return true; }
  const std::string& getKey() const { return m_key; }
  // The key as the draw log is given it (it never changes).
  DrawText keyText() const { return DrawText(m_key, &m_keySlot); }
  // A drawing node's step before it draws: the program is bound and its
  // built-in uniforms are set from the node's model-view matrix. Nothing
  // for a program that only carries its key.
  virtual void prepareDraw(const Mat4& modelView) { (void)modelView; }

private:
  std::string m_key;
  mutable DrawTextSlot m_keySlot;  // the draw log's
};

}  // namespace engine
