// DrawText: a string a draw names for the draw log (a class name, a shader
// key, a texture's file, a label's text), as the log is given it. A text
// may come with a slot its owner keeps beside it (a texture's file, a
// program's key, a skeleton's pose; a class keeps one for its name, see
// classNameText()): the log notes in the slot where it last stored the
// text, so it finds its copy again without a lookup or reading the bytes.
// The owner must empty the slot whenever the text changes (most never
// change). Any other text is looked up and compared byte for byte. Only
// draw logs (on the game thread) write a slot; its owner may be made on any
// thread (a texture loaded in the background) and only starts it empty. The
// view is read during the call it is passed to only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Where a draw log last stored a text, for each of a block's tables of
// strings (a texture's file is both a draw's detail and a binding's file):
// the block (by a number no block of any log ever had before) and the
// text's id in that table.
struct DrawTextSlot {
  static constexpr int kTables = 2;
  uint64_t block[kTables] = {};
  uint32_t id[kTables] = {};
};

struct DrawText {
  DrawText() = default;
  DrawText(std::string_view t) : text(t) {}
  DrawText(const char* t) : text(t) {}
  DrawText(const std::string& t) : text(t) {}
  // `slot` is the owner's, given with this text only.
  DrawText(std::string_view t, DrawTextSlot* slot) : text(t), slot(slot) {}

  std::string_view text;
  DrawTextSlot* slot = nullptr;  // null: looked up and compared byte for byte
};

// The name of the class `Owner` for the draw log, with the one slot of the
// class (draws happen on the game thread only). `name` must be the same at
// every call for one Owner.
template <class Owner>
DrawText classNameText(std::string_view name) {
  static DrawTextSlot slot;
  return DrawText(name, &slot);
}

}  // namespace engine
