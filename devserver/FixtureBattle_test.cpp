// The loopback arena's rules: a won challenge of a better place moves the
// hero there and robs stones, a lost one or a practise moves nothing; the
// own storehouse and a listed player's by the low half of his id; a
// gathering empties the storehouse; record slots save, delete and refuse
// what is not there.
#include "FixtureBattle.h"

#include <gtest/gtest.h>

namespace {

using namespace DataContract;

constexpr std::uint64_t kHero = 1001;

std::uint32_t robbed(const BattleMsg& battle) {
  for (const KeyCountPair& item : battle.stageinfo().award().items())
    if (item.objectid() == 7) return item.count();
  return 0;
}

TEST(FixtureBattle, OnlyAWonChallengeOfABetterPlaceMovesTheHero) {
  struct Case {
    const char* what;
    std::int32_t opponentPlace;
    bool challenge;
    BattleResult result;
    std::uint32_t place, stones;
  };
  const Case cases[] = {
      {"practise of Reed", FixtureBattle::kBeatenPlace, false, BR_BATTLE_WIN, 40, FixtureBattle::kRobbed},
      {"challenge of Ironwall", FixtureBattle::kWinnerPlace, true, BR_BATTLE_LOSE, 40, 0},
      {"challenge of Reed", FixtureBattle::kBeatenPlace, true, BR_BATTLE_WIN, 30, FixtureBattle::kRobbed},
      {"Ironwall, now below the hero: still lost", FixtureBattle::kWinnerPlace, true, BR_BATTLE_LOSE, 30, 0},
  };
  FixtureBattle arena(kHero);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleMsg battle;
    arena.Settle(battle, FixtureBattle::kFirstPlayerId + static_cast<std::uint64_t>(c.opponentPlace), c.challenge);
    EXPECT_EQ(battle.result(), c.result);
    EXPECT_EQ(battle.newranking(), c.place);
    EXPECT_EQ(robbed(battle), c.stones);
    EXPECT_EQ(arena.SelfRankingReply().rankdata().ranking(), static_cast<std::int32_t>(c.place));
  }
}

TEST(FixtureBattle, StorehousesAndTheGathering) {
  FixtureBattle arena(kHero);
  EXPECT_EQ(arena.RankingReply().info_size(), 12);
  const auto reed =
      static_cast<std::uint32_t>((FixtureBattle::kFirstPlayerId + FixtureBattle::kBeatenPlace) & 0xffffffffu);
  EXPECT_TRUE(arena.Lists(reed));
  EXPECT_FALSE(arena.Lists(77));
  EXPECT_EQ(arena.StorehouseReply(reed).pvppointsh().robpoint(), 70u);
  EXPECT_EQ(arena.StorehouseReply(0).pvppointsh().robpoint(), 20u);
  const PvPPointStorehouseMsg gathered = arena.Gather();
  EXPECT_EQ(gathered.pvppointsh().unrobpoint() + gathered.pvppointsh().robpoint(), 50u);
  EXPECT_EQ(arena.StorehouseReply(0).pvppointsh().robpoint(), 0u);
  EXPECT_EQ(arena.Gather().pvppointsh().unrobpoint(), 0u);
}

TEST(FixtureBattle, RecordSlotsSaveDeleteAndRefuseWhatIsNotThere) {
  FixtureBattle arena(kHero);
  ASSERT_EQ(arena.RecordListReply().records_size(), 3);
  EXPECT_EQ(arena.RecordListReply().records(1).id(), 0u);
  EXPECT_EQ(arena.RecordReply(FixtureBattle::kFirstRecord).error(), ERR_OK);
  EXPECT_EQ(arena.RecordReply(0).error(), ERR_ARGUMNET_ERROR);  // an empty slot has no record
  const BattleRecordMsg saved = arena.Save(1);
  EXPECT_EQ(saved.error(), ERR_OK);
  EXPECT_NE(saved.record().id(), 0u);
  EXPECT_EQ(arena.RecordReply(saved.record().id()).record().name(), "Kept");
  EXPECT_EQ(arena.Delete(0), ERR_OK);
  EXPECT_EQ(arena.RecordListReply().records(0).id(), 0u);
  EXPECT_EQ(arena.Delete(3), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(arena.Save(-1).error(), ERR_ARGUMNET_ERROR);
}

}  // namespace
