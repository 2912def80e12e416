// The slot machine against the loopback server and the shipped main.chai:
// opening reads the day's machine; a pull spins the reels onto the
// server's symbols and opens the turn; locks stop at three, cost the
// question of their diamonds and are sent as kept reels; the prize closes
// the turn and asks the pulls-left cue again, a refused one does neither;
// the lamps follow getLampState.
#include "SlotMachineLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurableNode.h"
#include "CueTestSupport.h"
#include "Dialog.h"
#include "FixtureSlotMachine.h"
#include "GainItemEffect.h"
#include "GuideTestSupport.h"
#include "HintBox.h"
#include "PlayTestSupport.h"
#include "Script.h"
#include "base/UserDefault.h"
#include "menu/MenuItem.h"
#include "scheduler/Scheduler.h"
#include "text/Label.h"

namespace {

using tables::test::LoadRows;
using tables::test::Row;

class SlotMachineTest : public ::testing::Test {
protected:
  SlotMachineTest() {
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_BUILD_RESOURCES_DIR);
    engine::FileUtils::sharedFileUtils()->addSearchPath(GAME_RESOURCES_DIR);
    w.play.initUseInfo(w.server.GetFixture().user);
    // Row 1005: 3 prizes a day, 1 free re-pull, 10 diamonds a re-pull, 5 a lock.
    Row slot{{0, "1005"}, {27, "3"}, {29, "1"}, {31, "10"}, {33, "5"}, {41, "10;20;30;40;50;60"}};
    w.tables.activities = LoadRows<tables::ActivityTable>({slot});
    w.setConfig({{7106, "0.1"}, {7509, "0.1;0.1"}, {7510, "2"}, {7511, "1"}, {7512, "1:0.2;2:0.2"}, {7513, "0.3"}});
    w.dictionary = {{7144, "three at most"}, {7147, "locks cost %d"}, {7150, "re-pull costs %d"}};
    engine::UserDefault::sharedUserDefault()->setBoolForKey(SlotMachineLayer::kAskWhenLockedKey, true);
    engine::UserDefault::sharedUserDefault()->setBoolForKey(SlotMachineLayer::kAskWhenNoFreePullKey, true);
    HintBox::destroySelf();
    w.server.GamePeer(0)->Answer(
        "ShakeCoinResult", [this](const DataContract::__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__& a) {
          sent.push_back(a.shakedata());
          return ShakeCoin(w.server.GetFixture(), a.shakedata());
        });
  }
  ~SlotMachineTest() override { HintBox::destroySelf(); }

  SlotMachineLayer* open() {
    SlotMachineLayer::ShowSlotMachineLayer();
    auto* machine = dynamic_cast<SlotMachineLayer*>(w.scene->getChildByTag(SlotMachineLayer::kTag));
    EXPECT_TRUE(w.settled());
    return machine;
  }
  void tap(SlotMachineLayer* machine, const std::string& control) {
    auto* item = findControlIn<engine::MenuItem>(machine->layout(), control);
    ASSERT_NE(item, nullptr) << control;
    w.driver.tapMiddleOf(item);
  }
  Dialog* dialog(SlotMachineLayer* machine) {
    for (engine::Node* child : machine->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(child)) return d;
    return nullptr;
  }
  // Lets the reels run until they stop, answering the balance reads.
  void spin() {
    for (int i = 0; i < 40; ++i) {
      w.driver.runFor(0.1f, 1.0f / 60);
      ASSERT_TRUE(w.settled());
    }
  }
  std::string hint() const { return HintBox::current() ? HintBox::current()->getHint() : std::string(); }

  playtest::PlayServer w;
  std::vector<DataContract::CShakeCoinMsg> sent;
};

