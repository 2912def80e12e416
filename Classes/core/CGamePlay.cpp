/*
 * Keeps the player's state (user record, bag, tasks, friends, hero figure) and applies the
 * client's rules to it. Hero attributes form a key and value list reached through one getter and
 * one setter, which the experience, drop and stage checks share. The methods that address the bag
 * by section and index use one visibility filter, so they agree on the numbering. Work that needs
 * the server goes through Global's cached requests or its proxy and finishes in a callback, while
 * tick runs the network manager. Tables and the full pet list are shared through GameTables and
 * GameState.
 */
#include "CGamePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BattleService.h"
#include "DictionaryText.h"
#include "GameCallbacks.h"
#include "GameFormulas.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "RecordHelpers.h"
#include "StringUtil.h"
#include "TextFormat.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {
// Not owned: install only stores the pointer, and the destructor clears it when the installed
// object goes away.
CGamePlay* g_installed = nullptr;

// Converting a NaN or an out-of-range float to int is undefined, so those cases are settled before
// the cast. The upper bound rounds to 2147483648 as a float; the next float below it, 2147483520,
// still fits.
int truncValue(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

// A server error as the player's red hint; Global's hint seam shows it, and
// without one it is only logged.
void errorHint(int code) {
  Global* global = Global::sharedGlobal();
  if (global->showErrorHint)
    global->showErrorHint(code);
  else
    engine::logMessage("server error %d", code);
}

// The level-up panel over the running scene, where the result screens show
// it, above them.
constexpr int kLevelUpZOrder = 10000;
// The stage hint's texts: the hero's level is below the dungeon's (a format
// for that level), and no run of the day is left.
constexpr int kDungeonLevelText = 1012;
constexpr int kNoRunsLeftText = 1003;
void showLevelUp(int level, int gained) {
  navigator().addToRunning(ScreenId::LevelUp, ScreenArgs{level, gained}, kLevelUpZOrder);
}

// A row whose count fell to 0 stays in the bag but is not shown, and a type without a table row
// appears in no section.
bool visibleIn(const DataContract::ItemInfo& item, int section) {
  if (item.count() == 0) return false;
  const auto* row = findRow(GameTables::current().items, static_cast<int>(item.typeid_()));
  return row && row->MaterialGroup == section;
}
}  // namespace

CGamePlay::CGamePlay() = default;
CGamePlay::~CGamePlay() {
  if (g_installed == this) g_installed = nullptr;
  if (m_pHeroModel) battleService().releaseFigure(m_pHeroModel);
}

// An installed object takes precedence; the fallback is built on the first call that finds none.
CGamePlay* CGamePlay::getInstance() {
  if (g_installed) return g_installed;
  static CGamePlay* made = new CGamePlay();  // lives until the process ends
  return made;
}

void CGamePlay::install(CGamePlay* play) { g_installed = play; }

// Returns -1 for an attribute the record lacks, which callers such as updateInfoByDrop take as
// "not there". Fractions are cut off toward zero.
int CGamePlay::getuseInfoAttribute(DataContract::AttributeCodes code) const {
  for (const auto& item : m_userInfo.heroinfo().attributes())
    if (item.key() == code) return truncValue(item.value());
  return -1;
}

// Only changes entries that exist; a missing attribute is not added, so the getter goes on
// returning -1 for it.
void CGamePlay::setuseInfoAttribute(DataContract::AttributeCodes code, int value) {
  for (auto& item : *m_userInfo.mutable_heroinfo()->mutable_attributes())
    if (item.key() == code) item.set_value(static_cast<float>(value));
}

// The pointer leads into the bag itself: edits through it change the bag, and it must not be kept
// once the list is replaced.
DataContract::ItemInfo* CGamePlay::getItemInfoByTypeId(int typeId, int) {
  for (auto& item : *m_bag.mutable_items())
    if (static_cast<int64_t>(item.typeid_()) == typeId) return &item;
  return nullptr;
}

// -1 means the bag has no such row, while 0 means a row that has been used up.
int64_t CGamePlay::getItemCountByDataIndex(int typeId, int) const {
  for (const auto& item : m_bag.items())
    if (static_cast<int64_t>(item.typeid_()) == typeId) return item.count();
  return -1;
}

