/*
 * Turns table rows and formula texts into the numbers the client shows and compares. Growth curves
 * give experience and money through AdjustCurve. Attributes take two evaluations: a growth formula
 * yields a value, which a second formula then reads as [Value]. The lottery, VIP, talent and
 * decomposition functions look up rows or follow chains of forms instead. The functions keep no
 * state between calls: tables are looked up through GameTables::current() each time, and lookups
 * that find no row mostly end in 0.
 */
#include "GameFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

#include "ExprEval.h"
#include "GameException.h"
#include "GameTables.h"
#include "ObjectRules.h"
#include "StringUtil.h"
#include "base/Log.h"

namespace {

// Evaluates a formula; a rejected formula is logged and counts as 0.
double evaluate(ExprEval& eval, const std::string& formula, const char* what) {
  // Only GameException becomes 0; another exception type passes through to the caller.
  try {
    return eval.Evaluate(formula);
  } catch (const GameException& e) {
    engine::logMessage("formula of %s rejected: %s", what, e.what());
    return 0;
  }
}

// The parameter is a reference to an array of exactly four floats, so a table field of another
// size fails to compile. Formula texts reach these values as [Arg0] to [Arg3].
void addArgs(ExprEval& e, const float (&args)[4]) {
  e.Add("Arg0", args[0]);
  e.Add("Arg1", args[1]);
  e.Add("Arg2", args[2]);
  e.Add("Arg3", args[3]);
}

// The code is checked before it indexes AttrExp, so 40 gives null instead of reading past the row.
// The pointer refers into the table row itself: use it at once and don't keep it across a table
// reload.
const std::string* patternFormula(int patternId, int code) {
  if (code < 0 || code > 31) return nullptr;
  const auto* pattern = findRow(GameTables::current().attrPatterns, patternId);
  return pattern ? &pattern->AttrExp[code] : nullptr;
}

}  // namespace

// A curve row's number is scaled by a, raised by b and cut to a whole number: with 30 in the row,
// a = 1.5 and b = 0.9 the result is 30. A missing curve table or row gives 0, which callers can't
// tell from a real 0.
int AdjustCurve(int level, int curveId, float a, float b) {
  const GameTables& t = GameTables::current();
  int out = 0;
  if (!t.curves || !tables::CurveValue(*t.curves, curveId, level, a, b, out)) return 0;
  return out;
}

int playerExp(const tables::PlayerExpTableRecord& r, int level) {
  return AdjustCurve(level, r.PlayerExpCurveId, r.PlayerExpCurveA, r.PlayerExpCurveB);
}
int petExp(const tables::PetTableRecord& r, int level) {
  return AdjustCurve(level, r.PetExpCurveId, r.PetExpCurveA, r.PetExpCurveB);
}
int petProvidedMoney(const tables::PetTableRecord& r, int level) {
  return AdjustCurve(level, r.PetPriceCurveId, r.PetPriceCurveA, r.PetPriceCurveB);
}
int equipProvidedMoney(const tables::EquipTableRecord& r, int level) {
  return AdjustCurve(level, r.EquipExpCurveId, r.EquipExpCurveA, r.EquipExpCurveB);
}

int petProvidedExp(int petTypeId, int level) {
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.pets, petTypeId);
  if (!row || !t.curves || t.curves->records.empty()) return 0;
  // Level l reads curve row PetExpCurveId + l - 1; past the table's last row
  // every level adds 0, so the sum stops there. A level from the server may
  // be anything up to INT_MAX: summed level by level it would hold the
  // screen for minutes.
  const long long lastRow = t.curves->records.rbegin()->first;
  // The right side is the number of levels the rows can still serve: curve 100 with last row 104
  // gives 5, so level 4 sums 3 levels and INT_MAX sums 5. The subtraction is done in 64 bits so
  // that the lowest int can't overflow, and a level of 1 or less leaves the loop without a step.
  const long long lastLevel = std::min<long long>(level - 1LL, lastRow - row->PetExpCurveId + 1);
  long long sum = 0;
  for (long long l = 1; l <= lastLevel; ++l) sum += petExp(*row, static_cast<int>(l));
  return truncToInt(static_cast<double>(sum));
}

