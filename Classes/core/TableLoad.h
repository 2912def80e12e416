// The table thread: every game-design table loaded from its CSV file in a
// fixed order, with a progress step after each, then the preload list.
//
// The thread builds a fresh LoadedTables of its own and publishes nothing
// while it runs: the game thread keeps reading the tables it has, and takes
// the new set (take) once done() says the thread has ended, so no table is
// freed under a reader. The progress sink is called on the table thread.
// A TableThread joins its thread when destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ActivityTables.h"
#include "BattleTables.h"
#include "CampaignTables.h"
#include "ConfigTables.h"
#include "GuideTables.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "ShopTables.h"
#include "SkillTables.h"

struct GameTables;
struct PreloadTargets;

// A table file that was read but cannot be used: its name and why, with the
// line where the reader stopped.
struct TableLoadFailure {
  std::string file;
  std::string reason;
};

// The load order.
// clang-format off
#define GAME_TABLE_LIST(X) \
  X(SkillTable) X(BuffTable) X(BulletTable) X(CharacterTable) X(ConfigTable) X(DictionaryTable)              \
  X(DungeonTable) X(StageTable) X(ItemTable) X(MinionTable) X(MysticalShopTable) X(PlayerExpTable)           \
  X(MonsterTable) X(PetTable) X(EffectTable) X(InterludeTable) X(EffectMountTable) X(SkillDelayTable)        \
  X(EvolutionReqTable) X(BattleTable) X(SpecEffectTable) X(EffectFileTable) X(ExchangeTable) X(PvPRankTable) \
  X(HelpTable) X(TeamSkillTable) X(PvPExchangeTable) X(StrFilterTable) X(VipTable) X(MainTaskTable)          \
  X(AchievementTable) X(FaceTable) X(WorldBossTable) X(ActivityTable) X(InvitePresentTable) X(SpecialAward)  \
  X(GameCueTable) X(AttrPatternTable) X(CurveTable) X(EquipTable) X(SimpleBuffTable) X(PacketTable)          \
  X(ShopTable) X(ComRankingTable) X(GuideTable) X(RandomName) X(TaskTable) X(DefrayalTable)                  \
  X(SharedSDKTable) X(LackResRedirectTable) X(ExploreTable) X(MonthSignTable)
// clang-format on

struct LoadedTables {
#define GAME_TABLE_SLOT(T) std::unique_ptr<tables::T> m_p##T;
  GAME_TABLE_LIST(GAME_TABLE_SLOT)
#undef GAME_TABLE_SLOT

  // The files read that did not parse, in load order; such a table holds
  // no records, so the set must not replace the tables in use.
  std::vector<TableLoadFailure> failures;
  // The files that could not be read at all; their tables are empty.
  std::vector<std::string> missing;
  // The files read with the bytes of a table the game holds already
  // (TablesInUse): their slots stay empty, the game keeps its own table.
  std::vector<std::string> unchanged;

  // Moves the tables the core's rules read into `holder` (the rest stay).
  void moveInto(GameTables& holder);
};

// Progress after table k is k / kTableProgressSteps.
constexpr int kTableProgressSteps = 56;

using TableReader = std::function<bool(const std::string& name, std::string* bytes)>;

// The bytes each table the game holds was built from, by file name; only
// tables built without an error. The same bytes give the same table.
using TablesInUse = std::map<std::string, std::string>;

// Loads every table through `read` into `out`, calling `progress` with
// k / 56 after table k. A file that cannot be read gives a table with no
// records and its error text and is listed in `missing`; one that is read
// but does not parse is listed in `failures`; loading goes on either way.
// A file whose bytes are those `inUse` has for it is not parsed again: it is
// listed in `unchanged` and its slot stays empty.
void LoadCommonTables(LoadedTables& out, const TableReader& read, const std::function<void(float)>& progress,
                      const TablesInUse* inUse = nullptr);

// The player's message for tables that cannot be used: each file with its
// reason.
std::string DescribeTableFailures(const std::vector<TableLoadFailure>& failures);

class TableThread {
public:
  struct Options {
    TableReader read;
    std::function<void(float)> progress;
    // Where "preload.list" goes (read through `read`); null: no preloading.
    PreloadTargets* preload = nullptr;
    // The tables the game holds already (LoadCommonTables); may be null.
    std::shared_ptr<const TablesInUse> inUse = nullptr;
  };

  TableThread() = default;
  ~TableThread();
  TableThread(const TableThread&) = delete;
  TableThread& operator=(const TableThread&) = delete;

  // Progress 0, the tables, the preload list, then progress 1. Once.
  void start(Options options);
  bool done() const { return m_done.load(std::memory_order_acquire); }
  // The loaded set once done (joins the thread); null before or after.
  std::unique_ptr<LoadedTables> take();

private:
  void run(Options options);

  std::unique_ptr<LoadedTables> m_tables;
  std::thread m_thread;
  std::atomic<bool> m_done{false};
};
