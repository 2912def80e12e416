/*
 * Opens a world map over a faked server list and checks what the map layer builds and how it
 * answers touches. The data goes through shared dezi state: a test lists dungeons and sets the
 * hero's level first, then opens the scene, and later reads back the flags, the picture's position
 * and the remembered values. Drags and taps go through the driver, and its clock must run on
 * before the result of a glide or zoom can be read.
 */
#include "MapLayer.h"

#include <gtest/gtest.h>

#include "BlockingLayer.h"
#include "CampaignTestSupport.h"
#include "GuideTestSupport.h"
#include "LayoutSweepTestSupport.h"
#include "director/Director.h"
#include "sprite/Sprite.h"
#include "sprite/Texture2D.h"

namespace {

using campaigntest::CampaignScene;

class MapLayerTest : public ::testing::Test, protected CampaignScene {
protected:
  // Gives an empty string for null, for a node that is no sprite and for a sprite without a
  // texture, so callers can pass any child of the picture and simply find no match.
  static std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getFile() : "";
  }
  MapLayer* mapOf(WorldMapScene* scene) {
    return dynamic_cast<MapLayer*>(scene->getChildByTag(WorldMapScene::kMapTag));
  }
};

TEST_F(MapLayerTest, AFlagLooksNewCompleteOrOrdinaryByTheServerList) {
  struct Case {
    const char* name;
    int lastStage;
    std::vector<std::vector<int>> stages;  // id, played, stars, total
    int look;                              // -1: no flag
  } cases[] = {
      {"the newest stage is unplayed", 1, {{101, 1, 3, 1}, {102, 0, 0, 0}}, 1},
      {"the newest stage has no record yet", 1, {{101, 1, 3, 1}}, 0},
      {"some stars missing", 2, {{101, 1, 3, 1}, {102, 1, 1, 1}, {103, 1, 1, 1}}, 0},
      {"every group of every stage cleared", 2, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 1, 1, 1}}, 2},
      {"new wins over complete", 2, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 0, 0, 0}}, 1},
  };
  for (const Case& c : cases) {
    // Each case lists dungeon 1 anew, so the cache is emptied first; otherwise a case would start
    // with the row of the one before.
    dezi::dungeonInfoCache = dezi::DungeonInfoCache();
    listDungeon(1, c.lastStage, c.stages);
    DungeonFlag* flag = DungeonFlag::create(1, 0);
    ASSERT_NE(flag, nullptr) << c.name;
    // Cases three and four differ only in stage 102's star value, 1 against 2, and that alone
    // turns look 0 into look 2.
    EXPECT_EQ(flag->getLook(), c.look) << c.name;
    // The look is also the picture's number: look 2 must show Map/Flag02.png, and Map/Flag02-P.png
    // while pressed. A substring search leaves room for a longer path around the name.
    const std::string base = "Map/Flag0" + std::to_string(c.look);
    EXPECT_NE(pictureOf(flag->getNormalImage()).find(base + ".png"), std::string::npos) << c.name;
    EXPECT_NE(pictureOf(flag->getSelectedImage()).find(base + "-P.png"), std::string::npos) << c.name;
  }
  // The cache still holds the last case's list here, which has dungeon 1 and nothing else.
  EXPECT_EQ(DungeonFlag::create(2, 0), nullptr) << "not in the server's list";
  EXPECT_EQ(DungeonFlag::create(-1, 0), nullptr);
}

