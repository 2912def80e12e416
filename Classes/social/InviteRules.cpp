/*
 * Keeps no state between calls: each function works from its arguments alone, and table rows come
 * through a callback, so the rules run without the tables being loaded. Missing rows and malformed
 * entries shorten a result instead of failing the call.
 */
#include "InviteRules.h"

#include <cstdlib>
#include <sstream>

#include "ActivityTables.h"

namespace {

constexpr int kAlreadyInvitedText = 11512;  // ERR_ALREADY_INVITEE
constexpr int kNoSuchPlayerText = 11522;    // ERR_USR_NOT_EXIST
constexpr int kFailedText = 6149;

// Writes value only on success. Text left over after the digits refuses the whole string, so "8"
// passes and "2a" does not.
bool number(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

std::vector<InviteGiftState> inviteGiftStates(
    const DataContract::InviteeInfo& info,
    const std::function<const tables::InvitePresentTableRecord*(int index)>& rowOf) {
  std::vector<InviteGiftState> out;
  for (int i = 0; i < kInviteGiftCount; ++i) {
    if ((info.state() >> i) & 1u) continue;
    const tables::InvitePresentTableRecord* row = rowOf ? rowOf(i) : nullptr;
    if (!row) continue;
    InviteGiftState s;
    s.index = i;
    for (const DataContract::Int64Int32Pair& invitee : info.invitees()) {
      if (invitee.value() >= row->Level) ++s.counted;
      // Tested for every invitee, counted or not, so an InviteCount of 0 completes at the first
      // one. Stopping here also keeps counted from passing InviteCount.
      if (s.counted >= row->InviteCount) {
        s.complete = true;
        break;
      }
    }
    out.push_back(s);
  }
  return out;
}

std::vector<std::pair<int, int>> welcomeAward(const std::string& config) {
  std::vector<std::pair<int, int>> out;
  std::stringstream entries(config);
  std::string entry;
  while (std::getline(entries, entry, ';')) {
    // Only the first comma splits: "1,2,3" leaves "2,3" as the count, which number() refuses.
    const size_t comma = entry.find(',');
    int id = 0, count = 0;
    if (comma == std::string::npos || !number(entry.substr(0, comma), id) || !number(entry.substr(comma + 1), count))
      continue;
    out.emplace_back(id, count);
  }
  return out;
}

int inviteRefusalText(int code) {
  switch (code) {
    case DataContract::ERR_ALREADY_INVITEE: return kAlreadyInvitedText;
    case DataContract::ERR_USR_NOT_EXIST: return kNoSuchPlayerText;
    default: return kFailedText;
  }
}
