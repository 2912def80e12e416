// Test support of the layout-file modules: a fixture that runs a fresh
// engine whose package root is the fixture layouts beside the tests
// (test-layouts/) and whose first search path is a scratch folder the test
// writes further layouts into, installs a small dictionary, and captures the
// engine log. Layout documents are cached by name for the whole process, so
// each written layout gets a name no other test uses. Game thread only;
// include from tests only.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "DictionaryText.h"
#include "base/FileUtils.h"
#include "base/Object.h"
#include "testing/TestDriver.h"
#include "testkit/LogCapture.h"
#include "testkit/TestAssets.h"

class LayoutFileTest : public ::testing::Test {
protected:
  LayoutFileTest() : m_driver(Options()), m_scratch(engine::makeScratchDir()), m_capture(m_log) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(m_scratch);
    setDictionaryLookup([](int id) {
      static const std::map<int, std::string> texts = {{0, "zero"}, {12, "twelve"}, {7, "seven"}};
      auto it = texts.find(id);
      return it == texts.end() ? std::string() : it->second;
    });
  }
  ~LayoutFileTest() override {
    setDictionaryLookup(nullptr);
    engine::removeScratchDir(m_scratch);
  }

  static engine::TestDriver::Options Options() {
    engine::TestDriver::Options o;
    o.packageRoot = UI_TEST_LAYOUTS_DIR;
    return o;
  }

  // Writes `xml` under a process-unique name and returns that name.
  std::string Write(const std::string& xml, const std::string& stem = "case") {
    static int counter = 0;
    const std::string name = stem + "_" + std::to_string(++counter) + ".xml";
    WriteAs(name, xml);
    return name;
  }
  // The file look-ups remember what each search folder held, so whatever
  // adds a file below a search path empties what they remember (as the
  // resource update does).
  void WriteAs(const std::string& name, const std::string& xml) {
    std::ofstream(m_scratch + name, std::ios::binary) << xml;
    engine::FileUtils::sharedFileUtils()->purgeCachedEntries();
  }

  // A node of `xml` (written first) with the default data source.
  ConfigurableNode* Build(const std::string& xml, engine::Size size = engine::Size(480, 320)) {
    return ConfigurableNode::create(size, Write(xml));
  }

  // The log lines that mention `text`.
  std::vector<std::string> LogLinesWith(const std::string& text) const {
    std::vector<std::string> lines;
    for (const std::string& l : m_log)
      if (l.find(text) != std::string::npos) lines.push_back(l);
    return lines;
  }

  engine::TestDriver m_driver;
  std::string m_scratch;
  std::vector<std::string> m_log;
  engine::LogCapture m_capture;
};
