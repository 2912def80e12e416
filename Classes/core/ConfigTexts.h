// Parsers of the small texts that configuration values and table cells hold
// (positions, prize lists, ranked rewards, dates and times of day), time
// helpers against the server clock, the world boss of the day, the team
// skills a lineup activates, and the count-down timer CGameTimer.
//
// Free functions and one small value class, game thread only. The parsers
// never fail: a wrong shape gives the stated default. Tables come from
// GameTables::current(), the server clock and the team-skill indexes from
// GameState::current(), the lineup from CGamePlay::getInstance().
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "base/Geometry.h"

struct GameState;
struct GameTables;

struct ObjectData {
  int64_t objectId = 0;
  int64_t count = 0;
};

struct RankingObjectData {
  int from = 0;
  int to = 0;
  std::vector<ObjectData> objects;
};

// "x;y" -> (x, y); any other number of pieces, or null, gives (0, 0).
engine::Point parsePosition(const char* text);
// Merges a prize text ("G1:0:500;P1:0:300;20001") into `list`: one entry per
// object id, counts summed, in descending id order.
void GetPrizeFromConfig(std::vector<ObjectData>& list, const std::string& text);
// Replaces `list` by the ranked rewards of a "J..." text, ranges scaled by
// `total` where written as fractions.
void GetDropOrFromPercent(std::vector<RankingObjectData>& list, const std::string& text, int total);
// Up to `count` random parts of `total` (lrand48); nothing for a total
// below 1.
std::vector<int> GenRandamValue(int total, int count);
std::vector<float> GenRandamFloatValue(float total, int count);

// "2013/7/1 8:00:00" into `out` (year - 1900, month - 1, ...).
bool ConvertStrToTm(const std::string& text, struct tm& out);
// "20:30" or "20:30:15" as a time on the server clock's current day.
bool ConvertStrToTodayTm(const std::string& text, struct tm& out);
// mktime of the given local time (daylight flag -1) into `out`; 0 when the
// time cannot be represented (`out` untouched), non-zero otherwise.
int makeTime_t(time_t& out, int year, int month, int day, int hour, int minute, int second);
// The id of today's world boss: the rows taken in turn, one a day from
// 1 January 2012; -1 without rows.
int GetTodayWorldBossId();

// Team skills: rebuild the indexes after the tables load; the skills of a
// pet type's group; the active skills of a lineup's groups (candidates from
// `lineup` only, satisfied by `lineup` or `others`).
void loadPetTeamSkill();
// The same over a given holder and state (the table load's, before install).
void loadPetTeamSkill(const GameTables& tables, GameState& state);
std::vector<int> getTeamSkillsFromPetId(int petTypeId);
std::vector<int> calculateActiveComposition(const std::vector<int>& lineup, const std::vector<int>& others);
// For the player's lineup and companions; also fills the set of lineup pets
// that take part in an active skill.
std::vector<int> calculateActiveComposition();

// A count-down in seconds: start, last time seen, duration (0: not
// started). Times are passed in, so the owner's clock decides.
class CGameTimer {
public:
  CGameTimer() = default;
  ~CGameTimer() { EndTime(); }

  void BeginTime(int now, int duration) {
    m_start = now;
    m_duration = duration;
  }
  bool IsBeginTime() const { return m_duration != 0; }
  // start + duration - now; now 0 means the last time seen. May be negative.
  int GetRemainTime(int now) const;
  // True once per elapsed duration, restarting from `now`.
  bool ContinualTimer(int now);
  void EndTime() { m_start = m_last = m_duration = 0; }

private:
  int m_start = 0;
  int m_last = 0;
  int m_duration = 0;
};
