/*
 * Names the pictures that scenario runs take, writes and reads the steps file that lists them, and
 * builds one HTML index from many runs. pictureFileName and stepsFileText produce what
 * parsePictureName and parseStepsFile take apart, so each pair must change together.
 * collectGallery reduces the parsed runs to one picture per class, adds the area found by
 * classAreas and notes the screens not reached; galleryIndexHtml turns that result into the page.
 * The functions share no mutable state: everything passes through arguments and results, and
 * reading or writing the files is left to the caller.
 */
#include "ScreenGallery.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Works in one pass over the input, so the "&" of an entity it has just written is not escaped
// again. Both kinds of quote are covered, which lets the result stand inside an attribute too.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Tabs and line ends would break the steps file's lines.
std::string oneField(const std::string& text) {
  std::string out = text;
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

// A path without "/" is returned whole, and one ending in "/" gives an empty name.
std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

namespace {

// What goes between the order of painting and the class.
std::string screenPart(bool panel, int screen) {
  // A panel gets no number part: its class directly after the order is how parsePictureName
  // recognises it.
  if (panel) return "";
  return screen == kNoScreenNumber ? std::string("screen-") : std::to_string(screen) + "-";
}

}  // namespace

// Index 3 with screen 1010 and word GameMainLayer gives "03-1010-GameMainLayer.png"; a panel gives
// "03-HelpLayer.png". Two digits are a minimum, so index 100 becomes "100-". The buffer has room
// for the 20 digits of a 64-bit index, the dash and the final null.
std::string pictureFileName(std::size_t index, bool panel, int screen, const std::string& word) {
  char number[24];
  std::snprintf(number, sizeof number, "%02zu-", index);
  return number + screenPart(panel, screen) + word + ".png";
}

// Pictures and steps are paired by position. A picture without a step gets an empty one, which the
// index shows as "(before the first step)"; steps beyond the last picture are left out.
std::string stepsFileText(const std::vector<std::string>& pictures, const std::vector<std::string>& steps, bool passed,
                          const std::string& runName) {
  std::string out;
  if (!runName.empty()) out += "run\t" + oneField(runName) + "\n";
  for (std::size_t i = 0; i < pictures.size(); ++i)
    out += oneField(baseName(pictures[i])) + "\t" + oneField(i < steps.size() ? steps[i] : "") + "\n";
  out += std::string("result\t") + (passed ? "passed" : "failed") + "\n";
  return out;
}

// The reverse of pictureFileName, except that the order number is dropped. The three outputs are
// written only when the answer is true.
bool parsePictureName(const std::string& path, bool* panel, int* screen, std::string* word) {
  const std::string name = baseName(path);
  const std::string suffix = ".png";
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  const std::string stem = name.substr(0, name.size() - suffix.size());
  // NN-: the order of painting.
  std::size_t at = 0;
  while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at]))) ++at;
  if (at == 0 || at >= stem.size() || stem[at] != '-') return false;
  ++at;
  // A screen without a number of its own.
  const std::string unnumbered = "screen-";
  // Must come before the test for a letter, since "screen-" begins with one and would be taken for
  // a panel's class.
  if (stem.compare(at, unnumbered.size(), unnumbered) == 0 && stem.size() > at + unnumbered.size()) {
    *panel = false;
    *screen = kNoScreenNumber;
    *word = stem.substr(at + unnumbered.size());
    return true;
  }
  // A class starts with a letter or "_": a panel's picture.
  if (at < stem.size() && (std::isalpha(static_cast<unsigned char>(stem[at])) || stem[at] == '_')) {
    *panel = true;
    *screen = kNoScreenNumber;
    *word = stem.substr(at);
    return true;
  }
  // The screen number, which may be negative (no screen yet).
  const std::size_t numberStart = at;
  // A second dash here is a minus sign: "00--1-Boot" is screen -1 with the word "Boot".
  if (at < stem.size() && stem[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at]))) ++at;
  // At most nine digits are accepted, so atoi below cannot overflow an int, and at least one
  // character must follow the dash as the word.
  if (at == digits || at - digits > 9 || at >= stem.size() || stem[at] != '-' || at + 1 >= stem.size()) return false;
  *panel = false;
  *screen = std::atoi(stem.substr(numberStart, at - numberStart).c_str());
  *word = stem.substr(at + 1);
  return true;
}

