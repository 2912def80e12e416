/*
 * Reads image dimensions from PNG and JPEG headers without decoding pixels, and writes RGBA images
 * out as PNG. The init methods set size and format, but only initWithRawData stores pixels; the
 * others leave the pixel buffer empty. saveToFile hands size and buffer to encodePng, which builds
 * the file from checksummed chunks with uncompressed image data.
 */
#include "image/Image.h"

#include <cstdio>
#include <cstring>

#include "base/FileUtils.h"
#include "text/TextMetrics.h"

namespace engine {

namespace {
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Walks the marker segments from the start of the data until a frame header gives the size.
// Returns false if the data ends or breaks the marker pattern first.
bool jpegSize(const unsigned char* d, size_t n, int* w, int* h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    unsigned char marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
    if (len < 2) return false;
    // C4, C8 and CC lie in the frame-header range but are not frame headers, so their bytes must
    // not be read as a size.
    bool sof = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      // Height and width sit at offsets 5 to 8 from the marker, so nine bytes must be present.
      if (i + 9 > n) return false;
      *h = (d[i + 5] << 8) | d[i + 6];
      *w = (d[i + 7] << 8) | d[i + 8];
      return *w > 0 && *h > 0;
    }
    // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
    i += 2 + len;
  }
  return false;
}

uint32_t crcTable(uint32_t n) {
  uint32_t c = n;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  return c;
}

uint32_t crc32(const std::string& bytes, size_t from) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) table[i] = crcTable(i);
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// The length covers the data alone, while the checksum starts at the type, which is why start is
// taken after the length is written.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.append(type, 4);
  out += data;
  put32(out, crc32(out, start));
}
}  // namespace

bool Image::readSize(const unsigned char* d, size_t n, int* w, int* h, Format* format) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes reach the end of the height: 8 of signature, 8 of chunk length and type, then 4 each
  // for width and height.
  if (n >= 24 && std::memcmp(d, sig, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0) {
    uint32_t pw = be32(d + 16), ph = be32(d + 20);
    if (pw == 0 || ph == 0 || pw > 0x7FFFFFFF || ph > 0x7FFFFFFF) return false;
    *w = static_cast<int>(pw);
    *h = static_cast<int>(ph);
    *format = kFmtPng;
    return true;
  }
  if (jpegSize(d, n, w, h)) {
    *format = kFmtJpg;
    return true;
  }
  return false;
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
  int w = 0, h = 0;
  Format f = kFmtUnknown;
  // Results go to locals first, so a failed read leaves the image as it was.
  if (!data || !readSize(data, length, &w, &h, &f)) return false;
  m_width = w;
  m_height = h;
  m_format = f;
  m_rgba.clear();
  return true;
}

bool Image::initWithImageFile(const std::string& path) {
  std::string bytes;
  if (!FileUtils::sharedFileUtils()->readFile(path, &bytes)) return false;
  return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::initWithString(const char* textIn, int width, int height, TextAlign, const char*, int fontSize) {
  if (!textIn || !*textIn) return false;
  float size = fontSize > 0 ? static_cast<float>(fontSize) : 12.0f;
  Size s = text::measure(textIn, size, static_cast<float>(width));
  // A width or height given by the caller wins; otherwise the measured size is rounded up, so 40.2
  // becomes 41 and no text is cut off.
  m_width = width > 0 ? width : static_cast<int>(s.width + 0.999f);
  m_height = height > 0 ? height : static_cast<int>(s.height + 0.999f);
  m_format = kFmtRawData;
  m_rgba.clear();
  return true;
}

bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height) {
  // The product is taken in size_t, because large dimensions could overflow int.
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
  m_rgba = std::move(rgba);
  m_width = width;
  m_height = height;
  m_format = kFmtRawData;
  return true;
}

bool Image::saveToFile(const std::string& path) const {
  if (m_width <= 0 || m_height <= 0) return false;
  std::string png = encodePng(m_width, m_height, m_rgba);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first in the expression so that the file is closed even after a short write; its
  // result counts because buffered data may fail only then.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, static_cast<uint32_t>(width));
  put32(ihdr, static_cast<uint32_t>(height));
  ihdr += '\x08';  // bit depth
  ihdr += '\x06';  // colour type RGBA
  ihdr += std::string(3, '\0');
  chunk(out, "IHDR", ihdr);

  // Scanlines with filter byte 0, wrapped in a zlib stream of stored blocks.
  size_t row = size_t(width) * 4;
  std::string raw;
  raw.reserve((row + 1) * size_t(height));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    // A buffer of any other size, such as the empty one left by the header-only inits, gives
    // transparent black rows.
    if (rgba.size() == row * size_t(height))
      raw.append(reinterpret_cast<const char*>(rgba.data()) + row * size_t(y), row);
    else
      raw.append(row, '\0');
  }
  std::string z("\x78\x01", 2);
  size_t pos = 0;
  do {
    // A stored block holds at most 65535 bytes. A 200 x 100 image has 100 rows of 801 bytes, 80100
    // in all, split into 65535 and 14565.
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    // The block length goes low byte first, followed by its complement, unlike the big-endian
    // fields of the PNG chunks.
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, pos, n);
    pos += n;
  } while (pos < raw.size());
  // Adler-32 over the uncompressed bytes, filter bytes included, closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", "");
  return out;
}

}  // namespace engine