void CGamePlay::setItemCountByDataIndex(int typeId, int count, int) {
  for (auto& item : *m_bag.mutable_items())
    if (static_cast<int64_t>(item.typeid_()) == typeId) item.set_count(static_cast<uint32_t>(count));
}

int CGamePlay::getItemCount(int section) const {
  int n = 0;
  for (const auto& item : m_bag.items())
    if (visibleIn(item, section)) ++n;
  return n;
}

DataContract::ItemInfo* CGamePlay::getItemInfoByIndex(int n, int section) {
  if (n < 0) return nullptr;
  // n is lowered only on visible rows, because the filter is tested first. With rows visible,
  // hidden, visible, n = 1 finds the third.
  for (auto& item : *m_bag.mutable_items())
    if (visibleIn(item, section) && n-- == 0) return &item;
  return nullptr;
}

// Element n here is the item getItemInfoByIndex gives for the same n and section. The pointers
// lead into the bag and last only as long as its rows.
std::vector<const DataContract::ItemInfo*> CGamePlay::getItemsInSection(int section) const {
  std::vector<const DataContract::ItemInfo*> visible;
  for (const auto& item : m_bag.items())
    if (visibleIn(item, section)) visible.push_back(&item);
  return visible;
}

// Returns the item's type id, not its place in the bag. The cast only lets a const method share
// the lookup; nothing is modified.
int CGamePlay::getDataIndexByIdx(int n, int section) const {
  auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
  return item ? static_cast<int>(item->typeid_()) : -1;
}

int64_t CGamePlay::getItemCountByIdx(int n, int section) const {
  auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
  return item ? static_cast<int64_t>(item->count()) : 0;
}

int64_t CGamePlay::getItemUUidByIdx(int n, int section) const {
  auto* item = const_cast<CGamePlay*>(this)->getItemInfoByIndex(n, section);
  return item ? static_cast<int64_t>(item->uuid()) : -1;
}

// A count of 0 hides the row, so every later item of the section moves down by one index. Look the
// index up again after such a call.
void CGamePlay::setItemCountByIdx(int n, int count, int section) {
  if (auto* item = getItemInfoByIndex(n, section)) item->set_count(static_cast<uint32_t>(count));
}

int CGamePlay::getMaxRunPerDay(int stageId, int baseCount) const {
  const int vip = static_cast<int>(m_userInfo.heroinfo().vip());
  // The ten-thousands digit of the stage id picks the VIP bonus: 120345 gives 12, then 2, so entry
  // 7 is added to the base count. Other digits get no bonus.
  switch ((stageId / 10000) % 10) {
    case 1: return baseCount + getVipModifyConfig(vip, 6);
    case 2: return baseCount + getVipModifyConfig(vip, 7);
    default: return baseCount;
  }
}

bool CGamePlay::isShowDailyTask() const {
  // A text that does not start with a number reads as 0, a level everyone has reached.
  const int needed = std::atoi(GameTables::current().configText(4026).c_str());
  return static_cast<int64_t>(m_userInfo.heroinfo().level()) >= needed;
}

int CGamePlay::getCompletTaskNum() const {
  // While the daily tasks are still locked the count is 0, even if finished ones are in the list.
  if (!isShowDailyTask()) return 0;
  int n = 0;
  for (const auto& task : m_tasks)
    if (task.count() >= task.maxcount()) ++n;
  return n;
}

