/*
 * Exercises the record helpers against in-memory worlds: each test loads small table rows, fills
 * shared state such as the dungeon cache, the pet lists or the user record, calls one helper or a
 * chain of them and checks what changed. Table rows are maps from column number to text, so the
 * column numbers in the tests must match the ones the table readers use. Server calls are replaced
 * by recording callbacks in the plain worlds, while the world-boss test runs against a scripted
 * server and waits for its replies. Much of the state outlives a single call, so the steps inside
 * a test depend on their order.
 */
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "BattleService.h"
#include "ConfigTexts.h"
#include "CoreTestSupport.h"
#include "HubService.h"
#include "InstalledService.h"
#include "PlayTestSupport.h"
#include "ScreenCalls.h"

namespace {

using playtest::PlayServer;
using playtest::PlayWorld;

using coretest::CoreWorld;
using coretest::LoadRows;
using coretest::Row;

// Builds a dungeon row: stage ids in columns 5 to 132, then three star thresholds in columns 145,
// 149 and 153. Unused stage places are written as "-1" rather than left out, so {201, 202} gives
// two ids followed by 126 fillers. The default thresholds of -1 describe a dungeon without star
// awards.
Row dungeonRow(int id, std::vector<int> stages, std::vector<int> starIds = {-1, -1, -1}) {
  Row r{{0, std::to_string(id)}};
  for (size_t k = 0; k < 128; ++k) r[5 + static_cast<int>(k)] = k < stages.size() ? std::to_string(stages[k]) : "-1";
  for (int g = 0; g < 3; ++g) r[145 + 4 * g] = std::to_string(starIds[static_cast<size_t>(g)]);
  return r;
}

// Writes the three star groups of a stage at columns 72, 77 and 82 and switches on the first
// enabledGroups of them. Each enabled group is one star that can be earned, which is where the
// maximum in StarSummaries comes from.
Row stageRow(int id, int enabledGroups) {
  Row r{{0, std::to_string(id)}};
  for (int g = 0; g < 3; ++g) r[72 + 5 * g] = g < enabledGroups ? "1" : "0";
  return r;
}

// Fixture for the dungeon cache. That cache is a global, not a member, and the tests count on it
// being empty when they start: one of them checks its exact size.
class DungeonTest : public ::testing::Test {
protected:
  void SetUp() override {
    w.tables.dungeons = LoadRows<tables::DungeonTable>({
        dungeonRow(1, {101, 102, 103}, {3, 6, 9}),
        dungeonRow(2, {201, 202}),
        dungeonRow(3, {301}),
        dungeonRow(1001, {100101}),
        dungeonRow(1005, {100501}),
        dungeonRow(2001, {200101}),
    });
    w.tables.stages = LoadRows<tables::StageTable>({stageRow(101, 3), stageRow(102, 2), stageRow(103, 0)});
    // Finishing dungeon 1 leads to both 2 and 3, so one win can open several dungeons.
    w.state.nextDungeons[1] = {2, 3};
    // Counts requests for the dungeon list instead of sending them, which lets a test tell a local
    // repair from one that also asks the server.
    setDungeonListRequester([this] { ++requests; });
  }
  // Plays the part of a finished battle. The refresh takes no arguments: it reads the dungeon, the
  // stage and the stars from shared state, so all three must be set before the call. The current
  // ids stay set afterwards, and the argument-less findStageInfo relies on that.
  void win(int dungeon, int stage, int stars) {
    w.state.curDungeonId = dungeon;
    w.state.curStageId = stage;
    w.play.m_currentBattle.mutable_stageinfo()->set_star(static_cast<uint32_t>(stars));
    refreshDungeonInfoOnStageComplete();
  }
  // A dungeon as the server lists it: its opened stages, not yet won.
  void seed(int dungeon, int lastStage, std::vector<int> stages) {
    auto* d = dezi::dungeonInfoCache.info.add_info();
    d->set_id(static_cast<uint32_t>(dungeon));
    d->set_laststage(lastStage);
    for (int id : stages) {
      auto* s = d->add_info();
      s->set_id(static_cast<uint32_t>(id));
      s->set_playedcnt(0);
      s->set_starcnt(0);
      s->set_totalplayed(0);
    }
  }
  // An unlisted dungeon gives an empty list, so comparing with the expected ids also fails cleanly
  // when the dungeon is missing.
  std::vector<int> stageIds(int dungeon) {
    std::vector<int> ids;
    if (const auto* d = findDungeonInfo(dungeon))
      for (const auto& s : d->info()) ids.push_back(static_cast<int>(s.id()));
    return ids;
  }
  CoreWorld w;
  int requests = 0;
};

TEST_F(DungeonTest, WinningTheNewestStageOpensTheNext) {
  seed(1, 0, {101});
  win(1, 101, 2);
  EXPECT_TRUE(dezi::dungeonInfoCache.filled);
  const auto* d = findDungeonInfo(1);
  ASSERT_NE(d, nullptr);
  // laststage is the zero-based place of the newest open stage: 0 while only 101 is open, 1 once
  // 102 has been added behind it.
  EXPECT_EQ(d->laststage(), 1);
  EXPECT_EQ(stageIds(1), (std::vector<int>{101, 102}));
  const auto* s = findStageInfo(1, 101);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->starcnt(), 2u);
  EXPECT_EQ(s->playedcnt(), 1u);
  EXPECT_EQ(s->totalplayed(), 1u);
  EXPECT_EQ(requests, 0);  // the next stage is open and unplayed

