// What every table class shares: its record map, the build pattern over an
// InterDataCarrier, typed column readers, lookups, link walks, and the seam
// through which table files are read.
//
// Tables are built once (on the table-loading thread or at start-up) and are
// immutable afterwards; records are owned by their table. The file reader
// seam is set once at start-up, before any table is loaded.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "InterDataCarrier.h"

namespace tables {

template <class Record>
using RecordMap = std::map<int, std::unique_ptr<Record>>;

// atoi's reading (leading blanks, an optional sign, decimal digits up to the
// first other character; nothing readable gives 0), but clamped to the int
// range where atoi would be undefined. Written out because it is the
// hottest step of table loading.
inline int ReadInt(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 2147483648LL) value = 2147483648LL;  // saturate; clamped below
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return 2147483647;
  if (value < -2147483648LL) return -2147483647 - 1;
  return static_cast<int>(value);
}

// strtod's reading narrowed to float; values beyond float's range become
// +-infinity instead of an undefined conversion.
float ReadReal(const char* text);

// Typed reads of one data row. Numbers are read from the raw text, texts are
// converted from GBK to UTF-8. A missing cell reads 0, false or "".
class RowReader {
public:
  RowReader(const InterDataCarrier& carrier, int row) : carrier_(carrier), row_(row) {}
  // atoi semantics (leading blanks, sign, digits up to the first other
  // character; nothing readable gives 0), clamped to the int range.
  int Int(int column, const char* /*name*/) const { return ReadInt(carrier_.RawField(row_, column)); }
  // strtod semantics narrowed to float (out-of-range values become +-inf).
  float Real(int column, const char* /*name*/) const { return ReadReal(carrier_.RawField(row_, column)); }
  // True exactly when the integer value is 1.
  bool Flag(int column, const char* name) const { return Int(column, name) == 1; }
  // Built in place from the carrier's text (no out-of-line string copy):
  // most texts are short, and the caller moves the result into its field.
  std::string Text(int column, const char* /*name*/) const {
    const std::string_view text = carrier_.FieldView(row_, column, true);
    return std::string(text.data(), text.size());
  }
  std::string Raw(int column, const char* /*name*/) const {
    const std::string_view text = carrier_.FieldView(row_, column, false);
    return std::string(text.data(), text.size());
  }

private:
  const InterDataCarrier& carrier_;
  int row_;
};

// The one build pattern of every table: parse, copy the error text, and only
// when it is empty fill one record per data row (column 0 is the Id; a later
// row with the same Id replaces an earlier one). The records are built aside
// and published at the end, so a failure leaves `records` untouched.
template <class Record, class Fill>
void BuildTable(const char* data, unsigned size, const char* fileName, RecordMap<Record>& records,
                std::string& errorText, Fill fill) {
  InterDataCarrier carrier(data, size, fileName);
  errorText = carrier.errorText;
  if (!errorText.empty()) return;
  RecordMap<Record> built;
  const unsigned count = carrier.GetRecordCount();
  for (unsigned i = 0; i < count; ++i) {
    auto record = std::make_unique<Record>();
    RowReader row(carrier, static_cast<int>(i));
    record->Id = row.Int(0, "Id");
    fill(row, *record);
    const int id = record->Id;
    // Ids mostly ascend, so most records go to the end.
    if (built.empty() || built.rbegin()->first < id) {
      built.emplace_hint(built.end(), id, std::move(record));
    } else {
      built[id] = std::move(record);  // a later row replaces an earlier one
    }
  }
  records.swap(built);
}

// The record under `id`, or null.
template <class Table>
auto FindRecord(const Table& table, int id) -> decltype(table.records.begin()->second.get()) {
  auto it = table.records.find(id);
  return it == table.records.end() ? nullptr : it->second.get();
}

// Follows a link field (NextId, PrevId, ...) from `startId`: the ids of the
// records visited, in order. Stops at -1, at an id the table lacks, and
// before an id already visited, so a cyclic chain ends.
template <class Table, class Record>
std::vector<int> WalkChain(const Table& table, int startId, int Record::*link) {
  std::vector<int> visited;
  std::unordered_set<int> seen;
  int id = startId;
  while (id != -1 && seen.insert(id).second) {
    const auto* record = FindRecord(table, id);
    if (!record) break;
    visited.push_back(id);
    id = record->*link;
  }
  return visited;
}

// Table files are read through this seam: it fills `bytes` with the whole
// file and returns false when the file cannot be read. The default reads the
// name as a path; the application points it at the engine's file utilities.
using TableFileReader = std::function<bool(const std::string& fileName, std::string& bytes)>;

// Sets the reader; an empty function restores the default.
void SetTableFileReader(TableFileReader reader);
bool ReadTableFile(const std::string& fileName, std::string& bytes);
// A reader of plain files below `root` ("" reads names as given).
TableFileReader PlainFileReader(std::string root);

// Builds table T from its file (T::Filename()) through the reader seam. A
// missing file gives a table with no records and the "'data' cannot be NULL!"
// error text.
template <class T>
std::unique_ptr<T> LoadTable() {
  std::string bytes;
  if (!ReadTableFile(T::Filename(), bytes)) return std::make_unique<T>(nullptr, 0u);
  return std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
}

}  // namespace tables
