// The benchmarks' table data set: every table's demo file in the package
// grown to kBenchRowsPerTable data rows (its rows repeated under new ids),
// so each table is read with its real column layout and GBK texts; about
// 18.5 MB in all. Built in memory once per process and kept for its life.
// Header-only; benchmarks only; the thread that runs the benchmark.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ActivityTables.h"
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

namespace tablebench {

constexpr int kBenchRowsPerTable = 3000;

struct TableCase {
  const char* file;
  std::function<size_t(const std::string& bytes, std::string& error)> load;  // returns the record count
  std::string bytes;
};

template <class T>
void add(std::vector<TableCase>& cases) {
  cases.push_back({T::Filename(),
                   [](const std::string& bytes, std::string& error) {
                     T table(bytes.data(), static_cast<unsigned>(bytes.size()));
                     error = table.errorText;
                     return table.records.size();
                   },
                   {}});
}

// The 52 tables in the order the game loads them.
inline std::vector<TableCase> allTables() {
  using namespace tables;
  std::vector<TableCase> c;
  add<SkillTable>(c), add<BuffTable>(c), add<BulletTable>(c), add<CharacterTable>(c);
  add<ConfigTable>(c), add<DictionaryTable>(c), add<DungeonTable>(c), add<StageTable>(c);
  add<ItemTable>(c), add<MinionTable>(c), add<MysticalShopTable>(c), add<PlayerExpTable>(c);
  add<MonsterTable>(c), add<PetTable>(c), add<EffectTable>(c), add<InterludeTable>(c);
  add<EffectMountTable>(c), add<SkillDelayTable>(c), add<EvolutionReqTable>(c), add<BattleTable>(c);
  add<SpecEffectTable>(c), add<EffectFileTable>(c), add<ExchangeTable>(c), add<PvPRankTable>(c);
  add<HelpTable>(c), add<TeamSkillTable>(c), add<PvPExchangeTable>(c), add<StrFilterTable>(c);
  add<VipTable>(c), add<MainTaskTable>(c), add<AchievementTable>(c), add<FaceTable>(c);
  add<WorldBossTable>(c), add<ActivityTable>(c), add<InvitePresentTable>(c), add<SpecialAward>(c);
  add<GameCueTable>(c), add<AttrPatternTable>(c), add<CurveTable>(c), add<EquipTable>(c);
  add<SimpleBuffTable>(c), add<PacketTable>(c), add<ShopTable>(c), add<ComRankingTable>(c);
  add<GuideTable>(c), add<RandomName>(c), add<TaskTable>(c), add<DefrayalTable>(c);
  add<SharedSDKTable>(c), add<LackResRedirectTable>(c), add<ExploreTable>(c), add<MonthSignTable>(c);
  return c;
}

// The demo file grown to kBenchRowsPerTable data rows, still GBK.
inline bool grow(const std::string& file, std::string& out) {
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
  for (int i = 0; i < kBenchRowsPerTable; ++i) {
    std::vector<std::string> row = rowOf(1 + static_cast<unsigned>(i) % templates);
    if (row.empty()) row.emplace_back();
    row[0] = std::to_string(100000 + i);
    out += tables::test::CsvLine(row);
  }
  return true;
}

// The set, grown from the demo files below `resources` (the package root)
// on the first call; tables without demo data are left out. Exits when a
// grown file does not load back with every row (the set would measure
// nothing).
inline std::vector<TableCase>& dataSet(const std::string& resources) {
  static std::vector<TableCase> cases = [&resources] {
    tables::UseSystemIconv();
    tables::SetTableFileReader(tables::PlainFileReader(resources));
    std::vector<TableCase> all = allTables(), usable;
    size_t total = 0;
    for (auto& c : all) {
      if (!grow(c.file, c.bytes)) {
        std::fprintf(stderr, "no demo data for %s; left out\n", c.file);
        continue;
      }
      std::string error;
      size_t n = c.load(c.bytes, error);
      if (!error.empty() || n != static_cast<size_t>(kBenchRowsPerTable)) {
        std::fprintf(stderr, "%s: generated data did not load (%zu records) %s\n", c.file, n, error.c_str());
        std::exit(1);
      }
      total += c.bytes.size();
      usable.push_back(std::move(c));
    }
    tables::SetTableFileReader({});
    std::fprintf(stderr, "data set: %zu tables, %d rows each, %.1f MB\n", usable.size(), kBenchRowsPerTable,
                 static_cast<double>(total) / 1e6);
    return usable;
  }();
  return cases;
}

inline long long totalBytes(const std::vector<TableCase>& cases) {
  long long n = 0;
  for (const auto& c : cases) n += static_cast<long long>(c.bytes.size());
  return n;
}

// The set by file name, for readers that serve it.
inline std::map<std::string, const std::string*> byName(const std::vector<TableCase>& cases) {
  std::map<std::string, const std::string*> files;
  for (const auto& c : cases) files[c.file] = &c.bytes;
  return files;
}

}  // namespace tablebench
