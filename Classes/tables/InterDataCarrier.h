// The CSV reader of the game-design tables: turns the bytes of one table file
// into a grid of cell texts, and converts text cells from GBK to UTF-8.
//
// A carrier lives only while one table is built, on the thread that builds
// it; it is not shared. The three conversion pointers below are written once
// at start-up (before any table is built) and only read afterwards. Each
// thread that converts opens one converter and keeps it until it ends.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

using IconvOpenFn = iconv_t (*)(const char* tocode, const char* fromcode);
using IconvFn = size_t (*)(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
using IconvCloseFn = int (*)(iconv_t cd);

// Null until start-up sets them; text cells are converted only while all
// three are set, otherwise their raw bytes are returned.
extern IconvOpenFn iconv_open_;
extern IconvFn iconv_;
extern IconvCloseFn iconv_close_;

// Points the three conversion pointers at the C library's iconv.
void UseSystemIconv();

// libcsv callbacks; `carrier` is the InterDataCarrier being filled.
void FieldCallback(void* text, size_t length, void* carrier);
void RecordCallback(int terminator, void* carrier);

class InterDataCarrier {
  friend void FieldCallback(void* text, size_t length, void* carrier);
  friend void RecordCallback(int terminator, void* carrier);

public:
  // Parses `size` bytes at `data`; `additionalNote` is the file name, used
  // only in error texts. Bad input never throws: it sets `errorText` (with
  // the line and byte where the file breaks; a quote never closed is such
  // a break; so is a file that ends inside a last row shorter than the
  // header, with that row's line), and then the carrier holds no rows.
  InterDataCarrier(const char* data, unsigned size, const char* additionalNote);
  ~InterDataCarrier();
  InterDataCarrier(const InterDataCarrier&) = delete;
  InterDataCarrier& operator=(const InterDataCarrier&) = delete;

  // Data rows: all rows but the header; 0 when there are none at all.
  unsigned GetRecordCount() const;

  // Cell of data row `row` (0 = first row after the header) in `column`.
  // `name` is the column's header text as the caller knows it; it is not
  // checked. With `convert` the text is converted from GBK to UTF-8 and
  // returned raw when that is impossible. A cell beyond the end of its row
  // (or a row out of range) is an empty text.
  std::string GetField(int row, int column, const char* name, bool convert) const;

  // Raw text of that cell without a copy, NUL-terminated; "" for a missing
  // cell. Valid while the carrier lives.
  const char* RawField(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= rows_.size()) return "";
    size_t length;
    return CellText(static_cast<size_t>(row) + 1, static_cast<size_t>(column), &length);
  }

  // GetField without the copy: the text (converted or raw, as GetField would
  // return it) stays valid while the carrier lives. Inline for the common
  // cell, which is ASCII and so reads the same converted or not.
  std::string_view FieldView(int row, int column, bool convert) const {
    if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= rows_.size()) return {};
    const RowSpan& span = rows_[static_cast<size_t>(row) + 1];
    if (static_cast<size_t>(column) >= span.count) return {};
    const size_t cell = span.first + static_cast<size_t>(column);
    const char* raw = text_.get() + cellStart_[cell];
    const size_t length = cellStart_[cell + 1] - cellStart_[cell] - 1;
    if (!convert || IsAsciiText(raw, length)) return {raw, length};
    return ConvertedView(cell, raw, length);
  }

  // True when every byte is below 0x80: such text reads the same in GBK and
  // UTF-8 (GBK's single-byte range is ASCII).
  static bool IsAsciiText(const char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) return false;
    }
    unsigned char high = 0;
    for (; i < n; ++i) high |= static_cast<unsigned char>(p[i]);
    return (high & 0x80) == 0;
  }

  // All rows as parsed, the header first (row 0), comment rows removed.
  size_t RowCount() const { return rows_.size(); }
  size_t CellCount(size_t row) const { return rows_[row].count; }
  std::string Cell(size_t row, size_t column) const;

  // A row is a comment row when its first cell is non-empty and starts
  // with "#" (`firstCell` is that cell's text, or null for a row of no
  // cells).
  static bool IsCommentRow(const char* firstCell) { return firstCell && firstCell[0] == '#'; }

  std::string errorText;  // empty when the data parsed

private:
  // Offsets are 32-bit: the cells never take more room than the file plus
  // one byte, and a file's size is an unsigned.
  struct RowSpan {
    uint32_t first;  // index into cellStart_
    uint32_t count;
  };

  const char* CellText(size_t row, size_t column, size_t* length) const {
    const RowSpan& span = rows_[row];
    if (column >= span.count) {
      *length = 0;
      return "";
    }
    const size_t cell = span.first + column;
    const size_t start = cellStart_[cell];
    *length = cellStart_[cell + 1] - start - 1;  // without its NUL
    return text_.get() + start;
  }
  void AppendCell(const char* p, size_t n);
  __attribute__((noinline)) void AppendLongCell(const char* p, size_t n);
  __attribute__((noinline, cold)) void AppendOddCell(const char* p, size_t length);
  __attribute__((noinline, cold)) void GrowCells(size_t n);
  __attribute__((noinline, cold)) void NoteNonAscii(size_t cell);
  // The UTF-8 text of non-ASCII cell `cell` (raw when it cannot be had).
  std::string_view ConvertedView(size_t cell, const char* raw, size_t length) const;
  // Converts every non-ASCII cell at once (on the first text that needs
  // it); false when no converter can be had.
  bool ConvertAll() const;

  // Cells are kept in one buffer, each followed by a NUL, rather than as one
  // string each: table files have hundreds of thousands of cells, and this
  // keeps parsing close to libcsv's own speed. Both arrays are sized before
  // parsing from the file's delimiters and line ends, which bound the cells,
  // so filling them needs no checks on the way.
  std::unique_ptr<char[]> text_;
  uint32_t textSize_ = 0;
  size_t textCapacity_ = 0;
  std::unique_ptr<uint32_t[]> cellStart_;  // offset of each cell in text_, then the end
  size_t cellCount_ = 0;
  size_t cellCapacity_ = 0;    // room in cellStart_, the end's entry included
  std::vector<RowSpan> rows_;  // header first, comments removed
  uint32_t rowFirstCell_ = 0;  // first cell of the record being parsed
  bool dataHasNul_ = false;    // only then must each field be cut at a NUL

  // Cells holding bytes of 0x80 and above, ascending: only these differ
  // between GBK and UTF-8. ASCII cells are returned as they are.
  std::vector<uint32_t> nonAscii_;
  // UTF-8 text of those cells in the same order, each followed by a NUL (a
  // cell that is not valid GBK keeps its raw bytes), and where each starts
  // (plus the end). One iconv call converts them all: converting cell by
  // cell spends most of its time entering and leaving iconv.
  mutable std::unique_ptr<char[]> converted_;
  mutable std::vector<size_t> convertedStart_;
  mutable size_t nextNonAscii_ = 0;  // where the next lookup starts
  mutable bool conversionTried_ = false;
  mutable bool conversionDone_ = false;
};

}  // namespace tables
