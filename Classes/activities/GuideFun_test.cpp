/*
 * Drives the guide catalogue's due checks and start functions against a small play world and reads
 * the outcome from the guide manager and the guide archive. A test loads its table rows first,
 * which also rebuilds the catalogue, then adds stages or a miniature hub if the guide needs them,
 * and only then asks whether a guide is due or calls its start function. The catalogue and the
 * manager are static state shared by all tests, so the fixture resets them on both sides of each
 * test.
 */
#include "GuideFun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuideManager.h"
#include "Navigator.h"
#include "PlayTestSupport.h"
#include "RecordHelpers.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "testkit/LogCapture.h"
#include "views/ScrollView.h"

namespace {

using engine::Point;

// A GuideTable row: id, type and the parameters by number.
tables::test::Row guideRow(int id, int type, const std::vector<std::pair<int, std::string>>& params = {}) {
  // The id goes to column 0, the type to column 2 and the parameters to every second column from
  // 3: parameters 0, 1 and 2 land in 3, 5 and 7. Numbers from 10 up are lowered by two first, so
  // 10 lands in column 19.
  tables::test::Row row{{0, std::to_string(id)}, {2, std::to_string(type)}};
  for (const auto& [n, text] : params) row[3 + 2 * (n < 10 ? n : n - 2)] = text;
  return row;
}

class GuideFunTest : public ::testing::Test {
protected:
  // The hero's level of 5 is what the level parameters below are measured against: a row asking
  // for 5 matches, one asking for 6 does not.
  GuideFunTest() {
    GuideManager::GetSingletonPtr()->resetForTest();
    GuideFun::resetForTest();
    w.heroAttr(DataContract::Level, 5);
  }
  // The type-to-id map is cleared on its own because the catalogue's reset only forgets which
  // missing rows were logged; otherwise this test's ids would reach the next one.
  ~GuideFunTest() override {
    GuideManager::GetSingletonPtr()->resetForTest();
    GuideFun::resetForTest();
    GuideFun::m_GuideTypeToId.clear();
  }
  // The table must be in place before the init call, which builds the type-to-id map from its
  // rows.
  void rows(const std::vector<tables::test::Row>& r) {
    w.global.m_pGuideTable = tables::test::LoadRows<tables::GuideTable>(r);
    GuideFun::GuideFunInit();
  }
  // Asks through the manager, as a caller would. The check can write to the archive, so asking is
  // not always free of effects.
  bool due(int type) { return GuideManager::GetSingletonPtr()->CheckSingleGuide(type); }
  bool finished(int type) { return w.global.testArchive(kGuideArchive, type) != 0; }
  // A played (or unplayed) stage of the cached dungeon progress.
  void stage(int dungeon, int stageId, int played) {
    // Reuses the dungeon's entry if there is one, so stages 101 and 102 of dungeon 1 become
    // entries 0 and 1 of a single dungeon. The stage itself is always appended: a second call for
    // the same stage adds a duplicate instead of updating it.
    DataContract::DungeonInfo* d = nullptr;
    for (auto& known : *dezi::dungeonInfoCache.info.mutable_info())
      if (static_cast<int>(known.id()) == dungeon) d = &known;
    if (!d) d = dezi::dungeonInfoCache.info.add_info();
    d->set_id(static_cast<uint32_t>(dungeon));
    DataContract::StageInfo* s = d->add_info();
    s->set_id(static_cast<uint32_t>(stageId));
    s->set_totalplayed(static_cast<uint32_t>(played));
    dezi::dungeonInfoCache.filled = true;
  }
  // A hub the start functions find: the bottom menu's scroll view with
  // buttons, the add-pet menu with `addPetTags`.
  engine::Node* hub(const std::vector<int>& buttons, const std::vector<int>& addPetTags = {}) {
    // The tags and nesting must match the path the start functions walk: hub layer, menu layer,
    // panel, scroll view, then the buttons in its container.
    engine::Layer* h = engine::Layer::create();
    w.scene->addChild(h, 0, kHubLayerTag);
    engine::Layer* menu = engine::Layer::create();
    h->addChild(menu, 0, kHubMenuLayerTag);
    engine::Node* panel = engine::Node::create();
    menu->addChild(panel, 0, 0);
    engine::ScrollView* view = engine::ScrollView::create(engine::Size(200, 400));
    panel->addChild(view, 0, kHubMenuScrollTag);
    float y = 50;
    // The height grows before use, so the buttons sit at 120, 190, 260 and so on, 70 apart and
    // clear of each other at 60 high.
    for (int tag : buttons) view->getContainer()->addChild(button(Point(100, y += 70)), 0, tag);
    engine::Menu* addPet = engine::Menu::create();
    h->addChild(addPet, 0, kHubAddPetMenuTag);
    // Tags 6, 7 and 8 give x 660, 720 and 780, so neighbours touch but do not overlap.
    for (int tag : addPetTags) addPet->addChild(button(Point(300 + 60.f * tag, 300)), 0, tag);
    w.driver.frame();
    return h;
  }
  engine::MenuItemSprite* button(const Point& at) {
    engine::Sprite* normal = engine::Sprite::create();
    normal->setContentSize(engine::Size(60, 60));
    auto* item = engine::MenuItemSprite::create(normal, nullptr);
    item->setPosition(at);
    return item;
  }

