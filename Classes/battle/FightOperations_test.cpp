// The displays of single operations: one table row per operation type, from
// the operation to what it schedules on the figures, and the timing rules
// between several results of one operation.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "PlaybackTestSupport.h"
#include "FightLayer.h"
#include "actions/ActionComposite.h"

namespace {

using battletest::BattleWorld;
using battletest::parseRecord;

// Two pets (0, 2) and a monster (1), no rounds: the fight ends at once and
// leaves the figures standing.
const char* kStage =
    "Error: ERR_OK\n"
    "Info { Type: UT_PET Id: 11 Position: 0 MaxHp: 1000 TypeId: 50001 }\n"
    "Info { Type: UT_PET Id: 12 Position: 2 MaxHp: 800 TypeId: 50001 }\n"
    "Info { Type: UT_MONSTER Id: 21 Position: 1 MaxHp: 600 TypeId: 100 MaxRage: 4 Rage: 1 }\n";

// A text that does not parse only records a failure, printed with the text itself; the operation
// is still returned, so the test goes on with whatever was filled in.
DataContract::Operation parseOperation(const std::string& text) {
  DataContract::Operation op;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &op)) << text;
  return op;
}

// A world whose fight is already over but whose figures still stand, so that a test can show
// operations on them one at a time. Clearing the trace last drops whatever the start and the end
// of the fight left there, and the expected lines then hold the displays of the shown operations
// alone.
class OperationWorld : public BattleWorld {
public:
  OperationWorld() {
    start(parseRecord(kStage));
    runToEnd(5);
    trace.clear();
  }
  // Shows `text` as an operation of the fight (no skill) on its figure, or
  // on the layer when its position is empty; false when it shows nothing.
  bool show(const std::string& text) {
    // The operation is stored before its effect is made, because the effect runs later and refers
    // to it. A deque keeps references to its elements valid across push_back, so several
    // operations can be pending at once; a vector could move them when it grows.
    ops.push_back(parseOperation(text));
    engine::FiniteTimeAction* effect = layer->createOperationEffect(ops.back(), -1, true, true, nullptr);
    if (!effect) return false;
    // The figure is looked up after the effect is created and before it runs. An ADD on a free
    // position, such as 9, finds no figure yet and so has to run on the layer.
    if (Character* figure = layer->GetFighterByPos(static_cast<int>(ops.back().targetid())))
      figure->runAction(effect);
    else
      layer->runAction(effect);
    return true;
  }
  std::deque<DataContract::Operation> ops;  // the queue points into them
};

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters and digits. The displays are compared whole and in order, so an empty list demands
// that nothing was shown. The last member checks the state left behind and may be null.
struct OperationCase {
  const char* name;
  const char* operation;
  std::vector<std::string> displays;
  std::function<void(OperationWorld&)> after;
};

class FightOperationTable : public ::testing::TestWithParam<OperationCase> {};

TEST_P(FightOperationTable, ShowsItsDisplays) {
  const OperationCase& c = GetParam();
  OperationWorld world;
  // The result is ignored on purpose of the table: rows that expect no display may get no effect
  // at all, and the comparison of the lines covers both outcomes.
  world.show(c.operation);
  world.run(3);
  EXPECT_EQ(world.lines(), c.displays);
  if (c.after) c.after(world);
}

// Gives null for an empty slot, so rows that look at a slot which may have stayed empty assert on
// the pointer before using it.
Character* at(OperationWorld& w, int p) { return w.layer->GetFighterByPos(p); }

