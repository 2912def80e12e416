/*
 * Fetches friend requests, mail and the invitation prize, filters blacklisted players out and
 * keeps the state behind the menu's red dots. Requests go out through the game-server proxy, and
 * the static On handlers store the answers in the social service, the global mailbox or the
 * instance. A handler may run after safeRelease, so OnMail, the one that writes to the instance,
 * checks it for null first. RefreshMenuUI draws from the stored counts and flags, so it must be
 * called again for a change to show.
 */
#include "CNewUserInfo.h"

#include <algorithm>
#include <string>

#include "AchievementService.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "GameCues.h"
#include "Global.h"
#include "HintBox.h"
#include "LoginScreens.h"
#include "MyServerProxy.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "SocialService.h"
#include "Sound.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

constexpr int kMailCue = 502;
constexpr int kFriendRequestCue = 503;
constexpr int kNewMailSound = 9;
constexpr int kInviteErrorText = 6149;
constexpr int kHubTag = 2;

// Does nothing while no error hook is installed.
void showError(int code) {
  Global* global = Global::sharedGlobal();
  if (global->showErrorHint) global->showErrorHint(code);
}

// Null when no scene is running or its child with this tag is not the hub. OnMail then skips the
// badge but still stores the mail and the count.
GameMainLayer* runningHub() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  return scene ? dynamic_cast<GameMainLayer*>(scene->getChildByTag(kHubTag)) : nullptr;
}

// The label may be either kind of text node; a null or any other node is left alone, since both
// casts give null.
void setLabelText(engine::Node* label, const std::string& text) {
  if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
    ttf->setString(text.c_str());
  else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label))
    bm->setString(text.c_str());
}

}  // namespace

CNewUserInfo* CNewUserInfo::s_pInstance = nullptr;

CNewUserInfo* CNewUserInfo::GetInstance() {
  if (!s_pInstance) {
    s_pInstance = new CNewUserInfo();
    s_pInstance->ReceiveNewMail();
    s_pInstance->ReceiveNewFriendInvitation();
    s_pInstance->ReceiveInvitePrize();
  }
  return s_pInstance;
}

void CNewUserInfo::safeRelease() {
  delete s_pInstance;
  // Cleared so that late replies see the instance is gone and the next GetInstance builds a new
  // one, which fetches everything again.
  s_pInstance = nullptr;
}

// Only the achievement prompt takes effect here; for the other two the state changes when the
// reply arrives.
void CNewUserInfo::ReceiveNewMessage(int promptType) {
  switch (promptType) {
    case PROMPT_FRIEND_INVITATION: ReceiveNewFriendInvitation(); return;
    case PROMPT_MAIL: ReceiveNewMail(); return;
    case PROMPT_ACHIEVEMENT: m_bAchievementPending = true; return;
    default: return;
  }
}

void CNewUserInfo::ReceiveNewFriendInvitation() {
  if (MyServerProxy* proxy = Global::serverProxy()) proxy->GetFriendRequestList(0, &CNewUserInfo::OnFriendRequests, {});
}

void CNewUserInfo::ReceiveNewMail() {
  if (MyServerProxy* proxy = Global::serverProxy()) proxy->RecieveMail(0, &CNewUserInfo::OnMail, {});
}

void CNewUserInfo::ReceiveInvitePrize() {
  if (MyServerProxy* proxy = Global::serverProxy()) proxy->GetInviteeInfo(0, &CNewUserInfo::OnInvitee, {});
}

void CNewUserInfo::OnFriendRequests(const DataContract::FriendListMsg& reply) {
  // A reference to the social service's own list, so clearing and adding below change it directly.
  DataContract::FriendListMsg& invitations = socialService().invitationList();
  invitations.Clear();
  // Checked here: every answer, an error too, empties the invitations first.
  if (reply.error() != DataContract::ERR_OK) {
    showError(reply.error());
    return;
  }
  for (const DataContract::UserInfo& request : reply.info()) {
    if (filterBlacklist(request.heroinfo().name())) {
      // Refused at once; the answer is not needed.
      if (MyServerProxy* proxy = Global::serverProxy())
        proxy->AcceptFriendRequest(request.heroinfo().id(), 0, [](const DataContract::ErrorCodes&) {}, {});
      continue;
    }
    *invitations.add_info() = request;
  }
  // Counts only the requests that were kept: with Troll blacklisted, requests from Troll, Ann and
  // Bob give one refusal and a cue of 2. If none is kept, no cue is pushed.
  if (invitations.info_size() > 0) gameCues().PushCue(false, kFriendRequestCue, invitations.info_size(), -1, true);
}

