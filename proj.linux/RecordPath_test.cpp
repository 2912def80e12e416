// Paths into protocol records: fields, keyed entries, places, sizes, and
// what a wrong path is told.
#include "RecordPath.h"

#include <gtest/gtest.h>

#include "DataContract1.pb.h"

namespace {

using namespace DataContract;

// The name is derived from the id, so card(1001, 1, 12) is called "pet 1001", the text a case
// below expects. The setter ends in an underscore because typeid is a C++ keyword; a path still
// names the field TypeId.
CreatureBaseInfo card(std::uint64_t id, std::uint32_t typeId, std::uint32_t level) {
  CreatureBaseInfo c;
  c.set_id(id);
  c.set_name("pet " + std::to_string(id));
  c.set_avatarid(0);
  c.set_level(level);
  c.set_position(0);
  c.set_typeid_(typeId);
  return c;
}

// Each root holds a bare pointer into the locals built here, so the records are filled first and
// outlive every readPath call.
TEST(RecordPath, ReadsFieldsEntriesPlacesAndSizes) {
  UserInfo user;
  *user.mutable_heroinfo() = card(1001, 1, 12);
  AttribItem* gold = user.mutable_heroinfo()->add_attributes();
  gold->set_key(Gold);
  gold->set_value(2500);
  user.mutable_heroinfo()->add_skills(1001);
  user.mutable_heroinfo()->add_skills(1007);
  // The object ids (2001, 2002) and type ids (50001, 50012) do not overlap, so one key fits one
  // pet whichever id it means: pets[50012] finds the second by TypeId, pets[2001] the first by Id.
  const CreatureBaseInfo pets[] = {card(2001, 50001, 10), card(2002, 50012, 8)};
  FormationInfo formation;
  formation.set_index(0);
  formation.add_info()->add_items(4);

  RecordRoots roots;
  roots.records.emplace_back("user", &user);
  roots.records.emplace_back("formation", &formation);
  roots.lists.emplace_back("pets", std::vector<const google::protobuf::Message*>{&pets[0], &pets[1]});

  const struct {
    const char* path;
    const char* value;
  } cases[] = {
      {"user.heroinfo.level", "12"},
      {"User.HeroInfo.Name", "pet 1001"},
      {"user.heroinfo.attributes[Gold].value", "2500"},
      {"user.heroinfo.skills[1]", "1007"},
      {"user.heroinfo.skills.size", "2"},
      {"pets[50012].level", "8"},
      {"pets[2001].typeid", "50001"},
      {"pets.size", "2"},
      {"formation.info[0].items[0]", "4"},
      {"user.petinfo.size", "0"},
  };
  // On a fault text holds the reason, so printing it beside the path explains a failed lookup.
  for (const auto& c : cases) {
    const PathValue v = readPath(roots, c.path);
    EXPECT_TRUE(v.found) << c.path << ": " << v.text;
    EXPECT_EQ(v.text, c.value) << c.path;
  }
  // An enumeration answers to its name and to its decimal number, so a check may be written either
  // way.
  const PathValue key = readPath(roots, "user.heroinfo.attributes[Gold].key");
  EXPECT_TRUE(key.is("Gold"));
  EXPECT_TRUE(key.is(std::to_string(static_cast<int>(Gold))));
}

// The whole message is compared, so a change of wording, or a field added to CreatureBaseInfo,
// which the messages list in full, has to be repeated here. card() adds no skills, hence "0
// entries" for skills[3].
TEST(RecordPath, SaysWhatIsWrongWithAPath) {
  UserInfo user;
  *user.mutable_heroinfo() = card(1001, 1, 12);
  const CreatureBaseInfo pet = card(2001, 50001, 10);
  RecordRoots roots;
  roots.records.emplace_back("user", &user);
  roots.lists.emplace_back("pets", std::vector<const google::protobuf::Message*>{&pet});
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"user..level", "\"user..level\" is not a path like pets[2001].level"},
      {"pets[]", "\"pets[]\" is not a path like pets[2001].level"},
      {"mood", "no record \"mood\" (pets, user)"},
      {"pets[7]", "pets has no entry 7 (1 entries)"},
      {"pets", "pets is a list of 1: pick an entry with [key] or ask its size"},
      {"user.heroinfo.mood",
       "user.heroinfo has no field \"mood\" (Id, Name, AvatarId, Level, Attributes, Position, "
       "Skills, Equip, TypeId, Ranking, Partner, RingType, Vip, DiamondPurchase, WorldBoss, "
       "PresentInfo, CreatureType, Locked, Birthday, FosterAttr, LastFosterAttr, FosterCount, "
       "PurchasePerPackage)"},
      {"user.heroinfo.level.more", "user.heroinfo.level is a plain value"},
      {"user.heroinfo.skills[x]",
       "user.heroinfo.skills is a list of plain values: pick an entry by its place from 0 or ask its size"},
      {"user.heroinfo.skills[3]", "user.heroinfo.skills has 0 entries, no [3]"},
      {"user.heroinfo[1]", "user.heroinfo is no list"},
      {"pets[2001]",
       "pets[2001] is a record: name one of its fields (Id, Name, AvatarId, Level, Attributes, "
       "Position, Skills, Equip, TypeId, Ranking, Partner, RingType, Vip, DiamondPurchase, WorldBoss, "
       "PresentInfo, CreatureType, Locked, Birthday, FosterAttr, LastFosterAttr, FosterCount, "
       "PurchasePerPackage)"},
  };
  for (const auto& c : cases) {
    const PathValue v = readPath(roots, c.path);
    EXPECT_FALSE(v.found) << c.path;
    EXPECT_EQ(v.text, c.message) << c.path;
  }
}

// A whole record's fields are the roots: the server's account.
TEST(RecordPath, AWholeRecordsFieldsAreItsRoots) {
  // Here no root is named by hand: heroinfo and petinfo are fields of UserInfo, and the repeated
  // petinfo takes a key just as the separate pets list does.
  UserInfo user;
  *user.mutable_heroinfo() = card(1001, 1, 12);
  user.add_petinfo()->CopyFrom(card(2001, 50001, 10));
  const RecordRoots roots = rootsOf(user);
  EXPECT_EQ(readPath(roots, "heroinfo.level").text, "12");
  EXPECT_EQ(readPath(roots, "petinfo[50001].level").text, "10");
  // rfind with position 0 matches at the start only, so this is a "begins with" test; fields of
  // UserInfo after LastLoginTime may change without breaking it.
  EXPECT_EQ(readPath(roots, "mood").text.rfind("no record \"mood\" (HeroInfo, PetInfo, LastLoginTime,", 0), 0u);
}

}  // namespace
