// The lineup operations' rules: the lineup limit against the team and the
// companions, the position an empty slot takes, the formation record after
// a reply, the companion ids sent, the lock toggle and the restore's cost
// and condition.
#include "LineupOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayTestSupport.h"

namespace {

using tables::test::Row;

// A PetTable row: id, limit group, previous form, two reset pairs.
Row petRow(int id, int limit, int prev = -1, std::array<int, 4> reset = {0, 0, 0, 0}) {
  // Keys are column numbers and values are cell texts. Columns 64 and 65 hold the first reset
  // pair's object id and count, 66 and 67 the second's. The default pairs have object id 0, which
  // matches no diamond kind and so costs nothing.
  return {{0, std::to_string(id)},        {1, "type " + std::to_string(id)}, {30, std::to_string(prev)},
          {58, std::to_string(limit)},    {64, std::to_string(reset[0])},    {65, std::to_string(reset[1])},
          {66, std::to_string(reset[2])}, {67, std::to_string(reset[3])}};
}

// googletest builds a new fixture for each test, so pets or formations one test adds do not reach
// the next.
class LineupOperationsTest : public ::testing::Test {
protected:
  // Types 200 and 201 share group 7 so that two different types can conflict, and 300 is the
  // contrasting group. Types 400 to 402 differ in their reset pairs, and 403 alone has a previous
  // form. The rules fetch rows through GameTables::current() rather than as arguments, so the
  // table must be filled before a test body runs.
  LineupOperationsTest() {
    w.tables.pets = tables::test::LoadRows<tables::PetTable>({
        petRow(100, -1),
        petRow(200, 7),
        petRow(201, 7),
        petRow(300, 8),
        petRow(400, 0, -1, {2, 50, 11, 30}),
        petRow(401, 0, -1, {2, 50, 2, 30}),
        petRow(402, 0, -1, {5, 20, 3, 99}),
        petRow(403, 0, 402),
    });
  }
  // Only id and type are set; a test that needs a level, fostering or attributes adds them to the
  // returned copy.
  DataContract::CreatureBaseInfo pet(uint64_t id, int type) {
    DataContract::CreatureBaseInfo p;
    p.set_id(id);
    p.set_typeid_(static_cast<uint32_t>(type));
    return p;
  }