  // The lower result must not overwrite the better one: the stars stay at 2 while the total of
  // plays rises to 2.
  win(1, 101, 1);  // again: nothing opens, the best stars stay
  EXPECT_EQ(stageIds(1), (std::vector<int>{101, 102}));
  EXPECT_EQ(findStageInfo(1, 101)->starcnt(), 2u);
  EXPECT_EQ(findStageInfo(1, 101)->totalplayed(), 2u);
  EXPECT_EQ(findStageInfo(), findStageInfo(1, 101));
  EXPECT_EQ(findStageMutableInfo(102), findStageInfo(1, 102));
  EXPECT_EQ(findStageMutableInfo(999), nullptr);
}

TEST_F(DungeonTest, WinningTheLastStageCompletesAndOpensNextDungeons) {
  seed(1, 0, {101});
  seed(3, 0, {301});  // already listed: kept, not listed twice
  // The wins must come in stage order, since each opens the next: 101 opens 102, 102 opens 103,
  // and 103 is the last one in the row, so it completes the dungeon instead.
  win(1, 101, 3);
  win(1, 102, 3);
  win(1, 103, 1);
  const auto* d = findDungeonInfo(1);
  EXPECT_EQ(d->completed(), 1);
  EXPECT_EQ(stageIds(2), (std::vector<int>{201}));
  EXPECT_EQ(stageIds(3), (std::vector<int>{301}));
  // A newly opened dungeon starts with its first stage listed and laststage 0, the same shape seed
  // gives.
  EXPECT_EQ(findDungeonInfo(2)->laststage(), 0);
  // Dungeons 1 and 3 were seeded and 2 was added. A fourth entry would mean that dungeon 3 had
  // been listed twice.
  EXPECT_EQ(dezi::dungeonInfoCache.info.info_size(), 3);
}

TEST_F(DungeonTest, HigherDifficultiesShareTheDailyCount) {
  // No seed call comes first, so the wins themselves have to list these dungeons.
  win(1001, 100101, 1);
  win(2001, 200101, 1);
  win(1005, 100501, 1);
  // Each win sets every higher-difficulty first stage to dungeon 1001's + 1.
  EXPECT_EQ(findStageInfo(1001, 100101)->playedcnt(), 3u);
  EXPECT_EQ(findStageInfo(2001, 200101)->playedcnt(), 3u);
  // Stage 100501 was won once but reads 3, because the count is shared: it goes 1, 2, 3 over the
  // three wins, whichever of the dungeons was played.
  EXPECT_EQ(findStageInfo(1005, 100501)->playedcnt(), 3u);
}