// Finds the clip for an action by the hero's weapon type. The columns of the names must keep the
// order of the actions, since one index serves both. Null comes back for an unknown hero type,
// weapon type or action, and for the jump attack of weapon type 3, which has no clip.
const char* CGamePlay::getAttackAni(const std::string& action) const {
  static const char* const actions[6] = {"attack01", "attack02", "skill01", "skill02", "skill03", "jumpattack"};
  static const char* const names[5][6] = {
      {"danshou_duan_attack01", "danshou_duan_attack02", "danshou_duan_skill01", "danshou_duan_skill02",
       "danshou_duan_skill03", "danshou_duan_jumpattack"},
      {"shuangshou_duan_attack01", "shuangshou_duan_attack02", "shuangshou_duan_skill01", "shuangshou_duan_skill02",
       "shuangshou_duan_skill03", "shuangshou_duan_jumpattack"},
      {"shuangshou_chang_attack01", "shuangshou_chang_attack02", "shuangshou_chang_skill01", "shuangshou_chang_skill02",
       "shuangshou_chang_skill03", "shuangshou_chang_jumpattack"},
      {"shu_faqi_attack01", "shu_faqi_attack02", "shu_faqi_skill01", "shu_faqi_skill02", "shu_faqi_skill03", nullptr},
      {"danshou_chang_attack01", "danshou_chang_attack02", "danshou_chang_skill01", "danshou_chang_skill02",
       "danshou_chang_skill03", "danshou_chang_jumpattack"},
  };
  // The hero's figure carries the hero's type; the hero card holds the same.
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_userInfo.heroinfo().typeid_()));
  if (!row || row->WeaponType < 0 || row->WeaponType > 4) return nullptr;
  for (int a = 0; a < 6; ++a)
    if (action == actions[a]) return names[row->WeaponType][a];
  return nullptr;
}

// Adds experience and returns the levels gained. If none is gained, the new total is stored and
// onStatusChanged is told. If some are, neither experience nor level is written here: onLevelUp
// receives the level before the gain and the number gained.
int CGamePlay::modifyExp(int amount, bool) {
  const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_userInfo.heroinfo().typeid_()));
  long long a = amount;
  long long b = getuseInfoAttribute(DataContract::Exp);
  const int level = static_cast<int>(m_userInfo.heroinfo().level());
  const int cap = std::atoi(GameTables::current().configText(2017).c_str());
  // At the level cap the stored experience is emptied and the amount dropped, so the loop below
  // finds nothing to spend.
  if (level >= cap) {
    setuseInfoAttribute(DataContract::Exp, 0);
    a = 0;
    b = 0;
  }
  int gained = 0;
  // a is what remains of the new amount, b what the hero already held, need what is missing. With
  // 100 required, 30 held and 200 added, need is 70: one level is gained and 130 is left to set
  // against the next requirement.
  long long need = (row ? playerExp(*row, level) : 0) - b;
  // A requirement of 0 or less would level up for ever: stop there.
  while (a >= need && row && need > 0) {
    ++gained;
    // On reaching the cap the remainder is discarded, which also ends the loop, as 0 cannot meet a
    // positive requirement.
    if (level + gained < cap)
      a -= need;
    else
      a = 0;
    // The held experience was used up by the first level, so later levels need their full
    // requirement.
    b = 0;
    need = playerExp(*row, level + gained);
  }
  if (gained == 0) {
    // The sum is formed in 64 bits and clamped, so it cannot wrap when narrowed to int.
    setuseInfoAttribute(DataContract::Exp, static_cast<int>(std::max(-2147483648LL, std::min(a + b, 2147483647LL))));
    m_userInfo.mutable_heroinfo()->set_level(static_cast<uint32_t>(level));
    if (onStatusChanged) onStatusChanged();
  } else if (onLevelUp) {
    onLevelUp(level, gained);
  }
  return gained;
}

void CGamePlay::updateStuntmanLockState() {
  if (!m_userInfo.has_stuntman()) return;
  for (auto& pet : *GameState::current().allPets.mutable_pets()) {
    if (pet.id() != m_userInfo.stuntman()) continue;
    // The pet's own lock value is saved once per stuntman, before it is overwritten with 1. If pet
    // 7 has lock 0, the first call saves 0; a second call finds the same id and keeps that 0
    // instead of saving the 1 set here.
    if (pet.id() != m_nStuntman) {
      m_nStuntman = pet.id();
      m_nStuntmanLock = static_cast<int>(pet.locked());
    }
    pet.set_locked(1);
    return;
  }
}

