// The loopback server's pet calls over the default world: the lineup with
// positions and the formation, companions, locks and the stuntman, the
// upgrade and evolution with what they take, the restore and equipment
// changes, and the refusal codes, which change nothing.
#include "FixturePet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace DataContract;

constexpr std::uint64_t kDragon = FixtureWorld::kFirstPetId;      // 50001, in the team on 2
constexpr std::uint64_t kSpirit = FixtureWorld::kFirstPetId + 1;  // 50003, in the team on 4
constexpr std::uint64_t kSprite = FixtureWorld::kFirstPetId + 2;  // 50004, the companion

IdList Ids(std::vector<std::uint64_t> ids) {
  IdList list;
  for (std::uint64_t id : ids) list.add_ids(id);
  return list;
}

CreatureBaseInfo& AddPet(FixtureWorld& world, std::uint64_t id, std::uint32_t type, std::uint32_t level = 1) {
  CreatureBaseInfo pet;
  pet.set_id(id);
  pet.set_name("pet " + std::to_string(id));
  pet.set_avatarid(12);
  pet.set_level(level);
  pet.set_position(0);
  pet.set_typeid_(type);
  pet.set_creaturetype(1);
  world.pets.push_back(pet);
  return world.pets.back();
}

const CreatureBaseInfo* Pet(const FixtureWorld& world, std::uint64_t id) {
  for (const auto& p : world.pets)
    if (p.id() == id) return &p;
  return nullptr;
}

float Gold(const FixtureWorld& world) {
  for (const auto& a : world.user.heroinfo().attributes())
    if (a.key() == DataContract::Gold) return a.value();
  return -1;
}

// What the pet screens and the fight preparation show of the default
// world: every pet card, in the pet list and in the team, carries its
// combat figures, and each friend reads as a friend.
TEST(FixturePetTest, TheDefaultWorldsCardsCarryWhatTheScreensShow) {
  const FixtureWorld world;
  auto value = [](const CreatureBaseInfo& card, AttributeCodes code) {
    for (const AttribItem& a : card.attributes())
      if (a.key() == code) return a.value();
    return -1.0f;
  };
  std::vector<const CreatureBaseInfo*> cards;
  for (const CreatureBaseInfo& pet : world.pets) cards.push_back(&pet);
  for (const CreatureBaseInfo& pet : world.user.petinfo())
    if (pet.id() != 0) cards.push_back(&pet);
  ASSERT_EQ(cards.size(), 5u);
  for (const CreatureBaseInfo* card : cards) {
    SCOPED_TRACE(card->id());
    for (AttributeCodes code : {MaxHp, Hp, PhyAttack, PhyDefence, MgkDefence}) EXPECT_GT(value(*card, code), 0);
    EXPECT_EQ(value(*card, Level), static_cast<float>(card->level()));
  }
  const FriendListTimeMsg friends = world.FightFriendListReply();
  ASSERT_EQ(friends.info_size(), 2);
  for (const UserInfoTime& row : friends.info()) EXPECT_EQ(value(row.info().heroinfo(), Relation), 1);
}

TEST(FixturePetTest, ChangePetFillsAPlaceWithAFreePositionAndTheFormationFollows) {
  FixtureWorld world;
  AddPet(world, 2010, 50004);
  const UserInfoMsg reply = ChangePet(world, Ids({kSpirit, kDragon, 2010, 0}));
  ASSERT_EQ(reply.error(), ERR_OK);
  ASSERT_TRUE(reply.IsInitialized());
  std::vector<std::pair<std::uint64_t, std::uint32_t>> team;
  for (const auto& card : reply.info().petinfo()) team.emplace_back(card.id(), card.position());
  // Swapped places keep the places' positions; the new one takes 6.
  EXPECT_EQ(team,
            (std::vector<std::pair<std::uint64_t, std::uint32_t>>{{kSpirit, 2}, {kDragon, 4}, {2010, 6}, {0, 8}}));
  const auto& ids = world.formation.pets(0).ids();
  EXPECT_EQ(std::vector<std::uint64_t>(ids.begin(), ids.end()),
            (std::vector<std::uint64_t>{kSpirit, kDragon, 2010, 0}));
  EXPECT_EQ(world.formation.info(0).items(3), 6);
}