TEST_F(DungeonTest, CorrectingAFinishedOrWaitingDungeonAsksNothing) {
  // Newest stage open and not yet played: nothing to do.
  auto* d = dezi::dungeonInfoCache.info.add_info();
  d->set_id(1);
  d->set_laststage(1);
  for (int id : {101, 102}) {
    auto* s = d->add_info();
    s->set_id(static_cast<uint32_t>(id));
    s->set_playedcnt(0);
    s->set_starcnt(id == 101 ? 3 : 0);
    s->set_totalplayed(0);
  }
  correctDungeonInfo(1);
  EXPECT_EQ(requests, 0);
  // The newest stage has stars but the next is not open: open it and ask.
  d->mutable_info(1)->set_starcnt(1);
  correctDungeonInfo(1);
  EXPECT_EQ(stageIds(1), (std::vector<int>{101, 102, 103}));
  EXPECT_EQ(d->laststage(), 2);
  EXPECT_EQ(requests, 1);
  // Finished: every stage listed, the last one with stars.
  d->mutable_info(2)->set_starcnt(1);
  // With three stages, laststage 3 points past the last place, which is how a finished dungeon is
  // told from one whose last stage is still waiting.
  d->set_laststage(3);
  correctDungeonInfo(1);
  EXPECT_EQ(requests, 1);
  // An unknown dungeon is added and the list asked for.
  correctDungeonInfo(77);
  EXPECT_NE(findDungeonInfo(77), nullptr);
  EXPECT_EQ(requests, 2);

  // A refused reply leaves the cache as it is. An accepted one replaces it as a whole rather than
  // merging: this reply lists no dungeons, so the locally added 77 disappears. Pointers into the
  // old cache, such as d, should not be used after that.
  DataContract::DungeonInfoMsg reply;
  reply.set_error(DataContract::ERR_UNKNOWN);
  EXPECT_FALSE(applyDungeonListReply(reply));
  EXPECT_NE(findDungeonInfo(77), nullptr);
  reply.set_error(DataContract::ERR_OK);
  EXPECT_TRUE(applyDungeonListReply(reply));
  EXPECT_EQ(findDungeonInfo(77), nullptr);
}

// Earned stars and possible stars come from different places. The sum is taken from the cached
// records, 3 + 3 + 2 = 8, and the maximum from the stage table, 3 + 2 + 0 = 5, so here the sum may
// exceed the maximum.
TEST_F(DungeonTest, StarSummaries) {
  auto* d = dezi::dungeonInfoCache.info.add_info();
  d->set_id(1);
  for (int stars : {3, 3, 2}) {
    auto* s = d->add_info();
    s->set_id(1);
    s->set_playedcnt(0);
    s->set_starcnt(static_cast<uint32_t>(stars));
    s->set_totalplayed(1);
  }
  int stages, three, sum, max;
  bool taken;
  getAllStarInfo(1, stages, three, sum, max, taken);
  EXPECT_EQ(stages, 3);
  EXPECT_EQ(three, 2);
  EXPECT_EQ(sum, 8);
  EXPECT_EQ(max, 5);
  EXPECT_FALSE(taken);
  // Awards at 3, 6 and 9 stars; 8 earned: awards 0 and 1 are due.
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {3, true}, {7, true}};
  for (const auto& [bits, expected] : cases) {
    d->set_taken(bits);
    getAllStarInfoEx(1, stages, three, sum, max, taken);
    EXPECT_EQ(taken, expected) << bits;
  }
  // Without a cached record the stage count still comes from the dungeon row. No award is due, so
  // nothing is left to take and taken is true.
  getAllStarInfo(2, stages, three, sum, max, taken);  // not cached
  EXPECT_EQ(stages, 2);
  EXPECT_EQ(sum, 0);
  EXPECT_TRUE(taken);

  d->set_taken(0);
  // Raises the sum to 9, so several awards are due in dungeon 1 with none taken. The result is
  // still 1, which shows that single awards are not what is counted.
  d->mutable_info(2)->set_starcnt(3);
  EXPECT_EQ(unTakenAllStarAward(0), 1);
  EXPECT_EQ(unTakenAllStarAward(1), 0);
  EXPECT_EQ(unTakenAllStarAward(9), 1);
}

TEST(RecordHelpers, StageIdsEncodeTheirDungeon) {
  // The last two digits are the stage's place: 200301 gives 2003. In longer ids only the four
  // digits before them count, so 9200301 and 1234200301 give 2003 as well. The five-digit 10101
  // gives 1, not 101.
  const std::pair<int, int> cases[] = {{101, 1}, {10101, 1}, {200301, 2003}, {9200301, 2003}, {1234200301, 2003}};
  for (const auto& [stage, dungeon] : cases) EXPECT_EQ(getDungeonIDByStageID(stage), dungeon) << stage;
}

TEST(RecordHelpers, RandomStageFromConfiguration) {
  CoreWorld w;
  // Without a configured list there is no stage to draw, and -1 says so.
  EXPECT_EQ(getRandomStage(), -1);
  // The entries "x2" and the empty one must be skipped, which leaves 101 and 305 to draw from.
  w.setConfig({{6314, "101;x2;;305"}});
  srand48(3);
  for (int i = 0; i < 20; ++i) {
    const int stage = getRandomStage();
    EXPECT_TRUE(stage == 101 || stage == 305) << stage;
  }
}

