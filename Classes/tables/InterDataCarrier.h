// The CSV reader of the game-design tables: turns the bytes of one table file
// into a grid of cell texts, and converts text cells from GBK to UTF-8.
//
// A carrier lives only while one table is built, on the thread that builds
// it; it is not shared. The three conversion pointers below are written once
// at start-up (before any table is built) and only read afterwards.
#pragma once

#include <iconv.h>

#include <cstddef>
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
 public:
  // Parses `size` bytes at `data`; `additionalNote` is the file name, used
  // only in error texts. Bad input never throws: it sets `errorText`, and
  // then `rows` is not to be used.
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

  // Raw cell text without a copy; "" for a missing cell. Valid while the
  // carrier lives.
  const char* RawField(int row, int column) const;

  // A row whose first cell is non-empty and starts with "#".
  static bool IsCommentRow(const std::vector<std::string>& row);

  std::vector<std::vector<std::string>> rows;  // header first, comments removed
  std::vector<std::string> currentRow;         // record being parsed
  std::string errorText;                       // empty when the data parsed

 private:
  std::string Convert(const std::string& raw) const;

  // One converter serves every cell of this carrier (GBK is stateless; the
  // state is reset before each cell). Opened on first use.
  mutable iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  mutable IconvCloseFn converterClose_ = nullptr;
  mutable bool converterFailed_ = false;
};

}  // namespace tables
