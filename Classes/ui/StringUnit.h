// The rich-text tokenizer: reads a UTF-8 text with the game's curly-brace
// markup piece by piece and turns each piece into a node (a TTF label for
// text, a sprite for a picture, an emote, a battle-video link).
//
// Markup: "{#" + 8 hex characters opens a colour span (bits 23-0 are R, G,
// B); "{p" file "}" a picture; "{v" text "}" a battle-video link; "{e" name
// "}" an emote; "{n}" the player's own name; "}" closes the innermost open
// token (plain text when none is open); "\n" is a label of its own; "\r" is
// dropped; "{" before anything else is plain text. Text runs are cut into
// labels of at most 51 characters.
//
// Every walk over a text stays inside it, and a byte that does not start a
// well-formed UTF-8 sequence is one character of its own. Texts from other
// players pass through here, so a picture token loads only a relative image
// path without ".." (found through the file utilities' search paths, so
// inside the resource roots); any other picture token is shown as its text.
//
// What the toolkit cannot know itself (the player's name, the emote and
// battle-video nodes, which belong to the application and the battle
// screens) comes through RichTextServices, which start-up installs.
//
// Game thread only. A StringUnit keeps its open tokens, saved colours and
// font definition between texts; it is owned by its ViewGroup. The token
// table and the character-width cache are process-wide and unguarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "text/Label.h"

namespace engine {
class Node;
}

struct RichTextServices {
  // The player's own name for "{n}"; no name is inserted while unset.
  std::function<std::string()> playerName;
  // The node of a battle-video link; nothing is shown while unset or null.
  std::function<engine::Node*(const std::string& text, const engine::FontDefinition& font)> fightVideo;
  // The animated emote of that name; nothing is shown while unset or null.
  std::function<engine::Node*(const std::string& name)> faceAnim;

  // The process-wide services every StringUnit uses; start-up fills them,
  // tests set and clear them.
  static RichTextServices& installed();
};

class StringUnit {
public:
  enum TOKEN_TYPE {
    TT_NONE = 0,
    TT_TEXT = 1,
    TT_NAME = 2,
    TT_COLOR = 3,
    TT_COLOR_END = 4,
    TT_PICTURE = 5,
    TT_PICTURE_END = 6,
    TT_VIDEO = 7,
    TT_EMOTE = 9,
    TT_EMOTE_END = 10,
  };

  // The character after "{" that opens each token.
  static const std::map<std::uint32_t, TOKEN_TYPE> m_mapTokenType;
  // Character widths in pixels by (font size << 32 | character key); the
  // font name is not part of the key. Filled on demand, never emptied.
  static std::map<std::uint64_t, float> m_mapCharactorWidth;

  StringUnit();

  // Decodes the first character of `text`: its bytes, code point and byte
  // length. A byte that does not start a complete well-formed sequence is
  // one character whose code point is the byte's value. False (and length
  // 0) for an empty text.
  static bool getCode(std::string_view text, std::string& bytes, std::uint32_t& code, std::size_t& length);

  // Removes the next piece from the front of `text` into `piece` and
  // returns its kind.
  TOKEN_TYPE getString(std::string& text, std::string& piece);

  // Removes pieces from the front of `text` until one yields a node and
  // returns it (autoreleased); null when the pieces taken yield none.
  engine::Node* parseString(std::string& text);

  // The width of one character at `fontSize`, measured once per character
  // and size with the engine's text-to-image facility.
  static float getWordWidth(std::uint32_t code, const std::string& bytes, const std::string& fontFile, int fontSize);

  // Moves the longest prefix of `text` whose width fits in `width` into
  // `prefix` (replacing it); `text` keeps the rest. Stops at a NUL.
  static void cutStringByWidth(std::string& text, std::string& prefix, float width, const std::string& fontFile,
                               int fontSize);

  const engine::FontDefinition& getFontDefinition() const { return m_fontDef; }
  void setFontDefinition(const engine::FontDefinition& def) { m_fontDef = def; }

  // A picture token's file name that may be loaded: relative, no ".."
  // component, no control character, a .png, .jpg or .jpeg file.
  static bool isSafePicturePath(const std::string& file);

private:
  // getString over text[consumed...]: advances `consumed` past the piece.
  TOKEN_TYPE nextPiece(const std::string& text, std::size_t& consumed, std::string& piece);
  engine::Node* createLabel(const std::string& text) const;
  engine::Node* createPicture(const std::string& file) const;

  std::deque<TOKEN_TYPE> m_tokenStack;
  std::deque<engine::Color3B> m_colorStack;
  engine::FontDefinition m_fontDef;
};
