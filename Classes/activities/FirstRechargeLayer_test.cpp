// The first-recharge window: the prizes of the configured text in the
// layout's slots (short texts skipped, filling stopping at the last slot, a
// rejected text filling what came before), the guide it completes and the
// top-up button.
#include "FirstRechargeLayer.h"

#include <gtest/gtest.h>

#include "ActivitiesTestSupport.h"
#include "ConfigurableNode.h"
#include "GuideManager.h"
#include "menu/MenuItem.h"

namespace {

// Covers the exact length, surplus fields, an id beyond 32 bits (4294967298 is 2^32 + 2, kept as
// 2) and texts that are too short.
TEST(FirstRechargePrize, TheSixthAndSeventhFieldsAreTheObjectAndCount) {
  const struct {
    const char* text;
    bool read;
    int32_t id, count;
  } cases[] = {
      {"1,0,0,0,0,1001,5", true, 1001, 5},    {"1,0,0,0,0,2,300,extra", true, 2, 300},
      {"1,0,0,0,0,4294967298,7", true, 2, 7},  // kept as a 32-bit value
      {"1,0,0,0,0,1001", false, 0, 0},        {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Both start at 0, the value the rejected rows expect, so those rows also show that prizeOf
    // leaves its outputs alone on failure.
    int32_t id = 0, count = 0;
    EXPECT_EQ(firstrecharge::prizeOf(c.text, id, count), c.read) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

class FirstRechargeTest : public ::testing::Test, protected acttest::ActivityServer {
protected:
  FirstRechargeLayer* open(const std::string& prizes) {
    // Set before the window joins the scene, because onEnter is where the prize text is read.
    setConfig({{FirstRechargeLayer::kPrizeConfig, prizes}});
    FirstRechargeLayer* layer = FirstRechargeLayer::create();
    if (!layer) return nullptr;
    scene->addChild(layer);
    driver.frame();
    return layer;
  }
  // The tags of the visible slots "item0" to "item2", in order; -1 for a
  // hidden one.
  static std::vector<int> slots(FirstRechargeLayer* layer) {
    std::vector<int> out;
    for (int i = 0; i < 3; ++i) {
      engine::Node* slot = layer->layout()->findControl("item" + std::to_string(i));
      // setPrizeIco stores the object id as the tag, so the list reads as the ids shown. A slot
      // missing from the layout counts as hidden.
      out.push_back(slot && slot->isVisible() ? slot->getTag() : -1);
    }
    return out;
  }
};

// The last two rows pin down partial results: a fault in the text keeps the prizes of the Do calls
// before it and loses those after, so 7 stays and 8 never appears.
TEST_F(FirstRechargeTest, EachDoCallFillsTheNextSlot) {
  const struct {
    const char* name;
    std::string text;
    std::vector<int> slots;
  } cases[] = {
      {"three prizes", "Do('1,0,0,0,0,2,300')+Do('1,0,0,0,0,1,50000')+Do('1,0,0,0,0,1001,5')", {2, 1, 1001}},
      {"none", "More('x')", {-1, -1, -1}},
      {"empty", "", {-1, -1, -1}},
      {"a short text is skipped", "Do('1,0,0,0,0,2')+More('y')+Do('1,0,0,0,0,3,1')", {3, -1, -1}},
      {"more prizes than slots",
       "Do('1,0,0,0,0,2,1')+Do('1,0,0,0,0,3,1')+Do('1,0,0,0,0,4,1')+Do('1,0,0,0,0,5,1')+Do('1,0,0,0,0,6,1')",
       {2, 3, 4}},
      {"an unknown function stops the text", "Do('1,0,0,0,0,7,1')+Lost('1')+Do('1,0,0,0,0,8,1')", {7, -1, -1}},
      {"a broken text", "Do('1,0,0,0,0,9,1'))*(", {9, -1, -1}},
  };
  for (const auto& c : cases) {
    FirstRechargeLayer* layer = open(c.text);
    ASSERT_NE(layer, nullptr) << c.name;
    EXPECT_EQ(slots(layer), c.slots) << c.name;
    // Closes through the button's own handler; the check after the loop relies on this to find no
    // window left on the scene.
    layer->onMenuClose(nullptr);
  }
  EXPECT_TRUE(onScene<FirstRechargeLayer>().empty());
}

TEST_F(FirstRechargeTest, OpeningCompletesItsGuideAndTheButtonLeadsToTheTopUp) {
  // Reading 0 first proves that the 1 below comes from opening the window and not from an earlier
  // state.
  EXPECT_EQ(global.testArchive(kGuideArchive, FirstRechargeLayer::kGuide), 0);
  FirstRechargeLayer* layer = open("Do('1,0,0,0,0,2,300')");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(global.testArchive(kGuideArchive, FirstRechargeLayer::kGuide), 1);
  layer->onMenuRecharge(nullptr);
  // Gives the scene change a frame to happen before the scene is searched.
  driver.frame();
  EXPECT_TRUE(onScene<FirstRechargeLayer>().empty());
  // The 0 at the end is the argument the window passes in ScreenArgs{0}.
  EXPECT_EQ(screens.nav.calls().back(), "ShopBuyDiamondLayer::scene 0");
  EXPECT_EQ(navtest::StandInScreens::running(), ScreenId::ShopBuyDiamond);
}

}  // namespace
