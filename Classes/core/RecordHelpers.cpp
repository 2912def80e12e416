/*
 * Keeps the client's dungeon, pet and equipment records in step with play, and answers questions
 * by joining them with the game tables. A won stage enters through
 * refreshDungeonInfoOnStageComplete, which edits the cached list and ends in correctDungeonInfo;
 * when that cannot settle the next stage it fires the installed requester, whose reply belongs in
 * applyDungeonListReply. Pets are held both in the user info and in the game state's full list, so
 * a change may have to reach both. The stuntman and dungeon list requests go through callbacks
 * that must be installed first; until then they are skipped.
 */
#include "RecordHelpers.h"

#include <algorithm>
#include <cstdlib>

#include "CGamePlay.h"
#include "BattleService.h"
#include "ConfigTexts.h"
#include "GameFormulas.h"
#include "MyServerProxy.h"
#include "GameState.h"
#include "GameTables.h"
#include "Global.h"
#include "HubService.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PetService.h"
#include "StringUtil.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace dezi {
DungeonInfoCache dungeonInfoCache;
}

namespace {

using PetField = google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>;

// A function-local static is built on first use, so the setter works however early it is called.
// The reference lets the setter assign and setStuntman test for an empty function.
StuntmanRequester& stuntmanRequester() {
  static StuntmanRequester requester;
  return requester;
}

// Empty until setErrorHint runs; setStuntman then drops the message of a failed call.
std::function<void(const std::string&)>& errorHint() {
  static std::function<void(const std::string&)> hint;
  return hint;
}

// Empty until setDungeonListRequester runs. Calling an empty std::function throws, hence the test
// in correctDungeonInfo.
std::function<void()>& dungeonListRequester() {
  static std::function<void()> requester;
  return requester;
}

// The pointer leads into the cache, so do not hold it across a replacement of the list. The
// comparison is made in 64 bits so that a negative id is not converted to a large unsigned one and
// matched by accident.
DataContract::DungeonInfo* mutableDungeon(int dungeonId) {
  for (auto& d : *dezi::dungeonInfoCache.info.mutable_info())
    if (static_cast<int64_t>(d.id()) == dungeonId) return &d;
  return nullptr;
}

// Appends without looking for a duplicate; callers make sure the stage is not listed yet. The
// position matters, since correctDungeonInfo compares the last entry with the table's stage at the
// same index.
DataContract::StageInfo* addStage(DataContract::DungeonInfo& dungeon, int stageId) {
  DataContract::StageInfo* stage = dungeon.add_info();
  stage->set_id(static_cast<uint32_t>(stageId));
  stage->set_playedcnt(0);
  stage->set_starcnt(0);
  stage->set_totalplayed(0);
  return stage;
}

// `lastStage` is used only for a new record; an existing one keeps its own value.
DataContract::DungeonInfo& dungeonOrNew(int dungeonId, int lastStage) {
  if (DataContract::DungeonInfo* d = mutableDungeon(dungeonId)) return *d;
  DataContract::DungeonInfo* d = dezi::dungeonInfoCache.info.add_info();
  d->set_id(static_cast<uint32_t>(dungeonId));
  d->set_laststage(lastStage);
  return *d;
}

// The dungeon's stage list; every entry -1 when the table lacks its row.
std::array<int, 128> stagesOf(int dungeonId) {
  std::array<int, 128> stages;
  stages.fill(-1);
  if (const auto* row = findRow(GameTables::current().dungeons, dungeonId)) stages = row->Stages;
  return stages;
}

// Outside 0 to 127 the answer is -1, the same as an unused slot, so callers may ask for i + 1
// without a bounds check: the stage after index 127 is simply none.
int stageAt(const std::array<int, 128>& stages, int i) {
  return i >= 0 && i < 128 ? stages[static_cast<size_t>(i)] : -1;
}

DataContract::StageInfo* stageIn(DataContract::DungeonInfo& dungeon, int stageId) {
  for (auto& s : *dungeon.mutable_info())
    if (static_cast<int64_t>(s.id()) == stageId) return &s;
  return nullptr;
}

// The counts come from two sources: stageCount and starMax from the tables, threeStar and starSum
// from the player's record. Without a record the last two stay 0 while the first two are still
// filled in.
void starSummary(int dungeonId, int& stageCount, int& threeStar, int& starSum, int& starMax) {
  const std::array<int, 128> stages = stagesOf(dungeonId);
  stageCount = 0;
  starMax = 0;
  for (int id : stages) {
    // The first -1 ends the list; ids behind a gap are not counted.
    if (id == -1) break;
    ++stageCount;
    if (const auto* stage = findRow(GameTables::current().stages, id))
      for (const auto& group : stage->StageGroup)
        if (group.Enable > 0) ++starMax;
  }
  threeStar = 0;
  starSum = 0;
  if (const DataContract::DungeonInfo* d = findDungeonInfo(dungeonId)) {
    for (const auto& s : d->info()) {
      if (s.starcnt() == 3) ++threeStar;
      starSum += static_cast<int>(s.starcnt());
    }
  }
}

}  // namespace