TEST_F(SlotMachineTest, APullSpinsOntoTheServersSymbolsAndLocksAreKeptReels) {
  coretest::CueCounts cues;
  SlotMachineLayer* machine = open();
  ASSERT_NE(machine, nullptr);
  EXPECT_FALSE(machine->turnOpen());
  EXPECT_EQ(machine->machineState(), kSlotIdle);

  tap(machine, "laganNode");  // no lock, no prize taken: pulls at once
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(sent.size(), 1u);
  for (const auto& reel : sent[0].shakedata()) EXPECT_EQ(reel.value(), -1);
  EXPECT_TRUE(machine->turnOpen());
  EXPECT_EQ(machine->machineState(), kSlotSpinning);
  spin();
  EXPECT_EQ(machine->machineState(), kSlotShown);  // 2, 2, 0, 1
  for (int r = 0; r < kSlotReels; ++r) {
    EXPECT_EQ(machine->result(r), (std::vector<int>{2, 2, 0, 1})[static_cast<size_t>(r)]) << r;
    EXPECT_FLOAT_EQ(machine->reel(r)->getContentOffset().y, -(215.0f * static_cast<float>(12 - machine->result(r))));
  }

  // Three locks at most.
  for (const char* lock : {"lock0", "lock1", "lock3"}) tap(machine, lock);
  tap(machine, "lock2");
  EXPECT_EQ(hint(), "three at most");
  EXPECT_FALSE(machine->locked(2));
  tap(machine, "lock3");  // its unlock look now: unlocks
  EXPECT_FALSE(machine->locked(3));

  // Two locks in the turn's free re-pull: their cost is asked first.
  tap(machine, "laganNode");
  ASSERT_NE(dialog(machine), nullptr);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(sent.size(), 1u) << "nothing sent before the answer";
  dialog(machine)->onBtnConfirm(nullptr);
  ASSERT_TRUE(w.settled());
  ASSERT_EQ(sent.size(), 2u);
  std::vector<int> values;
  for (const auto& reel : sent[1].shakedata()) values.push_back(reel.value());
  EXPECT_EQ(values, (std::vector<int>{2, 2, -1, -1}));
  spin();
  EXPECT_EQ(machine->pullNum(), 1);
  // Reels 0 and 1 kept their 2s; the server drew 2 and 5 for the others.
  EXPECT_EQ(machine->result(2), 2);
  EXPECT_EQ(machine->result(3), 5);
  EXPECT_EQ(machine->machineState(), kSlotShown);

  EXPECT_TRUE(cues.polls.empty()) << "pulls leave the cue to the prize";
  // A refused prize keeps the turn open and the cue as it was.
  DataContract::ItemRecievedMsg refused;
  refused.set_error(DataContract::ERR_ARGUMNET_ERROR);
  w.server.GamePeer(0)->Answer("GetShakeAward", [&refused] { return refused; });
  tap(machine, "lingqu");
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(machine->turnOpen());
  EXPECT_TRUE(cues.polls.empty());

  refused.set_error(DataContract::ERR_OK);
  tap(machine, "lingqu");
  ASSERT_TRUE(w.settled());
  EXPECT_FALSE(machine->turnOpen());
  EXPECT_EQ(machine->drawNum(), 1);
  EXPECT_EQ(machine->machineState(), kSlotIdle);
  EXPECT_FALSE(machine->locked(0));
  EXPECT_EQ(cues.polls, std::vector<std::string>{"pushYaoyaole"});
}

