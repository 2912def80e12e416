// The proposal panel: one ring cell per ring of the configuration, and a
// tap on a ring's button chooses that ring (not another cell's).
#include "ProposeLayer.h"

#include <gtest/gtest.h>

#include "PlayTestSupport.h"

namespace {

class ProposeLayerTest : public ::testing::Test {
protected:
  ProposeLayerTest() {
    w.setConfig({{2022, "8201;8202;8203"}, {3035, "7"}});
    DataContract::CreatureBaseInfo& fern = *player.mutable_heroinfo();
    fern.set_id(1101);
    fern.set_name("Fern");
    fern.set_avatarid(2);
  }
  playtest::PlayWorld w;
  DataContract::UserInfo player;
};

TEST_F(ProposeLayerTest, EachRingButtonChoosesItsOwnRing) {
  ProposeLayer* panel = ProposeLayer::create(player);
  ASSERT_NE(panel, nullptr);
  w.scene->addChild(panel, 1000);
  EXPECT_EQ(panel->chosenRing(), 0);
  const int rings[] = {8201, 8202, 8203};
  for (int i : {2, 0, 1}) {
    engine::ControlButton* button = panel->ringButton(i);
    ASSERT_NE(button, nullptr) << "ring " << i;
    EXPECT_EQ(button->getTag(), i);
    panel->onRingClicked(button, engine::kControlEventTouchUpInside);
    EXPECT_EQ(panel->chosenRing(), rings[i]) << "ring " << i;
  }
  EXPECT_EQ(panel->ringButton(3), nullptr);
  // A release outside the button chooses nothing new.
  panel->onRingClicked(panel->ringButton(0), engine::kControlEventTouchUpOutside);
  EXPECT_EQ(panel->chosenRing(), 8202);
}

}  // namespace
