#include "InterDataCarrier.h"

#include <csv.h>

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

}  // namespace

void FieldCallback(void* text, size_t length, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  if (self->currentRow.empty() && !self->rows.empty()) self->currentRow.reserve(self->rows.front().size());
  // The parser appends a NUL; a NUL inside the field ends its text.
  const char* p = static_cast<const char*>(text);
  if (!p) {
    self->currentRow.emplace_back();
    return;
  }
  self->currentRow.emplace_back(p, strnlen(p, length));
}

void RecordCallback(int /*terminator*/, void* carrier) {
  auto* self = static_cast<InterDataCarrier*>(carrier);
  self->rows.push_back(std::move(self->currentRow));
  self->currentRow.clear();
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
    rows.clear();
    currentRow.clear();
    return;
  }
  csv_fini(&parser, FieldCallback, RecordCallback, this);

  size_t kept = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (IsCommentRow(rows[i])) continue;
    if (kept != i) rows[kept] = std::move(rows[i]);
    ++kept;
  }
  rows.resize(kept);
}

InterDataCarrier::~InterDataCarrier() {
  if (converter_ != kNoConverter && converterClose_) converterClose_(converter_);
}

bool InterDataCarrier::IsCommentRow(const std::vector<std::string>& row) {
  return !row.empty() && !row.front().empty() && row.front()[0] == '#';
}

unsigned InterDataCarrier::GetRecordCount() const {
  return rows.empty() ? 0u : static_cast<unsigned>(rows.size() - 1);
}

const char* InterDataCarrier::RawField(int row, int column) const {
  if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= rows.size()) return "";
  const auto& cells = rows[static_cast<size_t>(row) + 1];
  if (static_cast<size_t>(column) >= cells.size()) return "";
  return cells[static_cast<size_t>(column)].c_str();
}

std::string InterDataCarrier::GetField(int row, int column, const char* /*name*/, bool convert) const {
  if (row < 0 || column < 0 || static_cast<size_t>(row) + 1 >= rows.size()) return {};
  const auto& cells = rows[static_cast<size_t>(row) + 1];
  if (static_cast<size_t>(column) >= cells.size()) return {};
  const std::string& raw = cells[static_cast<size_t>(column)];
  if (!convert || !iconv_open_ || !iconv_ || !iconv_close_) return raw;
  return Convert(raw);
}

std::string InterDataCarrier::Convert(const std::string& raw) const {
  // GBK's single-byte range is ASCII, so a pure-ASCII cell converts to
  // itself; most cells (numbers, file names) take this path.
  bool ascii = true;
  for (unsigned char c : raw) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return raw;

  if (converter_ == kNoConverter) {
    if (converterFailed_) return raw;
    converter_ = iconv_open_("UTF-8", "GBK");
    if (converter_ == kNoConverter) {
      converterFailed_ = true;
      return raw;
    }
    converterClose_ = iconv_close_;
  } else {
    iconv_(converter_, nullptr, nullptr, nullptr, nullptr);  // reset the state
  }

  std::string out(raw.size() * 4, '\0');
  char* in = const_cast<char*>(raw.data());
  size_t inLeft = raw.size();
  char* o = &out[0];
  size_t outLeft = out.size();
  size_t result = iconv_(converter_, &in, &inLeft, &o, &outLeft);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return raw;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace tables
