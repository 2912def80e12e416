/*
 * Splits a marked-up UTF-8 text into pieces and turns them into nodes. parseString asks nextPiece
 * for one piece at a time, acts on it, and goes on until a piece gives a node or null; nextPiece
 * in turn reads characters through getCode. Two stacks live on between calls: the open tokens,
 * handled in nextPiece, and the saved colours, handled in parseString. Widths for cutting a text
 * come from a process-wide cache filled on first use.
 */
#include "StringUnit.h"

#include <cctype>
#include <cstdlib>

#include "image/Image.h"
#include "node/Node.h"
#include "sprite/Sprite.h"

RichTextServices& RichTextServices::installed() {
  static RichTextServices services;
  return services;
}

// 'n' is missing because "{n}" counts only with its closing brace, which nextPiece checks itself.
const std::map<std::uint32_t, StringUnit::TOKEN_TYPE> StringUnit::m_mapTokenType = {
    {'#', TT_COLOR},
    {'p', TT_PICTURE},
    {'v', TT_VIDEO},
    {'e', TT_EMOTE},
};

std::map<std::uint64_t, float> StringUnit::m_mapCharactorWidth;

namespace {

// A run of text becomes labels of at most this many characters.
constexpr int kMaxRunCharacters = 51;
// A colour code is this many characters.
constexpr int kColorCodeCharacters = 8;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

StringUnit::StringUnit() {
  m_fontDef.m_alignment = engine::kTextAlignmentCenter;
  m_fontDef.m_vertAlignment = engine::kVerticalTextAlignmentTop;
  m_fontDef.m_fontFillColor = engine::Color3B(255, 255, 255);
  m_fontDef.m_stroke.m_strokeEnabled = false;
  m_fontDef.m_stroke.m_strokeColor = engine::Color3B(1, 1, 1);
  m_fontDef.m_stroke.m_strokeSize = 3;
}

bool StringUnit::getCode(std::string_view text, std::string& bytes, std::uint32_t& code, std::size_t& length) {
  bytes.clear();
  code = 0;
  length = 0;
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t n = 1;
  std::uint32_t value = lead;
  if ((lead & 0xE0) == 0xC0) {
    n = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4;
    value = lead & 0x07;
  }
  // The length is tested before the loop so that no byte past the end is read. Each continuation
  // byte then adds six bits: for E4 B8 AD the lead leaves 4, then 0x138, then 0x4E2D.
  bool complete = n <= text.size();
  for (std::size_t k = 1; complete && k < n; ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    complete = isContinuation(byte);
    value = (value << 6) | (byte & 0x3F);
  }
  if (!complete) {
    // A stray continuation, a cut sequence or a byte that starts none.
    n = 1;
    value = lead;
  }
  bytes.assign(text.data(), n);
  code = value;
  length = n;
  return true;
}

StringUnit::TOKEN_TYPE StringUnit::getString(std::string& text, std::string& piece) {
  std::size_t consumed = 0;
  const TOKEN_TYPE type = nextPiece(text, consumed, piece);
  text.erase(0, consumed);
  return type;
}

// An opening, closing or line-break marker met after collected characters ends the piece without
// being consumed, so the next call sees it first. "a{#00FF0000red}b" thus comes out as "a", the
// colour 00FF0000, "red", a colour end and "b". Characters that follow an opening token in the
// same call keep that token's kind.
StringUnit::TOKEN_TYPE StringUnit::nextPiece(const std::string& text, std::size_t& consumed, std::string& piece) {
  piece.clear();
  int collected = 0;
  TOKEN_TYPE result = TT_NONE;
  std::string bytes, nextBytes;
  std::uint32_t code = 0, next = 0;
  std::size_t length = 0, nextLength = 0;

  while (consumed < text.size() && collected < kMaxRunCharacters) {
    const std::string_view rest(text.data() + consumed, text.size() - consumed);
    getCode(rest, bytes, code, length);
    bool plain = true;
    if (code == '{' && getCode(rest.substr(1), nextBytes, next, nextLength)) {
      const auto token = m_mapTokenType.find(next);
      if (next == 'n' && rest.size() > 2 && rest[2] == '}') {
        if (collected > 0) break;
        consumed += 3;
        return TT_NAME;
      }
      if (token != m_mapTokenType.end()) {
        if (collected > 0) break;
        result = token->second;
        m_tokenStack.push_back(result);
        consumed += 1 + nextLength;
        plain = false;
      }
    } else if (code == '}' && !m_tokenStack.empty()) {
      if (collected > 0) break;
      const TOKEN_TYPE open = m_tokenStack.back();
      m_tokenStack.pop_back();
      consumed += 1;
      switch (open) {
        case TT_COLOR: return TT_COLOR_END;
        case TT_PICTURE: return TT_PICTURE_END;
        case TT_EMOTE: return TT_EMOTE_END;
        // A video link has no end kind. When its text went out in an earlier call, result is still
        // TT_NONE here, and parseString returns null for that.
        default: return result;
      }
    } else if (code == '\r') {
      consumed += 1;
      break;
    } else if (code == '\n') {
      if (collected > 0) break;
      consumed += 1;
      piece = "\n";
      return TT_TEXT;
    }
    if (!plain) continue;
    piece += bytes;
    consumed += length;
    ++collected;
    if (result == TT_NONE) result = TT_TEXT;
    if (result == TT_COLOR && collected == kColorCodeCharacters) break;
  }
  return result;
}

engine::Node* StringUnit::parseString(std::string& text) {
  // A loop rather than recursion, and the text is shortened once at the
  // end: a text of many empty spans must neither exhaust the stack nor be
  // copied once per span.
  const RichTextServices& services = RichTextServices::installed();
  std::string piece;
  std::size_t consumed = 0;
  // Runs on every return, after the node has been built. The object is declared after consumed and
  // so is destroyed while consumed still exists.
  struct Shorten {
    std::string& text;
    std::size_t& consumed;
    ~Shorten() { text.erase(0, consumed); }
  } shorten{text, consumed};
  while (consumed < text.size()) {
    switch (nextPiece(text, consumed, piece)) {
      case TT_TEXT: return createLabel(piece);
      case TT_NAME:
        if (services.playerName) {
          // The name goes in front of the remaining text and is read on from there, so "{n} wins"
          // becomes the single label "Ann wins" for the name Ann. consumed restarts at 0 because
          // the front has changed.
          text.erase(0, consumed);
          consumed = 0;
          text.insert(0, services.playerName());
        }
        break;
      case TT_COLOR: {
        m_colorStack.push_back(m_fontDef.m_fontFillColor);
        const unsigned long rgb = std::strtoul(piece.c_str(), nullptr, 16);
        // The casts keep the low 8 bits of each shift: 12345678 gives 34, 56 and 78, and the top
        // byte drops out.
        m_fontDef.m_fontFillColor = engine::Color3B(
            static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
        break;
      }
      case TT_COLOR_END:
        // "{#}" closes a span whose colour was never pushed.
        if (!m_colorStack.empty()) {
          m_fontDef.m_fontFillColor = m_colorStack.back();
          m_colorStack.pop_back();
        }
        break;
      case TT_PICTURE: return createPicture(piece);
      case TT_VIDEO: return services.fightVideo ? services.fightVideo(piece, m_fontDef) : nullptr;
      case TT_EMOTE: return services.faceAnim ? services.faceAnim(piece) : nullptr;
      case TT_PICTURE_END:
      case TT_EMOTE_END: break;
      default: return nullptr;
    }
  }
  return nullptr;
}

engine::Node* StringUnit::createLabel(const std::string& text) const {
  return engine::LabelTTF::createWithFontDefinition(text.c_str(), m_fontDef);
}

engine::Node* StringUnit::createPicture(const std::string& file) const {
  // The braces are put back by hand, since nextPiece has taken the opening one and reports the
  // closing one as a piece of its own.
  if (!isSafePicturePath(file)) return createLabel("{p" + file + "}");
  engine::Sprite* sprite = engine::Sprite::create(file.c_str());
  if (!sprite) return nullptr;
  const float height = sprite->getContentSize().height;
  // Fits the picture to the line: at font size 22, an image 48 high is scaled by 24 / 48 = 0.5. A
  // height of 0 is left alone to avoid dividing by it.
  if (height > 0) sprite->setScale((m_fontDef.m_fontSize + 2) / height);
  return sprite;
}

// Compares whole components with "..", so "..png" and "a..b.png" pass while "a/../b.png" does not.
// The last dot must come after the last slash, which turns away "a.png/b".
bool StringUnit::isSafePicturePath(const std::string& file) {
  if (file.empty() || file[0] == '/') return false;
  for (const char c : file) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = file.find('/', start);
    if (file.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) {
      return false;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return false;
  std::string extension = file.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "png" || extension == "jpg" || extension == "jpeg";
}

float StringUnit::getWordWidth(std::uint32_t code, const std::string& bytes, const std::string& fontFile,
                               int fontSize) {
  // A lone bad byte keys apart from the code point of the same value.
  const bool badByte = bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80;
  // Size in the upper half, character in the lower. Code points from getCode stay below 0x200000,
  // so bit 31 is free to mark a bad byte: E4 alone keys as 0x800000E4, U+00E4 as 0xE4.
  const std::uint64_t key =
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(fontSize)) << 32) | (badByte ? 0x80000000u | code : code);
  const auto found = m_mapCharactorWidth.find(key);
  if (found != m_mapCharactorWidth.end()) return found->second;
  engine::Image image;
  float width = 0;
  if (image.initWithString(bytes.c_str(), 0, 0, engine::Image::kAlignTopLeft, fontFile.c_str(), fontSize)) {
    width = static_cast<float>(image.getWidth());
  }
  m_mapCharactorWidth.emplace(key, width);
  return width;
}

void StringUnit::cutStringByWidth(std::string& text, std::string& prefix, float width, const std::string& fontFile,
                                  int fontSize) {
  std::size_t taken = 0;
  float sum = 0;
  std::string bytes;
  std::uint32_t code = 0;
  std::size_t length = 0;
  // At 10 per character and width 35, "abcdef" reaches 30 and stops because 40 is too much,
  // leaving "def".
  while (getCode(std::string_view(text).substr(taken), bytes, code, length) && code != 0) {
    const float next = sum + getWordWidth(code, bytes, fontFile, fontSize);
    if (next > width) break;
    sum = next;
    taken += length;
    if (sum == width) break;
  }
  prefix = text.substr(0, taken);
  text.erase(0, taken);
}
