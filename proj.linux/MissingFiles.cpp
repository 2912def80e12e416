#include "MissingFiles.h"

#include <algorithm>
#include <cstdio>

#include "base/Log.h"

namespace {
// The engine's lines for a file it cannot use, each followed by the name as
// asked for and a closing quote: the texture cache's, the bitmap font's and
// the audio engine's (music and effects).
const char* const kUnreadable[] = {
    "texture: cannot read image \"",
    "bitmap font: cannot read \"",
    "audio: cannot play music \"",
    "audio: cannot play effect \"",
};
// The words of the game's and the engine's lines for data the package lacks.
const char* const kMissingData[] = {"has no row", "cannot read", "table "};
}  // namespace

MissingFiles::MissingFiles(Sink sink) : m_sink(std::move(sink)) {
  engine::setLogHook([this](const std::string& line) { note(line); });
}

MissingFiles::~MissingFiles() { engine::setLogHook(nullptr); }

std::vector<std::string> MissingFiles::names() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_names;
}

std::string MissingFiles::fileOf(const std::string& line) {
  for (const std::string prefix : kUnreadable) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    const std::size_t end = line.find('"', prefix.size());
    if (end == std::string::npos) return "";
    return line.substr(prefix.size(), end - prefix.size());
  }
  return "";
}

std::vector<std::string> MissingFiles::dataLines() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_dataLines;
}

bool MissingFiles::reportsMissingData(const std::string& line) {
  if (!fileOf(line).empty()) return false;
  if (line.find(kMissingData[0]) != std::string::npos || line.find(kMissingData[1]) != std::string::npos) return true;
  // "table X.csv is missing; it stays empty"
  return line.compare(0, 6, kMissingData[2]) == 0 && line.find(" is missing") != std::string::npos;
}

void MissingFiles::note(const std::string& line) {
  if (m_sink)
    m_sink(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
  if (reportsMissingData(line)) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_dataLines.begin(), m_dataLines.end(), line) == m_dataLines.end()) m_dataLines.push_back(line);
  }
  const std::string name = fileOf(line);
  if (name.empty() || name[0] == '/') return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) m_names.push_back(name);
}