TEST(RecordHelpers, PetEvolutionCheck) {
  CoreWorld w;
  w.tables.pets = LoadRows<tables::PetTable>({{{0, "50001"}, {29, "7"}}, {{0, "50002"}, {29, "-1"}}});
  // One evolution requirement: two of item 301 in columns 2 and 3, and two pets of type 50001 in
  // columns 12 and 13. The pet row refers to it through column 29, where -1 means that the pet
  // cannot evolve.
  Row req{{0, "7"}, {2, "301"}, {3, "2"}, {12, "2"}, {13, "50001"}};
  // Marks the remaining four item places (columns 4, 6, 8 and 10) and then the four pet places (14
  // to 17) as unused.
  for (int g = 1; g < 5; ++g) req[2 + 2 * g] = "-1";
  for (int k = 1; k < 5; ++k) req[13 + k] = "-1";
  w.tables.evolutionReq = LoadRows<tables::EvolutionReqTable>({req});
  w.addPet(1, 50001);
  w.addPet(2, 50001);
  w.addPet(3, 50002);
  // The argument is a place in the pet list, not an id: place 2 is pet 3, whose type has no
  // evolution.
  EXPECT_EQ(checkPetEvo(2), 6);
  // Both the item and a second spare pet are lacking here, yet the answer is 3: items are checked
  // before pets.
  EXPECT_EQ(checkPetEvo(0), 3);  // no item 301
  w.bagItem(301, 2);
  EXPECT_EQ(checkPetEvo(0), 4);  // one other pet of its type, two needed
  w.addPet(4, 50001);
  // Pets 2 and 4 now make up the two needed. The evolving pet itself does not count towards them.
  EXPECT_EQ(checkPetEvo(0), 0);
  EXPECT_EQ(checkPetEvo(9), -1);
}

TEST(RecordHelpers, DisplayRecordsAndPetCopies) {
  CoreWorld w;
  Row pet{{0, "50001"}, {1, "Wolf"}, {25, "1"}, {34, "12"}, {11, "901"}, {12, "-1"}};
  w.tables.pets = LoadRows<tables::PetTable>({pet});
  Row pattern{{0, "1"}};
  pattern[3 + DataContract::MaxHp] = "[Level]*100";
  w.tables.attrPatterns = LoadRows<tables::AttrPatternTable>({pattern});
  w.setConfig({{4100, "1"}});
  DataContract::CreatureBaseInfo card;
  stuffCreatureBaseInfo(card, 50001, 30);
  // A card made from the tables belongs to no owned pet, so its id has all bits set.
  EXPECT_EQ(card.id(), ~uint64_t{0});
  EXPECT_EQ(card.name(), "Wolf");
  EXPECT_EQ(card.avatarid(), 12u);
  EXPECT_EQ(card.level(), 30u);
  EXPECT_EQ(card.creaturetype(), 1u);
  ASSERT_EQ(card.attributes_size(), 5);
  EXPECT_EQ(card.attributes(0).key(), DataContract::MaxHp);
  // The pattern is worked out for level 1, giving 1 * 100, although the card says level 30, which
  // would give 3000.
  EXPECT_EQ(card.attributes(0).value(), 100);  // at level 1
  ASSERT_EQ(card.skills_size(), 6);
  EXPECT_EQ(card.skills(0), 901u);
  // Skill ids are kept unsigned, so the table's -1 has to be cast back before it can be compared.
  EXPECT_EQ(static_cast<int>(card.skills(1)), -1);

  DataContract::CreatureBaseInfo shorter;
  shorter.add_attributes()->set_value(1);
  // The target has one attribute and the card five, so the first is copied and the list does not
  // grow. Plain fields such as the name are copied regardless.
  stuffCreatureBaseInfo(shorter, card);  // a shorter target takes what fits
  EXPECT_EQ(shorter.attributes(0).value(), 100);
  EXPECT_EQ(shorter.name(), "Wolf");

  auto& listed = w.addPet(5, 50001);
  w.play.m_userInfo.add_petinfo()->set_id(5);
  // A copy, so that changing its level leaves the listed pet alone until a helper writes it back.
  DataContract::CreatureBaseInfo update = listed;
  update.set_level(20);
  // Updates the pet in both lists, that of all pets and that of the user record.
  syncMyPetInfo(update);
  EXPECT_EQ(w.state.allPets.pets(0).level(), 20u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).level(), 20u);
  update.set_level(25);
  // Touches the user record alone, which is why the all-pets list still says 20 below. A null
  // update is ignored.
  UpdateGamePlayPetInfo(&update);
  UpdateGamePlayPetInfo(nullptr);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).level(), 25u);
  EXPECT_EQ(w.state.allPets.pets(0).level(), 20u);
  EXPECT_EQ(getPetInfo(w.state.allPets.pets(), 6), nullptr);
  w.play.m_userInfo.set_stuntman(5);
  // Compares addresses: the caller gets the listed record itself, not a copy, so writing through
  // it changes the user record.
  EXPECT_EQ(getStuntmanInfo(w.play.m_userInfo), &w.play.m_userInfo.petinfo(0));

  update.add_equip()->set_id(44);
  // The equipment leaves the record passed in, so a caller must not expect to find it there
  // afterwards.
  updatePetListEquips(5, update);
  EXPECT_EQ(w.state.allPets.pets(0).equip(0).id(), 44u);
  EXPECT_EQ(update.equip_size(), 0);

  w.tables.pets = LoadRows<tables::PetTable>({{{0, "50001"}, {55, "1"}}});
  EXPECT_TRUE(isPetCanBeEaten(w.state.allPets.pets(0)));
  // Column 55 allows this type to be eaten, but a pet in the current lineup is protected whatever
  // its type says.
  w.state.allPets.add_currentpets(5);
  EXPECT_FALSE(isPetCanBeEaten(w.state.allPets.pets(0)));
}