  playtest::PlayWorld w;
};

TEST_F(LineupOperationsTest, TheLineupLimitTable) {
  // Pets of the player's list: 11 of group 7, 12 of group 8, 13 of no group.
  w.addPet(11, 200);
  w.addPet(12, 300);
  w.addPet(13, 100);
  struct Case {
    const char* what;
    int candidateType;
    std::vector<std::pair<uint64_t, int>> team;  // id, type
    std::vector<uint64_t> companions;
    int replacedType;   // 0: an empty place
    uint64_t conflict;  // 0: allowed
  };
  // The last two cases differ only in the replaced type. Type 200 is in the candidate's group 7,
  // so the check ends before the team is read; type 300 is in group 8, so the scan goes on and
  // finds pet 11.
  const std::vector<Case> cases = {
      {"no group is never refused", 100, {{13, 100}, {11, 200}}, {11}, 0, 0},
      {"a team pet of the group refuses", 201, {{11, 200}}, {}, 0, 11},
      {"another group passes", 201, {{12, 300}}, {12}, 0, 0},
      {"a companion of the group refuses though it is not in the team", 201, {{12, 300}}, {0, 11}, 0, 11},
      {"a companion id not in the pet list is passed over", 201, {}, {99}, 0, 0},
      {"replacing a pet of the same group skips the check", 201, {{11, 200}}, {11}, 200, 0},
      {"replacing a pet of another group still checks", 201, {{11, 200}}, {}, 300, 11},
  };
  for (const Case& c : cases) {
    google::protobuf::RepeatedPtrField<DataContract::CreatureBaseInfo> team;
    for (const auto& [id, type] : c.team) *team.Add() = pet(id, type);
    // Built for every case but passed only when replacedType is not 0; it needs a name because
    // limitConflict takes its address.
    const DataContract::CreatureBaseInfo replaced = pet(50, c.replacedType);
    // The candidate is a temporary, which is fine here because the result can only point into the
    // team or the pet list, and both outlive the check below.
    const DataContract::CreatureBaseInfo* found = lineupops::limitConflict(
        pet(20, c.candidateType), team, c.companions, w.global.m_allPets.pets(), c.replacedType ? &replaced : nullptr);
    // No pet in the table has id 0, so 0 can stand for a null result.
    EXPECT_EQ(found ? found->id() : 0, c.conflict) << c.what;
  }
}

TEST_F(LineupOperationsTest, AnEmptySlotTakesTheFirstFreeEvenPosition) {
  struct Case {
    std::vector<int> positions;
    int expected;
  };
  // The second case shows that odd positions do not occupy even ones, and the third that the order
  // of the held positions does not matter.
  const std::vector<Case> cases = {
      {{0, 2, -1, -1, -1}, 4}, {{1, 3, 5}, 0}, {{0, 4, 2, 8, -1}, 6}, {{0, 2, 4, 6, 8, 10}, -1}, {{}, 0},
  };
  for (const Case& c : cases) {
    DataContract::Int32Array positions;
    for (int p : c.positions) positions.add_items(p);
    EXPECT_EQ(lineupops::freePosition(positions), c.expected) << ::testing::PrintToString(c.positions);
  }
}

TEST_F(LineupOperationsTest, AReplyWritesTheLineupIdsAndPositionsAndClearsTheRest) {
  w.formation(1, {0, 2, 4, 6, 8}, {1, 2, 3, 4});
  DataContract::UserInfo reply;
  // The second id needs more than 32 bits: narrowed anywhere on the way it would come out as 9 and
  // fail the comparison.
  for (auto [id, position] : {std::pair<uint64_t, uint32_t>{7, 10}, {0x100000009ULL, 4}}) {
    auto* p = reply.add_petinfo();
    p->set_id(id);
    p->set_position(position);
  }
  DataContract::FormationInfo& f = petService().formation();
  lineupops::applyLineupReply(f, reply);
  EXPECT_EQ(std::vector<uint64_t>(f.pets(1).ids().begin(), f.pets(1).ids().end()),
            (std::vector<uint64_t>{7, 0x100000009ULL, 0, 0}));
  // Item 0 keeps the 0 it started with, and the two slots without a reply entry lose their old 6
  // and 8 to -1.
  EXPECT_EQ(std::vector<int>(f.info(1).items().begin(), f.info(1).items().end()), (std::vector<int>{0, 10, 4, -1, -1}));
  // A record without its active lists is left alone.
  f.set_index(5);
  lineupops::applyLineupReply(f, reply);
  // Still two lists, so an index of 5 neither grew the record nor reached a list.
  EXPECT_EQ(f.pets_size(), 2);
}

TEST_F(LineupOperationsTest, CompanionIdsAreSixWithTheSlotReplaced) {
  google::protobuf::RepeatedField<uint64_t> companions;
  companions.Add(5);
  companions.Add(6);
  // Slot 3 lies beyond the two stored companions, so the zeros must be in place before the 9 is
  // written.
  const DataContract::IdList ids = lineupops::companionIds(companions, 3, 9);
  EXPECT_EQ(std::vector<uint64_t>(ids.ids().begin(), ids.ids().end()), (std::vector<uint64_t>{5, 6, 0, 9, 0, 0}));
  // The result below has no 9, which shows that companionIds left this list alone.
  lineupops::setCompanion(&companions, 0, 8);
  EXPECT_EQ(std::vector<uint64_t>(companions.begin(), companions.end()), (std::vector<uint64_t>{8, 6, 0, 0, 0, 0}));
}

TEST_F(LineupOperationsTest, LockingTogglesAndAnOddValueUnlocks) {
  EXPECT_EQ(lineupops::toggledLock(0), 1u);
  EXPECT_EQ(lineupops::toggledLock(1), 0u);
  EXPECT_EQ(lineupops::toggledLock(2), 0u);
}

TEST_F(LineupOperationsTest, TheRestoreCostTable) {
  EXPECT_EQ(lineupops::restoreCost(400), 80);  // diamonds 50 + bound 30
  EXPECT_EQ(lineupops::restoreCost(401), 30);  // two diamond pairs: the second
  EXPECT_EQ(lineupops::restoreCost(402), 20);  // bound 5 counts, object 3 adds nothing
  EXPECT_EQ(lineupops::restoreCost(100), 0);
  EXPECT_EQ(lineupops::restoreCost(999), 0);  // no row
}

TEST_F(LineupOperationsTest, APetCanBeRestoredOnceItHasGrownInAnyWay) {
  // A negative `exp` means the attribute is not added at all, which is a different input from an
  // attribute of value 0.
  auto grown = [&](int type, uint32_t level, float exp, uint32_t fostered) {
    DataContract::CreatureBaseInfo p = pet(1, type);
    p.set_level(level);
    p.set_fostercount(fostered);
    if (exp >= 0) {
      auto* a = p.add_attributes();
      a->set_key(DataContract::Exp);
      a->set_value(exp);
    }
    return lineupops::isPetRestore(p);
  };
  // This is the baseline; each true case below changes one thing from it, so each condition is
  // shown to be enough alone.
  EXPECT_FALSE(grown(100, 1, 0, 0));   // level 1, no experience, no fostering, no previous form
  EXPECT_FALSE(grown(100, 1, -1, 0));  // no experience attribute at all
  EXPECT_TRUE(grown(403, 1, 0, 0));    // an evolved form
  EXPECT_TRUE(grown(100, 1, 5, 0));
  EXPECT_TRUE(grown(100, 2, 0, 0));
  EXPECT_TRUE(grown(100, 1, 0, 1));
}

}  // namespace
