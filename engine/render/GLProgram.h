// A shader program as the scene graph sees it: a named, reference-counted
// object a node points to. Nothing is compiled in this headless engine; the
// program only carries its key so that tests can tell which one a node uses.
// Game thread only.
#pragma once

#include <string>

#include "base/Object.h"

namespace engine {

class GLProgram : public Object {
public:
  static GLProgram* create(const std::string& key);
  explicit GLProgram(std::string key) : m_key(std::move(key)) {}
  bool init() { return true; }
  const std::string& getKey() const { return m_key; }

private:
  std::string m_key;
};

}  // namespace engine
