// The gallery of the game's screens (`make screens`): the desktop host
// plays every scenario, and the touch sweep every row of its table, into a
// folder of its own, where each leaves its pictures and a steps file
// naming, for each picture, the scenario step (or the sweep's step) that
// reached it. A picture is named after what the player sees on top
// (TopScreen.h): "NN-<screen number>-<class>.png" for a screen,
// "NN-screen-<class>.png" for a screen that sets no number of its own,
// "NN-<class>.png" for a panel or dialog over one (NN the order of
// painting). The gallery keeps one picture per class, the first that any
// run reached (a numbered screen's first), grouped by the area of the game that holds the class, and
// lists the numbered screens of the game that no picture shows.
//
// Pure functions over names and texts; any thread.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The screen number of a picture that shows none: a panel's, or a screen's
// that sets none of its own.
constexpr int kNoScreenNumber = -1000000;

// The picture's file name: `index` from 1.
std::string pictureFileName(std::size_t index, bool panel, int screen, const std::string& word);

// The steps file a run leaves beside its pictures: the run's name when it
// gives one ("run\t<name>"), one line per picture, "<file name>\t<step>",
// then "result\tpassed" or "result\tfailed".
constexpr const char* kStepsFileName = "steps.tsv";
std::string stepsFileText(const std::vector<std::string>& pictures, const std::vector<std::string>& steps, bool passed,
                          const std::string& runName = std::string());

// A picture's kind, screen number (kNoScreenNumber for none) and class
// from its file name (the folder part is ignored); false for a name of
// another form.
bool parsePictureName(const std::string& path, bool* panel, int* screen, std::string* word);

struct ScenarioRun {
  std::string scenario;  // the folder's name, or the name the steps file gives
  bool passed = false;
  bool hasResult = false;  // false: the run left no result line (it died)
  // (file name, step), in the order painted.
  std::vector<std::pair<std::string, std::string>> pictures;
};
// A run from its steps file's text; `folder` names it unless the file does.
ScenarioRun parseStepsFile(const std::string& folder, const std::string& text);

// The area of each game class: the classes the headers declare, each
// header given with the area folder it lies in ("pets", "core", ...).
std::map<std::string, std::string> classAreas(const std::vector<std::pair<std::string, std::string>>& headers);

struct GalleryEntry {
  bool isPanel = false;
  int screen = 0;  // kNoScreenNumber: none
  std::string word;
  std::string area;  // "" when no header declares the class
  std::string scenario;
  std::string source;  // the picture's file name in the run's folder
  std::string step;
  bool panel() const { return isPanel; }
  // The gallery's own name of the picture: "<screen number>-<class>.png",
  // "screen-<class>.png" for a screen without a number, "<class>.png" for a
  // panel.
  std::string name() const;
};
struct Gallery {
  std::vector<GalleryEntry> entries;  // by area, then class
  std::vector<int> missing;           // known screen numbers no picture shows
  std::vector<std::string> failed;    // runs that did not pass
};
// Runs in the order given; a class reached by several runs keeps the
// first picture, or the first that shows it as a numbered screen, else as
// a screen. Pictures whose names do not parse are skipped.
Gallery collectGallery(const std::vector<ScenarioRun>& runs, const std::vector<int>& knownScreens,
                       const std::map<std::string, std::string>& areas = {});

// The index page: the pictures grouped by area (screen or panel, class, the
// run and step that reached it), the missing screens and the runs that
// failed, every text escaped.
std::string galleryIndexHtml(const Gallery& gallery);