// Overwrites the shared list's entries with the user record's copies, matched by id. Whole records
// are replaced, lock flag included, and a member the list does not hold is not added.
void CGamePlay::syncPetListWithUserPetInfo() {
  auto* pets = GameState::current().allPets.mutable_pets();
  for (const auto& member : m_userInfo.petinfo()) {
    for (auto& pet : *pets) {
      if (pet.id() == member.id()) {
        pet.CopyFrom(member);
        break;
      }
    }
  }
}

const DataContract::UserInfo* CGamePlay::getFriendInfoByUUID(int64_t uuid) const {
  for (const auto& entry : m_friends.info())
    if (static_cast<int64_t>(entry.info().heroinfo().id()) == uuid) return &entry.info();
  return nullptr;
}

void CGamePlay::initUseInfo(const DataContract::UserInfo& info) {
  // The object's own record may be passed in: the copy is skipped and the values derived from it
  // are still refreshed.
  if (&info != &m_userInfo) m_userInfo.CopyFrom(info);
  m_nVipBonus2 = getVipModifyConfig(static_cast<int>(m_userInfo.heroinfo().vip()), 2);
  syncUserPetInfoWithPetList();
}

void CGamePlay::initUseInfo() {
  const int avatar = static_cast<int>(m_userInfo.heroinfo().avatarid());
  // The figure is built from the character row; an avatar the table does
  // not know gets an empty row rather than no figure.
  auto& characters = GameTables::current().characters;
  // The row is added to the shared table, so it stays there for later lookups of this avatar.
  if (characters && !tables::FindRecord(*characters, avatar)) {
    auto row = std::make_unique<tables::CharacterTableRecord>();
    row->Id = avatar;
    characters->records[avatar] = std::move(row);
  }
  // The member keeps the old figure until the new one exists, then the old one is released; this
  // object holds one figure at a time.
  Character* model = battleService().createHeroFigure(avatar, m_userInfo.heroinfo());
  if (m_pHeroModel) battleService().releaseFigure(m_pHeroModel);
  m_pHeroModel = model;
}

void CGamePlay::initSuitGroup() {
  if (m_pHeroModel) battleService().initAppearance(m_pHeroModel);
}

// Writes the current pets and their places into the selected formation, sends it and refreshes the
// current pets. In the position list pet i uses slot i + 1 and slot 5 holds the saved fight
// position; in the id list pet i uses slot i. Pet 2 with id 40 standing at position 4 gives
// position slot 3 = 4 and id slot 2 = 40.
void CGamePlay::sendNewFormation(Character* const units[6]) {
  DataContract::FormationInfo& formation = petService().formation();
  const int k = formation.index();
  if (k < 0 || k >= formation.info_size() || k >= formation.pets_size()) {
    engine::logMessage("formation %d has no lists; not saved", k);
    return;
  }
  auto* positions = formation.mutable_info(k)->mutable_items();
  auto* ids = formation.mutable_pets(k)->mutable_ids();
  // Set needs an existing index and does not grow the list, so writes beyond the end are dropped.
  auto setPosition = [positions](int at, int value) {
    if (at >= 0 && at < positions->size()) positions->Set(at, value);
  };
  auto setId = [ids](int at, uint64_t value) {
    if (at >= 0 && at < ids->size()) ids->Set(at, value);
  };

  const auto& current = GameState::current().allPets.currentpets();
  for (int i = 0; i < current.size(); ++i) {
    const uint64_t id = current.Get(i);
    // An empty place is written out as position -1 and id 0, which clears what the formation held
    // there.
    if (id == 0) {
      setPosition(i + 1, -1);
      setId(i, 0);
      continue;
    }
    // A pet that no given unit matches keeps its earlier entries. With null units this holds for
    // every pet, and only empty places are rewritten.
    for (int u = 0; u < 6; ++u) {
      const DataContract::CreatureBaseInfo* unit = units ? battleService().fieldedCreature(units[u]) : nullptr;
      if (!unit || unit->id() != id) continue;
      setPosition(i + 1, static_cast<int>(unit->position()));
      setId(i, id);
      break;
    }
  }

  Global* global = Global::sharedGlobal();
  int saved = global->m_nSavedFightPos;
  // The saved position survives only if a slot before the last one still holds it. With positions
  // 0, 2, -1, -1, -1 in front, a saved 2 stays and a saved 3 becomes -1.
  if (saved != -1) {
    bool found = false;
    for (int e = 0; e + 1 < positions->size(); ++e)
      if (positions->Get(e) == saved) found = true;
    if (!found) saved = -1;
  }
  setPosition(5, saved);

  if (global->m_pServerProxy) {
    global->m_pServerProxy->SaveFormation(formation,
                                          [](const DataContract::ErrorCodes& error) {
                                            // A refusal is only shown to the player; the local
                                            // formation is not rolled back.
                                            if (error != DataContract::ERR_OK) errorHint(error);
                                          },
                                          {});
  }
  refreshCurrentPets();
}

