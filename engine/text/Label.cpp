/*
 * Sizes three kinds of label from their text; each is a sprite, and no glyph is drawn here.
 * LabelTTF wraps and measures with the shared text metrics, LabelBMFont sums the advances and
 * kernings of a parsed .fnt file that is cached by name, and LabelAtlas counts fixed cells of a
 * character map. The first two get a texture of their own as large as the text, while the atlas
 * label uses the cached map texture. setString does nothing when the text is unchanged, so the
 * init functions that end in it first plant a marker text to force the first layout.
 */
#include "text/Label.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"
#include "menu/MenuItem.h"
#include "sprite/Texture2D.h"
#include "text/TextMetrics.h"

namespace engine {

namespace {
// Whole pixels covering a length; a length beyond the int range (a font
// with huge metrics) is held at its end, and a negative or NaN one is 0.
int pixelsFor(float length) {
  // A double holds the largest int exactly, so the range test before the cast is exact too. 10.2
  // gives 11; -3 and NaN fail the px > 0 test and give 0.
  double px = std::ceil(static_cast<double>(length));
  if (!(px > 0)) return 0;
  return px >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(px);
}

// A texture as large as the text; labels own theirs (not in the cache).
void giveTexture(Sprite* s, const Size& size) {
  auto* t = new Texture2D(pixelsFor(size.width), pixelsFor(size.height), "");
  s->setTexture(t);
  // Drops the creation reference, leaving the sprite as the owner.
  t->release();
  // The rectangle keeps the fraction the texture rounds up: text 10.2 wide has an 11 pixel texture
  // and a 10.2 wide box.
  s->setTextureRect(Rect(0, 0, size.width, size.height));
}

std::map<std::string, BMFontConfiguration*>& fntCache() {
  static std::map<std::string, BMFontConfiguration*> c;
  return c;
}

// key=value pairs of one .fnt line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  // Starts at the first space to skip the line's kind; a line without a space has no fields. From
  // info face="My Font" size=32 come face = My Font and size = 32.
  size_t i = line.find(' ');
  while (i != std::string::npos && i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t eq = line.find('=', i);
    if (eq == std::string::npos) break;
    std::string key = line.substr(i, eq - i);
    size_t v = eq + 1;
    std::string value;
    if (v < line.size() && line[v] == '"') {
      size_t close = line.find('"', v + 1);
      // An unclosed quote takes the rest of the line, and i then lies past the end, which stops
      // the loop.
      if (close == std::string::npos) close = line.size();
      value = line.substr(v + 1, close - v - 1);
      i = close + 1;
    } else {
      size_t sp = line.find(' ', v);
      value = line.substr(v, sp == std::string::npos ? std::string::npos : sp - v);
      // With no further space this is npos, the loop's other way out.
      i = sp;
    }
    out[key] = value;
  }
  return out;
}

// The value of `key` as an int. Absent is fine unless required; text that
// is not a number is not, nor a number beyond the int range (*range is then
// set to the key), since no font has such metrics and sums of them overflow.
bool toInt(const std::map<std::string, std::string>& f, const char* key, int* out, bool required, std::string* range) {
  auto it = f.find(key);
  if (it == f.end()) return !required;
  const char* text = it->second.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
  // like a new one.
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  // No digits at all, as in an empty value. *range stays untouched, so callers can tell this from
  // a number out of range. Text after the digits is accepted: 12px reads as 12.
  if (end == text) return false;
  if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    *range = key;
    return false;
  }
  *out = static_cast<int>(v);
  return true;
}

// Code point of one UTF-8 character (as split by the metrics).
int codePoint(const std::string& ch) {
  unsigned char c0 = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return c0;
  // The mask strips the length bits of the lead byte, and each later byte adds six bits. E4 BD A0
  // goes 4, 0x13D, 0x4F60. The character must not be empty.
  int cp = c0 & (ch.size() == 2 ? 0x1F : ch.size() == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < ch.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
  return cp;
}
}  // namespace

// ---- LabelTTF

LabelTTF* LabelTTF::create() {
  return createAutoreleasedWith<LabelTTF>(
      [](LabelTTF* l) { return l->initWithStringAndTextDefinition("", FontDefinition()); });
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize) {
  return create(text, fontName, fontSize, SizeZero, kTextAlignmentCenter, kVerticalTextAlignmentTop);
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextAlignment hAlignment) {
  return create(text, fontName, fontSize, dimensions, hAlignment, kVerticalTextAlignmentTop);
}

