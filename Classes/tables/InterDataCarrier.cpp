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

// The GBK-to-UTF-8 descriptor of the calling thread, opened on its first
// use and kept until the thread ends: a table thread converts some fifty
// files, and each open looks the converter up again and sets it up. Opened
// again when the conversion pointers have changed since. A descriptor is
// never shared between threads (iconv keeps its state in it).
class ThreadConverter {
public:
  ~ThreadConverter() { release(); }

  // The descriptor in its initial state, or kNoConverter.
  iconv_t get() {
    if (m_cd != kNoConverter && (m_open != iconv_open_ || m_close != iconv_close_)) release();
    if (m_cd == kNoConverter) {
      m_cd = iconv_open_("UTF-8", "GBK");
      if (m_cd == kNoConverter) return kNoConverter;
      m_open = iconv_open_;
      m_close = iconv_close_;
    } else {
      iconv_(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    return m_cd;
  }

private:
  void release() {
    if (m_cd != kNoConverter && m_close) m_close(m_cd);
    m_cd = kNoConverter;
    m_open = nullptr;
    m_close = nullptr;
  }

  iconv_t m_cd = kNoConverter;
  IconvOpenFn m_open = nullptr;    // what opened m_cd
  IconvCloseFn m_close = nullptr;  // and closes it
};

thread_local ThreadConverter t_converter;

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

// Offset of the quote that opened the field still open at the end of `data`
// (the parser has accepted all of it in strict mode, so every quote there
// opens a field, closes one, or is the second of a doubled pair right after
// a closing one).
size_t OpenQuoteOffset(const char* data, size_t size) {
  size_t open = 0;
  bool inQuote = false;
  bool justClosed = false;  // the previous byte closed a quoted field
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '"') {
      justClosed = false;
      continue;
    }
    if (inQuote) {
      inQuote = false;
      justClosed = true;
      continue;
    }
    if (!justClosed) open = i;  // else a doubled quote: the same field goes on
    inQuote = true;
    justClosed = false;
  }
  return open;
}

// Line on which record `index` (0 = the first record, comments counted)
// starts: records end at a line break outside quotes, and lines without a
// byte start none, as the parser reads them.
unsigned RecordLine(const char* data, size_t size, size_t index) {
  unsigned line = 1, start = 1;
  size_t record = 0;
  bool inRecord = false, inQuote = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
      if (!inQuote && inRecord) {
        if (record == index) return start;
        ++record;
        inRecord = false;
      }
      ++line;
      continue;
    }
    if (!inRecord) {
      inRecord = true;
      start = line;
    }
    if (c == '"') inQuote = !inQuote;
  }
  return start;
}

// Frees the parser on every path out of the constructor.
struct ParserGuard {
  csv_parser* parser;
  ~ParserGuard() { csv_free(parser); }
};

// Copies `n` bytes (1 <= n <= 16) and tells whether they are all below
// 0x80. Cells are mostly a few bytes long, where a call to memcpy costs
// more than the copy: two overlapping loads and stores cover each length,
// and the loaded words give the high bits for free.
inline bool CopyShort(char* out, const char* p, size_t n) {
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
    std::memcpy(out, &head, 8);
    std::memcpy(out + n - 8, &tail, 8);
    return ((head | tail) & 0x8080808080808080ULL) == 0;
  }
  if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    std::memcpy(out, &head, 4);
    std::memcpy(out + n - 4, &tail, 4);
    return ((head | tail) & 0x80808080u) == 0;
  }
  if (n >= 2) {
    uint16_t head, tail;
    std::memcpy(&head, p, 2);
    std::memcpy(&tail, p + n - 2, 2);
    std::memcpy(out, &head, 2);
    std::memcpy(out + n - 2, &tail, 2);
    return ((head | tail) & 0x8080u) == 0;
  }
  out[0] = p[0];
  return (static_cast<unsigned char>(p[0]) & 0x80) == 0;
}

