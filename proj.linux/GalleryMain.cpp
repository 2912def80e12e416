// `make screens`: gathers the folders the desktop host filled, one per
// scenario (ScreenGallery.h), into one gallery folder: one picture per
// distinct screen and the index page "index.html". Usage:
//   screen-gallery <gallery folder> <scenario folder>...
// A scenario folder is named after its scenario. Exit status 0 when the
// gallery was written (failed scenarios are listed in it and on standard
// error), 1 when it could not be, 2 for a wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Navigator.h"
#include "NavigatorTestSupport.h"
#include "ScreenGallery.h"

namespace fs = std::filesystem;

namespace {

// The numbered screens of the navigator: the gallery lists those that no
// scenario reaches.
std::vector<int> knownScreens() {
  std::vector<int> out;
  for (const ScreenId id : navtest::kAllScreens)
    if (static_cast<int>(id) >= static_cast<int>(ScreenId::Encyclopedia)) out.push_back(static_cast<int>(id));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <gallery folder> <scenario folder>...\n", argv[0]);
    return 2;
  }
  const fs::path gallery = argv[1];
  std::vector<ScenarioRun> runs;
  std::vector<fs::path> folders;
  for (int i = 2; i < argc; ++i) {
    fs::path folder = argv[i];
    if (folder.filename().empty()) folder = folder.parent_path();
    std::ifstream in(folder / kStepsFileName);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    runs.push_back(parseStepsFile(folder.filename().string(), text.str()));
    folders.push_back(folder);
  }
  const Gallery g = collectGallery(runs, knownScreens());
  std::error_code ec;
  fs::create_directories(gallery, ec);
  int copied = 0;
  for (const GalleryEntry& e : g.entries) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (runs[i].scenario != e.scenario) continue;
      fs::copy_file(folders[i] / e.source, gallery / e.name(), fs::copy_options::overwrite_existing, ec);
      if (ec)
        std::fprintf(stderr, "%s: %s\n", (folders[i] / e.source).c_str(), ec.message().c_str());
      else
        ++copied;
    }
  }
  std::ofstream index(gallery / "index.html", std::ios::binary);
  index << galleryIndexHtml(g);
  if (!index) {
    std::fprintf(stderr, "%s cannot be written\n", (gallery / "index.html").c_str());
    return 1;
  }
  for (const std::string& s : g.failed) std::fprintf(stderr, "scenario %s did not pass\n", s.c_str());
  std::printf("[screens] %d pictures of %zu distinct screens from %zu scenarios; %zu numbered screens not reached\n",
              copied, g.entries.size(), runs.size(), g.missing.size());
  std::printf("[screens] %s\n", (gallery / "index.html").c_str());
  return 0;
}
