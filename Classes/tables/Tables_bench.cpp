// All tables of the 18.5 MB data set (TableBenchSet.h) built from their
// bytes, beside a plain loader doing the same job with libcsv: the file's
// bytes converted from GBK to UTF-8 (one iconv pass), parsed, and every
// field copied into rows of strings. Also the floor of any loader: reading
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
#include <cstdio>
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
std::string FromGbk(iconv_t cd, const std::string& in) {
  std::string out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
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

struct PlainRows {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
};
void CopyField(void* data, size_t size, void* p) {
  static_cast<PlainRows*>(p)->row.emplace_back(static_cast<const char*>(data), size);
}
void EndRow(int, void* p) {
  auto* rows = static_cast<PlainRows*>(p);
  rows->rows.push_back(std::move(rows->row));
  rows->row.clear();
}

// The plain loader over every file: convert, parse, copy every field.
size_t PlainPass(const std::vector<tablebench::TableCase>& cases) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  size_t rows = 0;
  for (const auto& c : cases) {
    const std::string text = FromGbk(cd, c.bytes);
    PlainRows out;
    csv_parser p;
    csv_init(&p, CSV_STRICT | CSV_APPEND_NULL);
    csv_parse(&p, text.data(), text.size(), CopyField, EndRow, &out);
    csv_fini(&p, CopyField, EndRow, &out);
    csv_free(&p);
    rows += out.rows.size();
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
        "%zu tables, %.1f MB: table layer %.1f ms, plain libcsv loader with GBK conversion %.1f ms, "
        "ratio %.2f (goal: at most 1.5); floor, reading the bytes from the page cache: %.1f ms\n",
        Set().size(), mb, tableSeconds * 1e3, plainSeconds * 1e3, plainSeconds > 0 ? tableSeconds / plainSeconds : 0.0,
        readSeconds * 1e3);
    std::printf("%s", benchreport::ratioLine("tables_bench (table layer / plain libcsv loader with GBK conversion)",
                                             plainSeconds > 0 ? tableSeconds / plainSeconds : 0, 1.5)
                          .c_str());
  });
}
