// The world boss's rules over today's WorldBossTable row and the server's
// boss state: the boss level and stage of a level index, the price of the
// next fight, which sub-layer the screen opens in, how a damage is written,
// the awards of an automatic fight and of the day, the encouragements' cap
// and bonus, and the time left of the window. Free functions without state;
// game thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace worldboss {

// Sub-layer tags in the screen's "bg".
enum SubLayer { kPrepare = 0, kMain = 1, kFinish = 2 };

// Entry `index` of a StageId text ("level:stage;..."): its level or its
// stage id; -1 when the text has no such entry.
int bossLevel(const std::string& stageIds, int index);
int bossStageId(const std::string& stageIds, int index);

// The price of the next fight after `fights` fights from a ConsumConfig
// ("X" then "gold:diamonds;..."; the last entry holds for all later
// fights): kind 0 gold, 1 diamonds; -1 without the "X", without entries or
// without the part.
int fightPrice(const std::string& consumConfig, int fights, int kind);

// The sub-layer the screen opens in: the finish once the window is over
// (now >= end) or the boss is dead, the main layer straight away when the
// player comes back from a boss fight, else the prepare layer.
SubLayer openingSubLayer(int64_t now, int64_t end, uint32_t hp, bool fought);

// A damage as the table shows it: the number up to 99999, above it the
// damage in units of 10000 followed by `tenThousands`.
std::string damageText(uint32_t damage, const std::string& tenThousands);

// A damage in percent of the boss's hit points; 0 while the boss has none.
double damagePercent(uint32_t damage, uint32_t maxHp);

// A RealTimeAwardConfig read: e0 damage per award unit, e2 award per unit,
// e3 the cap of one automatic fight's award; `valid` only with at least
// four entries.
struct AwardRule {
  bool valid = false;
  int64_t damagePerUnit = 0;
  int64_t awardPerUnit = 0;
  int64_t cap = 0;
};
AwardRule awardRule(const std::string& realTimeAwardConfig);
// One automatic fight's award: min((damage / e0) x e2, e3); 0 when e0 is 0
// (a table without a unit gives nothing rather than dividing by it).
int64_t fightAward(const AwardRule& rule, uint32_t damage);
// The day's award in the finish summary: (damage / e0) x e2; 0 when e0 is 0.
int64_t dayAward(const AwardRule& rule, uint32_t damage);

// An encouragement may be bought while below the cap (configuration 3220).
inline bool canEncourage(uint32_t bought, int cap) { return static_cast<int64_t>(bought) < cap; }
// The damage bonus in percent: 10 per gold, 20 per diamond encouragement.
inline int64_t damageBonus(uint32_t money, uint32_t diamond) {
  return static_cast<int64_t>(money) * 10 + static_cast<int64_t>(diamond) * 20;
}

// Seconds left of the window that started at `start` and lasts
// `maxDurationMinutes`.
inline int64_t windowSecondsLeft(int64_t start, int64_t now, int maxDurationMinutes) {
  return (start - now) + static_cast<int64_t>(maxDurationMinutes) * 60;
}

}  // namespace worldboss
