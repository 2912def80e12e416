#include "UpdateTables.h"

#include <gtest/gtest.h>

#include <string>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadBytes;
using test::LoadRows;
using test::RecordOf;

TEST(UpdateTables, FileListsReadIdNameDigestAndSize) {
  // Id, Name, Md5, FileSize; a trailing column is ignored, and of two rows
  // with the same Id the later one wins.
  const std::vector<test::Row> rows = {
      {{0, "3"}, {1, "ui/主界面.xml"}, {2, "0123456789abcdef0123456789abcdef"}, {3, "2048"}, {4, "x"}},
      {{0, "9"}, {1, "old.png"}, {2, "aa"}, {3, "1"}},
      {{0, "9"}, {1, "new.png"}, {2, "bb"}, {3, "77"}},
  };
  auto diff = LoadRows<Md5List>(rows);
  auto resources = LoadRows<ResourceList>(rows);
  ASSERT_EQ(diff->records.size(), 2u);
  ASSERT_EQ(resources->records.size(), 2u);
  const auto& a = RecordOf(*diff, 3);
  EXPECT_EQ(a.Name, "ui/主界面.xml");
  EXPECT_EQ(a.Md5, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(a.FileSize, 2048);
  EXPECT_EQ(RecordOf(*diff, 9).Name, "new.png");
  EXPECT_EQ(RecordOf(*diff, 9).FileSize, 77);
  EXPECT_EQ(RecordOf(*resources, 3).Name, "ui/主界面.xml");
  EXPECT_EQ(RecordOf(*resources, 9).Md5, "bb");

  auto broken = LoadBytes<Md5List>("Id,Name\n1,\"open\"x\n");
  EXPECT_EQ(broken->errorText.rfind("Error occurred when parsing a table. [Md5List.csv]\n", 0), 0u);
  EXPECT_TRUE(broken->records.empty());
  auto brokenResources = LoadBytes<ResourceList>("Id,Name\n1,\"open\"x\n");
  EXPECT_EQ(brokenResources->errorText.rfind("Error occurred when parsing a table. [ResourceList.csv]\n", 0), 0u);
}

TEST(UpdateTables, Md5ListChangesRecordByRecord) {
  Md5List list;
  EXPECT_EQ(list.errorText, "");  // an empty list is a valid table
  EXPECT_TRUE(list.records.empty());

  list.AddMd5Item(4, "a.png", "11", 10);
  list.AddMd5Item(4, "b.png", "22", 20);  // same id: only the second stays
  list.AddMd5Item(2, "c.png", "33", 30);
  ASSERT_EQ(list.records.size(), 2u);
  EXPECT_EQ(RecordOf(list, 4).Name, "b.png");
  EXPECT_EQ(RecordOf(list, 4).Md5, "22");
  EXPECT_EQ(RecordOf(list, 4).FileSize, 20);
  EXPECT_EQ(list.records.begin()->first, 2);  // visited in Id order

  EXPECT_EQ(list.modifyMd5Item(2, "44"), 1);
  EXPECT_EQ(RecordOf(list, 2).Md5, "44");
  EXPECT_EQ(RecordOf(list, 2).Name, "c.png");
  EXPECT_EQ(list.modifyMd5Item(5, "55"), 0);  // absent: nothing added
  EXPECT_EQ(list.records.size(), 2u);

  // The update copies the record it works on; the copy is independent.
  Md5ListRecord copy = RecordOf(list, 2);
  list.modifyMd5Item(2, "66");
  EXPECT_EQ(copy.Md5, "44");
}

}  // namespace
}  // namespace tables