TEST(FixturePetTest, RefusedCallsAnswerTheirCodeAndChangeNothing) {
  FixtureWorld world;
  AddPet(world, 2010, 50004, 1);
  world.user.set_stuntman(2010);
  const std::string before = world.user.SerializeAsString();
  const size_t pets = world.pets.size();
  EXPECT_EQ(ChangePet(world, Ids({9999})).error(), ERR_PET_NOT_EXIST);
  EXPECT_EQ(ChangePet(world, Ids({kDragon, kDragon})).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(ChangePet(world, Ids({kSprite})).error(), ERR_ARGUMNET_ERROR);                 // a companion
  EXPECT_EQ(SetCompanion(world, Ids({kDragon})).error(), ERR_ARGUMNET_ERROR);              // in the team
  EXPECT_EQ(LockPet(world, Ids({2010})), ERR_ARGUMNET_ERROR);                              // the stuntman
  EXPECT_EQ(UpgradePet(world, kDragon, Ids({kSpirit})).error(), ERR_PET_EATEN_NOT_RIGHT);  // a team pet
  EXPECT_EQ(UpgradePet(world, kDragon, Ids({kSprite})).error(), ERR_PET_EATEN_NOT_RIGHT);  // a companion
  EXPECT_EQ(UpgradePet(world, kDragon, Ids({2010})).error(), ERR_PET_EATEN_NOT_RIGHT);     // the stuntman
  EXPECT_EQ(UpgradePet(world, kDragon, Ids({})).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(EvolvePet(world, kSpirit, Ids({})).error(), ERR_PET_CAN_NOT_EVOLVE);
  EXPECT_EQ(EvolvePet(world, kDragon, Ids({})).error(), ERR_NOT_ENOUGH_MONEY);
  EXPECT_EQ(Evolve(world).error(), ERR_NOT_ENOUGH_MONEY);  // the hero holds no gold
  EXPECT_EQ(ChangeEquip(world, 4, FixtureWorld::kFirstEquipId).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(ChangePetEquip(world, kDragon, 0, 9999).error(), ERR_ITEM_DO_NOT_EXIST);
  EXPECT_EQ(world.user.SerializeAsString(), before);
  EXPECT_EQ(world.pets.size(), pets);
}

TEST(FixturePetTest, LocksToggleAndTheStuntmanIsLockedWhileItHoldsTheRole) {
  FixtureWorld world;
  EXPECT_EQ(LockPet(world, Ids({kDragon})), ERR_OK);
  EXPECT_EQ(Pet(world, kDragon)->locked(), 1u);
  EXPECT_EQ(world.user.petinfo(0).locked(), 1u);  // the team card follows
  EXPECT_EQ(LockPet(world, Ids({kDragon})), ERR_OK);
  EXPECT_EQ(Pet(world, kDragon)->locked(), 0u);

  EXPECT_EQ(SetStuntman(world, kSprite), ERR_OK);
  EXPECT_EQ(world.user.stuntman(), kSprite);
  EXPECT_EQ(Pet(world, kSprite)->locked(), 1u);
  EXPECT_EQ(SetStuntman(world, 0), ERR_OK);
  EXPECT_EQ(Pet(world, kSprite)->locked(), 0u);

  const UserInfoMsg companions = SetCompanion(world, Ids({0, kSprite, 0, 0, 0, 0}));
  ASSERT_EQ(companions.error(), ERR_OK);
  EXPECT_EQ(companions.info().companion_size(), 6);
  EXPECT_EQ(companions.info().companion(1), kSprite);
}

// An upgrade costs what the client's upgrade screen shows: the experience
// fed (what the target takes up to the cap, at most what the eaten pets
// give) times the package's gold per point, rounded; without that gold the
// upgrade is refused and nothing changes.
TEST(FixturePetTest, AnUpgradeCostsTheGoldTheClientShows) {
  EXPECT_EQ(PetLevelExp(1), 50);
  EXPECT_EQ(PetLevelExp(10), 5000);
  struct Case {
    const char* what;
    std::vector<std::uint32_t> levels;  // of the eaten pets
    float ownExp;                       // of the first eaten pet
    std::uint32_t cost;
  };
  // Hero level 12: the target (level 10, no experience) takes 50 x (10^2 +
  // ... + 16^2) = 60550 points up to level 17.
  const Case cases[] = {
      {"a fresh pet gives nothing", {1}, 0, 0},
      {"a level-2 pet gives level 1's 50 points", {2}, 0, 5},
      {"its own experience counts too", {2}, 25, 8},  // 75 x 0.1 = 7.5, rounded up
      {"two pets add up", {3, 3}, 0, 50},             // 2 x 250
      {"no more than the target takes", {20}, 0, 6055},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureWorld world;
    AddPet(world, 2100, 50001, 10);
    std::vector<const CreatureBaseInfo*> eaten;
    std::uint64_t id = 2200;
    for (std::uint32_t level : c.levels) {
      CreatureBaseInfo& pet = AddPet(world, id++, 50004, level);
      if (eaten.empty() && c.ownExp > 0) {
        auto* exp = pet.add_attributes();
        exp->set_key(DataContract::Exp);
        exp->set_value(c.ownExp);
      }
    }
    for (std::size_t i = 0; i < c.levels.size(); ++i) eaten.push_back(Pet(world, 2200 + i));
    EXPECT_EQ(UpgradeGoldCost(world, *Pet(world, 2100), eaten), c.cost);
  }

  FixtureWorld world;
  AddPet(world, 2100, 50001, 10);
  AddPet(world, 2200, 50004, 20);
  world.SetHeroValue(DataContract::Gold, 6054);
  EXPECT_EQ(UpgradePet(world, 2100, Ids({2200})).error(), ERR_NOT_ENOUGH_MONEY);
  EXPECT_NE(Pet(world, 2200), nullptr);
  EXPECT_EQ(Pet(world, 2100)->level(), 10u);
  EXPECT_FLOAT_EQ(world.HeroValue(DataContract::Gold), 6054);
  world.SetHeroValue(DataContract::Gold, 7000);
  ASSERT_EQ(UpgradePet(world, 2100, Ids({2200})).error(), ERR_OK);
  EXPECT_FLOAT_EQ(world.HeroValue(DataContract::Gold), 945);
  EXPECT_EQ(Pet(world, 2200), nullptr);
}

// An upgrade gains the levels the food's experience pays for, as the
// client's preview walks them: the target's own experience and the eaten
// pets' pay each level's need in turn, an exact pool takes the level, the
// rest stays on the card (the user info's team card too), and nothing is
// kept at the cap, which is the hero's level + 5 but never past level 60.
TEST(FixturePetTest, AnUpgradeGainsTheLevelsTheFoodsExperiencePaysFor) {
  struct Case {
    const char* what;
    std::uint32_t hero;
    std::uint32_t level;      // of the target
    float ownExp;             // of the target
    std::uint32_t foodLevel;  // of the one pet eaten
    float foodExp;            // of the pet eaten
    std::uint32_t after;      // the target's level after
    std::int64_t expAfter;    // and its experience
  };
  // Level 10 needs 5000 points, 11 6050, ..., 16 12800; 10 to the cap of 17
  // takes 60550.
  const Case cases[] = {
      {"a fresh pet gives nothing", 12, 10, 0, 1, 0, 10, 0},
      {"a point short of the level", 12, 10, 0, 1, 4999, 10, 4999},
      {"exactly the level's need", 12, 10, 0, 1, 5000, 11, 0},
      {"a point over it", 12, 10, 0, 1, 5001, 11, 1},
      {"the target's own experience counts", 12, 10, 4000, 1, 1000, 11, 0},
      {"a grown pet's levels count", 12, 10, 0, 12, 0, 13, 7050},  // 25300 points
      {"a point short of the cap", 12, 10, 0, 1, 60549, 16, 12799},
      {"exactly to the cap", 12, 10, 0, 1, 60550, 17, 0},
      {"past the cap", 12, 10, 0, 20, 0, 17, 0},
      {"the highest level caps a high hero", 58, 59, 0, 30, 0, 60, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureWorld world;
    world.user.mutable_heroinfo()->set_level(c.hero);
    world.SetHeroValue(DataContract::Gold, 1e7f);
    CreatureBaseInfo& target = world.pets[0];  // in the team
    target.set_level(c.level);
    target.clear_attributes();
    if (c.ownExp > 0) {
      auto* exp = target.add_attributes();
      exp->set_key(DataContract::Exp);
      exp->set_value(c.ownExp);
    }
    CreatureBaseInfo& food = AddPet(world, 2200, 50004, c.foodLevel);
    if (c.foodExp > 0) {
      auto* exp = food.add_attributes();
      exp->set_key(DataContract::Exp);
      exp->set_value(c.foodExp);
    }
    const PetInfoMsg up = UpgradePet(world, kDragon, Ids({2200}));
    ASSERT_EQ(up.error(), ERR_OK);
    auto expOf = [](const CreatureBaseInfo& card) {
      for (const auto& a : card.attributes())
        if (a.key() == DataContract::Exp) return static_cast<std::int64_t>(a.value());
      return std::int64_t{0};
    };
    EXPECT_EQ(up.info().level(), c.after);
    EXPECT_EQ(expOf(up.info()), c.expAfter);
    EXPECT_EQ(Pet(world, kDragon)->level(), c.after);
    EXPECT_EQ(expOf(*Pet(world, kDragon)), c.expAfter);
    EXPECT_EQ(world.user.petinfo(0).level(), c.after);
    EXPECT_EQ(expOf(world.user.petinfo(0)), c.expAfter);
    EXPECT_EQ(Pet(world, 2200), nullptr);
  }

  // At the cap a pet takes nothing more; a level below it still may.
  struct Bound {
    std::uint32_t hero;
    std::uint32_t level;
    DataContract::ErrorCodes error;
  };
  const Bound bounds[] = {
      {12, 16, ERR_OK}, {12, 17, ERR_PET_LEVEL_TOO_HIGH}, {58, 59, ERR_OK}, {58, 60, ERR_PET_LEVEL_TOO_HIGH}};
  for (const Bound& b : bounds) {
    SCOPED_TRACE(testing::Message() << "hero " << b.hero << ", pet " << b.level);
    FixtureWorld world;
    world.user.mutable_heroinfo()->set_level(b.hero);
    world.SetHeroValue(DataContract::Gold, 1e7f);
    world.pets[0].set_level(b.level);
    AddPet(world, 2200, 50004, 3);
    EXPECT_EQ(UpgradePet(world, kDragon, Ids({2200})).error(), b.error);
    EXPECT_EQ(Pet(world, 2200) == nullptr, b.error == ERR_OK);
  }
}

// The upgrade's price is the demo tables' (read from the source tree, the
// tests' working directory): configuration 7401 and 3037, each pet type's
// MaxLevel and experience curve, and the curve's rows.
// The data rows (those that start with a number) of a demo table, read
// from the source tree, the tests' working directory.
std::vector<std::vector<std::string>> ReadDemoTable(const char* file) {
  std::ifstream in(std::string("../Resources/") + file, std::ios::binary);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (!fields.empty() && std::isdigit(static_cast<unsigned char>(fields[0][0]))) rows.push_back(fields);
  }
  return rows;
}

TEST(FixturePetTest, TheUpgradePriceIsTheDemoTables) {
  auto read = ReadDemoTable;
  const auto config = read("ConfigTable.csv");
  ASSERT_FALSE(config.empty());
  std::map<std::string, std::string> data;
  for (const auto& row : config) data[row.at(0)] = row.size() > 3 ? row[3] : "";
  EXPECT_FLOAT_EQ(std::stof(data.at("7401")), kUpgradeGoldPerExp);
  EXPECT_EQ(std::stoul(data.at("3037")), kLevelsAboveHero);
  std::map<std::uint32_t, std::int64_t> curve;
  for (const auto& row : read("CurveTable.csv")) curve[std::stoul(row.at(0))] = std::stoll(row.at(1));
  const auto pets = read("PetTable.csv");
  ASSERT_FALSE(pets.empty());
  for (const auto& row : pets) {
    SCOPED_TRACE(row.at(0));
    EXPECT_EQ(std::stoul(row.at(7)), kPetMaxLevel);  // MaxLevel
    // PetExpCurveId, A, B: each level's experience is row id + level - 1.
    const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(row.at(26)));
    const float a = std::stof(row.at(27)), b = std::stof(row.at(28));
    for (std::uint32_t level = 1; level < kPetMaxLevel; ++level) {
      ASSERT_EQ(curve.count(id + level - 1), 1u) << level;
      EXPECT_EQ(static_cast<std::int64_t>(b + static_cast<float>(curve[id + level - 1]) * a), PetLevelExp(level))
          << level;
    }
  }
}

TEST(FixturePetTest, AnUpgradeEatsItsMaterialsUpToTheCapAndAnEvolutionPaysItsStep) {
  FixtureWorld world;              // hero level 12: the cap is 17
  AddPet(world, 2010, 50004, 5);   // 50 x (1 + 4 + 9 + 16) = 1500 points
  AddPet(world, 2011, 50004, 10);  // 50 x (1 + ... + 81) = 14250 points
  world.SetHeroValue(DataContract::Gold, 10000);
  const PetInfoMsg up = UpgradePet(world, kDragon, Ids({2010, 2011}));
  ASSERT_EQ(up.error(), ERR_OK);
  EXPECT_EQ(up.info().level(), 12u);  // 15750 pays levels 10 and 11 (11050)
  EXPECT_EQ(world.user.petinfo(0).level(), 12u);
  EXPECT_EQ(Pet(world, 2010), nullptr);
  EXPECT_EQ(Pet(world, 2011), nullptr);
  world.pets[0].set_level(17);
  AddPet(world, 2012, 50004);
  EXPECT_EQ(UpgradePet(world, kDragon, Ids({2012})).error(), ERR_PET_LEVEL_TOO_HIGH);

  // Evolution: 5000 gold, three of object 201, one pet of 50004.
  for (auto& a : *world.user.mutable_heroinfo()->mutable_attributes())
    if (a.key() == DataContract::Gold) a.set_value(6000);
  EXPECT_EQ(EvolvePet(world, kDragon, Ids({2012})).error(), ERR_ITEM_NOT_ENOUGH);
  ItemInfo* stones = world.bag.add_items();
  stones->set_typeid_(201);
  stones->set_count(4);
  AddPet(world, 2013, 50004);
  EXPECT_EQ(EvolvePet(world, kDragon, Ids({2012, 2013})).error(), ERR_PET_EATEN_NOT_RIGHT);  // one too many
  const PetInfoMsg evo = EvolvePet(world, kDragon, Ids({2013}));
  ASSERT_EQ(evo.error(), ERR_OK);
  EXPECT_EQ(evo.info().typeid_(), 50002u);
  EXPECT_EQ(world.user.petinfo(0).typeid_(), 50002u);
  EXPECT_FLOAT_EQ(Gold(world), 1000);
  EXPECT_EQ(stones->count(), 1u);
  EXPECT_EQ(Pet(world, 2013), nullptr);
  EXPECT_NE(Pet(world, 2012), nullptr);
}

// The hero's steps are the demo PlayerExpTable's: every row with a NextId
// has one, to that type and its AvatarId, taking the row's PlayerEvolveReq
// objects; a row without one has none.
TEST(FixturePetTest, TheHeroEvolutionsAreTheDemoTables) {
  const auto rows = ReadDemoTable("PlayerExpTable.csv");
  ASSERT_FALSE(rows.empty());
  constexpr size_t kFirstReq = 15, kReqSlots = 5, kNextId = 41, kAvatarId = 86;
  std::map<std::uint32_t, std::uint32_t> avatars;
  for (const auto& row : rows) avatars[std::stoul(row.at(0))] = std::stoul(row.at(kAvatarId));
  size_t withNext = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at(0));
    const std::uint32_t id = std::stoul(row.at(0));
    const auto& steps = FixtureHeroEvolutions();
    auto step = std::find_if(steps.begin(), steps.end(), [id](const FixtureHeroEvolution& s) { return s.from == id; });
    if (std::stoi(row.at(kNextId)) < 0) {
      EXPECT_EQ(step, steps.end());
      continue;
    }
    ++withNext;
    ASSERT_NE(step, steps.end());
    EXPECT_EQ(step->to, std::stoul(row.at(kNextId)));
    EXPECT_EQ(step->avatar, avatars.at(step->to));
    std::vector<std::pair<std::int32_t, std::uint32_t>> objects;
    for (size_t k = 0; k < kReqSlots; ++k)
      if (const int object = std::stoi(row.at(kFirstReq + 2 * k)); object != -1)
        objects.emplace_back(object, std::stoul(row.at(kFirstReq + 2 * k + 1)));
    EXPECT_EQ(step->objects, objects);
  }
  EXPECT_EQ(FixtureHeroEvolutions().size(), withNext);
}

