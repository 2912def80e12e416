// The enhancement and evolution panels against the loopback server: an
// automatic run plays each stored step with its animation and its cost,
// leaving jumps to the last step, a step without a level goes on at once,
// stored steps are not stopped by the gold they were paid with and the gold
// mirror stops at 0, the caps refuse with their texts; an evolution to a
// new stage animates, one of the same stage enables the button again, a
// missing material opens its redirect, a last form refuses.
#include "EquipUpgradeLayers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "AreaLinks.h"
#include "ConfigurableNode.h"
#include "GuideTestSupport.h"
#include "text/Label.h"
#include "HintBox.h"
#include "LackResLayer.h"
#include "PlayTestSupport.h"
#include "base/FileUtils.h"
#include "menu/MenuItem.h"

namespace {

using playtest::PlayServer;
using tables::test::LoadRows;
using tables::test::Row;

// Every piece built here carries this id, so a reply's piece is the same one as the panel's and
// the equipment list's.
constexpr uint64_t kPiece = 3001;

// A piece whose every level costs 10 gold, evolving into `next`.
Row equipRow(int id, int evolutions, int next, int material = -1, int count = 0) {
  // The keys are column numbers of the equipment table. Column 18 is the stage an evolution
  // compares, column 20 the next form with -1 for none, and column 67 the gold cost of evolving.
  Row row{{0, std::to_string(id)},
          {10, "1"},
          {18, std::to_string(evolutions)},
          {20, std::to_string(next)},
          {21, "1"},
          {22, "0"},
          {23, "10"},
          {67, "50"}};
  // Four material slots lie in pairs from column 68: slot g has its item in 68 + 2g and its count
  // in 69 + 2g, so slot 3 uses 74 and 75. Slots after the first stay empty, with -1 as the item.
  for (int g = 0; g < 4; ++g) {
    row[68 + 2 * g] = g == 0 ? std::to_string(material) : "-1";
    row[69 + 2 * g] = g == 0 ? std::to_string(count) : "0";
  }
  return row;
}

DataContract::EquipmentInfo piece(int type, uint32_t level) {
  DataContract::EquipmentInfo p;
  p.set_id(kPiece);
  p.set_typeid_(static_cast<uint32_t>(type));
  p.set_level(level);
  return p;
}

// Drives the real panels against the loopback server, with the break-through animation replaced by
// a recorder. A test taps a button, lets the server answer, then ends animations by hand with
// finishAnim, so it can look at the state between two steps.
class EquipUpgradeTest : public ::testing::Test {
protected:
  // areaLinks() is shared by the whole process, so its value is kept before the animation link is
  // replaced below.
  EquipUpgradeTest() : m_links(areaLinks()) {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    w.play.m_userInfo.mutable_heroinfo()->set_level(40);
    // Three forms: 20001 at stage 0 evolves into 20002 at stage 1 for two of item 31, 20002
    // evolves into 20003 at the same stage without materials, and 20003 is a last form.
    w.tables.equips = LoadRows<tables::EquipTable>(
        {equipRow(20001, 0, 20002, 31, 2), equipRow(20002, 1, 20003), equipRow(20003, 1, -1)});
    std::vector<Row> curve;
    // The rows differ in nothing but their key, which fits the flat 10 gold per enhancement that
    // the tests count with.
    for (int i = 1; i <= 80; ++i) curve.push_back({{0, std::to_string(i)}, {1, "0"}});
    w.tables.curves = LoadRows<tables::CurveTable>(curve);
    w.setConfig({{2017, "30"}});
    // Each refusal gets a text of its own, so a test can tell from the hint which check stopped
    // the panel.
    w.dictionary = {{11063, "at the cap"}, {11076, "above the hero"}, {11062, "last form"}, {6007, "refused"}};
    *w.play.m_equipments.add_equips() = piece(20001, 1);
    w.play.setuseInfoAttribute(DataContract::Gold, 100);
    // Stands in for the animation: it notes the levels gained and keeps the callback instead of
    // calling it. The panel therefore stays in the middle of a step until finishAnim runs.
    areaLinks().evolutionAnim = [this](engine::Node*, int levels, std::function<void()> done) -> engine::Node* {
      anims.push_back(levels);
      pending = std::move(done);
      return engine::Node::create();
    };
    // The hint box outlives a test, and one left open would be read by hint() as this test's own.
    HintBox::destroySelf();
  }
  // The replaced link captures this fixture, so it must be put back before the fixture is gone.
  ~EquipUpgradeTest() override {
    HintBox::destroySelf();
    areaLinks() = m_links;
  }

