// Text helpers the whole game uses (table loading, version handling, formulas,
// screens) and the two font names labels fall back to when none is given.
// Pure functions, any thread; nothing is kept between calls.
#pragma once

#include <string>
#include <vector>

// The font of every label created without an explicit one, and the fixed-width
// font of number columns.
const char* getDefaultFont();
const char* getMonospaceFont();

// The parts of `text` between `separator`s, in order. Two separators in a row
// give an empty part, a trailing separator gives none, an empty text gives no
// part at all. The second form appends to `parts` and returns it.
std::vector<std::string> split(const std::string& text, char separator);
std::vector<std::string>& split(const std::string& text, char separator, std::vector<std::string>& parts);

// Removes white space (as isspace decides) from both ends of `text`, in place.
std::string& trim(std::string& text);

// Reads a T from the start of `text` the way a text stream does: leading white
// space skipped, reading stops at the first character that is not part of the
// value. A text that does not start with a value gives 0. Defined for int,
// unsigned int, long long, unsigned long long and float.
template <typename T>
T FromString(const std::string& text);

// Writes `value` as a text stream does in fixed notation: integers in decimal,
// floats with six decimals (2.5 gives "2.500000"). Defined for int,
// unsigned int, long, float and a 128-character buffer, which is copied up to
// its terminating NUL (all 128 characters when it has none).
template <typename T>
std::string ToString(const T& value);
template <>
std::string ToString<char[128]>(const char (&value)[128]);
