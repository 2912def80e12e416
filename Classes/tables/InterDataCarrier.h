// The CSV reader of the game-design tables: turns the bytes of one table file
// into a grid of cell texts, and converts text cells from GBK to UTF-8.
//
// A carrier lives only while one table is built, on the thread that builds
// it; it is not shared. The three conversion pointers below are written once
// at start-up (before any table is built) and only read afterwards.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tables {

using IconvOpenFn = iconv_t (*)(const char* tocode, const char* fromcode);
using IconvFn = size_t (*)(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf,
                           size_t* outbytesleft);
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
  // only in error texts. Bad input never throws: it sets `errorText`, and
  // then the carrier holds no rows.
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
  struct RowSpan {
    size_t first;  // index into cellStart_
    size_t count;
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
  // Index of the cell in cellStart_, or npos for a missing cell.
  size_t CellIndex(size_t row, size_t column) const {
    const RowSpan& span = rows_[row];
    return column < span.count ? span.first + column : static_cast<size_t>(-1);
  }
  // Converts every non-ASCII cell at once (on the first text that needs
  // it); false when no converter can be had.
  bool ConvertAll() const;

  // Cells are kept in one buffer, each followed by a NUL, rather than as one
  // string each: table files have hundreds of thousands of cells, and this
  // keeps parsing close to libcsv's own speed.
  std::unique_ptr<char[]> text_;
  size_t textSize_ = 0;
  size_t textCapacity_ = 0;
  std::vector<size_t> cellStart_;  // offset of each cell in text_, then the end
  std::vector<RowSpan> rows_;      // header first, comments removed
  size_t rowFirstCell_ = 0;        // first cell of the record being parsed
  bool dataHasNul_ = false;        // only then must each field be cut at a NUL

  // Cells holding bytes of 0x80 and above, ascending: only these differ
  // between GBK and UTF-8. ASCII cells are returned as they are.
  std::vector<size_t> nonAscii_;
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