TEST_F(MapLayerTest, TheMapShowsTheListedDungeonsOfItsDifficultyWithStarsOnNormalOnly) {
  listDungeon(1, 2, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 1, 1, 1}});
  // An elite dungeon listed beside the normal one: it must stay out of the first count and be the
  // one flag left after the switch to difficulty 1.
  listDungeon(1001, 0, {{1101, 0, 0, 0}});
  WorldMapScene* scene = openWorldMap();
  MapLayer* map = mapOf(scene);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getDungeonCount(), 1) << "dungeon 2 is not listed";
  // Stage 101 has three groups: three slots; every stage reaches one star
  // only, so one is lit.
  std::vector<std::string> stars;
  for (engine::Node* child : map->getMapPicture()->getChildren()) {
    const std::string file = pictureOf(child);
    // Cuts the path down to the bare file name. The prefix matches both star pictures, the lit
    // star-x.png and the unlit star-x1.png.
    if (file.find("star-x") != std::string::npos) stars.push_back(file.substr(file.find("star-x")));
  }
  // Compares the order as well as the number: the lit star comes before the two unlit ones among
  // the picture's children.
  EXPECT_EQ(stars, (std::vector<std::string>{"star-x.png", "star-x1.png", "star-x1.png"}));

  ASSERT_TRUE(scene->setCurrentDifficulty(1));
  EXPECT_EQ(map->getDungeonCount(), 1);
  EXPECT_EQ(map->getFlagArray().front()->getDungeonId(), 1001);
  for (engine::Node* child : map->getMapPicture()->getChildren())
    EXPECT_EQ(pictureOf(child).find("star-x"), std::string::npos) << "elite flags have no star column";
  EXPECT_FALSE(scene->setCurrentDifficulty(2)) << "no hell dungeon listed";
  EXPECT_FALSE(scene->setCurrentDifficulty(3));
  // A refused switch must leave both the scene's difficulty and the remembered one at the last
  // accepted value.
  EXPECT_EQ(scene->getCurrentDifficulty(), 1);
  EXPECT_EQ(dezi::lastDifficulty, 1);
}

TEST_F(MapLayerTest, ADragStopsAtTheEdgeAndSettlesInsideTheMargins) {
  listDungeon(1, 0, {{101, 0, 0, 0}});
  MapLayer* map = mapOf(openWorldMap());
  ASSERT_NE(map, nullptr);
  engine::Sprite* picture = map->getMapPicture();
  const engine::Size win = driver.director()->getWinSize();
  const engine::Size size = picture->getContentSize();
  // The drag below adds (500, 300), which would put the picture at (400, 200), well past the stop
  // at (0, 0).
  picture->setPosition(engine::Point(-100, -100));

  // Far to the right and up: stops at (0, 0) while moving...
  const int id = driver.touchBegin(engine::Point(400, 300));
  driver.touchMove(id, engine::Point(900, 600));
  EXPECT_EQ(picture->getPosition().x, 0);
  EXPECT_EQ(picture->getPosition().y, 0);
  driver.touchMove(id, engine::Point(900, 600));  // a still last step: no glide
  driver.touchEnd(id);
  // ... and settles with the border outside the window.
  EXPECT_EQ(picture->getPosition().x, -MapLayer::kMarginX);
  EXPECT_EQ(picture->getPosition().y, -MapLayer::kMarginY);
  // With no glide the settled position is remembered at the release itself; no time is run before
  // this check.
  EXPECT_EQ(dezi::lastMapPosition.x, -MapLayer::kMarginX);

  // The other edge, from left of the menu panel on the right.
  const int back = driver.touchBegin(engine::Point(600, 500));
  driver.touchMove(back, engine::Point(-3000, -3000));
  // While the finger moves, x may reach the window's width minus the picture's, where the right
  // edges meet.
  EXPECT_EQ(picture->getPosition().x, win.width - size.width);
  driver.touchMove(back, engine::Point(-3000, -3000));
  driver.touchEnd(back);
  // Settling moves the picture back by the margin, so 18 px of its right border end up outside the
  // window. At rest x therefore stays between this value and -18.
  EXPECT_EQ(picture->getPosition().x, win.width - (size.width - MapLayer::kMarginX));
  EXPECT_EQ(picture->getPosition().y, win.height - (size.height - MapLayer::kMarginY));
}

