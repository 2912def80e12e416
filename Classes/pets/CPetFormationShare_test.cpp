// The formation share picture: where the hero and the lineup pets stand,
// the panel's figures over the player's team, and a share reported to the
// server once, through the share bridge.
#include "CPetFormationShare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FixtureWorld.h"
#include "PlayTestSupport.h"
#include "SpineAnimation.h"
#include "VendorSdk.h"
#include "base/FileUtils.h"
#include "director/Director.h"

namespace {

TEST(FormationSharePositions, TheHeroStandsRightmostAndThePetsLineUpToItsLeft) {
  const struct {
    int pets;
    float width;
    float hero;
    std::vector<float> petXs;
  } cases[] = {
      {0, 768, 336, {}},
      {4, 768, 606, {471, 336, 201, 66}},
      {2, 700, 437, {302, 167}},
      {1, 767, 403, {268}},  // 20 + (767 - 270) / 2 = 268.5: its whole part, 268
  };
  for (const auto& c : cases) {
    const formationshare::Positions p = formationshare::positions(c.pets, c.width);
    EXPECT_FLOAT_EQ(p.hero, c.hero) << c.pets << " pets, " << c.width;
    EXPECT_EQ(p.pets, c.petXs) << c.pets << " pets, " << c.width;
  }
}

class FormationShareTest : public ::testing::Test {
protected:
  FormationShareTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.figureRows({1, 10, 11});
    // The hero's type (1): a sword in the right hand, a hat and skin "1".
    w.tables.playerExp = tables::test::LoadRows<tables::PlayerExpTable>(
        {{{0, "1"}, {88, "weapon/sword1.png"}, {91, "hat/hat1.png"}, {92, "1"}}});
    w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);  // two pets and two empty places
    vendorSdkCalls().clear();
  }
  playtest::PlayServer w;
};

TEST_F(FormationShareTest, TheTeamRunsAcrossThePictureAndAShareIsReportedOnce) {
  CPetFormationShare* panel = CPetFormationShare::create();
  ASSERT_NE(panel, nullptr);
  w.scene->addChild(panel, CPetFormationShare::kLayoutZ);
  w.driver.frame();
  // The hero, then the two pets of the team; the empty places stay empty.
  ASSERT_EQ(panel->figures().size(), 3u);
  const formationshare::Positions at = formationshare::positions(2, 768);
  EXPECT_FLOAT_EQ(panel->figures()[0]->getPositionX(), at.hero);
  EXPECT_FLOAT_EQ(panel->figures()[1]->getPositionX(), at.pets[0]);
  EXPECT_FLOAT_EQ(panel->figures()[2]->getPositionX(), at.pets[1]);
  EXPECT_FLOAT_EQ(panel->figures()[0]->getPositionY(), formationshare::kFigureY);
  // The hero wears its type's suit; the pets wear none.
  auto* hero = dynamic_cast<SpineAnimation*>(panel->figures()[0]);
  auto* pet = dynamic_cast<SpineAnimation*>(panel->figures()[1]);
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(hero->getAttachment("right-weapon"), "weapon/sword1.png");
  EXPECT_EQ(hero->getAttachment("hat"), "hat/hat1.png");
  EXPECT_EQ(hero->getSkinName(), "1");
  EXPECT_EQ(pet->getAttachment("hat"), "");

  panel->OnBtnShareWeixin(nullptr);
  ASSERT_TRUE(w.answered(1));
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(std::count(w.replies.begin(), w.replies.end(), "ShareBLog"), 1);
  ASSERT_FALSE(vendorSdkCalls().empty());
  EXPECT_EQ(vendorSdkCalls().back().rfind("C2DXShareSDK::showShareMenu", 0), 0u) << vendorSdkCalls().back();

  panel->OnBtnClose(nullptr);
  for (engine::Node* child : w.scene->getChildren())
    EXPECT_EQ(dynamic_cast<CPetFormationShare*>(child), nullptr) << "the close button removes the panel";
}

}  // namespace
