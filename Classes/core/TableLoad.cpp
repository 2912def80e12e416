/*
 * Reads each listed table through the caller's reader, on a background thread or inline, and sorts
 * the outcomes into parsed, unchanged, missing and failed. The thread fills a set that nobody else
 * touches until an atomic flag says it is finished. The owner calls start, polls done, then calls
 * take, and can move part of the set into the rules' holder.
 */
#include "TableLoad.h"

#include "GameTables.h"
#include "PreloadList.h"

// A slot left null for an unchanged file is moved like the others and clears the holder's table,
// so the caller must deal with such slots.
void LoadedTables::moveInto(GameTables& holder) {
  holder.config = std::move(m_pConfigTable);
  holder.strFilter = std::move(m_pStrFilterTable);
  holder.items = std::move(m_pItemTable);
  holder.equips = std::move(m_pEquipTable);
  holder.pets = std::move(m_pPetTable);
  holder.playerExp = std::move(m_pPlayerExpTable);
  holder.evolutionReq = std::move(m_pEvolutionReqTable);
  holder.attrPatterns = std::move(m_pAttrPatternTable);
  holder.curves = std::move(m_pCurveTable);
  holder.vip = std::move(m_pVipTable);
  holder.exchanges = std::move(m_pExchangeTable);
  holder.dungeons = std::move(m_pDungeonTable);
  holder.stages = std::move(m_pStageTable);
  holder.battles = std::move(m_pBattleTable);
  holder.teamSkills = std::move(m_pTeamSkillTable);
  holder.worldBosses = std::move(m_pWorldBossTable);
  holder.mainTasks = std::move(m_pMainTaskTable);
  holder.activities = std::move(m_pActivityTable);
  holder.monsters = std::move(m_pMonsterTable);
  holder.characters = std::move(m_pCharacterTable);
  holder.lackRes = std::move(m_pLackResRedirectTable);
}

namespace {

template <class T>
std::unique_ptr<T> loadOne(const TableReader& read, LoadedTables& out, const TablesInUse* inUse) {
  std::string bytes;
  if (!read || !read(T::Filename(), &bytes)) {
    out.missing.push_back(T::Filename());
    // The slot still gets a table without records, so a null slot means unchanged, not missing.
    return std::make_unique<T>(nullptr, 0u);
  }
  if (inUse) {
    const auto held = inUse->find(T::Filename());
    if (held != inUse->end() && held->second == bytes) {
      out.unchanged.push_back(T::Filename());
      return nullptr;
    }
  }
  auto table = std::make_unique<T>(bytes.data(), static_cast<unsigned>(bytes.size()));
  // Tested first, so an empty file gets this reason whatever the reader reports.
  if (bytes.empty()) {
    out.failures.push_back({T::Filename(), "the file is empty"});
  } else if (!table->errorText.empty()) {
    // The reader's text names the file on its first line; the reason follows.
    const std::size_t cut = table->errorText.find('\n');
    out.failures.push_back(
        {T::Filename(), cut == std::string::npos ? table->errorText : table->errorText.substr(cut + 1)});
  }
  return table;
}

}  // namespace

void LoadCommonTables(LoadedTables& out, const TableReader& read, const std::function<void(float)>& progress,
                      const TablesInUse* inUse) {
  int k = 0;
  out.failures.clear();
  out.missing.clear();
  out.unchanged.clear();
// Steps are counted even for missing or broken files. With 52 tables the last step is 52/56, about
// 0.93; run() reports 1 after the preload list.
#define GAME_TABLE_LOAD(T)                           \
  out.m_p##T = loadOne<tables::T>(read, out, inUse); \
  ++k;                                               \
  if (progress) progress(static_cast<float>(k) / kTableProgressSteps);
  GAME_TABLE_LIST(GAME_TABLE_LOAD)
#undef GAME_TABLE_LOAD
}

std::string DescribeTableFailures(const std::vector<TableLoadFailure>& failures) {
  std::string text = "The game data is damaged and the game cannot start:";
  for (const TableLoadFailure& f : failures) text += "\n" + f.file + ": " + f.reason;
  return text;
}

TableThread::~TableThread() {
  // Destroying a joinable std::thread ends the program, so this blocks until the load has
  // finished.
  if (m_thread.joinable()) m_thread.join();
}

void TableThread::start(Options options) {
  // The done flag is never reset, so a second start is ignored even after take() has joined the
  // thread.
  if (m_thread.joinable() || done()) return;
  m_tables = std::make_unique<LoadedTables>();
  m_thread = std::thread([this, options = std::move(options)] { run(options); });
}

void TableThread::run(Options options) {
  if (options.progress) options.progress(0);
  LoadCommonTables(*m_tables, options.read, options.progress, options.inUse.get());
  std::string list;
  if (options.preload && options.read && options.read("preload.list", &list)) preloadFromList(list, *options.preload);
  if (options.progress) options.progress(1);
  // Must stay last: the release store pairs with the acquire in done(), making the filled tables
  // visible to the thread that takes them.
  m_done.store(true, std::memory_order_release);
}

std::unique_ptr<LoadedTables> TableThread::take() {
  if (!done()) return nullptr;
  if (m_thread.joinable()) m_thread.join();
  return std::move(m_tables);
}
