#include "InterDataCarrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TableTestUtil.h"

namespace tables {
namespace {

using Grid = std::vector<std::vector<std::string>>;

struct ReaderCase {
  const char* name;
  std::string bytes;
  Grid expected;      // data rows (after the header), raw cell texts
  std::string error;  // expected prefix of errorText; empty: none
};

TEST(InterDataCarrier, ReadsTheFileForm) {
  using namespace std::string_literals;
  const std::vector<ReaderCase> cases = {
      {"header only", "Id,Name\r\n", {}, ""},
      {"comments before the header and between rows",
       "#note\n# more\nId,Name\n1,a\n#skip,me\n2,b\n",
       {{"1", "a"}, {"2", "b"}},
       ""},
      {"empty first cell then # is data", "Id,Name\n,#x\n", {{"", "#x"}}, ""},
      {"quoted comma and line break", "Id,T\n1,\"a,b\r\nc\"\n", {{"1", "a,b\r\nc"}}, ""},
      {"doubled quotes", "Id,T\n1,\"say \"\"hi\"\"\"\n", {{"1", "say \"hi\""}}, ""},
      {"last line without line end", "Id,T\n1,a\n2,b", {{"1", "a"}, {"2", "b"}}, ""},
      {"empty lines give no record; CR, LF and CRLF end records",
       "Id,T\r\n\r\n1,a\r2,b\n\n\n3,c\r\n",
       {{"1", "a"}, {"2", "b"}, {"3", "c"}},
       ""},
      {"blanks around unquoted cells dropped, kept inside quotes",
       "Id,T,U\n 1 ,\ta b\t,\" x \"\n",
       {{"1", "a b", " x "}},
       ""},
      {"NUL ends a cell's text", "Id,T\n1,ab\0cd,e\n"s, {{"1", "ab", "e"}}, ""},
      {"short and long rows kept as written", "Id,A,B\n1\n2,x,y,z\n", {{"1"}, {"2", "x", "y", "z"}}, ""},
      {"only comments", "#a\n#b\n", {}, ""},
      {"stray quote in an unquoted cell",
       "Id,T\n1,ab\"c\n",
       {},
       "Error occurred when parsing a table. [T.csv]\nerror parsing data while strict checking enabled (line "
       "2"},
      {"text after a closing quote",
       "Id,T\n1,\"ab\"c\n",
       {},
       "Error occurred when parsing a table. [T.csv]\nerror parsing data while strict checking enabled (line "
       "2"},
      {"error on a later line after quoted line breaks",
       "Id,T\n1,\"a\nb\"\n2,x\"\n",
       {},
       "Error occurred when parsing a table. [T.csv]\nerror parsing data while strict checking enabled (line "
       "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterDataCarrier carrier(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), "T.csv");
    if (!c.error.empty()) {
      EXPECT_EQ(carrier.errorText.substr(0, c.error.size()), c.error) << carrier.errorText;
      continue;
    }
    EXPECT_EQ(carrier.errorText, "");
    ASSERT_EQ(carrier.GetRecordCount(), c.expected.size());
    for (size_t r = 0; r < c.expected.size(); ++r) {
      for (size_t col = 0; col < c.expected[r].size(); ++col)
        EXPECT_EQ(carrier.GetField(int(r), int(col), "", false), c.expected[r][col]) << r << "," << col;
      // One past the row's last cell is empty.
      EXPECT_EQ(carrier.GetField(int(r), int(c.expected[r].size()), "", false), "");
    }
  }
}

// Where a malformed file is reported: the line (CR, LF and CR LF each end
// one, also inside a quoted cell, as an editor counts them) and the byte
// offset of the offending character, or of the quote that is never closed.
// Nothing of such a file is kept.
TEST(InterDataCarrier, ReportsWhereTheFileBreaks) {
  using namespace std::string_literals;
  const std::string strict =
      "Error occurred when parsing a table. [T.csv]\nerror parsing data while strict checking enabled";
  const std::string unclosed = ": a quote opened here is never closed)";
  struct BreakCase {
    const char* name;
    std::string bytes;
    std::string position;  // what follows `strict`
  };
  const std::vector<BreakCase> cases = {
      {"stray quote, LF", "Id,T\n1,a\n2,b\"c\n", " (line 3, byte 12)"},
      {"stray quote, CR", "Id,T\r1,a\r2,b\"c\r", " (line 3, byte 12)"},
      {"stray quote, CR LF", "Id,T\r\n1,a\r\n2,b\"c\r\n", " (line 3, byte 14)"},
      {"empty CR LF lines count", "Id,T\r\n\r\n\r\n1,b\"c", " (line 4, byte 13)"},
      {"LF then CR are two line ends", "Id,T\n\r1,a\"", " (line 3, byte 9)"},
      {"CR LF inside a quoted cell", "Id,T\r\n1,\"a\r\nb\"\r\n2,x\"\r\n", " (line 4, byte 19)"},
      {"lone CR inside a quoted cell", "Id,T\r\n1,\"a\rb\"\r\n2,x\"\r\n", " (line 4, byte 18)"},
      {"text after a closing quote, CR LF", "Id,T\r\n1,\"ab\"c\r\n", " (line 2, byte 12)"},
      {"stray quote on the first line", "I\"d,T\n1,a\n", " (line 1, byte 1)"},
      // A quote never closed would take every later row into one cell.
      {"unclosed quote, LF", "Id,T\n1,\"a\n2,b\n3,c\n", " (line 2, byte 7" + unclosed},
      {"unclosed quote, CR", "Id,T\r1,a\r2,\"b\r3,c\r", " (line 3, byte 11" + unclosed},
      {"unclosed quote, CR LF", "Id,T\r\n1,a\r\n2,\"b\r\n3,c\r\n", " (line 3, byte 13" + unclosed},
      {"unclosed quote at the very end", "Id,T\n1,\"abc", " (line 2, byte 7" + unclosed},
      {"unclosed after doubled quotes, in and before it", "Id,T\n1,\"say \"\"hi\"\"\"\n2,\"x\"\"y\n3,z\n",
       " (line 3, byte 22" + unclosed},
      {"unclosed after an empty quoted cell", "Id,T\r\n\"\",\"\r\n", " (line 2, byte 9" + unclosed},
      {"unclosed quote opening the file", "\"Id,T\n1,a\n", " (line 1, byte 0" + unclosed},
      {"unclosed quote after a NUL", "Id,T\n1,a\0b\n2,\"c\n"s, " (line 3, byte 13" + unclosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterDataCarrier carrier(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), "T.csv");
    EXPECT_EQ(carrier.errorText, strict + c.position);
    EXPECT_EQ(carrier.GetRecordCount(), 0u);
    EXPECT_EQ(carrier.RowCount(), 0u);
  }
}

// A copy broken off inside its last row is an error with that row's line;
// a short row that ends with its line, or a whole last row, is data.
TEST(InterDataCarrier, AFileCutInsideItsLastRowIsReported) {
  const std::string head = "Error occurred when parsing a table. [T.csv]\nthe file ends inside its last row, after ";
  struct CutCase {
    const char* name;
    std::string bytes;
    std::string error;  // what follows `head`; "" when the file is data
    unsigned records;
  };
  const std::vector<CutCase> cases = {
      {"cut after two of three fields", "Id,A,B\n1,x,y\n2,x", "2 of the header's 3 fields (line 3)", 0},
      {"CR LF lines and an empty one", "Id,A,B\r\n1,x,y\r\n\r\n2", "1 of the header's 3 fields (line 4)", 0},
      {"a quoted line break before the cut", "Id,A,B\n1,\"x\ny\",z\n2,q", "2 of the header's 3 fields (line 4)", 0},
      {"a comment before the header", "#c\nId,A\n1", "1 of the header's 2 fields (line 3)", 0},
      {"a short row that ends with its line", "Id,A,B\n1,x,y\n2,x\n", "", 2},
      {"a whole last row without a line end", "Id,A,B\n1,x,y\n2,x,y", "", 2},
      {"a comment last", "Id,A,B\n1,x,y\n#cut", "", 1},
      {"a header alone", "Id,A,B", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterDataCarrier carrier(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), "T.csv");
    EXPECT_EQ(carrier.errorText, c.error.empty() ? "" : head + c.error);
    EXPECT_EQ(carrier.GetRecordCount(), c.records);
  }
}

TEST(InterDataCarrier, ReportsBadArguments) {
  const char bytes[] = "Id\n1\n";
  InterDataCarrier nullData(nullptr, 5, "X.csv");
  EXPECT_EQ(nullData.errorText, "'data' cannot be NULL! [X.csv]");
  InterDataCarrier zero(bytes, 0, "X.csv");
  EXPECT_EQ(zero.errorText, "'size' cannot be zero! [X.csv]");
  InterDataCarrier noName(bytes, 5, nullptr);
  EXPECT_EQ(noName.errorText, "'additionalNote' cannot be NULL!");
  for (const InterDataCarrier* c : {&nullData, &zero, &noName}) EXPECT_EQ(c->GetRecordCount(), 0u);
}

TEST(InterDataCarrier, ConvertsGbkTextCells) {
  test::EnsureIconv();
  const std::string gbk = test::ToGbk("中文");  // D6 D0 CE C4
  ASSERT_EQ(gbk, "\xD6\xD0\xCE\xC4");
  struct Cell {
    std::string raw;
    std::string converted;
  };
  // Invalid cells keep their raw bytes and must not disturb their
  // neighbours.
  const std::vector<Cell> cells = {
      {gbk, "中文"},
      {"\xFF\xFF", "\xFF\xFF"},  // not GBK
      {"", ""},
      {"plain", "plain"},
      {"ab\xD6", "ab\xD6"},            // a lead byte cut off by the cell's end
      {gbk + "x\xFF", gbk + "x\xFF"},  // valid, then invalid
      {"\x80", "€"},                   // glibc's GBK maps 0x80 to the euro sign
      {"Lv." + test::ToGbk("龙") + "9", "Lv.龙9"},
      {gbk, "中文"},
  };
  std::string bytes = "Id,T\n";
  for (size_t i = 0; i < cells.size(); ++i) bytes += std::to_string(i) + "," + cells[i].raw + "\n";
  InterDataCarrier carrier(bytes.data(), static_cast<unsigned>(bytes.size()), "T.csv");
  ASSERT_EQ(carrier.GetRecordCount(), cells.size());
  // Read from the end first: the order of reads must not matter.
  for (size_t i = cells.size(); i-- > 0;) {
    EXPECT_EQ(carrier.GetField(int(i), 1, "T", true), cells[i].converted) << i;
    EXPECT_EQ(carrier.GetField(int(i), 1, "T", false), cells[i].raw) << i;
  }
  EXPECT_EQ(carrier.GetField(0, 1, "T", true), "中文");  // again

  test::IconvOff off;  // without the conversion pointers texts stay raw
  InterDataCarrier raw(bytes.data(), static_cast<unsigned>(bytes.size()), "T.csv");
  EXPECT_EQ(raw.GetField(0, 1, "T", true), gbk);
}

// Opens and closes of the C library's converter, counted.
std::atomic<int> g_opens{0}, g_closes{0};
iconv_t CountedOpen(const char* to, const char* from) {
  ++g_opens;
  return ::iconv_open(to, from);
}
int CountedClose(iconv_t cd) {
  ++g_closes;
  return ::iconv_close(cd);
}

// Each thread opens the converter once and keeps it for every table it
// builds; what comes out stays what a fresh converter gives, also after a
// table whose cells broke off the conversion half-way.
TEST(InterDataCarrier, EachThreadKeepsOneConverterForAllItsTables) {
  test::EnsureIconv();
  const IconvOpenFn systemOpen = iconv_open_;
  const IconvCloseFn systemClose = iconv_close_;
  iconv_open_ = CountedOpen;
  iconv_close_ = CountedClose;
  g_opens = 0;
  g_closes = 0;
  struct Table {
    std::string cell;       // raw, as in the file
    std::string converted;  // what a reader gets
  };
  const std::string dragon = test::ToGbk("龙");
  const std::vector<Table> tables = {
      {"ab" + dragon.substr(0, 1), "ab" + dragon.substr(0, 1)},  // stops inside a character
      {dragon + "x", "龙x"},
      {"\xFF" + dragon, "\xFF" + dragon},  // stops at its first byte
      {test::ToGbk("中文") + "9", "中文9"},
  };
  const auto buildAll = [&tables, &dragon] {
    std::vector<std::string> out;
    for (const Table& t : tables) {
      const std::string bytes = "Id,T\n1," + t.cell + "\n2," + dragon + "\n";
      InterDataCarrier carrier(bytes.data(), static_cast<unsigned>(bytes.size()), "T.csv");
      out.push_back(carrier.GetField(0, 1, "T", true));
      out.push_back(carrier.GetField(1, 1, "T", true));
    }
    return out;
  };
  std::vector<std::string> expected;
  for (const Table& t : tables) {
    expected.push_back(t.converted);
    expected.push_back("龙");
  }
  EXPECT_EQ(buildAll(), expected);
  EXPECT_EQ(buildAll(), expected);
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(g_closes, 0);

  // Another thread has its own, closed when the thread ends.
  std::vector<std::string> other;
  std::thread([&] { other = buildAll(); }).join();
  EXPECT_EQ(other, expected);
  EXPECT_EQ(g_opens, 2);
  EXPECT_EQ(g_closes, 1);

  // Pointers set anew: the kept converter goes through what opened it and
  // the new ones open the next.
  iconv_open_ = systemOpen;
  iconv_close_ = systemClose;
  EXPECT_EQ(buildAll(), expected);
  EXPECT_EQ(g_opens, 2);
  EXPECT_EQ(g_closes, 2);
}

}  // namespace
}  // namespace tables