// The pull reply and the prize reply, their whole effect. A pull taken
// opens the turn, spins and reads both diamond balances back from the
// server (shown together); a refused one hints and reads nothing. A prize
// taken closes the turn, reads the gold back and asks the cue again.
TEST_F(SlotMachineTest, ThePullAndPrizeRepliesInAndTheirEffectsOut) {
  std::vector<int> counted;
  w.server.GamePeer(0)->Answer("GetObjectCount",
                               [&counted](const DataContract::__RPC_Game_GetObjectCount_ARG_uint32_type__& a) {
                                 counted.push_back(static_cast<int>(a.type()));
                                 return a.type() == 2 ? 70 : a.type() == 5 ? 7 : a.type() == 1 ? 500 : 0;
                               });
  auto label = [&](SlotMachineLayer* machine, const char* name) {
    auto* text = findControlIn<engine::LabelTTF>(machine->layout(), name);
    return text ? std::string(text->getString()) : std::string();
  };
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    bool taken;
  } cases[] = {{"taken", DataContract::ERR_OK, true}, {"refused", DataContract::ERR_ARGUMNET_ERROR, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.server.GamePeer(0)->Answer(
        "ShakeCoinResult", [this, &c](const DataContract::__RPC_Game_ShakeCoinResult_ARG_CShakeCoinMsg_shakeData__& a) {
          sent.push_back(a.shakedata());
          DataContract::SShakeCoinMsg reply = ShakeCoin(w.server.GetFixture(), a.shakedata());
          reply.set_error(c.error);
          return reply;
        });
    w.play.setuseInfoAttribute(DataContract::Diamond, 1);
    w.play.setuseInfoAttribute(DataContract::BindedDiamond, 2);
    counted.clear();
    HintBox::destroySelf();
    SlotMachineLayer* machine = open();
    ASSERT_NE(machine, nullptr);
    tap(machine, "laganNode");
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(machine->turnOpen(), c.taken);
    EXPECT_EQ(machine->machineState(), c.taken ? kSlotSpinning : kSlotIdle);
    EXPECT_EQ(counted, c.taken ? std::vector<int>({2, 5}) : std::vector<int>{});
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Diamond), c.taken ? 70 : 1);
    EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::BindedDiamond), c.taken ? 7 : 2);
    if (c.taken) {
      EXPECT_EQ(label(machine, "diamond1count"), "77");
    } else {
      EXPECT_NE(HintBox::current(), nullptr);
    }
    if (c.taken) {
      spin();
      coretest::CueCounts cues;
      counted.clear();
      tap(machine, "lingqu");
      ASSERT_TRUE(w.settled());
      EXPECT_FALSE(machine->turnOpen());
      EXPECT_EQ(counted, std::vector<int>{1});
      EXPECT_EQ(w.play.getuseInfoAttribute(DataContract::Gold), 500);
      EXPECT_EQ(label(machine, "goldcount"), "500");
      EXPECT_EQ(cues.polls, std::vector<std::string>{"pushYaoyaole"});
    }
    machine->removeFromParent();
  }
}

