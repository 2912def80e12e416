// The common ranking list against the loopback server: the rows of the PvP
// ranking with the top three's styles, the portraits asking each player's
// details once with the full 64-bit id, and the types that load nothing.
#include "ComRankingLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesArea.h"
#include "ActivitiesTestSupport.h"
#include "ConfigurableNode.h"
#include "Navigator.h"
#include "ObjectIcons.h"
#include "menu/MenuItem.h"
#include "text/Label.h"
#include "views/TableView.h"

namespace {

class ComRankingTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  // Sets the two text patterns the rows are formatted with, and answers each detail request with
  // an error after noting its id. The tests can then compare the ids and their order without
  // needing real player details.
  ComRankingTest() {
    dictionary[11059] = "No.%d";
    dictionary[2027] = "Lv.%d";
    game().Answer("GetUserDetailInfo", [this](const DataContract::__RPC_Game_GetUserDetailInfo_ARG_uint64_uuid__& a) {
      asked.push_back(a.uuid());
      DataContract::UserInfoMsg reply;
      reply.set_error(DataContract::ERR_INVALID_MESSAGE);
      return reply;
    });
  }

  // Adds the layer to the scene and runs one frame, so onEnter has sent its request by the time a
  // test waits for the answer. Returns null when creation fails.
  ComRankingLayer* open(int type) {
    ComRankingLayer* layer = ComRankingLayer::create(type);
    if (!layer) return nullptr;
    scene->addChild(layer);
    driver.frame();
    return layer;
  }
  // Finds the layout node that tableCellAtIndex put inside the cell. Null means that the table has
  // no cell at this index, which the tests use to show that a row is absent.
  static ConfigurableNode* row(ComRankingLayer* layer, unsigned int index) {
    auto* table = layer->layout()->findControl<engine::TableView>("rankListTableView");
    engine::TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr;
    if (!cell) return nullptr;
    for (engine::Node* child : cell->getChildren())
      if (auto* node = dynamic_cast<ConfigurableNode*>(child)) return node;
    return nullptr;
  }
  static std::string text(ConfigurableNode* node, const char* name) {
    auto* label = node->findControl<engine::LabelTTF>(name);
    return label ? label->string() : "<none>";
  }

  std::vector<uint64_t> asked;
};

TEST_F(ComRankingTest, ThePvPRankingListsEveryRowWithTheTopThreeStyled) {
  ComRankingLayer* layer = open(ComRankingLayer::kPvPRanking);
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(answered(1));
  ASSERT_TRUE(sent("GetPvPRankingList"));
  ASSERT_EQ(layer->ranking().ranklist_size(), 4);
  // The font sizes 30, 28 and 26 come from the three style labels. The fourth row has index 3,
  // past the styled ranks, and so shows that the borrowing stops there.
  const struct {
    const char *rank, *name, *level;
    float fontSize;
  } rows[] = {
      {"No.1", "Aldric", "Lv.42", 30},
      {"No.2", "Brisa", "Lv.40", 28},
      {"No.3", "Corvin", "Lv.37", 26},
      {"No.4", "Dalla", "Lv.35", 24},  // the cell's own style
  };
  for (unsigned int i = 0; i < 4; ++i) {
    ConfigurableNode* cell = row(layer, i);
    ASSERT_NE(cell, nullptr) << i;
    EXPECT_EQ(text(cell, "ranking"), rows[i].rank) << i;
    EXPECT_EQ(text(cell, "name"), rows[i].name) << i;
    EXPECT_EQ(text(cell, "level"), rows[i].level) << i;
    EXPECT_EQ(cell->findControl<engine::LabelTTF>("ranking")->getFontSize(), rows[i].fontSize) << i;
    // The tag has to be the row index, because onUserInfoClick uses it to look the player up in
    // the stored reply.
    EXPECT_EQ(cell->findControl("icon")->getTag(), static_cast<int>(i)) << i;
  }
}

TEST_F(ComRankingTest, APortraitAsksItsPlayersDetailsOnceWithTheFullId) {
  ComRankingLayer* layer = open(ComRankingLayer::kPvPRanking);
  ASSERT_TRUE(answered(1));
  engine::Node* first = row(layer, 0)->findControl("icon");
  engine::Node* second = row(layer, 1)->findControl("icon");
  // The two ids share their low 32 bits.
  layer->onUserInfoClick(first);
  // Repeats the id just asked for, so it sends nothing.
  layer->onUserInfoClick(first);
  layer->onUserInfoClick(second);
  // Asks again, because the click on the second player replaced the remembered id.
  layer->onUserInfoClick(first);
  // The count runs from the start of the test: one ranking reply plus three detail replies for the
  // four clicks.
  ASSERT_TRUE(answered(4));
  // 0x100000007 cut to 32 bits would be 7, the second player's id, so a truncated id would show up
  // here as a wrong value.
  EXPECT_EQ(asked, (std::vector<uint64_t>{0x100000007ULL, 7, 0x100000007ULL}));
  EXPECT_EQ(layer->lastRequestedId(), 0x100000007LL);
}