TEST_F(MapLayerTest, AFlickGlidesTwelveTimesItsLastStepWithinTheRoomLeft) {
  listDungeon(1, 0, {{101, 0, 0, 0}});
  MapLayer* map = mapOf(openWorldMap());
  ASSERT_NE(map, nullptr);
  engine::Sprite* picture = map->getMapPicture();
  struct Case {
    const char* name;
    float startX, step, glide;
  } cases[] = {
      {"6 px goes on 72 px", -600, 6, 72},
      {"5 px does not glide", -600, 5, 0},
      {"-6 px goes back 72 px", -600, -6, -72},
      {"near the edge it glides only to it", -48, 6, 24},
  };
  for (const Case& c : cases) {
    // A glide still running from the case before would move the picture away from the start
    // position set next.
    picture->stopAllActions();
    picture->setPosition(engine::Point(c.startX, -300));
    const int id = driver.touchBegin(engine::Point(300, 300));
    // A single move makes the whole distance the last step, which is what the glide is computed
    // from.
    driver.touchMove(id, engine::Point(300 + c.step, 300));
    driver.touchEnd(id);
    // Read before any time runs, so it holds the release point without the glide.
    const float released = picture->getPosition().x;
    EXPECT_EQ(released, c.startX + c.step) << c.name;
    driver.runFor(1.0f);
    // In the last case the release is at -48 + 6 = -42. The margin ends the way at -18, so 24 px
    // are left of the 72 asked for.
    EXPECT_NEAR(picture->getPosition().x, released + c.glide, 0.01) << c.name;
    // The remembered position must be where the glide ended, not where the finger was lifted.
    EXPECT_NEAR(dezi::lastMapPosition.x, released + c.glide, 0.01) << c.name;
  }
}

TEST_F(MapLayerTest, ALockedDungeonShowsItsLevelAndDoesNotZoom) {
  // Level 5 lies below the 10 that dungeon 2 asks for, the number shown in the hint, and is enough
  // for dungeon 1.
  setHero(DataContract::Level, 5);
  listDungeon(1, 0, {{101, 0, 0, 0}});
  listDungeon(2, 0, {{201, 0, 0, 0}});
  WorldMapScene* scene = openWorldMap();
  MapLayer* map = mapOf(scene);
  DungeonFlag* locked = map->getFlagArray().back();
  ASSERT_EQ(locked->getDungeonId(), 2);
  locked->onTouched(locked);
  EXPECT_EQ(hint(), "text1012 10");
  // Gives a wrongly started zoom time to show; checked at once, the state and scale could still be
  // unchanged.
  driver.runFor(0.5f);
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kMapOverview);
  EXPECT_EQ(map->getMapPicture()->getScale(), 1);

  DungeonFlag* open = map->getFlagArray().front();
  open->onTouched(open);
  driver.runFor(0.5f);
  EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kDungeonOpen);
  EXPECT_EQ(scene->getCurrentDungeon(), 1);
  EXPECT_EQ(dezi::lastDungeon, 1);
  EXPECT_FLOAT_EQ(map->getMapPicture()->getScale(), 1.5f);
  EXPECT_TRUE(map->isFrozen());
}

// The map's offsets file is package data: without any one of its controls
// the flags are still placed (a missing star offset is none).
TEST_F(MapLayerTest, AnOffsetsFileLackingAControlStillPlacesTheFlags) {
  listDungeon(1, 2, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 1, 1, 1}});
  // The callback opens a fresh world map for each control left out. A failed ASSERT inside it
  // returns from the callback only, so the sweep goes on with the next control.
  const std::vector<std::string> raised =
      layoutsweep::withEachControlMissing("map/map.xml", [&](const std::string& name) {
        MapLayer* map = mapOf(openWorldMap());
        ASSERT_NE(map, nullptr) << name;
        EXPECT_EQ(map->getDungeonCount(), 1) << name;
      });
  EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST_F(MapLayerTest, TheGuideArrowPointsAtTheNewestFlagOrForTheStarPrizesAtTheFirst) {
  listDungeon(1, 2, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 1, 1, 1}});
  listDungeon(2, 0, {{201, 0, 0, 0}});
  const struct {
    int type;
    bool last;   // the newest flag, else the first
    int step;    // the step it sets
    bool shown;  // an arrow at all
  } cases[] = {{4, true, -1, true},    {6, true, -1, true},  {8, true, -1, true},     {11, true, -1, true},
               {1015, true, -1, true}, {9, false, 18, true}, {1003, false, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // A new recorder for each type keeps the resets of one guide out of the counts of the next.
    coretest::RecordingGuide guide;
    guide.run(c.type);
    WorldMapScene* scene = openWorldMap();
    MapLayer* map = mapOf(scene);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getDungeonCount(), 2);
    if (!c.shown) {
      EXPECT_TRUE(guide.resets.empty());
      continue;
    }
    // Guide 1015 goes on to the map menu's elite button after the flag.
    ASSERT_EQ(guide.resets.size(), c.type == 1015 ? 2u : 1u);
    // The flag's reset is the first one recorded, also for guide 1015, which records a second.
    const auto& reset = guide.resets[0];
    DungeonFlag* flag = c.last ? map->getFlagArray().back() : map->getFlagArray().front();
    EXPECT_EQ(reset.target, flag);
    EXPECT_EQ(reset.parent, scene);
    EXPECT_TRUE(reset.dim);
    EXPECT_EQ(reset.date.showKind, kGuideShowArrow);
    // Only guide 9 sets a step here: 18, the first entry of kStarPrizeGuideSteps. The others leave
    // it at -1.
    EXPECT_EQ(reset.date.step, c.step);
    EXPECT_FLOAT_EQ(reset.date.arrowDir.x, 1);
    EXPECT_FLOAT_EQ(reset.date.arrowDir.y, 1);
    const engine::Point at = ComputeArrowPos(flag, engine::Point(1, 1));
    EXPECT_FLOAT_EQ(reset.date.arrowPos.x, at.x * 1.1f);
    EXPECT_FLOAT_EQ(reset.date.arrowPos.y, at.y * 1.1f);

    // While the step runs, a zoom's blocker stands before the guide's
    // overlay too.
    map->zoomIn(flag, 0.2f);
    ASSERT_NE(scene->getTemporaryBlockingLayer(), nullptr);
    EXPECT_EQ(static_cast<BlockingLayer*>(scene->getTemporaryBlockingLayer())->getBlockingPriority(),
              kGuideStepBlockerPriority);
    // No time is run after zoomIn, so its blocker is still up and is taken down by hand before the
    // next type opens a map.
    BlockingLayerHelper().removeTemporaryBlockingLayer();
  }
}