// For example, stage 101203 gives 1012 mod 100 = 12 plus 1 x 1000, so dungeon 1012.
int getDungeonIDByStageID(int stageId) { return (stageId / 100) % 100 + ((stageId / 100000) % 10) * 1000; }

const DataContract::DungeonInfo* findDungeonInfo(int dungeonId) { return mutableDungeon(dungeonId); }

const DataContract::StageInfo* findStageInfo(int dungeonId, int stageId) {
  DataContract::DungeonInfo* d = mutableDungeon(dungeonId);
  return d ? stageIn(*d, stageId) : nullptr;
}

const DataContract::StageInfo* findStageInfo() {
  const GameState& state = GameState::current();
  return findStageInfo(state.curDungeonId, state.curStageId);
}

// Searches every dungeon in list order and returns the first match, for callers that know only the
// stage id.
DataContract::StageInfo* findStageMutableInfo(int stageId) {
  for (auto& d : *dezi::dungeonInfoCache.info.mutable_info())
    if (DataContract::StageInfo* s = stageIn(d, stageId)) return s;
  return nullptr;
}

// Works in a fixed order: open what the win unlocks, update the play counts and stars of the won
// stage, then let correctDungeonInfo check the result. The current ids in the game state and the
// battle in CGamePlay must still be those of the won stage.
void refreshDungeonInfoOnStageComplete() {
  const GameState& state = GameState::current();
  const int d = state.curDungeonId;
  const int s = state.curStageId;
  dezi::dungeonInfoCache.filled = true;
  // A record created here starts with laststage 1, so winning index 0 skips the unlocking below.
  // The stage is then appended and starred, and correctDungeonInfo, seeing one starred entry,
  // opens index 1.
  DataContract::DungeonInfo& dungeon = dungeonOrNew(d, 1);
  const std::array<int, 128> stages = stagesOf(d);

  const auto found = std::find(stages.begin(), stages.end(), s);
  // Unused slots hold -1, so without the first test a stage id of -1 would be found in one of
  // them.
  if (s != -1 && found != stages.end()) {
    const int i = static_cast<int>(found - stages.begin());
    // laststage is a 0-based index into the table's stages. With laststage 2, winning index 2
    // moves it to 3 and lists that stage, while replaying index 1 unlocks nothing.
    if (i >= dungeon.laststage()) {
      const int next = stageAt(stages, i + 1);
      if (next > 0) {
        dungeon.set_laststage(i + 1);
        addStage(dungeon, next);
      } else {
        // No stage follows, so the dungeon is finished and the dungeons that depend on it are
        // opened, each with its first stage.
        dungeon.set_completed(1);
        auto it = state.nextDungeons.find(d);
        if (it != state.nextDungeons.end()) {
          for (int opened : it->second) {
            // A dungeon already listed keeps its record.
            if (mutableDungeon(opened)) continue;
            DataContract::DungeonInfo* added = dezi::dungeonInfoCache.info.add_info();
            added->set_id(static_cast<uint32_t>(opened));
            added->set_laststage(0);
            // An opened dungeon without a table row gives -1 here and is listed with no stages.
            const int first = stageAt(stagesOf(opened), 0);
            if (first != -1) addStage(*added, first);
          }
        }
      }
    }
  }

  // Appending dungeons above may not move this one (elements are stable).
  DataContract::StageInfo* stage = stageIn(dungeon, s);
  // The won stage may be missing, for instance in a dungeon record just created; it is then added
  // with all its counts at zero.
  if (!stage) {
    stage = addStage(dungeon, s);
    stage->set_chargecount(0);
  }
  if (d >= 1000 && d <= 2999) {
    // The higher difficulties share one daily count, kept in the first
    // stage of each of their dungeons; a missing dungeon 1001 counts 0.
    const DataContract::DungeonInfo* base = findDungeonInfo(1001);
    // Copied to a local before the loop, which also rewrites dungeon 1001's own count. If that
    // stands at 2, every dungeon from 1000 to 2999 that has stages ends at 3, rather than climbing
    // further with each one visited.
    const uint32_t played = base && base->info_size() > 0 ? base->info(0).playedcnt() : 0;
    for (auto& other : *dezi::dungeonInfoCache.info.mutable_info())
      if (other.id() >= 1000 && other.id() <= 2999 && other.info_size() > 0)
        other.mutable_info(0)->set_playedcnt(played + 1);
  } else {
    stage->set_playedcnt(stage->playedcnt() + 1);
  }
  stage->set_totalplayed(stage->totalplayed() + 1);
  const uint32_t stars = CGamePlay::getInstance()->m_currentBattle.stageinfo().star();
  // The best result is kept: a replay with 2 stars leaves a 3-star record at 3.
  stage->set_starcnt(std::max(stage->starcnt(), stars));
  // Comes last because the next stage is opened only when the last listed one already has its
  // stars.
  correctDungeonInfo(d);
}

