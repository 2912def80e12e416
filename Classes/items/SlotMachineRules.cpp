/*
 * Turns configuration text and server replies into plain values the slot machine can act on. The
 * activity row fills a SlotNumbers, which planPull and nextPullCost weigh against the turn's
 * counters. The reply functions write into arrays the caller owns, and stoppedState judges such an
 * array once the reels rest. Timing text becomes a base table that is shifted per reel and then
 * searched by loop number. Malformed timing entries are skipped and symbols clamped, with no error
 * reported.
 */
#include "SlotMachineRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "DataContract1.pb.h"
#include "GameTables.h"

namespace {

int clampSymbol(int symbol) { return std::clamp(symbol, 0, kSlotSymbols - 1); }
bool isReel(int reel) { return reel >= 0 && reel < kSlotReels; }

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Inclusive, so text ending in the separator keeps its last empty part: "a;" gives "a" and "",
  // and empty text gives one empty part.
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// The whole text must be a number, so "0.4x" fails; value may be overwritten even then.
bool readFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

SlotNumbers slotNumbers() {
  SlotNumbers n;
  const tables::ActivityTableRecord* row = findRow(GameTables::current().activities, kSlotActivity);
  // Without the row each number stays 0, and planPull then refuses to start a turn.
  if (!row) return n;
  n.prizesPerDay = std::atoi(row->ActiveDataF[0].param.c_str());
  n.freePulls = std::atoi(row->ActiveDataF[1].param.c_str());
  n.repullCost = std::atoi(row->ActiveDataF[2].param.c_str());
  n.lockCost = std::atoi(row->ActiveDataF[3].param.c_str());
  // Splitting an empty field would give one blank label instead of none.
  if (!row->ActiveDataF[7].param.empty()) n.rewardLabels = split(row->ActiveDataF[7].param, ';');
  return n;
}

PullPlan planPull(int lockedReels, bool turnOpen, int pulls, int draws, const SlotNumbers& numbers) {
  PullPlan plan;
  // The day's limit stops only a new turn; an open one goes on even at 3 draws of 3.
  if (!turnOpen && draws >= numbers.prizesPerDay) {
    plan.refused = true;
    return plan;
  }
  plan.lockCost = lockedReels * numbers.lockCost;
  plan.repullStep = turnOpen && pulls >= numbers.freePulls;
  return plan;
}

int nextPullCost(int pulls, int lockedReels, const SlotNumbers& numbers) {
  // Locks are paid even on a free pull: with 1 free pull, a re-pull at 10 and locks at 5, pulls 3
  // and 3 locks cost 10 + 15 = 25.
  return (pulls < numbers.freePulls ? 0 : numbers.repullCost) + lockedReels * numbers.lockCost;
}

void applyPullResults(const google::protobuf::RepeatedPtrField<DataContract::KeyValue>& entries,
                      std::array<int, kSlotReels>& results) {
  // Reels without an entry keep their result; for a repeated reel the last entry wins.
  for (const DataContract::KeyValue& entry : entries)
    if (isReel(entry.id())) results[static_cast<size_t>(entry.id())] = clampSymbol(entry.value());
}

bool applySavedResults(const google::protobuf::RepeatedPtrField<DataContract::KeyCountPair>& entries,
                       std::array<int, kSlotReels>& results, std::array<bool, kSlotReels>& locked) {
  // The limit counts entries, not valid reels, so an ignored one still uses up a place.
  for (int i = 0; i < entries.size() && i < kSlotReels; ++i) {
    const DataContract::KeyCountPair& entry = entries.Get(i);
    if (!isReel(entry.objectid())) continue;
    const size_t reel = static_cast<size_t>(entry.objectid());
    // Capped while unsigned, so a huge count cannot turn negative in the cast and end as symbol 0;
    // 40 becomes 6, then 5.
    results[reel] = clampSymbol(static_cast<int>(std::min<uint32_t>(entry.count(), kSlotSymbols)));
    locked[reel] = entry.exdata() == 1;
  }
  return entries.size() > 0;
}

SlotState stoppedState(const std::array<int, kSlotReels>& results) {
  // Needs real results: four kNoResult values would count as equal too.
  return std::all_of(results.begin(), results.end(), [&](int r) { return r == results[0]; }) ? kSlotAllEqual
                                                                                             : kSlotShown;
}

std::vector<LoopTime> parseLoopTimes(const std::string& text) {
  std::vector<LoopTime> table;
  if (text.empty()) return table;
  for (const std::string& pair : split(text, ';')) {
    const std::vector<std::string> parts = split(pair, ':');
    LoopTime entry;
    if (parts.size() != 2 || parts[0].empty() || !readFloat(parts[1], entry.seconds)) continue;
    char* end = nullptr;
    entry.loop = static_cast<int>(std::strtol(parts[0].c_str(), &end, 10));
    if (!end || *end != '\0') continue;
    table.push_back(entry);
  }
  return table;
}

std::vector<LoopTime> reelLoopTimes(const std::vector<LoopTime>& base, int order, int extraLoops) {
  std::vector<LoopTime> table = base;
  // With 2 extra loops, order 1 moves loops 1 and 3 to 3 and 5; order 0 keeps the base.
  for (LoopTime& entry : table) entry.loop += order * extraLoops;
  return table;
}

float loopSeconds(const std::vector<LoopTime>& table, int loop) {
  // Relies on ascending loop numbers, as nothing sorts them. With entries at 3 and 5, loop 4 takes
  // the time of 5.
  for (const LoopTime& entry : table)
    if (entry.loop >= loop) return entry.seconds;
  return 1.0f;
}

std::vector<float> parseTickDelays(const std::string& text) {
  std::vector<float> delays;
  if (text.empty()) return delays;
  for (const std::string& part : split(text, ';')) {
    float value = 0;
    // A skipped part leaves no gap, so later delays move up one place.
    if (readFloat(part, value)) delays.push_back(value);
  }
  return delays;
}

std::string lampCall(int lamp, int state, float phase, float remaining, int tick) {
  // The widest values, three ints of 11 characters and two floats of 47, make 145 with the fixed
  // text, which fits.
  char text[160];
  std::snprintf(text, sizeof text, "getLampState(%d,%d,%f,%f,%d)", lamp, state, static_cast<double>(phase),
                static_cast<double>(remaining), tick);
  return text;
}
