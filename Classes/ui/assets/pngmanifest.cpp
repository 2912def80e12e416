// Build-time tool: writes the pictures of the image manifest as small valid
// PNG files into the build's resource tree, so that no binary image is kept
// in the repository. The engine stand-in reads an image's size from its
// header, never its pixels, so every picture is one flat grey.
//
//   pngmanifest <manifest> <output directory> <stamp file>
//
// Manifest: one picture a line, "path width height" separated by blanks;
// blank lines and lines starting with '#' are skipped. A path is relative
// (no leading '/', no "..") and ends in ".png"; sizes are 1 to 4096. Any bad
// line fails the run with "<manifest>:<line>: <reason>", before anything is
// written. A file whose bytes would not change is left alone, so its time
// stamp does not trigger further rebuilds. The stamp file is touched last.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ManifestFile.h"

namespace {

constexpr int kMaxSide = 4096;

struct Picture {
  std::string path;
  int width = 0, height = 0;
};

void Put32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  out.push_back(static_cast<char>(v >> 16));
  out.push_back(static_cast<char>(v >> 8));
  out.push_back(static_cast<char>(v));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  Put32(out,
        static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An 8-bit RGBA PNG of flat grey; rows are deflated one at a time.
bool EncodePng(int width, int height, std::string* png) {
  std::string ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // depth 8, RGBA, deflate, no filter, no interlace

  std::string row(1 + static_cast<size_t>(width) * 4, '\0');  // filter byte 0, then pixels
  for (int x = 0; x < width; ++x) {
    row[1 + x * 4] = row[2 + x * 4] = row[3 + x * 4] = static_cast<char>(0x80);
    row[4 + x * 4] = static_cast<char>(0xFF);
  }
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return false;
  std::string idat;
  char buffer[16384];
  for (int y = 0; y < height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(&row[0]);
    z.avail_in = static_cast<uInt>(row.size());
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    int status;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR) {
        deflateEnd(&z);
        return false;
      }
      idat.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }
  deflateEnd(&z);

  *png = std::string("\x89PNG\r\n\x1a\n", 8);
  Chunk(*png, "IHDR", ihdr);
  Chunk(*png, "IDAT", idat);
  Chunk(*png, "IEND", "");
  return true;
}

bool ReadManifest(const std::string& file, std::vector<Picture>* pictures) {
  return manifest::ReadLines(file, [&](const std::string& path, std::istringstream& fields) -> std::string {
    Picture p;
    p.path = path;
    std::string extra;
    if (!(fields >> p.width >> p.height) || (fields >> extra)) return "expected \"path width height\"";
    if (p.width < 1 || p.height < 1 || p.width > kMaxSide || p.height > kMaxSide)
      return "sizes must be 1 to " + std::to_string(kMaxSide);
    std::string reason = manifest::CheckPath(p.path, {".png"}, ".png");
    if (reason.empty()) pictures->push_back(p);
    return reason;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pngmanifest <manifest> <output directory> <stamp file>\n";
    return 2;
  }
  std::vector<Picture> pictures;
  if (!ReadManifest(argv[1], &pictures)) return 1;
  const std::filesystem::path root(argv[2]);
  for (const Picture& p : pictures) {
    std::string png;
    if (!EncodePng(p.width, p.height, &png) || !manifest::WriteIfChanged(root / p.path, png)) {
      std::cerr << (root / p.path).string() << ": cannot be written\n";
      return 1;
    }
  }
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << pictures.size() << " pictures\n";
  return stamp ? 0 : 1;
}
