// What the build-time asset tools (pngmanifest, soundmanifest) share: the
// manifest's line rules, the check of a package path and the write that
// leaves an unchanged file alone. Header only; each tool is one process run
// once per build, single-threaded.
//
// A manifest line starts with a path; blank lines and lines starting with
// '#' are skipped. A bad line is reported as "<manifest>:<line>: <reason>"
// and the whole manifest is refused, so a run writes nothing from it.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace manifest {

// "" when `path` is relative, has no ".." part and ends in one of
// `extensions`; else the reason, naming the extensions as `wanted` says.
inline std::string CheckPath(const std::string& path, std::initializer_list<const char*> extensions,
                             const char* wanted) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return "the path must be relative";
  bool known = false;
  for (const char* extension : extensions) {
    const std::string tail(extension);
    if (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) known = true;
  }
  if (!known) return std::string("the path must end in ") + wanted;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return "the path must not contain ..";
  return "";
}

// Calls `parse(path, rest)` for every line that holds a path, `rest` being
// the line's stream after the path; parse returns "" or why the line is bad.
// False when the file cannot be read or any line was bad.
template <class Parse>
bool ReadLines(const std::string& file, Parse parse) {
  std::ifstream in(file);
  if (!in) {
    std::cerr << file << ": cannot be read\n";
    return false;
  }
  std::string line;
  bool ok = true;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string path;
    if (!(fields >> path) || path[0] == '#') continue;
    const std::string reason = parse(path, fields);
    if (!reason.empty()) {
      std::cerr << file << ":" << number << ": " << reason << "\n";
      ok = false;
    }
  }
  return ok;
}

// Writes `bytes` unless the file already holds them, so its time stamp does
// not trigger further rebuilds. Creates the directories on the way.
inline bool WriteIfChanged(const std::filesystem::path& file, const std::string& bytes) {
  std::ifstream old(file, std::ios::binary);
  if (old) {
    std::string current((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (current == bytes) return true;
  }
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace manifest
