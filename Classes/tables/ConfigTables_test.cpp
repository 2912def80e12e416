#include "ConfigTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableTestUtil.h"

namespace tables {
namespace {

using test::LoadBytes;
using test::LoadRows;
using test::RecordOf;

// The build pattern every table shares, shown on the dictionary.
TEST(TablePattern, BuildsRecordsById) {
  auto t = LoadRows<DictionaryTable>({
      {{0, "5"}, {1, "first"}},
      {{0, "12abc"}, {1, "twelve"}},
      {{0, "abc"}, {1, "zero"}},
      {{0, "5"}, {1, "second"}},  // same Id: the last row wins
      {{0, "7"}},                 // short row: the text is empty
  });
  EXPECT_EQ(t->errorText, "");
  ASSERT_EQ(t->records.size(), 4u);
  EXPECT_EQ(RecordOf(*t, 5).Text, "second");
  EXPECT_EQ(RecordOf(*t, 12).Text, "twelve");
  EXPECT_EQ(RecordOf(*t, 0).Text, "zero");
  EXPECT_EQ(RecordOf(*t, 7).Text, "");
  EXPECT_EQ(FindRecord(*t, 99), nullptr);
  EXPECT_EQ(t->records.size(), 4u);  // a failed lookup adds nothing
}

TEST(TablePattern, BadFilesGiveNoRecords) {
  auto parseError = LoadBytes<DictionaryTable>("Id,Text\n1,ok\n2,bad\"quote\n3,later\n");
  EXPECT_TRUE(parseError->records.empty());
  EXPECT_EQ(parseError->errorText.rfind("Error occurred when parsing a table. [DictionaryTable.csv]\n", 0), 0u)
      << parseError->errorText;
  EXPECT_NE(parseError->errorText.find("line 3"), std::string::npos) << parseError->errorText;

  auto headerOnly = LoadBytes<DictionaryTable>("Id,Text\n");
  EXPECT_EQ(headerOnly->errorText, "");
  EXPECT_TRUE(headerOnly->records.empty());

  auto empty = LoadBytes<DictionaryTable>("");
  EXPECT_EQ(empty->errorText, "'size' cannot be zero! [DictionaryTable.csv]");
  EXPECT_TRUE(empty->records.empty());
}

TEST(TablePattern, LoadsThroughTheFileSeam) {
  test::EnsureIconv();
  std::vector<std::string> asked;
  SetTableFileReader([&](const std::string& name, std::string& bytes) {
    asked.push_back(name);
    if (name != "ConfigTable.csv") return false;
    bytes = test::MakeCsv({{{0, "1037"}, {3, "128"}}});
    return true;
  });
  auto config = LoadTable<ConfigTable>();
  auto missing = LoadTable<DictionaryTable>();
  SetTableFileReader(nullptr);
  EXPECT_EQ(asked, (std::vector<std::string>{"ConfigTable.csv", "DictionaryTable.csv"}));
  EXPECT_EQ(RecordOf(*config, 1037).Data, "128");
  EXPECT_EQ(missing->errorText, "'data' cannot be NULL! [DictionaryTable.csv]");
  EXPECT_TRUE(missing->records.empty());
}

TEST(ConfigTables, ReadTheirColumns) {
  // Configuration: only column 3 is read; 1 and 2 may hold anything.
  auto config = LoadRows<ConfigTable>({{{0, "4034"}, {1, "battle timeout"}, {2, "x"}, {3, "15.5"}}});
  EXPECT_EQ(RecordOf(*config, 4034).Data, "15.5");

  auto dict = LoadRows<DictionaryTable>({{{0, "6149"}, {1, "未知错误 %d"}, {2, "ignored"}}});
  EXPECT_EQ(RecordOf(*dict, 6149).Text, "未知错误 %d");

  auto filter = LoadRows<StrFilterTable>({{{0, "1"}, {1, "坏词"}, {2, "9"}, {3, "2"}}});
  const auto& f = RecordOf(*filter, 1);
  EXPECT_EQ(f.StrFilter, "坏词");
  EXPECT_EQ(f.Type, 9);
  EXPECT_EQ(f.Rule, 2);

  auto names = LoadRows<RandomName>({{{0, "0"}, {1, "3"}, {2, "李"}, {3, "强"}, {4, "娜"}}});
  const auto& n = RecordOf(*names, 0);
  EXPECT_EQ(n.Note, "3");
  EXPECT_EQ(n.FirstName, "李");
  EXPECT_EQ(n.ManSecondName, "强");
  EXPECT_EQ(n.WomanSecondName, "娜");

  // Share texts: URL is column 2, the ten texts columns 3 to 12; column 1
  // and a trailing column 13 are not read.
  auto share = LoadRows<SharedSDKTable>(
      {{{0, "7"}, {1, "label"}, {2, "http://u"}, {3, "战斗"}, {4, "邀请码 %s"}, {12, "last"}, {13, "extra"}}});
  const auto& s = RecordOf(*share, 7);
  EXPECT_EQ(s.URL, "http://u");
  EXPECT_EQ(s.SharedText[0], "战斗");
  EXPECT_EQ(s.SharedText[1], "邀请码 %s");
  EXPECT_EQ(s.SharedText[8], "");
  EXPECT_EQ(s.SharedText[9], "last");
}

TEST(StrFilterTable, MasksWords) {
  auto table = LoadRows<StrFilterTable>({
      {{0, "1"}, {1, "bad"}, {2, "1"}, {3, "1"}},   // chat, every occurrence
      {{0, "2"}, {1, "坏蛋"}, {2, "9"}, {3, "1"}},  // chat and mail
      {{0, "3"}, {1, "gm"}, {2, "3"}, {3, "2"}},    // whole text only
      {{0, "4"}, {1, "name"}, {2, "2"}, {3, "1"}},  // names only
      {{0, "5"}, {1, ""}, {2, "15"}, {3, "1"}},     // empty word: ignored
      {{0, "6"}, {1, "*"}, {2, "15"}, {3, "1"}},    // a star word must end
      {{0, "7"}, {1, "odd"}, {2, "15"}, {3, "3"}},  // unknown rule: ignored
  });
  struct Case {
    const char* text;
    int usage;
    const char* result;
    bool masked;
  };
  const std::vector<Case> cases = {
      {"a bad and bad day", 1, "a *** and *** day", true},
      {"你是坏蛋吗", 1, "你是**吗", true},
      {"你是坏蛋吗", 8, "你是**吗", true},
      {"hello gm", 1, "hello gm", false},
      {"gm", 1, "**", true},
      {"gm", 8, "gm", false},  // Type 3 does not include mail
      {"my name", 1, "my name", false},
      {"my name", 2, "my ****", true},
      {"odd", 1, "odd", false},
      {"", 1, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.usage));
    std::string result;
    EXPECT_EQ(table->strFilter(c.text, result, c.usage), c.masked);
    EXPECT_EQ(result, c.result);
  }
  // A text of stars only matches the star word; masking it changes nothing
  // but reports a match, and returns.
  std::string result;
  EXPECT_TRUE(table->strFilter("a*b", result, 1));
  EXPECT_EQ(result, "a*b");
  // Rule 2 ends the scan at once: the later rule-1 star word is not reached.
  auto early = LoadRows<StrFilterTable>({
      {{0, "1"}, {1, "x"}, {2, "1"}, {3, "2"}},
      {{0, "2"}, {1, "*"}, {2, "1"}, {3, "1"}},
  });
  EXPECT_TRUE(early->strFilter("x", result, 1));
  EXPECT_EQ(result, "*");
}

}  // namespace
}  // namespace tables
