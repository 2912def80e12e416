/*
 * Tests the cache against files held in memory, whose read counter shows when a request reached
 * the reader and when it was served from the cache. One test has two threads fetch the same files
 * in opposite orders; the other follows a missing and a malformed file, then a successful retry.
 */
#include "LayoutDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "GameException.h"

namespace {

// Files served from memory, counting every read.
struct MemoryFiles {
  std::map<std::string, std::string> files;
  // Atomic because the cache calls the reader outside its lock, so two threads can be in it at
  // once.
  std::atomic<int> reads{0};
  LayoutDocumentCache::Reader reader() {
    // Captures this, so the MemoryFiles object must outlive the cache using the reader.
    return [this](const std::string& name, std::string* bytes) {
      ++reads;
      auto it = files.find(name);
      if (it == files.end()) return false;
      *bytes = it->second;
      return true;
    };
  }
};

TEST(LayoutDocumentCache, ParsesEachFileOnceAcrossTwoThreads) {
  MemoryFiles files;
  const int kFiles = 200;
  for (int i = 0; i < kFiles; ++i)
    files.files["f" + std::to_string(i) + ".xml"] = "<Label name='l" + std::to_string(i) + "'/>";
  LayoutDocumentCache cache(files.reader());
  std::vector<const pugi::xml_document*> seen[2];
  // One thread in each direction, so that they meet on the same files.
  auto fetch = [&](int which) {
    for (int k = 0; k < kFiles; ++k) {
      const int i = which == 0 ? k : kFiles - 1 - k;
      seen[which].push_back(&cache.get("f" + std::to_string(i) + ".xml"));
    }
  };
  // Each thread fills its own vector, so the pushes need no lock; seen[1] is read only after the
  // join.
  std::thread preload(fetch, 1);
  fetch(0);
  preload.join();
  EXPECT_EQ(files.reads.load(), kFiles);
  const std::vector<std::string> names = cache.names();
  EXPECT_EQ(names.size(), static_cast<size_t>(kFiles));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (int i = 0; i < kFiles; ++i) {
    const pugi::xml_document* doc = seen[0][i];
    // The second thread ran backwards: file 0 is its last entry, at index 199.
    EXPECT_EQ(doc, seen[1][kFiles - 1 - i]);
    EXPECT_EQ(std::string(doc->first_child().attribute("name").value()), "l" + std::to_string(i));
  }
}

TEST(LayoutDocumentCache, FailuresAreReportedAndNotKept) {
  MemoryFiles files;
  LayoutDocumentCache cache(files.reader());
  try {
    cache.get("late.xml");
    ADD_FAILURE();
  } catch (const GameException& e) {
    EXPECT_STREQ(e.what(), "read file error: late.xml\n");
  }
  // The closing tag does not match the open b, so the read succeeds and the parse fails.
  files.files["bad.xml"] = "<a><b></a>";
  try {
    cache.get("bad.xml");
    ADD_FAILURE();
  } catch (const GameException& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Error description: ", 0), 0u) << message;
    EXPECT_NE(message.find("\nError offset: "), std::string::npos) << message;
  }
  EXPECT_TRUE(cache.names().empty());  // neither failure is kept
  // The file appears: it is read again and kept from then on.
  files.files["late.xml"] = "<x/><y/>";
  const pugi::xml_document& doc = cache.get("late.xml");
  EXPECT_EQ(cache.names(), std::vector<std::string>{"late.xml"});
  EXPECT_EQ(std::string(doc.last_child().name()), "y");  // several top-level elements
  // Three by now: late.xml missing, bad.xml, then late.xml found.
  const int reads = files.reads.load();
  EXPECT_EQ(&cache.get("late.xml"), &doc);
  EXPECT_EQ(files.reads.load(), reads);
}

}  // namespace
