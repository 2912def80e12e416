// The mail screen against the loopback server: the entry that keeps the box
// and deletes the blacklisted senders' mails in one batch, opening marks a
// mail read once, the mail opened after a deletion, taking attachments
// (what each kind and range of object books, an object no table describes
// read back with the server's bag, the settled proposals' pictures),
// answering a proposal (a refusal leaves the box whichever mail is shown by
// then; the couple in their suits), and the writing panel's checks, limits
// and kept texts.
#include "MailLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "BattleService.h"
#include "CueTestSupport.h"
#include "Dialog.h"
#include "FixtureWorld.h"
#include "DictionaryText.h"
#include "HintBox.h"
#include "MailWriteLayer.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "ProposeAnimNode.h"
#include "RecordHelpers.h"
#include "SocialLayer.h"
#include "SocialService.h"
#include "SocialServices.h"
#include "SocialTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using DataContract::Email;

Email mail(uint64_t id, const char* sender, DataContract::MailType tag, int64_t objectId = 0, uint32_t count = 0) {
  Email m;
  m.set_id(id);
  m.set_senderid(id + 1000);
  m.set_sendername(sender);
  m.set_title("title " + std::to_string(id));
  m.set_content("content");
  m.set_tag(tag);
  m.set_readed(0);
  m.set_expiretime(0);
  m.mutable_attachments();
  if (objectId) {
    DataContract::KeyCountPair* o = m.mutable_attachments()->add_objects();
    o->set_objectid(static_cast<int32_t>(objectId));
    o->set_count(count);
  }
  return m;
}

// The item-gained banners on a scene: the plain sprites it holds.
size_t banners(engine::Node* scene) {
  size_t n = 0;
  for (engine::Node* child : scene->getChildren()) n += typeid(*child) == typeid(engine::Sprite);
  return n;
}

std::vector<uint64_t> keptIds(const DataContract::MailBox& box) {
  std::vector<uint64_t> ids;
  for (const Email& m : box.mails()) ids.push_back(m.id());
  return ids;
}

