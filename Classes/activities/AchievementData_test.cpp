// The achievement cache and the reached banners against the loopback
// server: a failed list keeps the cache, the claimable counts, the screen's
// two lists from the cache, the claimable count handed to the hub's tip,
// and the queue of banners under one block.
#include "AchievementData.h"

#include <gtest/gtest.h>

#include "AchievementScene.h"
#include "ActivitiesTestSupport.h"
#include "BlockingLayer.h"
#include "GainItemEffect.h"
#include "GameCues.h"
#include "HubService.h"
#include "ObjectRules.h"
#include "sprite/Sprite.h"
#include "menu/MenuItem.h"
#include "views/TableView.h"

namespace {

using acttest::achievementRow;
using acttest::trace;
using acttest::traceList;

// The table rows shared by the tests: achievements 1 to 3 are of type 2, claimed by the player,
// and 11 and 12 are of type 1. The cache behind data() is a process-wide singleton, so what one
// test loads is still there for the next; the tests therefore load their own list before they
// check counts.
class AchievementTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  AchievementTest() {
    // Row 1 carries the rewards used by the claim test: 100 of object 1, an empty slot, and 10 of
    // object 12.
    achievements({achievementRow(1, 2, 5, {{1, 100}, {-1, 0}, {12, 10}}), achievementRow(2, 2, 5),
                  achievementRow(3, 2, 5), achievementRow(11, 1, 5, {}, "reached", 1),
                  achievementRow(12, 1, 5, {}, "reached too", 1)});
  }
  CAchievementData& data() { return *CAchievementData::GetSingletonPtr(); }
};

TEST_F(AchievementTest, AFailedListKeepsTheCacheAndTheCountsFollowTheLastGoodOne) {
  // The arguments of trace are id, progress, goal and whether the reward was taken. Items 1 (5/5)
  // and 2 (7/5) are claimable, 3 (1/5) is open and 11 is already claimed, so type 2 counts 2 and
  // type 1 counts 0.
  data().ApplyAchList(traceList({trace(1, 5, 5), trace(2, 7, 5), trace(3, 1, 5), trace(11, 5, 5, true)}));
  EXPECT_EQ(data().m_nRefreshState, CAchievementData::kFresh);
  EXPECT_EQ(data().AchFinishNumByType(2), 2);
  EXPECT_EQ(data().CanReceiveRewardCount(), 2);
  EXPECT_EQ(data().AchFinishNumByType(1), 0) << "the reached type-1 item was claimed";
  EXPECT_EQ(data().AchFinishNumByType(7), 0) << "a type the cache lacks";
  EXPECT_EQ(data().GetAchTraceListFromType(7), nullptr);

  // The good list left the state at kFresh. Setting it back to kRequested makes it visible if a
  // failed reply wrongly marked the data as fresh.
  data().m_nRefreshState = CAchievementData::kRequested;
  DataContract::AchievementTraceList failed = traceList({});
  failed.set_error(DataContract::ERR_INVALID_MESSAGE);
  data().ApplyAchList(failed);
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  EXPECT_EQ(data().m_nRefreshState, CAchievementData::kRequested);
  EXPECT_EQ(data().CanReceiveRewardCount(), 2);
}

// The running hub's achievement tip as the list reply feeds it.
struct TipProbe : HubService {
  void showAchievementTip(int count) override { counts.push_back(count); }
  std::vector<int> counts;
};

TEST_F(AchievementTest, AListClearsTheAchievementCueAndGivesTheHubsTipTheClaimableCount) {
  TipProbe tip;
  // The previous service is remembered because the probe lives on this test's stack and must not
  // stay installed after it.
  HubService& before = hubService();
  installHubService(&tip);
  gameCues().PushCue(false, 508, 4, -1, true);
  data().ApplyAchList(traceList({trace(1, 5, 5), trace(2, 7, 5), trace(3, 1, 5)}));
  EXPECT_EQ(tip.counts, std::vector<int>{2}) << "1 and 2 (past the goal) are claimable";
  DataContract::AchievementTraceList failed = traceList({});
  failed.set_error(DataContract::ERR_INVALID_MESSAGE);
  data().ApplyAchList(failed);
  EXPECT_EQ(tip.counts, std::vector<int>{2}) << "a failed list changes nothing";
  // The checks above are EXPECTs, which do not leave the test, so this restore is reached even
  // when one of them fails.
  installHubService(&before);
}