TEST(RecordHelpers, EquipmentRecords) {
  CoreWorld w;
  w.tables.equips = LoadRows<tables::EquipTable>({{{0, "20001"}, {25, "3"}}});
  // The helper returns a new object that the caller owns, hence the unique_ptr. An unknown type
  // gives null. The three diamonds come from column 25 of the row.
  std::unique_ptr<DataContract::EquipmentInfo> made(stuffEquipInfo(20001));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->diamonds_size(), 3);
  EXPECT_EQ(made->level(), 1u);
  EXPECT_EQ(stuffEquipInfo(20002), nullptr);

  DataContract::EquipmentInfo source;
  source.set_typeid_(20001);
  source.set_id(9);
  source.set_level(4);
  source.add_diamonds(301);
  source.add_diamonds(302);
  DataContract::EquipmentInfo empty;
  empty.set_typeid_(0);
  // A target of type 0 without diamonds counts as blank and takes the whole diamond list of the
  // source.
  stuffEquipmentInfo(empty, source);
  EXPECT_EQ(empty.diamonds_size(), 2);
  DataContract::EquipmentInfo one = empty;
  // Cuts the copy down to one diamond and zeroes it, so the 301 found afterwards can only have
  // come from the second call.
  one.mutable_diamonds()->Truncate(1);
  one.set_diamonds(0, 0);
  stuffEquipmentInfo(one, source);  // a shorter target keeps its length
  EXPECT_EQ(one.diamonds_size(), 1);
  EXPECT_EQ(one.diamonds(0), 301u);

  auto* listed = w.play.m_equipments.add_equips();
  listed->set_typeid_(1);
  // The stored id is 64 bits wide while the lookup passes -2. Sign extension gives 2^64 - 2, which
  // matches; zero extension from 32 bits would give 4294967294 and find nothing.
  listed->set_id(static_cast<uint64_t>(-2LL));
  updataEquipListInfo(-2, source);  // ids sign-extended
  EXPECT_EQ(listed->level(), 4u);

  auto* hero = w.play.m_userInfo.mutable_heroinfo();
  hero->set_id(1);
  hero->add_equip()->set_id(0);
  hero->add_equip()->set_id(9);
  auto* pet = w.play.m_userInfo.add_petinfo();
  pet->set_id(0);  // an empty place wears nothing
  pet->add_equip()->set_id(11);
  // The second argument is the place in a creature's equipment list. Item 9 sits at place 1 of the
  // hero, so the same id at place 0 is not a match.
  EXPECT_TRUE(isEquiped(9, 1));
  EXPECT_FALSE(isEquiped(9, 0));
  EXPECT_FALSE(isEquiped(9, 5));  // beyond the creature's list
  // Item 11 does lie at place 0 of the pet record; the pet's id of 0 alone makes the answer false.
  EXPECT_FALSE(isEquiped(11, 0));
}