class MailScreenTest : public ::testing::Test {
protected:
  MailScreenTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([](int id) { return id == 2116 ? std::string("Re:") : "#" + std::to_string(id); });
    installSocialServices();
    DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
    hero.set_id(7);
    hero.set_name("Loopback");
    hero.set_avatarid(2);
    SocialLayer::s_obFriendList.Clear();
    SocialLayer::s_obBlackList->clear();
    MailWriteLayer::s_strTitle.clear();
    MailWriteLayer::s_strSendName.clear();
    MailWriteLayer::s_strContent.clear();
    MailWriteLayer::m_eAction = 0;
    received.set_error(DataContract::ERR_OK);
    received.mutable_mails()->set_lastsysmailid(0);
    GameService* game = w.server.GamePeer(0);
    game->Answer("RecieveMail", [this] { return received; });
    game->Answer("ProcessMail", [this](const DataContract::__RPC_Game_ProcessMail_ARG_MailOperations_list__& a) {
      operations.push_back(a.list());
      return processError;
    });
    game->Answer("AcceptPropose",
                 [this](const DataContract::__RPC_Game_AcceptPropose_ARG_uint64_mailId_int32_accept__& a) {
                   answers.emplace_back(a.mailid(), a.accept());
                   return acceptError;
                 });
    game->Answer(
        "SendMailByUserName",
        [this](const DataContract::
                   __RPC_Game_SendMailByUserName_ARG_string_userName_string_title_string_content_MailAttachment_attch__&
                       a) {
          sent.push_back(a.username() + "|" + a.title() + "|" + a.content());
          return sendError;
        });
    game->Answer("GetFriendList", [] {
      DataContract::FriendListMsg reply;
      reply.set_error(DataContract::ERR_OK);
      reply.set_maxfriendcount(20);
      DataContract::CreatureBaseInfo& fern = *reply.add_info()->mutable_heroinfo();
      fern.set_id(1003);
      fern.set_name("Fern");
      fern.set_avatarid(1);
      fern.set_level(10);
      fern.set_position(0);
      fern.set_typeid_(12);
      DataContract::AttribItem* relation = fern.add_attributes();
      relation->set_key(DataContract::Relation);
      relation->set_value(1);
      return reply;
    });
  }
  ~MailScreenTest() override {
    installSocialService(nullptr);
    setDictionaryLookup(nullptr);
    SocialLayer::s_obFriendList.Clear();
    SocialLayer::s_obBlackList->clear();
    MailWriteLayer::s_strTitle.clear();
    MailWriteLayer::s_strSendName.clear();
    MailWriteLayer::s_strContent.clear();
    MailWriteLayer::m_eAction = 0;
  }

  MailLayer* open() {
    w.driver.director()->replaceScene(MailLayer::scene());
    w.driver.frame();
    EXPECT_TRUE(w.settled());
    w.driver.frame();  // the mail opened by itself
    EXPECT_TRUE(w.settled());
    auto* scene = w.driver.director()->getRunningScene();
    return scene ? dynamic_cast<MailLayer*>(scene->getChildByTag(MailLayer::kLayerTag)) : nullptr;
  }
  MailRecvLayer* list(MailLayer* screen) { return screen ? screen->recvLayer() : nullptr; }
  // The operations sent, one "op:id" list per call.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const DataContract::MailOperations& ops : operations) {
      std::string line;
      for (const auto& op : ops.ops())
        line += (line.empty() ? "" : " ") + std::to_string(op.op()) + ":" + std::to_string(op.id());
      out.push_back(line);
    }
    return out;
  }
  DataContract::MailBox& box() { return w.global.m_mailBox; }

  playtest::PlayServer w;
  DataContract::MailListMsg received;
  std::vector<DataContract::MailOperations> operations;
  std::vector<std::pair<uint64_t, int32_t>> answers;
  std::vector<std::string> sent;
  DataContract::ErrorCodes processError = DataContract::ERR_OK;
  DataContract::ErrorCodes sendError = DataContract::ERR_OK;
  DataContract::ErrorCodes acceptError = DataContract::ERR_OK;
};

TEST_F(MailScreenTest, EntryKeepsTheBoxDeletesBlacklistedSendersInOneCallAndOpensTheLastMail) {
  DataContract::UserInfo grumble;
  grumble.mutable_heroinfo()->set_name("Grumble");
  SocialLayer::addToBlackList(grumble);
  DataContract::CreatureBaseInfo& hero = *w.play.m_userInfo.mutable_heroinfo();
  hero.set_partner(1005);
  hero.set_ringtype(3);
  w.global.m_state.netMask = 0;
  *received.mutable_mails()->add_mails() = mail(1, "Grumble", DataContract::MT_NORMAL);
  *received.mutable_mails()->add_mails() = mail(2, "Fern", DataContract::MT_NORMAL);
  *received.mutable_mails()->add_mails() = mail(3, "Grumble", DataContract::MT_PROPOSE);
  *received.mutable_mails()->add_mails() = mail(4, "system", DataContract::MT_PROPOSE_ACCEPTED);
  *received.mutable_mails()->add_mails() = mail(5, "Oskar", DataContract::MT_DIVORCE);
  MailLayer* screen = open();
  ASSERT_NE(list(screen), nullptr);
  EXPECT_EQ(keptIds(box()), (std::vector<uint64_t>{2, 4, 5}));
  // One batch for the blacklisted senders, then the last mail opened once.
  EXPECT_EQ(calls(), (std::vector<std::string>{"2:1 2:3", "1:5"}));
  EXPECT_EQ(list(screen)->shownIndex(), 2);
  EXPECT_EQ(box().mails(2).readed(), 1u);
  EXPECT_FALSE(hero.has_partner());
  EXPECT_FALSE(hero.has_ringtype());
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_USER_INFO));
  // The divorce offers no reply; opening a read mail again sends nothing.
  EXPECT_FALSE(list(screen)->firstButton()->isEnabled());
  list(screen)->showMail(2);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(operations.size(), 2u);
}