  // The server's enhancement answers these levels.
  void steps(std::vector<uint32_t> levels, DataContract::ErrorCodes error = DataContract::ERR_OK) {
    // The handler runs later, when the request arrives, so it holds copies of the levels and the
    // error. An error reply still carries its pieces, which lets a test show that the panel
    // ignores them.
    w.server.GamePeer(0)->Answer(
        "UpgradeEquip",
        [this, levels, error](const DataContract::__RPC_Game_UpgradeEquip_ARG_uint64_equipId_bool_allinone__& a) {
          // One entry per request, so the size of modes also counts the calls that reached the
          // server.
          modes.push_back(a.allinone());
          DataContract::EquipmentInfoMsg reply;
          reply.set_error(error);
          for (uint32_t l : levels) *reply.add_equips() = piece(20001, l);
          return reply;
        });
  }
  // The panel is added to the scene so that it is entered, and removing it later runs its leaving
  // code.
  EquipEnhanceLayer* enhance(uint32_t level) {
    EquipEnhanceLayer* panel = EquipEnhanceLayer::create(piece(20001, level), nullptr, true, false);
    if (panel) w.scene->addChild(panel);
    return panel;
  }
  // Ends the running animation.
  void finishAnim() {
    // The callback is moved out and the member cleared before the call, because ending one step
    // may start the next, which stores a new callback in pending. Clearing it afterwards would
    // lose that one.
    std::function<void()> done = std::move(pending);
    pending = nullptr;
    if (done) done();
  }
  int gold() const { return w.play.getuseInfoAttribute(DataContract::Gold); }
  // Reads the client's list, not the panel's copy. It relies on the piece being entry 0.
  uint32_t listedLevel() const { return w.play.m_equipments.equips(0).level(); }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }

  PlayServer w;
  std::vector<int> anims;
  std::vector<bool> modes;
  std::function<void()> pending;

private:
  AreaLinks m_links;
};

// From level 1 the steps gain 1, 2, 1, 1 and 2 levels. Two are played, then the panel is removed
// while the second animation is still open.
TEST_F(EquipUpgradeTest, AnAutomaticRunPlaysEachStepWithItsCostAndLeavingJumpsToTheLast) {
  steps({2, 4, 5, 6, 8});
  EquipEnhanceLayer* panel = enhance(1);
  ASSERT_NE(panel, nullptr);
  panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerAuto"));
  // The buttons are locked by the tap itself, before the answer is in.
  EXPECT_FALSE(panel->itemsEnabled());
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(modes, (std::vector<bool>{true}));
  EXPECT_EQ(anims, (std::vector<int>{1}));
  EXPECT_EQ(panel->equipment().level(), 2u);
  // The gold is taken when the step is applied, while its animation is still open.
  EXPECT_EQ(gold(), 90);
  finishAnim();
  EXPECT_EQ(anims, (std::vector<int>{1, 2}));
  EXPECT_EQ(panel->equipment().level(), 4u);
  EXPECT_EQ(listedLevel(), 4u);
  // The second step gains two levels but costs 10 like the first: the charge is per step, not per
  // level.
  EXPECT_EQ(gold(), 80);

  panel->removeFromParent();  // closed after the second animation
  // Steps 5 and 6 were never played; leaving takes the last stored level, 8, straight into the
  // list, and modes below shows that this needs no second request.
  EXPECT_EQ(listedLevel(), 8u);
  EXPECT_TRUE(w.settled());
  EXPECT_EQ(modes.size(), 1u);
}

// Five steps give four animations: the gains from level 1 are 1, 1, 0, 2 and 1, and the step with
// 0 passes on to the next without one.
TEST_F(EquipUpgradeTest, AnAutomaticRunOfFiveStepsAnimatesFiveTimesAndThenEnablesTheItems) {
  steps({2, 3, 3, 5, 6});  // the third step gains nothing
  EquipEnhanceLayer* panel = enhance(1);
  panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerAuto"));
  ASSERT_TRUE(w.answered(1));
  // Ending an animation starts the next, so pending is checked again in each round. The bound
  // keeps a run that never finishes from looping forever.
  for (int i = 0; i < 5 && pending; ++i) finishAnim();
  EXPECT_EQ(anims, (std::vector<int>{1, 1, 2, 1}));
  EXPECT_EQ(panel->equipment().level(), 6u);
  // The step that gained nothing is charged too.
  EXPECT_EQ(gold(), 50);  // five costs of 10
  EXPECT_FALSE(panel->autoRun());
  EXPECT_TRUE(panel->itemsEnabled());
  EXPECT_TRUE(w.settled());
  EXPECT_EQ(modes.size(), 1u);
}

