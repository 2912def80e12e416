// Load speed of the table layer against a bare libcsv pass over the same
// bytes. The data set is generated in memory: every table's demo file in
// Resources/ is grown to thousands of rows (its rows repeated under new ids),
// so each table is read with its real column layout and GBK texts.
#include <benchmark/benchmark.h>
#include <csv.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ActivityTables.h"
#include "BenchReport.h"
#include "BattleTables.h"
#include "CampaignTables.h"
#include "ConfigTables.h"
#include "CsvTestWriter.h"
#include "GuideTables.h"
#include "InterDataCarrier.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "ShopTables.h"
#include "SkillTables.h"
#include "TableSupport.h"

namespace {

constexpr int kRowsPerTable = 3000;

struct TableCase {
  const char* file;
  std::function<size_t(const std::string& bytes, std::string& error)> load;  // returns the record count
  std::string bytes;
};

template <class T>
void Add(std::vector<TableCase>& cases) {
  cases.push_back({T::Filename(),
                   [](const std::string& bytes, std::string& error) {
                     T table(bytes.data(), static_cast<unsigned>(bytes.size()));
                     error = table.errorText;
                     return table.records.size();
                   },
                   {}});
}

// The 52 tables in the order the game loads them.
std::vector<TableCase> AllTables() {
  using namespace tables;
  std::vector<TableCase> c;
  Add<SkillTable>(c), Add<BuffTable>(c), Add<BulletTable>(c), Add<CharacterTable>(c);
  Add<ConfigTable>(c), Add<DictionaryTable>(c), Add<DungeonTable>(c), Add<StageTable>(c);
  Add<ItemTable>(c), Add<MinionTable>(c), Add<MysticalShopTable>(c), Add<PlayerExpTable>(c);
  Add<MonsterTable>(c), Add<PetTable>(c), Add<EffectTable>(c), Add<InterludeTable>(c);
  Add<EffectMountTable>(c), Add<SkillDelayTable>(c), Add<EvolutionReqTable>(c), Add<BattleTable>(c);
  Add<SpecEffectTable>(c), Add<EffectFileTable>(c), Add<ExchangeTable>(c), Add<PvPRankTable>(c);
  Add<HelpTable>(c), Add<TeamSkillTable>(c), Add<PvPExchangeTable>(c), Add<StrFilterTable>(c);
  Add<VipTable>(c), Add<MainTaskTable>(c), Add<AchievementTable>(c), Add<FaceTable>(c);
  Add<WorldBossTable>(c), Add<ActivityTable>(c), Add<InvitePresentTable>(c), Add<SpecialAward>(c);
  Add<GameCueTable>(c), Add<AttrPatternTable>(c), Add<CurveTable>(c), Add<EquipTable>(c);
  Add<SimpleBuffTable>(c), Add<PacketTable>(c), Add<ShopTable>(c), Add<ComRankingTable>(c);
  Add<GuideTable>(c), Add<RandomName>(c), Add<TaskTable>(c), Add<DefrayalTable>(c);
  Add<SharedSDKTable>(c), Add<LackResRedirectTable>(c), Add<ExploreTable>(c), Add<MonthSignTable>(c);
  return c;
}

// The demo file grown to kRowsPerTable data rows, still GBK.
bool Generate(const std::string& file, std::string& out) {
  std::string demo;
  if (!tables::ReadTableFile(file, demo) || demo.empty()) return false;
  tables::InterDataCarrier carrier(demo.data(), static_cast<unsigned>(demo.size()), file.c_str());
  if (!carrier.errorText.empty() || carrier.GetRecordCount() == 0) return false;
  out.clear();
  auto rowOf = [&](size_t r) {
    std::vector<std::string> row;
    for (size_t c = 0; c < carrier.CellCount(r); ++c) row.push_back(carrier.Cell(r, c));
    return row;
  };
  out += tables::test::CsvLine(rowOf(0));
  const unsigned templates = carrier.GetRecordCount();
  for (int i = 0; i < kRowsPerTable; ++i) {
    std::vector<std::string> row = rowOf(1 + static_cast<unsigned>(i) % templates);
    if (row.empty()) row.emplace_back();
    row[0] = std::to_string(100000 + i);
    out += tables::test::CsvLine(row);
  }
  return true;
}

std::vector<TableCase>& DataSet() {
  static std::vector<TableCase> cases = [] {
    tables::UseSystemIconv();
    tables::SetTableFileReader(tables::PlainFileReader(GAME_RESOURCES_DIR));
    std::vector<TableCase> all = AllTables(), usable;
    size_t total = 0;
    for (auto& c : all) {
      if (!Generate(c.file, c.bytes)) {
        std::fprintf(stderr, "no demo data for %s; left out\n", c.file);
        continue;
      }
      std::string error;
      size_t n = c.load(c.bytes, error);
      if (!error.empty() || n != static_cast<size_t>(kRowsPerTable)) {
        std::fprintf(stderr, "%s: generated data did not load (%zu records) %s\n", c.file, n, error.c_str());
        std::exit(1);
      }
      total += c.bytes.size();
      usable.push_back(std::move(c));
    }
    std::fprintf(stderr, "data set: %zu tables, %d rows each, %.1f MB\n", usable.size(), kRowsPerTable,
                 total / 1e6);
    return usable;
  }();
  return cases;
}

int64_t TotalBytes() {
  int64_t n = 0;
  for (const auto& c : DataSet()) n += static_cast<int64_t>(c.bytes.size());
  return n;
}

struct Counts {
  size_t fields = 0, records = 0;
};
void CountField(void*, size_t, void* p) { ++static_cast<Counts*>(p)->fields; }
void CountRecord(int, void* p) { ++static_cast<Counts*>(p)->records; }

// libcsv alone with the reader's options: no cell copies, no conversion, no
// records.
void RawPass(const std::vector<TableCase>& cases) {
  Counts counts;
  for (const auto& c : cases) {
    csv_parser p;
    csv_init(&p, CSV_STRICT | CSV_APPEND_NULL);
    csv_parse(&p, c.bytes.data(), c.bytes.size(), CountField, CountRecord, &counts);
    csv_fini(&p, CountField, CountRecord, &counts);
    csv_free(&p);
  }
  benchmark::DoNotOptimize(counts);
}

// The reader alone over every file: parse and cell copies, no records. Shows
// how much of the table layer's time the records take.
void ReaderPass(const std::vector<TableCase>& cases) {
  size_t rows = 0;
  for (const auto& c : cases) {
    tables::InterDataCarrier carrier(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), c.file);
    rows += carrier.GetRecordCount();
  }
  benchmark::DoNotOptimize(rows);
}