TEST_F(MailScreenTest, DeletingOpensThePreviousMailOrTheNewFirstAndAnEmptyBoxShowsNothing) {
  for (uint64_t id : {1, 2, 3}) *received.mutable_mails()->add_mails() = mail(id, "Fern", DataContract::MT_NORMAL);
  MailLayer* screen = open();
  MailRecvLayer* mails = list(screen);
  ASSERT_NE(mails, nullptr);
  ASSERT_EQ(mails->shownIndex(), 2);
  mails->onBtnDelete(nullptr);  // mail 3 goes, mail 2 opens
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(keptIds(box()), (std::vector<uint64_t>{1, 2}));
  EXPECT_EQ(mails->shownIndex(), 1);
  mails->showMail(0);
  mails->onBtnDelete(nullptr);  // mail 1 goes, the new first opens
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(keptIds(box()), (std::vector<uint64_t>{2}));
  EXPECT_EQ(mails->shownIndex(), 0);
  EXPECT_TRUE(mails->mailNode()->isVisible());
  mails->onBtnDelete(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(box().mails_size(), 0);
  EXPECT_FALSE(mails->mailNode()->isVisible());
  EXPECT_EQ(mails->numberOfCellsInTableView(mails->table()), 0u);
  const std::vector<std::string> expected{"1:3", "2:3", "1:2", "1:1", "2:1", "2:2"};
  EXPECT_EQ(calls(), expected);
}

TEST_F(MailScreenTest, TakingAttachmentsCountsThemOnceTheServerAgreesAndTurnsTheButtonIntoDelete) {
  *received.mutable_mails()->add_mails() = mail(1, "system", DataContract::MT_NORMAL, 8102, 3);
  MailLayer* screen = open();
  MailRecvLayer* mails = list(screen);
  ASSERT_NE(mails, nullptr);
  const int before = getItemCount(8102);
  processError = DataContract::ERR_INVALID_MESSAGE;
  mails->onBtnGetAttachment(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  EXPECT_EQ(box().mails(0).attachments().objects_size(), 1);
  EXPECT_EQ(getItemCount(8102), before);
  processError = DataContract::ERR_OK;
  mails->onBtnGetAttachment(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(getItemCount(8102), before + 3);
  EXPECT_TRUE(box().mails(0).has_attachments());
  EXPECT_EQ(box().mails(0).attachments().objects_size(), 0);
  // The second button deletes now, without asking.
  mails->secondButton()->activate();
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(box().mails_size(), 0);
  EXPECT_EQ(calls().back(), "2:1");
}

// What one successful "take the attachments" reply books, by the object's
// kind and range: an item is counted into the bag (the banner marks the
// bag stale too), an item of the bag-entry type only marks the bag stale,
// equipment and pets mark their lists stale; an object no table row
// describes also marks the bag stale, so the next read brings back what
// the server booked. Every case: one banner, the kept mail's attachments
// emptied, no cue, nothing sent after the one GetAttach.
TEST_F(MailScreenTest, TakingAnAttachmentBooksItByItsKindAndRange) {
  w.tables.items = tables::test::LoadRows<tables::ItemTable>(
      {{{0, "8102"}, {2, "1"}}, {{0, "19999"}, {2, "1"}}, {{0, "8300"}, {2, "32"}}});
  w.tables.equips = tables::test::LoadRows<tables::EquipTable>({{{0, "20000"}, {1, "a"}}, {{0, "49999"}, {1, "b"}}});
  w.tables.pets = tables::test::LoadRows<tables::PetTable>({{{0, "50000"}}});
  const struct Case {
    const char* name;
    int32_t object;
    int counted;                // added to the bag's count of the object
    bool bag, equipment, pets;  // stale after
  } cases[] = {
      {"an item", 8102, 3, true, false, false},
      {"the last item id", 19999, 3, true, false, false},
      {"an item of the bag-entry type", 8300, 0, true, false, false},
      {"the first equipment id", 20000, 0, false, true, false},
      {"the last equipment id", 49999, 0, false, true, false},
      {"the first pet id", 50000, 0, false, false, true},
      {"an item no row describes", 19001, 3, true, false, false},
      {"equipment no row describes", 29999, 0, true, true, false},
      {"a pet no row describes", 59999, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.mutable_mails()->clear_mails();
    *received.mutable_mails()->add_mails() = mail(1, "system", DataContract::MT_NORMAL, c.object, 3);
    w.play.m_bag.Clear();
    MailLayer* screen = open();
    MailRecvLayer* mails = list(screen);
    ASSERT_NE(mails, nullptr);
    operations.clear();
    w.global.m_state.netMask = 0;
    coretest::CueCounts cues;
    engine::Scene* running = w.driver.director()->getRunningScene();
    const size_t bannersBefore = banners(running);
    socialtest::tap(w.driver, mails->secondButton());
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(calls(), std::vector<std::string>{"3:1"});
    EXPECT_EQ(getItemCount(c.object), c.counted);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), c.bag);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST), c.equipment);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.pets);
    EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_USER_INFO));
    EXPECT_EQ(banners(running), bannersBefore + 1);
    EXPECT_TRUE(box().mails(0).has_attachments());
    EXPECT_EQ(box().mails(0).attachments().objects_size(), 0);
    EXPECT_TRUE(cues.counts.empty());
    EXPECT_TRUE(w.hints.empty());
  }
}