// The guides that point at the newest flag pass over a dungeon the hero's
// level does not open yet: its flag only shows a hint, and the overlay
// would hold the player on it. The open flag the arrow points at is
// entered by a touch, which ends guide 6; with no open flag no step shows.
TEST_F(MapLayerTest, TheGuideArrowPassesOverAFlagAboveTheHerosLevel) {
  // Level 6 opens dungeon 1 but not dungeon 2, so the newest flag is the locked one.
  setHero(DataContract::Level, 6);
  listDungeon(1, 3, {{101, 1, 3, 1}, {102, 1, 2, 1}, {103, 1, 1, 1}});
  listDungeon(2, 0, {{201, 0, 0, 0}});
  for (int type : {4, 6, 8, 11, 1015}) {
    SCOPED_TRACE(type);
    coretest::RecordingGuide guide;
    guide.run(type);
    WorldMapScene* scene = openWorldMap();
    MapLayer* map = mapOf(scene);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getDungeonCount(), 2);
    // Without this the newest flag would be a valid target and the case would prove nothing about
    // passing over it.
    ASSERT_FALSE(map->getFlagArray().back()->opensAtHeroLevel());
    ASSERT_FALSE(guide.resets.empty());
    DungeonFlag* first = map->getFlagArray().front();
    EXPECT_EQ(guide.resets[0].target, first);
    if (type != 6) continue;
    driver.runFor(0.5f);
    // A real tap instead of a call to onTouched: it has to get past the guide's overlay to reach
    // the flag.
    driver.tapMiddleOf(first);
    driver.runFor(0.5f);
    EXPECT_EQ(scene->getCurrentState(), WorldMapScene::kDungeonOpen);
    EXPECT_EQ(scene->getCurrentDungeon(), 1);
    EXPECT_EQ(guide.ended, 1);
    EXPECT_EQ(hint(), "");
  }
  setHero(DataContract::Level, 1);
  // Drops dungeon 1 from the list, so the locked dungeon 2 has the only flag.
  dezi::dungeonInfoCache.info.clear_info();
  listDungeon(2, 0, {{201, 0, 0, 0}});
  coretest::RecordingGuide guide;
  guide.run(6);
  MapLayer* map = mapOf(openWorldMap());
  ASSERT_NE(map, nullptr);
  // The flag is on the map all the same, so the missing arrow comes from its level and not from an
  // empty map.
  ASSERT_EQ(map->getDungeonCount(), 1);
  EXPECT_TRUE(guide.resets.empty());
}

}  // namespace
