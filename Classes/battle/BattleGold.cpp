/*
 * Turns configuration values and random draws into tap payouts and coin bursts. The tap and depth
 * rules are pure functions, while the coin parameters live in one shared record that load fills.
 * Until the first load its minimums and ranges are 0, so a throw would make no coins.
 */
#include "BattleGold.h"

#include <cstdlib>
#include <string>

#include "DataContract1.pb.h"
#include "GameTables.h"

namespace battlegold {

int tapGold(int totalGold, int shares, float spread, float r, int sign, int remaining) {
  if (shares <= 0 || remaining <= 0) return 0;
  const int base = totalGold / shares;
  // The cast drops the fraction: a base of 7 varied by 1.1 still pays 7.
  const int gold = static_cast<int>(static_cast<float>(base) * (1 + r * spread * static_cast<float>(sign)));
  if (gold <= 0) return 0;
  return gold < remaining ? gold : remaining;
}

bool battlePaysTaps(int battleType) {
  return battleType == DataContract::BT_NORMAL || battleType == DataContract::BT_ACTIVITY ||
         battleType == DataContract::BT_QIBAOTOWER;
}

int coinZorder(float y, float position4y, float position2y, float position0y) {
  // The rows are tried from the lowest height up, so the three heights must not decrease from
  // position 4 to position 0.
  if (y <= position4y) return 2022;
  if (y <= position2y) return 2012;
  if (y <= position0y) return 2002;
  return 2000;
}

}  // namespace battlegold

namespace {

// "min;max" into the minimum and the range (max - min).
void minAndRange(const std::string& text, int& min, int& range) {
  const size_t cut = text.find(';');
  // atoi stops at the semicolon, so "3;7" gives 3 and then a range of 4. Without a semicolon the
  // range is 0.
  min = std::atoi(text.c_str());
  const int max = cut == std::string::npos ? min : std::atoi(text.c_str() + cut + 1);
  range = max - min;
}

float configFloat(int id) { return static_cast<float>(std::atof(GameTables::current().configText(id).c_str())); }

}  // namespace

DroppedGoldParams& DroppedGoldParams::shared() {
  static DroppedGoldParams params;
  return params;
}

void DroppedGoldParams::load() {
  DroppedGoldParams& p = shared();
  const GameTables& t = GameTables::current();
  minAndRange(t.configText(battlegold::kCoinCount), p.countMin, p.countRange);
  minAndRange(t.configText(battlegold::kCoinHeight), p.heightMin, p.heightRange);
  p.coinScale = configFloat(battlegold::kCoinScale);
  p.coinLift = configFloat(battlegold::kCoinLift);
  p.bounceDecay = configFloat(battlegold::kBounceDecay);
  p.timePerHeight = configFloat(battlegold::kTimePerHeight);
  p.distancePerHeight = configFloat(battlegold::kDistancePerHeight);
  p.startDelay = configFloat(battlegold::kStartDelay);
  p.depthFactor = configFloat(battlegold::kDepthFactor);
}

int DroppedGoldParams::coinCount(long draw) const {
  // The remainder stays below the range, so "3;7" yields 3 to 6 and never 7. The check also keeps
  // a zero range out of the modulo.
  return countMin + (countRange > 0 ? static_cast<int>(draw % countRange) : 0);
}

int DroppedGoldParams::coinHeight(long draw) const {
  return heightMin + (heightRange > 0 ? static_cast<int>(draw % heightRange) : 0);
}
