/*
 * Drives the intro's reply handlers directly, without entering the scene, so no request is sent
 * and each test supplies the replies itself. The fixture swaps in its own hero, navigator and
 * configuration. The results are then read from the recorded audio calls, hints and navigator
 * calls, and from the shared formation and dungeon cache.
 */
#include "PlaySpineAnimationScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AreaLinks.h"
#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "GuideBaseLayer.h"
#include "Navigator.h"
#include "PetService.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "audio/SimpleAudioEngine.h"
#include "base/UserDefault.h"
#include "sprite/Sprite.h"

namespace {

class IntroTest : public ::testing::Test {
protected:
  // m_links copies the area links in the initializer list, before the body overrides heroFighter.
  // The hero and the scene are retained because the tests use them through raw pointers until the
  // destructor releases them.
  IntroTest() : m_links(areaLinks()) {
    w.setConfig({{kIntroBackdropOpacityConfig, "416"}, {kFirstFightConfig, "2,0,0,0,0,0,1,101,0"}});
    hero->retain();
    areaLinks().heroFighter = [this] { return hero; };
    m_before = installNavigator(&nav);
    scene = PlaySpineAnimationScene::create();
    scene->retain();
  }
  // The navigator and links are put back before the members are destroyed, so no global keeps
  // pointing at nav or at a lambda holding this fixture. The cache flag is global too and would
  // otherwise carry over into the next test.
  ~IntroTest() override {
    installNavigator(m_before);
    areaLinks() = m_links;
    scene->release();
    hero->release();
    dezi::dungeonInfoCache.filled = false;
  }
  engine::Sprite* night() const {
    for (engine::Node* child : scene->getChildren())
      if (auto* s = dynamic_cast<engine::Sprite*>(child)) return s;
    return nullptr;
  }

  playtest::PlayWorld w;
  Navigator nav;  // no screens: records the fight asked for
  engine::Node* hero = engine::Node::create();
  PlaySpineAnimationScene* scene = nullptr;

private:
  AreaLinks m_links;
  Navigator* m_before = nullptr;
};

TEST_F(IntroTest, TheFormationStartsTheStoryWithTheHerosMusic) {
  const struct {
    int avatar;
    int music;
  } cases[] = {{3, 48}, {2, 47}};
  engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundMusicOn", true);
  // Avatar 3 is odd and expects music 48; avatar 2 is even and expects 47.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.avatar);
    w.play.m_userInfo.mutable_heroinfo()->set_avatarid(c.avatar);
    DataContract::FormationMsg reply;
    reply.mutable_formation()->set_index(2);
    scene->onFormation(reply);
    const auto& calls = engine::SimpleAudioEngine::sharedEngine()->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().op, "playBackgroundMusic");
    EXPECT_EQ(calls.back().file, getSndEffectFilePath(c.music));
    EXPECT_FALSE(calls.back().loop);
    EXPECT_EQ(petService().formation().index(), 2);
    ASSERT_NE(night(), nullptr);
    EXPECT_EQ(night()->getOpacity(), 416 & 0xff);
    // Clears this round's backdrop, since night() returns the first sprite it finds and would
    // check the old one in the next round.
    scene->removeAllChildren();
  }
  engine::UserDefault::sharedUserDefault()->setBoolForKey("SoundMusicOn", false);
}

TEST_F(IntroTest, AReplyErrorStopsTheFlowWithItsHint) {
  DataContract::FormationMsg refused;
  refused.set_error(DataContract::ERR_USR_EXIST);
  scene->onFormation(refused);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_USR_EXIST});
  // The error check comes before any drawing, so a refused formation leaves no backdrop.
  EXPECT_EQ(night(), nullptr);

  DataContract::DungeonInfoMsg failed;
  failed.set_error(DataContract::ERR_PWD_INVALID);
  scene->onDungeonInfo(failed);
  // Hints add up over the test, so the second check lists both codes in the order they came.
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_USR_EXIST, DataContract::ERR_PWD_INVALID}));
  EXPECT_FALSE(dezi::dungeonInfoCache.filled);
  EXPECT_TRUE(nav.calls().empty());

  // The dungeon list then starts the first fight of configuration 5001: the
  // hero alone in slot 0, tagged by its first part.
  DataContract::DungeonInfoMsg list;
  list.add_info()->set_id(1);
  scene->onDungeonInfo(list);
  EXPECT_TRUE(dezi::dungeonInfoCache.filled);
  EXPECT_EQ(w.global.m_pFighters[0], hero);
  EXPECT_EQ(hero->getTag(), 102);
  // 101 is the eighth field of the fight text set in the fixture.
  EXPECT_EQ(w.global.m_nCurStageId, 101);
  EXPECT_EQ(nav.calls(), std::vector<std::string>{"PrepareFightLayer::prepareBeforeFight 0 0 -1"});
}

}  // namespace