TEST_F(EquipUpgradeTest, AnEnhancementWithoutALevelEnablesTheItemsAtOnce) {
  steps({1});
  EquipEnhanceLayer* panel = enhance(1);
  panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerOne"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(modes, (std::vector<bool>{false}));
  EXPECT_TRUE(anims.empty());
  EXPECT_TRUE(panel->itemsEnabled());
}

// 15 gold covers one step of 10. The charges leave 5, then 0 instead of -5, then 0 again, while
// the levels still go 2, 3, 4, since the server has already granted all three steps.
TEST_F(EquipUpgradeTest, StoredStepsAreNotStoppedByGoldTheyWerePaidWithAndGoldStopsAtZero) {
  w.play.setuseInfoAttribute(DataContract::Gold, 15);
  steps({2, 3, 4});
  EquipEnhanceLayer* panel = enhance(1);
  panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerAuto"));
  ASSERT_TRUE(w.answered(1));
  EXPECT_EQ(gold(), 5);
  finishAnim();
  EXPECT_EQ(panel->equipment().level(), 3u);
  EXPECT_EQ(gold(), 0);
  finishAnim();
  EXPECT_EQ(panel->equipment().level(), 4u);
  EXPECT_EQ(gold(), 0);
  // The local gold check must not run again between stored steps; it would show a hint here.
  EXPECT_EQ(hint(), "");
  finishAnim();
  EXPECT_TRUE(panel->itemsEnabled());
}

// A single enhancement's reply, its whole effect: taken, the piece and its
// equipment list entry take the server's level, the gold is charged, the
// bag is marked stale and the levels gained are animated (none for no
// level); refused, a hint and nothing of these. Leaving the panel reads the
// player again either way.
TEST_F(EquipUpgradeTest, TheEnhancementReplyInAndItsEffectsOut) {
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    uint32_t level;  // the server's answer to a piece at level 1
    std::vector<int> anims;
  } cases[] = {{"refused", static_cast<DataContract::ErrorCodes>(7), 2, {}},
               {"one level", DataContract::ERR_OK, 2, {1}},
               {"three levels", DataContract::ERR_OK, 4, {3}},
               {"no level", DataContract::ERR_OK, 1, {}}};
  // Counts over the whole call log, which grows from case to case, so callers compare two counts.
  auto userReads = [this] { return std::count(w.server.Calls().begin(), w.server.Calls().end(), "Game 1000"); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool taken = c.error == DataContract::ERR_OK;
    steps({c.level}, c.error);
    w.play.setuseInfoAttribute(DataContract::Gold, 100);
    w.play.m_equipments.mutable_equips(0)->set_level(1);
    // Clears the stale marks; otherwise the bag mark of an earlier case would satisfy the check
    // below.
    w.global.m_state.netMask = 0;
    anims.clear();
    HintBox::destroySelf();
    EquipEnhanceLayer* panel = enhance(1);
    ASSERT_NE(panel, nullptr);
    panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerOne"));
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(HintBox::current() != nullptr, !taken);
    EXPECT_EQ(panel->equipment().level(), taken ? c.level : 1u);
    EXPECT_EQ(listedLevel(), taken ? c.level : 1u);
    EXPECT_EQ(gold(), taken ? 90 : 100);
    EXPECT_EQ(w.global.m_state.isStale(DataContract::MASK_BAG_INFO), taken);
    EXPECT_EQ(anims, c.anims);
    // Does nothing when no animation is open, so the refused case and the one without a level can
    // share this line.
    finishAnim();
    EXPECT_TRUE(panel->itemsEnabled());
    const auto reads = userReads();
    // The count is taken just before leaving, so the one read expected below belongs to the
    // removal.
    panel->removeFromParent();
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(userReads() - reads, 1);
  }
}

