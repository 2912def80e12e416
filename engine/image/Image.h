// Images as the headless engine knows them: a size read from the file's
// header (PNG and JPEG), or the size text would be rendered at (the
// text-to-image facility, using the text metrics), and RGBA pixels only for
// images made in memory (render-texture snapshots). Any thread; an Image is a
// plain value owned by its creator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
  enum Format { kFmtPng = 0, kFmtJpg = 1, kFmtRawData = 2, kFmtUnknown = 3 };
  // Alignment codes of initWithString: a text box corner or side.
  enum TextAlign {
    kAlignCenter = 0x33,
    kAlignTop = 0x13,
    kAlignTopRight = 0x12,
    kAlignRight = 0x32,
    kAlignBottomRight = 0x22,
    kAlignBottom = 0x23,
    kAlignBottomLeft = 0x21,
    kAlignLeft = 0x31,
    kAlignTopLeft = 0x11,
  };

  // Reads the header through the file utilities; false when the file is
  // missing or not a PNG or JPEG file.
  bool initWithImageFile(const std::string& path);
  bool initWithImageData(const unsigned char* data, size_t length);
  // The size `text` takes at `fontSize` in a box of width x height (0 = as
  // large as the text); wrapping at the width when it is not 0. False for an
  // empty text.
  bool initWithString(const char* text, int width = 0, int height = 0, TextAlign align = kAlignCenter,
                      const char* fontName = nullptr, int fontSize = 0);
  // Raw RGBA, width x height x 4 bytes.
  bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);

  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  Format getFormat() const { return m_format; }
  const std::vector<uint8_t>& getData() const { return m_rgba; }

  // Writes a PNG (of the pixels, or transparent ones when the image has
  // none); false on an I/O error.
  bool saveToFile(const std::string& path) const;

  // Width and height from PNG or JPEG bytes; false when neither.
  static bool readSize(const unsigned char* data, size_t length, int* width, int* height, Format* format);

private:
  int m_width = 0, m_height = 0;
  Format m_format = kFmtUnknown;
  std::vector<uint8_t> m_rgba;
};

// A PNG file of width x height RGBA pixels (rgba may be empty: all
// transparent). Stored (uncompressed) deflate blocks: large but simple and
// readable by every decoder.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