// Every table built from its bytes (parse, GBK conversion, records) and
// destroyed again.
void TablePass(const std::vector<TableCase>& cases) {
  std::string error;
  size_t records = 0;
  for (const auto& c : cases) records += c.load(c.bytes, error);
  benchmark::DoNotOptimize(records);
}

void BM_RawLibcsv(benchmark::State& state) {
  const auto& cases = DataSet();
  for (auto _ : state) RawPass(cases);
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_RawLibcsv)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_TableLayer(benchmark::State& state) {
  const auto& cases = DataSet();
  for (auto _ : state) TablePass(cases);
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_TableLayer)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The passes in turn within each iteration, so that all see the same
// machine (frequency changes and other work on the machine move the two
// separate benchmarks apart); the ratio printed at the end comes from here.
double pairedRaw = 0, pairedLayer = 0, pairedReader = 0;  // seconds, summed over iterations
int64_t pairedIterations = 0;

void BM_Paired(benchmark::State& state) {
  const auto& cases = DataSet();
  using Clock = std::chrono::steady_clock;
  double raw = 0, layer = 0, reader = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    RawPass(cases);
    auto t1 = Clock::now();
    TablePass(cases);
    auto t2 = Clock::now();
    ReaderPass(cases);
    auto t3 = Clock::now();
    raw += std::chrono::duration<double>(t1 - t0).count();
    layer += std::chrono::duration<double>(t2 - t1).count();
    reader += std::chrono::duration<double>(t3 - t2).count();
  }
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(TotalBytes());
  state.counters["raw_MBps"] = bytes / raw / 1e6;
  state.counters["layer_MBps"] = bytes / layer / 1e6;
  state.counters["ratio"] = layer / raw;
  state.counters["reader_ratio"] = reader / raw;
  pairedRaw = raw;
  pairedLayer = layer;
  pairedReader = reader;
  pairedIterations = state.iterations();
}
BENCHMARK(BM_Paired)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the rates and ratios after the usual console output: the best of
// the repetitions of the two separate benchmarks (other work on the machine
// only ever slows a run down), and the paired measurement.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end() || run.run_type != Run::RT_Iteration) continue;
      double& best = rates_[run.run_name.function_name];
      if (it->second.value > best) best = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio() const {
    auto rate = [&](const char* name) { return rates_.count(name) ? rates_.at(name) : 0.0; };
    const double raw = rate("BM_RawLibcsv"), layer = rate("BM_TableLayer");
    if (raw > 0 && layer > 0)
      std::printf("best runs: raw libcsv %.1f MB/s, table layer %.1f MB/s, ratio %.2f\n", raw / 1e6,
                  layer / 1e6, raw / layer);
    if (pairedRaw > 0 && pairedLayer > 0) {
      const double bytes = static_cast<double>(pairedIterations) * static_cast<double>(TotalBytes());
      std::printf(
          "paired passes: raw libcsv %.1f MB/s, table layer %.1f MB/s, ratio %.2f (goal: at most 2)\n",
          bytes / pairedRaw / 1e6, bytes / pairedLayer / 1e6, pairedLayer / pairedRaw);
      std::printf("of which the reader alone (parse and cell copies, no records): ratio %.2f\n",
                  pairedReader / pairedRaw);
      std::printf("%s", benchreport::ratioLine("tables_bench (table layer / raw libcsv)", pairedLayer / pairedRaw, 2)
                            .c_str());
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  DataSet();
  RatioReporter reporter;
  return benchreport::runBenchmarks(argc, argv, {}, &reporter, [&reporter] { reporter.PrintRatio(); });
}