// Compares the record with the table through n, the number of listed stages, and laststage. Two
// consistent states return at once, a starred last stage with a successor gets that successor
// added, and what remains goes to the server, including a record with no stages.
void correctDungeonInfo(int dungeonId) {
  dezi::dungeonInfoCache.filled = true;
  DataContract::DungeonInfo& dungeon = dungeonOrNew(dungeonId, 1);
  const std::array<int, 128> stages = stagesOf(dungeonId);
  const int n = dungeon.info_size();
  const int last = dungeon.laststage();
  if (n >= 1 && n <= 128) {
    const DataContract::StageInfo& lastStage = dungeon.info(n - 1);
    // The list ends with the open stage: for n = 3 and laststage 2, the third entry must be the
    // table's third stage and still have no stars.
    if (last == n - 1) {
      const DataContract::StageInfo& atLast = dungeon.info(last);
      if (static_cast<int>(atLast.id()) != -1 && static_cast<int>(atLast.id()) == stageAt(stages, n - 1) &&
          atLast.starcnt() == 0)
        return;
    }
    // Everything is won: laststage equals the number of entries, the last entry has stars and the
    // table has no stage after it.
    if (last == n && static_cast<int>(lastStage.id()) != -1 && stageAt(stages, n - 1) != -1 &&
        stageAt(stages, n) == -1 && lastStage.starcnt() > 0)
      return;
    // The last entry is won and the table goes on, so the next stage is opened locally without a
    // request.
    if (lastStage.starcnt() > 0 && stageAt(stages, n) != -1) {
      dungeon.set_laststage(n);
      addStage(dungeon, stageAt(stages, n));
    }
  }
  if (dungeonListRequester()) dungeonListRequester()();
}

