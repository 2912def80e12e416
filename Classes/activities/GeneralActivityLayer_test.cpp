// The activity container: its tabs from the dictionary, one page on the
// frame at a time, the shown tab's button disabled.
#include "GeneralActivityLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "ConfigurableNode.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

// Fills the dictionary with the four texts of the three tabs before a layer is built, since init
// reads the pictures and the first page from it.
class GeneralActivityTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  GeneralActivityTest() {
    for (int k : {20000, 20004, 20008}) {
      dictionary[k] = "CommonRes/helpItem.png";
      dictionary[k + 1] = "CommonRes/helpItemSelect.png";
      dictionary[k + 2] = "CommonRes/help_grey.png";
      // For k = 20004 this is (20004 - 20000) / 4 + 1 = 2, so the second tab gets
      // generalPage2.xml.
      dictionary[k + 3] = "activity/generalPage" + std::to_string((k - 20000) / 4 + 1) + ".xml";
    }
  }
  // Searches the frame's children instead of asking page(), so an old page left on the frame would
  // be counted too.
  static std::vector<ConfigurableNode*> pages(GeneralActivityLayer* layer) {
    std::vector<ConfigurableNode*> out;
    for (engine::Node* child : layer->frame()->getChildren())
      if (auto* page = dynamic_cast<ConfigurableNode*>(child)) out.push_back(page);
    return out;
  }
  static engine::MenuItem* tab(GeneralActivityLayer* layer, int index) {
    return dynamic_cast<engine::MenuItem*>(layer->tabs()->getChildByTag(index));
  }
};

TEST_F(GeneralActivityTest, EachTabShowsItsPageAndOnlyThat) {
  engine::Scene* scene = GeneralActivityLayer::scene();
  auto* layer = dynamic_cast<GeneralActivityLayer*>(scene->getChildByTag(GeneralActivityLayer::kSceneTag));
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->tabs(), nullptr);
  ASSERT_EQ(layer->tabs()->getChildren().size(), 3u);
  const struct {
    // -1 presses nothing and checks the state init leaves.
    int press;
    int shown;
    const char* file;
  } steps[] = {
      {-1, 0, "activity/generalPage1.xml"},                                       // as built
      {2, 2, "activity/generalPage3.xml"},  {2, 2, "activity/generalPage3.xml"},  // the shown tab again: nothing
      {1, 1, "activity/generalPage2.xml"},  {0, 0, "activity/generalPage1.xml"},
  };
  for (const auto& step : steps) {
    engine::Node* before = layer->page();
    // Has to be read before the press, which changes shownIndex.
    const bool again = step.press == layer->shownIndex();
    // Calls the handler directly, so even the disabled button of the shown tab can be pressed
    // here.
    if (step.press >= 0) layer->OnMenu(tab(layer, step.press));
    EXPECT_EQ(layer->shownIndex(), step.shown) << step.press;
    const auto shown = pages(layer);
    ASSERT_EQ(shown.size(), 1u) << step.press;
    EXPECT_EQ(shown[0]->getLayoutFile(), step.file) << step.press;
    EXPECT_EQ(layer->page(), shown[0]);
    // Compared just for a repeated press: after a real change a new page might reuse the old one's
    // address, so a differing pointer could not be demanded.
    if (again) {
      EXPECT_EQ(layer->page(), before) << "the page is not rebuilt";
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tab(layer, i)->isEnabled(), i != step.shown) << step.press << " tab " << i;
  }
}

TEST_F(GeneralActivityTest, TabsRunLeftToRightFromTheFramesTopLeftCorner) {
  GeneralActivityLayer* layer = GeneralActivityLayer::create();
  ASSERT_NE(layer, nullptr);
  const engine::Size frame = layer->frame()->getContentSize();
  engine::MenuItem* first = tab(layer, 0);
  engine::MenuItem* second = tab(layer, 1);
  const engine::Size size = first->getContentSize();
  // The left edge is the position less the anchor's share of the width, which holds for whatever
  // anchor the layout chose.
  EXPECT_FLOAT_EQ(first->getPositionX() - size.width * first->getAnchorPoint().x, 80);
  // y grows upwards, so the top edge adds the part above the anchor. In a frame 500 high, 40 below
  // the top is 460.
  EXPECT_FLOAT_EQ(first->getPositionY() + size.height * (1 - first->getAnchorPoint().y), frame.height - 40);
  // The second tab starts where the first one ends, plus the gap of 10.
  EXPECT_FLOAT_EQ(second->getPositionX() - size.width * second->getAnchorPoint().x, 80 + size.width + 10);
}

}  // namespace
