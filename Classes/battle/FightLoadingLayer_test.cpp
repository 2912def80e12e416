// The battle loading screen on a running scene: the atlas pages a record
// needs, the sorted lists of one load, the fill colour by progress, and its
// ways out: the hand-over after the last texture (at once when nothing is to
// be loaded), the failed record's return to the hub after 1 s and the 30 s
// guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleScreens.h"
#include "BattleService.h"
#include "FightLoadingLayer.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"
#include "SpineAnimation.h"

using playtest::PlayWorld;
using tables::test::LoadRows;
using tables::test::Row;

namespace {

class FightLoadingTest : public ::testing::Test {
protected:
  FightLoadingTest() {
    const std::string page = R"({"pages": [{"name": "shared.png", "width": 8, "height": 8}]})";
    SpineAnimation::sAtlasFileCache["fx/a.atlas"] = {page, "fx/"};
    SpineAnimation::sAtlasFileCache["fx/b.atlas"] = {page, "fx/"};
    w.global.m_pEffectTable =
        LoadRows<tables::EffectTable>({effect(1, "fx/a.atlas", "audio/hit"), effect(2, "fx/b.atlas", "")});
    w.global.m_pSkillTable = LoadRows<tables::SkillTable>({skill(1001, 1), skill(1002, 2)});
  }
  ~FightLoadingTest() override {
    for (const char* name : {"fx/a.atlas", "fx/b.atlas"}) SpineAnimation::sAtlasFileCache.erase(name);
    SpineAnimation::sAtlasCache.releaseAll();
  }
  FightLoadingLayer* open() {
    engine::Director::sharedDirector()->replaceScene(FightLoadingLayer::scene());
    w.driver.frame();
    return dynamic_cast<FightLoadingLayer*>(engine::Director::sharedDirector()->getRunningScene()->getChildByTag(1));
  }
  bool called(const std::string& call) const {
    for (const std::string& c : screenCalls())
      if (c == call) return true;
    return false;
  }
  // Frames until the call is recorded, at most `limit`.
  bool framesUntil(const std::string& call, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (called(call)) return true;
      w.driver.frame();
    }
    return called(call);
  }
  static Row effect(int id, const char* atlas, const char* music) {
    return {{0, std::to_string(id)}, {3, atlas}, {12, music}};
  }
  // A skill with an effect and no bullets.
  static Row skill(int id, int effectId) {
    return {{0, std::to_string(id)}, {10, "-1"}, {11, "-1"}, {12, "-1"}, {13, "-1"}, {20, std::to_string(effectId)}};
  }
  PlayWorld w;
};

DataContract::BattleMsg recordWithSkills(std::vector<int> skills) {
  DataContract::BattleMsg b;
  b.set_error(DataContract::ERR_OK);
  b.set_type(DataContract::BT_PVP);
  auto* round = b.add_rounds();
  for (int id : skills) {
    auto* skill = round->add_actions()->add_skills();
    skill->set_id(static_cast<uint32_t>(id));
    skill->set_type(DataContract::Normal);
    skill->set_casterid(0);
  }
  auto* unit = b.add_info();
  unit->set_type(DataContract::UT_PET);
  unit->set_id(1);
  unit->set_position(0);
  unit->add_skills(1001);
  return b;
}

}  // namespace

// Two effect atlases sharing one page give it once per atlas; a record that
// lies there when the screen opens starts loading in its first frame, with
// the page once and the skill's sound; the last texture hands over.
TEST_F(FightLoadingTest, ARecordsTexturesLoadOnceEachAndTheLastHandsOver) {
  const DataContract::BattleMsg record = recordWithSkills({1001, 1002, 9999});
  EXPECT_EQ(GetFightRequestImages(record), (std::vector<std::string>{"fx/shared.png", "fx/shared.png"}));
  w.play.m_currentBattle = record;
  screenCalls().clear();
  FightLoadingLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  w.driver.frame();
  EXPECT_TRUE(layer->loadingStarted);
  EXPECT_EQ(layer->imageFiles, std::vector<std::string>{"fx/shared.png"});
  EXPECT_EQ(layer->soundFiles, std::vector<std::string>{"audio/hit"});
  EXPECT_EQ(layer->totalCount, 2);
  EXPECT_TRUE(framesUntil("FightLayer::scene", 300));
}

// Nothing to load: no completion would ever come, so the battle takes over
// at once instead of at the 20 s guard.
TEST_F(FightLoadingTest, NothingToLoadHandsOverAtOnce) {
  w.play.m_currentBattle.set_error(DataContract::ERR_OK);
  w.play.m_currentBattle.set_type(DataContract::BT_PVP);
  screenCalls().clear();
  open();
  EXPECT_TRUE(framesUntil("FightLayer::scene", 5));
  EXPECT_FALSE(called("GameMainLayer::scene"));
}

TEST_F(FightLoadingTest, AFailedRecordReturnsToTheHubAfterASecond) {
  FightLoadingLayer* layer = open();
  layer->loadFailed = true;
  screenCalls().clear();
  w.driver.frames(50);
  EXPECT_FALSE(called("GameMainLayer::scene"));
  EXPECT_TRUE(framesUntil("GameMainLayer::scene", 30));
  EXPECT_FALSE(called("FightLayer::scene"));
}

// What the other areas' fights (the world boss) ask of it through the core:
// a failed record ends the loading scene they opened like the stage fights'
// does; any other scene, or one gone, is left alone.
TEST_F(FightLoadingTest, AnotherAreasFailedRecordEndsItsLoadingSceneToo) {
  battleService().failFightLoading(nullptr);
  engine::Scene* other = engine::Scene::create();
  other->addChild(engine::Layer::create(), 0, FightLoadingLayer::kTag);
  battleService().failFightLoading(other);
  FightLoadingLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  screenCalls().clear();
  battleService().failFightLoading(engine::Director::sharedDirector()->getRunningScene());
  EXPECT_TRUE(layer->loadFailed);
  EXPECT_TRUE(framesUntil("GameMainLayer::scene", 90));
}

TEST_F(FightLoadingTest, WithoutARecordThe30SecondGuardReturnsToTheHub) {
  open();
  screenCalls().clear();
  w.driver.frames(29 * 60);
  EXPECT_FALSE(called("GameMainLayer::scene"));
  EXPECT_TRUE(framesUntil("GameMainLayer::scene", 2 * 60));
}

TEST_F(FightLoadingTest, TheFillColourMovesOneChannelPerSixth) {
  struct Case {
    float progress;
    int r, g, b;
  };
  const Case cases[] = {
      {0.25f, 177, 100, 100},                              // 255 - 155 x 0.5, cut
      {1.0f / 12, 255, 100, 177},                          // blue rises first
      {1.0f / 6, 255, 100, 100},                           // a boundary changes nothing
      {2.0f / 6, 255, 100, 100},  {0.75f, 177, 100, 100},  // red rises again from 100
  };
  for (const Case& c : cases) {
    FightLoadingLayer* layer = open();
    layer->updateLoadingBGColor(c.progress);
    EXPECT_EQ(layer->fillR, c.r) << c.progress;
    EXPECT_EQ(layer->fillG, c.g) << c.progress;
    EXPECT_EQ(layer->fillB, c.b) << c.progress;
  }
}