void setDungeonListRequester(std::function<void()> requester) { dungeonListRequester() = std::move(requester); }

bool applyDungeonListReply(const DataContract::DungeonInfoMsg& reply) {
  if (reply.error() != DataContract::ERR_OK) return false;
  // Replaces the whole list, so entries added locally that the reply lacks are gone.
  dezi::dungeonInfoCache.info.CopyFrom(reply);
  return true;
}

void getAllStarInfo(int dungeonId, int& stageCount, int& threeStar, int& starSum, int& starMax, bool& awardTaken) {
  starSummary(dungeonId, stageCount, threeStar, starSum, starMax);
  const DataContract::DungeonInfo* d = findDungeonInfo(dungeonId);
  // A dungeon without a record counts as taken, so it is not reported as having an award waiting.
  awardTaken = d ? d->taken() > 0 : true;
}

// taken() is read here as one bit per award step, where getAllStarInfo only asks whether it is
// above zero.
void getAllStarInfoEx(int dungeonId, int& stageCount, int& threeStar, int& starSum, int& starMax, bool& awardTaken) {
  starSummary(dungeonId, stageCount, threeStar, starSum, starMax);
  const DataContract::DungeonInfo* d = findDungeonInfo(dungeonId);
  awardTaken = true;
  if (!d) return;
  const auto* row = findRow(GameTables::current().dungeons, dungeonId);
  if (!row) return;
  for (int k = 0; k < 3; ++k) {
    const int needed = row->StarConfig[static_cast<size_t>(k)].StarId;
    // The steps are expected in rising order, as the first one out of reach ends the search. With
    // steps 5, 10 and 15, a sum of 12 and taken() equal to 1, step 0 is done, step 1 is earned but
    // its bit is clear, so the flag becomes false, and step 2 stops the loop.
    if (needed < 0 || needed > starSum) break;
    if (!((d->taken() >> k) & 1)) awardTaken = false;
  }
}

int unTakenAllStarAward(int difficulty) {
  int count = 0;
  for (const auto& d : dezi::dungeonInfoCache.info.info()) {
    const int id = static_cast<int>(d.id());
    // A difficulty of 0, 1 or 2 keeps the dungeons whose id divided by 1000 equals it, so 1005
    // belongs to 1; other values count all dungeons.
    if (difficulty >= 0 && difficulty <= 2 && id / 1000 != difficulty) continue;
    int stages, threeStar, sum, max;
    bool taken;
    getAllStarInfo(id, stages, threeStar, sum, max, taken);
    // Needs three stars on every stage of the table, not just on those listed. The test for stages
    // above 0 keeps out a dungeon without a table row, where 0 would equal 0.
    if (stages > 0 && threeStar == stages && !taken) ++count;
  }
  return count;
}

