#include "InterDataCarrier.h"

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tables {

IconvOpenFn iconv_open_ = nullptr;
IconvFn iconv_ = nullptr;
IconvCloseFn iconv_close_ = nullptr;

void UseSystemIconv() {
  iconv_open_ = &::iconv_open;
  iconv_ = &::iconv;
  iconv_close_ = &::iconv_close;
}

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// 1-based line of byte `offset`: CR, LF and CR LF each end a line.
unsigned LineOf(const char* data, size_t offset) {
  unsigned line = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (data[i] == '\n') {
      ++line;
    } else if (data[i] == '\r') {
      if (i + 1 < offset && data[i + 1] == '\n') ++i;
      ++line;
    }
  }
  return line;
}

// Frees the parser on every path out of the constructor.
struct ParserGuard {
  csv_parser* parser;
  ~ParserGuard() { csv_free(parser); }
};

// True when every byte is below 0x80: such text reads the same in GBK and
// UTF-8 (GBK's single-byte range is ASCII).
bool IsAscii(const char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) & 0x80) return false;
  return true;
}

}  // namespace

__attribute__((always_inline)) inline void InterDataCarrier::AppendCell(const char* p, size_t n) {
  // Members are read into locals first: the byte stores below may alias
  // anything, and reloading the members after them costs more than the copy.
  const size_t used = textSize_;
  if (used + n + 1 > textCapacity_) {
    // Not expected (see the constructor), but never write past the buffer.
    size_t capacity = (used + n + 1) * 2;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (used) std::memcpy(grown.get(), text_.get(), used);
    text_ = std::move(grown);
    textCapacity_ = capacity;
  }
  const size_t cell = cellStart_.size();
  cellStart_.push_back(used);
  textSize_ = used + n + 1;
  char* out = text_.get() + used;
  bool ascii;
  if (n <= 16) {
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(out[i] = p[i]);
    ascii = (high & 0x80) == 0;
  } else {
    std::memcpy(out, p, n);
    ascii = IsAscii(p, n);
  }
  out[n] = '\0';
  if (!ascii) nonAscii_.push_back(cell);
}

void FieldCallback(void* text, size_t length, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  // The parser appends a NUL; a NUL inside the field ends its text.
  const char* p = static_cast<const char*>(text);
  if (!p) {
    self->AppendCell("", 0);
    return;
  }
  self->AppendCell(p, self->dataHasNul_ ? strnlen(p, length) : length);
}

void RecordCallback(int /*terminator*/, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  const size_t end = self->cellStart_.size();
  self->rows_.push_back({self->rowFirstCell_, end - self->rowFirstCell_});
  self->rowFirstCell_ = end;
}

InterDataCarrier::InterDataCarrier(const char* data, unsigned size, const char* additionalNote) {
  const std::string file = additionalNote ? additionalNote : "";
  if (!data) {
    errorText = "'data' cannot be NULL! [" + file + "]";
    return;
  }
  if (size == 0) {
    errorText = "'size' cannot be zero! [" + file + "]";
    return;
  }
  if (!additionalNote) {
    errorText = "'additionalNote' cannot be NULL!";
    return;
  }

  dataHasNul_ = std::memchr(data, '\0', size) != nullptr;
  // Each cell's NUL takes the place of the delimiter or line end after it
  // (the last cell of a file may lack one), so the cells never need more
  // room than the file plus one byte.
  textCapacity_ = size_t{size} + 16;
  text_.reset(new char[textCapacity_]);
  cellStart_.reserve(size / 4 + 16);  // a guess: cells of a few bytes each

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_APPEND_NULL) != 0) {
    errorText = "Error occurred when parsing a table. [" + file + "]\n" + csv_strerror(CSV_ENOMEM);
    return;
  }
  ParserGuard guard{&parser};
  size_t consumed = csv_parse(&parser, data, size, FieldCallback, RecordCallback, this);
  if (consumed != size) {
    // The position is where the parser stopped, so a broken file can be
    // found without a debugger.
    errorText = "Error occurred when parsing a table. [" + file + "]\n" + csv_strerror(csv_error(&parser)) +
                " (line " + std::to_string(LineOf(data, consumed)) + ", byte " + std::to_string(consumed) +
                ")";
    text_.reset();
    textSize_ = 0;
    cellStart_.clear();
    nonAscii_.clear();
    rows_.clear();
    return;
  }
  csv_fini(&parser, FieldCallback, RecordCallback, this);
  cellStart_.push_back(textSize_);  // the end of the last cell

  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const RowSpan& row = rows_[i];
    if (IsCommentRow(row.count > 0 ? text_.get() + cellStart_[row.first] : nullptr)) continue;
    rows_[kept++] = row;
  }
  rows_.resize(kept);
}

InterDataCarrier::~InterDataCarrier() = default;

unsigned InterDataCarrier::GetRecordCount() const {
  return rows_.empty() ? 0u : static_cast<unsigned>(rows_.size() - 1);
}