// The folder's name stands for the scenario until a "run" line with a name replaces it. Without a
// "result" line hasResult is not set, which tells a run that broke off from one that reported a
// failure.
ScenarioRun parseStepsFile(const std::string& folder, const std::string& text) {
  ScenarioRun run;
  run.scenario = folder;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    // Only the first tab separates; whatever follows it belongs to the second field.
    const std::string first = line.substr(0, tab), second = line.substr(tab + 1);
    if (first == "result") {
      run.hasResult = true;
      run.passed = second == "passed";
    } else if (first == "run") {
      if (!second.empty()) run.scenario = second;
    } else {
      // Any other first field is taken as a picture's file name; collectGallery later drops those
      // that do not parse.
      run.pictures.emplace_back(first, second);
    }
  }
  return run;
}

std::map<std::string, std::string> classAreas(const std::vector<std::pair<std::string, std::string>>& headers) {
  // A definition, not a declaration: "class Name [final] : ..." or "{".
  static const std::regex definition(R"((?:^|\n)\s*(?:class|struct)\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:final\s*)?[:{])");
  // emplace keeps the first entry, so a class name defined in two areas belongs to the one listed
  // earlier in headers.
  std::map<std::string, std::string> areas;
  for (const auto& [area, text] : headers)
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
      areas.emplace((*it)[1].str(), area);
  return areas;
}

// Leaves out the order of painting, which has meaning only within one run:
// "03-1010-GameMainLayer.png" is "1010-GameMainLayer.png" in the gallery.
std::string GalleryEntry::name() const { return screenPart(isPanel, screen) + word + ".png"; }

namespace {

// The areas in the order of the game's libraries (the screens' areas first),
// the others after them by name, the classes of no known area last.
int areaRank(const std::string& area) {
  static const char* const order[] = {"login",  "battle",     "campaign", "pets", "items",
                                      "social", "activities", "core",     "ui"};
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
    if (area == order[i]) return i;
  return area.empty() ? 1000 : 100;
}

// Unlisted areas share rank 100, so the name comparison is what keeps each of them together;
// galleryIndexHtml relies on that to open one table per area. Screens come before panels within an
// area.
bool byArea(const GalleryEntry& a, const GalleryEntry& b) {
  if (areaRank(a.area) != areaRank(b.area)) return areaRank(a.area) < areaRank(b.area);
  if (a.area != b.area) return a.area < b.area;
  if (a.panel() != b.panel()) return !a.panel();
  return a.word < b.word;
}

// How well a picture names its class: a numbered screen, a screen, a panel.
int namingRank(const GalleryEntry& e) {
  if (e.panel()) return 2;
  return e.screen == kNoScreenNumber ? 1 : 0;
}

}  // namespace

