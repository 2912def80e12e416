// `make screens`: gathers the folders the desktop host and the touch sweep
// filled, one per scenario or sweep row (ScreenGallery.h), into one gallery
// folder: one picture per screen and panel class and the index page
// "index.html". Usage:
//   screen-gallery [--sources <Classes folder>] <gallery folder> <run folder>...
// A run folder is named after its scenario unless its steps file names the
// run. The headers below the Classes folder's area folders give each class
// its area. Exit status 0 when the gallery was written (failed runs are
// listed in it and on standard error), 1 when it could not be, 2 for a
// wrong command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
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

// The headers of each area folder below `classes`, for classAreas().
std::vector<std::pair<std::string, std::string>> areaHeaders(const fs::path& classes) {
  std::vector<std::pair<std::string, std::string>> headers;
  std::error_code ec;
  for (const auto& area : fs::directory_iterator(classes, ec)) {
    if (!area.is_directory()) continue;
    std::error_code inner;
    for (const auto& file : fs::directory_iterator(area.path(), inner)) {
      if (file.path().extension() != ".h") continue;
      std::ifstream in(file.path());
      std::ostringstream text;
      text << in.rdbuf();
      headers.emplace_back(area.path().filename().string(), text.str());
    }
  }
  return headers;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  fs::path sources;
  if (argc > 2 && std::string(argv[1]) == "--sources") {
    sources = argv[2];
    first = 3;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: %s [--sources <Classes folder>] <gallery folder> <run folder>...\n", argv[0]);
    return 2;
  }
  const fs::path gallery = argv[first];
  std::vector<ScenarioRun> runs;
  std::vector<fs::path> folders;
  for (int i = first + 1; i < argc; ++i) {
    fs::path folder = argv[i];
    if (folder.filename().empty()) folder = folder.parent_path();
    std::ifstream in(folder / kStepsFileName);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    runs.push_back(parseStepsFile(folder.filename().string(), text.str()));
    folders.push_back(folder);
  }
  const Gallery g = collectGallery(
      runs, knownScreens(), sources.empty() ? std::map<std::string, std::string>() : classAreas(areaHeaders(sources)));
  std::error_code ec;
  fs::create_directories(gallery, ec);
  int copied = 0;
  std::size_t panels = 0;
  for (const GalleryEntry& e : g.entries) {
    panels += e.panel() ? 1 : 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (runs[i].scenario != e.scenario) continue;
      fs::copy_file(folders[i] / e.source, gallery / e.name(), fs::copy_options::overwrite_existing, ec);
      if (ec)
        std::fprintf(stderr, "%s: %s\n", (folders[i] / e.source).c_str(), ec.message().c_str());
      else
        ++copied;
      break;
    }
  }
  std::ofstream index(gallery / "index.html", std::ios::binary);
  index << galleryIndexHtml(g);
  if (!index) {
    std::fprintf(stderr, "%s cannot be written\n", (gallery / "index.html").c_str());
    return 1;
  }
  for (const std::string& s : g.failed) std::fprintf(stderr, "%s did not pass\n", s.c_str());
  std::printf("[screens] %d pictures: %zu screens and %zu panels from %zu runs; %zu numbered screens not reached\n",
              copied, g.entries.size() - panels, panels, runs.size(), g.missing.size());
  std::printf("[screens] %s\n", (gallery / "index.html").c_str());
  return 0;
}
