// The pet encyclopedia against the loopback server: the shown types in their
// quality sections (an empty section keeps its header), collected types
// opening a preview of an owned creature and the others a not-owned one,
// taps that begin outside the visible list opening nothing, a gallery error
// leaving an empty panel that still closes, and the column count of narrow
// panels.
#include "EncyclopediaLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Global.h"
#include "MenuPanel.h"
#include "NavigatorTestSupport.h"
#include "PetLineupLayer.h"
#include "PlayTestSupport.h"
#include "ScrollMenu.h"
#include "VisualHelpers.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "views/ScrollView.h"

namespace {

using namespace encyclopedia;

TEST(EncyclopediaRules, SectionsAndColumns) {
  const auto quality = [](int id) { return id % 10; };
  const Sections sections = splitByQuality({13, 21, 4, 33, 12, 0}, quality);
  EXPECT_EQ(sections, (Sections{{4, 0}, {21}, {12}, {13, 33}}));
  EXPECT_EQ(splitByQuality({}, quality), (Sections(4)));

  struct Case {
    float width;
    int columns;
  };
  // 70 points of border, then 124 a column; a panel too narrow for one
  // still shows a single column.
  for (const Case& c : {Case{814, 6}, Case{194, 1}, Case{193, 1}, Case{50, 1}, Case{318, 2}})
    EXPECT_EQ(columns(c.width), c.columns) << c.width;
  EXPECT_EQ(rows(0, 6), 0);
  EXPECT_EQ(rows(6, 6), 1);
  EXPECT_EQ(rows(7, 6), 2);
}

class EncyclopediaTest : public ::testing::Test {
protected:
  EncyclopediaTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    // The server's account owns types 50001, 50003 and 50004.
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({
        {{0, "50001"}, {1, "Dragon"}, {3, "3"}},
        {{0, "50002"}, {1, "Phoenix"}, {3, "3"}},
        {{0, "50003"}, {1, "Spirit"}, {3, "1"}},
        {{0, "50004"}, {1, "Sprite"}, {3, "7"}},
    });
    w.global.m_vecEncyclopediaPets = {50001, 50002, 50003, 50004};
  }
  ~EncyclopediaTest() override { PetLineupLayer::m_pPetLineupLayer = nullptr; }

  EncyclopediaLayer* open() {
    engine::Scene* scene = EncyclopediaLayer::scene();
    engine::Director::sharedDirector()->replaceScene(scene);
    w.driver.frame();
    for (engine::Node* child : scene->getChildren())
      if (auto* layer = dynamic_cast<EncyclopediaLayer*>(child)) return layer;
    return nullptr;
  }
  // The portrait of a type, in the list's menu.
  static engine::MenuItem* portrait(EncyclopediaLayer* layer, int type) {
    if (!layer->scrollView()) return nullptr;
    for (engine::Node* child : layer->scrollView()->getContainer()->getChildren())
      if (auto* menu = dynamic_cast<ScrollMenu*>(child))
        return dynamic_cast<engine::MenuItem*>(menu->getChildByTag(type));
    return nullptr;
  }
  static engine::Point centre(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
  }
  static std::vector<std::string> titles(EncyclopediaLayer* layer) {
    std::vector<std::string> out;
    std::vector<engine::Node*> stack{layer->scrollView()->getContainer()};
    while (!stack.empty()) {
      engine::Node* node = stack.back();
      stack.pop_back();
      if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) out.push_back(label->getString());
      for (engine::Node* child : node->getChildren()) stack.push_back(child);
    }
    return out;
  }
  PetLineupLayer* preview() {
    for (engine::Node* child : engine::Director::sharedDirector()->getRunningScene()->getChildren())
      if (auto* layer = dynamic_cast<PetLineupLayer*>(child)) return layer;
    return nullptr;
  }

  playtest::PlayServer w;
};

