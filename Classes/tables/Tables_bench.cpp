// All tables of the 18.5 MB data set (TableBenchSet.h) built from their
// bytes, beside the shortest plain loader doing the same job with libcsv:
// the bytes parsed with every field kept as an offset into one buffer, the
// fields that are not ASCII converted from GBK to UTF-8 (one iconv pass),
// and each data cell converted to what a record keeps (a number, or a
// string of its own). Also the floor of any loader: reading
// the same bytes back from the page cache (the set written once to a
// scratch folder). The passes run in turn in each iteration and are timed
// in the thread's CPU time, so a busy machine skews none of them. Goal: the
// table layer within 1.5x of the plain loader.
#include <benchmark/benchmark.h>
#include <csv.h>
#include <fcntl.h>
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "TableBenchSet.h"

namespace {

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const std::vector<tablebench::TableCase>& Set() { return tablebench::dataSet(GAME_RESOURCES_DIR); }

// GBK to UTF-8 in one pass; a byte that is not GBK is kept as it is.
std::string FromGbk(iconv_t cd, const char* in, size_t size) {
  std::string out(size * 2 + 16, '\0');
  char* src = const_cast<char*>(in);
  size_t srcLeft = size;
  char* dst = &out[0];
  size_t dstLeft = out.size();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG || dstLeft == 0) {
      const size_t used = out.size() - dstLeft;
      out.resize(out.size() * 2);
      dst = &out[used];
      dstLeft = out.size() - used;
    } else {
      *dst++ = *src++;
      --dstLeft;
      --srcLeft;
    }
  }
  out.resize(out.size() - dstLeft);
  return out;
}

// The shortest honest loader: libcsv over the file's bytes, every field
// kept as an offset into one buffer (no string per field); the fields that
// hold bytes of 0x80 and above (the only ones GBK and UTF-8 read apart)
// converted to UTF-8 in one iconv pass; then each data cell converted to the
// kind a record keeps: a number read as atoi or strtod read it, any other
// text copied into a string of its own.
struct OffsetRows {
  std::string cells;             // every field, each followed by a NUL
  std::vector<uint32_t> start;   // where each field starts in `cells`
  std::vector<uint32_t> rowEnd;  // one past each row's last field
  std::vector<uint32_t> high;    // the fields holding bytes of 0x80 and above
};
void KeepField(void* data, size_t size, void* p) {
  auto* rows = static_cast<OffsetRows*>(p);
  const char* text = static_cast<const char*>(data);
  unsigned char any = 0;
  for (size_t i = 0; i < size; ++i) any |= static_cast<unsigned char>(text[i]);
  if (any & 0x80) rows->high.push_back(static_cast<uint32_t>(rows->start.size()));
  rows->start.push_back(static_cast<uint32_t>(rows->cells.size()));
  rows->cells.append(text, size).push_back('\0');
}
void EndRow(int, void* p) {
  auto* rows = static_cast<OffsetRows*>(p);
  rows->rowEnd.push_back(static_cast<uint32_t>(rows->start.size()));
}

bool LooksNumeric(const char* text) {
  const char first = text[0] == '-' ? text[1] : text[0];
  return first >= '0' && first <= '9';
}

// The typed conversion of every data cell (the header row is skipped), the
// converted texts (`converted`, NUL-separated in the order of rows.high)
// taken for the fields that hold them; returns a checksum so that none of
// it is optimised away.
size_t ConvertCells(const OffsetRows& rows, const std::string& converted, std::vector<std::string>& texts) {
  size_t sum = 0;
  const uint32_t firstData = rows.rowEnd.empty() ? 0 : rows.rowEnd[0];
  size_t nextHigh = 0;
  const char* nextConverted = converted.data();
  for (size_t cell = 0; cell < rows.start.size(); ++cell) {
    const char* text = rows.cells.data() + rows.start[cell];
    if (nextHigh < rows.high.size() && rows.high[nextHigh] == cell) {
      text = nextConverted;
      nextConverted += std::strlen(nextConverted) + 1;
      ++nextHigh;
    }
    if (cell < firstData || text[0] == '\0') continue;  // the header; an empty cell is the record's default
    if (LooksNumeric(text)) {
      // Digits as atoi reads them; a fraction goes to strtod.
      const char* q = text[0] == '-' ? text + 1 : text;
      long whole = 0;
      while (*q >= '0' && *q <= '9') whole = whole * 10 + (*q++ - '0');
      sum += *q == '.' ? static_cast<size_t>(std::strtod(text, nullptr)) : static_cast<size_t>(whole);
    } else {
      texts.emplace_back(text);
    }
  }
  return sum + texts.size();
}

