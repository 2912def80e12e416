// The new-message state against the loopback server: mail and friend
// requests fetched, blacklisted senders filtered out (mail deleted in one
// call, requests refused), the unread count behind the mailbox dot and the
// hub's badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AchievementService.h"
#include "CNewUserInfo.h"
#include "CueTestSupport.h"
#include "GameCues.h"
#include "GameResponder.h"
#include "InstalledService.h"
#include "LoginScreens.h"
#include "PlayTestSupport.h"
#include "SocialService.h"
#include "text/Label.h"

namespace {

struct Mail {
  uint64_t id;
  const char* sender;
  uint32_t readed;
  DataContract::MailType tag = DataContract::MT_NORMAL;
};

class NewUserInfoTest : public ::testing::Test {
protected:
  NewUserInfoTest() {
    CNewUserInfo::safeRelease();
    socialService().invitationList().Clear();
    GameService* game = w.server.GamePeer(0);
    game->Answer("RecieveMail", [this] {
      asked.push_back("RecieveMail");
      DataContract::MailListMsg reply = mailReply;
      FillRequiredDefaults(reply);
      return reply;
    });
    game->Answer("ProcessMail", [this](const DataContract::__RPC_Game_ProcessMail_ARG_MailOperations_list__& a) {
      asked.push_back("ProcessMail");
      processed.push_back(a.list());
      return DataContract::ERR_OK;
    });
    game->Answer("GetFriendRequestList", [this] {
      asked.push_back("GetFriendRequestList");
      DataContract::FriendListMsg reply = requestReply;
      FillRequiredDefaults(reply);  // the records' required fields
      return reply;
    });
    game->Answer(
        "AcceptFriendRequest",
        [this](const DataContract::__RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__& a) {
          asked.push_back("AcceptFriendRequest " + std::to_string(a.uuid()) + " " + std::to_string(a.accept()));
          return DataContract::ERR_OK;
        });
    game->Answer("GetInviteeInfo", [this] {
      asked.push_back("GetInviteeInfo");
      DataContract::InviteeInfoMsg reply;
      reply.set_error(DataContract::ERR_OK);
      return reply;
    });
  }
  ~NewUserInfoTest() override {
    CNewUserInfo::safeRelease();
    socialService().invitationList().Clear();
  }

  void blacklist(const char* name) {
    DataContract::UserInfo user;
    user.mutable_heroinfo()->set_name(name);
    w.global.m_state.blackList.push_back(user);
  }
  void mails(const std::vector<Mail>& list) {
    mailReply.Clear();
    mailReply.set_error(DataContract::ERR_OK);
    mailReply.mutable_mails()->set_lastsysmailid(0);
    for (const Mail& m : list) {
      DataContract::Email* e = mailReply.mutable_mails()->add_mails();
      e->set_id(m.id);
      e->set_sendername(m.sender);
      e->set_readed(m.readed);
      e->set_tag(m.tag);
    }
  }
  // Sends one mail fetch and waits for it and any calls it makes.
  void fetchMail(size_t replies) {
    const size_t before = w.replies.size();
    CNewUserInfo::GetInstance()->ReceiveNewMail();
    ASSERT_TRUE(w.answered(before + replies));
  }
  // A mailbox pane item with its dot and count label.
  engine::Node* mailPane() {
    engine::Node* item = engine::Node::create();
    engine::Node* dot = engine::Node::create();
    dot->addChild(engine::LabelTTF::create("", "Arial", 20), 0, CNewUserInfo::kCountTag);
    item->addChild(dot, 0, CNewUserInfo::kDotTag);
    return item;
  }
  static std::string paneCount(engine::Node* item) {
    auto* label = dynamic_cast<engine::LabelTTF*>(
        item->getChildByTag(CNewUserInfo::kDotTag)->getChildByTag(CNewUserInfo::kCountTag));
    return label->getString();
  }
  std::vector<std::string> hubBadges() const {
    std::vector<std::string> out;
    for (const std::string& call : screenCalls())
      if (call.rfind("GameMainLayer::refreshMailRedTip", 0) == 0) out.push_back(call);
    return out;
  }
  // The first call makes the state and its three fetches.
  void create() {
    CNewUserInfo::GetInstance();
    ASSERT_TRUE(w.answered(3));
    asked.clear();
    w.replies.clear();
  }

