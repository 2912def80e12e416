// The loopback server's social world: mail operations act on the box as a
// whole batch, a proposal answered leaves it, the love tree ripens and its
// gifts are picked from one's own side, and the invitation rules.
#include "FixtureSocial.h"

#include "FixtureWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace DataContract;

namespace {

using Taken = std::vector<std::pair<std::int32_t, std::uint32_t>>;

// The operations keep the list's order, so a test can put a valid one ahead of one that must sink
// the batch.
MailOperations Ops(std::vector<std::pair<MailOperationType, std::uint64_t>> list) {
  MailOperations ops;
  for (const auto& [op, id] : list) {
    MailOperationItem* item = ops.add_ops();
    item->set_op(op);
    item->set_id(id);
  }
  return ops;
}

// The steps share one box and build on each other: what one batch empties or removes stays so for
// the checks after it.
TEST(FixtureSocial, MailOperationsActOnTheBoxOrRefuseTheWholeBatch) {
  FixtureSocial s;
  const MailListMsg box = s.MailReply(1000);
  ASSERT_EQ(box.mails().mails_size(), 3);
  // Fern's mail comes first and lasts five days from the moment asked for: 1000 + 432000 = 433000.
  EXPECT_EQ(box.mails().mails(0).expiretime(), 1000 + 5 * 86400);
  EXPECT_TRUE(box.IsInitialized());
  Taken taken;
  // No mail has the id 99. The Open ahead of it is valid by itself, so the mail still being unread
  // shows that ids are checked before anything is changed.
  EXPECT_EQ(s.ProcessMail(Ops({{Open, FixtureSocial::kFernMailId}, {Delete, 99}}), taken), ERR_INVALID_MESSAGE);
  EXPECT_EQ(s.mails[0].readed(), 0u);
  EXPECT_EQ(s.ProcessMail(Ops({{Open, FixtureSocial::kFernMailId}, {GetAttach, FixtureSocial::kFernMailId}}), taken),
            ERR_OK);
  EXPECT_EQ(s.mails[0].readed(), 1u);
  EXPECT_EQ(taken, (Taken{{FixtureSocial::kKettle, 2}}));
  EXPECT_EQ(s.mails[0].attachments().objects_size(), 0);
  // Removing a mail shifts the ones behind it, so two deletions in one batch show that the second
  // id is still found after the first removal.
  EXPECT_EQ(s.ProcessMail(Ops({{Delete, FixtureSocial::kFernMailId}, {Delete, FixtureSocial::kSystemMailId}}), taken),
            ERR_OK);
  ASSERT_EQ(s.mails.size(), 1u);
  EXPECT_EQ(s.mails[0].id(), FixtureSocial::kProposalMailId);

  EXPECT_EQ(s.SendMail("Nobody", "t", "c", false), ERR_USR_NOT_EXIST);
  // The last argument is the caller's word that the name is known, so this refusal comes from the
  // empty title alone.
  EXPECT_EQ(s.SendMail("Fern", "", "c", true), ERR_INVALID_MESSAGE);
  EXPECT_EQ(s.SendMail("Fern", "t", "c", true), ERR_OK);
  EXPECT_EQ(s.sentMails, std::vector<std::string>{"Fern|t|c"});
}

TEST(FixtureSocial, AnAcceptedProposalNamesThePartnerAndHandsOverTheRing) {
  FixtureSocial s;
  std::uint64_t partner = 0;
  Taken taken;
  // Fern's mail has a kettle attached but is no proposal. The ring being alone in `taken` further
  // down shows that this refusal handed nothing over.
  EXPECT_EQ(s.AnswerProposal(FixtureSocial::kFernMailId, true, partner, taken), ERR_INVALID_MESSAGE);
  EXPECT_EQ(s.AnswerProposal(FixtureSocial::kProposalMailId, true, partner, taken), ERR_OK);
  EXPECT_EQ(partner, FixtureSocial::kOskarId);
  EXPECT_EQ(taken, (Taken{{FixtureSocial::kRing, 1}}));
  EXPECT_EQ(s.mails.size(), 2u);
  // The first answer removed the mail, so a second one, even a refusal, finds no proposal.
  EXPECT_EQ(s.AnswerProposal(FixtureSocial::kProposalMailId, false, partner, taken), ERR_INVALID_MESSAGE);
}

TEST(FixtureSocial, TheTreeRipensIntoOneGiftASideAndEachSidePicksItsOwn) {
  FixtureSocial s;
  EXPECT_EQ(s.LoveTreeReply(false).error(), ERR_MARRY_SINGLE);
  EXPECT_TRUE(s.LoveTreeReply(true).IsInitialized());
  // One call ripens the tree, so a new one must start at nine of its ten waterings. Progress goes
  // back to 0 while the intimacy keeps its count of 10.
  const LoveTreeDataMsg ripe = s.Water(true);  // the last watering before ripening
  EXPECT_EQ(ripe.data().waterprogress(), 0);
  EXPECT_EQ(ripe.data().husbandintimacy(), 10);
  ASSERT_EQ(ripe.data().giftdata_size(), 2);
  // Slot 3 does hold a gift here, so the error can only come from the side. Slot 1 is on the
  // husband's side but empty, which gives the other error.
  EXPECT_EQ(s.PickGift(3, true).error(), ERR_ARGUMNET_ERROR);  // the wife's side
  EXPECT_EQ(s.PickGift(1, true).error(), ERR_ITEM_DO_NOT_EXIST);
  const ItemRecievedMsg got = s.PickGift(0, true);
  ASSERT_EQ(got.error(), ERR_OK);
  EXPECT_EQ(got.items_size(), 1);
  EXPECT_EQ(s.PickGift(0, true).error(), ERR_ITEM_DO_NOT_EXIST);
  EXPECT_EQ(s.PickGift(3, false).items_size(), 2);  // advanced
  EXPECT_EQ(s.loveTree.giftdata_size(), 0);
}

TEST(FixtureSocial, AnInviterIsNamedOnceAndAGiftTakenOnceWhenEarned) {
  FixtureSocial s;
  EXPECT_EQ(s.Invite(42, 1001), ERR_USR_NOT_EXIST);
  EXPECT_EQ(s.Invite(1001, 1001), ERR_USR_NOT_EXIST);
  EXPECT_EQ(s.Invite(FixtureSocial::kInviterId, 1001), ERR_OK);
  EXPECT_EQ(s.Invite(FixtureSocial::kInviterId, 1001), ERR_ALREADY_INVITEE);
  Taken taken;
  // Gift 1 wants three invitees of level 20, and the list holds just two invitees.
  EXPECT_EQ(s.TakeInviteGift(1, taken).error(), ERR_STAGE_NOT_COMPLETED);  // one of the two is level 20
  EXPECT_EQ(s.TakeInviteGift(7, taken).error(), ERR_ARGUMNET_ERROR);
  const InviteeInfoMsg first = s.TakeInviteGift(0, taken);
  EXPECT_EQ(first.error(), ERR_OK);
  // Gift 0 sets bit 0, so the state reads 1. The refused calls before it must have left both the
  // state and `taken` alone.
  EXPECT_EQ(first.invitee().state(), 1u);
  EXPECT_EQ(taken, (Taken{{2, 50}}));
  EXPECT_EQ(s.TakeInviteGift(0, taken).error(), ERR_AWARD_HAS_TAKEN);
  const GeoNearPlayerList near = s.NearbyList(100000);
  ASSERT_EQ(near.gplist_size(), 2);
  EXPECT_TRUE(near.IsInitialized());
  EXPECT_EQ(near.gplist(0).geoplayer().lasttime(), 100000 - 180);
  EXPECT_FALSE(near.gplist(1).has_userinfo());
}

TEST(FixtureSocial, MarriageProposalsAndKettlesActOnThePlayersWorld) {
  FixtureWorld world;
  // This reference points into the friends vector, so it holds only while no friend is added or
  // removed; the calls below edit the cards in place.
  UserInfo& oskar = world.friends.at(1);
  ASSERT_EQ(oskar.heroinfo().id(), FixtureSocial::kOskarId);
  EXPECT_EQ(ProposeTo(world, 9, 8201), ERR_USR_NOT_EXIST);
  EXPECT_EQ(ProposeTo(world, FixtureSocial::kOskarId, 8201), ERR_OK);
  // A proposal alone marries nobody, so the hero still counts as single here.
  EXPECT_EQ(DivorcePlayer(world), ERR_MARRY_SINGLE);
  MarryPlayer(world, FixtureSocial::kOskarId);
  EXPECT_EQ(world.user.heroinfo().partner(), FixtureSocial::kOskarId);
  EXPECT_EQ(oskar.heroinfo().partner(), FixtureWorld::kHeroId);
  EXPECT_EQ(ProposeTo(world, FixtureSocial::kOskarId, 8201), ERR_MARRY_NOT_SINGLE);
  EXPECT_EQ(DivorcePlayer(world), ERR_OK);
  EXPECT_FALSE(world.user.heroinfo().has_partner());
  EXPECT_FALSE(oskar.heroinfo().has_partner());

  EXPECT_FALSE(TakeFromBag(world, FixtureSocial::kKettle, 1));
  world.Give(FixtureSocial::kKettle, 2);
  // Asking for three of two must leave both in the bag, or the next call could not take them.
  EXPECT_FALSE(TakeFromBag(world, FixtureSocial::kKettle, 3));
  EXPECT_TRUE(TakeFromBag(world, FixtureSocial::kKettle, 2));
  EXPECT_FALSE(TakeFromBag(world, FixtureSocial::kKettle, 1));

  EXPECT_TRUE(KnownPlayerName(world, "Oskar"));
  EXPECT_TRUE(KnownPlayerName(world, "Rowan"));  // nearby
  EXPECT_TRUE(KnownPlayerName(world, "GM001"));
  EXPECT_FALSE(KnownPlayerName(world, "Nobody"));
  // Names by id, as a nearby player's spouse is shown.
  const std::pair<std::uint64_t, const char*> names[] = {
      {FixtureWorld::kHeroId, "Loopback"}, {1101, "Fern"}, {FixtureSocial::kNearbyId, "Rowan"}};
  for (const auto& [id, name] : names) {
    const PlayerNameMsg reply = PlayerNameById(world, id);
    EXPECT_EQ(reply.error(), ERR_OK) << id;
    EXPECT_EQ(reply.name(), name);
  }
  EXPECT_EQ(PlayerNameById(world, 9).error(), ERR_USR_NOT_EXIST);

  FriendListMsg friends;
  // The first row has a login time and keeps it. The second is stamped by its place in the list,
  // two times ten minutes back: 10000 - 1200 = 8800.
  friends.add_info()->set_lastlogintime(5);
  friends.add_info();
  StampLastLogin(friends, 10000);
  EXPECT_EQ(friends.info(0).lastlogintime(), 5u);
  EXPECT_EQ(friends.info(1).lastlogintime(), 10000u - 1200);
}

}  // namespace
