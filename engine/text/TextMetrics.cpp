/*
 * Splits UTF-8 text into characters, gives each a width from its byte count, and lays them out in
 * lines. measure wraps first, then measureLines combines the widest line with the line count.
 * Wrapping and measuring share splitCharacters and characterWidth, so both apply the same widths.
 * No state is kept between calls.
 */
#include "text/TextMetrics.h"

#include <algorithm>

namespace engine {
namespace text {

namespace {
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // stray continuation or invalid byte
}
// Also true for an invalid byte, which splitCharacters emits on its own.
bool isAscii(const std::string& ch) { return ch.size() == 1; }
}  // namespace

std::vector<std::string> splitCharacters(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t n = sequenceLength(static_cast<unsigned char>(s[i]));
    bool valid = n > 1 && i + n <= s.size();
    for (size_t k = 1; valid && k < n; ++k) valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // A truncated or malformed sequence gives up one byte only, so the loop still advances and the
    // next byte is tried as a new lead.
    if (!valid) n = 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

float characterWidth(const std::string& ch, float fontSize) {
  if (ch.empty() || ch == "\n") return 0;
  return (isAscii(ch) ? kAsciiWidthFactor : kWideWidthFactor) * fontSize;
}

float lineWidth(const std::string& s, float fontSize) {
  float w = 0;
  for (const auto& ch : splitCharacters(s)) w += characterWidth(ch, fontSize);
  return w;
}

float lineHeight(float fontSize) { return kLineHeightFactor * fontSize; }

std::vector<std::string> wrapLines(const std::string& s, float fontSize, float maxWidth) {
  std::vector<std::string> lines;
  std::vector<std::string> paragraphs;
  size_t start = 0;
  for (;;) {
    size_t nl = s.find('\n', start);
    // Text ending in a newline adds an empty last paragraph, so "ab\n" makes two lines.
    paragraphs.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  for (const auto& para : paragraphs) {
    if (maxWidth <= 0) {
      lines.push_back(para);
      continue;
    }
    // Words: runs of ASCII non-space characters, or single wide characters.
    std::vector<std::string> chars = splitCharacters(para);
    std::string line, pendingSpaces;
    float width = 0;
    bool any = false;
    size_t i = 0;
    auto flush = [&]() {
      lines.push_back(line);
      line.clear();
      pendingSpaces.clear();
      width = 0;
      any = true;
    };
    while (i < chars.size()) {
      if (chars[i] == " ") {
        pendingSpaces += " ";
        ++i;
        continue;
      }
      std::vector<std::string> word;
      if (!isAscii(chars[i])) {
        word.push_back(chars[i++]);
      } else {
        while (i < chars.size() && isAscii(chars[i]) && chars[i] != " ") word.push_back(chars[i++]);
      }
      float ww = 0;
      for (const auto& c : word) ww += characterWidth(c, fontSize);
      float spaceW = static_cast<float>(pendingSpaces.size()) * kAsciiWidthFactor * fontSize;
      // The spaces count only if the word stays: at size 20 and width 50, "abc de" needs 30 + 10 +
      // 20 = 60, so "de" moves down and flush drops the space.
      if (!line.empty() && width + spaceW + ww > maxWidth) flush();
      if (!line.empty()) {
        line += pendingSpaces;
        width += spaceW;
      }
      pendingSpaces.clear();
      for (const auto& c : word) {
        float cw = characterWidth(c, fontSize);
        // An empty line takes a character even if it is wider than maxWidth; otherwise flush would
        // emit blank lines.
        if (!line.empty() && width + cw > maxWidth) flush();
        line += c;
        width += cw;
      }
    }
    // An empty or all-space paragraph still yields one empty line.
    if (!line.empty() || !any) lines.push_back(line);
  }
  return lines;
}

Size measure(const std::string& s, float fontSize, float maxWidth) {
  // Without this, wrapLines would return one empty line and the height would be a full line.
  if (s.empty()) return Size(0, 0);
  return measureLines(wrapLines(s, fontSize, maxWidth), fontSize);
}

Size measureLines(const std::vector<std::string>& lines, float fontSize) {
  float w = 0;
  for (const auto& l : lines) w = std::max(w, lineWidth(l, fontSize));
  return Size(w, lineHeight(fontSize) * static_cast<float>(lines.size()));
}

}  // namespace text
}  // namespace engine