TEST_F(ComRankingTest, OtherTypesAndFailedRepliesShowAnEmptyList) {
  // Type 3 is not kPvPRanking, so entering the scene sends no request.
  ComRankingLayer* other = open(3);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(settled());
  EXPECT_FALSE(sent("GetPvPRankingList"));
  EXPECT_EQ(other->ranking().ranklist_size(), 0);
  other->onMenuClose(nullptr);
  EXPECT_TRUE(onScene<ComRankingLayer>().empty());

  // From here the server refuses the ranking. The error is expected as a hint, and applyRanking is
  // not expected to store any rows.
  game().Answer("GetPvPRankingList", [] {
    DataContract::ComRankingDataListMsg reply;
    reply.set_error(DataContract::ERR_INVALID_MESSAGE);
    return reply;
  });
  ComRankingLayer* failed = open(ComRankingLayer::kPvPRanking);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(failed->ranking().ranklist_size(), 0);
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_INVALID_MESSAGE});
  EXPECT_EQ(row(failed, 0), nullptr);
}

TEST_F(ComRankingTest, TheNavigatorShowsTheListOverTheRunningScene) {
  Navigator nav;
  registerActivitiesArea(nav);
  // The braces carry the screen's arguments; the first becomes the type given to create, which is
  // the 0 in the recorded call.
  engine::Node* shown = nav.open(ScreenId::ComRanking, {ComRankingLayer::kPvPRanking});
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getParent(), scene);
  EXPECT_TRUE(nav.is(ScreenId::ComRanking, shown));
  EXPECT_EQ(nav.calls(), std::vector<std::string>{"ComRankingLayer::create 0"});
  ASSERT_TRUE(answered(1));
}

// The reply's whole effect: the list asked with argument 0, every row's
// portrait built from its own player (a type with a player row shows the
// row's level; one without shows a bare frame), and a later reply's rows in
// place of the earlier ones.
TEST_F(ComRankingTest, TheRankingReplyBuildsEachPortraitFromItsOwnPlayer) {
  // Only type 1 gets a record in the experience table. Rows of type 2 then have no player record,
  // which is what makes their portraits come without a level.
  auto exp = std::make_unique<tables::PlayerExpTable>(nullptr, 0u);
  auto record = std::make_unique<tables::PlayerExpTableRecord>();
  record->Id = 1;
  exp->records[1] = std::move(record);
  tables.playerExp = std::move(exp);
  std::vector<int> placeholders;
  game().Answer("GetPvPRankingList",
                [this, &placeholders](const DataContract::__RPC_Game_GetPvPRankingList_ARG_int32_placeholder__& a) {
                  placeholders.push_back(a.placeholder());
                  DataContract::ComRankingDataListMsg reply;
                  reply.set_error(DataContract::ERR_OK);
                  // Rows are copied from the fixture at the time of each request, so shrinking the
                  // fixture later in the test changes the next reply.
                  for (const auto& entry : server.GetFixture().activity.pvpRanking) *reply.add_ranklist() = entry;
                  return reply;
                });
  ComRankingLayer* layer = open(ComRankingLayer::kPvPRanking);
  ASSERT_TRUE(answered(1));
  EXPECT_EQ(placeholders, std::vector<int>{0});
  // Fixture rows: types 1, 2, 1, 2 at levels 42, 40, 37, 35.
  const char* levels[] = {"Lv.42", nullptr, "Lv.37", nullptr};
  for (unsigned int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* icon = dynamic_cast<engine::MenuItemSprite*>(row(layer, i)->findControl("icon"));
    ASSERT_NE(icon, nullptr);
    auto* portrait = dynamic_cast<engine::MenuItemSprite*>(icon->getNormalImage());
    ASSERT_NE(portrait, nullptr);
    // Two image layers are unwrapped: the cell's icon holds the portrait button as its normal
    // image, and that button's own normal image is the frame carrying the level label.
    engine::Node* frame = portrait->getNormalImage();
    ASSERT_NE(frame, nullptr);
    auto* level = dynamic_cast<engine::LabelBMFont*>(frame->getChildByTag(kIconLevelTag));
    if (levels[i]) {
      ASSERT_NE(level, nullptr);
      EXPECT_STREQ(level->getString(), levels[i]);
    } else {
      EXPECT_EQ(level, nullptr);
    }
  }

  // A second, shorter reply must replace the four rows: row 0 stays and row 1 has to be gone.
  server.GetFixture().activity.pvpRanking.resize(1);
  layer->GetRankingDataFromServer();
  ASSERT_TRUE(answered(2));
  EXPECT_EQ(layer->ranking().ranklist_size(), 1);
  ASSERT_NE(row(layer, 0), nullptr);
  EXPECT_EQ(row(layer, 1), nullptr);
}

}  // namespace
