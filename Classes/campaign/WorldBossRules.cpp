/*
 * Works on the ";" and ":" separated texts of a table row and on plain numbers. The level, stage
 * and price readers go through entryPart, which splits the text on each call and reports a missing
 * entry or part, so that they can answer -1. The awards take two steps: awardRule reads the text
 * into a struct, from which dayAward and fightAward calculate.
 */
#include "WorldBossRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "StringUtil.h"

namespace worldboss {

namespace {

// Part `part` of entry `index` of a ";"-list of ":"-pairs; false without.
bool entryPart(const std::string& text, int index, int part, int& out) {
  if (index < 0) return false;
  const std::vector<std::string> entries = split(text, ';');
  if (static_cast<size_t>(index) >= entries.size()) return false;
  const std::vector<std::string> parts = split(entries[static_cast<size_t>(index)], ':');
  if (static_cast<size_t>(part) >= parts.size()) return false;
  // Only presence decides the result: atoi turns a part that is no number into 0, which the caller
  // gets as a value and not as -1.
  out = std::atoi(parts[static_cast<size_t>(part)].c_str());
  return true;
}

constexpr uint32_t kLargestPlainDamage = 99999;
constexpr uint32_t kDamageUnit = 10000;

}  // namespace

int bossLevel(const std::string& stageIds, int index) {
  int level = -1;
  return entryPart(stageIds, index, 0, level) ? level : -1;
}

int bossStageId(const std::string& stageIds, int index) {
  int stage = -1;
  return entryPart(stageIds, index, 1, stage) ? stage : -1;
}

int fightPrice(const std::string& consumConfig, int fights, int kind) {
  if (consumConfig.empty() || consumConfig[0] != 'X') return -1;
  const std::vector<std::string> entries = split(consumConfig.substr(1), ';');
  if (entries.empty()) return -1;
  // The list must not be empty here, as size() - 1 would wrap around to a huge index.
  const size_t last = entries.size() - 1;
  // With three entries, 9 fights read entry 2; a negative count reads entry 0.
  const size_t index = fights < 0 ? 0 : std::min(static_cast<size_t>(fights), last);
  int price = -1;
  return entryPart(consumConfig.substr(1), static_cast<int>(index), kind, price) ? price : -1;
}

SubLayer openingSubLayer(int64_t now, int64_t end, uint32_t hp, bool fought) {
  if (now >= end) return kFinish;
  if (hp != 0 && fought) return kMain;
  if (hp != 0) return kPrepare;
  return kFinish;
}

std::string damageText(uint32_t damage, const std::string& tenThousands) {
  if (damage > kLargestPlainDamage) return std::to_string(damage / kDamageUnit) + tenThousands;
  return std::to_string(damage);
}

double damagePercent(uint32_t damage, uint32_t maxHp) {
  return maxHp == 0 ? 0.0 : static_cast<double>(damage) * 100.0 / static_cast<double>(maxHp);
}

AwardRule awardRule(const std::string& realTimeAwardConfig) {
  AwardRule rule;
  const std::vector<std::string> entries = split(realTimeAwardConfig, ';');
  if (entries.size() < 4) return rule;
  rule.valid = true;
  rule.damagePerUnit = std::atoll(entries[0].c_str());
  rule.awardPerUnit = std::atoll(entries[2].c_str());
  rule.cap = std::atoll(entries[3].c_str());
  return rule;
}

int64_t dayAward(const AwardRule& rule, uint32_t damage) {
  if (!rule.valid || rule.damagePerUnit == 0) return 0;
  // Dividing first counts whole units only: 3500 damage at 1000 per unit and 5 per award is 3 x 5
  // = 15.
  return static_cast<int64_t>(damage) / rule.damagePerUnit * rule.awardPerUnit;
}

int64_t fightAward(const AwardRule& rule, uint32_t damage) { return std::min(dayAward(rule, damage), rule.cap); }

}  // namespace worldboss