// The hero's evolution pays its gold and objects and answers the evolved
// hero; each missing requirement refuses it with its own code and changes
// nothing, and the last form cannot evolve.
TEST(FixturePetTest, TheHeroEvolutionPaysItsStepOrChangesNothing) {
  struct Case {
    const char* name;
    std::uint32_t heroType;
    float gold;
    std::uint32_t stones;
    ErrorCodes error;
  } const cases[] = {
      {"one gold short", 1, 4999, 5, ERR_NOT_ENOUGH_MONEY},
      {"one stone short", 1, 5000, 4, ERR_ITEM_NOT_ENOUGH},
      {"no stones at all", 1001, 9000, 0, ERR_ITEM_NOT_ENOUGH},
      {"the last form", 2, 9000, 9, ERR_PET_CAN_NOT_EVOLVE},
      {"the warrior", 1, 5000, 5, ERR_OK},
      {"the mage", 1001, 6200, 7, ERR_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureWorld world;
    world.user.mutable_heroinfo()->set_typeid_(c.heroType);
    world.SetHeroValue(DataContract::Gold, c.gold);
    if (c.stones) {
      ItemInfo* stones = world.bag.add_items();
      stones->set_typeid_(201);
      stones->set_count(c.stones);
    }
    const std::string before = world.user.SerializeAsString() + world.bag.SerializeAsString();
    const UserInfoMsg reply = Evolve(world);
    ASSERT_EQ(reply.error(), c.error);
    if (c.error != ERR_OK) {
      EXPECT_EQ(world.user.SerializeAsString() + world.bag.SerializeAsString(), before);
      continue;
    }
    const std::uint32_t next = c.heroType == 1 ? 2 : 1002;
    EXPECT_EQ(reply.info().heroinfo().typeid_(), next);
    EXPECT_EQ(reply.info().heroinfo().avatarid(), c.heroType == 1 ? 1u : 2u);
    EXPECT_EQ(world.user.heroinfo().typeid_(), next);
    EXPECT_FLOAT_EQ(world.HeroValue(DataContract::Gold), c.gold - 5000);
    for (const auto& item : world.bag.items()) {
      if (item.typeid_() == 201) {
        EXPECT_EQ(item.count(), c.stones - 5);
      }
    }
    EXPECT_EQ(Evolve(world).error(), ERR_PET_CAN_NOT_EVOLVE);  // the evolved form is the last
  }
}

TEST(FixturePetTest, RestoreAndEquipmentChanges) {
  FixtureWorld world;
  ASSERT_EQ(RestorePet(world, Ids({kDragon})).error(), ERR_OK);
  EXPECT_EQ(Pet(world, kDragon)->level(), 1u);
  EXPECT_EQ(world.user.petinfo(0).level(), 1u);
  EXPECT_EQ(RestorePet(world, Ids({9999})).error(), ERR_PET_NOT_EXIST);

  // The hero's first piece moves to the dragon's slot 0; the hero's slot
  // empties.
  const UserInfoMsg moved = ChangePetEquip(world, kDragon, 0, FixtureWorld::kFirstEquipId);
  ASSERT_EQ(moved.error(), ERR_OK);
  ASSERT_TRUE(moved.IsInitialized());
  EXPECT_EQ(moved.info().heroinfo().equip(0).typeid_(), 0u);
  EXPECT_EQ(moved.info().petinfo(0).equip(0).id(), FixtureWorld::kFirstEquipId);
  EXPECT_EQ(Pet(world, kDragon)->equip(0).id(), FixtureWorld::kFirstEquipId);
  // And back onto the hero's slot 3, past the slots it had.
  ASSERT_EQ(ChangeEquip(world, 3, FixtureWorld::kFirstEquipId).error(), ERR_OK);
  EXPECT_EQ(world.user.heroinfo().equip_size(), 4);
  EXPECT_EQ(world.user.heroinfo().equip(3).id(), FixtureWorld::kFirstEquipId);
  EXPECT_EQ(Pet(world, kDragon)->equip(0).typeid_(), 0u);
}

// The profession swap follows the demo PlayerExpTable: every row's hero
// turns into its OtherProfessionId with that type's AvatarId and keeps its
// form (evolution count); swapping again gives the row's type back. A type
// the table lacks is refused and stays.
TEST(FixturePetTest, TheProfessionSwapIsTheDemoTablesOtherProfession) {
  const auto rows = ReadDemoTable("PlayerExpTable.csv");
  ASSERT_FALSE(rows.empty());
  constexpr size_t kEvolutionTimes = 2, kOtherProfession = 85, kAvatarId = 86;
  std::map<std::uint32_t, const std::vector<std::string>*> byId;
  for (const auto& row : rows) byId[std::stoul(row.at(0))] = &row;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at(0));
    FixtureWorld world;
    world.user.mutable_heroinfo()->set_typeid_(std::stoul(row.at(0)));
    const UserInfoMsg swapped = SwapProfession(world);
    ASSERT_EQ(swapped.error(), ERR_OK);
    ASSERT_TRUE(swapped.IsInitialized());
    const std::uint32_t other = std::stoul(row.at(kOtherProfession));
    ASSERT_EQ(swapped.info().heroinfo().typeid_(), other);
    ASSERT_EQ(byId.count(other), 1u);
    EXPECT_EQ(swapped.info().heroinfo().avatarid(), std::stoul(byId.at(other)->at(kAvatarId)));
    EXPECT_EQ(byId.at(other)->at(kEvolutionTimes), row.at(kEvolutionTimes));
    EXPECT_EQ(SwapProfession(world).info().heroinfo().typeid_(), std::stoul(row.at(0)));
  }
  EXPECT_EQ(FixtureHeroProfessions().size(), rows.size());
  FixtureWorld world;
  world.user.mutable_heroinfo()->set_typeid_(77);
  EXPECT_EQ(SwapProfession(world).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(world.user.heroinfo().typeid_(), 77u);
}

