// The rules of the battle's gold: what one tap on a decoration gives, which
// battles take such taps, and the coins that burst out of a figure (how
// many, how high, how they bounce, where they stand in depth). The nodes that
// show them are in MinionGuadian.h; these are plain functions of their
// numbers. DroppedGoldParams is one process-wide record, read anew from the
// configuration each time coins are thrown. Game thread only.
#pragma once

namespace battlegold {

// Configuration ids.
constexpr int kTapGoldShares = 1039;  // a decoration's gold comes in about this many taps
constexpr int kTapGoldSpread = 1040;  // the random share above or below the even share
constexpr int kHintWait = 1042;       // seconds between the hint bubble's showings (times 0.5 to 1.5)
constexpr int kCoinCount = 2048;      // "min;max"
constexpr int kCoinHeight = 2049;     // "min;max", points
constexpr int kCoinScale = 2050;
constexpr int kCoinLift = 2051;
constexpr int kBounceDecay = 2052;
constexpr int kTimePerHeight = 2053;
constexpr int kDistancePerHeight = 2054;
constexpr int kStartDelay = 2055;
constexpr int kDepthFactor = 2056;

// A coin whose jump height is this or less lands for good.
constexpr float kLastBounceHeight = 10;

// The gold of one tap: TotalGold / `shares` (integer division) varied by
// (1 + r x spread x sign) and cut to the gold `remaining`; 0 when nothing is
// due. r is a random fraction, sign +1 or -1. A table that gives no shares
// (0 or less) gives no gold rather than dividing by it.
int tapGold(int totalGold, int shares, float spread, float r, int sign, int remaining);

// Decorations pay only in normal, activity and tower battles
// (DataContract::BattleType); never in the arena, a replay or the world boss.
bool battlePaysTaps(int battleType);

}  // namespace battlegold

// The coin parameters (see the configuration ids above).
struct DroppedGoldParams {
  int countMin = 0;
  int countRange = 0;  // max - min; 0 or less: always countMin coins
  int heightMin = 0;
  int heightRange = 0;
  float coinScale = 1;
  float coinLift = 0;           // the coin's height above its shadow point
  float bounceDecay = 0;        // each bounce's height over the last one's
  float timePerHeight = 0;      // seconds per point of jump height
  float distancePerHeight = 0;  // travel per point of jump height
  float startDelay = 0;         // the largest random start delay, seconds
  float depthFactor = 0;        // the vertical share of the travel

  // The shared record, overwritten by load.
  static DroppedGoldParams& shared();
  // Reads the configuration into the shared record.
  static void load();

  // How many coins a throw makes, and one coin's start height, from a random
  // draw (non-negative).
  int coinCount(long draw) const;
  int coinHeight(long draw) const;
};

namespace battlegold {

// The z-order of a coin standing at height `y` among the fighters, by the
// heights of fight positions 4, 2 and 0 (lower stands in front).
int coinZorder(float y, float position4y, float position2y, float position0y);

}  // namespace battlegold
