/*
 * Tests the star ranking at two levels: the rank text and the sort as plain functions, then the
 * whole dialog against a scripted game server. A dialog test fills `state`, opens the dialog and
 * pumps until the reply has taken effect; only then does it read labels and rows. The server reads
 * `state` when a request comes in and records there what it was asked, so one object carries both
 * the input and the evidence.
 */
#include "StarRankingListLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "ConfigurableNode.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "StringUtil.h"
#include "menu/MenuItem.h"
#include "text/Label.h"

namespace {

// Type 1 and level 20 are the same for every entry, so rows differ only in id, name and stars.
DataContract::RankingDataForClient entry(uint64_t id, const std::string& name, uint64_t stars) {
  DataContract::RankingDataForClient e;
  e.set_id(id);
  e.set_name(name);
  e.set_typeid_(1);
  e.set_level(20);
  e.set_value(stars);
  return e;
}

TEST(StarRanking, TheOwnRankIsCountedFromOneAndAnUnrankedPlayerGetsNoNumber) {
  EXPECT_EQ(starranking::ownRankText(-1, "Rank:", " %d"), "Rank:");
  EXPECT_EQ(starranking::ownRankText(0, "Rank:", " %d"), "Rank: 1");
  EXPECT_EQ(starranking::ownRankText(41, "Rank:", " %d"), "Rank: 42");
}

TEST(StarRanking, EqualStarTotalsKeepTheServersOrder) {
  std::vector<DataContract::RankingDataForClient> list = {entry(1, "a", 10), entry(2, "b", 30), entry(3, "c", 10),
                                                          entry(4, "d", 30), entry(5, "e", 20)};
  starranking::sortByStars(list);
  std::vector<uint64_t> ids;
  for (const auto& e : list) ids.push_back(e.id());
  // The 30s come first as 2, 4, then the 20 as 5, then the 10s as 1, 3: within each total the ids
  // stay in list order, which an unstable sort would not guarantee.
  EXPECT_EQ(ids, (std::vector<uint64_t>{2, 4, 5, 1, 3}));
}

struct RankingServer {
  int error = 0;
  // Sent in this order, unsorted, so the order seen in the dialog is the client's own work.
  std::vector<DataContract::RankingDataForClient> list;
  int selfRank = -1;
  uint32_t selfScore = 77;
  std::vector<int> kinds;
  std::vector<uint64_t> detailsAsked;
};

class RankingGame : public GameResponder {
public:
  explicit RankingGame(RankingServer* s) {
    // The lambda holds the pointer, not a copy, so whatever a test puts in the state before the
    // request is answered reaches the reply.
    Answer("GetComRankingList", [s](const DataContract::__RPC_Game_GetComRankingList_ARG_int32_id__& arg) {
      s->kinds.push_back(arg.id());
      DataContract::ComRankingDataListMsg r;
      r.set_error(static_cast<DataContract::ErrorCodes>(s->error));
      if (s->error) return r;
      for (const auto& e : s->list) r.add_ranklist()->CopyFrom(e);
      r.set_selfrank(s->selfRank);
      r.set_selfscore(s->selfScore);
      return r;
    });
    // Recording the id is all the tests need, so the reply is an error and carries no player
    // details.
    Answer("GetUserDetailInfo", [s](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& arg) {
      s->detailsAsked.push_back(arg.uuid());
      DataContract::UserInfoMsg r;
      r.set_error(DataContract::ERR_UNKNOWN);
      return r;
    });
  }
};

class StarRankingTest : public ::testing::Test,
                        protected campaigntest::ServedCampaignScene<RankingGame, RankingServer> {
protected:
  StarRankingTest() {
    world.setConfig({{7013, "3"}});
    world.dictionary[11057] = "Rank:";
    world.dictionary[5084] = " %d";
    world.dictionary[11059] = "No.%d";
  }
  StarRankingListLayer* open() {
    StarRankingListLayer* layer = StarRankingListLayer::create();
    if (layer) driver.runningScene()->addChild(layer);
    return layer;
  }
  static std::string text(ConfigurableNode* layout, const char* name) {
    return layout->findControl<engine::LabelTTF>(name)->getString();
  }
};

TEST_F(StarRankingTest, TheListShowsTheOwnRankAndEachRowKeepsItsWholeId) {
  // 0x100000002 is 4294967298; cut to 32 bits it would be 2, so the last check fails if the id
  // passes through the icon's int tag. Fern is sent first but has fewer stars, so it must end up
  // at index 1, shown as No.2.
  state.list = {entry(0x100000002ULL, "Fern", 12), entry(5, "Moss", 30)};
  state.selfRank = 0;
  StarRankingListLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(pumpUntil([&] { return layer->entries().size() == 2; }));
  EXPECT_EQ(state.kinds, std::vector<int>{3});
  EXPECT_EQ(text(layer->layout(), "ranking"), "Rank: 1");
  EXPECT_EQ(text(layer->layout(), "starCurent"), " 77");
  EXPECT_EQ(layer->entries()[0].name(), "Moss");
  engine::TableView* table = layer->layout()->findControl<engine::TableView>("rankListTableView");
  auto* cell = dynamic_cast<StarRankingCell*>(table->cellAtIndex(1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(text(cell->layout(), "ranking"), "No.2");
  EXPECT_EQ(text(cell->layout(), "name"), "Fern");
  driver.tapMiddleOf(cell->layout()->findControl<engine::MenuItem>("icon"));
  ASSERT_TRUE(pumpUntil([&] { return !state.detailsAsked.empty(); }));
  EXPECT_EQ(state.detailsAsked.front(), 0x100000002ULL);
}

TEST_F(StarRankingTest, ARefusedRequestLeavesTheListEmptyAndTheLabelsAsLaidOut) {
  state.error = DataContract::ERR_UNKNOWN;
  StarRankingListLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  // Waiting for the hint as well as the request matters: the request is recorded before the reply
  // is handled, and checks made at that point would pass on a list that is merely still empty.
  ASSERT_TRUE(pumpUntil([&] { return !state.kinds.empty() && !hint().empty(); }));
  EXPECT_TRUE(layer->entries().empty());
  EXPECT_EQ(text(layer->layout(), "ranking"), "");
}

// The reply, reply in, effects out: the own rank (unranked, first, and
// beyond), the own score in the monospace font, the rows sorted by stars,
// each with its rank in the style of its place (the first three places
// take their own), level and star total; one request per opening.
TEST_F(StarRankingTest, EachReplyShowsItsWholeEffect) {
  world.dictionary[2027] = "Lv.%d";
  // The score 4294967295 is the largest uint32_t; read as a signed 32-bit int it would show as -1.
  struct Case {
    const char* name;
    int selfRank;
    uint32_t score;
    std::string rankText, scoreText;
  } cases[] = {
      {"unranked", -1, 0, "Rank:", " 0"},
      {"first", 0, 4294967295u, "Rank: 1", " 4294967295"},
      {"forty-second", 41, 12, "Rank: 42", " 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // c has 4294967296 stars, whose low 32 bits are 0, so a cut to 32 bits would put it last. b
    // and d tie at 40 and must keep their order.
    state.list = {entry(1, "a", 5), entry(2, "b", 40), entry(3, "c", 0x100000000ULL), entry(4, "d", 40),
                  entry(5, "e", 7)};
    state.selfRank = c.selfRank;
    state.selfScore = c.score;
    // Cleared so the check for exactly one request covers this opening alone.
    state.kinds.clear();
    StarRankingListLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return layer->entries().size() == 5; }));
    EXPECT_EQ(state.kinds, std::vector<int>{3});
    EXPECT_EQ(text(layer->layout(), "ranking"), c.rankText);
    auto* score = layer->layout()->findControl<engine::LabelTTF>("starCurent");
    EXPECT_EQ(std::string(score->getString()), c.scoreText);
    EXPECT_EQ(std::string(score->getFontName()), getMonospaceFont());
    engine::TableView* table = layer->layout()->findControl<engine::TableView>("rankListTableView");
    EXPECT_EQ(layer->numberOfCellsInTableView("rankListTableView", table), 5u);
    // Sizes 30, 28 and 26 belong to the first three places; the fourth and fifth share 24, the
    // size of an unstyled rank.
    struct Row {
      const char* name;
      std::string stars;
      float fontSize;
    } rows[] = {{"c", " 4294967296", 30}, {"b", " 40", 28}, {"d", " 40", 26}, {"e", " 7", 24}, {"a", " 5", 24}};
    for (unsigned i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      // Asked of the layer directly, so each row is built whether or not the table has it in view.
      auto* cell = dynamic_cast<StarRankingCell*>(layer->tableCellAtIndex("rankListTableView", table, i));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(text(cell->layout(), "name"), rows[i].name);
      auto* rank = cell->layout()->findControl<engine::LabelTTF>("ranking");
      EXPECT_EQ(std::string(rank->getString()), "No." + std::to_string(i + 1));
      EXPECT_TRUE(rank->isVisible());
      EXPECT_FLOAT_EQ(rank->getFontSize(), rows[i].fontSize);
      EXPECT_EQ(text(cell->layout(), "level"), "Lv.20");
      auto* stars = cell->layout()->findControl<engine::LabelTTF>("starCurent");
      EXPECT_EQ(std::string(stars->getString()), rows[i].stars);
      EXPECT_EQ(std::string(stars->getFontName()), getMonospaceFont());
    }
    layer->removeFromParent();
  }
}

}  // namespace