// The equipment pick list dresses the hero through ChangePetEquip with the
// hero's own id: the piece moves onto the hero, off the pet that wore it,
// and no pet card takes the hero's place.
TEST(FixturePetTest, ChangePetEquipDressesTheHeroByItsId) {
  FixtureWorld world;
  const std::uint64_t piece = FixtureWorld::kFirstEquipId;
  ASSERT_EQ(ChangePetEquip(world, kDragon, 0, piece).error(), ERR_OK);
  const size_t pets = world.pets.size();
  const UserInfoMsg dressed = ChangePetEquip(world, FixtureWorld::kHeroId, 1, piece);
  ASSERT_EQ(dressed.error(), ERR_OK);
  ASSERT_TRUE(dressed.IsInitialized());
  EXPECT_EQ(dressed.info().heroinfo().equip(1).id(), piece);
  EXPECT_EQ(world.user.heroinfo().equip(1).id(), piece);
  EXPECT_EQ(Pet(world, kDragon)->equip(0).typeid_(), 0u);
  EXPECT_EQ(world.user.petinfo(0).equip(0).typeid_(), 0u);
  EXPECT_EQ(world.pets.size(), pets);
  for (const auto& card : world.user.petinfo()) EXPECT_NE(card.id(), FixtureWorld::kHeroId);
  // An id that is neither the hero's nor a pet's is still refused.
  EXPECT_EQ(ChangePetEquip(world, 0, 0, piece).error(), ERR_PET_NOT_EXIST);
}

}  // namespace

