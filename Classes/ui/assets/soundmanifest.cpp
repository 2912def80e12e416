// Build-time tool: writes an empty stand-in for every sound of the sound
// manifest into the build's resource tree, so that no binary sound is kept
// in the repository. The engine's audio stand-in plays nothing; it only asks
// whether the file is there, so an empty file is all a sound needs.
//
//   soundmanifest <manifest> <output directory> <stamp file>
//
// Manifest: one sound a line, its path as the game names it; blank lines and
// lines starting with '#' are skipped. A path is relative (no leading '/',
// no "..") and ends in ".ogg", ".mp3" or ".wav". Any bad line fails the run
// with "<manifest>:<line>: <reason>", before anything is written. A file
// that is already there and empty is left alone, so its time stamp does not
// trigger further rebuilds. The stamp file is touched last.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ManifestFile.h"

namespace {

bool ReadManifest(const std::string& file, std::vector<std::string>* sounds) {
  return manifest::ReadLines(file, [&](const std::string& path, std::istringstream& fields) -> std::string {
    std::string extra;
    if (fields >> extra) return "expected one path";
    std::string reason = manifest::CheckPath(path, {".ogg", ".mp3", ".wav"}, ".ogg, .mp3 or .wav");
    if (reason.empty()) sounds->push_back(path);
    return reason;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: soundmanifest <manifest> <output directory> <stamp file>\n";
    return 2;
  }
  std::vector<std::string> sounds;
  if (!ReadManifest(argv[1], &sounds)) return 1;
  const std::filesystem::path root(argv[2]);
  for (const std::string& sound : sounds) {
    if (!manifest::WriteIfChanged(root / sound, "")) {
      std::cerr << (root / sound).string() << ": cannot be written\n";
      return 1;
    }
  }
  std::ofstream stamp(argv[3], std::ios::trunc);
  stamp << sounds.size() << " sounds\n";
  return stamp ? 0 : 1;
}