// Font sizes arrive as floats from layouts and scripts; converting one beyond
// the int range (or NaN) to int is undefined, so they are held in range first.
static int fontSizeFromFloat(float size) {
  if (!(size > 0)) return 0;                     // also NaN
  if (size >= 2147483520.0f) return 2147483520;  // the largest float below INT_MAX
  // The fraction is dropped: 12.9 becomes 12.
  return static_cast<int>(size);
}

LabelTTF* LabelTTF::create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                           TextAlignment hAlignment, VerticalTextAlignment vAlignment) {
  FontDefinition def;
  def.m_fontName = fontName ? fontName : "";
  def.m_fontSize = fontSizeFromFloat(fontSize);
  def.m_dimensions = dimensions;
  def.m_alignment = hAlignment;
  def.m_vertAlignment = vAlignment;
  return createWithFontDefinition(text, def);
}

LabelTTF* LabelTTF::createWithFontDefinition(const char* text, const FontDefinition& def) {
  return createAutoreleasedWith<LabelTTF>([&](LabelTTF* l) { return l->initWithStringAndTextDefinition(text, def); });
}

void LabelTTF::installMenuLabelFactory() {
  MenuItemFont::setLabelFactory([](const std::string& text, const std::string& font, float size) -> Node* {
    return LabelTTF::create(text.c_str(), font.c_str(), size);
  });
}

LabelTTF::~LabelTTF() = default;

bool LabelTTF::initWithStringAndTextDefinition(const char* text, const FontDefinition& def) {
  if (!Sprite::init()) return false;
  m_def = def;
  m_text = text ? text : "";
  Sprite::setColor(def.m_fontFillColor);
  layout();
  return true;
}

void LabelTTF::layout() {
  float size = static_cast<float>(m_def.m_fontSize);
  m_lines = m_text.empty() ? std::vector<std::string>() : text::wrapLines(m_text, size, m_def.m_dimensions.width);
  Size s = text::measureLines(m_lines, size);
  // A fixed dimension replaces the measured one, each axis on its own: 200 x 0 gives a box 200
  // wide however short the lines are, with the height of the text.
  if (m_def.m_dimensions.width > 0) s.width = m_def.m_dimensions.width;
  if (m_def.m_dimensions.height > 0) s.height = m_def.m_dimensions.height;
  giveTexture(this, s);
}

void LabelTTF::setString(const char* text) {
  std::string t = text ? text : "";
  if (t == m_text) return;
  m_text = t;
  layout();
}

void LabelTTF::setFontName(const char* name) {
  m_def.m_fontName = name ? name : "";
  // The metrics take the size but not the font name, so the new texture has the same dimensions as
  // before.
  layout();
}

void LabelTTF::setFontSize(float size) {
  m_def.m_fontSize = fontSizeFromFloat(size);
  layout();
}

void LabelTTF::setDimensions(const Size& dim) {
  m_def.m_dimensions = dim;
  layout();
}

// Stroke and shadow are kept in the definition only; no layout follows, so the box does not grow
// with them.
void LabelTTF::enableStroke(const Color3B& color, float size, bool) {
  m_def.m_stroke.m_strokeEnabled = true;
  m_def.m_stroke.m_strokeColor = color;
  m_def.m_stroke.m_strokeSize = size;
}

void LabelTTF::disableStroke(bool) { m_def.m_stroke.m_strokeEnabled = false; }

void LabelTTF::enableShadow(const Size& offset, float opacity, float blur, bool) {
  m_def.m_shadow.m_shadowEnabled = true;
  m_def.m_shadow.m_shadowOffset = offset;
  m_def.m_shadow.m_shadowOpacity = opacity;
  m_def.m_shadow.m_shadowBlur = blur;
}

void LabelTTF::disableShadow(bool) { m_def.m_shadow.m_shadowEnabled = false; }

void LabelTTF::setFontFillColor(const Color3B& color, bool) {
  m_def.m_fontFillColor = color;
  Sprite::setColor(color);
}

// Replaces the whole definition, stroke and shadow included, and keeps the text.
void LabelTTF::setTextDefinition(const FontDefinition& def) {
  m_def = def;
  Sprite::setColor(def.m_fontFillColor);
  layout();
}

// ---- BMFontConfiguration