TEST(RecordHelpers, BlacklistActivityWindowAndMainTask) {
  CoreWorld w;
  DataContract::UserInfo blocked;
  blocked.mutable_heroinfo()->set_name("Bob");
  w.state.blackList.push_back(blocked);
  EXPECT_TRUE(filterBlacklist("Bob"));
  // Names are compared exactly, case included.
  EXPECT_FALSE(filterBlacklist("bob"));

  w.tables.activities = LoadRows<tables::ActivityTable>({
      {{0, "1"}, {7, "2013/7/1 8:00:00-2013/7/8 8:00:00"}},
      {{0, "2"}, {7, "2013/7/1 8:00:00"}},
      {{0, "3"}, {7, ""}},
  });
  struct tm t = {};
  ASSERT_TRUE(ConvertStrToTm("2013/7/4 12:00:00", t));
  // mktime takes this flag as input, so it is fixed to standard time before the conversion.
  t.tm_isdst = 0;
  w.state.serverTime = mktime(&t);
  EXPECT_TRUE(ActivityAvailable(1));
  // Activity 2 has no end time, 3 has an empty window and 4 has no row. Each counts as closed
  // rather than as unlimited.
  EXPECT_FALSE(ActivityAvailable(2));
  EXPECT_FALSE(ActivityAvailable(3));
  EXPECT_FALSE(ActivityAvailable(4));
  ASSERT_TRUE(ConvertStrToTm("2013/7/9 12:00:00", t));
  w.state.serverTime = mktime(&t);
  EXPECT_FALSE(ActivityAvailable(1));

  // The stage order (101, 102, 103) differs from the task order (2, 3, 1), so the result shows
  // that the task is picked by its stage in column 5 and not by its own id.
  w.tables.mainTasks = LoadRows<tables::MainTaskTable>({
      {{0, "1"}, {5, "103"}},
      {{0, "2"}, {5, "101"}},
      {{0, "3"}, {5, "102"}},
  });
  EXPECT_EQ(getMainTaskId(), 2);  // nothing played: the first stage's task
  auto* d = dezi::dungeonInfoCache.info.add_info();
  d->set_id(1);
  auto* s = d->add_info();
  s->set_id(101);
  s->set_playedcnt(1);
  s->set_starcnt(1);
  s->set_totalplayed(1);
  EXPECT_EQ(getMainTaskId(), 2);  // kept until computed again
  calculateMainTaskId();
  EXPECT_EQ(getMainTaskId(), 3);
  // Stage 103 is the furthest any task refers to, so there is no later task to move to and the
  // former result stands.
  s->set_id(103);
  calculateMainTaskId();
  EXPECT_EQ(getMainTaskId(), 3);  // none further: left as it was
}

}  // namespace

