// The invitation screen against the loopback server: the code entry that
// refuses the player's own code and codes outside the alphabet, the welcome
// award and the refusal texts of Invite, and taking a complete gift, which
// recomputes the list from the reply and credits the award once; opening
// the screen asks the invitation cue again once it is marked as seen; the
// gift and share lists lie in their places, and a finger takes a gift.
#include "CInviteLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "ActivityTables.h"
#include "GameCues.h"
#include "HintBox.h"
#include "InviteCode.h"
#include "NavigatorTestSupport.h"
#include "CueTestSupport.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "SocialService.h"
#include "SocialServices.h"
#include "SocialTestSupport.h"
#include "TableTestUtil.h"
#include "base/FileUtils.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "views/EditBox.h"

namespace {

using tables::test::LoadRows;

DataContract::InviteeInfo info(uint64_t inviter, uint64_t state, std::vector<int> levels) {
  DataContract::InviteeInfo i;
  i.set_playerid(inviter);
  i.set_state(state);
  int64_t id = 500;
  for (int level : levels) {
    auto* p = i.add_invitees();
    p->set_key(id++);
    p->set_value(level);
  }
  return i;
}

// The item-gained banners on a scene: the plain sprites it holds.
size_t banners(engine::Node* scene) {
  size_t n = 0;
  for (engine::Node* child : scene->getChildren()) n += typeid(*child) == typeid(engine::Sprite);
  return n;
}

class InviteScreenTest : public ::testing::Test {
protected:
  InviteScreenTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    setDictionaryLookup([](int id) { return "#" + std::to_string(id); });
    installSocialServices();
    w.play.m_userInfo.mutable_heroinfo()->set_id(4242);
    // Gift 0: two invitees of level 10 bring 50 sweep tickets; gift 1: one of
    // level 20 brings pet 50001.
    w.global.m_pInvitePresentTable = LoadRows<tables::InvitePresentTable>({
        {{0, "0"}, {2, "2"}, {3, "10"}, {4, "10"}, {5, "50"}},
        {{0, "1"}, {2, "1"}, {3, "20"}, {4, "50001"}, {5, "1"}},
    });
    w.setConfig({{4027, "10,30;9,1"}});
    w.bagItem(10, 1);
    GameService* game = w.server.GamePeer(0);
    game->Answer("Invite", [this](const DataContract::__RPC_Game_Invite_ARG_uint64_code__& a) {
      invited.push_back(a.code());
      return inviteAnswer;
    });
    game->Answer("GetInviteeAward", [this](const DataContract::__RPC_Game_GetInviteeAward_ARG_int32_index__& a) {
      awards.push_back(a.index());
      DataContract::InviteeInfoMsg reply;
      reply.set_error(awardError);
      *reply.mutable_invitee() = info(0, 1u << a.index(), {10, 12});
      return reply;
    });
  }
  ~InviteScreenTest() override {
    installSocialService(nullptr);
    setDictionaryLookup(nullptr);
    CInviteLayer::SetInviteInfo(DataContract::InviteeInfo());
  }
  CInviteLayer* open() {
    w.driver.director()->replaceScene(CInviteLayer::scene());
    w.driver.frame();
    engine::Scene* scene = w.driver.director()->getRunningScene();
    return scene ? dynamic_cast<CInviteLayer*>(scene->getChildByTag(2)) : nullptr;
  }
  static std::string hintShown() {
    HintBox* box = HintBox::current();
    return box ? box->getHint() : std::string();
  }
  static void clearHint() {
    if (HintBox* box = HintBox::current()) box->removeFromParent();
  }

  playtest::PlayServer w;
  std::vector<uint64_t> invited;
  std::vector<int32_t> awards;
  DataContract::ErrorCodes inviteAnswer = DataContract::ERR_OK;
  DataContract::ErrorCodes awardError = DataContract::ERR_OK;
};