// The same reply refused, and the settled proposal mails: a refusal of the
// server changes nothing; an accepted proposal's mail shows the couple, a
// refused one the refusal picture and enables its second button.
TEST_F(MailScreenTest, TakingAttachmentsOfAProposalsAnswerShowsItsPictureAndARefusalOfTheServerChangesNothing) {
  const struct Case {
    const char* name;
    DataContract::MailType tag;
    DataContract::ErrorCodes error;
    int picture;  // the proposal picture's kind, -1 none
  } cases[] = {
      {"refused by the server", DataContract::MT_NORMAL, DataContract::ERR_INVALID_MESSAGE, -1},
      {"an accepted proposal's mail", DataContract::MT_PROPOSE_ACCEPTED, DataContract::ERR_OK,
       ProposeAnimNode::ANIM_SUCCESS},
      {"a refused proposal's mail", DataContract::MT_PROPOSE_REFUSED, DataContract::ERR_OK,
       ProposeAnimNode::ANIM_FAILED},
  };
  // The sender is a kept friend: the couple needs no question to the server.
  DataContract::CreatureBaseInfo& fern = *SocialLayer::s_obFriendList.add_info()->mutable_heroinfo();
  fern.set_id(1001);
  fern.set_name("Fern");
  fern.set_avatarid(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.mutable_mails()->clear_mails();
    *received.mutable_mails()->add_mails() = mail(1, "Fern", c.tag, 8102, 2);
    w.play.m_bag.Clear();
    processError = DataContract::ERR_OK;
    MailLayer* screen = open();
    MailRecvLayer* mails = list(screen);
    ASSERT_NE(mails, nullptr);
    w.global.m_state.netMask = 0;
    w.hints.clear();
    processError = c.error;
    mails->secondButton()->activate();
    ASSERT_TRUE(w.settled());
    const bool taken = c.error == DataContract::ERR_OK;
    EXPECT_EQ(w.hints, taken ? std::vector<int>{} : std::vector<int>{c.error});
    EXPECT_EQ(getItemCount(8102), taken ? 2 : 0);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), taken);
    EXPECT_EQ(box().mails(0).attachments().objects_size(), taken ? 0 : 1);
    ProposeAnimNode* anim = dynamic_cast<ProposeAnimNode*>(mails->getChildByTag(MailRecvLayer::kAnimationTag));
    EXPECT_EQ(anim ? anim->kind() : -1, c.picture);
    if (c.tag == DataContract::MT_PROPOSE_REFUSED) {
      EXPECT_TRUE(mails->secondButton()->isEnabled());
    }
  }
  processError = DataContract::ERR_OK;
}

