// The demo data set in Resources/ must load cleanly and hang together: the
// ids that one table names must exist in the table they point into.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BattleTables.h"
#include "ConfigTables.h"
#include "ItemTables.h"
#include "PetTables.h"
#include "SkillTables.h"
#include "TableTestUtil.h"

namespace tables {
namespace {

using test::Has;
using test::NoneOrHas;
using test::RecordOf;

// GoogleTest creates a new fixture object for each test, so every test loads its tables through
// its own DemoFiles. Test bodies reach that member only through Load, because it is private to
// this class.
class DemoResources : public ::testing::Test {
protected:
  template <class T>
  std::unique_ptr<T> Load() {
    return files_.Load<T>();
  }

private:
  test::DemoFiles files_;
};

TEST_F(DemoResources, TextTablesHoldTheNamedEntries) {
  auto config = Load<ConfigTable>();
  for (int id : {1010, 1026, 1027, 1035, 1037, 1054, 1055, 1056, 1611, 1612, 1613, 2002,  2003, 2017,
                 2020, 2031, 2032, 2033, 2034, 3005, 3008, 3037, 4026, 4028, 4034, 4052,  4100, 4102,
                 5000, 6314, 6600, 6603, 6605, 6607, 6608, 6609, 7606, 9001, 9201, 10007, 11000})
    EXPECT_TRUE(Has(*config, id)) << "configuration " << id;
  // Icon offsets and prompt-bar sizes are read as "x;y": a comma reads as (0, 0).
  for (int id : {1027, 1035, 2002, 2003}) {
    const std::string& data = RecordOf(*config, id).Data;
    // Exactly one ';' means exactly two parts, as in "12;-8".
    EXPECT_EQ(std::count(data.begin(), data.end(), ';'), 1) << "configuration " << id << ": " << data;
    EXPECT_EQ(data.find(','), std::string::npos) << "configuration " << id << ": " << data;
  }
  auto dict = Load<DictionaryTable>();
  for (int id : {1002, 5068, 6018, 6019, 6060, 6149, 6150, 3502, 1000000})
    EXPECT_TRUE(Has(*dict, id)) << "dictionary " << id;
  EXPECT_EQ(RecordOf(*dict, 1000000).Text, "缺少%s");  // converted from GBK

  auto names = Load<RandomName>();
  // Records 0, 1 and 2 carry the three counts in their Note. A count of 5 requires rows 0 to 4, so
  // the name rows must be numbered from 0 without gaps.
  for (int i = 0; i < 3; ++i) {
    const int count = ReadInt(RecordOf(*names, i).Note.c_str());
    // A count of 0 would let the loop below pass with nothing checked.
    ASSERT_GT(count, 0);
    for (int k = 0; k < count; ++k) EXPECT_TRUE(Has(*names, k));
  }
  Load<StrFilterTable>();
  auto share = Load<SharedSDKTable>();
  EXPECT_FALSE(RecordOf(*share, 7).SharedText[1].empty());
}

TEST_F(DemoResources, PetsHeroesAndMonstersPointAtExistingRows) {
  auto characters = Load<CharacterTable>();
  auto skills = Load<SkillTable>();
  auto pets = Load<PetTable>();
  auto heroes = Load<PlayerExpTable>();
  auto monsters = Load<MonsterTable>();
  auto battles = Load<BattleTable>();
  auto curves = Load<CurveTable>();
  auto patterns = Load<AttrPatternTable>();
  auto reqs = Load<EvolutionReqTable>();
  auto mounts = Load<EffectMountTable>();
  auto simpleBuffs = Load<SimpleBuffTable>();

  for (const auto& [id, pet] : pets->records) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Has(*characters, pet->AvatarId));
    EXPECT_TRUE(Has(*patterns, pet->AttrPatternId));
    for (int s : pet->Skills) EXPECT_TRUE(NoneOrHas(*skills, s));
    // ReqId is checked only for a pet that has a next form; on the last form of a chain it may
    // hold anything.
    if (pet->NextId != -1) {
      EXPECT_TRUE(Has(*pets, pet->NextId));
      EXPECT_TRUE(Has(*reqs, pet->ReqId));
    }
    int v = 0;
    // Asks for the experience value at the pet's highest level, so the curve has to reach that
    // far. Only the success flag is tested; v just receives the value.
    EXPECT_TRUE(CurveValue(*curves, pet->PetExpCurveId, pet->MaxLevel, pet->PetExpCurveA, pet->PetExpCurveB, v));
    for (const auto& t : pet->TalentConfig) EXPECT_TRUE(NoneOrHas(*simpleBuffs, t.TalentBuff));
  }
  for (const auto& [id, hero] : heroes->records) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(Has(*characters, hero->AvatarId));
    // The other profession is required and has to be a row of this same table, whereas the next
    // form and the mounted effect may be absent.
    EXPECT_TRUE(Has(*heroes, hero->OtherProfessionId));
    EXPECT_TRUE(NoneOrHas(*heroes, hero->NextId));
    EXPECT_TRUE(NoneOrHas(*mounts, hero->EffectMount));
  }
  // A battle may leave monster slots unused; a slot that is filled must name an existing monster.
  for (const auto& [id, battle] : battles->records)
    for (const auto& slot : battle->MonsterConfig) EXPECT_TRUE(NoneOrHas(*monsters, slot.Id)) << id;
  for (const auto& [id, monster] : monsters->records) {
    EXPECT_TRUE(Has(*characters, monster->AvatarId)) << id;
    for (int s : monster->Skill) EXPECT_TRUE(NoneOrHas(*skills, s)) << id;
  }
}

