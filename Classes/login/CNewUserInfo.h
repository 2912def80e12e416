// The new-message state: what the player received while playing (friend
// requests, mail, the invitation prize), the counters behind the red dots of
// the achievement (113), social (121) and mailbox (107) menu panes, and the
// filter that drops whatever comes from blacklisted players.
//
// A process-wide object made on first use (the hub's first entry) and
// deleted at logout (safeRelease). Its reply handlers hold no pointer to it:
// they look the instance up when they run and store nothing once it is gone;
// the mail reply finds the hub through the running scene. Requests go
// through Global::sharedGlobal()'s game-server proxy and are skipped without
// one. Game thread only.
#pragma once

namespace DataContract {
class FriendListMsg;
class MailListMsg;
class InviteeInfoMsg;
}  // namespace DataContract

namespace engine {
class Node;
}

class CNewUserInfo {
public:
  enum PROMPT_TYPE { PROMPT_FRIEND_INVITATION = 0, PROMPT_MAIL = 1, PROMPT_ACHIEVEMENT = 2 };
  // Menu pane tags whose red dots are drawn here.
  static constexpr int kPaneAchievement = 113;
  static constexpr int kPaneSocial = 121;
  static constexpr int kPaneMailbox = 107;
  // A pane's red dot is its child with this tag; the mailbox dot's count
  // label is the dot's child with kCountTag.
  static constexpr int kDotTag = 20010;
  static constexpr int kCountTag = 20011;
  // The most unread mails a count shows.
  static constexpr int kMaxShownMail = 99;

  // The first call creates the state and fetches mail, friend requests and
  // the invitation prize, in this order.
  static CNewUserInfo* GetInstance();
  static void safeRelease();

  // 0 fetches the friend requests, 1 the mail, 2 marks an achievement
  // pending; other values do nothing.
  void ReceiveNewMessage(int promptType);
  void ReceiveNewFriendInvitation();
  void ReceiveNewMail();
  void ReceiveInvitePrize();
  // Draws the red dot of a pane's menu item; nothing for a null item, one
  // without a dot or another pane.
  void RefreshMenuUI(int paneTag, engine::Node* item);
  // The achievement scene was built: the pending flag clears and the reward
  // flag is recomputed and returned.
  bool RefreshAchievementData();
  // The achievement scene was left.
  void ReceiveExactAchievementInfo() { m_bAchievementPending = false; }
  bool ThereIsPetCanEvolution() const { return m_bPetCanEvolve; }
  void RefreshPetEvolutionState() { m_bPetCanEvolve = false; }

  // The reply handlers (public for the tests that feed replies directly).
  static void OnFriendRequests(const DataContract::FriendListMsg& reply);
  static void OnMail(const DataContract::MailListMsg& reply);
  static void OnInvitee(const DataContract::InviteeInfoMsg& reply);

  bool m_bPetCanEvolve = false;
  bool m_bAchievementPending = false;
  bool m_bAchievementReward = false;
  int m_nFriendRequests = 0;  // never changed
  // The unread mails of the last mail fetch, at most kMaxShownMail.
  int m_nUnreadMail = 0;

private:
  CNewUserInfo() = default;
  static CNewUserInfo* s_pInstance;
};