BMFontConfiguration* BMFontConfiguration::create(const char* fntFile) {
  if (!fntFile || !*fntFile) return nullptr;
  auto& cache = fntCache();
  auto it = cache.find(fntFile);
  // The pointer is borrowed from the cache: a caller that keeps it must retain it, as LabelBMFont
  // does, or a purge may free it.
  if (it != cache.end()) return it->second;
  std::string text, error;
  if (!FileUtils::sharedFileUtils()->readFile(fntFile, &text)) {
    logMessage("bitmap font: cannot read \"%s\"", fntFile);
    return nullptr;
  }
  auto* c = new BMFontConfiguration;
  if (!c->parse(text, &error)) {
    logMessage("bitmap font: %s: %s", fntFile, error.c_str());
    // A failed file is not cached, so the next call reads it again.
    c->release();
    return nullptr;
  }
  cache[fntFile] = c;  // the cache keeps the creation reference
  return c;
}

void BMFontConfiguration::purgeCache() {
  // Drops only the cache's references; a configuration that a label has retained lives on, while a
  // later create reads the file afresh.
  for (auto& kv : fntCache()) kv.second->release();
  fntCache().clear();
}

// Fills the object line by line and stops at the first malformed one. What was read before a
// failure stays in the object, so create throws it away. Lines of an unknown kind are skipped.
bool BMFontConfiguration::parse(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  bool common = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // getline splits at the line feed only, so files with CRLF endings keep a carriage return that
    // would stick to the last value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string kind = line.substr(0, line.find(' '));
    auto f = fields(line);
    std::string range;
    auto num = [&](const char* key, int* out, bool required) { return toInt(f, key, out, required, &range); };
    auto bad = [&](const char* what) {
      if (error) {
        *error = std::string(what) + " on line " + std::to_string(n);
        if (!range.empty()) *error += " (" + range + " beyond the int range)";
      }
      return false;
    };
    if (kind == "info") {
      face = f["face"];
      // The size is the one number allowed to be bad: out of range it is logged and becomes 0, and
      // text that is not a number is passed over silently.
      if (!num("size", &size, false) && !range.empty()) {
        logMessage("bitmap font: size beyond the int range on line %d; ignored", n);
        size = 0;
      }
    } else if (kind == "common") {
      if (!num("lineHeight", &lineHeight, true) || !num("base", &base, false)) return bad("malformed common");
      common = true;
    } else if (kind == "page") {
      int id = 0;
      // Looking up an absent key yields an empty string, so a missing file name and an empty one
      // are refused alike.
      if (!num("id", &id, true) || f["file"].empty()) return bad("malformed page");
      pages[id] = f["file"];
    } else if (kind == "char") {
      BMFontChar c;
      int x = 0, y = 0, w = 0, h = 0;
      // Only the id and the advance are required. A repeated id replaces the earlier character.
      if (!num("id", &c.id, true) || !num("x", &x, false) || !num("y", &y, false) || !num("width", &w, false) ||
          !num("height", &h, false) || !num("xoffset", &c.xOffset, false) || !num("yoffset", &c.yOffset, false) ||
          !num("xadvance", &c.xAdvance, true) || !num("page", &c.page, false))
        return bad("malformed char");
      c.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
      chars[c.id] = c;
    } else if (kind == "kerning") {
      int a = 0, b = 0, amount = 0;
      if (!num("first", &a, true) || !num("second", &b, true) || !num("amount", &amount, true))
        return bad("malformed kerning");
      // The key is an ordered pair: the kerning of A before V says nothing about V before A.
      kernings[{a, b}] = amount;
    }
  }
  // A common line may stand anywhere in the file, but without one there is no line height to
  // measure with.
  if (!common) {
    if (error) *error = "no common line";
    return false;
  }
  return true;
}

// Sums in float: the metrics are ints, but a long text of large advances,
// or a large line height times many lines, exceeds the int range.
Size BMFontConfiguration::measure(const std::string& text, std::vector<int>* missing) const {
  float width = 0, line = 0;
  // Empty text is zero lines high; other text has one line more than it has line feeds, so
  // "1\n\n1" has three.
  float lines = text.empty() ? 0 : 1;
  int prev = -1;
  for (const auto& ch : text::splitCharacters(text)) {
    if (ch == "\n") {
      width = std::fmax(width, line);
      line = 0;
      ++lines;
      // Forgetting the previous character keeps kerning from reaching across a line break.
      prev = -1;
      continue;
    }
    int cp = codePoint(ch);
    auto it = chars.find(cp);
    if (it == chars.end()) {
      // One entry for each occurrence. The character adds no width and leaves prev alone, so its
      // neighbours are kerned as if they touched.
      if (missing) missing->push_back(cp);
      continue;
    }
    if (prev >= 0) {
      auto k = kernings.find({prev, cp});
      if (k != kernings.end()) line += static_cast<float>(k->second);
    }
    // Advances of 10 and 12 with a kerning of -2 make 10, then 8, then 20; with a line height of
    // 30 the result is 20 x 30.
    line += static_cast<float>(it->second.xAdvance);
    prev = cp;
  }
  // The last line has no line feed to close it, so it is compared here.
  width = std::fmax(width, line);
  return Size(width, static_cast<float>(lineHeight) * lines);
}

