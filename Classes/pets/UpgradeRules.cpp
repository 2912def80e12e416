/*
 * Works out what feeding pets to another pet does to its level, cost and experience bar. Levels
 * are found by walking: each level's need is taken from a pool of held and fed experience until
 * the pool or the cap stops it. No state is kept between calls, so the caller holds the chosen
 * rows, their summed experience and the bar. The auto-select functions change `chosen` and
 * `summed` together, and both must describe the same rows on entry.
 */
#include "UpgradeRules.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "GameTables.h"

namespace petupgrade {

int levelCap(int heroLevel, int levelsAboveHero, int maxLevel) {
  return std::min(levelsAboveHero + heroLevel, maxLevel);
}

int levelCap(int heroLevel, int maxLevel) {
  // atoi gives 0 for text that does not start with a number, so a missing entry leaves the cap at
  // the hero's level.
  return levelCap(heroLevel, std::atoi(GameTables::current().configText(kLevelsAboveHeroConfig).c_str()), maxLevel);
}

int neededExp(const NeedAt& need, int level, float exp, int cap) {
  // The cast cuts toward zero, so 25.9 held counts as 25.
  int total = static_cast<int>(-exp);
  for (int i = level; i < cap; ++i) total += need(i);
  return total;
}

int feedExp(int needed, int summed, bool anyChosen) { return anyChosen ? std::min(needed, summed) : 0; }

int costGold(int feed, float goldPerExp) { return static_cast<int>(0.5f + static_cast<float>(feed) * goldPerExp); }

float goldPerExp() {
  std::istringstream in(GameTables::current().configText(kGoldPerExpConfig));
  float x = 0;
  if (!(in >> x)) return 0;
  return x;
}

Walk touchWalk(const NeedAt& need, int level, float exp, int summed, int cap) {
  Walk w;
  w.level = level;
  int pool = static_cast<int>(exp + static_cast<float>(summed));
  for (;;) {
    // The need is also asked for at the cap level itself, so `need` must answer for it. With 100
    // per level, level 1, cap 2 and a pool of 250, level 2 is reached with 150; that again covers
    // the need, and the walk ends full.
    w.need = need(w.level);
    if (pool < w.need) {
      w.full = w.level >= cap;
      break;
    }
    pool -= w.need;
    if (w.level >= cap) {
      w.full = true;
      break;
    }
    ++w.level;
  }
  w.remainder = w.full ? 0 : pool;
  return w;
}

namespace {

// The auto walk from `w` with `pool`: a level is taken while the pool
// exceeds its need and the cap is not reached.
void autoWalk(const NeedAt& need, Walk& w, int& pool, int cap) {
  // Resumable: `w` and `pool` carry the state on, with the needs of passed levels already taken
  // off, so a caller may add experience and call again.
  for (;;) {
    w.need = need(w.level);
    if (w.need >= pool || w.level >= cap) break;
    pool -= w.need;
    ++w.level;
  }
  w.full = w.level >= cap;
  w.remainder = pool;
}

bool eligible(const Material& m) { return !m.locked && !m.companion && m.quality <= kAutoSelectQuality; }

}  // namespace

Walk autoSelect(const NeedAt& need, int level, float exp, int cap, const std::vector<Material>& rows,
                std::vector<int>& chosen, int& summed) {
  Walk w;
  w.level = level;
  int pool = static_cast<int>(exp) + summed;
  autoWalk(need, w, pool, cap);
  if (w.full) return w;
  for (const Material& m : rows) {
    // Skipping rows already chosen keeps their experience from being counted twice, as `summed`
    // holds it on entry.
    if (!eligible(m) || std::find(chosen.begin(), chosen.end(), m.index) != chosen.end()) continue;
    chosen.push_back(m.index);
    summed += m.exp;
    // Only the new experience is added, since the walk goes on from where it stood. With needs of
    // 100 and cap 3, a pool of 60 plus 60 gives level 2 with 20 left, and 90 more gives level 3.
    pool += m.exp;
    autoWalk(need, w, pool, cap);
    if (w.full) {
      w.remainder = 0;
      break;
    }
  }
  return w;
}

Walk autoDeselect(const NeedAt& need, int level, float exp, int cap, const std::vector<Material>& rows,
                  std::vector<int>& chosen, int& summed) {
  for (const Material& m : rows) {
    if (m.locked || m.quality > kAutoSelectQuality) continue;
    auto it = std::find(chosen.begin(), chosen.end(), m.index);
    if (it == chosen.end()) continue;
    chosen.erase(it);
    summed -= m.exp;
  }
  Walk w;
  w.level = level;
  // The walk restarts from the pet's real level, because experience taken away may undo levels
  // passed before.
  int pool = static_cast<int>(exp) + summed;
  autoWalk(need, w, pool, cap);
  return w;
}

void sortRSGs(std::vector<int>& order, const std::function<bool(int index)>& isMaterial) {
  // Written as i + 1 < size because size() - 1 would wrap around on an empty list.
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    if (isMaterial(order[i])) continue;
    for (size_t j = i + 1; j < order.size(); ++j)
      if (isMaterial(order[j])) {
        std::swap(order[i], order[j]);
        break;
      }
  }
}

google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> withoutEaten(
    const google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo>& pets, std::vector<int> eaten) {
  const std::set<int> gone(eaten.begin(), eaten.end());
  google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> kept;
  for (int i = 0; i < pets.size(); ++i)
    if (!gone.count(i)) *kept.Add() = pets.Get(i);
  return kept;
}

void previewBar(ExpBar& bar, int gain, float fraction) {
  bar.target = std::min(fraction, 1.0f);
  bar.step = bar.target - bar.current;
  if (gain > bar.lastGain && bar.step <= 0) bar.step += 1;
  if (gain < bar.lastGain && bar.step >= 0) bar.step -= 1;
  bar.lastGain = gain;
  // growBar stops at once when a step leads away from a bar standing on its target. The nudge puts
  // 0.7 at 0.701 for a step of 1, so the target is met only after the wrap.
  if (bar.current == bar.target) bar.current += bar.step * 0.001f;
}

bool growBar(ExpBar& bar, float dt) {
  // Five units a second: a whole turn takes 0.2 s.
  constexpr float kSpeed = 5;
  if (bar.step == 0) return false;
  const float x = bar.current + bar.step * dt * kSpeed;
  if ((bar.current >= bar.target && x < bar.target) || (bar.current <= bar.target && x > bar.target)) {
    bar.current = bar.target;
    return false;
  }
  // The overshoot is dropped: 1.01 becomes exactly 0, so the bar stands empty for a frame before
  // it climbs on.
  if (bar.step > 0 && x > 1)
    bar.current = 0;
  else if (bar.step < 0 && x < 0)
    bar.current = 1;
  else
    bar.current = x;
  return true;
}

}  // namespace petupgrade