// The cue poller reads "invateShowed": asked before the mark is set, it
// would raise the invitation cue again on the first opening.
class SeenAtPoll : public CueService {
public:
  SeenAtPoll() : m_before(installGameCues(this)) {}
  ~SeenAtPoll() override { installGameCues(m_before); }
  void PushInviteCue() override {
    seen.push_back(engine::UserDefault::sharedUserDefault()->getBoolForKey("invateShowed", false));
  }
  std::vector<bool> seen;

private:
  CueService* m_before;
};

// The bar never counts the task medals here.
TEST_F(InviteScreenTest, TheStatusBarLeavesOutTheTaskMedals) {
  navtest::StandInScreens stands;
  ASSERT_NE(open(), nullptr);
  const std::optional<ScreenArgs> bar = stands.lastOpened(ScreenId::StatusBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->statusItems == StatusBarItems{}.show(StatusItem::TaskMedal, false));
}

TEST_F(InviteScreenTest, OpeningMarksTheScreenSeenThenAsksTheInvitationCueAgain) {
  engine::UserDefault::sharedUserDefault()->setBoolForKey("invateShowed", false);
  SeenAtPoll cues;
  CInviteLayer::SetInviteInfo(info(0, 0, {}));
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(cues.seen, std::vector<bool>{true});
}

TEST_F(InviteScreenTest, TheCodeEntryRefusesOwnAndMisspeltCodesAndExplainsEachRefusal) {
  CInviteLayer::SetInviteInfo(info(0, 0, {}));
  CInviteLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(CInviteLayer::s_nShareHight, -180);
  EXPECT_TRUE(engine::UserDefault::sharedUserDefault()->getBoolForKey("invateShowed", false));
  ASSERT_NE(screen->codeBox(), nullptr);
  char own[32] = {};
  itob24(4242, own, sizeof own);
  struct Case {
    std::string code;
    DataContract::ErrorCodes answer;
    std::string hint;  // "" for none
    bool sent;
  } cases[] = {
      {"", DataContract::ERR_OK, "", false},
      {own, DataContract::ERR_OK, "#11511", false},
      {"ab!", DataContract::ERR_OK, "#11522", false},
      {"A0", DataContract::ERR_ALREADY_INVITEE, "#11512", true},
      {"A0", DataContract::ERR_USR_NOT_EXIST, "#11522", true},
      {"A0", DataContract::ERR_INVALID_MESSAGE, "#6149", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    clearHint();
    invited.clear();
    inviteAnswer = c.answer;
    screen->codeBox()->setText(c.code.c_str());
    screen->OnBtnInvite(nullptr);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(hintShown(), c.hint);
    EXPECT_EQ(invited, c.sent ? std::vector<uint64_t>{240} : std::vector<uint64_t>{});
  }
  // Accepted: the welcome award's items are counted, the lists go stale.
  inviteAnswer = DataContract::ERR_OK;
  const int before = getItemCount(10);
  screen->OnBtnInvite(nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(getItemCount(10), before + 30);
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST));
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO));
  EXPECT_TRUE(w.global.m_state.isStale(DataContract::MASK_USER_INFO));
  EXPECT_NE(screen->codeBox(), nullptr);
}