// ---- LabelBMFont

LabelBMFont* LabelBMFont::create() {
  return createAutoreleasedWith<LabelBMFont>([](LabelBMFont* l) { return l->Sprite::init(); });
}

LabelBMFont* LabelBMFont::create(const char* text, const char* fntFile, float width, TextAlignment alignment,
                                 const Point&) {
  return createAutoreleasedWith<LabelBMFont>([&](LabelBMFont* l) {
    l->m_width = width;
    l->m_alignment = alignment;
    return l->initWithString(text, fntFile);
  });
}

LabelBMFont::~LabelBMFont() { safeRelease(m_config); }

bool LabelBMFont::initWithString(const char* text, const char* fntFile) {
  BMFontConfiguration* config = BMFontConfiguration::create(fntFile);
  if (!config || !Sprite::init()) return false;
  // Retained before the old one is released, so a label given the configuration it already holds
  // cannot free it in between.
  config->retain();
  safeRelease(m_config);
  m_config = config;
  m_fntFile = fntFile;
  if (!config->pages.empty()) {
    // Page names are relative to the .fnt file's own folder.
    std::string dir = FileUtils::directoryOf(fntFile);
    // The page image is only needed for its size; a missing one is a placeholder.
    TextureCache::sharedTextureCache()->addImage((dir + config->pages.begin()->second).c_str());
  }
  m_text = "\x01";  // differs from any text, so setString lays out
  setString(text);
  return true;
}

void LabelBMFont::setString(const char* textIn) {
  std::string t = textIn ? textIn : "";
  if (t == m_text) return;
  m_text = t;
  // measure appends to the list, so characters missing from the previous text would linger.
  m_missing.clear();
  giveTexture(this, m_config->measure(t, &m_missing));
}

// ---- LabelAtlas

LabelAtlas* LabelAtlas::create(const char* text, const char* charMapFile, unsigned int itemWidth,
                               unsigned int itemHeight, unsigned int startCharMap) {
  return createAutoreleasedWith<LabelAtlas>(
      [&](LabelAtlas* l) { return l->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap); });
}

bool LabelAtlas::initWithString(const char* text, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap) {
  // cellFor divides by both sizes, so neither may be zero.
  if (itemWidth == 0 || itemHeight == 0) return false;
  Texture2D* t = TextureCache::sharedTextureCache()->addImage(charMapFile);
  if (!t || !Sprite::init()) return false;
  setTexture(t);
  m_itemWidth = itemWidth;
  m_itemHeight = itemHeight;
  m_start = startCharMap;
  // Without the marker an empty text would equal a fresh m_text and the content size would not be
  // set.
  m_text = "\x01";
  setString(text);
  return true;
}

void LabelAtlas::setString(const char* textIn) {
  std::string t = textIn ? textIn : "";
  if (t == m_text) return;
  // Cells are counted in bytes, matching cellFor's one-byte argument: "123" with cells 16 wide
  // makes a row of 48.
  m_text = t;
  // Sprite::setTextureRect would size the node to one cell; the label is the row.
  setContentSize(Size(static_cast<float>(m_itemWidth * m_text.size()), static_cast<float>(m_itemHeight)));
}

Rect LabelAtlas::cellFor(unsigned char c) const {
  // A character before the first one of the map would wrap the unsigned subtraction round to a
  // huge index.
  if (!m_texture || c < m_start) return RectZero;
  unsigned int perRow = static_cast<unsigned int>(m_texture->getPixelsWide()) / m_itemWidth;
  unsigned int rows = static_cast<unsigned int>(m_texture->getPixelsHigh()) / m_itemHeight;
  unsigned int index = c - m_start;
  // perRow is tested first because the next test divides by it. Partial cells at the right and
  // bottom edges were dropped by the integer divisions.
  if (perRow == 0 || index / perRow >= rows) return RectZero;
  // With a 128 x 32 map, 16 x 16 cells and a start of 48, there are 8 cells in each of 2 rows.
  // Character 58 has index 10, column 2 of row 1, so its cell is at (32, 16); character 65 has
  // index 17 and falls outside.
  return Rect(static_cast<float>((index % perRow) * m_itemWidth), static_cast<float>((index / perRow) * m_itemHeight),
              static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
}

}  // namespace engine