int getRandomStage() {
  std::vector<int> ids;
  for (const std::string& piece : split(GameTables::current().configText(6314), ';')) {
    // Only pieces of one to nine digits are kept, which always fit an int, so atoi cannot
    // overflow. "101;;x7;205" gives 101 and 205.
    if (piece.empty() || piece.size() > 9 ||
        !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    ids.push_back(std::atoi(piece.c_str()));
  }
  // Also keeps the modulo below from dividing by zero.
  if (ids.empty()) return -1;
  return ids[static_cast<size_t>(lrand48() % static_cast<long>(ids.size()))];
}

const DataContract::CreatureBaseInfo* getPetInfo(const PetField& pets, uint64_t id) {
  for (const auto& p : pets)
    if (p.id() == id) return &p;
  return nullptr;
}

const DataContract::CreatureBaseInfo* getStuntmanInfo(const DataContract::UserInfo& user) {
  return getPetInfo(user.petinfo(), user.stuntman());
}

DataContract::CreatureBaseInfo* getMutablePetInfo(PetField* pets, uint64_t id) {
  if (!pets) return nullptr;
  for (auto& p : *pets)
    if (p.id() == id) return &p;
  return nullptr;
}

void UpdateGamePlayPetInfo(const DataContract::CreatureBaseInfo* pet) {
  if (!pet) return;
  if (auto* own = getMutablePetInfo(CGamePlay::getInstance()->m_userInfo.mutable_petinfo(), pet->id()))
    own->CopyFrom(*pet);
}

// Writes the pet into both the user info and the full list; a list that lacks it is left alone,
// nothing is added.
void syncMyPetInfo(const DataContract::CreatureBaseInfo& pet) {
  const DataContract::CreatureBaseInfo copy = pet;  // `pet` may be one of the targets
  if (auto* own = getMutablePetInfo(CGamePlay::getInstance()->m_userInfo.mutable_petinfo(), copy.id()))
    own->CopyFrom(copy);
  if (auto* listed = getMutablePetInfo(GameState::current().allPets.mutable_pets(), copy.id())) listed->CopyFrom(copy);
}

void updatePetListEquips(int petId, DataContract::CreatureBaseInfo& pet) {
  const uint64_t id = static_cast<uint64_t>(static_cast<int64_t>(petId));
  // Swap exchanges the two equipment lists instead of copying, so `pet` comes back holding what
  // the listed pet had before. Passing the listed pet itself changes nothing.
  if (auto* listed = getMutablePetInfo(GameState::current().allPets.mutable_pets(), id))
    if (listed != &pet) listed->mutable_equip()->Swap(pet.mutable_equip());
}

// The checks run in a fixed order and the first failure is returned, so a pet short of both items
// and pets to give up reports 3, not 4.
int checkPetEvo(int index) {
  const auto& pets = GameState::current().allPets.pets();
  if (index < 0 || index >= pets.size()) return -1;
  const DataContract::CreatureBaseInfo& pet = pets.Get(index);
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.pets, static_cast<int>(pet.typeid_()));
  if (!row || row->ReqId == -1) return 6;
  const auto* req = findRow(t.evolutionReq, row->ReqId);
  if (!req) return 6;
  for (const auto& need : req->EvolutionConfig)
    if (need.Id != -1 && getItemCount(need.Id) < need.Count) return 3;
  for (int type : req->EatenPetId) {
    if (type == -1) continue;
    int others = 0;
    // The evolving pet is left out by its id, so it never counts towards its own cost.
    for (const auto& p : pets)
      if (static_cast<int64_t>(p.typeid_()) == type && p.id() != pet.id()) ++others;
    if (others < req->EatenCount) return 4;
  }
  return 0;
}

// Fills a record for a pet the player need not own. Attributes and skills are appended, so pass an
// empty target; without a table row only the id, level, type and creature type are set.
void stuffCreatureBaseInfo(DataContract::CreatureBaseInfo& target, int petTypeId, int level) {
  // All bits set, so the record is not mistaken for one with id 0, which other helpers here treat
  // as an empty slot.
  target.set_id(~uint64_t{0});
  target.set_level(static_cast<uint32_t>(level));
  target.set_typeid_(static_cast<uint32_t>(petTypeId));
  target.set_creaturetype(1);
  const auto* row = findRow(GameTables::current().pets, petTypeId);
  if (!row) return;
  target.set_avatarid(static_cast<uint32_t>(row->AvatarId));
  target.set_name(row->Name);
  // Display cards show the level-1 values.
  for (auto code : {DataContract::MaxHp, DataContract::PhyAttack, DataContract::PhyDefence, DataContract::MgkAttack,
                    DataContract::MgkDefence}) {
    auto* a = target.add_attributes();
    a->set_key(code);
    a->set_value(static_cast<float>(CalculatePetAttr(*row, 1, code)));
  }
  for (int skill : row->Skills) target.add_skills(static_cast<uint32_t>(skill));
}