// Delimiters and line ends of the data: every field ends at one of them or
// at the end of the data, so there are at most this many plus one fields
// (and rows). Counted sixteen bytes at a time (the compiler's vector types
// map to the target's SIMD instructions); an 8-bit lane counts at most 255
// blocks before it is added up.
void CountBreaks(const char* data, size_t size, size_t* fieldBreaks, size_t* lineBreaks) {
  typedef unsigned char Bytes __attribute__((vector_size(16)));
  size_t commas = 0, lines = 0;
  size_t i = 0;
  while (i + 16 <= size) {
    Bytes commaLanes = {}, lineLanes = {};
    const size_t blocks = std::min<size_t>((size - i) / 16, 255);
    for (size_t b = 0; b < blocks; ++b, i += 16) {
      Bytes v;
      std::memcpy(&v, data + i, 16);
      commaLanes -= (Bytes)(v == ',');
      lineLanes -= (Bytes)((v == '\n') | (v == '\r'));
    }
    for (int k = 0; k < 16; ++k) {
      commas += commaLanes[k];
      lines += lineLanes[k];
    }
  }
  for (; i < size; ++i) {
    const char c = data[i];
    commas += c == ',';
    lines += (c == '\n') | (c == '\r');
  }
  *fieldBreaks = commas + lines;
  *lineBreaks = lines;
}

}  // namespace

void InterDataCarrier::GrowCells(size_t n) {
  // Not expected (the constructor sizes both arrays from the data), but
  // never write past either. The text keeps 16 bytes spare for the short
  // copies' check.
  if (textSize_ + n + 17 > textCapacity_) {
    const size_t capacity = (textSize_ + n + 17) * 2;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (textSize_) std::memcpy(grown.get(), text_.get(), textSize_);
    text_ = std::move(grown);
    textCapacity_ = capacity;
  }
  if (cellCount_ + 2 > cellCapacity_) {
    const size_t capacity = (cellCount_ + 2) * 2;
    std::unique_ptr<uint32_t[]> grown(new uint32_t[capacity]);
    if (cellCount_) std::memcpy(grown.get(), cellStart_.get(), cellCount_ * sizeof(uint32_t));
    cellStart_ = std::move(grown);
    cellCapacity_ = capacity;
  }
}

void InterDataCarrier::NoteNonAscii(size_t cell) { nonAscii_.push_back(static_cast<uint32_t>(cell)); }

void InterDataCarrier::AppendLongCell(const char* p, size_t n) {
  GrowCells(n);
  const uint32_t used = textSize_;
  const size_t cell = cellCount_;
  cellStart_[cell] = used;
  cellCount_ = cell + 1;
  textSize_ = static_cast<uint32_t>(used + n + 1);
  std::memcpy(text_.get() + used, p, n + 1);
  if (!InterDataCarrier::IsAsciiText(p, n)) NoteNonAscii(cell);
}

// `p` holds `n` bytes followed by a NUL (the parser appends one). The common
// case (a short cell, room in both arrays) calls nothing, so it needs no
// saved registers; everything else goes to AppendLongCell.
__attribute__((always_inline)) inline void InterDataCarrier::AppendCell(const char* p, size_t n) {
  const uint32_t used = textSize_;
  const size_t cell = cellCount_;
  if (__builtin_expect(n >= 16 || cell + 2 > cellCapacity_ || used + 17 > textCapacity_, 0)) {
    AppendLongCell(p, n);
    return;
  }
  cellStart_[cell] = used;
  cellCount_ = cell + 1;
  textSize_ = static_cast<uint32_t>(used + n + 1);
  if (__builtin_expect(!CopyShort(text_.get() + used, p, n + 1), 0)) NoteNonAscii(cell);
}

void InterDataCarrier::AppendOddCell(const char* p, size_t length) {
  // The parser appends a NUL; a NUL inside the field ends its text.
  if (!p) {
    AppendCell("", 0);
    return;
  }
  AppendCell(p, strnlen(p, length));
}

void FieldCallback(void* text, size_t length, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  const char* p = static_cast<const char*>(text);
  // Only the rare cases call out, so the common one needs no saved
  // registers (this runs once per cell of the file).
  if (__builtin_expect(!p || self->dataHasNul_, 0)) {
    self->AppendOddCell(p, length);
    return;
  }
  self->AppendCell(p, length);
}