// Runs the whole path: the scene asks for the list while it is built, the reply fills the cache,
// and update() reloads both tables. Type 2 ends up as 1, 3 because the claimed 2 is dropped; type
// 1 ends up as 11, 12 because claimed items come last.
TEST_F(AchievementTest, TheListArrivesFromTheServerAndTheScreenShowsBothLists) {
  game().Answer("RequestAchievementList", [] {
    return traceList({trace(3, 1, 5), trace(1, 5, 5), trace(2, 5, 5, true), trace(12, 5, 5, true), trace(11, 5, 5)});
  });
  CAchievementScene* screen = CAchievementScene::create();
  ASSERT_NE(screen, nullptr);
  driver.director()->replaceScene(screen);
  driver.frame();
  EXPECT_EQ(global.m_nScreenId, 1036);
  ASSERT_TRUE(answered(1));
  // One more frame lets update() see kFresh, reload the tables and set the state back to kIdle.
  driver.frame();
  EXPECT_EQ(data().m_nRefreshState, CAchievementData::kIdle) << "the screen showed the fresh data";

  auto* claims = findControlIn<engine::TableView>(screen->view()->layout(), "typeTV");
  auto* reached = findControlIn<engine::TableView>(screen->view()->layout(), "detailedView");
  ASSERT_TRUE(claims && reached);
  CAchievementController* controller = screen->controller();
  EXPECT_EQ(controller->numberOfCellsInTableView("typeTV", claims), 2u) << "the claimed one is gone";
  EXPECT_EQ(controller->numberOfCellsInTableView("detailedView", reached), 2u);
  // Reached first: the claimable row's button carries its id and is on.
  auto button = [&](engine::TableView* table, const char* list, unsigned row) {
    engine::TableViewCell* cell = controller->tableCellAtIndex(list, table, row);
    // 100 is the tag under which the controller looks up the configurable node of a cell.
    auto* node = dynamic_cast<ConfigurableNode*>(cell->getChildByTag(100));
    return node->findControl<engine::MenuItem>("clickedView");
  };
  engine::MenuItem* first = button(claims, "typeTV", 0);
  // The tag matters beyond display: onGetReward reads the achievement id from it.
  EXPECT_EQ(first->getTag(), 1);
  EXPECT_TRUE(first->isEnabled());
  EXPECT_FALSE(button(claims, "typeTV", 1)->isEnabled()) << "achievement 3 is still open";
  EXPECT_FALSE(button(reached, "detailedView", 0)->isEnabled()) << "11 reached, its award not yet granted";
  EXPECT_TRUE(button(reached, "detailedView", 1)->isEnabled()) << "12, granted, shows last with its mark";
}

TEST_F(AchievementTest, AClaimGrantsOnlyOnSuccessAndSkipsTheEmptySlot) {
  DataContract::ErrorCodes answer = DataContract::ERR_INVALID_MESSAGE;
  std::vector<uint32_t> claimed;
  // The handler reads answer by reference, so the same registration first refuses and later
  // grants.
  game().Answer("GetAchReward", [&](const DataContract::__RPC_Game_GetAchReward_ARG_uint32_achId__& arg) {
    claimed.push_back(arg.achid());
    return answer;
  });
  game().Answer("RequestAchievementList", [] { return traceList({trace(1, 5, 5)}); });
  CAchievementScene* screen = CAchievementScene::create();
  driver.director()->replaceScene(screen);
  driver.frame();
  ASSERT_TRUE(answered(1));
  replies.clear();
  // With the points at 0, the count of object 12 can be compared with exactly 10 after the grant.
  heroAttr(DataContract::Gold, 0);
  heroAttr(DataContract::AchPoint, 0);
  const int goldBefore = getItemCount(1);
  const int emptyBefore = getItemCount(-1);
  const size_t childrenBefore = screen->getChildrenCount();

  // A plain node can stand in for the button, since onGetReward needs only a node and its tag.
  engine::Node* item = engine::Node::create();
  item->setTag(1);
  screen->controller()->onGetReward(item);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(claimed, std::vector<uint32_t>{1});
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  // A refusal returns from applyReward before banners, bookings and the new list request.
  EXPECT_EQ(screen->getChildrenCount(), childrenBefore) << "no points banner for a refused claim";
  EXPECT_EQ(getItemCount(1), goldBefore);

  answer = DataContract::ERR_OK;
  replies.clear();
  screen->controller()->onGetReward(item);
  ASSERT_TRUE(answered(2)) << "the claim, then the list again";
  // Row 1 books its 100 of object 1 and 10 of object 12; the slot with id -1 is skipped, so the
  // count of -1 stays as it was.
  EXPECT_EQ(getItemCount(1), goldBefore + 100);
  EXPECT_EQ(getItemCount(12), 10);
  EXPECT_EQ(getItemCount(-1), emptyBefore);
  EXPECT_GT(screen->getChildrenCount(), childrenBefore) << "the points banner and the gain banners";
}

