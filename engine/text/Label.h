// Labels: TTF labels built from a font definition (measured with the fixed
// rule of TextMetrics.h), bitmap-font labels read from the .fnt text format,
// and character-map labels (one fixed cell per character of an image). Each
// is a sprite whose texture is as large as its text, so it can be drawn into
// render textures and tinted like any sprite. Game thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sprite/Sprite.h"

namespace engine {

enum TextAlignment { kTextAlignmentLeft = 0, kTextAlignmentCenter = 1, kTextAlignmentRight = 2 };
enum VerticalTextAlignment {
  kVerticalTextAlignmentTop = 0,
  kVerticalTextAlignmentCenter = 1,
  kVerticalTextAlignmentBottom = 2,
};

struct FontShadow {
  bool m_shadowEnabled = false;
  Size m_shadowOffset;
  float m_shadowBlur = 0;
  float m_shadowOpacity = 0;
};

struct FontStroke {
  bool m_strokeEnabled = false;
  Color3B m_strokeColor{0, 0, 0};
  float m_strokeSize = 3;
};

struct FontDefinition {
  std::string m_fontName;
  int m_fontSize = 0;
  TextAlignment m_alignment = kTextAlignmentCenter;
  VerticalTextAlignment m_vertAlignment = kVerticalTextAlignmentTop;
  Size m_dimensions;
  Color3B m_fontFillColor{255, 255, 255};
  FontShadow m_shadow;
  FontStroke m_stroke;
};

class LabelTTF : public Sprite {
public:
  static LabelTTF* create();
  static LabelTTF* create(const char* text, const char* fontName, float fontSize);
  static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                          TextAlignment hAlignment);
  static LabelTTF* create(const char* text, const char* fontName, float fontSize, const Size& dimensions,
                          TextAlignment hAlignment, VerticalTextAlignment vAlignment);
  static LabelTTF* createWithFontDefinition(const char* text, const FontDefinition& def);
  // Makes MenuItemFont build its labels as TTF labels.
  static void installMenuLabelFactory();
  ~LabelTTF() override;

  bool initWithStringAndTextDefinition(const char* text, const FontDefinition& def);

  // The content size follows: the text's measured size, with each dimension
  // that is not 0 taking its place.
  virtual void setString(const char* text);
  const char* getString() const { return m_text.c_str(); }
  const std::string& string() const { return m_text; }
  void setFontName(const char* name);
  const char* getFontName() const { return m_def.m_fontName.c_str(); }
  void setFontSize(float size);
  float getFontSize() const { return static_cast<float>(m_def.m_fontSize); }
  // Wrapping happens at a dimensions width that is not 0.
  void setDimensions(const Size& dim);
  const Size& getDimensions() const { return m_def.m_dimensions; }
  void setHorizontalAlignment(TextAlignment a) { m_def.m_alignment = a; }
  TextAlignment getHorizontalAlignment() const { return m_def.m_alignment; }
  void setVerticalAlignment(VerticalTextAlignment a) { m_def.m_vertAlignment = a; }
  VerticalTextAlignment getVerticalAlignment() const { return m_def.m_vertAlignment; }
  void enableStroke(const Color3B& color, float size, bool update = true);
  void disableStroke(bool update = true);
  void enableShadow(const Size& offset, float opacity, float blur, bool update = true);
  void disableShadow(bool update = true);
  void setFontFillColor(const Color3B& color, bool update = true);
  const FontDefinition& getTextDefinition() const { return m_def; }
  void setTextDefinition(const FontDefinition& def);
  // The lines as laid out (after explicit breaks and wrapping).
  const std::vector<std::string>& getLines() const { return m_lines; }

  DrawText drawType() const override { return classNameText<LabelTTF>("LabelTTF"); }
  DrawText drawDetail() const override { return m_text; }

private:
  void layout();
  std::string m_text;
  FontDefinition m_def;
  std::vector<std::string> m_lines;
};

// One character of a bitmap font.
struct BMFontChar {
  int id = 0;
  Rect rect;
  int xOffset = 0, yOffset = 0, xAdvance = 0, page = 0;
};

// A parsed .fnt file (text form); shared through a cache by file name.
class BMFontConfiguration : public Object {
public:
  // Cached; null (and a log line) when the file cannot be read or parsed.
  static BMFontConfiguration* create(const char* fntFile);
  static void purgeCache();
  // Parses .fnt text; false when there is no "common" line or a "common",
  // "char", "page" or "kerning" line is malformed, a number beyond the int
  // range included. An "info" size beyond it is logged and read as 0.
  bool parse(const std::string& text, std::string* error);
  // The size of `text` in this font, as LabelBMFont sizes itself (below);
  // the characters the font lacks are added to *missing when given.
  Size measure(const std::string& text, std::vector<int>* missing = nullptr) const;

  int lineHeight = 0, base = 0;
  std::string face;
  int size = 0;
  std::map<int, std::string> pages;  // id -> image file (relative to the .fnt)
  std::map<int, BMFontChar> chars;
  std::map<std::pair<int, int>, int> kernings;
};

// Width of a line: the sum of the advances plus kernings; characters the
// font lacks count as nothing. Height: line height x lines.
class LabelBMFont : public Sprite {
public:
  static LabelBMFont* create();
  // Null when the font file cannot be read.
  static LabelBMFont* create(const char* text, const char* fntFile, float width = 0,
                             TextAlignment alignment = kTextAlignmentLeft, const Point& imageOffset = PointZero);
  ~LabelBMFont() override;
  bool initWithString(const char* text, const char* fntFile);

  virtual void setString(const char* text);
  const char* getString() const { return m_text.c_str(); }
  void setAlignment(TextAlignment a) { m_alignment = a; }
  void setWidth(float w) { m_width = w; }
  const std::string& getFntFile() const { return m_fntFile; }
  BMFontConfiguration* getConfiguration() const { return m_config; }
  // Characters of the text the font lacks (code points).
  const std::vector<int>& getMissingCharacters() const { return m_missing; }

  DrawText drawType() const override { return classNameText<LabelBMFont>("LabelBMFont"); }
  DrawText drawDetail() const override { return m_text; }

private:
  std::string m_text, m_fntFile;
  BMFontConfiguration* m_config = nullptr;  // retained
  TextAlignment m_alignment = kTextAlignmentLeft;
  float m_width = 0;
  std::vector<int> m_missing;
};

// Characters from `startCharMap` on are cells of itemWidth x itemHeight,
// left to right and top to bottom in the image. The content size is
// (characters x itemWidth, itemHeight).
class LabelAtlas : public Sprite {
public:
  static LabelAtlas* create(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                            unsigned int startCharMap);
  bool initWithString(const char* text, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                      unsigned int startCharMap);
  virtual void setString(const char* text);
  const char* getString() const { return m_text.c_str(); }
  // The cell of the image showing byte `c`, or a zero rectangle when the
  // image has no such cell.
  Rect cellFor(unsigned char c) const;

  DrawText drawType() const override { return classNameText<LabelAtlas>("LabelAtlas"); }
  DrawText drawDetail() const override { return m_text; }

private:
  std::string m_text;
  unsigned int m_itemWidth = 0, m_itemHeight = 0, m_start = 0;
};

}  // namespace engine
