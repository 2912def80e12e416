/*
 * Moves a test account between its text form and the world the server answers from. LoadAccount
 * parses into a temporary Account, fills in the required fields and then copies part by part, so
 * the world is first touched when parsing can no longer fail. AccountOf does the reverse copy into
 * a fresh message. The hero setters change the same world directly and share setAttribute, which
 * keeps one entry per attribute key.
 */
#include "FixtureAccount.h"

#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include "GameResponder.h"

using namespace DataContract;

namespace {

// The parser's first complaint, with its place.
class FirstError : public google::protobuf::io::ErrorCollector {
public:
  void AddError(int line, int column, const std::string& message) override {
    if (text.empty()) text = std::to_string(line + 1) + ":" + std::to_string(column + 1) + ": " + message;
  }
  std::string text;
};

template <class T>
std::vector<T> listOf(const google::protobuf::RepeatedPtrField<T>& items) {
  return std::vector<T>(items.begin(), items.end());
}

// Appends without clearing, so the target list must start out empty, as it does in a new Account.
template <class T>
void copyList(const std::vector<T>& from, google::protobuf::RepeatedPtrField<T>* to) {
  for (const T& item : from) *to->Add() = item;
}

// Overwrites the first entry with this key, or adds one if there is none, so repeated calls do not
// pile up duplicates.
void setAttribute(CreatureBaseInfo& card, AttributeCodes key, float value) {
  for (AttribItem& item : *card.mutable_attributes()) {
    if (item.key() == key) {
      item.set_value(value);
      return;
    }
  }
  AttribItem* item = card.add_attributes();
  item->set_key(key);
  item->set_value(value);
}

}  // namespace

std::string LoadAccount(FixtureWorld& world, const std::string& text) {
  devserver::Account account;
  google::protobuf::TextFormat::Parser parser;
  FirstError error;
  parser.RecordErrorsTo(&error);
  // Without this, a text that leaves out a required field would fail to parse.
  // FillRequiredDefaults completes the message afterwards.
  parser.AllowPartialMessage(true);
  if (!parser.ParseFromString(text, &account)) return error.text.empty() ? "the text is no account" : error.text;
  FillRequiredDefaults(account);

  if (account.has_user()) world.user = account.user();
  // A repeated field has no presence flag, so its size stands in for one. An empty list therefore
  // counts as not set, and the world keeps its own.
  if (account.pets_size()) world.pets = listOf(account.pets());
  if (account.equipment_size()) world.equipment = listOf(account.equipment());
  if (account.has_bag()) world.bag = account.bag();
  if (account.has_formation()) world.formation = account.formation();
  if (account.dungeons_size()) world.dungeons = listOf(account.dungeons());
  if (account.friends_size()) world.friends = listOf(account.friends());
  if (account.blacklist_size()) world.blacklist = listOf(account.blacklist());
  if (account.friend_requests_size()) world.incomingRequests = listOf(account.friend_requests());
  if (account.revenges_size()) world.revenges = listOf(account.revenges());
  // Has to follow the copy of user above, which replaces the whole hero and would wipe out a value
  // set earlier.
  if (account.has_present_info()) world.user.mutable_heroinfo()->set_presentinfo(account.present_info());
  // A message field does have presence, so an empty mail block is enough to empty the box. The
  // last system mail id is replaced along with it, by its default if the text gives none.
  if (account.has_mail()) {
    // The box the mail calls answer from: a file's mail is what the client is shown.
    world.social.mails = listOf(account.mail().mails());
    for (DataContract::Email& mail : world.social.mails)
      if (!mail.has_expiretime()) mail.set_expiretime(FixtureSocial::kFixtureMailLifetime);
    world.social.lastSystemMailId = account.mail().lastsysmailid();
  }
  if (account.has_open_service_time()) world.openServiceTime = account.open_service_time();
  if (account.tasks_size()) world.tasks = listOf(account.tasks());
  if (account.achievements_size()) {
    // Cleared first so that groups the file does not name disappear too. If a type_id comes twice,
    // the later group wins.
    world.achievements.clear();
    for (const devserver::AchievementGroup& group : account.achievements())
      world.achievements[group.type_id()] = listOf(group.items());
  }
  if (account.activities_size()) world.activities = listOf(account.activities());
  if (account.orders_size()) world.orders = listOf(account.orders());
  if (account.ex_data_size()) {
    // Same rule as for the achievements: the map is replaced as a whole, and a repeated key keeps
    // its last list.
    world.exData.clear();
    for (const devserver::ExDataList& list : account.ex_data())
      world.exData[list.key()] = std::vector<std::int64_t>(list.values().begin(), list.values().end());
  }
  if (account.attributes_size()) {
    world.userAttributes.clear();
    for (const KeyCountPair& pair : account.attributes()) world.userAttributes[pair.objectid()] = pair.count();
  }
  return std::string();
}

devserver::Account AccountOf(const FixtureWorld& world) {
  devserver::Account account;
  *account.mutable_user() = world.user;
  copyList(world.pets, account.mutable_pets());
  copyList(world.equipment, account.mutable_equipment());
  *account.mutable_bag() = world.bag;
  *account.mutable_formation() = world.formation;
  copyList(world.dungeons, account.mutable_dungeons());
  copyList(world.friends, account.mutable_friends());
  copyList(world.blacklist, account.mutable_blacklist());
  copyList(world.incomingRequests, account.mutable_friend_requests());
  copyList(world.revenges, account.mutable_revenges());
  // The value is already inside the copied user. It is repeated in the account's own field when
  // present, and loading both back gives the same result.
  if (world.user.heroinfo().has_presentinfo()) account.set_present_info(world.user.heroinfo().presentinfo());
  // mutable_mail creates the block even for an empty box, so loading this account back also
  // empties the box. An empty pets or friends list would instead leave the target's list alone.
  account.mutable_mail()->set_lastsysmailid(world.social.lastSystemMailId);
  copyList(world.social.mails, account.mutable_mail()->mutable_mails());
  account.set_open_service_time(world.openServiceTime);
  copyList(world.tasks, account.mutable_tasks());
  for (const auto& group : world.achievements) {
    devserver::AchievementGroup* out = account.add_achievements();
    out->set_type_id(group.first);
    copyList(group.second, out->mutable_items());
  }
  copyList(world.activities, account.mutable_activities());
  copyList(world.orders, account.mutable_orders());
  for (const auto& list : world.exData) {
    devserver::ExDataList* out = account.add_ex_data();
    out->set_key(list.first);
    for (std::int64_t value : list.second) out->add_values(value);
  }
  for (const auto& attribute : world.userAttributes) {
    KeyCountPair* pair = account.add_attributes();
    pair->set_objectid(attribute.first);
    pair->set_count(attribute.second);
  }
  return account;
}

void SetHeroGold(FixtureWorld& world, std::uint32_t gold) {
  // Attribute values are floats, which hold every whole number exactly up to 16777216; larger sums
  // may be rounded.
  setAttribute(*world.user.mutable_heroinfo(), Gold, static_cast<float>(gold));
}

// The level is stored twice, on the card and as an attribute, and both are written here so they
// cannot drift apart.
void SetHeroLevel(FixtureWorld& world, std::uint32_t level) {
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  hero.set_level(level);
  setAttribute(hero, Level, static_cast<float>(level));
}

void SetHeroVip(FixtureWorld& world, std::uint32_t vip) { world.user.mutable_heroinfo()->set_vip(vip); }