// Recounts the pet tasks, then moves finished tasks to the front. All of it happens in the reply,
// which captures this object, so the object must still exist when the reply arrives.
void CGamePlay::sortCompleteTask() {
  Global::sharedGlobal()->GetCachedAllPetsInfo(0, [this](const DataContract::PetListMsg& reply) {
    if (reply.error() != DataContract::ERR_OK) {
      errorHint(reply.error());
      return;
    }
    // The pets on the unlocked partner places are not counted.
    std::vector<uint64_t> partners;
    // Kept between 0 and the number of pets in the record, so the loop cannot read past the list:
    // 3 unlocked places with 2 pets gives 2.
    const int places = std::min(std::max(m_nUnlockedPartners, 0), m_userInfo.petinfo_size());
    for (int i = 0; i < places; ++i) partners.push_back(m_userInfo.petinfo(i).id());
    const auto& pets = GameState::current().allPets.pets();
    for (auto& task : m_tasks) {
      // Tasks of other types keep the count they have.
      if (task.tasktype() != 0) continue;
      uint32_t count = 0;
      for (const auto& pet : pets) {
        if (pet.typeid_() != task.objectid() || pet.locked() != 0) continue;
        if (std::find(partners.begin(), partners.end(), pet.id()) != partners.end()) continue;
        ++count;
      }
      // Capped at the goal: 5 matching pets for a goal of 3 count as 3.
      task.set_count(std::min(count, task.maxcount()));
    }
    // Order inside both groups is kept: tasks at 1/3, 2/2, 0/1, 4/4 end up as second, fourth,
    // first, third.
    std::stable_partition(m_tasks.begin(), m_tasks.end(),
                          [](const DataContract::TaskInfo& t) { return t.count() >= t.maxcount(); });
  });
}

// Applies one drop text to the local state. The number after G names the object, and the third of
// exactly three pieces is the count; otherwise the count is 1. "G1:0:500" adds 500 gold and "G1"
// adds 1. Text not starting with G is ignored.
void CGamePlay::updateInfoByDrop(const std::string& drop) {
  if (drop.empty() || drop[0] != 'G') return;
  const std::vector<std::string> pieces = split(drop, ':');
  if (pieces.empty()) return;
  const int object = std::atoi(pieces[0].c_str() + 1);
  const int count = pieces.size() == 3 ? std::atoi(pieces[2].c_str()) : 1;
  Global* global = Global::sharedGlobal();

  if (object == 1) {
    const long long gold = getuseInfoAttribute(DataContract::Gold);
    // A negative value means the record has no gold entry, so there is nothing to add to.
    if (gold >= 0) setuseInfoAttribute(DataContract::Gold, static_cast<int>(std::min(gold + count, 2147483647LL)));
  } else if (object == 3) {
    const int level = static_cast<int>(m_userInfo.heroinfo().level());
    const long long had = getuseInfoAttribute(DataContract::Exp);
    const auto* row = findRow(GameTables::current().playerExp, static_cast<int>(m_userInfo.heroinfo().typeid_()));
    // Without the hero's row no level-up can be told: the experience is
    // only added.
    const long long need = row ? playerExp(*row, level) - had : static_cast<long long>(count);
    // With 100 required and 30 held, 70 is missing, so a drop of 80 takes this branch: nothing is
    // added locally, and the user record is requested and stored for the battle before the panel
    // opens.
    if (count > need) {
      global->GetCachedUserInfo(0, [this, level](const DataContract::UserInfoMsg& reply) {
        if (reply.error() != DataContract::ERR_OK) {
          errorHint(reply.error());
          return;
        }
        m_currentBattle.mutable_upgradeduserinfo()->CopyFrom(reply.info());
        showLevelUp(level, 1);
      });
    } else if (had >= 0) {
      setuseInfoAttribute(DataContract::Exp, static_cast<int>(std::min(had + count, 2147483647LL)));
    }
  } else if (object >= 8000 && object <= 19999) {
    // Resets the mask only; no request is made here.
    global->resetNetMask(DataContract::MASK_BAG_INFO);
  } else {
    // Any other object number is handled as a pet. The mask is reset before the list is requested,
    // and the stuntman's lock is applied again once the reply is in.
    global->resetNetMask(DataContract::MASK_ALL_PETS_INFO);
    global->GetCachedAllPetsInfo(0, [this](const DataContract::PetListMsg& reply) {
      if (reply.error() != DataContract::ERR_OK)
        errorHint(reply.error());
      else
        updateStuntmanLockState();
    });
  }
}

