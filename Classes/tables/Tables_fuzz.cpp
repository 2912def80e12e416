// Fuzzes the table layer. The first byte of the input picks the table
// class (its value modulo the number of classes, in the order of kTables
// below, so the character 58 + i, ':' to 's', picks class i: the seeds
// start with one) and the rest is the file, built with GBK conversion on.
// One class per input keeps inputs quick enough to fuzz. The helpers that
// work on a built table (the word filter, value curves, link walks, skin
// names) are run over what it holds. A table that reports an error must
// hold no records, and the number readers must agree with the C library's
// on the file's first cell.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ActivityTables.h"
#include "BattleTables.h"
#include "CampaignTables.h"
#include "ConfigTables.h"
#include "GuideTables.h"
#include "InterDataCarrier.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "ShopTables.h"
#include "SkillTables.h"
#include "TableSupport.h"
#include "UpdateTables.h"

namespace {

using namespace tables;

// Link walks and curve lookups visit at most this many records per table,
// so one input stays quick however many rows it holds.
constexpr int kVisits = 16;

template <class T>
T Build(const std::string& bytes) {
  T table(bytes.data(), static_cast<unsigned>(bytes.size()));
  if (!table.errorText.empty() && !table.records.empty()) __builtin_trap();
  return table;
}

template <class Table, class Record>
void WalkLinks(const Table& table, int Record::*link) {
  int visits = 0;
  for (const auto& entry : table.records) {
    if (++visits > kVisits) break;
    WalkChain(table, entry.first, link);
  }
}

void Characters(const std::string& bytes) {
  CharacterTable characters = Build<CharacterTable>(bytes);
  NormalizeCharacterSkins(characters);
}

void Filter(const std::string& bytes) {
  const StrFilterTable filter = Build<StrFilterTable>(bytes);
  // The file's first line stands for what a player types.
  const std::string typed = bytes.substr(0, bytes.find_first_of("\r\n"));
  std::string filtered;
  for (int usage : {1, 2, 4, -1}) filter.strFilter(typed.c_str(), filtered, usage);
  filter.strFilter(nullptr, filtered, 1);
}

void Equips(const std::string& bytes) {
  const EquipTable equips = Build<EquipTable>(bytes);
  WalkLinks(equips, &EquipTableRecord::NextId);
  WalkLinks(equips, &EquipTableRecord::PrevId);
}

void Items(const std::string& bytes) { WalkLinks(Build<ItemTable>(bytes), &ItemTableRecord::NextId); }

void Pets(const std::string& bytes) {
  const PetTable pets = Build<PetTable>(bytes);
  WalkLinks(pets, &PetTableRecord::NextId);
  WalkLinks(pets, &PetTableRecord::PrevId);
}

// Curve lookups with ids, levels and factors taken from the curve's own
// rows, extremes included.
void Curves(const std::string& bytes) {
  const CurveTable curves = Build<CurveTable>(bytes);
  int visits = 0;
  for (const auto& entry : curves.records) {
    if (++visits > kVisits) break;
    const int id = entry.first, value = entry.second->Value;
    int out = 0;
    for (int level : {value, 1, 0, -1, INT_MAX, INT_MIN})
      for (float factor : {static_cast<float>(value), 1e30f, -1e30f, 0.5f})
        CurveValue(curves, id, level, factor, factor, out);
  }
}

template <class T>
void Plain(const std::string& bytes) {
  Build<T>(bytes);
}

// ReadInt and ReadReal against strtoll and strtod: atoi's reading clamped
// to the int range; strtod's narrowed to float, values beyond float's range
// becoming infinities.
void CompareNumberReaders(const std::string& bytes) {
  const std::string cell = bytes.substr(0, std::min<size_t>(bytes.find_first_of(",\r\n"), 64));
  const char* text = cell.c_str();                         // ends at the first NUL, as a cell does
  const long long wide = std::strtoll(text, nullptr, 10);  // saturates on overflow
  const int clamped = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
  if (ReadInt(text) != clamped) __builtin_trap();
  const double value = std::strtod(text, nullptr);
  const float got = ReadReal(text);
  if (std::isnan(value)) {
    if (!std::isnan(got)) __builtin_trap();
    return;
  }
  const float expected = std::fabs(value) > FLT_MAX ? std::copysign(HUGE_VALF, static_cast<float>(value > 0 ? 1 : -1))
                                                    : static_cast<float>(value);
  if (std::memcmp(&got, &expected, sizeof got) != 0) __builtin_trap();
}

using Fuzz = void (*)(const std::string&);

const Fuzz kTables[] = {
    Plain<AchievementTable>,
    Plain<ActivityTable>,
    Plain<TaskTable>,
    Plain<MainTaskTable>,
    Plain<MonthSignTable>,
    Plain<SpecialAward>,
    Plain<InvitePresentTable>,
    Plain<TimedEventTable>,
    Characters,
    Plain<MonsterTable>,
    Plain<BattleTable>,
    Plain<MinionTable>,
    Plain<FaceTable>,
    Plain<DungeonTable>,
    Plain<StageTable>,
    Plain<ExploreTable>,
    Plain<WorldBossTable>,
    Plain<PvPRankTable>,
    Plain<ComRankingTable>,
    Plain<ConfigTable>,
    Plain<DictionaryTable>,
    Filter,
    Plain<RandomName>,
    Plain<SharedSDKTable>,
    Plain<GameCueTable>,
    Plain<GuideTable>,
    Plain<InterludeTable>,
    Plain<HelpTable>,
    Equips,
    Items,
    Plain<PacketTable>,
    Plain<LackResRedirectTable>,
    Pets,
    Plain<PlayerExpTable>,
    Plain<EvolutionReqTable>,
    Plain<AttrPatternTable>,
    Curves,
    Plain<ShopTable>,
    Plain<ExchangeTable>,
    Plain<PvPExchangeTable>,
    Plain<VipTable>,
    Plain<DefrayalTable>,
    Plain<MysticalShopTable>,
    Plain<RechargeAwardTable>,
    Plain<AuctionItemTable>,
    Plain<BourseTable>,
    Plain<SkillTable>,
    Plain<SkillDelayTable>,
    Plain<BuffTable>,
    Plain<SimpleBuffTable>,
    Plain<BulletTable>,
    Plain<EffectTable>,
    Plain<EffectFileTable>,
    Plain<EffectMountTable>,
    Plain<SpecEffectTable>,
    Plain<TeamSkillTable>,
    Plain<Md5List>,
    Plain<ResourceList>,
};
constexpr size_t kTableCount = sizeof(kTables) / sizeof(kTables[0]);
static_assert(kTableCount == 58, "every table class");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (!iconv_open_) UseSystemIconv();
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  CompareNumberReaders(file);
  kTables[data[0] % kTableCount](file);
  return 0;
}