std::string InterDataCarrier::Cell(size_t row, size_t column) const {
  size_t length;
  const char* text = CellText(row, column, &length);
  return std::string(text, length);
}

std::string InterDataCarrier::GetField(int row, int column, const char* /*name*/, bool convert) const {
  if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= rows_.size()) return {};
  const size_t cell = CellIndex(static_cast<size_t>(row) + 1, static_cast<size_t>(column));
  if (cell == static_cast<size_t>(-1)) return {};
  const char* raw = text_.get() + cellStart_[cell];
  const size_t length = cellStart_[cell + 1] - cellStart_[cell] - 1;
  if (!convert || !iconv_open_ || !iconv_ || !iconv_close_ || IsAscii(raw, length))
    return std::string(raw, length);
  // Tables read cells in order, so the next non-ASCII cell is usually the
  // one asked for; search only when it is not.
  size_t j = nextNonAscii_;
  if (j >= nonAscii_.size() || nonAscii_[j] != cell)
    j = static_cast<size_t>(std::lower_bound(nonAscii_.begin(), nonAscii_.end(), cell) - nonAscii_.begin());
  if (j >= nonAscii_.size() || nonAscii_[j] != cell || !ConvertAll()) return std::string(raw, length);
  nextNonAscii_ = j + 1;
  return std::string(converted_.get() + convertedStart_[j], convertedStart_[j + 1] - convertedStart_[j] - 1);
}

bool InterDataCarrier::ConvertAll() const {
  if (conversionTried_) return conversionDone_;
  conversionTried_ = true;
  iconv_t cd = iconv_open_("UTF-8", "GBK");
  if (cd == kNoConverter) return false;
  const IconvCloseFn close = iconv_close_;

  // The cells to convert, one after the other, each with its NUL; a NUL
  // converts to a NUL and no GBK or UTF-8 character contains one, so the
  // output is again one NUL-terminated text per cell.
  std::vector<size_t> inStart;
  inStart.reserve(nonAscii_.size() + 1);
  size_t inSize = 0;
  for (size_t cell : nonAscii_) {
    inStart.push_back(inSize);
    inSize += cellStart_[cell + 1] - cellStart_[cell];
  }
  inStart.push_back(inSize);
  std::unique_ptr<char[]> input(new char[inSize + 1]);
  for (size_t j = 0; j < nonAscii_.size(); ++j) {
    const size_t cell = nonAscii_[j];
    std::memcpy(input.get() + inStart[j], text_.get() + cellStart_[cell], inStart[j + 1] - inStart[j]);
  }

  // A GBK byte never needs more than three UTF-8 bytes (a lone 0x80 is the
  // euro sign; two-byte characters need at most three).
  const size_t capacity = inSize * 3 + 16;
  std::unique_ptr<char[]> output(new char[capacity]);
  char* in = input.get();
  size_t inLeft = inSize;
  char* out = output.get();
  size_t outLeft = capacity;
  while (inLeft > 0) {
    if (iconv_(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    // The cell where conversion stopped is not valid GBK (or the converter
    // gave up): it keeps its raw bytes, and conversion goes on after it.
    // Each pass leaves at least one cell behind, so this ends.
    const size_t at = static_cast<size_t>(in - input.get());
    const size_t j =
        static_cast<size_t>(std::upper_bound(inStart.begin(), inStart.end(), at) - inStart.begin()) - 1;
    if (j >= nonAscii_.size()) break;
    // Drop what this cell has produced so far: its output starts after the
    // last NUL written.
    const void* lastNul = memrchr(output.get(), '\0', static_cast<size_t>(out - output.get()));
    char* cellOut = lastNul ? static_cast<char*>(const_cast<void*>(lastNul)) + 1 : output.get();
    const size_t rawSize = inStart[j + 1] - inStart[j];
    std::memcpy(cellOut, input.get() + inStart[j], rawSize);  // raw bytes never outgrow their output room
    out = cellOut + rawSize;
    outLeft = capacity - static_cast<size_t>(out - output.get());
    in = input.get() + inStart[j + 1];
    inLeft = inSize - inStart[j + 1];
    iconv_(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  }
  close(cd);

  // Where each converted cell starts; there must be exactly one text per cell.
  const size_t produced = static_cast<size_t>(out - output.get());
  convertedStart_.clear();
  convertedStart_.reserve(nonAscii_.size() + 1);
  size_t pos = 0;
  while (pos < produced && convertedStart_.size() < nonAscii_.size()) {
    convertedStart_.push_back(pos);
    const void* nul = std::memchr(output.get() + pos, '\0', produced - pos);
    if (!nul) break;
    pos = static_cast<size_t>(static_cast<const char*>(nul) - output.get()) + 1;
  }
  if (convertedStart_.size() != nonAscii_.size() || pos != produced) {
    convertedStart_.clear();
    return false;
  }
  convertedStart_.push_back(pos);
  converted_ = std::move(output);
  conversionDone_ = true;
  return true;
}

}  // namespace tables