  playtest::PlayServer w;
  coretest::CueCounts cues;
  DataContract::MailListMsg mailReply;
  DataContract::FriendListMsg requestReply;
  std::vector<std::string> asked;
  std::vector<DataContract::MailOperations> processed;
};

TEST_F(NewUserInfoTest, FirstUseFetchesMailThenFriendRequestsThenTheInvitationPrize) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  CNewUserInfo* info = CNewUserInfo::GetInstance();
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(asked, (std::vector<std::string>{"RecieveMail", "GetFriendRequestList", "GetInviteeInfo"}));
  EXPECT_EQ(CNewUserInfo::GetInstance(), info);  // made once

  // Only the prompt types 0 and 1 fetch; 2 marks an achievement; others
  // do nothing.
  asked.clear();
  info->ReceiveNewMessage(5);
  info->ReceiveNewMessage(2);
  EXPECT_TRUE(info->m_bAchievementPending);
  info->ReceiveNewMessage(0);
  ASSERT_TRUE(w.answered(4));
  EXPECT_EQ(asked, std::vector<std::string>{"GetFriendRequestList"});
}

TEST_F(NewUserInfoTest, BlacklistedMailIsDeletedInOneCallAndNeverReachesTheMailbox) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  create();
  blacklist("Troll");
  mails({{11, "Troll", 0}, {12, "Friend", 0}, {13, "Troll", 1}, {14, "Wife", 1, DataContract::MT_PROPOSE_ACCEPTED}});
  w.global.m_state.netMask = 0;
  fetchMail(2);

  ASSERT_EQ(processed.size(), 1u);
  ASSERT_EQ(processed[0].ops_size(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(processed[0].ops(i).op(), DataContract::Delete);
  EXPECT_EQ(processed[0].ops(0).id(), 11u);
  EXPECT_EQ(processed[0].ops(1).id(), 13u);
  const DataContract::MailBox& box = w.global.m_mailBox;
  ASSERT_EQ(box.mails_size(), 2);
  EXPECT_EQ(box.mails(0).id(), 12u);
  EXPECT_EQ(box.mails(1).id(), 14u);
  // The accepted proposal makes the user info stale.
  EXPECT_NE(w.global.m_state.netMask & (1u << DataContract::MASK_USER_INFO), 0u);
  // Only the friend's mail counts as unread.
  EXPECT_EQ(CNewUserInfo::GetInstance()->m_nUnreadMail, 1);

  // Without blacklisted mail no deletion is sent.
  mails({{15, "Friend", 0}});
  fetchMail(1);
  EXPECT_EQ(processed.size(), 1u);
}

// The mailbox pane keeps the unread count of the latest fetch, so its dot
// goes when every mail is read; the hub's badge follows each fetch; the cue
// carries the full count while the shown count stops at 99.
TEST_F(NewUserInfoTest, UnreadCountFollowsEachFetchAndShowsAtMost99) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  w.driver.director()->replaceScene(GameMainLayer::scene());
  w.driver.frame();
  create();
  // The hub asks for its own data (its mail too) as it enters: let the
  // rest of those replies in, so that each fetch below waits for its own.
  ASSERT_TRUE(w.settled());
  w.replies.clear();
  screenCalls().clear();
  CNewUserInfo* info = CNewUserInfo::GetInstance();
  engine::Node* pane = mailPane();
  engine::Node* dot = pane->getChildByTag(CNewUserInfo::kDotTag);

  mails({{1, "a", 0}, {2, "b", 0}, {3, "c", 0}, {4, "d", 1}});
  fetchMail(1);
  EXPECT_EQ(info->m_nUnreadMail, 3);
  info->RefreshMenuUI(CNewUserInfo::kPaneMailbox, pane);
  EXPECT_TRUE(dot->isVisible());
  EXPECT_EQ(paneCount(pane), "3");
  EXPECT_EQ(cues.CensusCueNum(502, -1), 3);

  mails({{1, "a", 1}, {2, "b", 1}});
  fetchMail(1);
  EXPECT_EQ(info->m_nUnreadMail, 0);
  info->RefreshMenuUI(CNewUserInfo::kPaneMailbox, pane);
  EXPECT_FALSE(dot->isVisible());

  std::vector<Mail> many;
  for (uint64_t id = 1; id <= 150; ++id) many.push_back({id, "fan", 0});
  mails(many);
  fetchMail(1);
  EXPECT_EQ(info->m_nUnreadMail, 99);
  info->RefreshMenuUI(CNewUserInfo::kPaneMailbox, pane);
  EXPECT_EQ(paneCount(pane), "99");
  EXPECT_EQ(cues.CensusCueNum(502, -1), 150);
  EXPECT_EQ(hubBadges(),
            (std::vector<std::string>{"GameMainLayer::refreshMailRedTip 3", "GameMainLayer::refreshMailRedTip 0",
                                      "GameMainLayer::refreshMailRedTip 99"}));

  // An error reply changes nothing.
  mailReply.set_error(DataContract::ERR_UNKNOWN);
  fetchMail(1);
  EXPECT_EQ(info->m_nUnreadMail, 99);
  EXPECT_EQ(w.global.m_mailBox.mails_size(), 150);
}