TEST_F(AchievementTest, DelayedBannersPlayOneAfterTheOtherUnderOneBlock) {
  CAchEffectManager& effects = *CAchEffectManager::GetSingletonPtr();
  // With an empty queue PlayEffect returns before it builds a block.
  effects.PlayEffect();
  EXPECT_FALSE(effects.isPlaying()) << "nothing queued";
  effects.AddPlayEffect(11);
  effects.AddPlayEffect(99);  // no row: skipped
  effects.AddPlayEffect(12);
  effects.PlayEffect();
  EXPECT_TRUE(effects.isPlaying());
  auto banners = onScene<CAchievementEffectLayer>();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->achievementId(), 11);
  EXPECT_EQ(onScene<BlockingLayer>().size(), 1u);

  // Without an added animation hold a banner lasts 0.41 s. After 0.5 s the first has ended and the
  // second is running; after another 0.5 s the second has ended too.
  driver.runFor(0.5f);
  banners = onScene<CAchievementEffectLayer>();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0]->achievementId(), 12);
  EXPECT_EQ(onScene<BlockingLayer>().size(), 1u) << "still the one block";

  driver.runFor(0.5f);
  EXPECT_TRUE(onScene<CAchievementEffectLayer>().empty());
  EXPECT_TRUE(onScene<BlockingLayer>().empty());
  EXPECT_FALSE(effects.isPlaying());
  EXPECT_TRUE(effects.queued().empty());
}

// The claim reply by slot kind: the last object id into the bag, the first
// pet id marks the pets stale and adds no bag item, achievement points
// (object 12) into their count; then the list asked again, after which the
// claimed achievement of type 2 is no longer claimable; a refusal books and
// asks nothing.
TEST_F(AchievementTest, AClaimGrantsEachSlotByItsKindAndAsksTheListAgain) {
  // 49999 and 50000 lie on both sides of the pet boundary: the first is counted as an item, the
  // second only marks the pet list as stale.
  achievements({achievementRow(1, 2, 5, {{49999, 2}, {50000, 1}, {-1, 0}, {12, 10}})});
  heroAttr(DataContract::AchPoint, 0);
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
  } cases[] = {{"granted", DataContract::ERR_OK}, {"refused", DataContract::ERR_AWARD_HAS_TAKEN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool ok = c.error == DataContract::ERR_OK;
    int lists = 0;
    game().Answer("GetAchReward", [&c] { return c.error; });
    // The first list shows achievement 1 as unclaimed and later ones show it as claimed. After a
    // grant the second list therefore drops it from type 2 and the claimable count goes from 1 to
    // 0.
    game().Answer("RequestAchievementList", [&lists] {
      ++lists;
      return traceList({trace(1, 5, 5, lists > 1)});
    });
    hints.clear();
    CAchievementScene* screen = CAchievementScene::create();
    driver.director()->replaceScene(screen);
    driver.frame();
    ASSERT_TRUE(settled());
    ASSERT_EQ(lists, 1);
    ASSERT_EQ(data().AchFinishNumByType(2), 1);
    // Cleared so that a stale pet mask afterwards can only come from this claim.
    global.m_state.netMask = 0;
    // The counts carry over from the granted case to the refused one, so the checks compare
    // differences.
    const int last = getItemCount(49999), pets = getItemCount(50000), points = getItemCount(12);
    engine::Node* item = engine::Node::create();
    item->setTag(1);
    screen->controller()->onGetReward(item);
    ASSERT_TRUE(settled());
    EXPECT_EQ(getItemCount(49999) - last, ok ? 2 : 0);
    EXPECT_EQ(getItemCount(50000), pets) << "a pet is no bag item";
    EXPECT_EQ(getItemCount(12) - points, ok ? 10 : 0);
    EXPECT_EQ(global.m_state.isStale(DataContract::MASK_ALL_PETS_INFO), ok);
    EXPECT_EQ(lists, ok ? 2 : 1) << "the list asked again";
    EXPECT_EQ(data().AchFinishNumByType(2), ok ? 0 : 1);
    EXPECT_EQ(hints, ok ? std::vector<int>{} : std::vector<int>{c.error});
    // Leaving the screen asks for the list once more. That request is settled before the pass
    // ends, because its handler refers to the local counter lists.
    driver.director()->replaceScene(engine::Scene::create());
    driver.frame();
    ASSERT_TRUE(settled());
  }
}

}  // namespace
