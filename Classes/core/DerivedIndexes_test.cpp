/*
 * Fills small in-memory tables, runs afterLoadTables once over them and compares each index with
 * the expected content, then runs it again over an empty set. The rows are chosen so that each
 * filter has something to keep and something to drop. Many are added out of id order, which shows
 * that the results follow the ids and not the order of insertion.
 */
#include "DerivedIndexes.h"

#include <gtest/gtest.h>

#include <memory>

#include "Global.h"
#include "NetworkManager.h"
#include "TableLoad.h"
#include "testing/TestDriver.h"

namespace {

// The table is built from a null pointer and a zero size, so it starts without rows and the tests
// add their own.
template <class T>
std::unique_ptr<T> emptyTable() {
  return std::make_unique<T>(nullptr, 0u);
}

// The table owns the record and the reference points into it, so it stays good while other ids are
// added. Using the same id again would destroy the earlier record.
template <class T, class Record>
Record& row(std::unique_ptr<T>& table, int id) {
  auto r = std::make_unique<Record>();
  r->Id = id;
  Record& ref = *r;
  table->records[id] = std::move(r);
  return ref;
}

class DerivedIndexesTest : public ::testing::Test {
protected:
  DerivedIndexesTest() {
    t.m_pCharacterTable = emptyTable<tables::CharacterTable>();
    t.m_pPetTable = emptyTable<tables::PetTable>();
    t.m_pSkillDelayTable = emptyTable<tables::SkillDelayTable>();
    t.m_pShopTable = emptyTable<tables::ShopTable>();
    t.m_pDungeonTable = emptyTable<tables::DungeonTable>();
    t.m_pConfigTable = emptyTable<tables::ConfigTable>();
  }
  tables::PetTableRecord& pet(int id, int order, int evolutions) {
    auto& p = row<tables::PetTable, tables::PetTableRecord>(t.m_pPetTable, id);
    p.Order = order;
    p.EvolutionTimes = evolutions;
    // Marks each talent group unused, so a pet enters the talent index only through the groups a
    // test fills in.
    for (auto& g : p.EquipTalentPetConfig) g.EquipTalentId = -1;
    return p;
  }

  engine::TestDriver driver;
  // Must stand before global, which is constructed from it; members are built in the order of
  // declaration.
  NetworkManager network;
  Global global{network};
  LoadedTables t;
};

TEST_F(DerivedIndexesTest, EachIndexIsBuiltFromItsTable) {
  const std::pair<const char*, const char*> skins[] = {{"5", "05"}, {"12", "12"}, {"a", "a"}, {"", ""}};
  int id = 1;
  for (const auto& [skin, expected] : skins)
    row<tables::CharacterTable, tables::CharacterTableRecord>(t.m_pCharacterTable, id++).Skin = skin;

  // Pet 3 is added before pet 1, yet 1 is expected first. Pet 1 has evolved and still belongs in
  // the encyclopedia, which looks only at Order; pet 2 is dropped for its -1.
  pet(3, 0, 0);
  pet(1, 2, 1);
  pet(2, -1, 0);
  auto& talented = pet(10, -1, 0);
  // Two used groups, at positions 0 and 5, put the same pet under talents 7 and 8.
  talented.EquipTalentPetConfig[0] = {7, "seven", 70};
  talented.EquipTalentPetConfig[5] = {8, "eight", 80};
  pet(11, -1, 0).EquipTalentPetConfig[2] = {7, "also seven", 71};
  pet(12, -1, 1).EquipTalentPetConfig[0] = {7, "evolved", 72};   // evolved: left out
  pet(13, -1, 0).EquipTalentPetConfig[0] = {7, "excluded", 73};  // in configuration 9001
  // 99 names no pet here and so excludes nothing.
  row<tables::ConfigTable, tables::ConfigTableRecord>(t.m_pConfigTable, 9001).Data = "13;99";

  auto delay = [&](int rowId, const char* ch, const char* action, int ms) {
    auto& d = row<tables::SkillDelayTable, tables::SkillDelayTableRecord>(t.m_pSkillDelayTable, rowId);
    d.CharID = ch;
    d.ActionName = action;
    d.SkillDelay = ms;
  };
  delay(2, "hero", "attack", 200);
  delay(1, "hero", "attack", 100);  // the lower id keeps its delay
  delay(3, "her", "oattack", 300);  // the same key, no separator

  row<tables::ShopTable, tables::ShopTableRecord>(t.m_pShopTable, 4).Data = "5;6;x;7";
  row<tables::ShopTable, tables::ShopTableRecord>(t.m_pShopTable, 5).Data = "";

  auto dungeon = [&](int dId, int pre, int firstStage) {
    auto& d = row<tables::DungeonTable, tables::DungeonTableRecord>(t.m_pDungeonTable, dId);
    d.PreDungeon = pre;
    d.Stages[0] = firstStage;
  };
  // Dungeons 2 and 3 both follow 1. Dungeon 4 has no predecessor and 5 has no first stage, so
  // neither appears, and 2 gets no entry of its own.
  dungeon(3, 1, 30);
  dungeon(2, 1, 20);
  dungeon(4, -1, 40);
  dungeon(5, 2, -1);

  // Must be gone afterwards, as the index is cleared before it is filled.
  global.m_mapSkillDelay["stale"] = 1;
  afterLoadTables(t, global);

  id = 1;
  for (const auto& [skin, expected] : skins) EXPECT_EQ(t.m_pCharacterTable->records.at(id++)->Skin, expected);
  EXPECT_EQ(global.m_vecEncyclopediaPets, (std::vector<int>{1, 3}));
  EXPECT_EQ(global.m_mapSkillDelay, (std::map<std::string, int>{{"heroattack", 100}}));
  // Shop 5 keeps its key with an empty list.
  EXPECT_EQ(global.m_mapShopExchanges, (std::map<int, std::vector<int>>{{4, {5, 6, 0, 7}}, {5, {}}}));
  EXPECT_EQ(global.m_mapNextDungeons, (std::map<int, std::vector<int>>{{1, {2, 3}}}));
  ASSERT_EQ(global.m_mapEquipComposition.size(), 2u);
  // Pets 12 and 13 also name talent 7 and must be missing from this list.
  const auto& seven = global.m_mapEquipComposition.at(7);
  ASSERT_EQ(seven.size(), 2u);
  EXPECT_EQ(seven[0].petId, 10);
  EXPECT_EQ(seven[0].description, "seven");
  EXPECT_EQ(seven[0].buffId, 70);
  EXPECT_EQ(seven[1].petId, 11);
  EXPECT_EQ(global.m_mapEquipComposition.at(8).at(0).buffId, 80);

  // A reload over empty slots leaves empty indexes.
  LoadedTables none;
  afterLoadTables(none, global);
  EXPECT_TRUE(global.m_vecEncyclopediaPets.empty());
  EXPECT_TRUE(global.m_mapSkillDelay.empty());
  EXPECT_TRUE(global.m_mapEquipComposition.empty());
}

}  // namespace
