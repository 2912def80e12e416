/*
 * Tests the placing of prelude animations, the reading of their table parameters, and the card's
 * life on a scene. The last two tests load small guide tables into a `PlayWorld` and run
 * `GuideFunInit` to index them. They clear `m_GuideTypeToId` at the end, since that static map
 * outlives the test's world.
 */
#include "GuidePrelude.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideFun.h"
#include "GuideManager.h"
#include "Navigator.h"
#include "PlayTestSupport.h"

namespace {

TEST(GuidePreludePlaces, AlternateRightAndLeftOfTheFirst) {
  const struct {
    int count;
    std::vector<float> xs;
  } cases[] = {
      {0, {}}, {1, {0}}, {2, {-85, 85}}, {3, {0, 170, -170}}, {4, {-85, 85, -255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const auto places = guidePreludePlaces(c.count, 40);
    ASSERT_EQ(places.size(), c.xs.size());
    for (size_t k = 0; k < places.size(); ++k) {
      EXPECT_FLOAT_EQ(places[k].x, c.xs[k]);
      EXPECT_FLOAT_EQ(places[k].y, 40);
    }
  }
}

// The second text has two parts and the third has four, so both are skipped. The last one is well
// formed, yet sits behind the empty text and must not be found; two results remain.
TEST(GuidePreludeAnimations, OnlyThreePartsCountAndTheFirstEmptyEnds) {
  playtest::PlayWorld w;
  tables::test::Row row{{0, "40"}, {2, "1005"}};
  const char* params[] = {"a.json;a.atlas;idle", "bad;two", "b.json;b.atlas;run;extra",
                          "c.json;c.atlas;walk", "",        "d.json;d.atlas;late"};
  for (int k = 0; k < 6; ++k) row[19 + 2 * k] = params[k];
  w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>({row});
  GuideFun::GuideFunInit();
  const auto found = guidePreludeAnimations(1005);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0][0], "a.json");
  EXPECT_EQ(found[1][2], "walk");
  EXPECT_TRUE(guidePreludeAnimations(1006).empty());
  GuideFun::m_GuideTypeToId.clear();
}

// Type 1026 has "1" in column 17 and gets a card, 1007 has "0" there and 1005 has no row, so both
// are refused.
TEST(GuidePreludeCard, ShowsOverTheSceneOnlyForARowThatAsksForIt) {
  playtest::PlayWorld w;
  w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>(
      {{{0, "1"}, {2, "1026"}, {17, "1"}}, {{0, "2"}, {2, "1007"}, {17, "0"}}});
  GuideFun::GuideFunInit();
  GuideManager* guide = GuideManager::GetSingletonPtr();
  EXPECT_FALSE(guide->CreateGuidePreludeLayer(1007));
  EXPECT_FALSE(guide->CreateGuidePreludeLayer(1005));
  EXPECT_FALSE(guide->preludeShows());
  ASSERT_TRUE(guide->CreateGuidePreludeLayer(1026));
  EXPECT_TRUE(guide->preludeShows());
  GuidePrelude* card = nullptr;
  for (engine::Node* child : w.scene->getChildren())
    if (auto* c = dynamic_cast<GuidePrelude*>(child)) card = c;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getZOrder(), kGuidePreludeZOrder);
  EXPECT_NE(w.scene->getChildByTag(kGuidePreludeSnapshotTag), nullptr);
  // Its button leaves for the hub; the snapshot goes with the old scene.
  Navigator nav;
  engine::Scene* hub = engine::Scene::create();
  nav.add(ScreenId::Hub, [hub](const ScreenArgs&) { return hub; });
  Navigator* before = installNavigator(&nav);
  // The extra reference keeps the card alive after the scene change, so the test can tell the
  // snapshot's removal, done by the button, from the clearing of the flag, done by the card's
  // destructor.
  w.scene->retain();  // the card's scene outlives its replacement here
  card->onButton(nullptr);
  installNavigator(before);
  // The hub is checked as the running scene only after a frame has been driven.
  w.driver.frame();
  EXPECT_EQ(w.driver.runningScene(), hub);
  EXPECT_EQ(w.scene->getChildByTag(kGuidePreludeSnapshotTag), nullptr);
  EXPECT_TRUE(guide->preludeShows());
  w.scene->release();  // with it the card goes
  EXPECT_FALSE(guide->preludeShows());
  GuideFun::m_GuideTypeToId.clear();
}

}  // namespace