namespace {

TEST(RecordHelpers, Stuntman) {
  CoreWorld w;
  std::vector<uint64_t> sent;
  int reply = 0;
  // Answers at once on the same call, so each result can be checked right after setStuntman
  // returns.
  setStuntmanRequester([&](uint64_t id, std::function<void(int)> done) {
    sent.push_back(id);
    done(reply);
  });
  std::vector<std::string> hints;
  setErrorHint([&](const std::string& m) { hints.push_back(m); });
  // The text for a failed call is looked up at 6000 plus the error code, here 9.
  w.dictionary[6000 + 9] = "no such pet";
  w.addPet(1, 50001).set_locked(0);
  w.addPet(2, 50001).set_locked(1);  // locked by the player before
  int done = 0;
  auto count = [&] { ++done; };

  // The cast matters: a uint64_t argument is a pet id, while a plain int picks the overload that
  // takes a place in the list. Id 1 and place 1 are different pets here.
  setStuntman(uint64_t{1}, count);
  EXPECT_EQ(w.play.m_userInfo.stuntman(), 1u);
  EXPECT_EQ(w.state.allPets.pets(0).locked(), 1u);
  EXPECT_EQ(done, 1);

  // The callback does not run either, as done ends at 3 after three real changes. Callers cannot
  // wait for it when nothing changes.
  setStuntman(uint64_t{1}, count);  // already the stuntman: nothing sent
  EXPECT_EQ(sent.size(), 1u);

  setStuntman(1, count);  // by index: pet 2 takes the place, pet 1 gets its lock back
  EXPECT_EQ(sent.back(), 2u);
  EXPECT_EQ(w.state.allPets.pets(0).locked(), 0u);
  EXPECT_EQ(w.state.allPets.pets(1).locked(), 1u);
  // Remembers the lock pet 2 had before it became stuntman. Giving up the place restores this
  // value, so a lock set by the player survives and one set by the role goes away.
  EXPECT_EQ(w.play.m_nStuntmanLock, 1);

  setStuntman(-1, count);  // none: pet 2 keeps the lock it had
  EXPECT_EQ(sent.back(), 0u);
  EXPECT_FALSE(w.play.m_userInfo.has_stuntman());
  EXPECT_EQ(w.state.allPets.pets(1).locked(), 1u);
  EXPECT_EQ(done, 3);

  reply = 9;  // a failed call changes nothing
  setStuntman(uint64_t{1}, count);
  EXPECT_EQ(hints, std::vector<std::string>{"no such pet"});
  EXPECT_FALSE(w.play.m_userInfo.has_stuntman());
  EXPECT_EQ(done, 3);
  setStuntman(5, count);  // past the list
  // Four calls went out: ids 1, 2 and 0, and the one that failed. The place past the list sent
  // none.
  EXPECT_EQ(sent.size(), 4u);
}

// The active formation's positions and ids reach the hero, the lineup and
// the all-pets lineup; lists shorter than the lineup leave the rest alone.
TEST(RecordHelpers, RefreshCurrentPetsCopiesTheFormation) {
  PlayWorld w;
  w.lineup({21, 0, 23});
  for (int i = 0; i < 3; ++i) w.global.m_allPets.add_currentpets(99);
  // The first position is the hero's and the rest belong to the lineup places in order: 3 for the
  // hero, then 4, 5 and 6. The 5 falls on the empty place and is not used.
  w.formation(1, {3, 4, 5, 6}, {0, 0, 0});
  refreshCurrentPets();
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 3u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).position(), 4u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(1).position(), 0u);  // an empty place is passed over
  EXPECT_EQ(w.play.m_userInfo.petinfo(2).position(), 6u);
  const auto& ids = petService().formation().pets(1).ids();
  // The formation's ids are overwritten from the lineup, the empty place's 0 included, while the
  // current-pets list below keeps its 99 there.
  EXPECT_EQ(std::vector<uint64_t>(ids.begin(), ids.end()), (std::vector<uint64_t>{21, 0, 23}));
  const auto& current = w.global.m_allPets.currentpets();
  EXPECT_EQ(std::vector<uint64_t>(current.begin(), current.end()), (std::vector<uint64_t>{21, 99, 23}));

  // Two positions reach the hero and the first pet. The third pet keeps its 6 from before, and the
  // empty id list is not extended.
  w.formation(0, {8, 9}, {});  // short lists
  w.global.m_allPets.clear_currentpets();
  refreshCurrentPets();
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 8u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(0).position(), 9u);
  EXPECT_EQ(w.play.m_userInfo.petinfo(2).position(), 6u);
  EXPECT_EQ(petService().formation().pets(0).ids_size(), 0);

  petService().formation().set_index(4);  // no lists there
  refreshCurrentPets();
  petService().formation().Clear();
  refreshCurrentPets();
  EXPECT_EQ(w.play.m_userInfo.heroinfo().position(), 8u);
}

// The suit is the battle area's to put on and the top bar the hub's: the
// core hands the figure and the creature's type to the battle service, and
// asks the hub service for its bar only on the hub.
TEST(RecordHelpers, SuitGroupAndTopMenuGoToTheirAreas) {
  PlayWorld w;
  struct Suits : BattleService {
    void updateSuitGroup(Character* figure, int heroTypeId, bool showWeapons) override {
      calls.emplace_back(figure, heroTypeId, showWeapons);
    }
    std::vector<std::tuple<Character*, int, bool>> calls;
  } suits;
  struct Hub : HubService {
    void openFightPower() override { ++opened; }
    int opened = 0;
  } hub;
  // install hands back the service that was there before. Both fakes live on this stack frame, so
  // the former services have to be put back before the test ends.
  BattleService* battleBefore = InstalledService<BattleService>::install(&suits);
  HubService* hubBefore = InstalledService<HubService>::install(&hub);
  // Never read: only handed on.
  auto* figure = reinterpret_cast<Character*>(&suits);
  DataContract::CreatureBaseInfo hero;
  hero.set_typeid_(3);
  updateSuitGroup(figure, hero, true);
  // A null figure is dropped before the battle service is asked, so a single call is recorded.
  updateSuitGroup(nullptr, hero, false);
  EXPECT_EQ(suits.calls, (std::vector<std::tuple<Character*, int, bool>>{{figure, 3, true}}));

  // Not on the hub: only the flag.
  w.global.m_bMenuBarShown = true;
  w.global.m_nScreenId = 1019;
  w.global.ShowTopMenu();
  EXPECT_FALSE(w.global.m_bMenuBarShown);
  EXPECT_EQ(hub.opened, 0);
  w.global.m_nScreenId = 1010;
  w.global.ShowTopMenu();
  EXPECT_EQ(hub.opened, 1);

  // Asking for the world-boss state without a game connection opens
  // nothing.
  w.global.enterWorldBossLayer(true);
  EXPECT_TRUE(screenCalls().empty());
  InstalledService<HubService>::install(hubBefore);
  InstalledService<BattleService>::install(battleBefore);
}