void CNewUserInfo::OnMail(const DataContract::MailListMsg& reply) {
  // Silent: a failed background fetch leaves the mail as it was.
  if (reply.error() != DataContract::ERR_OK) return;
  Global* global = Global::sharedGlobal();
  DataContract::MailBox& mailbox = global->m_mailBox;
  // The mailbox is rebuilt from each good reply, not merged, so mail missing from the reply
  // disappears here too.
  mailbox.Clear();
  DataContract::MailOperations deletions;
  for (const DataContract::Email& mail : reply.mails().mails()) {
    // Read and unread mail from a blacklisted sender is dropped alike. The continue keeps it out
    // of the mailbox, and so out of the unread count below.
    if (filterBlacklist(mail.sendername())) {
      DataContract::MailOperationItem* op = deletions.add_ops();
      op->set_op(DataContract::Delete);
      op->set_id(mail.id());
      continue;
    }
    if (mail.tag() == DataContract::MT_PROPOSE_ACCEPTED) global->resetNetMask(DataContract::MASK_USER_INFO);
    *mailbox.add_mails() = mail;
  }
  // All of a fetch's blacklisted mail goes in one call.
  if (deletions.ops_size() > 0) {
    // Without a proxy no deletion is sent, but the mailbox has already been filtered.
    if (MyServerProxy* proxy = Global::serverProxy())
      proxy->ProcessMail(deletions, [](const DataContract::ErrorCodes&) {}, {});
  }

  int unread = 0;
  for (const DataContract::Email& mail : mailbox.mails())
    if (mail.readed() == 0) ++unread;
  // The count is stored even when it is 0, so the mailbox dot goes once
  // every mail has been read.
  if (s_pInstance) s_pInstance->m_nUnreadMail = std::min(unread, kMaxShownMail);
  GameMainLayer* hub = runningHub();
  // With nothing unread the hub's badge is set to 0, and neither sound nor cue follows.
  if (unread == 0) {
    if (hub) hub->refreshMailRedTip(0);
    return;
  }
  playSoundEffect(kNewMailSound);
  // The cue gets the full count and the badge the capped one: 150 unread mails give a cue of 150
  // and a badge of 99.
  gameCues().PushCue(false, kMailCue, unread, -1, true);
  if (hub) hub->refreshMailRedTip(std::min(unread, kMaxShownMail));
}

void CNewUserInfo::OnInvitee(const DataContract::InviteeInfoMsg& reply) {
  // Any error shows the one invitation text, not the error's own.
  if (reply.error() != DataContract::ERR_OK) {
    Global* global = Global::sharedGlobal();
    HintBox::show(global->dictionary ? global->dictionary(kInviteErrorText) : std::string(), false, false);
    return;
  }
  // Reached only by a good reply, so an error leaves the earlier invite information in place.
  socialService().setInviteInfo(reply.invitee());
}

void CNewUserInfo::RefreshMenuUI(int paneTag, engine::Node* item) {
  if (!item) return;
  engine::Node* dot = item->getChildByTag(kDotTag);
  if (!dot) return;
  switch (paneTag) {
    case kPaneAchievement:
      // Recomputed at each draw, so the dot follows rewards that were gained or taken since the
      // last one. Either flag is enough: nothing pending but 2 rewards ready still shows it.
      m_bAchievementReward = achievementService().canReceiveRewardCount() > 0;
      dot->setVisible(m_bAchievementPending || m_bAchievementReward);
      return;
    case kPaneSocial: dot->setVisible(m_nFriendRequests > 0 || m_nUnreadMail > 0); return;
    case kPaneMailbox:
      if (m_nUnreadMail >= 1) {
        dot->setVisible(true);
        // Capped again because m_nUnreadMail is public and may be set without passing through
        // OnMail. A dot without a count label is still shown, just without a number.
        setLabelText(dot->getChildByTag(kCountTag), std::to_string(std::min(m_nUnreadMail, kMaxShownMail)));
      } else {
        dot->setVisible(false);
      }
      return;
    default: return;
  }
}

// Changes only the flags and touches no node; the dot follows at the next RefreshMenuUI.
bool CNewUserInfo::RefreshAchievementData() {
  m_bAchievementPending = false;
  m_bAchievementReward = achievementService().canReceiveRewardCount() > 0;
  return m_bAchievementReward;
}
