/*
 * Decides how a social screen's lists are ordered, filtered and equipped with buttons. Two 16-bit
 * values packed into a card's presentinfo drive much of this: the high half affects friend order,
 * gift rows and the left button, the low half the middle one. sortFriends reorders the messages in
 * place, while datingRows and giftRows return indexes, so rows computed before a sort no longer
 * match the list. The functions keep no state; ReceiveAllTally does, counting answers until done()
 * holds.
 */
#include "SocialRules.h"

#include <algorithm>

namespace {
constexpr uint32_t kHalf = 0xFFFFu;
}

// With presentinfo 0x00030005, the high half is 3 and the low half is 5.
uint32_t presentHigh(const DataContract::CreatureBaseInfo& card) { return card.presentinfo() >> 16; }
uint32_t presentLow(const DataContract::CreatureBaseInfo& card) { return card.presentinfo() & kHalf; }

// Rewrites one half and carries the other over. The value is masked first, so 0x10000 is stored as
// 0 instead of spilling over.
void setPresentHigh(DataContract::CreatureBaseInfo& card, uint32_t value) {
  card.set_presentinfo(((value & kHalf) << 16) | presentLow(card));
}
void setPresentLow(DataContract::CreatureBaseInfo& card, uint32_t value) {
  card.set_presentinfo((card.presentinfo() & ~kHalf) | (value & kHalf));
}

bool isFemale(const DataContract::CreatureBaseInfo& card) { return card.avatarid() % 2 == 1; }
// A partner field that is present but 0 counts as no partner.
bool hasPartner(const DataContract::CreatureBaseInfo& card) { return card.has_partner() && card.partner() != 0; }

// Puts the spouse first, then orders by ascending high half, so friends with 0 there precede the
// rest. A spouseId of 0 leaves the list untouched, with no ordering by high half either.
void sortFriends(google::protobuf::RepeatedPtrField<DataContract::UserInfo>& friends, uint64_t spouseId) {
  if (spouseId == 0) return;
  std::vector<DataContract::UserInfo> sorted(friends.begin(), friends.end());
  std::stable_sort(sorted.begin(), sorted.end(), [spouseId](const auto& a, const auto& b) {
    const bool sa = a.heroinfo().id() == spouseId, sb = b.heroinfo().id() == spouseId;
    if (sa != sb) return sa;
    // Two entries with the spouse's id must compare equal, whatever their high halves.
    if (sa) return false;
    return presentHigh(a.heroinfo()) < presentHigh(b.heroinfo());
  });
  for (int i = 0; i < friends.size(); ++i) friends.Mutable(i)->Swap(&sorted[static_cast<size_t>(i)]);
}

// The indexes refer to candidates in kDatingCandidates mode and to friends otherwise, so the
// caller must look them up in the matching list. Unknown modes give an empty result.
std::vector<int> datingRows(int mode, const DataContract::FriendListMsg& friends,
                            const DataContract::PlayerListMsg& candidates, bool heroFemale) {
  std::vector<int> rows;
  const auto& list = mode == kDatingCandidates ? candidates.info() : friends.info();
  for (int i = 0; i < list.size(); ++i) {
    const DataContract::CreatureBaseInfo& card = list.Get(i).heroinfo();
    // Keeps friends without a partner whose avatar parity differs from the hero's.
    if (mode == kDatingSingleFriends && (hasPartner(card) || isFemale(card) == heroFemale)) continue;
    if (mode != kDatingCandidates && mode != kDatingSingleFriends) continue;
    rows.push_back(i);
  }
  // Highest level first, ties in list order: levels 10, 30, 30 give rows 1, 2, 0.
  std::stable_sort(rows.begin(), rows.end(),
                   [&list](int a, int b) { return list.Get(a).heroinfo().level() > list.Get(b).heroinfo().level(); });
  return rows;
}

std::vector<int> giftRows(const DataContract::FriendListMsg& friends) {
  std::vector<int> rows;
  for (int i = 0; i < friends.info_size(); ++i)
    if (presentHigh(friends.info(i).heroinfo()) != 0) rows.push_back(i);
  return rows;
}

// Returns true just for the answer that makes done() hold; answers arriving after that are not
// counted and return false. Outcomes other than kReceived still advance m_answered.
bool ReceiveAllTally::answer(Outcome outcome) {
  if (done()) return false;
  if (outcome == kReceived) ++m_received;
  ++m_answered;
  return done();
}

namespace {

RowButton button(const char* normal, const char* selected, const char* disabled = nullptr) {
  RowButton b;
  b.shown = true;
  b.normal = normal;
  b.selected = selected;
  b.disabled = disabled;
  return b;
}

}  // namespace

RowButtons rowButtons(int list, int datingMode, const DataContract::UserInfo& row, bool enabledBit,
                      const DataContract::RevengeInfo* enemy) {
  RowButtons b;
  const DataContract::CreatureBaseInfo& card = row.heroinfo();
  switch (list) {
    case kListLoveTree:
    case kListFriends:
      b.left =
          button("social_layer/getPhysical1.png", "social_layer/getPhysical2.png", "social_layer/getPhysical3.png");
      // Set after button(), which returns a fresh RowButton and would overwrite an earlier flag.
      b.left.enabled = presentHigh(card) != 0;
      b.middle =
          button("social_layer/givePhysical1.png", "social_layer/givePhysical2.png", "social_layer/givePhysical3.png");
      b.middle.enabled = presentLow(card) != 0;
      b.right = button("social_layer/talk1.png", "social_layer/talk2.png", "social_layer/talk3.png");
      break;
    case kListRequests:
      b.middle = button("social_layer/rejectBtn.png", "social_layer/rejectBtn_sel.png");
      b.right = button("social_layer/agreeBtn.png", "social_layer/agreeBtn_sel.png");
      break;
    case kListBlacklist: b.right = button("social_layer/deleteBtn.png", "social_layer/deleteBtn_sel.png"); break;
    case kListDating:
      if (datingMode == kDatingCandidates) {
        b.right = button("social_layer/addFriend1.png", "social_layer/addFriend2.png", "social_layer/addFriend2.png");
        b.right.enabled = enabledBit;
        b.right.gray = !enabledBit;
      } else if (datingMode == kDatingSingleFriends) {
        b.right = button("social_layer/proposeBtn.png", "social_layer/proposeBtn_sel.png");
      }
      break;
    case kListEnemies:
      // Without revenge data the row keeps its default buttons.
      if (!enemy) break;
      if (enemy->canrevenge()) {
        b.middle = button("social_layer/revengeBtn1.png", "social_layer/revengeBtn2.png");
      } else {
        // The same image serves both states, so pressing shows no change.
        b.middle = button("social_layer/revengeBtn1.png", "social_layer/revengeBtn1.png");
        b.middle.enabled = false;
        b.middle.gray = true;
      }
      // Nothing left to take back: no revenge (the row shows its defeat).
      if (enemy->robpvppoint() == 0) {
        // Overrides either branch above, even when canrevenge() is true; the video button is
        // decided separately.
        b.middle.shown = false;
        b.middle.enabled = false;
      }
      if (enemy->battlerecordid() != 0) b.right = button("social_layer/videoBtn1.png", "social_layer/videoBtn2.png");
      break;
    default: break;
  }
  return b;
}
