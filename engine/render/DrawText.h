// DrawText: a string a draw names for the draw log (a class name, a shader
// key, a texture's file, a label's text), as the log is given it. A text
// with an id is one its owner never changes (a texture's file, a program's
// key): the log then finds the copy it already holds by the id alone,
// without reading the bytes again; any other text is compared byte for
// byte. Ids come from newDrawTextId(), one per owner, never reused in the
// process (owners may be made on any thread: a texture loaded in the
// background). The view is read during the call it is passed to only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct DrawText {
  DrawText() = default;
  DrawText(std::string_view t) : text(t) {}
  DrawText(const char* t) : text(t) {}
  DrawText(const std::string& t) : text(t) {}
  // `id` from newDrawTextId(), given with this text only.
  DrawText(std::string_view t, uint64_t id) : text(t), id(id) {}

  std::string_view text;
  uint64_t id = 0;  // 0: compared byte for byte
};

// A fresh id (never 0) for a text that will not change.
uint64_t newDrawTextId();

}  // namespace engine