TEST_F(EncyclopediaTest, SectionsByQualityWithTheCollectedTypesFromTheServer) {
  EncyclopediaLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(Global::sharedGlobal()->m_nScreenId, EncyclopediaLayer::kScreenNumber);
  EXPECT_EQ(layer->scrollView(), nullptr);  // empty until the gallery comes
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  EXPECT_EQ(layer->gallery(), (std::vector<uint32_t>{50001, 50003, 50004}));
  engine::ScrollView* view = layer->scrollView();
  ASSERT_NE(view, nullptr);

  // Four headers, quality 2 among them without a portrait under it.
  EXPECT_EQ(titles(layer).size(), 4u);
  for (int type : {50001, 50002, 50003, 50004}) ASSERT_NE(portrait(layer, type), nullptr) << type;
  // Quality 3 on top, the two of it side by side; the list starts at its top
  // and centred in the panel (six columns of 124 points in 814).
  const engine::Point first = centre(portrait(layer, 50001));
  const engine::Point second = centre(portrait(layer, 50002));
  EXPECT_FLOAT_EQ(second.x - first.x, kCellSize);
  EXPECT_FLOAT_EQ(second.y, first.y);
  EXPECT_GT(first.y, centre(portrait(layer, 50003)).y);
  EXPECT_GT(centre(portrait(layer, 50003)).y, centre(portrait(layer, 50004)).y);
  EXPECT_FLOAT_EQ(view->getViewSize().width, 6 * kCellSize);
  EXPECT_EQ(view->getContentOffset().y, view->minContainerOffset().y);
  const engine::Rect visible = view->getViewRect();
  EXPECT_TRUE(visible.containsPoint(first));
  EXPECT_FLOAT_EQ(visible.origin.x - kGlobalMargin.x, (layer->panel()->getContentSize().width - 6 * kCellSize) / 2);
}

TEST_F(EncyclopediaTest, APortraitOpensItsTypesPreviewOwnedOrNot) {
  EncyclopediaLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();

  struct Case {
    int type;
    int flags;
  };
  for (const Case& c : {Case{50001, 0}, Case{50002, lineup::kFlagNotOwn}}) {
    engine::MenuItem* item = portrait(layer, c.type);
    ASSERT_NE(item, nullptr);
    w.driver.tap(centre(item));
    PetLineupLayer* shown = preview();
    ASSERT_NE(shown, nullptr) << c.type;
    EXPECT_EQ(shown->getZOrder(), EncyclopediaLayer::kPreviewZ);
    EXPECT_EQ(shown->flags(), c.flags) << c.type;
    EXPECT_EQ(shown->m_nPetTypeId, c.type);
    EXPECT_EQ(shown->m_nMode, lineup::kEncyclopediaPreview);
    shown->removeFromParent();
  }

  // A touch that begins below the visible list and ends on a portrait.
  engine::MenuItem* item = portrait(layer, 50001);
  const engine::Rect visible = layer->scrollView()->getViewRect();
  const int id = w.driver.touchBegin(engine::Point(centre(item).x, visible.origin.y - 4));
  w.driver.touchMove(id, centre(item));
  w.driver.touchEnd(id);
  EXPECT_EQ(preview(), nullptr);
}

// The preview's close button lies where the encyclopedia's own does: a tap
// there closes the preview and leaves the encyclopedia up.
TEST_F(EncyclopediaTest, APreviewsCloseButtonClosesThePreviewOnly) {
  navtest::StandInScreens screens;
  EncyclopediaLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  engine::Scene* encyclopedia = engine::Director::sharedDirector()->getRunningScene();
  w.driver.tap(centre(portrait(layer, 50001)));
  PetLineupLayer* shown = preview();
  ASSERT_NE(shown, nullptr);
  w.driver.runFor(0.5f);  // the zoom-in
  ASSERT_NE(shown->closeMenu(), nullptr);
  ASSERT_FALSE(shown->closeMenu()->getChildren().empty());
  // Both buttons sit 10 points in from the window's bottom-right corner.
  const engine::Point middle = centre(shown->closeMenu()->getChildren().front());
  EXPECT_NEAR(middle.x, 960 - 10 - 56, 1);
  EXPECT_NEAR(middle.y, 10 + 28, 1);
  w.driver.tap(engine::Point(960 - 10 - 56, 10 + 28));
  w.driver.frame();
  EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), encyclopedia);
  EXPECT_EQ(preview(), nullptr);
}

