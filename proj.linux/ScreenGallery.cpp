#include "ScreenGallery.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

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

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string stepsFileText(const std::vector<std::string>& pictures, const std::vector<std::string>& steps,
                          bool passed) {
  std::string out;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    out += oneField(baseName(pictures[i])) + "\t" + oneField(i < steps.size() ? steps[i] : "") + "\n";
  out += std::string("result\t") + (passed ? "passed" : "failed") + "\n";
  return out;
}

bool parsePictureName(const std::string& path, int* screen, std::string* scene) {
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
  // The screen number, which may be negative (no screen yet).
  const std::size_t numberStart = at;
  if (at < stem.size() && stem[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < stem.size() && std::isdigit(static_cast<unsigned char>(stem[at]))) ++at;
  if (at == digits || at - digits > 9 || at >= stem.size() || stem[at] != '-' || at + 1 >= stem.size()) return false;
  *screen = std::atoi(stem.substr(numberStart, at - numberStart).c_str());
  *scene = stem.substr(at + 1);
  return true;
}

ScenarioRun parseStepsFile(const std::string& scenario, const std::string& text) {
  ScenarioRun run;
  run.scenario = scenario;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string first = line.substr(0, tab), second = line.substr(tab + 1);
    if (first == "result") {
      run.hasResult = true;
      run.passed = second == "passed";
    } else {
      run.pictures.emplace_back(first, second);
    }
  }
  return run;
}

std::string GalleryEntry::name() const { return std::to_string(screen) + "-" + scene + ".png"; }

Gallery collectGallery(const std::vector<ScenarioRun>& runs, const std::vector<int>& knownScreens) {
  Gallery gallery;
  std::map<std::pair<int, std::string>, GalleryEntry> seen;
  std::set<int> reached;
  for (const ScenarioRun& run : runs) {
    if (!run.passed) gallery.failed.push_back(run.scenario);
    for (const auto& [file, step] : run.pictures) {
      GalleryEntry entry;
      if (!parsePictureName(file, &entry.screen, &entry.scene)) continue;
      entry.scenario = run.scenario;
      entry.source = file;
      entry.step = step;
      reached.insert(entry.screen);
      seen.emplace(std::make_pair(entry.screen, entry.scene), entry);
    }
  }
  for (auto& [key, entry] : seen) gallery.entries.push_back(entry);
  std::set<int> known(knownScreens.begin(), knownScreens.end());
  for (const int screen : known)
    if (!reached.count(screen)) gallery.missing.push_back(screen);
  return gallery;
}

std::string galleryIndexHtml(const Gallery& gallery) {
  std::ostringstream out;
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>The game's screens</title>\n"
      << "<style>body{font-family:sans-serif}td{vertical-align:top;padding:4px 8px}"
      << "img{max-width:640px;border:1px solid #888}</style></head><body>\n"
      << "<h1>The game's screens</h1>\n<p>" << gallery.entries.size()
      << " distinct screens (screen number and scene), each as the first scenario reached it.</p>\n"
      << "<table>\n<tr><th>Screen</th><th>Scene</th><th>Scenario and step</th><th>Picture</th></tr>\n";
  for (const GalleryEntry& e : gallery.entries) {
    const std::string name = escapeHtml(e.name());
    out << "<tr><td>" << e.screen << "</td><td>" << escapeHtml(e.scene) << "</td><td>" << escapeHtml(e.scenario)
        << "<br><code>" << (e.step.empty() ? "(before the first step)" : escapeHtml(e.step)) << "</code></td>"
        << "<td><a href=\"" << name << "\"><img src=\"" << name << "\" alt=\"" << name << "\"></a></td></tr>\n";
  }
  out << "</table>\n<h2>Screens no scenario reaches</h2>\n";
  if (gallery.missing.empty()) {
    out << "<p>None.</p>\n";
  } else {
    out << "<ul>\n";
    for (const int screen : gallery.missing) out << "<li>screen " << screen << "</li>\n";
    out << "</ul>\n";
  }
  if (!gallery.failed.empty()) {
    out << "<h2>Scenarios that failed</h2>\n<ul>\n";
    for (const std::string& s : gallery.failed) out << "<li>" << escapeHtml(s) << "</li>\n";
    out << "</ul>\n";
  }
  out << "</body></html>\n";
  return out.str();
}