int petProvidedExp(const DataContract::CreatureBaseInfo& pet) {
  // A card without an Exp attribute has none of its own. getAttribute reads
  // a missing code as -1, which would make a fresh level-1 pet take a point
  // from the pet it feeds and show "-1" on its list cell.
  double own = 0;
  // The first Exp entry wins; later ones with the same key are ignored.
  for (const auto& a : pet.attributes())
    if (a.key() == DataContract::Exp) {
      own = a.value();
      break;
    }
  // The pet's own Exp loses its fraction before the addition, so 30 and 7.9 give 37. Adding as
  // double keeps two large ints from overflowing.
  return truncToInt(
      static_cast<double>(petProvidedExp(static_cast<int>(pet.typeid_()), static_cast<int>(pet.level()))) +
      truncToInt(own));
}

int CalculatePlayerAttr(const tables::PlayerExpTableRecord& r, int level, int code) {
  const std::string* pattern = patternFormula(r.AttrPatternId, code);
  if (!pattern) return 0;
  // A row without its own growth formula uses configuration text 4100, which pets fall back to as
  // well, so changing that text affects both.
  const std::string growth = r.PlayerAttrExp.empty() ? GameTables::current().configText(4100) : r.PlayerAttrExp;
  ExprEval first;
  first.Add("Level", static_cast<float>(level));
  first.Add("Plus", static_cast<float>(r.EvolutionTimes));
  addArgs(first, r.PlayerAttrExpArgs);
  const double value = evaluate(first, growth, "a hero's growth");
  // A fresh evaluator, because Value exists only once the growth formula has run; a growth text
  // can't refer to it.
  ExprEval second;
  second.Add("Level", static_cast<float>(level));
  second.Add("Value", static_cast<float>(value));
  second.Add("Plus", static_cast<float>(r.EvolutionTimes));
  addArgs(second, r.PlayerAttrExpArgs);
  return truncToInt(evaluate(second, *pattern, "a hero attribute"));
}

// Works in the same two passes as CalculatePlayerAttr, but pet formulas may also use [Quality] and
// [Aptitude].
int CalculatePetAttr(const tables::PetTableRecord& r, int level, int code) {
  const std::string* pattern = patternFormula(r.AttrPatternId, code);
  if (!pattern) return 0;
  const std::string growth = r.PetAttrExp.empty() ? GameTables::current().configText(4100) : r.PetAttrExp;
  // Fills both evaluators alike, so a variable added here becomes available to the growth and the
  // pattern formula together.
  auto common = [&](ExprEval& e) {
    e.Add("Level", static_cast<float>(level));
    e.Add("Plus", static_cast<float>(r.EvolutionTimes));
    e.Add("Quality", static_cast<float>(r.Quality));
    e.Add("Aptitude", static_cast<float>(r.Aptitude));
    addArgs(e, r.PetAttrExpArgs);
  };
  ExprEval first;
  common(first);
  // A rejected growth formula doesn't stop the calculation: the pattern still runs with Value 0,
  // so "[Value]*2+[Plus]" with Plus 3 gives 3.
  const double value = evaluate(first, growth, "a pet's growth");
  ExprEval second;
  common(second);
  second.Add("Value", static_cast<float>(value));
  return truncToInt(evaluate(second, *pattern, "a pet attribute"));
}

// The second formula comes from the equipment row itself, not from a shared pattern row. The
// result stays a float because a multiplier such as 1.25 needs its fraction.
float CalculateEquipAttr(const tables::EquipTableRecord& r, int level, int impact, bool add) {
  if (impact < 0 || impact > 3) return 0;
  const std::string growth = r.EquipAttrExp.empty() ? GameTables::current().configText(4102) : r.EquipAttrExp;
  auto common = [&](ExprEval& e) {
    e.Add("Level", static_cast<float>(level));
    e.Add("Aptitude", static_cast<float>(r.Aptitude));
    e.Add("Plus", static_cast<float>(r.EvolutionTimes));
    addArgs(e, r.EquipAttrExpArgs);
  };
  ExprEval first;
  common(first);
  const float value = static_cast<float>(evaluate(first, growth, "an equipment's growth"));
  ExprEval second;
  common(second);
  second.Add("Value", value);
  const auto& im = r.SimpleImpact[impact];
  return static_cast<float>(evaluate(second, add ? im.AddExp : im.MulExp, "an equipment impact"));
}

