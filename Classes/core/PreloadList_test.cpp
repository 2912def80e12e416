/*
 * Checks how a preload list is cut into fields and how each line's kind sends its file to the
 * layouts, images, atlases or skeletons. The fixture serves file reads from a map and records
 * image requests and log lines for comparison. Images and layouts are compared right after a run,
 * but atlas and skeleton contents only after the loaders have been pumped until none is left.
 */
#include "PreloadList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "LayoutDocuments.h"
#include "MultiThreadLoader.h"
#include "base/Log.h"

namespace {

// The list's files in memory; every read and image request recorded.
class PreloadTest : public ::testing::Test {
protected:
  // The hook captures this fixture, so the destructor has to take it out again.
  PreloadTest() {
    engine::setLogHook([this](const std::string& line) { logs.push_back(line); });
  }
  ~PreloadTest() override {
    // Join first: a read still running uses `files`, and a line logged meanwhile needs the hook
    // and `logs` in place.
    loaders.joinAll();
    engine::setLogHook(nullptr);
  }
  bool read(const std::string& name, std::string* bytes) {
    auto it = files.find(name);
    if (it == files.end()) return false;
    *bytes = it->second;
    return true;
  }
  void run(const std::string& list) {
    PreloadTargets targets{loaders,
                           layouts,
                           atlases,
                           skeletons,
                           [this](const std::string& n, std::string* b) { return read(n, b); },
                           [this](const std::string& n) { images.push_back(n); }};
    preloadFromList(list, targets);
  }
  // Joins the loaders as the frame pump does, one per pass.
  void pumpLoaders() {
    // A pass that completes nothing yields, giving the worker threads time to finish.
    while (!loaders.empty())
      if (!loaders.completeOne()) std::this_thread::yield();
  }

  // Names left out here, such as missing.atlas, make read() return false.
  std::map<std::string, std::string> files{
      {"layout/ok.xml", "<Layout><Node name=\"a\"/></Layout>"},
      {"layout/bad.xml", "<Layout><unclosed>"},
      {"spine/hero.atlas", "atlas bytes"},
      {"/root.atlas", "root"},
      {"flat.atlas", "flat"},
      {"spine\\win.atlas", "win"},
      {"spine/hero.json", "skeleton bytes"},
  };
  std::vector<std::string> images, logs;
  LoaderList loaders;
  LayoutDocumentCache layouts{[this](const std::string& n, std::string* b) { return read(n, b); }};
  // Seeded to tell a replaced map from one merely added to: merging would give six entries in the
  // first test, not five.
  AtlasFiles atlases{{"stale", {"x", ""}}};
  SkeletonFiles skeletons;
};

// Only a CR at the end of the line is dropped; one inside a field stays. An empty line still gives
// one empty field.
TEST(PreloadFields, SplitAtEveryCommaWithoutTheLineEndsCR) {
  const struct {
    const char* line;
    std::vector<std::string> fields;
  } cases[] = {
      {"img,a.png\r", {"img", "a.png"}},
      {"img,a.png,extra,more", {"img", "a.png", "extra", "more"}},
      {"", {""}},
      {"xml,", {"xml", ""}},
      {"ske,a\rb.json", {"ske", "a\rb.json"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(preloadFields(c.line), c.fields);
  }
  // The last separator of either kind ends the directory, and a file directly under the root keeps
  // "/".
  const std::pair<const char*, const char*> dirs[] = {
      {"spine/hero.atlas", "spine"}, {"a/b\\c.atlas", "a/b"}, {"a\\b/c.atlas", "a\\b"},
      {"/root.atlas", "/"},          {"flat.atlas", ""},
  };
  for (const auto& [name, dir] : dirs) EXPECT_EQ(atlasDirectory(name), dir) << name;
}

TEST_F(PreloadTest, EachKindReachesItsCacheAndBadLinesAreSkipped) {
  // CRLF and LF endings are mixed, and the last line has no ending at all.
  run("xml,layout/ok.xml\r\n"
      "img,ui/a.png,ui/not-this.png\r\n"
      "atlas,spine/hero.atlas\r\n"
      "atlas,/root.atlas\n"
      "atlas,flat.atlas\n"
      "atlas,spine\\win.atlas\n"
      "atlas,missing.atlas\n"
      "ske,spine/hero.json\r\n"
      "ske,missing.json\n"
      "\n"
      "sound,a.ogg\n"
      "xml\n"
      "xml,layout/bad.xml\r\n"
      "xml,layout/none.xml\n"
      "img,ui/b.png");
  EXPECT_EQ(images, (std::vector<std::string>{"ui/a.png", "ui/b.png"}));
  // The failing layouts are logged with their line, CR dropped; the
  // unknown kind, the empty line and the one-field line are not.
  EXPECT_EQ(logs, (std::vector<std::string>{"pre load file error: xml,layout/bad.xml",
                                            "pre load file error: xml,layout/none.xml"}));
  EXPECT_NE(layouts.get("layout/ok.xml").child("Layout"), nullptr);

  // Five atlas and two skeleton lines share two loaders.
  EXPECT_EQ(loaders.size(), 2u);
  pumpLoaders();
  ASSERT_EQ(atlases.size(), 5u);  // the old entries went with the loader
  EXPECT_EQ(atlases["spine/hero.atlas"].bytes, "atlas bytes");
  EXPECT_EQ(atlases["spine/hero.atlas"].directory, "spine");
  EXPECT_EQ(atlases["/root.atlas"].directory, "/");
  EXPECT_EQ(atlases["flat.atlas"].directory, "");
  EXPECT_EQ(atlases["spine\\win.atlas"].directory, "spine");
  // An unreadable file still gets an entry, with empty bytes.
  EXPECT_EQ(atlases["missing.atlas"].bytes, "");
  EXPECT_EQ(skeletons, (SkeletonFiles{{"spine/hero.json", "skeleton bytes"}, {"missing.json", ""}}));
}

TEST_F(PreloadTest, AnEmptyListStillCompletesItsLoaders) {
  run("");
  pumpLoaders();
  // Even without atlas lines the seeded entry is gone once the loaders complete.
  EXPECT_TRUE(atlases.empty());
  EXPECT_TRUE(logs.empty());
}

}  // namespace
