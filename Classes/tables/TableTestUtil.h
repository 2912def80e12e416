// Test helpers for table fixtures: builds CSV bytes from rows given as
// {column index: value} pairs (values UTF-8, written as GBK like the real
// files), builds tables from bytes, and reads the demo data set in
// Resources/. Header-only; tests only.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CsvTestWriter.h"
#include "InterDataCarrier.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "TableSupport.h"

namespace tables {
namespace test {

// One fixture row: column index -> cell value (UTF-8). Columns not named are
// written empty.
using Row = std::map<int, std::string>;

// UTF-8 -> GBK with the C library's iconv; throws when the text has no GBK
// form.
inline std::string ToGbk(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK converter");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = &out[0];
  size_t outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || inLeft != 0) throw std::runtime_error("not GBK: " + utf8);
  out.resize(out.size() - outLeft);
  return out;
}

// CSV bytes with a header row "c0,c1,..." and the given rows, every row
// `width` cells wide (0: as wide as the highest column named, plus one).
// Values are written as GBK unless `gbk` is false (then their bytes are
// written unchanged, e.g. to put invalid GBK into a file).
inline std::string MakeCsv(const std::vector<Row>& rows, int width = 0, bool gbk = true) {
  for (const auto& row : rows)
    if (!row.empty() && row.rbegin()->first + 1 > width) width = row.rbegin()->first + 1;
  std::vector<std::string> header;
  for (int c = 0; c < width; ++c) header.push_back("c" + std::to_string(c));
  std::string out = CsvLine(header);
  for (const auto& row : rows) {
    std::vector<std::string> cells(static_cast<size_t>(width));
    for (const auto& [column, value] : row) cells[static_cast<size_t>(column)] = gbk ? ToGbk(value) : value;
    out += CsvLine(cells);
  }
  return out;
}

// A row whose cell c holds the text of the number c, for c = 0..lastColumn,
// with column 0 set to `id` and then `overrides` applied: a field read from
// column c then holds c, which shows which column each field came from.
inline Row NumberedRow(int id, int lastColumn, const Row& overrides = {}) {
  Row row;
  for (int c = 0; c <= lastColumn; ++c) row[c] = std::to_string(c);
  row[0] = std::to_string(id);
  for (const auto& [column, value] : overrides) row[column] = value;
  return row;
}

// A row of `width` cells in which column c holds 1000 + c, so every field
// shows the column it was read from (and the record's Id is 1000).
// `overrides` replace single cells.
inline Row Numbered(int width, const Row& overrides = {}) {
  Row row;
  for (int c = 0; c < width; ++c) row[c] = std::to_string(1000 + c);
  for (const auto& [c, v] : overrides) row[c] = v;
  return row;
}

// Makes sure the conversion pointers point at the C library's iconv.
inline void EnsureIconv() {
  if (!iconv_open_ || !iconv_ || !iconv_close_) UseSystemIconv();
}

// Clears the conversion pointers for its lifetime (restores them after).
class IconvOff {
public:
  IconvOff() : open_(iconv_open_), conv_(iconv_), close_(iconv_close_) {
    iconv_open_ = nullptr;
    iconv_ = nullptr;
    iconv_close_ = nullptr;
  }
  ~IconvOff() {
    iconv_open_ = open_;
    iconv_ = conv_;
    iconv_close_ = close_;
  }

private:
  IconvOpenFn open_;
  IconvFn conv_;
  IconvCloseFn close_;
};

// Builds table T from bytes (conversion on).
template <class T>
std::unique_ptr<T> LoadBytes(const std::string& bytes) {
  EnsureIconv();
  return std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Builds table T from its file as the package ships it, under `resources`
// (a folder path ending in "/"); a missing file gives an empty table.
template <class T>
std::unique_ptr<T> PackageTable(const std::string& resources) {
  std::ifstream in(resources + T::Filename(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return LoadBytes<T>(bytes.str());
}

// Builds table T from fixture rows.
template <class T>
std::unique_ptr<T> LoadRows(const std::vector<Row>& rows, int width = 0) {
  return LoadBytes<T>(MakeCsv(rows, width));
}

// The record under `id`; fails the test (and throws) when it is missing.
template <class T>
const auto& RecordOf(const T& table, int id) {
  auto* record = FindRecord(table, id);
  if (!record) {
    ADD_FAILURE() << "no record " << id << " in " << T::Filename();
    throw std::runtime_error("missing record");
  }
  return *record;
}

// Whether `id` names a record of `table`.
template <class T>
bool Has(const T& table, int id) {
  return FindRecord(table, id) != nullptr;
}

// Whether a link field is -1 (no link) or names a record of `table`.
template <class T>
bool NoneOrHas(const T& table, int id) {
  return id == -1 || Has(table, id);
}

// Every id of the ';'-separated `list` names a record of `table`.
template <class T>
void ExpectEachListed(const T& table, const std::string& list) {
  std::stringstream pieces(list);
  std::string piece;
  while (std::getline(pieces, piece, ';')) EXPECT_TRUE(Has(table, std::stoi(piece))) << piece;
}

// A malformed file (a stray quote; a quote never closed) is reported under
// the table's own file name (`file`, as the test expects it) and leaves the
// table without records.
template <class T>
void ExpectMalformedReported(const std::string& file) {
  SCOPED_TRACE(file);
  for (const char* bytes : {"Id,Name\n1,ok\n2,bro\"ken\n", "Id,Name\n1,ok\n2,\"open\n3,swallowed\n"}) {
    auto t = LoadBytes<T>(bytes);
    EXPECT_EQ(t->errorText.rfind("Error occurred when parsing a table. [" + file + "]\n", 0), 0u) << t->errorText;
    EXPECT_TRUE(t->records.empty());
  }
}

// The demo data set in Resources/, read through the file seam while this
// object lives. Tests run in this directory; the package resources are two
// levels up.
class DemoFiles {
public:
  DemoFiles() {
    EnsureIconv();
    SetTableFileReader(PlainFileReader("../../Resources"));
  }
  ~DemoFiles() { SetTableFileReader(nullptr); }
  DemoFiles(const DemoFiles&) = delete;
  DemoFiles& operator=(const DemoFiles&) = delete;

  // The table from its demo file; it must load cleanly and hold rows.
  template <class T>
  std::unique_ptr<T> Load() const {
    auto table = LoadTable<T>();
    EXPECT_EQ(table->errorText, "") << T::Filename();
    EXPECT_FALSE(table->records.empty()) << T::Filename();
    return table;
  }
};

// Whether an object id names a row: items up to 19999, equipment 20000 to
// 49999, pets from 50000. Loads the three tables through the file seam.
class DemoObjects {
public:
  DemoObjects() : items_(LoadTable<ItemTable>()), equips_(LoadTable<EquipTable>()), pets_(LoadTable<PetTable>()) {}
  bool Has(int id) const {
    if (id <= 19999) return FindRecord(*items_, id) != nullptr;
    if (id <= 49999) return FindRecord(*equips_, id) != nullptr;
    return FindRecord(*pets_, id) != nullptr;
  }

private:
  std::unique_ptr<ItemTable> items_;
  std::unique_ptr<EquipTable> equips_;
  std::unique_ptr<PetTable> pets_;
};

}  // namespace test
}  // namespace tables