TEST_F(NewUserInfoTest, AReplyAfterLogoutStoresNothing) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  create();
  mails({{1, "a", 0}});
  CNewUserInfo::GetInstance()->ReceiveNewMail();
  CNewUserInfo::safeRelease();
  ASSERT_TRUE(w.answered(1));
  // The reply did not bring the state back.
  EXPECT_EQ(w.global.m_mailBox.mails_size(), 1);
  EXPECT_EQ(asked, std::vector<std::string>{"RecieveMail"});
}

TEST_F(NewUserInfoTest, BlacklistedFriendRequestsAreRefusedAndNeverListed) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  create();
  blacklist("Troll");
  auto request = [&](uint64_t id, const char* name) {
    DataContract::UserInfo* u = requestReply.add_info();
    u->mutable_heroinfo()->set_id(id);
    u->mutable_heroinfo()->set_name(name);
  };
  request(7000000000001ull, "Troll");
  request(42, "Ann");
  request(43, "Bob");
  CNewUserInfo::GetInstance()->ReceiveNewFriendInvitation();
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(asked, (std::vector<std::string>{"GetFriendRequestList", "AcceptFriendRequest 7000000000001 0"}));
  const DataContract::FriendListMsg& list = socialService().invitationList();
  ASSERT_EQ(list.info_size(), 2);
  EXPECT_EQ(list.info(0).heroinfo().name(), "Ann");
  EXPECT_EQ(list.info(1).heroinfo().name(), "Bob");
  EXPECT_EQ(cues.CensusCueNum(503, -1), 2);

  // An error empties the list and is shown.
  requestReply.set_error(DataContract::ERR_UNKNOWN);
  CNewUserInfo::GetInstance()->ReceiveNewFriendInvitation();
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(list.info_size(), 0);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});
}

TEST_F(NewUserInfoTest, AchievementAndSocialPanesShowTheirOwnState) {
  requestReply.set_error(DataContract::ERR_OK);
  mails({});
  create();
  CNewUserInfo* info = CNewUserInfo::GetInstance();
  engine::Node* pane = mailPane();
  engine::Node* dot = pane->getChildByTag(CNewUserInfo::kDotTag);
  // The achievements' count of rewards ready to take, as the activities
  // would answer it.
  struct Rewards : AchievementService {
    int count = 0;
    int canReceiveRewardCount() const override { return count; }
  } rewards;
  Rewards* ach = &rewards;
  AchievementService* installed = InstalledService<AchievementService>::install(ach);
  struct {
    bool pending;
    int rewards;
    bool shown;
  } rows[] = {{false, 0, false}, {true, 0, true}, {false, 2, true}};
  for (const auto& r : rows) {
    info->m_bAchievementPending = r.pending;
    ach->count = r.rewards;
    info->RefreshMenuUI(CNewUserInfo::kPaneAchievement, pane);
    EXPECT_EQ(dot->isVisible(), r.shown) << r.pending << " " << r.rewards;
  }
  // Building the achievement scene clears the pending flag.
  info->m_bAchievementPending = true;
  ach->count = 0;
  EXPECT_FALSE(info->RefreshAchievementData());
  EXPECT_FALSE(info->m_bAchievementPending);
  InstalledService<AchievementService>::install(installed);

  info->m_nUnreadMail = 0;
  info->RefreshMenuUI(CNewUserInfo::kPaneSocial, pane);
  EXPECT_FALSE(dot->isVisible());
  info->m_nUnreadMail = 2;
  info->RefreshMenuUI(CNewUserInfo::kPaneSocial, pane);
  EXPECT_TRUE(dot->isVisible());
}

}  // namespace