// Attribute values are copied by position, up to the shorter list. Keys are not copied and the
// target does not grow, so both records must list their attributes in the same order.
void stuffCreatureBaseInfo(DataContract::CreatureBaseInfo& target, const DataContract::CreatureBaseInfo& source) {
  target.set_id(source.id());
  target.set_typeid_(source.typeid_());
  target.set_name(source.name());
  const int n = std::min(source.attributes_size(), target.attributes_size());
  for (int i = 0; i < n; ++i) target.mutable_attributes(i)->set_value(source.attributes(i).value());
}

void setStuntmanRequester(StuntmanRequester requester) { stuntmanRequester() = std::move(requester); }
void setErrorHint(std::function<void(const std::string&)> hint) { errorHint() = std::move(hint); }

void setStuntman(uint64_t petId, std::function<void()> done) {
  CGamePlay* play = CGamePlay::getInstance();
  if (petId == play->m_nStuntman || !stuntmanRequester()) return;
  // The pet id and `done` are captured by value because the reply may arrive after this function
  // has returned.
  stuntmanRequester()(petId, [petId, done](int error) {
    if (error != 0) {
      if (errorHint()) errorHint()(errorString(error, true));
      return;
    }
    CGamePlay* play = CGamePlay::getInstance();
    auto* pets = GameState::current().allPets.mutable_pets();
    // The old stuntman gets its own lock state back first, because m_nStuntmanLock is overwritten
    // below with that of the new one.
    if (play->m_userInfo.has_stuntman())
      if (auto* before = getMutablePetInfo(pets, play->m_nStuntman))
        before->set_locked(static_cast<uint32_t>(play->m_nStuntmanLock));
    if (petId != 0) {
      if (auto* pet = getMutablePetInfo(pets, petId)) {
        play->m_nStuntman = pet->id();
        // Saved before the lock is forced to 1, so the next change can restore it.
        play->m_nStuntmanLock = static_cast<int>(pet->locked());
        play->m_userInfo.set_stuntman(pet->id());
        pet->set_locked(1);
      }
    } else {
      play->m_nStuntman = 0;
      // Clearing the field makes has_stuntman() false, so the next change has no earlier pet to
      // restore.
      play->m_userInfo.clear_stuntman();
    }
    if (done) done();
  });
}

void setStuntman(int index, std::function<void()> done) {
  const auto& pets = GameState::current().allPets.pets();
  if (index >= pets.size()) return;
  // Both branches are uint64_t, which selects the overload by pet id; a plain int 0 would call
  // this function again.
  setStuntman(index < 0 ? uint64_t{0} : pets.Get(index).id(), std::move(done));
}

bool isPetCanBeEaten(const DataContract::CreatureBaseInfo& pet) {
  const auto* row = findRow(GameTables::current().pets, static_cast<int>(pet.typeid_()));
  return row && row->EatenAble != 0 && !isPetLocked(pet);
}

// Matches only at the given slot; the same equipment in another slot does not count. Hero and pet
// records with id 0 are empty and skipped.
bool isEquiped(const DataContract::UserInfo& user, uint64_t equipmentId, int slot) {
  auto wears = [&](const DataContract::CreatureBaseInfo& c) {
    return slot >= 0 && slot < c.equip_size() && c.equip(slot).id() == equipmentId;
  };
  if (user.heroinfo().id() != 0 && wears(user.heroinfo())) return true;
  for (const auto& pet : user.petinfo())
    if (pet.id() != 0 && wears(pet)) return true;
  return false;
}

bool isEquiped(uint64_t equipmentId, int slot) {
  return isEquiped(CGamePlay::getInstance()->m_userInfo, equipmentId, slot);
}

