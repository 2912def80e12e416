// Fixture accounts: a file lays its fields over the default world, leaves
// the rest, and a wrong file changes nothing and says where it is wrong.
#include "FixtureAccount.h"

#include <gtest/gtest.h>

namespace {

TEST(FixtureAccount, AFileReplacesTheFieldsItSetsAndKeepsTheRest) {
  FixtureWorld world;
  const std::size_t pets = world.pets.size();
  const std::string text =
      "# a friend's mail\n"
      "mail { LastSysMailId: 9 Mails { Id: 7 Title: \"Hi\" } }\n"
      "friends { HeroInfo { Id: 1103 Name: \"Mirela\" } }\n"
      "achievements { type_id: 2 items { achId: 5 achRate: 1 } }\n"
      "ex_data { key: \"guidArchive\" values: 4 values: 5 }\n"
      "attributes { ObjectId: 34 Count: 2 }\n"
      "open_service_time: -1\n";
  ASSERT_EQ(LoadAccount(world, text), "");
  // The file's mail is the box the mail calls answer with, as the client is
  // shown it; a mail that says no expiry lasts the fixture's week.
  const DataContract::MailListMsg box = world.social.MailReply(1000);
  ASSERT_EQ(box.mails().mails_size(), 1);
  EXPECT_EQ(box.mails().mails(0).title(), "Hi");
  EXPECT_EQ(box.mails().mails(0).expiretime(), 1000 + FixtureSocial::kFixtureMailLifetime);
  EXPECT_EQ(box.mails().lastsysmailid(), 9u);
  // Required fields the file leaves out take their defaults: the replies
  // stay complete.
  EXPECT_TRUE(box.IsInitialized());
  ASSERT_EQ(world.friends.size(), 1u);
  EXPECT_TRUE(world.friends[0].IsInitialized());
  EXPECT_EQ(world.achievements.at(2).at(0).achid(), 5u);
  EXPECT_EQ(world.exData.at("guidArchive"), (std::vector<std::int64_t>{4, 5}));
  EXPECT_EQ(world.exData.count("interludeArchive"), 0u);  // the list as a whole
  EXPECT_EQ(world.userAttributes, (std::map<std::int32_t, std::uint32_t>{{34, 2}}));
  EXPECT_EQ(world.openServiceTime, -1);  // the default world's server has an opening time
  // What the file does not name stays.
  EXPECT_EQ(world.pets.size(), pets);
  EXPECT_EQ(world.blacklist.size(), 1u);

  const devserver::Account account = AccountOf(world);
  EXPECT_EQ(account.pets_size(), static_cast<int>(pets));
  EXPECT_EQ(account.mail().mails(0).id(), 7u);
  EXPECT_EQ(account.mail().lastsysmailid(), 9u);
  EXPECT_EQ(account.user().heroinfo().id(), FixtureWorld::kHeroId);
  EXPECT_EQ(account.open_service_time(), -1);
  EXPECT_EQ(FixtureWorld().openServiceTime, FixtureWorld::kDefaultOpenServiceTime);
}

TEST(FixtureAccount, AWrongFileChangesNothingAndSaysWhere) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"pets { Id: 1 }\nmoods: 3\n", "2:6: Message type \"devserver.Account\" has no field named \"moods\"."},
      {"pets { Level: many }", "1:15: Expected integer, got: many"},
      {"mail {", "1:7: Expected identifier, got: "},
      // A shop stock varied nothing the server answers; a file naming one
      // is told so rather than silently ignored.
      {"shops { shop_id: 3 }", "1:7: Message type \"devserver.Account\" has no field named \"shops\"."},
  };
  for (const auto& c : cases) {
    FixtureWorld world;
    EXPECT_EQ(LoadAccount(world, c.text), c.message) << c.text;
    EXPECT_EQ(world.pets.size(), FixtureWorld().pets.size()) << c.text;
  }
}

TEST(FixtureAccount, OneLineChangesOfTheHero) {
  FixtureWorld world;
  SetHeroGold(world, 1234);
  SetHeroLevel(world, 20);
  SetHeroVip(world, 3);
  const DataContract::CreatureBaseInfo& hero = world.user.heroinfo();
  EXPECT_EQ(hero.level(), 20u);
  EXPECT_EQ(hero.vip(), 3u);
  float gold = -1, level = -1;
  int golds = 0;
  for (const auto& item : hero.attributes()) {
    if (item.key() == DataContract::Gold) gold = item.value(), ++golds;
    if (item.key() == DataContract::Level) level = item.value();
  }
  EXPECT_EQ(gold, 1234);
  EXPECT_EQ(golds, 1);
  EXPECT_EQ(level, 20);
}

}  // namespace
