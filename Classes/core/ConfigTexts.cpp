/*
 * Turns configuration texts into positions, prizes, ranking ranges and times, draws random parts
 * of a total, picks the boss of the day, and works out which team skills a lineup activates. The
 * skill functions share indexes in GameState: loadPetTeamSkill builds them from the game tables
 * and has to run before the others give results. calculateActiveComposition then leaves its answer
 * in GameState as well as returning it. Malformed texts yield a zero position, an empty list or
 * false.
 */
#include "ConfigTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "CGamePlay.h"
#include "GameState.h"
#include "GameTables.h"
#include "StringUtil.h"

namespace {

// Every piece between separators, a trailing separator giving a last empty
// piece (unlike split(), which drops it).
std::vector<std::string> pieces(const std::string& text, char separator) {
  // "a;b;" gives "a", "b" and "", and an empty text gives one empty piece, so the number of pieces
  // is the number of separators plus one.
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

bool digitsOnly(const std::string& s) {
  // Nine digits reach at most 999999999, which fits an int, so the atoi that follows cannot
  // overflow. Signs and spaces are refused.
  return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Exactly `n` decimal numbers separated by `separator`.
bool readNumbers(const std::string& text, char separator, size_t n, int* out) {
  std::vector<std::string> p = pieces(text, separator);
  // The count is checked before anything is written. A bad piece further on leaves earlier numbers
  // in out, so out counts only after true.
  if (p.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!digitsOnly(p[i])) return false;
    out[i] = std::atoi(p[i].c_str());
  }
  return true;
}

// Converting a double outside int's range is undefined, so such values are pinned to the limits
// and NaN becomes 0. Others lose their fraction towards zero.
int clampInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// A pet without a row gets -1, a key loadPetTeamSkill never files skills under, so it matches
// none.
int groupOfPet(int petTypeId) {
  const auto* row = findRow(GameTables::current().pets, petTypeId);
  return row ? row->TeamSkillId : -1;
}

}  // namespace

engine::Point parsePosition(const char* text) {
  if (!text) return engine::Point(0, 0);
  std::vector<std::string> p = pieces(text, ';');
  // Exactly one separator is required: "12;34" gives (12, 34), while "12;34;" has three pieces and
  // gives (0, 0).
  if (p.size() != 2) return engine::Point(0, 0);
  return engine::Point(static_cast<float>(std::strtod(p[0].c_str(), nullptr)),
                       static_cast<float>(std::strtod(p[1].c_str(), nullptr)));
}

// Adds to what the list already holds, then merges it all by id in descending order. For an empty
// list, "G5:0:3;5:0:2;7" gives id 7 with count 1, then id 5 with count 3 + 2 = 5. An empty text
// returns before the merge.
void GetPrizeFromConfig(std::vector<ObjectData>& list, const std::string& text) {
  if (text.empty()) return;
  // Kept outside the loop, so an item with an empty id field takes the id and count of the item
  // before it.
  int64_t id = 0;
  int64_t count = 1;
  for (std::string item : split(text, ';')) {
    if (!item.empty() && (item[0] == 'G' || item[0] == 'P' || item[0] == 'L')) item.erase(0, 1);
    if (item.empty()) continue;
    std::vector<std::string> fields = split(item, ':');
    if (fields.size() > 0 && !fields[0].empty()) {
      id = std::atoi(fields[0].c_str());
      // A new id resets the count to 1, which stands unless the third field gives another.
      count = 1;
    }
    if (fields.size() > 2 && !fields[2].empty()) count = std::atoi(fields[2].c_str());
    if (id != -1) list.push_back(ObjectData{id, count});
  }
  // Counts are summed in 32 bits, as the server does; wrapping is done in
  // unsigned arithmetic so it is defined.
  std::map<int64_t, uint32_t, std::greater<int64_t>> merged;
  for (const auto& o : list) merged[o.objectId] += static_cast<uint32_t>(o.count);
  list.clear();
  for (const auto& [objectId, sum] : merged) list.push_back(ObjectData{objectId, static_cast<int32_t>(sum)});
}

void GetDropOrFromPercent(std::vector<RankingObjectData>& list, const std::string& text, int total) {
  list.clear();
  // The list is already emptied here, so a text without the leading J yields no entries.
  if (text.empty() || text[0] != 'J') return;
  for (const std::string& group : split(text.substr(1), ';')) {
    if (group.empty()) continue;
    std::vector<std::string> fields = split(group, ':');
    const float f = fields.size() > 0 ? std::strtof(fields[0].c_str(), nullptr) : 0;
    const float g = fields.size() > 1 ? std::strtof(fields[1].c_str(), nullptr) : 0;
    RankingObjectData entry;
    // A bound below 1 is a share of total, others are positions, and both are capped at total.
    // With total 200, "J0.5:0.75" gives 100 to 150.
    entry.from = std::min(f < 1 ? clampInt(static_cast<double>(f) * total) : clampInt(f), total);
    // A position given as the upper bound is exclusive in the text and stored inclusive, so "J1:4"
    // gives 1 to 3.
    entry.to = std::min(g < 1 ? clampInt(static_cast<double>(g) * total) : clampInt(g - 1.0), total);
    for (size_t i = 2; i < fields.size(); ++i) {
      std::vector<std::string> pair = split(fields[i], ',');
      ObjectData o;
      o.objectId = pair.size() > 0 ? std::atoi(pair[0].c_str()) : 0;
      o.count = pair.size() > 1 ? std::atoi(pair[1].c_str()) : 0;
      entry.objects.push_back(o);
    }
    list.push_back(entry);
  }
}

// Takes random parts of 1 up to what remains, so their sum never exceeds total. Fewer than count
// come back when the rest runs out: from 10, draws of 4 and 5 leave 1, and the loop stops.
std::vector<int> GenRandamValue(int total, int count) {
  std::vector<int> values;
  if (total < 1) return values;  // no part to take (the modulus would be 0)
  while (static_cast<int>(values.size()) < count) {
    const int r = static_cast<int>(lrand48() % total) + 1;
    values.push_back(r);
    total -= r;
    if (total < 2) break;
  }
  return values;
}

std::vector<float> GenRandamFloatValue(float x, int count) {
  std::vector<float> values;
  if (count <= 0) return values;
  while (true) {
    if (static_cast<int>(values.size()) == count) return values;
    // Below 0.01 this is 0, which cannot serve as a modulus.
    const int m = clampInt(static_cast<double>(x) * 100);
    if (m < 1) break;  // nothing left to draw from
    const int c = static_cast<int>(lrand48() % m + 1) / 100;
    values.push_back(static_cast<float>(c));
    x -= static_cast<float>(c);
    if (x <= 0.1f) break;
  }
  const int fill = count - static_cast<int>(values.size()) + 1;
  for (int i = 0; i < fill; ++i) values.push_back(0.1f);
  return values;
}

bool ConvertStrToTm(const std::string& text, struct tm& out) {
  std::vector<std::string> parts = pieces(text, ' ');
  int date[3];
  int time[3];
  // The numbers are read into local arrays, so out is untouched on failure. The size test comes
  // first because parts[1] exists only with two pieces.
  if (parts.size() != 2 || !readNumbers(parts[0], '/', 3, date) || !readNumbers(parts[1], ':', 3, time)) return false;
  // struct tm counts years from 1900 and months from 0: "2024/3/5 07:08:09" stores 124, 2 and 5.
  // Fields not set here keep the caller's values.
  out.tm_year = date[0] - 1900;
  out.tm_mon = date[1] - 1;
  out.tm_mday = date[2];
  out.tm_hour = time[0];
  out.tm_min = time[1];
  out.tm_sec = time[2];
  return true;
}

bool ConvertStrToTodayTm(const std::string& text, struct tm& out) {
  int time[3] = {0, 0, 0};
  // Accepts "9:30" or "9:30:15". The first attempt fails on the count before it writes, and with
  // two numbers the seconds stay 0.
  if (!readNumbers(text, ':', 2, time) && !readNumbers(text, ':', 3, time)) return false;
  // Today is the server's day expressed in local time, not the date of the device clock.
  const time_t now = static_cast<time_t>(GameState::current().serverTime);
  struct tm today = {};
  localtime_r(&now, &today);
  out.tm_year = today.tm_year;
  out.tm_mon = today.tm_mon;
  out.tm_mday = today.tm_mday;
  out.tm_yday = today.tm_yday;
  out.tm_hour = time[0];
  out.tm_min = time[1];
  out.tm_sec = time[2];
  // Leaves it to mktime to find out whether daylight saving applies.
  out.tm_isdst = -1;
  return true;
}

// Takes year and month as struct tm does, from 1900 and from 0. Returns 1 with out set, or 0 with
// out unchanged when mktime reports failure through -1.
int makeTime_t(time_t& out, int year, int month, int day, int hour, int minute, int second) {
  struct tm t = {};
  t.tm_year = year;
  t.tm_mon = month;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  const time_t made = mktime(&t);
  if (made == static_cast<time_t>(-1)) return 0;
  out = made;
  return 1;
}

int GetTodayWorldBossId() {
  const auto& slot = GameTables::current().worldBosses;
  if (!slot || slot->records.empty()) return -1;
  time_t epoch = 0;
  // Local midnight of 1 January 2012, the day that maps to the first row.
  if (!makeTime_t(epoch, 112, 0, 1, 0, 0, 0)) return slot->records.begin()->first;
  const double days = std::trunc(static_cast<double>(GameState::current().serverTime - epoch) / 86400.0);
  const long long n = static_cast<long long>(slot->records.size());
  // Before 2012 the count runs backwards; the index still names a row.
  long long index = static_cast<long long>(std::fmod(days, static_cast<double>(n)));
  // fmod keeps the sign of days. With 3 rows, day 7 gives index 1, and day -1 gives -1 + 3 = 2.
  if (index < 0) index += n;
  auto it = slot->records.begin();
  std::advance(it, index);
  return it->first;
}

void loadPetTeamSkill() { loadPetTeamSkill(GameTables::current(), GameState::current()); }

void loadPetTeamSkill(const GameTables& t, GameState& state) {
  // Both indexes are rebuilt from empty, so a reload keeps nothing old. emplace does not
  // overwrite, so a group keeps the first pet met in table order.
  state.groupFirstPet.clear();
  if (t.pets)
    for (const auto& [id, row] : t.pets->records) state.groupFirstPet.emplace(row->TeamSkillId, id);
  // A skill is filed under every group it needs, with -1 marking an unused slot.
  state.groupTeamSkills.clear();
  if (t.teamSkills)
    for (const auto& [id, row] : t.teamSkills->records)
      for (int group : row->PetGroupId)
        if (group != -1) state.groupTeamSkills[group].push_back(id);
}

std::vector<int> getTeamSkillsFromPetId(int petTypeId) {
  const auto& index = GameState::current().groupTeamSkills;
  auto it = index.find(groupOfPet(petTypeId));
  return it == index.end() ? std::vector<int>() : it->second;
}

// A skill is a candidate when it needs at least one lineup group, and active when all its groups
// are in lineup or others. If it needs 3 and 8, lineup {3} with others {8} activates it, but
// lineup {5} with others {3, 8} does not.
std::vector<int> calculateActiveComposition(const std::vector<int>& lineup, const std::vector<int>& others) {
  GameState& state = GameState::current();
  std::set<int> candidates;
  for (int group : lineup) {
    auto it = state.groupTeamSkills.find(group);
    if (it != state.groupTeamSkills.end()) candidates.insert(it->second.begin(), it->second.end());
  }
  const std::set<int> present = [&] {
    std::set<int> s(lineup.begin(), lineup.end());
    s.insert(others.begin(), others.end());
    return s;
  }();
  state.activeTeamSkills.clear();
  // The set yields each id once in ascending order, and the result keeps that order.
  for (int id : candidates) {
    const auto* row = findRow(GameTables::current().teamSkills, id);
    if (!row) continue;
    bool active = true;
    for (int group : row->PetGroupId)
      if (group != -1 && !present.count(group)) active = false;
    if (active) state.activeTeamSkills.push_back(id);
  }
  return state.activeTeamSkills;
}

std::vector<int> calculateActiveComposition() {
  GameState& state = GameState::current();
  const DataContract::UserInfo& user = CGamePlay::getInstance()->m_userInfo;
  std::vector<int> lineup;
  for (const auto& pet : user.petinfo()) {
    if (static_cast<int>(pet.typeid_()) == -1) continue;
    const int group = groupOfPet(static_cast<int>(pet.typeid_()));
    if (std::find(lineup.begin(), lineup.end(), group) == lineup.end()) lineup.push_back(group);
  }
  std::vector<int> others;
  // Companions are stored as ids of single pets, so the type has to be looked up in allPets. An id
  // of 0 or one not found there adds no group.
  for (uint64_t id : user.companion()) {
    if (id == 0) continue;
    for (const auto& pet : state.allPets.pets()) {
      if (pet.id() == id) {
        others.push_back(groupOfPet(static_cast<int>(pet.typeid_())));
        break;
      }
    }
  }
  std::vector<int> active = calculateActiveComposition(lineup, others);
  // Collects the lineup pets whose group takes part in an active skill. Companions can complete a
  // skill but are not entered here.
  state.teamSkillPets.clear();
  for (const auto& pet : user.petinfo()) {
    auto it = state.groupTeamSkills.find(groupOfPet(static_cast<int>(pet.typeid_())));
    if (it == state.groupTeamSkills.end()) continue;
    for (int skill : it->second)
      if (std::find(active.begin(), active.end(), skill) != active.end()) state.teamSkillPets.insert(pet.id());
  }
  return active;
}

int CGameTimer::GetRemainTime(int now) const {
  // Passing 0 means the time last noted by ContinualTimer. With start 100 and duration 30, 110
  // gives 20 and 140 gives -10, so an overdue timer is negative.
  const long long at = now == 0 ? m_last : now;
  return clampInt(static_cast<double>(static_cast<long long>(m_start) + m_duration - at));
}

bool CGameTimer::ContinualTimer(int now) {
  // A duration of 0 turns the timer off; without this test it would fire on every call.
  if (m_duration == 0) return false;
  if (static_cast<long long>(now) - m_start < m_duration) {
    m_last = now;
    return false;
  }
  // The next period counts from this call, not from when the last one ended. With start 100 and
  // duration 30, a first call at 150 fires once and the next is due at 180.
  m_start = now;
  m_last = now;
  return true;
}