void stuffEquipmentInfo(DataContract::EquipmentInfo& target, const DataContract::EquipmentInfo& source) {
  target.set_id(source.id());
  target.set_typeid_(source.typeid_());
  target.set_level(source.level());
  target.set_cost(source.cost());
  // A target that already has gem slots keeps their number and takes only as many gems as fit; one
  // without any takes the source's whole list.
  if (target.diamonds_size() > 0) {
    const int n = std::min(target.diamonds_size(), source.diamonds_size());
    for (int i = 0; i < n; ++i) target.set_diamonds(i, source.diamonds(i));
  } else {
    for (uint32_t gem : source.diamonds()) target.add_diamonds(gem);
  }
}

// Level 1 with every gem slot empty. The id is left unset, as the record describes a type rather
// than an owned piece.
DataContract::EquipmentInfo* stuffEquipInfo(int equipTypeId) {
  const auto* row = findRow(GameTables::current().equips, equipTypeId);
  if (!row) return nullptr;
  auto* info = new DataContract::EquipmentInfo();
  info->set_typeid_(static_cast<uint32_t>(equipTypeId));
  info->set_level(1);
  for (int i = 0; i < row->DiamondSlotCount; ++i) info->add_diamonds(0);
  return info;
}

// Only the first entry with this id is updated; an unknown id changes nothing. The address test
// skips copying an entry onto itself.
void updataEquipListInfo(int equipmentId, const DataContract::EquipmentInfo& info) {
  const uint64_t id = static_cast<uint64_t>(static_cast<int64_t>(equipmentId));
  for (auto& e : *CGamePlay::getInstance()->m_equipments.mutable_equips()) {
    if (e.id() == id) {
      if (&e != &info) stuffEquipmentInfo(e, info);
      return;
    }
  }
}

bool filterBlacklist(const std::string& playerName) {
  for (const auto& user : GameState::current().blackList)
    if (user.heroinfo().name() == playerName) return true;
  return false;
}

bool ActivityAvailable(int activityId) {
  const auto* row = findRow(GameTables::current().activities, activityId);
  if (!row || row->Days.empty()) return false;
  std::vector<std::string> parts = split(row->Days, '-');
  // Exactly one '-' is allowed, so the two times must not contain that character themselves.
  if (parts.size() != 2) return false;
  struct tm start = {};
  struct tm end = {};
  if (!ConvertStrToTm(parts[0], start) || !ConvertStrToTm(parts[1], end)) return false;
  start.tm_isdst = 0;
  end.tm_isdst = 0;
  // mktime reads both times in the device's local time zone and returns -1 on failure, which is
  // rejected below.
  const time_t from = mktime(&start);
  const time_t to = mktime(&end);
  if (from == static_cast<time_t>(-1) || to == static_cast<time_t>(-1)) return false;
  const int64_t now = GameState::current().serverTime;
  // Both ends belong to the window.
  return from <= now && now <= to;
}

int getMainTaskId() {
  GameState& state = GameState::current();
  // Once the id is 0 or more it is returned as stored, so later progress shows only after
  // calculateMainTaskId is called again.
  if (state.mainTaskId < 0) calculateMainTaskId();
  return state.mainTaskId;
}

// Picks the task with the lowest StageId above the highest stage played. With 203 as the highest
// and tasks at 201, 205 and 210, the one at 205 is chosen; with nothing played, -1 lets the first
// task from 0 up match. When no task lies above, the stored id stays as it was.
void calculateMainTaskId() {
  long long highest = -1;  // of the normal difficulty; -1: nothing played
  for (const auto& d : dezi::dungeonInfoCache.info.info()) {
    if (d.id() >= 1000) continue;
    for (const auto& s : d.info())
      if (s.totalplayed() != 0) highest = std::max<long long>(highest, s.id());
  }
  const auto& slot = GameTables::current().mainTasks;
  if (!slot) return;
  std::vector<const tables::MainTaskTableRecord*> tasks;
  for (const auto& [id, row] : slot->records) tasks.push_back(row.get());
  std::stable_sort(tasks.begin(), tasks.end(), [](const auto* a, const auto* b) { return a->StageId < b->StageId; });
  for (const auto* task : tasks) {
    if (task->StageId > highest) {
      GameState::current().mainTaskId = task->Id;
      return;
    }
  }
}