// The plain loader over every file: parse keeping offsets, convert the
// fields that need it, convert the cells.
size_t PlainPass(const std::vector<tablebench::TableCase>& cases) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  size_t rows = 0;
  for (const auto& c : cases) {
    OffsetRows out;
    out.cells.reserve(c.bytes.size() + c.bytes.size() / 4);
    out.start.reserve(c.bytes.size() / 4);
    csv_parser p;
    csv_init(&p, CSV_STRICT | CSV_APPEND_NULL);
    csv_parse(&p, c.bytes.data(), c.bytes.size(), KeepField, EndRow, &out);
    csv_fini(&p, KeepField, EndRow, &out);
    csv_free(&p);
    std::string high;
    for (uint32_t cell : out.high) {
      const char* text = out.cells.data() + out.start[cell];
      high.append(text, std::strlen(text) + 1);
    }
    const std::string converted = FromGbk(cd, high.data(), high.size());
    std::vector<std::string> texts;
    benchmark::DoNotOptimize(ConvertCells(out, converted, texts));
    rows += out.rowEnd.size();
  }
  iconv_close(cd);
  return rows;
}

// Every table built from its bytes (parse, GBK conversion, records) and
// destroyed again.
size_t TablePass(const std::vector<tablebench::TableCase>& cases) {
  std::string error;
  size_t records = 0;
  for (const auto& c : cases) records += c.load(c.bytes, error);
  return records;
}

// The set written once into a scratch folder (removed at exit), for the
// page-cache floor.
struct ScratchCopy {
  std::string dir;
  std::vector<std::string> paths;
  ScratchCopy() {
    char name[] = "/tmp/tables_bench.XXXXXX";
    if (!mkdtemp(name)) std::abort();
    dir = name;
    for (const auto& c : Set()) {
      paths.push_back(dir + "/" + c.file);
      FILE* f = std::fopen(paths.back().c_str(), "wb");
      if (!f || std::fwrite(c.bytes.data(), 1, c.bytes.size(), f) != c.bytes.size()) std::abort();
      std::fclose(f);
    }
  }
  ~ScratchCopy() {
    for (const auto& p : paths) std::remove(p.c_str());
    rmdir(dir.c_str());
  }
};
ScratchCopy& Copy() {
  static ScratchCopy copy;
  return copy;
}

size_t ReadPass(const ScratchCopy& copy) {
  size_t bytes = 0;
  std::string buffer;
  for (const auto& path : copy.paths) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    buffer.resize(1 << 20);
    for (;;) {
      const ssize_t n = read(fd, &buffer[0], buffer.size());
      if (n <= 0) break;
      bytes += static_cast<size_t>(n);
    }
    close(fd);
  }
  return bytes;
}

double tableSeconds = 0, plainSeconds = 0, readSeconds = 0;  // per iteration, last run

void BM_TablesBesidePlainLoader(benchmark::State& state) {
  const auto& cases = Set();
  const ScratchCopy& copy = Copy();
  ReadPass(copy);  // warm the page cache
  double table = 0, plain = 0, read = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    benchmark::DoNotOptimize(TablePass(cases));
    const double t1 = threadSeconds();
    benchmark::DoNotOptimize(PlainPass(cases));
    const double t2 = threadSeconds();
    benchmark::DoNotOptimize(ReadPass(copy));
    const double t3 = threadSeconds();
    table += t1 - t0;
    plain += t2 - t1;
    read += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  tableSeconds = table / n;
  plainSeconds = plain / n;
  readSeconds = read / n;
  state.counters["tables_ms"] = tableSeconds * 1e3;
  state.counters["plain_ms"] = plainSeconds * 1e3;
  state.counters["read_ms"] = readSeconds * 1e3;
  state.counters["ratio"] = plain > 0 ? table / plain : 0;
}
BENCHMARK(BM_TablesBesidePlainLoader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  Set();
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double mb = static_cast<double>(tablebench::totalBytes(Set())) / 1e6;
    std::printf(
        "%zu tables, %.1f MB: table layer %.1f ms, plain libcsv loader (field offsets, one GBK pass over the non-ASCII "
        "fields, typed cells) %.1f ms, "
        "ratio %.2f (goal: at most 1.5); floor, reading the bytes from the page cache: %.1f ms\n",
        Set().size(), mb, tableSeconds * 1e3, plainSeconds * 1e3, plainSeconds > 0 ? tableSeconds / plainSeconds : 0.0,
        readSeconds * 1e3);
    std::printf("%s",
                benchreport::ratioLine("tables_bench (table layer / plain libcsv loader with offsets and typed cells)",
                                       plainSeconds > 0 ? tableSeconds / plainSeconds : 0, 1.5)
                    .c_str());
  });
}