// The opening data, its whole effect by the reply's kind: refused, it hints
// and sets nothing up; taken, the turn follows IsRecive, the day's prizes
// are shown, the saved reels (a lock only for ExData 1) are shown with
// their lock buttons, and without saved reels the prize and the locks go.
TEST_F(SlotMachineTest, TheOpeningDataReplyInAndItsEffectsOut) {
  w.dictionary[7148] = "F%d";
  w.dictionary[7149] = "C%d";
  struct Saved {
    uint32_t symbol, exData;
  };
  const struct {
    const char* name;
    DataContract::ErrorCodes error;
    uint32_t isRecive;
    int drawNum, pullNum;
    std::vector<Saved> reels;  // reel i from entry i
    bool turnOpen;
    int state;
    bool prizeEnabled, locksShown, lampsRun;  // the first two set by a taken reply only
    std::vector<bool> locked;
    const char* reminder;  // "": the start line instead
  } cases[] = {
      {"refused",
       DataContract::ERR_ARGUMNET_ERROR,
       0,
       2,
       1,
       {{3, 1}},
       false,
       kSlotIdle,
       true,
       true,
       false,
       {false, false, false, false},
       ""},
      {"closed without reels",
       DataContract::ERR_OK,
       1,
       2,
       0,
       {},
       false,
       kSlotIdle,
       false,
       false,
       true,
       {false, false, false, false},
       ""},
      {"closed with reels",
       DataContract::ERR_OK,
       1,
       3,
       0,
       {{3, 1}, {1, 0}, {5, 0}, {0, 0}},
       false,
       kSlotIdle,
       false,
       true,
       true,
       {true, false, false, false},
       ""},
      {"open in the free re-pull",
       DataContract::ERR_OK,
       0,
       0,
       0,
       {{4, 0}, {1, 0}, {5, 0}, {0, 0}},
       true,
       kSlotShown,
       true,
       true,
       true,
       {false, false, false, false},
       "F1"},
      // PullNum 1 uses the free re-pull: 10 for it and 5 for each of the two locks.
      {"open past the free re-pull",
       DataContract::ERR_OK,
       0,
       1,
       1,
       {{3, 1}, {1, 2}, {5, 0}, {0, 1}},
       true,
       kSlotShown,
       true,
       true,
       true,
       {true, false, false, true},
       "C20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.server.GamePeer(0)->Answer("GetShakeData", [&c] {
      DataContract::CShakeDataMsg reply;
      reply.set_error(c.error);
      reply.set_drawnum(c.drawNum);
      reply.set_pullnum(c.pullNum);
      reply.mutable_status()->set_isrecive(c.isRecive);
      for (size_t r = 0; r < c.reels.size(); ++r) {
        DataContract::KeyCountPair* saved = reply.mutable_status()->add_resultstatus();
        saved->set_objectid(static_cast<int>(r));
        saved->set_count(c.reels[r].symbol);
        saved->set_exdata(c.reels[r].exData);
      }
      return reply;
    });
    HintBox::destroySelf();
    SlotMachineLayer* machine = open();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(HintBox::current() != nullptr, c.error != DataContract::ERR_OK);
    EXPECT_EQ(machine->turnOpen(), c.turnOpen);
    EXPECT_EQ(machine->machineState(), c.state);
    EXPECT_EQ(machine->getScheduler()->isScheduled(schedule_selector(SlotMachineLayer::updateLight), machine),
              c.lampsRun);
    auto* prize = findControlIn<engine::MenuItem>(machine->layout(), "lingqu");
    ASSERT_NE(prize, nullptr);
    if (c.error == DataContract::ERR_OK) {
      EXPECT_EQ(prize->isEnabled(), c.prizeEnabled);
    }
    auto* daily = findControlIn<engine::LabelTTF>(machine->layout(), "daily_present_count");
    ASSERT_NE(daily, nullptr);
    if (c.error == DataContract::ERR_OK) {
      EXPECT_EQ(std::string(daily->getString()), std::to_string(c.drawNum) + " / 3");
    } else {
      EXPECT_EQ(machine->drawNum(), 0);
    }
    for (int r = 0; r < kSlotReels; ++r) {
      SCOPED_TRACE(r);
      auto* lock = findControlIn<engine::MenuItem>(machine->layout(), "lock" + std::to_string(r));
      ASSERT_NE(lock, nullptr);
      if (c.error == DataContract::ERR_OK) {
        EXPECT_EQ(lock->isVisible(), c.locksShown);
        EXPECT_TRUE(lock->isEnabled());
      }
      EXPECT_EQ(machine->locked(r), c.locked[static_cast<size_t>(r)]);
      const bool shown = c.error == DataContract::ERR_OK && !c.reels.empty();
      const int symbol = shown ? static_cast<int>(c.reels[static_cast<size_t>(r)].symbol) : -1;
      EXPECT_EQ(machine->result(r), symbol);
      if (shown) {
        EXPECT_FLOAT_EQ(machine->reel(r)->getContentOffset().y, -(215.0f * static_cast<float>(12 - symbol)));
      }
    }
    engine::Node* start = findControlIn(machine->layout(), "start_word");
    ASSERT_NE(start, nullptr);
    std::string reminder;
    if (engine::Node* line = findControlIn(machine->layout(), "linearLayout"))
      for (engine::Node* child : line->getChildren())
        for (engine::Node* piece : child->getChildren())
          if (auto* label = dynamic_cast<engine::LabelTTF*>(piece)) reminder += label->getString();
    EXPECT_EQ(reminder, c.reminder);
    if (c.error == DataContract::ERR_OK) {
      EXPECT_EQ(start->isVisible(), !c.turnOpen);
    }
    machine->removeFromParent();
  }
}