// The first two cases stop in the client and send nothing; the third passes the local checks and
// is refused by the server. In all three the buttons must work again and the level must stay.
TEST_F(EquipUpgradeTest, CapsAndAServerErrorRefuseAndEnableTheItems) {
  steps({9}, static_cast<DataContract::ErrorCodes>(7));
  struct Case {
    uint32_t level;
    const char* hint;
    size_t calls;
  } cases[] = {{60, "at the cap", 0}, {59, "above the hero", 0}, {10, "refused", 1}};
  for (const Case& c : cases) {
    // A closed panel reads the user info again: the hero is set each time.
    w.play.m_userInfo.mutable_heroinfo()->set_level(29);  // twice: 58
    w.play.setuseInfoAttribute(DataContract::Gold, 100);
    HintBox::destroySelf();
    modes.clear();
    EquipEnhanceLayer* panel = enhance(c.level);
    panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerOne"));
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(hint(), c.hint) << c.level;
    EXPECT_EQ(modes.size(), c.calls) << c.level;
    EXPECT_TRUE(panel->itemsEnabled()) << c.level;
    EXPECT_EQ(panel->equipment().level(), c.level);
    panel->removeFromParent();
  }
}

TEST_F(EquipUpgradeTest, EvolutionAnimatesANewStageAndEnablesTheButtonAgainForTheSameStage) {
  w.bagItem(31, 5);
  // The handler below captures this by reference, so changing it between taps changes the form the
  // server answers.
  int next = 20002;
  w.server.GamePeer(0)->Answer("EvolveEquip", [&](const DataContract::__RPC_Game_EvolveEquip_ARG_uint64_equipId__&) {
    DataContract::EquipmentInfoMsg reply;
    reply.set_error(DataContract::ERR_OK);
    *reply.add_equips() = piece(next, 1);
    return reply;
  });
  EquipEvolutionLayer* panel = EquipEvolutionLayer::create(piece(20001, 1), nullptr, true, false);
  w.scene->addChild(panel);
  w.global.m_state.netMask = 0;
  auto userReads = [&] {
    return std::count(w.server.Calls().begin(), w.server.Calls().end(), std::string("Game 1000"));
  };
  const auto readsBefore = userReads();
  panel->onEvo(panel->confirmItem());
  // The button stays locked from the tap until the animation ends, so a second tap cannot send
  // another evolution meanwhile.
  EXPECT_FALSE(panel->confirmItem()->isEnabled());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(userReads(), readsBefore + 1) << "the player is read again after the evolution";
  EXPECT_EQ(anims.size(), 1u);
  EXPECT_EQ(panel->equipment().typeid_(), 20002u);
  EXPECT_EQ(w.play.m_equipments.equips(0).typeid_(), 20002u);
  // 5 in the bag less the 2 that the row of 20001 asks for.
  EXPECT_EQ(getItemCount(31), 3);
  EXPECT_FALSE(panel->confirmItem()->isEnabled());
  finishAnim();
  EXPECT_TRUE(panel->confirmItem()->isEnabled());

  // 20002 and 20003 both have 1 in the stage column, so no animation starts and the button is free
  // as soon as the reply is handled.
  next = 20003;  // the same stage
  panel->onEvo(panel->confirmItem());
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(anims.size(), 1u);
  EXPECT_EQ(panel->equipment().typeid_(), 20003u);
  EXPECT_TRUE(panel->confirmItem()->isEnabled());

  panel->onEvo(panel->confirmItem());  // the last form
  EXPECT_EQ(hint(), "last form");
  EXPECT_TRUE(w.settled());
}

TEST_F(EquipUpgradeTest, AMissingMaterialOpensItsRedirectAndSendsNothing) {
  w.bagItem(31, 1);  // two are needed
  // Gives item 31 a redirect row for the dialog to open with.
  w.tables.lackRes = LoadRows<tables::LackResRedirectTable>({{{0, "31"}, {1, "stone"}}});
  int calls = 0;
  w.server.GamePeer(0)->Answer("EvolveEquip", [&](const DataContract::__RPC_Game_EvolveEquip_ARG_uint64_equipId__&) {
    ++calls;
    DataContract::EquipmentInfoMsg reply;
    reply.set_error(DataContract::ERR_OK);
    return reply;
  });
  EquipEvolutionLayer* panel = EquipEvolutionLayer::create(piece(20001, 1), nullptr, false, false);
  w.scene->addChild(panel);
  panel->onEvo(panel->confirmItem());
  EXPECT_TRUE(w.settled());
  EXPECT_EQ(calls, 0);
  // The dialog is a child of the scene, not of the panel.
  auto* dialog = dynamic_cast<LackResDialog*>(w.scene->getChildByTag(LackResDialog::kTag));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getItemType(), 31);
  EXPECT_TRUE(panel->confirmItem()->isEnabled());
}

}  // namespace