TEST_F(InviteScreenTest, AnInviterHidesTheEntryAndATakenGiftLeavesTheListFromTheReply) {
  CInviteLayer::SetInviteInfo(info(77, 0, {10, 12}));
  ASSERT_EQ(InviteGiftListView::m_nCount, 2);
  EXPECT_TRUE(InviteGiftListView::m_InviteState[0].complete);
  EXPECT_FALSE(InviteGiftListView::m_InviteState[1].complete);
  CInviteLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->codeBox(), nullptr);
  EXPECT_EQ(CInviteLayer::s_nShareHight, -90);
  auto* gifts = dynamic_cast<InviteGiftListView*>(screen->getChildByTag(CInviteLayer::kGiftListTag));
  ASSERT_NE(gifts, nullptr);
  EXPECT_EQ(gifts->numberOfCellsInTableView(gifts->table()), 2u);

  // A refused award changes nothing.
  engine::Node* row = engine::Node::create();
  row->setTag(0);
  awardError = DataContract::ERR_AWARD_HAS_TAKEN;
  gifts->onMenuGainPrize(row);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(hintShown(), "#11513");
  EXPECT_EQ(InviteGiftListView::m_nCount, 2);
  // Taken: the reply's state leaves gift 1 only, the items are counted.
  awardError = DataContract::ERR_OK;
  const int before = getItemCount(10);
  gifts->onMenuGainPrize(row);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(awards, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(getItemCount(10), before + 50);
  ASSERT_EQ(InviteGiftListView::m_nCount, 1);
  EXPECT_EQ(InviteGiftListView::m_InviteState[0].index, 1);
  EXPECT_EQ(gifts->numberOfCellsInTableView(gifts->table()), 1u);
  EXPECT_EQ(CInviteLayer::m_IviteeInfo.state(), 1u);
}

// The welcome award of an accepted code, and a refusal: an accepted code
// shows a banner for each object of configuration 4027, counts the items
// (ids up to the last item id) and marks the equipment, the pets and the
// user info stale; a refusal changes none of that.
TEST_F(InviteScreenTest, AnAcceptedCodeBooksTheWelcomeAwardAndARefusalChangesNothing) {
  w.setConfig({{4027, "10,30;19999,2;20000,1"}});
  CInviteLayer::SetInviteInfo(info(0, 0, {}));
  CInviteLayer* screen = open();
  ASSERT_TRUE(screen && screen->codeBox());
  const struct Case {
    const char* name;
    DataContract::ErrorCodes answer;
  } cases[] = {{"refused", DataContract::ERR_ALREADY_INVITEE}, {"accepted", DataContract::ERR_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coretest::CueCounts cues;
    w.global.m_state.netMask = 0;
    w.play.m_bag.Clear();
    inviteAnswer = c.answer;
    engine::Scene* running = w.driver.director()->getRunningScene();
    const size_t bannersBefore = banners(running);
    screen->codeBox()->setText("A0");
    screen->OnBtnInvite(nullptr);
    ASSERT_TRUE(w.settled());
    const bool ok = c.answer == DataContract::ERR_OK;
    EXPECT_EQ(getItemCount(10), ok ? 30 : 0);
    EXPECT_EQ(getItemCount(19999), ok ? 2 : 0);
    EXPECT_EQ(getItemCount(20000), 0);  // equipment is not counted into the bag
    EXPECT_EQ(banners(running) - bannersBefore, ok ? 3u : 0u);
    for (auto mask : {DataContract::MASK_EQUIP_LIST, DataContract::MASK_ALL_PETS_INFO, DataContract::MASK_USER_INFO})
      EXPECT_EQ(w.global.m_state.isStale(mask), ok) << mask;
    EXPECT_TRUE(cues.counts.empty());
    EXPECT_EQ(hintShown(), ok ? "" : "#11512");
    clearHint();
  }
}

// A taken invitation gift: the award booked by its kind, the gift list
// recomputed from the reply, and cue 521 cleared, then pushed again only
// while a remaining gift is complete; a refusal keeps the list and the cue.
TEST_F(InviteScreenTest, ATakenGiftBooksItsAwardAndKeepsCue521OnlyWhileAnotherGiftIsComplete) {
  const struct Case {
    const char* name;
    int gift;
    DataContract::ErrorCodes error;
    int items;  // item 10 after
    bool equipmentStale, petsStale;
    int cue;  // cue 521's count after
    int giftsLeft;
  } cases[] = {
      {"refused", 0, DataContract::ERR_AWARD_HAS_TAKEN, 0, false, false, 1, 3},
      // The reply leaves gifts 1 and 2, which no invitees complete.
      {"the item gift: none complete is left", 0, DataContract::ERR_OK, 50, false, false, 0, 2},
      // The reply leaves gifts 0 and 2; the two invitees complete gift 0.
      {"the pet gift: a complete one is left", 1, DataContract::ERR_OK, 0, false, true, 1, 2},
      {"the equipment gift: not counted into the bag", 2, DataContract::ERR_OK, 0, true, false, 1, 2},
  };
  // Gift 2: three invitees of level 30 bring a piece of equipment.
  w.global.m_pInvitePresentTable = LoadRows<tables::InvitePresentTable>({
      {{0, "0"}, {2, "2"}, {3, "10"}, {4, "10"}, {5, "50"}},
      {{0, "1"}, {2, "1"}, {3, "20"}, {4, "50001"}, {5, "1"}},
      {{0, "2"}, {2, "3"}, {3, "30"}, {4, "20001"}, {5, "1"}},
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CInviteLayer::SetInviteInfo(info(77, 0, {10, 12}));
    CInviteLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    auto* gifts = dynamic_cast<InviteGiftListView*>(screen->getChildByTag(CInviteLayer::kGiftListTag));
    ASSERT_NE(gifts, nullptr);
    coretest::CueCounts cues;
    cues.counts[521] = 1;
    w.global.m_state.netMask = 0;
    w.play.m_bag.Clear();
    clearHint();
    awardError = c.error;
    engine::Node* row = engine::Node::create();
    row->setTag(c.gift);
    gifts->onMenuGainPrize(row);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(getItemCount(10), c.items);
    EXPECT_EQ(getItemCount(20001), 0);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_EQUIP_LIST), c.equipmentStale);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), c.petsStale);
    EXPECT_EQ(cues.CensusCueNum(521, -1), c.cue);
    EXPECT_EQ(InviteGiftListView::m_nCount, c.giftsLeft);
    EXPECT_EQ(gifts->numberOfCellsInTableView(gifts->table()), static_cast<unsigned>(c.giftsLeft));
    EXPECT_EQ(hintShown(), c.error == DataContract::ERR_OK ? "" : "#11513");
  }
}