  // Built before the fixture's constructor body and destroyed after its destructor body, so both
  // resets run while the world still exists.
  playtest::PlayWorld w;
};

TEST_F(GuideFunTest, AMissingRowMakesTheCheckFalseAndIsLoggedOnce) {
  rows({guideRow(1, 1003, {{0, "-1"}})});
  std::vector<std::string> lines;
  engine::LogCapture capture(lines);
  EXPECT_TRUE(due(1003));
  EXPECT_FALSE(due(1009));
  EXPECT_FALSE(due(1009));
  EXPECT_FALSE(due(4));
  int logged = 0;
  // Each matching line adds one, so asking twice about 1009 must still give a total of 1.
  for (const std::string& line : lines) logged += line.find("guide 1009: no GuideTable row") != std::string::npos;
  EXPECT_EQ(logged, 1);
  // No functions at all for these types.
  EXPECT_FALSE(due(1012));
  // These types have no check function, so the answer is false before any row matters.
  EXPECT_FALSE(due(1031));
}

TEST_F(GuideFunTest, DueTestsOfLevelsStagesAndTheArchive) {
  rows({guideRow(1, 4, {{0, "5"}, {1, "1;101"}, {2, "1;102"}}), guideRow(2, 6, {{0, "-1"}}),
        guideRow(3, 1005, {{0, "-1"}}), guideRow(4, 1010, {{0, "6"}})});
  stage(1, 101, 1);
  stage(1, 102, 0);
  const struct {
    const char* what;
    int type;
    bool due;
  } cases[] = {
      {"level and both stages", 4, true},
      {"a new-player guide at level -1 is never due", 6, false},
      {"a feature guide at level -1 is due at any level", 1005, true},
      {"a feature guide at another level", 1010, false},
  };
  // The hero is level 5 with stage 101 played and 102 not, which is what the row of type 4 asks
  // for. Level -1 means opposite things: never due for type 6, due at any level for 1005.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(due(c.type), c.due);
  }
  // The stage still to play has been played: not due.
  dezi::dungeonInfoCache.info.mutable_info(0)->mutable_info(1)->set_totalplayed(2);
  EXPECT_FALSE(due(4));
  // Puts stage 102 back to unplayed and confirms the guide is due again, so the next false answer
  // can only come from the archive bit.
  dezi::dungeonInfoCache.info.mutable_info(0)->mutable_info(1)->set_totalplayed(0);
  EXPECT_TRUE(due(4));
  // The new-player guide has ended: none of its types is due.
  w.global.saveArchive(kGuideArchive, kNewPlayerGuideEndBit);
  EXPECT_FALSE(due(4));
  // A feature guide shown once is no longer due.
  w.global.saveArchive(kGuideArchive, 1005);
  EXPECT_FALSE(due(1005));
}

TEST_F(GuideFunTest, AMarriedHeroFinishesTheMarriageGuideWithoutIt) {
  rows({guideRow(1, 1007, {{0, "-1"}})});
  EXPECT_TRUE(due(1007));
  w.play.m_userInfo.mutable_heroinfo()->set_partner(77);
  // The check itself marks the guide finished when the hero has a partner, so it returns false and
  // has a lasting effect.
  EXPECT_FALSE(due(1007));
  EXPECT_TRUE(finished(1007));
}

