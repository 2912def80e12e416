// The invitation screen's rules, free of the screen: which invitation gifts
// are still to be taken and which of them are complete, the welcome award a
// new player gets for naming an inviter, and the text of an Invite refusal.
// Plain functions over protocol records and table rows; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"

namespace tables {
struct InvitePresentTableRecord;
}

// Gift indices 0 to 24, one bit each of InviteeInfo's State.
constexpr int kInviteGiftCount = 25;

struct InviteGiftState {
  int32_t index = 0;    // the gift index (the row of InvitePresentTable)
  int32_t counted = 0;  // invitees who reached the row's level
  bool complete = false;
};

// The gifts not taken yet, in index order: an invitee counts when his level
// is at least the row's Level, and the gift is complete once the count
// reaches the row's InviteCount (a count of 0 with any invitee). A gift
// without a table row cannot be shown and is left out.
std::vector<InviteGiftState> inviteGiftStates(
    const DataContract::InviteeInfo& info,
    const std::function<const tables::InvitePresentTableRecord*(int index)>& rowOf);

// The welcome award of configuration text "id,count;id,count"; entries
// that are not two numbers are left out.
std::vector<std::pair<int, int>> welcomeAward(const std::string& config);

// The hint of an Invite reply other than 0.
int inviteRefusalText(int code);