// A prize is announced with the server's whole count, beyond the int range.
TEST_F(SlotMachineTest, APrizeBeyondTheIntRangeIsAnnouncedWhole) {
  w.server.GetFixture().items.slotMachine.turnOpen = true;
  w.server.GetFixture().items.slotMachine.results = {{1, 2, 3, 4}};
  w.server.GamePeer(0)->Answer("GetShakeAward", [] {
    DataContract::ItemRecievedMsg reply;
    reply.set_error(DataContract::ERR_OK);
    for (uint32_t count : {2147483648u, 4294967295u}) {
      DataContract::KeyCountPair* item = reply.add_items();
      item->set_objectid(1);
      item->set_count(count);
    }
    return reply;
  });
  SlotMachineLayer* machine = open();
  ASSERT_NE(machine, nullptr);
  tap(machine, "lingqu");
  ASSERT_TRUE(w.settled());
  std::vector<std::string> announced;
  for (engine::Node* child : w.scene->getChildren())
    if (child->getZOrder() == GainItemEffect::kZOrder)
      for (engine::Node* piece : child->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(piece)) announced.push_back(label->getString());
  EXPECT_EQ(announced, (std::vector<std::string>{"2147483648", "4294967295"}));
}

TEST_F(SlotMachineTest, WithTheDaysPrizesTakenTheLeverDoesNothing) {
  w.server.GetFixture().items.slotMachine.drawNum = 3;
  SlotMachineLayer* machine = open();
  ASSERT_NE(machine, nullptr);
  tap(machine, "laganNode");
  ASSERT_TRUE(w.settled());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(dialog(machine), nullptr);
}

TEST_F(SlotMachineTest, TheLampsFollowTheScript) {
  Script::Instance().Run(LoadFile("main.chai"));
  SlotMachineLayer* machine = open();
  ASSERT_NE(machine, nullptr);
  w.driver.runFor(0.15f, 1.0f / 60);  // the first lamp tick
  // Idle: every other lamp.
  EXPECT_TRUE(machine->lampLit(0));
  EXPECT_FALSE(machine->lampLit(1));
  EXPECT_TRUE(machine->lampLit(16));
  EXPECT_FALSE(machine->lampLit(17));
  engine::Node* lamp = findControlIn(machine->layout(), "lightNode0");
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(lamp->getChildByTag(63731)->isVisible());
  EXPECT_FALSE(lamp->getChildByTag(474848)->isVisible());
}

// Guide 1027 from the activity screen: its dialog and the arrow at the
// lever, whose pull ends the guide and marks it finished.
TEST_F(SlotMachineTest, TheSlotGuidePointsAtTheLeverAndEndsWithItsPull) {
  coretest::RecordingGuide guide;
  guide.run(1027, -1);
  SlotMachineLayer* machine = open();
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(guide.resets.size(), 1u);
  engine::Node* lever = findControlIn(machine->layout(), "laganNode");
  EXPECT_EQ(guide.resets[0].target, lever);
  EXPECT_EQ(guide.resets[0].parent, machine);
  EXPECT_EQ(guide.resets[0].date.showKind, kGuideShowDialogAndArrow);
  EXPECT_EQ(guide.resets[0].date.dialogIndex, 0);
  EXPECT_EQ(guide.resets[0].date.dialogTrigger, kGuideDialogTriggerFeature);
  EXPECT_EQ(guide.resets[0].date.arrowDir, engine::Point(1, 0));
  EXPECT_EQ(guide.resets[0].date.arrowPos, ComputeArrowPos(lever, engine::Point(1, 0)));
  w.driver.tapMiddleOf(lever);
  ASSERT_TRUE(w.settled());
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(guide.ended, 1);
  EXPECT_EQ(guide.finished, (std::vector<int>{1027}));

  // Another guide's step is left alone.
  machine->removeFromParent();
  guide.run(1026, 31);
  open();
  EXPECT_EQ(guide.resets.size(), 1u);
}

}  // namespace