namespace {

TEST_F(EquipUpgradeTest, TheEvolutionPanelShowsItsMaterialsInTheirNodesAndNoCostAsZero) {
  // Only the third material slot set, and no gold cost.
  Row row = equipRow(20001, 0, 20002);
  row[67] = "-1";
  // Columns 72 and 73 are slot 2, the third, since 68 + 2 * 2 = 72. The material must still appear
  // in the first node: filled slots move up and leave no gap.
  row[72] = "31";
  row[73] = "4";
  w.tables.equips = LoadRows<tables::EquipTable>({row, equipRow(20002, 1, -1)});
  w.bagItem(31, 1);
  // Not added to the scene: the layout is already filled by create, so it can be read without
  // entering.
  EquipEvolutionLayer* panel = EquipEvolutionLayer::create(piece(20001, 1), nullptr, false, false);
  ASSERT_NE(panel, nullptr);
  auto* cost = findControlIn<engine::LabelTTF>(panel->layout(), "cost");
  EXPECT_EQ(std::string(cost->getString()), "0");
  engine::Node* first = findControlIn(panel->layout(), "costFraNode1");
  ASSERT_EQ(first->getChildrenCount(), 1u);  // the material's menu
  auto* menu = first->getChildren().front();
  ASSERT_EQ(menu->getChildrenCount(), 1u);
  // The item's tag is the material's id.
  EXPECT_EQ(menu->getChildren().front()->getTag(), 31);
  EXPECT_EQ(findControlIn(panel->layout(), "costFraNode2")->getChildrenCount(), 0u);
  EXPECT_TRUE(findControlIn(panel->layout(), "littlebg4")->isVisible());

  // A piece that takes no material hides the materials' frame.
  EquipEvolutionLayer* last = EquipEvolutionLayer::create(piece(20002, 1), nullptr, false, false);
  EXPECT_FALSE(findControlIn(last->layout(), "littlebg4")->isVisible());
  EXPECT_FALSE(findControlIn(last->layout(), "evoTimes1")->isVisible());
}

TEST_F(EquipUpgradeTest, GuidesPointAtThePanelsButtonsAndEndWithTheirTap) {
  coretest::RecordingGuide guide;
  steps({2});
  // The guide must be running before the panel is made, because the panel offers its button as the
  // target of step 36 while it is being set up and shown.
  guide.run(1001, 35);
  EquipEnhanceLayer* panel = enhance(1);
  ASSERT_EQ(guide.resets.size(), 1u);
  EXPECT_EQ(guide.resets[0].target, findControlIn(panel->layout(), "powerOne"));
  EXPECT_EQ(guide.resets[0].date.step, 36);
  EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(-1, 0));
  panel->onEnhanceEquip(findControlIn<engine::MenuItem>(panel->layout(), "powerOne"));
  // Checked before the server has answered: the tap alone ends the guide.
  EXPECT_EQ(guide.ended, 1);
  EXPECT_EQ(guide.finished, (std::vector<int>{1001}));
  ASSERT_TRUE(w.answered(1));

  w.bagItem(31, 5);
  w.server.GamePeer(0)->Answer("EvolveEquip", [&](const DataContract::__RPC_Game_EvolveEquip_ARG_uint64_equipId__&) {
    DataContract::EquipmentInfoMsg reply;
    reply.set_error(DataContract::ERR_OK);
    *reply.add_equips() = piece(20002, 1);
    return reply;
  });
  guide.run(1011, 35);
  EquipEvolutionLayer* evolution = EquipEvolutionLayer::create(piece(20001, 1), nullptr, false, false);
  w.scene->addChild(evolution);
  // The guide's records keep growing through the test, so the second panel's entry is at index 1
  // and the counts below include the first guide.
  ASSERT_EQ(guide.resets.size(), 2u);
  EXPECT_EQ(guide.resets[1].target, evolution->confirmItem());
  evolution->onEvo(evolution->confirmItem());
  EXPECT_EQ(guide.ended, 2);
  EXPECT_EQ(guide.finished, (std::vector<int>{1001, 1011}));
  EXPECT_TRUE(w.settled());
}

}  // namespace
