// The gallery of the game's screens (`make screens`): the desktop host plays
// every scenario into a folder of its own, where it leaves its pictures
// (NN-<screen number>-<scene>.png) and a steps file naming, for each
// picture, the scenario step that had passed last when the screen came.
// The gallery keeps one picture per distinct screen (screen number and
// scene), the first that any scenario reached, and lists the numbered
// screens of the game that no scenario reached.
//
// Pure functions over names and texts; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The steps file a host run leaves beside its pictures: one line per
// picture, "<file name>\t<step>", then "result\tpassed" or "result\tfailed".
constexpr const char* kStepsFileName = "steps.tsv";
std::string stepsFileText(const std::vector<std::string>& pictures, const std::vector<std::string>& steps, bool passed);

// A picture's screen number and scene word from its file name (the folder
// part is ignored); false for a name of another form.
bool parsePictureName(const std::string& path, int* screen, std::string* scene);

struct ScenarioRun {
  std::string scenario;
  bool passed = false;
  bool hasResult = false;  // false: the run left no result line (it died)
  // (file name, step), in the order painted.
  std::vector<std::pair<std::string, std::string>> pictures;
};
// A run from its steps file's text.
ScenarioRun parseStepsFile(const std::string& scenario, const std::string& text);

struct GalleryEntry {
  int screen = 0;
  std::string scene;
  std::string scenario;
  std::string source;  // the picture's file name in the scenario's folder
  std::string step;
  // The gallery's own name of the picture: "<screen number>-<scene>.png".
  std::string name() const;
};
struct Gallery {
  std::vector<GalleryEntry> entries;  // by screen number, then scene
  std::vector<int> missing;           // known screen numbers no picture shows
  std::vector<std::string> failed;    // scenarios that did not pass
};
// Runs in the order given; a screen reached by several runs keeps the
// first. Pictures whose names do not parse are skipped.
Gallery collectGallery(const std::vector<ScenarioRun>& runs, const std::vector<int>& knownScreens);

// The index page: a table of the pictures (screen, scene, scenario, step),
// the missing screens and the scenarios that failed, every text escaped.
std::string galleryIndexHtml(const Gallery& gallery);