TEST_F(GuideFunTest, TheThirdSlotGuideWithoutItsButtonIsOnlyMarked) {
  rows({guideRow(1, 1002, {{0, "-1"}})});
  hub({kHubShopBtn}, {6, 7});
  GuideFun::m_StartFun.at(1002)();
  // Without the button tagged 8 the guide is written off as finished while no guide becomes
  // current, which the manager reports as -1.
  EXPECT_TRUE(finished(1002));
  EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), -1);

  // Clears the finished mark and removes the first hub, so the second start begins afresh and
  // cannot find the old controls.
  w.global.m_mapArchives.clear();
  w.scene->removeAllChildren();
  engine::Node* h = hub({kHubShopBtn}, {6, 7, 8});
  GuideFun::m_StartFun.at(1002)();
  EXPECT_TRUE(finished(1002));
  GuideManager* m = GuideManager::GetSingletonPtr();
  EXPECT_EQ(m->getCurGuideType(), 1002);
  EXPECT_EQ(m->getCurGuideStep(), 31);
  EXPECT_EQ(m->target(), h->getChildByTag(kHubAddPetMenuTag)->getChildByTag(8));
  EXPECT_EQ(m->overlay()->getParent(), h);
}

TEST_F(GuideFunTest, DialogFirstGuidesMoveToTheirButtonAtTheNextTouch) {
  rows({guideRow(1, 1005, {{0, "-1"}})});
  engine::Node* h = hub({kHubShopBtn, kHubArenaBtn});
  GuideManager* m = GuideManager::GetSingletonPtr();
  GuideFun::m_StartFun.at(1005)();
  EXPECT_EQ(m->getCurGuideDate().showKind, kGuideShowDialog);
  EXPECT_EQ(m->getCurGuideDate().dialogTrigger, kGuideDialogTriggerFeature);
  // The dialog step points at no control, and the guide is not yet marked finished; both change
  // only with the touch.
  EXPECT_EQ(m->target(), nullptr);
  EXPECT_FALSE(finished(1005));
  // The touch lands far from the button column at x 100, showing that it need not hit the button
  // to move the guide on.
  w.driver.tap(Point(900, 600));
  EXPECT_TRUE(finished(1005));
  EXPECT_EQ(m->getCurGuideDate().showKind, kGuideShowArrow);
  engine::Node* arena = GuideFun::bottomButton(
      dynamic_cast<engine::ScrollView*>(h->getChildByTag(kHubMenuLayerTag)->getChildByTag(0)->getChildByTag(101)),
      kHubArenaBtn);
  EXPECT_EQ(m->target(), arena);
  EXPECT_NE(m->overlay()->arrow(), nullptr);
}

TEST_F(GuideFunTest, ABottomButtonGuideWithoutTheHubStartsNothing) {
  rows({guideRow(1, 1010, {{0, "-1"}})});
  GuideFun::m_StartFun.at(1010)();
  EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), -1);
  // A missing hub leaves the guide unmarked, so it can still start later, as it does once the hub
  // exists. This differs from type 1002, which is marked even when its button is missing.
  EXPECT_FALSE(finished(1010));
  hub({kHubTaskBtn});
  GuideFun::m_StartFun.at(1010)();
  EXPECT_EQ(GuideManager::GetSingletonPtr()->getCurGuideType(), 1010);
  EXPECT_TRUE(finished(1010));
}

TEST_F(GuideFunTest, TypeToIdTakesTheLaterRowOfAType) {
  rows({guideRow(3, 1003), guideRow(9, 1003), guideRow(5, 1009)});
  // Rows 3 and 9 share type 1003, and the one loaded later replaces the earlier id.
  EXPECT_EQ(GuideFun::m_GuideTypeToId.at(1003), 9);
  EXPECT_EQ(GuideFun::m_GuideTypeToId.at(1009), 5);
  // Every type of the catalogue has both functions; 1012 and 1031 none.
  for (int type : {1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   1001, 1002, 1003, 1004,
                   1005, 1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020,
                   1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1032, 1033, 1034, 1035}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(GuideFun::m_StartFun.count(type), 1u);
    EXPECT_EQ(GuideFun::m_CheckFun.count(type), 1u);
  }
  // Counts cannot be negative, so a sum of zero proves that both types are absent.
  EXPECT_EQ(GuideFun::m_StartFun.count(1012) + GuideFun::m_StartFun.count(1031), 0u);
}

}  // namespace
