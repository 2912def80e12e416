// Test support of the screens' tests: builds a screen again and again from a
// package layout that lacks one control each time. For every named element
// of a shipped layout file, a copy of the file with that name changed is
// written into a scratch folder searched before the package, the cached
// document of the file is dropped, and the test's step runs; a step that
// raises is reported with the name (a crash ends the test anyway). The real
// file is back in place when the sweep returns.
//
// The package root is GAME_RESOURCES_DIR of the including test. Game thread
// only, between screen builds (the document cache is process-wide); include
// from tests only.
#pragma once

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "LayoutDocuments.h"
#include "base/FileUtils.h"
#include "testkit/TestAssets.h"

namespace layoutsweep {

// The suffix that takes a control's name away.
inline constexpr const char* kRenamed = "~missing";

// The text of the shipped layout `file` (below the package root).
inline std::string shipped(const std::string& file) {
  std::ifstream in(std::string(GAME_RESOURCES_DIR) + file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Calls `f` with each "name" attribute below `parent`, in document order.
inline void forEachName(pugi::xml_node parent, const std::function<void(pugi::xml_attribute)>& f) {
  for (pugi::xml_node e = parent.first_child(); e; e = e.next_sibling()) {
    if (e.type() != pugi::node_element) continue;
    if (pugi::xml_attribute name = e.attribute("name")) f(name);
    forEachName(e, f);
  }
}

// The names of the file's elements in document order (imports not followed).
inline std::vector<std::string> namesIn(const std::string& file) {
  const std::string text = shipped(file);
  pugi::xml_document document;
  document.load_buffer(text.data(), text.size());
  std::vector<std::string> names;
  forEachName(document, [&](pugi::xml_attribute a) {
    if (*a.value()) names.push_back(a.value());
  });
  return names;
}

// Runs `step(name)` once for each name of `file`, each time while the
// package's `file` lacks the control of that name; returns "<name>: <what>"
// for each step that raised. An empty file or one without names fails the
// sweep itself ("no names").
inline std::vector<std::string> withEachControlMissing(const std::string& file,
                                                       const std::function<void(const std::string& name)>& step) {
  const std::vector<std::string> names = namesIn(file);
  if (names.empty()) return {file + ": no names"};
  engine::FileUtils* files = engine::FileUtils::sharedFileUtils();
  const std::vector<std::string> paths = files->getSearchPaths();
  const std::string scratch = engine::makeScratchDir();
  std::vector<std::string> first = paths;
  first.insert(first.begin(), scratch);
  files->setSearchPaths(first);
  std::filesystem::create_directories(std::filesystem::path(scratch + file).parent_path());

  std::vector<std::string> raised;
  const std::string text = shipped(file);
  for (const std::string& name : names) {
    pugi::xml_document document;
    document.load_buffer(text.data(), text.size());
    forEachName(document, [&](pugi::xml_attribute a) {
      if (name == a.value()) a.set_value((name + kRenamed).c_str());
    });
    document.save_file((scratch + file).c_str(), "", pugi::format_raw | pugi::format_no_declaration);
    LayoutDocumentCache::shared().forget(file);
    try {
      step(name);
    } catch (const std::exception& e) {
      raised.push_back(name + ": " + e.what());
    } catch (...) {
      raised.push_back(name + ": an exception of an unknown type");
    }
  }
  files->setSearchPaths(paths);
  LayoutDocumentCache::shared().forget(file);
  engine::removeScratchDir(scratch);
  return raised;
}

}  // namespace layoutsweep