// The loopback server books what a mail holds into its own store; an
// attachment of an object this client's tables do not describe comes back
// with the next read of the bag, which then holds what the server's does.
TEST(MailAttachmentBooking, AnObjectNoTableDescribesIsReadBackWithTheServersBag) {
  const struct Case {
    const char* name;
    int32_t object;
  } cases[] = {{"an item", 19001}, {"equipment", 29999}, {"a pet", 59999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playtest::PlayServer w;
    installSocialServices();
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    FixtureWorld& world = w.server.GetFixture();
    world.social.mails = {mail(9, "system", DataContract::MT_NORMAL, c.object, 2)};
    w.play.m_bag = world.bag;
    w.driver.director()->replaceScene(MailLayer::scene());
    w.driver.frame();
    ASSERT_TRUE(w.settled());
    w.driver.frame();  // the mail opens by itself
    ASSERT_TRUE(w.settled());
    auto* screen =
        dynamic_cast<MailLayer*>(w.driver.director()->getRunningScene()->getChildByTag(MailLayer::kLayerTag));
    ASSERT_TRUE(screen && screen->recvLayer() && screen->recvLayer()->secondButton());
    socialtest::tap(w.driver, screen->recvLayer()->secondButton());
    ASSERT_TRUE(w.settled());
    bool read = false;
    w.global.GetCachedBagInfo(0, [&read](const DataContract::BagMsg& reply) { read = reply.error() == 0; });
    ASSERT_TRUE(w.settled());
    EXPECT_TRUE(read);
    EXPECT_EQ(w.play.m_bag.SerializeAsString(), world.bag.SerializeAsString());
    installSocialService(nullptr);
  }
}

// Figures that are plain nodes tagged with their character row, and the
// dressing done to them: (row, hero type, weapons shown). The battle area's
// Character stays opaque here: the pointer only comes back as the node.
class DressedFigures : public BattleService {
public:
  DressedFigures() { installBattleService(this); }
  ~DressedFigures() override { installBattleService(nullptr); }
  engine::Node* createFigure(int characterId) override {
    engine::Node* figure = engine::Node::create();
    figure->setTag(characterId);
    return figure;
  }
  Character* asCharacter(engine::Node* figure) override { return reinterpret_cast<Character*>(figure); }
  void updateSuitGroup(Character* figure, int heroTypeId, bool showWeapons) override {
    dressed.push_back({reinterpret_cast<engine::Node*>(figure)->getTag(), heroTypeId, showWeapons});
  }
  struct Dressing {
    int row, type;
    bool weapons;
    bool operator==(const Dressing& o) const { return row == o.row && type == o.type && weapons == o.weapons; }
  };
  std::vector<Dressing> dressed;
};

TEST_F(MailScreenTest, AnAcceptedProposalMarriesTheSenderAndShowsTheCouple) {
  DressedFigures figures;
  w.play.m_userInfo.mutable_heroinfo()->set_typeid_(11);
  DataContract::UserInfo fern;
  fern.mutable_heroinfo()->set_id(1003);
  fern.mutable_heroinfo()->set_name("Fern");
  fern.mutable_heroinfo()->set_avatarid(1);
  fern.mutable_heroinfo()->set_typeid_(12);
  DataContract::AttribItem* relation = fern.mutable_heroinfo()->add_attributes();
  relation->set_key(DataContract::Relation);
  relation->set_value(1);
  *SocialLayer::s_obFriendList.add_info() = fern;
  *received.mutable_mails()->add_mails() = mail(3, "Fern", DataContract::MT_PROPOSE, 9001, 1);
  MailLayer* screen = open();
  MailRecvLayer* mails = list(screen);
  ASSERT_NE(mails, nullptr);
  // Without the confirmation nothing is sent.
  mails->onBtnProposeAccept(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(answers.empty());
  engine::Scene* running = w.driver.director()->getRunningScene();
  ASSERT_NE(running, nullptr);
  // Confirm the dialog the accept button put up.
  bool confirmed = false;
  for (engine::Node* child : running->getChildren()) {
    if (auto* dialog = dynamic_cast<Dialog*>(child)) {
      dialog->m_pConfirmBtn->activate();
      confirmed = true;
      break;
    }
  }
  ASSERT_TRUE(confirmed);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(answers, (std::vector<std::pair<uint64_t, int32_t>>{{3, 1}}));
  const DataContract::CreatureBaseInfo& hero = w.play.m_userInfo.heroinfo();
  EXPECT_EQ(hero.partner(), 1003u);
  ASSERT_EQ(SocialLayer::s_obFriendList.info_size(), 1);
  const DataContract::CreatureBaseInfo& spouse = SocialLayer::s_obFriendList.info(0).heroinfo();
  EXPECT_EQ(spouse.partner(), 7u);
  EXPECT_FLOAT_EQ(getAttribute(spouse.attributes(), DataContract::Relation), 2);
  EXPECT_EQ(box().mails(0).attachments().objects_size(), 0);
  ProposeAnimNode* anim = nullptr;
  for (engine::Node* child : mails->getChildren())
    if ((anim = dynamic_cast<ProposeAnimNode*>(child))) break;
  ASSERT_NE(anim, nullptr);
  EXPECT_NE(anim->couple(), nullptr);
  // The hero (an even figure) stands first; each wears the suit of his card.
  EXPECT_EQ(figures.dressed, (std::vector<DressedFigures::Dressing>{{2, 11, false}, {1, 12, false}}));
  // The reply button replaces the refusal.
  EXPECT_TRUE(mails->firstButton()->isEnabled());
}

// A proposal's answer the server refuses, accepted or refused by the
// player: a hint, and the mail, its ring, the marriage and the friend's
// card all stay as they were; nothing but the answer is sent.
TEST_F(MailScreenTest, AProposalsAnswerTheServerRefusesChangesNothing) {
  DataContract::UserInfo fern;
  fern.mutable_heroinfo()->set_id(1003);
  fern.mutable_heroinfo()->set_name("Fern");
  DataContract::AttribItem* relation = fern.mutable_heroinfo()->add_attributes();
  relation->set_key(DataContract::Relation);
  relation->set_value(1);
  *SocialLayer::s_obFriendList.add_info() = fern;
  acceptError = DataContract::ERR_MARRY_SINGLE;
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accepted" : "refused");
    received.mutable_mails()->clear_mails();
    *received.mutable_mails()->add_mails() = mail(3, "Fern", DataContract::MT_PROPOSE, 9001, 1);
    MailLayer* screen = open();
    MailRecvLayer* mails = list(screen);
    ASSERT_NE(mails, nullptr);
    answers.clear();
    operations.clear();
    w.hints.clear();
    w.global.m_state.netMask = 0;
    if (accept)
      mails->onBtnProposeAccept(nullptr);
    else
      mails->onBtnProposeReject(nullptr);
    Dialog* question = nullptr;
    for (engine::Node* child : w.driver.director()->getRunningScene()->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) question = d;
    ASSERT_NE(question, nullptr);
    question->m_pConfirmBtn->activate();
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(answers, (std::vector<std::pair<uint64_t, int32_t>>{{3, accept ? 1 : 0}}));
    EXPECT_TRUE(operations.empty());
    EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_MARRY_SINGLE});
    EXPECT_EQ(keptIds(box()), std::vector<uint64_t>{3});
    EXPECT_EQ(box().mails(0).attachments().objects_size(), 1);
    EXPECT_FALSE(w.play.m_userInfo.heroinfo().has_partner());
    const DataContract::CreatureBaseInfo& card = SocialLayer::s_obFriendList.info(0).heroinfo();
    EXPECT_FALSE(card.has_partner());
    EXPECT_FLOAT_EQ(getAttribute(card.attributes(), DataContract::Relation), 1);
    EXPECT_EQ(getItemCount(9001), 0);
    EXPECT_EQ(mails->getChildByTag(MailRecvLayer::kAnimationTag), nullptr);
    // The friend list asked again before an acceptance is the only read.
    EXPECT_FALSE(w.global.m_state.isStale(DataContract::MASK_BAG_INFO));
  }
  acceptError = DataContract::ERR_OK;
}