TEST_F(InviteScreenTest, TheListsLieInTheirPlacesAndAFingerTakesACompleteGift) {
  CInviteLayer::SetInviteInfo(info(77, 0, {10, 12}));
  CInviteLayer* screen = open();
  ASSERT_NE(screen, nullptr);
  w.driver.frame();
  const engine::Size win = w.driver.director()->getWinSize();
  const engine::Rect window(0, 0, win.width, win.height);
  for (int tag : {CInviteLayer::kGiftListTag, CInviteLayer::kShareListTag}) {
    SCOPED_TRACE(tag);
    engine::Node* list = screen->getChildByTag(tag);
    ASSERT_NE(list, nullptr);
    auto* table = dynamic_cast<engine::TableView*>(list->getChildByTag(InviteGiftListView::kTableTag));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(socialtest::inside(table->getViewRect(), list->boundingBoxInWorld()));
    EXPECT_TRUE(socialtest::inside(table->getViewRect(), window));
  }
  auto* gifts = dynamic_cast<InviteGiftListView*>(screen->getChildByTag(CInviteLayer::kGiftListTag));
  ASSERT_NE(gifts, nullptr);
  engine::TableViewCell* first = gifts->table()->cellAtIndex(0);
  ASSERT_NE(first, nullptr);
  engine::Node* menu = first->getChildByTag(InviteGiftListView::kRowItemTag);
  ASSERT_TRUE(menu && !menu->getChildren().empty());
  const int before = getItemCount(10);
  socialtest::tap(w.driver, menu->getChildren()[0]);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(awards, std::vector<int32_t>{0});
  EXPECT_EQ(getItemCount(10), before + 50);
}

}  // namespace
