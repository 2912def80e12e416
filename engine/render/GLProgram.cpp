/*
 * Makes an autoreleased program, so a caller that keeps it must retain it.
 */
#include "render/GLProgram.h"

namespace engine {

GLProgram* GLProgram::create(const std::string& key) { return createAutoreleased<GLProgram>(key); }

}  // namespace engine