// Looks for the latest known stage not beyond the main task's stage, going back through the
// dungeons from the task's own. The first match decides what the player sees: a level hint, the
// lack-of-points screen, the fight preparation or the no-runs hint. If nothing matches, nothing
// happens.
void CGamePlay::enterTaskPreFight() {
  const int taskId = getMainTaskId();
  if (taskId < 0) return;
  const GameTables& t = GameTables::current();
  const auto* task = findRow(t.mainTasks, taskId);
  if (!task) return;
  const int stage = task->StageId;
  const int dungeon = getDungeonIDByStageID(stage);
  engine::Director* director = engine::Director::sharedDirector();
  const engine::Size win = director->getWinSize();

  for (int d = dungeon; d >= 1; --d) {
    const DataContract::DungeonInfo* cached = findDungeonInfo(d);
    const auto* row = findRow(t.dungeons, d);
    if (!cached || !row) continue;
    // A dungeon row has places 0 to 30, with -1 for an empty one. Going from the end tries the
    // later places first.
    for (int i = 30; i >= 0; --i) {
      const int id = row->Stages[static_cast<size_t>(i)];
      if (id == -1 || id > stage) continue;
      const DataContract::StageInfo* played = findStageInfo(d, id);
      const auto* stageRow = findRow(t.stages, id);
      if (!played || !stageRow) continue;

      // The order decides which obstacle is reported: a hero who is too low and also short of
      // action points is told only about the level.
      if (static_cast<int64_t>(m_userInfo.heroinfo().level()) < row->Level) {
        const std::string text = formatText(dictionaryText(kDungeonLevelText), {row->Level});
        HintBox::show(text, engine::Point((win.width - 136) / 2, win.height / 2), false, false);
      } else if (getuseInfoAttribute(DataContract::ActionPoints) < stageRow->ActionPoints) {
        navigator().open(ScreenId::LackRes,
                         ScreenArgs{kActionPoints}.withFlag(false).withPosition(engine::Point(0, 0)));
      } else if (static_cast<int>(played->playedcnt()) < getMaxRunPerDay(id, stageRow->MaxRunPerDay)) {
        // The stage, dungeon and battle type are set before the preparation screen is opened, so
        // they are in place when it starts.
        GameState& state = GameState::current();
        state.curStageId = id;
        state.curDungeonId = d;
        Global::sharedGlobal()->m_nBattleType = 2;
        navigator().open(ScreenId::PrepareFightStart, {0, 0, -1});
      } else {
        HintBox::show(dictionaryText(kNoRunsLeftText), false, false);
      }
      // The search ends here even when only a hint was shown; earlier stages are not tried
      // instead.
      return;
    }
  }
}

// Runs the network manager once per call. Anything it throws stops here instead of reaching the
// caller, and is logged and then handled through beKicked.
void CGamePlay::tick(float) {
  try {
    Global::sharedGlobal()->network().Run();
  } catch (...) {
    engine::logMessage("********************ERROR INSIDE**************************");
    GAME_CALLBACKS::shared()->beKicked(nullptr);
  }
}