void refreshCurrentPets() {
  DataContract::FormationInfo& formation = petService().formation();
  const int k = formation.index();
  // The active index must be valid in both lists, since positions come from one and ids go into
  // the other.
  if (k < 0 || k >= formation.info_size() || k >= formation.pets_size()) return;
  const auto& positions = formation.info(k).items();
  auto* ids = formation.mutable_pets(k)->mutable_ids();
  auto* current = GameState::current().allPets.mutable_currentpets();
  DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  if (positions.size() > 0) user.mutable_heroinfo()->set_position(static_cast<uint32_t>(positions.Get(0)));
  for (int i = 0; i < user.petinfo_size(); ++i) {
    DataContract::CreatureBaseInfo* pet = user.mutable_petinfo(i);
    if (pet->id() == 0) continue;
    // Position 0 is the hero's, so pet i uses entry i + 1. Empty pets are skipped without shifting
    // those after them.
    if (i + 1 < positions.size()) pet->set_position(static_cast<uint32_t>(positions.Get(i + 1)));
    if (i < ids->size()) ids->Set(i, pet->id());
    if (i < current->size()) current->Set(i, pet->id());
  }
}

bool applyFormationReply(const DataContract::FormationMsg& reply) {
  Global* global = Global::sharedGlobal();
  if (reply.error() != DataContract::ERR_OK) {
    if (global->showErrorHint) global->showErrorHint(reply.error());
    return false;
  }
  DataContract::FormationInfo& formation = petService().formation();
  formation.CopyFrom(reply.formation());
  const int k = formation.index();
  // Item 5 is read only when more than five are present.
  const bool listed = k >= 0 && k < formation.info_size() && formation.info(k).items_size() > 5;
  global->m_nSavedFightPos = listed ? formation.info(k).items(5) : -1;
  return true;
}

void updateSuitGroup(Character* model, const DataContract::CreatureBaseInfo& creature, bool showWeapons) {
  if (model) battleService().updateSuitGroup(model, static_cast<int>(creature.typeid_()), showWeapons);
}

void Global::enterWorldBossLayer(bool fetch) {
  engine::Director* director = engine::Director::sharedDirector();
  if (!fetch) {
    director->replaceScene(navigator().scene(ScreenId::WorldBoss));
    return;
  }
  if (!m_pServerProxy) {
    engine::logMessage("no game connection: world boss not fetched");
    return;
  }
  // Taking the formation reply replaces the -2 with the sixth position or -1. A failed reply
  // leaves the marker alone, so the next entry asks again.
  if (m_nSavedFightPos == -2)
    m_pServerProxy->GetFormation(static_cast<uint32_t>(-1),
                                 [](const DataContract::FormationMsg& reply) { applyFormationReply(reply); }, {});
  CGamePlay::getInstance()->initSuitGroup();
  m_pServerProxy->GetWorldBossInfo(
      0,
      [this](const DataContract::WorldBossInfoMsg& reply) {
        // ERR_PLAYED_TODAY is let through, so the screen also opens for a player who has already
        // had today's fight.
        if (reply.error() != DataContract::ERR_OK && reply.error() != DataContract::ERR_PLAYED_TODAY) {
          if (showErrorHint) showErrorHint(reply.error());
          return;
        }
        // Stored before the scene is requested, so whatever it reads from m_worldBoss is already
        // this reply.
        CGamePlay::getInstance()->m_worldBoss.CopyFrom(reply);
        engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::WorldBoss));
      },
      {});
}

void Global::ShowTopMenu() {
  // Cleared on every screen, even when the check below returns early.
  m_bMenuBarShown = false;
  if (m_nScreenId != 1010) return;
  hubService().openFightPower();
}