// The GetPetGallery reply, in and out: an error shows its text and no list;
// otherwise the screen keeps the collected types and draws every shown type,
// in colour when collected and tinted when not. A collected type the screen
// does not show gets no portrait.
TEST_F(EncyclopediaTest, TheGalleryRepliesEffectsWhole) {
  struct Case {
    const char* what;
    DataContract::ErrorCodes error;
    std::vector<uint32_t> collected;
  };
  const Case cases[] = {
      {"refused", DataContract::ERR_ARGUMNET_ERROR, {50001}},
      {"none collected", DataContract::ERR_OK, {}},
      {"some collected, one not shown", DataContract::ERR_OK, {50001, 50004, 99999}},
  };
  // A picture tinted as a type not collected.
  auto tinted = [](engine::Node* item) {
    std::vector<engine::Node*> open{item};
    while (!open.empty()) {
      engine::Node* node = open.back();
      open.pop_back();
      if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
        if (sprite->getColor() == engine::Color3B(1, 1, 1)) return true;
      for (engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.server.GamePeer(0)->Answer("GetPetGallery", [&c] {
      DataContract::PetGalleryMsg reply;
      reply.set_error(c.error);
      for (uint32_t type : c.collected) reply.add_pets(type);
      return reply;
    });
    w.hints.clear();
    w.replies.clear();
    EncyclopediaLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(w.answered(1));
    EXPECT_TRUE(w.settled());
    w.driver.frame();
    EXPECT_EQ(w.replies, (std::vector<std::string>{"GetPetGallery"}));
    if (c.error != DataContract::ERR_OK) {
      EXPECT_EQ(w.hints, (std::vector<int>{c.error}));
      EXPECT_EQ(layer->scrollView(), nullptr);
      EXPECT_TRUE(layer->gallery().empty());
      continue;
    }
    EXPECT_TRUE(w.hints.empty());
    EXPECT_EQ(layer->gallery(), c.collected);
    for (int type : {50001, 50002, 50003, 50004}) {
      engine::MenuItem* item = portrait(layer, type);
      ASSERT_NE(item, nullptr) << type;
      const bool collected = std::find(c.collected.begin(), c.collected.end(), type) != c.collected.end();
      EXPECT_EQ(tinted(item), !collected) << type;
    }
    EXPECT_EQ(portrait(layer, 99999), nullptr);
  }
}

TEST_F(EncyclopediaTest, AGalleryErrorLeavesAnEmptyPanelThatCloses) {
  navtest::StandInScreens screens;
  w.server.GamePeer(0)->Answer("GetPetGallery", [] {
    DataContract::PetGalleryMsg reply;
    reply.set_error(DataContract::ERR_ARGUMNET_ERROR);
    return reply;
  });
  EncyclopediaLayer* layer = open();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(w.answered(1));
  w.driver.frame();
  EXPECT_EQ(w.hints, (std::vector<int>{DataContract::ERR_ARGUMNET_ERROR}));
  EXPECT_EQ(layer->scrollView(), nullptr);
  w.driver.tap(engine::Point(400, 300));  // claimed by the screen, nothing opens
  EXPECT_EQ(preview(), nullptr);

  // Alone on the stack the close button goes to the hub; pushed over
  // another scene it pops back to it.
  w.driver.tap(engine::Point(960 - 10 - 56, 10 + 28));
  w.driver.frame();
  EXPECT_EQ(navtest::StandInScreens::running(kHubLayerTag), ScreenId::Hub);

  engine::Scene* below = engine::Director::sharedDirector()->getRunningScene();
  engine::Director::sharedDirector()->pushScene(EncyclopediaLayer::scene());
  w.driver.frame();
  ASSERT_TRUE(w.answered(2));
  w.driver.tap(engine::Point(960 - 10 - 56, 10 + 28));
  w.driver.frame();
  EXPECT_EQ(engine::Director::sharedDirector()->getRunningScene(), below);
}

}  // namespace