void RecordCallback(int /*terminator*/, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  const uint32_t end = static_cast<uint32_t>(self->cellCount_);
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
  // The end offset (at most size + 1) must fit the 32-bit offsets.
  if (size > 0xFFFFFFF0u) {
    errorText = "Error occurred when parsing a table. [" + file + "]\n" + csv_strerror(CSV_ETOOBIG);
    return;
  }
  textCapacity_ = size_t{size} + 32;
  text_.reset(new char[textCapacity_]);
  size_t fieldBreaks, lineBreaks;
  CountBreaks(data, size, &fieldBreaks, &lineBreaks);
  cellCapacity_ = fieldBreaks + 2;  // the last field and the end's entry
  cellStart_.reset(new uint32_t[cellCapacity_]);
  rows_.reserve(lineBreaks + 1);

  csv_parser parser;
  // CSV_STRICT_FINI: a quote opened and never closed is an error at the end
  // of the data, instead of a last field that swallows the rest of the file.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
    errorText = "Error occurred when parsing a table. [" + file + "]\n" + csv_strerror(CSV_ENOMEM);
    return;
  }
  ParserGuard guard{&parser};
  // The position goes into the text so a broken file can be found without
  // a debugger: where the parser stopped, or the quote that was never
  // closed. Whatever rows were collected are dropped.
  auto drop = [&](const std::string& reason) {
    errorText = "Error occurred when parsing a table. [" + file + "]\n" + reason;
    text_.reset();
    textSize_ = 0;
    cellStart_.reset();
    cellCount_ = 0;
    cellCapacity_ = 0;
    rows_.clear();
  };
  auto fail = [&](size_t offset, const char* note) {
    drop(std::string(csv_strerror(csv_error(&parser))) + " (line " + std::to_string(LineOf(data, offset)) + ", byte " +
         std::to_string(offset) + note + ")");
  };
  size_t consumed = csv_parse(&parser, data, size, FieldCallback, RecordCallback, this);
  if (consumed != size) {
    fail(consumed, "");
    return;
  }
  if (csv_fini(&parser, FieldCallback, RecordCallback, this) != 0) {
    fail(OpenQuoteOffset(data, size), ": a quote opened here is never closed");
    return;
  }
  if (cellCount_ + 1 > cellCapacity_) GrowCells(0);
  cellStart_[cellCount_] = textSize_;  // the end of the last cell

  auto isComment = [&](const RowSpan& row) {
    return IsCommentRow(row.count > 0 ? text_.get() + cellStart_[row.first] : nullptr);
  };
  // A file cut off inside its last row (a copy broken off half-way) would
  // load as the rows before it, the last one with its missing cells read as
  // 0 and "". Short rows that end with their line are kept as written.
  const char end = data[size - 1];
  if (end != '\n' && end != '\r' && rows_.size() > 1 && !isComment(rows_.back())) {
    size_t header = 0;
    while (header + 1 < rows_.size() && isComment(rows_[header])) ++header;
    if (header + 1 < rows_.size() && rows_.back().count < rows_[header].count) {
      const std::string fields =
          std::to_string(rows_.back().count) + " of the header's " + std::to_string(rows_[header].count) + " fields";
      drop("the file ends inside its last row, after " + fields + " (line " +
           std::to_string(RecordLine(data, size, rows_.size() - 1)) + ")");
      return;
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const RowSpan& row = rows_[i];
    if (isComment(row)) continue;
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
  return std::string(FieldView(row, column, convert));
}

std::string_view InterDataCarrier::ConvertedView(size_t cell, const char* raw, size_t length) const {
  if (!iconv_open_ || !iconv_ || !iconv_close_ || !ConvertAll()) return {raw, length};
  // Tables read cells in order, so the next non-ASCII cell is usually the
  // one asked for; search only when it is not.
  size_t j = nextNonAscii_;
  if (j >= nonAscii_.size() || nonAscii_[j] != cell)
    j = static_cast<size_t>(std::lower_bound(nonAscii_.begin(), nonAscii_.end(), cell) - nonAscii_.begin());
  if (j >= nonAscii_.size() || nonAscii_[j] != cell) return {raw, length};
  nextNonAscii_ = j + 1;
  return {converted_.get() + convertedStart_[j], convertedStart_[j + 1] - convertedStart_[j] - 1};
}

bool InterDataCarrier::ConvertAll() const {
  if (conversionTried_) return conversionDone_;
  conversionTried_ = true;
  iconv_t cd = t_converter.get();
  if (cd == kNoConverter) return false;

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
    const size_t j = static_cast<size_t>(std::upper_bound(inStart.begin(), inStart.end(), at) - inStart.begin()) - 1;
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