TEST_F(MailScreenTest, OpeningAnotherMailAfterOneWithTheGuideArrowTakesTheArrowAlong) {
  // The mail guide's bit is not set: the first attachment of a mail shown
  // gets the arrow.
  *received.mutable_mails()->add_mails() = mail(1, "system", DataContract::MT_NORMAL, 8102, 1);
  *received.mutable_mails()->add_mails() = mail(2, "system", DataContract::MT_NORMAL, 8102, 2);
  MailLayer* screen = open();
  MailRecvLayer* mails = list(screen);
  ASSERT_NE(mails, nullptr);
  ASSERT_EQ(mails->shownIndex(), 1);
  // The cell of the other mail, by the finger.
  socialtest::tap(w.driver, mails->table()->cellAtIndex(0));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(mails->shownIndex(), 0);
  mails->showMail(1);
  EXPECT_EQ(mails->shownIndex(), 1);
  EXPECT_TRUE(mails->mailNode()->isVisible());
}

TEST_F(MailScreenTest, ARefusedProposalLeavesTheBoxWithoutARequestWhicheverMailIsShownByThen) {
  struct Case {
    const char* name;
    int openedMeanwhile;  // the mail the player opens while the answer is on its way; -1 none
    uint64_t shownAfter;  // the id of the mail shown once it is in
  } cases[] = {
      {"the proposal still shown: the one before it opens", -1, 1},
      {"an earlier mail opened", 0, 1},
      {"a later mail opened", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.mutable_mails()->clear_mails();
    *received.mutable_mails()->add_mails() = mail(1, "Fern", DataContract::MT_NORMAL);
    *received.mutable_mails()->add_mails() = mail(2, "Rowan", DataContract::MT_PROPOSE, 9001, 1);
    *received.mutable_mails()->add_mails() = mail(3, "Oskar", DataContract::MT_NORMAL);
    operations.clear();
    answers.clear();
    MailLayer* screen = open();
    MailRecvLayer* mails = list(screen);
    ASSERT_NE(mails, nullptr);
    mails->showMail(1);
    ASSERT_TRUE(w.settled());
    operations.clear();
    // Refuse, by the finger, and confirm the question.
    socialtest::tap(w.driver, mails->firstButton());
    engine::Scene* running = w.driver.director()->getRunningScene();
    Dialog* question = nullptr;
    for (engine::Node* child : running->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) question = d;
    ASSERT_NE(question, nullptr);
    w.driver.runFor(0.5f);  // the question's entrance
    socialtest::tap(w.driver, question->m_pConfirmBtn);
    if (c.openedMeanwhile >= 0) mails->showMail(c.openedMeanwhile);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(answers, (std::vector<std::pair<uint64_t, int32_t>>{{2, 0}}));
    EXPECT_EQ(keptIds(box()), (std::vector<uint64_t>{1, 3}));
    // Opening a mail may mark it read; nothing is deleted on the server.
    for (const std::string& line : calls()) EXPECT_EQ(line.find("2:"), std::string::npos) << line;
    ASSERT_GE(mails->shownIndex(), 0);
    EXPECT_EQ(box().mails(mails->shownIndex()).id(), c.shownAfter);
    EXPECT_EQ(mails->numberOfCellsInTableView(mails->table()), 2u);
  }
}

TEST_F(MailScreenTest, TheWritingPanelWarnsInPlaceKeepsItsTextsAndSendsTheFilteredMail) {
  MailLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  screen->showWritePanel();
  w.driver.frame();
  auto* panel = dynamic_cast<MailWriteLayer*>(screen->getChildByTag(MailLayer::kWriteTag));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->recipientBox(), nullptr);
  const engine::Size full = panel->recipientFieldSize();
  EXPECT_EQ(full, MailWriteLayer::kRecipientFieldSize);
  // An empty recipient: the warning shrinks the field; typing in the title
  // keeps it, typing in the recipient restores the field.
  panel->onBtnSend(nullptr);
  EXPECT_TRUE(panel->warningLabel()->isVisible());
  EXPECT_LT(panel->recipientFieldSize().width, full.width);
  panel->titleBox()->typeText("a title that is far too long");
  EXPECT_TRUE(panel->warningLabel()->isVisible());
  EXPECT_STREQ(panel->titleBox()->getText(), "a title that is");  // 15 characters
  panel->recipientBox()->typeText("芙恩芙恩芙恩芙恩芙恩芙恩");
  EXPECT_FALSE(panel->warningLabel()->isVisible());
  EXPECT_EQ(panel->recipientFieldSize(), full);
  EXPECT_EQ(std::string(panel->recipientBox()->getText()), "芙恩芙恩芙恩芙恩芙恩");  // 10 characters
  // No content: a hint, nothing sent.
  panel->onBtnSend(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(sent.empty());
  // Closing and reopening keeps the half-written mail.
  panel->setContentLabel("hello");
  screen->removeWritePanel();
  screen->showWritePanel();
  w.driver.frame();
  panel = dynamic_cast<MailWriteLayer*>(screen->getChildByTag(MailLayer::kWriteTag));
  ASSERT_NE(panel, nullptr);
  EXPECT_STREQ(panel->titleBox()->getText(), "a title that is");
  EXPECT_EQ(panel->content(), "hello");
  // A server error keeps the texts; a success empties them.
  sendError = DataContract::ERR_CHAR_NOT_EXIST;
  panel->onBtnSend(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(panel->content(), "hello");
  sendError = DataContract::ERR_OK;
  panel->onBtnSend(nullptr);
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent.back(), "芙恩芙恩芙恩芙恩芙恩|a title that is|hello");
  EXPECT_EQ(panel->content(), "");
  EXPECT_STREQ(panel->titleBox()->getText(), "");
  screen->removeWritePanel();
  EXPECT_TRUE(MailWriteLayer::s_strSendName.empty());
}

TEST_F(MailScreenTest, AReplyAddressesTheSenderWithThePrefixedTitleAndOpensOnEntryWhenAsked) {
  *received.mutable_mails()->add_mails() = mail(1, "Fern", DataContract::MT_NORMAL);
  MailLayer* screen = open();
  ASSERT_NE(list(screen), nullptr);
  list(screen)->onBtnReply(nullptr);
  auto* panel = dynamic_cast<MailWriteLayer*>(screen->getChildByTag(MailLayer::kWriteTag));
  ASSERT_NE(panel, nullptr);
  w.driver.frame();
  EXPECT_STREQ(panel->recipientBox()->getText(), "Fern");
  EXPECT_STREQ(panel->titleBox()->getText(), "Re:title 1");
  EXPECT_FALSE(list(screen)->mailNode()->isVisible());

  // Another screen presets a recipient: the panel opens, no mail opens.
  w.driver.director()->replaceScene(engine::Scene::create());
  w.driver.frame();
  MailWriteLayer::m_eAction = 1;
  MailWriteLayer::s_strSendName = "Oskar";
  screen = open();
  ASSERT_NE(list(screen), nullptr);
  panel = dynamic_cast<MailWriteLayer*>(screen->getChildByTag(MailLayer::kWriteTag));
  ASSERT_NE(panel, nullptr);
  EXPECT_STREQ(panel->recipientBox()->getText(), "Oskar");
  EXPECT_EQ(MailWriteLayer::m_eAction, 0);
  EXPECT_EQ(list(screen)->shownIndex(), -1);
}

}  // namespace
