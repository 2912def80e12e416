#include "InterDataCarrier.h"

#include <csv.h>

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
  cellStart_.push_back(used);
  textSize_ = used + n + 1;
  char* out = text_.get() + used;
  if (n <= 16) {
    for (size_t i = 0; i < n; ++i) out[i] = p[i];
  } else {
    std::memcpy(out, p, n);
  }
  out[n] = '\0';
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
    rows_.clear();
    return;
  }
  csv_fini(&parser, FieldCallback, RecordCallback, this);
  cellStart_.push_back(textSize_);  // the end of the last cell

  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const RowSpan& row = rows_[i];
    if (row.count > 0) {
      const char* first = text_.get() + cellStart_[row.first];
      if (first[0] == '#') continue;  // a comment row
    }
    rows_[kept++] = row;
  }
  rows_.resize(kept);
}

InterDataCarrier::~InterDataCarrier() {
  if (converter_ != kNoConverter && converterClose_) converterClose_(converter_);
}

bool InterDataCarrier::IsCommentRow(const std::vector<std::string>& row) {
  return !row.empty() && !row.front().empty() && row.front()[0] == '#';
}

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
  size_t length;
  const char* raw = CellText(static_cast<size_t>(row) + 1, static_cast<size_t>(column), &length);
  std::string converted;
  if (convert && Convert(raw, length, converted)) return converted;
  return std::string(raw, length);
}

bool InterDataCarrier::Convert(const char* raw, size_t length, std::string& result) const {
  if (!iconv_open_ || !iconv_ || !iconv_close_) return false;
  // Most cells (numbers, file names) are ASCII and need no converter.
  if (IsAscii(raw, length)) return false;

  if (converter_ == kNoConverter) {
    if (converterFailed_) return false;
    converter_ = iconv_open_("UTF-8", "GBK");
    if (converter_ == kNoConverter) {
      converterFailed_ = true;
      return false;
    }
    converterClose_ = iconv_close_;
  }

  // Four output bytes per input byte always suffice; short cells convert on
  // the stack.
  char local[1024];
  std::unique_ptr<char[]> heap;
  const size_t capacity = length * 4;
  char* buffer = local;
  if (capacity > sizeof local) {
    heap.reset(new char[capacity]);
    buffer = heap.get();
  }
  char* in = const_cast<char*>(raw);
  size_t inLeft = length;
  char* o = buffer;
  size_t outLeft = capacity;
  size_t status = iconv_(converter_, &in, &inLeft, &o, &outLeft);
  if (status == static_cast<size_t>(-1) || inLeft != 0) {
    // Back to the initial state before the next cell (GBK has no shift
    // states, but a failed call may leave a partial character behind).
    iconv_(converter_, nullptr, nullptr, nullptr, nullptr);
    return false;
  }
  result.assign(buffer, capacity - outLeft);
  return true;
}

}  // namespace tables