TEST(RecordHelpersServer, WorldBossScreenAfterItsState) {
  PlayServer w;
  // With false the screen opens straight away and the server is not asked, so the query count at
  // the end leaves this call out.
  w.global.enterWorldBossLayer(false);
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"WorldBossLayer::scene"});
  screenCalls().clear();

  // First time in this login: the formation too. The fixture's sixth
  // position (10) becomes the marker.
  w.play.initUseInfo();
  screenCalls().clear();
  w.global.enterWorldBossLayer(true);
  // The number is a running total of replies: the boss state and the formation make 2, and each
  // later request adds one.
  ASSERT_TRUE(w.answered(2));
  EXPECT_EQ(w.script.formationQueries, 1);
  EXPECT_EQ(w.global.m_nSavedFightPos, 10);
  EXPECT_EQ(petService().formation().pets(0).ids(0), FixtureWorld::kFirstPetId);
  EXPECT_TRUE(w.play.m_worldBoss.has_error());
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"WorldBossLayer::scene"});
  screenCalls().clear();

  // Played today still opens the screen; the formation is not asked again.
  w.script.worldBossError = DataContract::ERR_PLAYED_TODAY;
  w.global.enterWorldBossLayer(true);
  ASSERT_TRUE(w.answered(3));
  EXPECT_EQ(w.script.formationQueries, 1);
  EXPECT_EQ(w.play.m_worldBoss.error(), DataContract::ERR_PLAYED_TODAY);
  EXPECT_EQ(screenCalls(), std::vector<std::string>{"WorldBossLayer::scene"});
  screenCalls().clear();

  // Any other refusal is shown and keeps the old state.
  w.script.worldBossError = DataContract::ERR_UNKNOWN;
  w.global.enterWorldBossLayer(true);
  ASSERT_TRUE(w.answered(4));
  // The list holds this one code, so the earlier ERR_PLAYED_TODAY was stored without being shown
  // as an error.
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});
  EXPECT_EQ(w.play.m_worldBoss.error(), DataContract::ERR_PLAYED_TODAY);
  EXPECT_TRUE(screenCalls().empty());
  // Three calls asked for the state; a refusal does not stop the next call from asking again.
  EXPECT_EQ(w.script.worldBossQueries, 3);
}

// A formation reply of at most five positions leaves no marker; a refusal
// keeps the formation.
TEST(RecordHelpers, FormationReplies) {
  PlayWorld w;
  DataContract::FormationMsg reply;
  reply.set_error(DataContract::ERR_OK);
  auto* f = reply.mutable_formation();
  f->set_index(0);
  auto* positions = f->add_info();
  // The marker is the sixth position, so a list of five leaves it at -1.
  for (int p : {0, 1, 2, 3, 4}) positions->add_items(p);
  EXPECT_TRUE(applyFormationReply(reply));
  EXPECT_EQ(w.global.m_nSavedFightPos, -1);
  reply.set_error(DataContract::ERR_UNKNOWN);
  // Gives the refused reply a different index, so finding 0 afterwards proves that its formation
  // was not taken over.
  reply.mutable_formation()->set_index(3);
  EXPECT_FALSE(applyFormationReply(reply));
  EXPECT_EQ(petService().formation().index(), 0);
  EXPECT_EQ(w.hints, std::vector<int>{DataContract::ERR_UNKNOWN});
}

}  // namespace