// Every row starts from a fresh stage, so the expected numbers follow from kStage: 600 - 120 = 480
// hit points after Damage, and 1 + 2 = 3 after Rage, which adds to the old value. The trace
// carries the operation's own amount, not the clamped one: -5000 is displayed although the figure
// only loses 600.
INSTANTIATE_TEST_SUITE_P(
    Types, FightOperationTable,
    ::testing::Values(
        OperationCase{"Damage",
                      "TargetId: 1 Result { OpType: HP Value: -120 }",
                      {"hp 1 -120", "text 1 -120 normal 0"},
                      [](OperationWorld& w) { EXPECT_EQ(at(w, 1)->hp, 480); }},
        OperationCase{"HealingStopsAtTheMaximum",
                      "TargetId: 0 Result { OpType: HP Value: 50 }",
                      {"hp 0 50", "text 0 +50 normal 0"},
                      [](OperationWorld& w) { EXPECT_EQ(at(w, 0)->hp, 1000); }},
        OperationCase{"DamageStopsAtZero",
                      "TargetId: 1 Result { OpType: HP Value: -5000 }",
                      {"hp 1 -5000", "text 1 -5000 normal 0"},
                      [](OperationWorld& w) { EXPECT_EQ(at(w, 1)->hp, 0); }},
        OperationCase{"Emphasised",
                      "TargetId: 1 Result { OpType: HP Value: -200 ExValue: 121 }",
                      {"hp 1 -200", "text 1 -200 big 0"},
                      nullptr},
        OperationCase{
            "NamedBuff", "TargetId: 1 Result { OpType: ADD_BUFF Value: 1 ExValue: 7 }", {"buff 1 7"}, nullptr},
        OperationCase{
            "BuffWithoutARowShowsNothing", "TargetId: 1 Result { OpType: ADD_BUFF Value: 1 ExValue: 99 }", {}, nullptr},
        OperationCase{
            "RemoveBuff", "TargetId: 1 Result { OpType: REMOVE_BUFF Value: 1 ExValue: 7 }", {"unbuff 1 1"}, nullptr},
        OperationCase{"Die",
                      "TargetId: 1 Result { OpType: DIE Value: 0 }",
                      {"die 1"},
                      [](OperationWorld& w) { EXPECT_TRUE(at(w, 1)->isDead); }},
        OperationCase{
            "Dodge", "TargetId: 1 Result { OpType: DODGE Value: 0 }", {"miss 1", "sound audio/miss.ogg"}, nullptr},
        OperationCase{
            "Absorb", "TargetId: 0 Result { OpType: ABSORB Value: 0 }", {"absorb 0", "sound audio/miss.ogg"}, nullptr},
        OperationCase{"Immunize",
                      "TargetId: 0 Result { OpType: IMMUNIZE Value: 0 }",
                      {"immune 0", "sound audio/miss.ogg"},
                      nullptr},
        OperationCase{"Drop",
                      "TargetId: 1 Result { OpType: DROP Value: 5001 ExValue: 2 }",
                      {"drop 1 5001"},
                      [](OperationWorld& w) {
                        // The sound is asked for before the item. The list is a named vector
                        // because the comma inside a bare braced list would split the arguments of
                        // EXPECT_EQ.
                        const std::vector<std::string> calls{"drop sound", "drop 5001"};
                        EXPECT_EQ(w.hud->calls, calls);
                      }},
        OperationCase{"ExperienceNeverFlies", "TargetId: 1 Result { OpType: DROP Value: 3 ExValue: 20 }", {}, nullptr},
        OperationCase{"Speak", "TargetId: 1 Result { OpType: SPEAK Value: 0 ExValue: 9 }", {"speak 9"}, nullptr},
        OperationCase{"Remove", "TargetId: 1 Result { OpType: REMOVE Value: 0 }", {"remove 1"}, nullptr},
        OperationCase{"AddANewFigure",
                      "TargetId: 9 Result { OpType: ADD Value: 9 Unit { Type: UT_MONSTER Id: 40 Position: 9 MaxHp: 70 "
                      "TypeId: 100 } }",
                      {"add 9"},
                      [](OperationWorld& w) {
                        // ASSERT_NE leaves only this lambda when it fails, which is enough to keep
                        // the lines below from using a null figure.
                        ASSERT_NE(at(w, 9), nullptr);
                        EXPECT_EQ(at(w, 9)->hp, 70);
                        EXPECT_EQ(at(w, 9)->getTag(), 109);
                      }},
        OperationCase{
            "AddOnTheSameFigureRefreshesItsRage",
            "TargetId: 1 Result { OpType: ADD Value: 1 Unit { Type: UT_MONSTER Id: 21 Position: 1 TypeId: 100 "
            "MaxRage: 6 Rage: 5 } }",
            {},
            [](OperationWorld& w) {
              // The unit has the id 21 of the figure already standing there, so no "add" is
              // displayed and the figure takes over the new values: rage goes from 1 to 5 and its
              // maximum from 4 to 6.
              EXPECT_EQ(at(w, 1)->rage, 5);
              EXPECT_EQ(at(w, 1)->maxRage, 6);
            }},
        OperationCase{
            "AddOfAFigureWithoutATableRowKeepsTheOldOne",
            "TargetId: 1 Result { OpType: ADD Value: 1 Unit { Type: UT_MONSTER Id: 41 Position: 1 TypeId: 101 } }",
            {},
            [](OperationWorld& w) { EXPECT_EQ(at(w, 1)->unitInfo.id(), 21u); }},
        OperationCase{"MoveSwapsTwoSlots",
                      "TargetId: 0 Result { OpType: MOVE Value: 0 ExValue: 1 }",
                      {"move 0 1"},
                      [](OperationWorld& w) {
                        // Value and ExValue count slots on the pets' side, not positions: slot 1
                        // is position 2. Pet 11 goes there and pet 12 comes back to position 0.
                        ASSERT_NE(at(w, 2), nullptr);
                        EXPECT_EQ(at(w, 2)->unitInfo.id(), 11u);
                        EXPECT_EQ(at(w, 0)->unitInfo.id(), 12u);
                        EXPECT_EQ(at(w, 2)->position, 2);
                        // The tag after a move is 100 plus the slot number 1, while the figure
                        // added at position 9 above has 100 plus its position.
                        EXPECT_EQ(at(w, 2)->getTag(), 101);
                      }},
        OperationCase{"MoveToAnEmptySlot",
                      "TargetId: 0 Result { OpType: MOVE Value: 0 ExValue: 4 }",
                      {"move 0 4"},
                      [](OperationWorld& w) {
                        // Slot 4 is position 8. With nobody there to swap with, the old position
                        // is left empty.
                        EXPECT_EQ(at(w, 0), nullptr);
                        ASSERT_NE(at(w, 8), nullptr);
                        EXPECT_EQ(at(w, 8)->unitInfo.id(), 11u);
                      }},
        OperationCase{"MaxHpChanged",
                      "TargetId: 1 Result { OpType: MAXHP_CHANGED Value: 400 }",
                      {"maxhp 1 400"},
                      [](OperationWorld& w) { EXPECT_EQ(at(w, 1)->hp, 400); }},
        OperationCase{"ZeroMaxHpThenDamage",
                      "TargetId: 1 Result { OpType: MAXHP_CHANGED Value: 0 } Result { OpType: HP Value: -10 }",
                      {"maxhp 1 0", "hp 1 -10", "text 1 -10 normal 0"},
                      [](OperationWorld& w) {
                        // The new maximum of 0 pulls the hit points down from 600 to 0, and the
                        // damage that follows must not take them below that.
                        EXPECT_EQ(at(w, 1)->maxHp, 0);
                        EXPECT_EQ(at(w, 1)->hp, 0);
                      }},
        OperationCase{"Rage",
                      "TargetId: 1 Result { OpType: RAGE Value: 2 }",
                      {},
                      [](OperationWorld& w) { EXPECT_EQ(at(w, 1)->rage, 3); }},
        OperationCase{"AnEmptyPositionShowsNothing",
                      "TargetId: 7 Result { OpType: HP Value: -5 } Result { OpType: DIE "
                      "Value: 0 } Result { OpType: ADD_BUFF Value: 1 ExValue: 7 }",
                      {},
                      nullptr}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST(FightOperationTiming, ThreeHitPointTextsComeAFifthOfASecondApart) {
  OperationWorld world;
  world.show(
      "TargetId: 1 Result { OpType: HP Value: -1 } Result { OpType: HP Value: -2 } Result { OpType: HP Value: -3 }");
  world.run(0.1f);
  // All three gauge changes wait 0.2 s together.
  EXPECT_EQ(world.layer->GetFighterByPos(1)->hp, 600);
  // Now 0.3 s have passed, beyond the shared wait, and all three losses land together: 600 - 1 - 2
  // - 3 = 594.
  world.run(0.2f);
  EXPECT_EQ(world.layer->GetFighterByPos(1)->hp, 594);
  world.run(1);
  // From the group's start, when the three results are taken from the queue.
  const int start = world.timesOf("hp 1").front();
  std::vector<int> texts = world.timesOf("text 1");
  ASSERT_EQ(texts.size(), 3u);
  // The texts are expected 0, 200 and 400 ms after the start; the 20 ms of tolerance leave room
  // for the length of a frame.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(texts[k] - start, 200 * k, 20) << k;
  // The three "hp" lines come first, at 0 to 2, so the texts take 3 to 5. The last number of a
  // text is its index within the operation, from 0.
  EXPECT_EQ(world.lines()[3], "text 1 -1 normal 0");
  EXPECT_EQ(world.lines()[5], "text 1 -3 normal 2");
}

TEST(FightOperationTiming, TenDropsFlyNineIcons) {
  OperationWorld world;
  std::string op = "TargetId: 1";
  // The ten results have different values, 5001 to 5010, so the missing tenth icon comes from the
  // limit and not from equal items being merged.
  for (int k = 0; k < 10; ++k) op += " Result { OpType: DROP Value: " + std::to_string(5001 + k) + " }";
  world.show(op);
  world.run(2);
  EXPECT_EQ(world.timesOf("drop 1").size(), 9u);
}

// The buffs come from separate operations shown without running the world in between, so the wait
// has to be remembered per figure from one operation to the next.
TEST(FightOperationTiming, ASecondNamedBuffOnAFigureWaitsTheBuffDelay) {
  OperationWorld world;
  world.show("TargetId: 1 Result { OpType: ADD_BUFF Value: 1 ExValue: 7 }");
  world.show("TargetId: 1 Result { OpType: ADD_BUFF Value: 2 ExValue: 7 }");
  world.show("TargetId: 0 Result { OpType: ADD_BUFF Value: 3 ExValue: 7 }");
  world.run(1);
  const std::vector<int> on1 = world.timesOf("buff 1");
  ASSERT_EQ(on1.size(), 2u);
  EXPECT_NEAR(on1[1] - on1[0], 300, 20);               // configuration 1045
  EXPECT_EQ(world.timesOf("buff 0").front(), on1[0]);  // another figure has its own delay
  // An unnamed buff adds no delay.
  world.show("TargetId: 2 Result { OpType: ADD_BUFF Value: 5 ExValue: 8 }");
  // Buff 8 is still displayed, but both land at the same moment, unlike the two of buff 7 above.
  world.show("TargetId: 2 Result { OpType: ADD_BUFF Value: 6 ExValue: 8 }");
  world.run(0.5f);
  const std::vector<int> on2 = world.timesOf("buff 2");
  ASSERT_EQ(on2.size(), 2u);
  EXPECT_EQ(on2[0], on2[1]);
}

// Uses the plain BattleWorld, since the delay depends on which operations surround the speech in
// the record. Here one speech is followed by an ADD in the same OpBeforeStart list and the other,
// in OpAfterEnd, is not.
TEST(FightOperationTiming, ASpeechBeforeAJoiningFigureWaitsLess) {
  BattleWorld world;
  const DataContract::BattleMsg record = parseRecord(
      std::string(kStage) +
      "Rounds { Actions { PlayerId: 1 OpBeforeStart { TargetId: 1 Result { OpType: SPEAK Value: 0 ExValue: 3 } } "
      "OpBeforeStart { TargetId: 9 Result { OpType: ADD Value: 9 } } "
      "OpAfterEnd { TargetId: 1 Result { OpType: SPEAK Value: 0 ExValue: 4 } } } }");
  FightLayer* layer = world.start(record);
  const auto& action = world.play.m_currentBattle.rounds(0).actions(0);
  EXPECT_FLOAT_EQ(layer->getSpeakDelay(&action.opbeforestart(0).result(0)), 0.05f);
  EXPECT_FLOAT_EQ(layer->getSpeakDelay(&action.opafterend(0).result(0)), 0.2f);
  // A result that belongs to no action of the battle gets the ordinary 0.2 s.
  DataContract::OperationResult elsewhere;
  EXPECT_FLOAT_EQ(layer->getSpeakDelay(&elsewhere), 0.2f);
}

// When skipping, the results of one operation are folded together: -100 and -250 become the single
// amount -350 carried by the death, the drop is still shown, and the buff leaves no line.
TEST(FightOperationSkip, SkipSumsHitPointsAndShowsDeathsAndDrops) {
  OperationWorld world;
  world.ops.push_back(
      parseOperation("TargetId: 1 Result { OpType: HP Value: -100 } Result { OpType: HP Value: -250 } "
                     "Result { OpType: DIE Value: 0 } Result { OpType: DROP Value: 5001 } "
                     "Result { OpType: ADD_BUFF Value: 1 ExValue: 7 }"));
  engine::FiniteTimeAction* skip = world.layer->createOperationEffectSkip(world.ops.back(), -1, true);
  ASSERT_NE(skip, nullptr);
  world.layer->runAction(skip);
  world.run(2);
  // The extra parentheses keep the comma of the braced list from splitting the macro's arguments.
  EXPECT_EQ(world.lines(), (std::vector<std::string>{"death 1 -350", "drop 1 5001"}));
  // The losses alone would leave 600 - 350 = 250, so the 0 here comes from the death.
  EXPECT_EQ(world.layer->GetFighterByPos(1)->hp, 0);
  EXPECT_TRUE(world.layer->GetFighterByPos(1)->isDead);
  // Nobody stands at position 7, so there is nothing to run and the caller gets null, which it has
  // to check before running the action.
  world.ops.push_back(parseOperation("TargetId: 7 Result { OpType: DIE Value: 0 }"));
  EXPECT_EQ(world.layer->createOperationEffectSkip(world.ops.back(), -1, true), nullptr);
}

}  // namespace