TEST_F(DemoResources, SkillsEffectsAndItemsPointAtExistingRows) {
  auto skills = Load<SkillTable>();
  auto bullets = Load<BulletTable>();
  auto buffs = Load<BuffTable>();
  auto effects = Load<EffectTable>();
  auto specs = Load<SpecEffectTable>();
  Load<SkillDelayTable>();
  Load<EffectFileTable>();
  Load<MinionTable>();
  auto faces = Load<FaceTable>();
  EXPECT_EQ(faces->records.begin()->first, 1);  // the picker lists the first row
  auto simpleBuffs = Load<SimpleBuffTable>();
  auto teams = Load<TeamSkillTable>();
  for (const auto& [id, skill] : skills->records) {
    // Bullets, the effect and the special effect are all optional for a skill, but an id that is
    // given must exist in its own table.
    for (int b : skill->BulletToTarget) EXPECT_TRUE(NoneOrHas(*bullets, b)) << id;
    EXPECT_TRUE(NoneOrHas(*effects, skill->SkillEffect)) << id;
    EXPECT_TRUE(NoneOrHas(*specs, skill->SpecEffect)) << id;
  }
  for (const auto& [id, bullet] : bullets->records)
    for (int b : bullet->Buff) EXPECT_TRUE(NoneOrHas(*buffs, b)) << id;
  for (const auto& [id, team] : teams->records) EXPECT_TRUE(Has(*simpleBuffs, team->BuffId)) << id;

  auto items = Load<ItemTable>();
  auto equips = Load<EquipTable>();
  auto packets = Load<PacketTable>();
  auto lack = Load<LackResRedirectTable>();
  // Items 1 to 12 are the currencies and must all be present.
  for (int id = 1; id <= 12; ++id) EXPECT_TRUE(Has(*items, id)) << "currency " << id;
  for (const auto& [id, item] : items->records) {
    EXPECT_TRUE(NoneOrHas(*items, item->NextId)) << id;
    // The currencies are exempt here; from 13 upwards an item's MaterialGroup must be a row of the
    // packet table.
    if (id > 12) {
      EXPECT_TRUE(Has(*packets, item->MaterialGroup)) << id;
    }
  }
  for (const auto& [id, equip] : equips->records) {
    EXPECT_GE(id, 20000);
    EXPECT_LE(id, 49999);
    if (equip->NextId != -1) {
      // The upgrade chain must be linked both ways: if 20001 names 20002 as next, 20002 must name
      // 20001 as previous. Since PrevId holds one id, two equips cannot lead to the same
      // successor.
      EXPECT_EQ(RecordOf(*equips, equip->NextId).PrevId, id);
    }
    // Unused requirement slots are accepted; a filled one must name an existing item.
    for (const auto& req : equip->EvoReq) EXPECT_TRUE(NoneOrHas(*items, req.UpgradeReqItemId)) << id;
  }
  EXPECT_TRUE(Has(*lack, 2));
}

}  // namespace
}  // namespace tables
