#include "GainItemEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "SceneTestSupport.h"
#include "base/FileUtils.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"
#include "testing/TestDriver.h"
#include "text/Label.h"

using engine::Node;
using engine::Point;

namespace {

class GainItemEffectTest : public ::testing::Test, protected coretest::RunningScene {
protected:
  GainItemEffectTest() {
    using coretest::Row;
    world.tables.items = coretest::LoadRows<tables::ItemTable>(
        {{{0, "1001"}, {1, "Herb"}, {14, "item/1.png"}, {18, "1"}, {26, "0"}, {27, "-1"}}}, 28);
    world.tables.equips =
        coretest::LoadRows<tables::EquipTable>({{{0, "20001"}, {1, "Sword"}, {12, "item/2.png"}, {16, "1"}}}, 30);
    world.tables.pets = coretest::LoadRows<tables::PetTable>({{{0, "50001"}, {1, "Wolf"}}}, 40);
    world.dictionary = {{2189, " x"}};
    world.state.netMask = 0;
  }
  // The banners on the running scene, in the order they were added.
  std::vector<engine::Sprite*> banners() const {
    std::vector<engine::Sprite*> out;
    for (Node* child : driver.runningScene()->getChildren())
      if (child->getZOrder() == GainItemEffect::kZOrder)
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out.push_back(sprite);
    return out;
  }
  static std::string textOf(Node* banner) {
    for (Node* child : banner->getChildren())
      if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) return label->getString();
    return "<none>";
  }

  coretest::CoreWorld world;
};

TEST_F(GainItemEffectTest, EachKindShowsItsNameAndCountAndMarksItsCacheStale) {
  struct Case {
    int64_t id;
    int64_t count;
    const char* text;
    int mask;
  };
  const std::vector<Case> cases = {
      {1001, 3, "Herb x3", DataContract::MASK_BAG_INFO},
      {20001, 1, "Sword x1", DataContract::MASK_EQUIP_LIST},
      {50001, 2, "Wolf", DataContract::MASK_ALL_PETS_INFO},  // pets show no count
      {1999, 2, "2", DataContract::MASK_BAG_INFO},           // no row: an empty frame, no name
      // The server's counts are unsigned 32-bit: shown whole.
      {1001, 2147483648, "Herb x2147483648", DataContract::MASK_BAG_INFO},
      {1001, 4294967295, "Herb x4294967295", DataContract::MASK_BAG_INFO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    world.state.netMask = 0;
    ASSERT_NE(GainItemEffect::create(c.id, c.count, 0, 0), nullptr);
    std::vector<engine::Sprite*> shown = banners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(textOf(shown[0]), c.text);
    EXPECT_EQ(world.state.netMask, 1u << c.mask);
    EXPECT_EQ(shown[0]->getPosition(), Point(480, 240));
    shown[0]->removeFromParent();
  }
}

// Banners created together with growing delays and x offsets appear one
// after the other, side by side, and each leaves when its own effect ends.
TEST_F(GainItemEffectTest, SeveralBannersPopUpOneAfterTheOtherSideBySide) {
  const std::vector<float> delays = {0, 0.5f, 1.0f};
  for (size_t i = 0; i < delays.size(); ++i) GainItemEffect::create(1001, 1, delays[i], -150.0f + 150.0f * i);
  std::vector<engine::Sprite*> shown = banners();
  ASSERT_EQ(shown.size(), 3u);
  // Held by the test: each banner removes itself at its end.
  for (engine::Sprite* banner : shown) banner->retain();
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_FLOAT_EQ(shown[i]->getPositionX(), 480 - 150 + 150.0f * i);
    EXPECT_FALSE(shown[i]->isVisible());
  }
  struct Step {
    float at;  // seconds since the banners were created
    std::vector<bool> visible;
  };
  // The effect: hidden for its delay, then 0.5 + 0.3 + 0.3 + 0.8 s shown.
  const std::vector<Step> steps = {
      {0.25f, {true, false, false}}, {0.75f, {true, true, false}},  {1.25f, {true, true, true}},
      {2.15f, {false, true, true}},  {2.65f, {false, false, true}}, {3.15f, {false, false, false}},
  };
  float now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    driver.runFor(s.at - now, 1.0f / 60);
    now = s.at;
    for (size_t i = 0; i < shown.size(); ++i) {
      const bool onScene = shown[i]->getParent() != nullptr;
      EXPECT_EQ(onScene && shown[i]->isVisible(), s.visible[i]) << "banner " << i;
    }
  }
  EXPECT_TRUE(banners().empty());
  for (engine::Sprite* banner : shown) banner->release();
}

}  // namespace
