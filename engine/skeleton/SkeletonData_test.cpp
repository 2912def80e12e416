#include "skeleton/SkeletonData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skeleton/SkeletonTestSupport.h"

namespace engine {
namespace spine {
namespace {

using testsupport::differenceBetween;

// Reads `json` through the tree; the reference every other reading is
// compared with.
struct TreeReading {
  SkeletonData* data;
  std::string error;
};
TreeReading throughTree(const std::string& json, float scale) {
  SkeletonJson reader(nullptr, scale);
  SkeletonData* data = reader.readSkeletonDataThroughTree(json);
  return {data, reader.getError()};
}

// Documents as the tools write them and in the other forms the format
// allows: any key order, keys the reader does not know (with nested values),
// escapes, UTF-8 names, every number form, events out of order. The quick
// pass takes each, to the same data as the tree.
TEST(SkeletonJsonTest, TheQuickPassReadsUsualDocumentsAsTheTreeDoes) {
  const char* documents[] = {
      R"({"skeleton": {"x": -32.0, "y": 0, "width": 64, "height": 64}, "bones": [{"name": "root"},
          {"name": "fx", "parent": "root", "x": 0, "y": 32.0}], "slots": [{"name": "fx", "bone": "fx",
          "attachment": "flame"}], "skins": [{"name": "default", "attachments": {"fx": ["flame"]}}],
          "animations": [{"name": "animation", "duration": 0.5, "events": [{"name": "hit#behit_target",
          "time": 0.05}]}]})",
      // Lists before the bones they name, and unknown keys anywhere.
      R"({"animations": [{"events": [{"time": 0.5, "name": "late"}, {"name": "early", "time": 0.1,
            "int": 3, "float": -2.5, "string": "s", "extra": [1, {"a": null}]}], "name": "go", "duration": 1}],
          "skins": [{"attachments": {"b": [], "a": ["x", "y"]}, "name": "k"}],
          "slots": [{"bone": "child", "name": "a"}, {"name": "b", "bone": "root", "attachment": ""}],
          "meta": {"version": "3.8", "list": [true, false, null, -1.5e3, "x"]},
          "bones": [{"x": 1, "name": "root", "color": "ff00ff"}, {"parent": "root", "name": "child", "parent_": 1}],
          "skeleton": {"hash": "abc", "height": 10}})",
      // Escapes, UTF-8 names (two, three and four bytes) and an empty parent.
      R"({"bones": [{"name": "r\"o\\o\/t\b\f\n\r\t"}, {"name": "Ä手🙂", "parent": ""}],
          "animations": [{"name": "待机", "events": [{"name": "é", "string": "a\tb"}]}]})",
      // Number forms, each field with its own conversion.
      R"({"skeleton": {"x": -0, "y": -0.0, "width": 1E2, "height": 1e-46},
          "bones": [{"name": "root", "x": 3.4028234e38, "y": -3.4028234e38},
                    {"name": "b", "parent": "root", "x": 9007199254740993, "y": -9223372036854775808},
                    {"name": "c", "parent": "b", "x": 18446744073709551615, "y": 0.1}],
          "animations": [{"name": "a", "duration": 123456789, "events": [
            {"name": "i1", "int": 2147483647}, {"name": "i2", "int": -2147483648}, {"name": "i3", "int": 2.9},
            {"name": "i4", "int": -2.9}, {"name": "i5", "int": -0.5}, {"name": "i6", "int": 1e3},
            {"name": "i7", "int": 2147483647.9}, {"name": "i8", "int": -0}]}]})",
      // Events at equal times keep their order; empty lists and objects.
      R"({"bones": [{"name": "root"}], "slots": [], "skins": [{"name": "s", "attachments": {}}],
          "animations": [{"name": "a", "events": [{"name": "3", "time": 2}, {"name": "1", "time": 1},
            {"name": "2", "time": 1}, {"name": "0", "time": -1}]}, {"name": "b", "events": []}]})",
      "\t\r\n {\"bones\":[{\"name\":\"root\"}]} \n",
  };
  for (const char* json : documents) {
    for (float scale : {1.f, 0.5f, -1.f}) {
      SCOPED_TRACE(std::string(json) + " at scale " + std::to_string(scale));
      TreeReading tree = throughTree(json, scale);
      ASSERT_NE(tree.data, nullptr) << tree.error;
      SkeletonJson reader(nullptr, scale);
      SkeletonData* quick = reader.readSkeletonDataQuick(json);
      ASSERT_NE(quick, nullptr);
      EXPECT_EQ(differenceBetween(*quick, *tree.data), "");
      EXPECT_EQ(quick->refCount, 0);
      SkeletonData_dispose(quick);
      SkeletonData_dispose(tree.data);
    }
  }
  EXPECT_EQ(SkeletonData_liveCount(), 0);
}

