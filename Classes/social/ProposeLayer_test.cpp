// The proposal panel: one ring cell per ring of the configuration, and a
// tap on a ring's button chooses that ring (not another cell's); the
// proposal's reply, stated by its whole effect on the diamonds, the hint
// and the panel, also when it comes after the panel closed.
#include "ProposeLayer.h"

#include <gtest/gtest.h>

#include "HintBox.h"
#include "PlayTestSupport.h"
#include "node/NodeHandle.h"

namespace {

// Shared set-up: configuration 2022 lists the ring item ids separated by semicolons, so this world
// has three rings and the valid button indices are 0 to 2.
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
  // Tapped out of order, so a button that always chose the first or the latest cell would be
  // caught; the last tap is index 1.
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
  // Ring 8202 is still the choice from the loop's final tap, index 1; had the outside release
  // counted, index 0 would have made it 8201.
  EXPECT_EQ(panel->chosenRing(), 8202);
}

TEST(ProposeReply, ASuccessPaysTheRingFromTheBoundDiamondsFirstAndARefusalPaysNothing) {
  const struct Case {
    const char* name;
    int ring;  // the cell tapped
    DataContract::ErrorCodes answer;
    bool closedFirst;       // the panel is closed before the answer comes
    float bound, diamonds;  // after, of 100 bound and 50 diamonds
  } cases[] = {
      {"a ring the bound diamonds pay", 0, DataContract::ERR_OK, false, 70, 50},
      {"a ring dearer than the bound diamonds: the rest from the diamonds", 1, DataContract::ERR_OK, false, 0, 20},
      {"refused: the panel stays", 0, DataContract::ERR_MARRY_SINGLE, false, 100, 50},
      {"an answer after the panel closed still pays", 0, DataContract::ERR_OK, true, 70, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    playtest::PlayServer w;
    w.dictionary = {{2142, "%s %d"}, {2160, "proposed"}};
    w.setConfig({{2022, "8201;8202"}, {3035, "7"}});
    // Column 4 holds the price. Ring 8201 costs 30, so 100 bound leaves 70 and the 50 diamonds
    // stay. Ring 8202 costs 130: all 100 bound go and the missing 30 come from the diamonds,
    // leaving 20.
    w.tables.items = tables::test::LoadRows<tables::ItemTable>(
        {{{0, "8201"}, {1, "silver"}, {4, "30"}}, {{0, "8202"}, {1, "gold"}, {4, "130"}}});
    w.heroAttr(DataContract::BindedDiamond, 100);
    w.heroAttr(DataContract::Diamond, 50);
    std::vector<std::pair<uint64_t, int32_t>> proposals;
    const DataContract::ErrorCodes answer = c.answer;
    w.server.GamePeer(0)->Answer(
        "Propose", [&proposals, answer](const DataContract::__RPC_Game_Propose_ARG_uint64_uuid_int32_itemId__& a) {
          proposals.emplace_back(a.uuid(), a.itemid());
          return answer;
        });
    DataContract::UserInfo fern;
    fern.mutable_heroinfo()->set_id(1101);
    fern.mutable_heroinfo()->set_name("Fern");
    ProposeLayer* panel = ProposeLayer::create(fern);
    ASSERT_NE(panel, nullptr);
    // The panel may be destroyed by the close or by the reply, so the last check goes through a
    // handle instead of the raw pointer.
    engine::NodeHandle<ProposeLayer> held(panel);
    w.scene->addChild(panel, 1000);
    panel->onRingClicked(panel->ringButton(c.ring), engine::kControlEventTouchUpInside);
    panel->onConfirm(nullptr);
    // The proposal has already been sent by onConfirm when the panel closes, so its answer finds
    // no panel.
    if (c.closedFirst) panel->onBtnClose(nullptr);
    ASSERT_TRUE(w.settled());
    // One proposal in every case: the friend's id with the item id of the tapped cell, 8201 plus
    // its index.
    EXPECT_EQ(proposals, (std::vector<std::pair<uint64_t, int32_t>>{{1101, 8201 + c.ring}}));
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::BindedDiamond), c.bound);
    EXPECT_FLOAT_EQ(w.heroValue(DataContract::Diamond), c.diamonds);
    const bool ok = c.answer == DataContract::ERR_OK;
    // A refusal shows its error code as a hint; a success records no code and shows dictionary
    // text 2160 in the hint box.
    EXPECT_EQ(w.hints, ok ? std::vector<int>{} : std::vector<int>{c.answer});
    if (ok) {
      ASSERT_NE(HintBox::current(), nullptr);
      EXPECT_EQ(HintBox::current()->getHint(), "proposed");
    }
    EXPECT_EQ(held.alive() && held.alive()->getParent(), !ok && !c.closedFirst);
  }
}

}  // namespace