float CalculateEquipAttr(const tables::EquipTableRecord& r, int level, const std::string& field, bool add) {
  // The start value is also the answer for a name that no impact carries, so an unmatched field
  // returns the result of impact 0, not 0.
  int impact = 0;
  for (int i = 0; i < 4; ++i) {
    if (r.SimpleImpact[i].Field == field) {
      impact = i;
      break;
    }
  }
  return CalculateEquipAttr(r, level, impact, add);
}

// The multiplier counts by its distance from 1: additive 6 and multiplier 1.25 give 6 + 25 = 31,
// and a multiplier of 1 adds nothing.
int CalculateEquipValue(const tables::EquipTableRecord& r, int level, const std::string& field) {
  const float a = CalculateEquipAttr(r, level, field, true);
  const float m = CalculateEquipAttr(r, level, field, false);
  // Zero means no multiplier, whether the formula says 0 or was rejected. Without this check it
  // would take 100 off the additive part.
  if (m == 0) return truncToInt(a);
  return truncToInt(a + (m - 1) * 100);
}

// Empty fields are left out, so a position in the result need not match the index in SimpleImpact.
std::vector<std::string> CalculateEquipAttribute(const tables::EquipTableRecord& r) {
  std::vector<std::string> fields;
  for (const auto& im : r.SimpleImpact)
    if (!im.Field.empty()) fields.push_back(im.Field);
  return fields;
}