Gallery collectGallery(const std::vector<ScenarioRun>& runs, const std::vector<int>& knownScreens,
                       const std::map<std::string, std::string>& areas) {
  Gallery gallery;
  // Keyed by class, so a screen met in many runs gives one entry.
  std::map<std::string, GalleryEntry> seen;
  std::set<int> reached;
  for (const ScenarioRun& run : runs) {
    if (!run.passed) gallery.failed.push_back(run.scenario);
    for (const auto& [file, step] : run.pictures) {
      GalleryEntry entry;
      if (!parsePictureName(file, &entry.isPanel, &entry.screen, &entry.word)) continue;
      entry.scenario = run.scenario;
      entry.source = file;
      entry.step = step;
      const auto area = areas.find(entry.word);
      if (area != areas.end()) entry.area = area->second;
      // Noted for every picture that parses, even one not kept below; otherwise a screen that was
      // reached could be listed as missing.
      if (entry.screen != kNoScreenNumber) reached.insert(entry.screen);
      // A class some run numbered keeps that run's picture (the others saw
      // it come without its number, or as a panel over another screen).
      const auto kept = seen.find(entry.word);
      // Only a strictly better rank replaces a picture, so among equals the earliest run wins. If
      // one run shows PacketLayer as a panel (2) and a later one as screen 1019 (0), the later
      // picture is taken.
      if (kept == seen.end())
        seen.emplace(entry.word, entry);
      else if (namingRank(entry) < namingRank(kept->second))
        kept->second = entry;
    }
  }
  for (auto& [word, entry] : seen) gallery.entries.push_back(entry);
  std::stable_sort(gallery.entries.begin(), gallery.entries.end(), byArea);
  // The set drops repeated numbers and puts the missing screens in ascending order.
  std::set<int> known(knownScreens.begin(), knownScreens.end());
  for (const int screen : known)
    if (!reached.count(screen)) gallery.missing.push_back(screen);
  return gallery;
}

std::string galleryIndexHtml(const Gallery& gallery) {
  std::size_t panels = 0;
  for (const GalleryEntry& e : gallery.entries) panels += e.panel() ? 1 : 0;
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>The game's screens</title>\n"
      << "<style>body{font-family:sans-serif}td{vertical-align:top;padding:4px 8px}"
      << "img{max-width:640px;border:1px solid #888}</style></head><body>\n"
      << "<h1>The game's screens</h1>\n<p>" << gallery.entries.size()
      << " pictures: " << gallery.entries.size() - panels << " screens and " << panels
      << " panels and dialogs, each named by what the player sees on top, as the first run reached it.</p>\n";
  // An empty area is a real value, that of classes with no known area, so the "none yet" mark has
  // to be something else.
  std::string area = "\n";  // none yet
  for (const GalleryEntry& e : gallery.entries) {
    if (e.area != area) {
      if (area != "\n") out << "</table>\n";
      area = e.area;
      out << "<h2>" << (area.empty() ? std::string("Classes of no known area") : escapeHtml(area)) << "</h2>\n"
          << "<table>\n<tr><th>Screen or panel</th><th>Class</th><th>Reached by</th><th>Picture</th></tr>\n";
    }
    // Serves as link and image source without a folder, so the pictures must lie beside the page
    // under these names.
    const std::string name = escapeHtml(e.name());
    const std::string kind = e.panel()                     ? std::string("panel")
                             : e.screen == kNoScreenNumber ? std::string("screen")
                                                           : "screen " + std::to_string(e.screen);
    out << "<tr><td>" << kind << "</td><td>" << escapeHtml(e.word) << "</td><td>" << escapeHtml(e.scenario)
        << "<br><code>" << (e.step.empty() ? "(before the first step)" : escapeHtml(e.step)) << "</code></td>"
        << "<td><a href=\"" << name << "\"><img src=\"" << name << "\" alt=\"" << name << "\"></a></td></tr>\n";
  }
  // With no entries no table was opened, so there is none to close.
  if (area != "\n") out << "</table>\n";
  out << "<h2>Screens no run reaches</h2>\n";
  if (gallery.missing.empty()) {
    out << "<p>None.</p>\n";
  } else {
    out << "<ul>\n";
    for (const int screen : gallery.missing) out << "<li>screen " << screen << "</li>\n";
    out << "</ul>\n";
  }
  if (!gallery.failed.empty()) {
    out << "<h2>Runs that failed</h2>\n<ul>\n";
    for (const std::string& s : gallery.failed) out << "<li>" << escapeHtml(s) << "</li>\n";
    out << "</ul>\n";
  }
  out << "</body></html>\n";
  return out.str();
}