// What the quick pass does not take, the tree reads: the same data where it
// reads one (a repeated key keeps the last, a null or a true takes the place
// of a default or a 1, \u escapes, a byte-order mark), the same message
// where it refuses the document.
TEST(SkeletonJsonTest, WhatTheQuickPassDeclinesReadsThroughTheTree) {
  std::vector<std::string> documents = {
      R"({"bones": [{"name": "a", "name": "root"}], "animations": [{"name": "x", "duration": 1, "duration": 2}]})",
      R"({"bones": [{"name": "root"}], "bones": [{"name": "other"}]})",
      R"({"skins": [{"name": "k", "attachments": {"s": ["a"], "s": ["b"]}}], "slots": [{"name": "s", "bone": "r"}],
          "bones": [{"name": "r"}]})",
      R"({"skeleton": {"x": null, "width": true}, "bones": [{"name": "root", "parent": null, "y": false}]})",
      R"({"skeleton": [1, 2], "bones": [{"name": "root"}], "skins": [{"name": "k", "attachments": null}]})",
      R"({"bones": [{"name": "r\u00e9"}], "animations": [{"name": "\ud83d\ude42"}]})",
      "\xEF\xBB\xBF{\"bones\": [{\"name\": \"root\"}]}",
      R"({"bones": [{"name": "root", "x": 18446744073709551616, "y": -9223372036854775809}]})",
      R"({"bones": [{"name": "root", "x": 340282346638528859811704183484516925440}]})",
      // Refused documents.
      "",
      "[]",
      "{",
      R"({"bones": []})",
      R"({"bones": {"name": "root"}})",
      R"({"bones": [{"name": ""}]})",
      R"({"bones": [{"name": "a", "parent": "b"}]})",
      R"({"bones": [{"name": "a"}, {"name": "a"}]})",
      R"({"bones": [{"name": "a"}], "slots": [{"name": "s"}]})",
      R"({"bones": [{"name": "a"}], "skins": [{"name": "k", "attachments": {"nope": []}}]})",
      R"({"bones": [{"name": "a"}], "skins": [{"name": "k", "attachments": {"a": "x"}}]})",
      R"({"bones": [{"name": "a"}], "animations": [{"name": "x"}, {"name": "x"}]})",
      R"({"bones": [{"name": "a", "x": 1e39}]})",
      R"({"bones": [{"name": "a", "x": 1e400}]})",
      R"({"bones": [{"name": "a"}], "animations": [{"name": "x", "events": [{"name": "e", "int": 2147483648}]}]})",
      R"({"bones": [{"name": "a", "x": "far"}]})",
      R"({"bones": [{"name": "a", "x": 01}]})",
      R"({"bones": [{"name": "a", "x": 1.}]})",
      R"({"bones": [{"name": "a"}]} x)",
      "{\"bones\": [{\"name\": \"\x01\"}]}",
      "{\"bones\": [{\"name\": \"\xC0\xAF\"}]}",
      "{\"bones\": [{\"name\": \"\xED\xA0\x80\"}]}",
      R"({"bones": [{"name": "a"}], "x": tru})",
      R"({"bones": [{"name": "a"},]})",
  };
  // Nested deeper than the quick pass skips.
  documents.push_back(R"({"bones": [{"name": "root"}], "deep": )" + std::string(100, '[') + std::string(100, ']') +
                      "}");
  for (const std::string& json : documents) {
    SCOPED_TRACE(json);
    SkeletonJson quickReader(nullptr);
    EXPECT_EQ(quickReader.readSkeletonDataQuick(json), nullptr);
    TreeReading tree = throughTree(json, 1);
    SkeletonJson reader(nullptr);
    SkeletonData* data = reader.readSkeletonData(json);
    EXPECT_EQ(reader.getError(), tree.error);
    ASSERT_EQ(data == nullptr, tree.data == nullptr);
    if (data) {
      EXPECT_EQ(differenceBetween(*data, *tree.data), "");
    }
    SkeletonData_dispose(data);
    SkeletonData_dispose(tree.data);
  }
  EXPECT_EQ(SkeletonData_liveCount(), 0);
}

}  // namespace
}  // namespace spine
}  // namespace engine
