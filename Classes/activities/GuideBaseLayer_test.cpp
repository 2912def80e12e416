/*
 * Checks the slots, tags and current stage that come out of a fight set up without its screen.
 * FightLinks swaps the figure providers and the navigator for recorders and puts the old ones back
 * when it is destroyed. Each test then reads the slots in the play world's Global and the calls
 * the navigator recorded.
 */
#include "GuideBaseLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "Navigator.h"
#include "PlayTestSupport.h"
#include "testkit/LogCapture.h"

namespace {

// The fight links of the core replaced by recorders for a test's lifetime.
class FightLinks {
public:
  FightLinks() : m_saved(areaLinks()) {
    areaLinks().heroFighter = [this] { return hero; };
    areaLinks().petFighter = [this](const DataContract::CreatureBaseInfo& pet) -> engine::Node* {
      engine::Node* figure = engine::Node::create();
      // The user data carries the pet's id as a number; it is not a pointer to follow.
      figure->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(pet.id())));
      pets.push_back(figure);
      return figure;
    };
    m_before = installNavigator(&nav);
  }
  ~FightLinks() {
    installNavigator(m_before);
    areaLinks() = m_saved;
  }
  engine::Node* hero = engine::Node::create();
  std::vector<engine::Node*> pets;
  // Records the fights asked for (no screen is registered in it).
  Navigator nav;

private:
  AreaLinks m_saved;
  Navigator* m_before = nullptr;
};

class GuideBaseTest : public ::testing::Test {
protected:
  GuideBaseTest() { hero->retain(); }
  // The body runs before the members are destroyed, so the held figures and the hero are released
  // while the links still stand.
  ~GuideBaseTest() override {
    GuideBaseLayer::releaseHeldFigures();
    hero->release();
  }
  playtest::PlayWorld w;
  FightLinks links;
  engine::Node* hero = links.hero;
};

TEST_F(GuideBaseTest, TheFirstFightNeedsNineParts) {
  std::vector<std::string> lines;
  {
    engine::LogCapture capture(lines);
    EXPECT_FALSE(GuideBaseLayer::requestFirstFight("3,0,0,0,0,0,1,101", true));
    EXPECT_FALSE(GuideBaseLayer::requestFirstFight("", true));
  }
  EXPECT_TRUE(links.nav.calls().empty());
  // Each refused call logs one line: eight parts first, then the empty text.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("8 parts, not 9"), std::string::npos) << lines[0];

  // A figure left in slot 4 shows that the slots are emptied before the hero goes to slot 0.
  w.global.m_pFighters[4] = hero;
  EXPECT_TRUE(GuideBaseLayer::requestFirstFight("3,0,0,0,0,0,1,101,2", true));
  EXPECT_EQ(w.global.m_pFighters[0], hero);
  EXPECT_EQ(w.global.m_pFighters[4], nullptr);
  EXPECT_EQ(hero->getTag(), 103);
  EXPECT_EQ(w.global.m_nCurDungeonId, 1);
  EXPECT_EQ(w.global.m_nCurStageId, 101);
  EXPECT_EQ(w.global.m_nCurStageGroup, 2);
  // The 2 is the stage group, the ninth part of the text.
  EXPECT_EQ(links.nav.calls(), std::vector<std::string>{"PrepareFightLayer::prepareBeforeFight 0 2 -1"});
}

TEST_F(GuideBaseTest, PrepareFightPutsEachFigureAtHalfItsPosition) {
  // Position 2 gives slot 1 and tag 101.
  w.play.m_userInfo.mutable_heroinfo()->set_position(2);
  for (const auto& [id, position] : std::vector<std::pair<uint64_t, uint32_t>>{{7, 5}, {8, 0}, {9, 4}}) {
    auto* pet = w.play.m_userInfo.add_petinfo();
    pet->set_id(id);
    pet->set_position(position);
  }
  GuideBaseLayer::prepareFight();
  EXPECT_EQ(w.global.m_pFighters[1], hero);
  EXPECT_EQ(hero->getTag(), 101);
  ASSERT_EQ(links.pets.size(), 3u);
  // Position 5 and then 4 both go to slot 2: the later pet wins.
  EXPECT_EQ(w.global.m_pFighters[2], links.pets[2]);
  // The replaced pet keeps its tag 102, although slot 2 now points at the later one.
  EXPECT_EQ(links.pets[0]->getTag(), 102);
  EXPECT_EQ(w.global.m_pFighters[0], links.pets[1]);
  EXPECT_EQ(links.pets[1]->getTag(), 100);
}

}  // namespace
