// The accepted proposal's couple against the loopback server: a partner
// among the friends is drawn from the friend list without a call; another
// is asked from the server, drawn from its answer on the side his card's
// gender gives, and a refusal leaves the frame alone with the error's hint.
#include "ProposeAnimNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "GameService.h"
#include "PlayTestSupport.h"
#include "SocialLayer.h"

namespace {

DataContract::UserInfo card(uint64_t id, uint32_t avatar) {
  DataContract::UserInfo u;
  DataContract::CreatureBaseInfo& c = *u.mutable_heroinfo();
  c.set_id(id);
  c.set_name("Partner");
  c.set_avatarid(avatar);
  c.set_level(10);
  c.set_position(0);
  return u;
}

TEST(ProposeAnimReply, ThePartnerIsDrawnFromTheFriendsOrFromTheServersAnswer) {
  const struct Case {
    const char* name;
    bool friendOf;  // the partner is on the friend list (avatar 3)
    uint32_t heroAvatar;
    DataContract::ErrorCodes answer;
    size_t asked;
    bool couple;
    int first, second;  // the figures' characters
  } cases[] = {
      {"a friend: drawn without asking", true, 2, DataContract::ERR_OK, 0, true, 2, 3},
      {"asked, a husband's couple", false, 2, DataContract::ERR_OK, 1, true, 2, 5},
      {"asked, a wife's couple: the partner first", false, 1, DataContract::ERR_OK, 1, true, 5, 1},
      {"asked and refused: the frame alone", false, 2, DataContract::ERR_USR_NOT_EXIST, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playtest::PlayServer w;
    w.play.m_userInfo.mutable_heroinfo()->set_avatarid(c.heroAvatar);
    SocialLayer::s_obFriendList.Clear();
    if (c.friendOf) *SocialLayer::s_obFriendList.add_info() = card(1101, 3);
    std::vector<uint64_t> asked;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer(
        "GetUserDetailInfo", [&asked, answer](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& a) {
          asked.push_back(a.uuid());
          DataContract::UserInfoMsg reply;
          reply.set_error(answer);
          if (answer == DataContract::ERR_OK) *reply.mutable_info() = card(a.uuid(), 5);
          return reply;
        });
    ProposeAnimNode* anim = ProposeAnimNode::create(ProposeAnimNode::ANIM_SUCCESS, 1101);
    ASSERT_NE(anim, nullptr);
    w.scene->addChild(anim, 100);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(asked, std::vector<uint64_t>(c.asked, 1101));
    EXPECT_EQ(anim->couple() != nullptr, c.couple);
    EXPECT_EQ(anim->bubble() != nullptr, c.couple);
    EXPECT_EQ(anim->firstFigure(), c.first);
    EXPECT_EQ(anim->secondFigure(), c.second);
    EXPECT_EQ(w.hints, c.answer == DataContract::ERR_OK ? std::vector<int>{} : std::vector<int>{c.answer});
    SocialLayer::s_obFriendList.Clear();
  }
}

}  // namespace
