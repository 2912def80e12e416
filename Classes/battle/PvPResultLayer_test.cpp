// The arena's result with the game's layout: the rank marks of a win (a
// label beyond the ten places, the place picture within them), the status
// that shows success only for a better rank, a loss without the rank part,
// the robbed stones added once and none for zero, and the close button back
// to the arena without its music restart.
#include "PvPResultLayer.h"

#include <gtest/gtest.h>

#include "ConfigurableNode.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"

namespace {

using tables::test::LoadRows;

class PvPResultTest : public ::testing::Test {
protected:
  PvPResultTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    w.heroAttr(DataContract::Ranking, 500);
    w.play.m_userInfo.mutable_heroinfo()->set_name("Me");
    PvPResultLayer::m_ChallengedPlayer.mutable_heroinfo()->set_name("Them");
    w.setConfig({{3102, "2"}});
    w.dictionary[7117] = "%d every %d";
    w.global.m_pPvPRankTable = LoadRows<tables::PvPRankTable>({{{0, "7"}, {5, "77"}}, {{0, "10"}, {5, "10"}}});
  }
  ~PvPResultTest() override { PvPResultLayer::m_ChallengedPlayer.Clear(); }

  PvPResultLayer* show(int win, int robbed, int oldRank, int newRank) {
    w.driver.director()->replaceScene(PvPResultLayer::scene(win, robbed, oldRank, newRank));
    w.driver.frame();
    return dynamic_cast<PvPResultLayer*>(w.driver.runningScene()->getChildByTag(PvPResultLayer::kTag));
  }
  static bool shown(PvPResultLayer* layer, const char* name) {
    engine::Node* node = findControlIn<engine::Node>(layer->getView(), name);
    return node && node->isVisible();
  }
  // The rank mark of a container: its label's text, or "picture".
  static std::string mark(PvPResultLayer* layer, const char* container) {
    engine::Node* box = findControlIn<engine::Node>(layer->getView(), container);
    if (!box) return "no container";
    for (engine::Node* child : box->getChildren()) {
      if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) return label->getString();
      if (dynamic_cast<engine::Sprite*>(child)) return "picture";
    }
    return "none";
  }

  playtest::PlayWorld w;
};

TEST_F(PvPResultTest, AWinShowsBothRankMarksAndTheStatusOfTheChange) {
  PvPResultLayer* better = show(1, 15, 12, 7);
  ASSERT_NE(better, nullptr);
  ASSERT_NE(better->getView(), nullptr);
  EXPECT_EQ(w.global.m_nScreenId, PvPResultLayer::kScreenId);
  EXPECT_EQ(mark(better, "originalBg"), "No.13");
  EXPECT_EQ(mark(better, "newBg"), "picture");
  EXPECT_TRUE(shown(better, "rankStatusSuccess"));
  EXPECT_FALSE(shown(better, "rankStatusFailed"));
  EXPECT_TRUE(shown(better, "successUpdate"));
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(better->getView(), "player1")->getString(), "Me");
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(better->getView(), "player2")->getString(), "Them");
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(better->getView(), "robLingshiCount")->getString(), "15");
  EXPECT_EQ(getItemCount(7), 515);

  // Unchanged: the failure status, both marks still shown.
  PvPResultLayer* same = show(1, 0, 7, 7);
  ASSERT_NE(same, nullptr);
  EXPECT_FALSE(shown(same, "rankStatusSuccess"));
  EXPECT_TRUE(shown(same, "rankStatusFailed"));
  EXPECT_EQ(mark(same, "originalBg"), "picture");
  EXPECT_EQ(mark(same, "newBg"), "picture");
  EXPECT_EQ(getItemCount(7), 515);  // nothing robbed, nothing added
}

TEST_F(PvPResultTest, ALossHidesTheRankPartAndClosesToTheArena) {
  PvPResultLayer* lost = show(0, 0, -1, -1);
  ASSERT_NE(lost, nullptr);
  EXPECT_FALSE(shown(lost, "successUpdate"));
  EXPECT_TRUE(shown(lost, "rankStatusFailed"));
  EXPECT_STREQ(findControlIn<engine::LabelTTF>(lost->getView(), "robLingshiCount")->getString(), "0");
  EXPECT_EQ(getItemCount(7), 500);
  ASSERT_NE(lost->getCloseItem(), nullptr);
  screenCalls().clear();
  w.driver.tapMiddleOf(lost->getCloseItem());
  EXPECT_EQ(screenCalls(), (std::vector<std::string>{"FightRankScene::create 0"}));
}

// The back key leaves as the close button does: to the arena, its music
// going on.
TEST_F(PvPResultTest, TheBackKeyLeavesToTheArenaAsTheCloseButtonDoes) {
  for (int win : {0, 1}) {
    SCOPED_TRACE(win);
    ASSERT_NE(show(win, 0, win ? 9 : -1, win ? 3 : -1), nullptr);
    screenCalls().clear();
    EXPECT_TRUE(w.driver.pressBack());
    EXPECT_EQ(screenCalls(), (std::vector<std::string>{"FightRankScene::create 0"}));
  }
}

}  // namespace
