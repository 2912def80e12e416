// The core's slots as the game's start-up fills them (registerGameAreas):
// the stuntman and the dungeon list reach the loopback server, a failed
// stuntman call shows its hint, a lacking object opens the items' screens,
// and the toolkit reads the configuration table and sees the
// lack-of-resource layer.
#include <gtest/gtest.h>

#include <string>

#include "CoreHooks.h"
#include "CoreTestSupport.h"
#include "FixtureWorld.h"
#include "GameAreas.h"
#include "HintBox.h"
#include "Navigator.h"
#include "ObjectRules.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "Session.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

using playtest::PlayServer;

class GameSlotsTest : public ::testing::Test {
protected:
  // The slots as the game has them, whatever a test before left.
  GameSlotsTest() { registerGameAreas(navigator()); }
  ~GameSlotsTest() override { HintBox::destroySelf(); }
  PlayServer w;
};

TEST_F(GameSlotsTest, TheStuntmanIsSetOnTheServerAndARefusalShowsItsHint) {
  const uint64_t pet = FixtureWorld::kFirstPetId + 1;
  w.play.m_userInfo.CopyFrom(w.server.GetFixture().user);
  w.global.m_allPets = w.server.GetFixture().PetListReply().info();
  int done = 0;
  setStuntman(pet, [&done] { ++done; });
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(w.replies.back(), "SetStuntman");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(w.play.m_nStuntman, pet);
  EXPECT_EQ(w.server.GetFixture().user.stuntman(), pet);

  w.dictionary[6000 + DataContract::ERR_PET_NOT_EXIST] = "no such pet";
  w.server.GamePeer(0)->Answer("SetStuntman", [](const DataContract::__RPC_Game_SetStuntman_ARG_uint64_petId__&) {
    return DataContract::ERR_PET_NOT_EXIST;
  });
  setStuntman(uint64_t{0}, [&done] { ++done; });
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(w.play.m_nStuntman, pet) << "a refusal changes nothing";
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "no such pet");
}

TEST_F(GameSlotsTest, AnUnclearDungeonListIsAskedForAgain) {
  dezi::dungeonInfoCache.info.Clear();
  dezi::dungeonInfoCache.info.add_info()->set_id(1);
  correctDungeonInfo(1);  // no stages cached: the client cannot tell
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(w.replies.back(), "GetDungeonInfo");
  EXPECT_EQ(dezi::dungeonInfoCache.info.info_size(), w.server.GetFixture().DungeonInfoReply().info_size());
}

TEST_F(GameSlotsTest, TheToolkitReadsTheTablesAndALackingObjectOpensItsScreen) {
  w.setConfig({{1056, "0.2"}, {getNewVersionLinkId(), "http://example.invalid/new"}});
  EXPECT_EQ(configData(1056), "0.2");
  EXPECT_EQ(newVersionLinkId(), getNewVersionLinkId());
  EXPECT_FALSE(isLackResourceLayerUp());
  errorString(1000002, false);  // lacking diamonds: the top-up redirect
  w.driver.frame();
  EXPECT_TRUE(isLackResourceLayerUp());
  // A hint that is not forced waits while the layer is up.
  EXPECT_EQ(HintBox::show("later", 0, false, false), 0);
}

}  // namespace
