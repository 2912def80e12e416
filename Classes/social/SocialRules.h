// The social screen's rules, free of the screen: the daily action-point
// gift halves of PresentInfo, the friend order of a married player, the
// dating-agency rows, the friends whose gift waits, the tally of one
// receive-all, and the buttons each list's rows carry. Plain functions over
// protocol records; any thread, nothing kept between calls except by the
// tally object its caller owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"

// The lists of the social screen (SocialLayer::LIST_ID).
enum SocialList : int {
  kListLoveTree = 0,
  kListFriends = 1,
  kListRequests = 2,
  kListBlacklist = 3,
  kListDating = 4,
  kListEnemies = 5,
};
// The dating agency's modes: none chosen, agency candidates, single friends.
constexpr int kDatingNone = -1;
constexpr int kDatingCandidates = 6;
constexpr int kDatingSingleFriends = 7;

// PresentInfo's halves. Own hero: receives left (high), sends left (low).
// A friend's card: a gift waits from him (high), one may be sent (low).
uint32_t presentHigh(const DataContract::CreatureBaseInfo& card);
uint32_t presentLow(const DataContract::CreatureBaseInfo& card);
// Writing one half keeps the other and marks the field present. Values
// beyond 16 bits are cut to them.
void setPresentHigh(DataContract::CreatureBaseInfo& card, uint32_t value);
void setPresentLow(DataContract::CreatureBaseInfo& card, uint32_t value);

// A card is female when its avatar is odd.
bool isFemale(const DataContract::CreatureBaseInfo& card);
bool hasPartner(const DataContract::CreatureBaseInfo& card);

// The friend order of a married player (spouse id not 0): the spouse
// first, then by the waiting-gift half, ascending, stably; an unmarried
// player's list keeps the server's order.
void sortFriends(google::protobuf::RepeatedPtrField<DataContract::UserInfo>& friends, uint64_t spouseId);

// The dating rows: indices into the candidates (mode 6: every one) or
// into the friends (mode 7: those without a partner and of the other
// gender than the hero), stably by hero level, highest first.
std::vector<int> datingRows(int mode, const DataContract::FriendListMsg& friends,
                            const DataContract::PlayerListMsg& candidates, bool heroFemale);

// The friend rows whose gift waits, in table order.
std::vector<int> giftRows(const DataContract::FriendListMsg& friends);

// One receive-all: one call per waiting gift, counted as each reply (or
// its time-out) comes in, in any order. Only the gifts that succeeded are
// credited; the total is announced once, when the last answer is in.
class ReceiveAllTally {
public:
  explicit ReceiveAllTally(size_t calls) : m_calls(calls) {}
  enum Outcome { kReceived, kAlreadyTaken, kFailed };
  // True when this was the last answer outstanding.
  bool answer(Outcome outcome);
  size_t received() const { return m_received; }
  bool done() const { return m_answered >= m_calls; }
  // The action points the received gifts bring, `perGift` each.
  int64_t credit(int64_t perGift) const { return static_cast<int64_t>(m_received) * perGift; }

private:
  size_t m_calls;
  size_t m_answered = 0;
  size_t m_received = 0;
};

// The buttons of a row.
struct RowButton {
  bool shown = false;
  bool enabled = true;
  bool gray = false;  // drawn with the grey shader
  const char* normal = nullptr;
  const char* selected = nullptr;
  const char* disabled = nullptr;
};
struct RowButtons {
  RowButton left, middle, right;
};
// The friend rows' buttons (list 1) read the card's gift halves; the
// dating candidates' add button reads whether the row may still be asked
// (`enabledBit`); enemy rows read their entry (null: none).
RowButtons rowButtons(int list, int datingMode, const DataContract::UserInfo& row, bool enabledBit,
                      const DataContract::RevengeInfo* enemy);
