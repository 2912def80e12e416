// The text metrics of the headless engine: a fixed rule, so that tests can
// compute every label size by hand.
//
//   - a character is one UTF-8 code point; an ASCII one (one byte) is
//     0.5 x font size wide, any other (two to four bytes) 1.0 x font size;
//     invalid bytes count as one ASCII character each;
//   - a line is 1.25 x font size high; "\n" starts a new line;
//   - wrapping at a width w > 0: a line breaks before the word that would
//     make it wider than w; words are runs between spaces, and every
//     multi-byte character is a word of its own; a word wider than w is split
//     between characters; the spaces at a break are dropped;
//   - the font name does not matter.
// Any thread (pure functions).
#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {

namespace text {

constexpr float kAsciiWidthFactor = 0.5f;
constexpr float kWideWidthFactor = 1.0f;
constexpr float kLineHeightFactor = 1.25f;

// Code points of a UTF-8 text as byte strings.
std::vector<std::string> splitCharacters(const std::string& utf8);
float characterWidth(const std::string& character, float fontSize);
// Width of a text on one line (newlines count as nothing).
float lineWidth(const std::string& utf8, float fontSize);
float lineHeight(float fontSize);
// Lines after explicit breaks and, when maxWidth > 0, wrapping.
std::vector<std::string> wrapLines(const std::string& utf8, float fontSize, float maxWidth);
// Width of the widest line and lines x line height; an empty text is 0 x 0.
Size measure(const std::string& utf8, float fontSize, float maxWidth = 0);
// The same for lines already wrapped.
Size measureLines(const std::vector<std::string>& lines, float fontSize);

}  // namespace text
}  // namespace engine