// A listed name with no text id yields -1, while a name not in the list is dropped. The result can
// therefore be shorter than the input and must not be paired with it by index.
std::vector<int> CalculateEquipDictionary(const std::vector<std::string>& fields) {
  static const std::pair<const char*, int> labels[] = {
      {"PhyAttack", 2033},    {"PhyDefence", 2034},   {"MgkAttack", 11030},      {"MgkDefence", 2036},
      {"HitRating", 11032},   {"DodgeRating", 11033}, {"CriticalAttack", 11034}, {"Resilience", 11035},
      {"Quality", -1},        {"StrikeRating", -1},   {"ComboRating", -1},       {"ChaseRating", -1},
      {"CriticalDamage", -1}, {"ActionPoints", -1},   {"Level", 2228},           {"MaxHp", 2039},
  };
  std::vector<int> ids;
  for (const auto& f : fields) {
    for (const auto& [name, id] : labels) {
      if (f == name) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

std::vector<std::pair<int, int>> getLotteryCost() {
  // Read from the configuration table in use on every call: five lookups,
  // and the prices follow a reloaded table.
  const GameTables& t = GameTables::current();
  std::vector<std::pair<int, int>> prices;
  // The position in this array is the price index callers pass to calculateLotteryTimes, so the
  // order must stay. Indexes 2 and 4 share one text.
  const int sources[5] = {2020, 6600, 3005, 6603, 3005};
  for (int i = 0; i < 5; ++i) {
    std::vector<std::string> parts = split(t.configText(sources[i]), ';');
    // The text has the form "id;count". A missing or non-numeric part reads as 0, and
    // calculateLotteryTimes treats a count of 0 as not payable.
    const int id = parts.size() > 0 ? std::atoi(parts[0].c_str()) : 0;
    long long count = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
    // Index 3 costs ten times the written count, so "2;3" becomes 30 of object 2. The count is
    // 64-bit so that this product can't overflow.
    if (i == 3) count *= 10;
    prices.emplace_back(id, truncToInt(static_cast<double>(count)));
  }
  return prices;
}

int calculateLotteryTimes(int index) {
  const auto prices = getLotteryCost();
  if (index < 0 || index >= static_cast<int>(prices.size())) return 0;
  const int count = prices[static_cast<size_t>(index)].second;
  if (count <= 0) return 0;  // a free or unreadable price is not payable
  const int64_t held = getItemCount(prices[static_cast<size_t>(index)].first);
  if (held <= 0) return 0;
  const int64_t times = held / count;
  // The cap is applied before narrowing, so a huge quotient never reaches the int cast.
  return times > 99 ? 99 : static_cast<int>(times);
}

// The first entry of the type wins. An unknown VIP level and a type without an entry both give 0.
int getVipModifyConfig(int vipLevel, int type) {
  const auto* row = findRow(GameTables::current().vip, vipLevel);
  if (!row) return 0;
  for (const auto& m : row->ModificationConfig)
    if (m.Type == type) return m.Value;
  return 0;
}

int searchForTalentUnlockLevel(const DataContract::CreatureBaseInfo& creature, int buff) {
  const GameTables& t = GameTables::current();
  std::unordered_set<int> seen;  // a NextId cycle ends the search
  int key = static_cast<int>(creature.typeid_());
  // Ends on a NextId that isn't positive, such as the -1 of a last form, or on a form already
  // visited.
  while (key > 0 && seen.insert(key).second) {
    const tables::TalentEntry* talents = nullptr;
    int evolutions = 0;
    int next = -1;
    // Type 0 is looked up among the heroes' rows, every other type among the pets'.
    if (creature.creaturetype() == 0) {
      const auto* row = findRow(t.playerExp, key);
      if (!row) break;
      talents = row->TalentConfig;
      evolutions = row->EvolutionTimes;
      next = row->NextId;
    } else {
      const auto* row = findRow(t.pets, key);
      if (!row) break;
      talents = row->TalentConfig;
      evolutions = row->EvolutionTimes;
      next = row->NextId;
    }
    for (int g = 0; g < 10; ++g) {
      if (talents[g].TalentBuff == buff) {
        if (talents[g].Enable != 0) return evolutions;
        // The form lists the talent but doesn't enable it: stop scanning this form and go on to
        // the next one.
        break;
      }
    }
    key = next;
  }
  return -1;
}

GainItem& GainItem::operator+=(const GainItem& other) {
  if (other.objectId == objectId) {
    low += other.low;
    high += other.high;
  }
  return *this;
}

void addGainItem(std::vector<GainItem>& gains, const GainItem& gain) {
  for (auto& g : gains) {
    if (g.objectId == gain.objectId) {
      g += gain;
      return;
    }
  }
  gains.push_back(gain);
}

void calculateOneEquipGen(std::vector<GainItem>& gains, const DataContract::EquipmentInfo& equipment) {
  const GameTables& t = GameTables::current();
  const auto* row = findRow(t.equips, static_cast<int>(equipment.typeid_()));
  // Added before the row check, so equipment of an unknown type still returns its cost.
  if (equipment.cost() != 0) addGainItem(gains, GainItem{1, static_cast<int>(equipment.cost()), 0});
  if (!row) return;
  // Earlier forms give back what evolving them took. WalkChain stops at a
  // missing row and on a cycle.
  for (int id : tables::WalkChain(*t.equips, row->PrevId, &tables::EquipTableRecord::PrevId)) {
    // The dereference relies on WalkChain yielding only ids that have a row.
    const auto& prev = *findRow(t.equips, id);
    for (const auto& req : prev.EvoReq)
      if (req.UpgradeReqItemId != -1)
        addGainItem(gains, GainItem{req.UpgradeReqItemId, req.UpgradeReqItemCount, req.UpgradeReqItemCount});
  }
  // -1 skips only the decomposition items; the cost and the evolution returns added above stay.
  if (row->Dismemberable == -1) return;
  for (const auto& d : row->EquipDismemberConfig) {
    if (d.Id == -1) continue;
    int low = d.MinCount;
    int high = d.MaxCount;
    // A zero or equal bounds mean a fixed amount, the larger of the two: 0 and 4 become 4 to 4,
    // while 1 and 3 stay a range.
    if (low == 0 || high == 0 || low == high) low = high = std::max(low, high);
    addGainItem(gains, GainItem{d.Id, low, high});
  }
}