TEST(FixturePetTest, DecompositionTakesOnlyFreePetsAndUnwornPiecesAndGivesAStoneEach) {
  FixtureWorld world;
  AddPet(world, 2010, 50004);
  AddPet(world, 2011, 50001).set_locked(1);
  AddPet(world, 2012, 50001);
  EquipmentInfo spare;
  spare.set_id(3010);
  spare.set_typeid_(20001);
  spare.set_level(1);
  world.equipment.push_back(spare);
  const std::string before = world.user.SerializeAsString();
  const size_t pets = world.pets.size();
  const struct {
    std::vector<std::uint64_t> ids;
    ErrorCodes error;
  } refused[] = {
      {{kDragon}, ERR_PET_EATEN_NOT_RIGHT},  // in the team
      {{kSprite}, ERR_PET_EATEN_NOT_RIGHT},  // the companion
      {{2011}, ERR_PET_EATEN_NOT_RIGHT},     // locked
      {{2010, 2010}, ERR_PET_EATEN_NOT_RIGHT}, {{9999}, ERR_PET_EATEN_NOT_RIGHT}, {{}, ERR_ARGUMNET_ERROR},
  };
  for (const auto& r : refused) EXPECT_EQ(DismemberPet(world, Ids(r.ids)).error(), r.error) << r.ids.size();
  EXPECT_EQ(DismemberEquip(world, Ids({FixtureWorld::kFirstEquipId})).error(), ERR_ARGUMNET_ERROR);  // worn
  EXPECT_EQ(DismemberEquip(world, Ids({9999})).error(), ERR_ITEM_DO_NOT_EXIST);
  EXPECT_EQ(world.user.SerializeAsString(), before);
  EXPECT_EQ(world.pets.size(), pets);

  const ItemRecievedMsg reply = DismemberPet(world, Ids({2010, 2012}));
  ASSERT_EQ(reply.error(), ERR_OK);
  ASSERT_TRUE(reply.IsInitialized());
  ASSERT_EQ(reply.items_size(), 1);
  EXPECT_EQ(reply.items(0).objectid(), kDismemberYield);
  EXPECT_EQ(reply.items(0).count(), 2u);
  EXPECT_EQ(Pet(world, 2010), nullptr);
  EXPECT_EQ(Pet(world, 2012), nullptr);
  ASSERT_EQ(DismemberEquip(world, Ids({3010})).error(), ERR_OK);
  EXPECT_EQ(world.equipment.size(), 3u);
  std::uint32_t stones = 0;
  for (const auto& item : world.bag.items())
    if (item.typeid_() == static_cast<std::uint32_t>(kDismemberYield)) stones += item.count();
  EXPECT_EQ(stones, 3u);
}

