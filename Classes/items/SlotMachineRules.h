// The slot machine's rules, apart from its screen: what a pull asks before
// it is sent, the cost shown for the next pull, the reel results a server
// reply may set, the machine's state once every reel stopped, the reels'
// spin timing from the configuration, and the text of a lamp's script call.
//
// Free functions without state (the configuration is read through
// GameTables::current); game thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "google/protobuf/repeated_field.h"

namespace DataContract {
class KeyValue;
class KeyCountPair;
}  // namespace DataContract

constexpr int kSlotReels = 4;
constexpr int kSlotSymbols = 6;
constexpr int kMaxLockedReels = 3;
constexpr int kNoResult = -1;

// Machine states, also handed to the lamp script.
enum SlotState { kSlotIdle = 0, kSlotStopping = 1, kSlotSpinning = 2, kSlotShown = 3, kSlotAllEqual = 4 };

// The activity's numbers (activity row 1005).
struct SlotNumbers {
  int prizesPerDay = 0;                   // F0
  int freePulls = 0;                      // F1
  int repullCost = 0;                     // F2, diamonds once the free re-pulls are used
  int lockCost = 0;                       // F3, diamonds per locked reel
  std::vector<std::string> rewardLabels;  // F7, one per symbol
};
constexpr int kSlotActivity = 1005;
SlotNumbers slotNumbers();

// What the lever does: nothing (the day's prizes are taken and no turn is
// open), or a pull that first asks about the lock cost (when reels are
// locked) and then about the re-pull cost (when the free re-pulls of an
// open turn are used); each question is skipped when its switch is off.
struct PullPlan {
  bool refused = false;
  int lockCost = 0;         // the diamonds the locks cost; 0: no lock question
  bool repullStep = false;  // the re-pull question comes before the pull
};
PullPlan planPull(int lockedReels, bool turnOpen, int pulls, int draws, const SlotNumbers& numbers);

// The diamonds of the next pull in an open turn.
int nextPullCost(int pulls, int lockedReels, const SlotNumbers& numbers);

// A pull's reply: each entry sets the result of reel Id to Value. Reels
// outside 0 to 3 are ignored and symbols are clamped to 0 to 5.
void applyPullResults(const google::protobuf::RepeatedPtrField<DataContract::KeyValue>& entries,
                      std::array<int, kSlotReels>& results);
// The machine's saved turn: the first four entries set reel ObjectId to
// Count, locked when ExData is 1, with the same limits. True when there was
// at least one entry.
bool applySavedResults(const google::protobuf::RepeatedPtrField<DataContract::KeyCountPair>& entries,
                       std::array<int, kSlotReels>& results, std::array<bool, kSlotReels>& locked);

// All four reels stopped: 4 when they agree, else 3.
SlotState stoppedState(const std::array<int, kSlotReels>& results);

// The spin's timing. A loop entry (n, t): the loop numbered n or later of
// a reel takes t seconds.
struct LoopTime {
  int loop = 0;
  float seconds = 0;
};
// Configuration 7512 "n:t;n:t" (malformed pairs are skipped).
std::vector<LoopTime> parseLoopTimes(const std::string& text);
// The time table of the unlocked reel numbered `order` among them: each
// loop number moved by order x extra loops.
std::vector<LoopTime> reelLoopTimes(const std::vector<LoopTime>& base, int order, int extraLoops);
// The duration of loop `loop`: the first entry whose number is at least
// it, 1 s without one.
float loopSeconds(const std::vector<LoopTime>& table, int loop);
// Configuration 7509: the delays of the final-loop ticks.
std::vector<float> parseTickDelays(const std::string& text);

// The script call that asks whether lamp `lamp` is lit.
std::string lampCall(int lamp, int state, float phase, float remaining, int tick);