TEST(FixturePetTest, AFosterRollCostsItsLevelAndASaveKeepsTheBonusWithinItsLimit) {
  FixtureWorld world;
  ItemInfo* held = world.bag.add_items();
  held->set_typeid_(8202);
  held->set_count(3);
  const PetInfoMsg info = GetPetFosterInfo(world, kDragon);
  ASSERT_EQ(info.error(), ERR_OK);
  EXPECT_EQ(info.info().fosterattr_size(), 5) << "a creature never fostered reads as zeros";
  EXPECT_EQ(SavePetFoster(world, kDragon).error(), ERR_ARGUMNET_ERROR) << "nothing to save";
  EXPECT_EQ(FosterPet(world, kDragon, 3).error(), ERR_ARGUMNET_ERROR);
  EXPECT_EQ(FosterPet(world, kDragon, 2).error(), ERR_ITEM_NOT_ENOUGH) << "level 2 also takes a stone 201";
  EXPECT_EQ(held->count(), 3u);

  const PetInfoMsg rolled = FosterPet(world, kDragon, 1);
  ASSERT_EQ(rolled.error(), ERR_OK);
  EXPECT_EQ(held->count(), 1u);
  EXPECT_EQ(rolled.info().fostercount(), 1u);
  EXPECT_EQ(rolled.info().lastfosterattr_size(), 5);
  EXPECT_EQ(world.user.petinfo(0).lastfosterattr_size(), 5) << "the team card follows";
  const PetInfoMsg saved = SavePetFoster(world, kDragon);
  ASSERT_EQ(saved.error(), ERR_OK);
  EXPECT_EQ(saved.info().lastfosterattr_size(), 0);
  float health = -1, defence = -1;
  for (const auto& a : saved.info().fosterattr()) {
    if (a.key() == MaxHp) health = a.value();
    if (a.key() == PhyDefence) defence = a.value();
  }
  EXPECT_EQ(health, 24);
  EXPECT_EQ(defence, 0) << "an offer below 0 leaves the bonus at 0";

  // The hero: rolls to the limit and no further.
  held->set_count(100);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Foster(world, 1).error(), ERR_OK);
    ASSERT_EQ(SaveFoster(world).error(), ERR_OK);
  }
  for (const auto& a : world.user.heroinfo().fosterattr()) {
    if (a.key() == MaxHp) {
      EXPECT_EQ(a.value(), kFosterLimit);
    }
  }
}
