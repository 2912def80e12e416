/*
 * Keeps one player's account in memory and answers the game's requests from it. The constructor
 * fills in a default account; the reply methods copy parts of it into messages, and the others
 * change it and report how that went. A battle takes two steps: Battle only writes a scripted
 * record, and Settle then books that record, with stageWaves carrying a two-wave stage from one
 * call to the next. Currencies are attributes on the hero's card while other objects are rows of
 * the bag, and Give knows which is which.
 */
#include "FixtureWorld.h"

#include <algorithm>

using namespace DataContract;

namespace {

// Sets the identity fields only and leaves attributes, skills and equipment alone. The setter for
// the type ends in an underscore because typeid is a C++ keyword, which protobuf's generator
// escapes that way.
void SetCard(CreatureBaseInfo& card, std::uint64_t id, const char* name, std::uint32_t typeId, std::uint32_t avatarId,
             std::uint32_t level, std::uint32_t position) {
  card.set_id(id);
  card.set_name(name);
  card.set_avatarid(avatarId);
  card.set_level(level);
  card.set_position(position);
  card.set_typeid_(typeId);
}

// A creature's CreatureType: 0 the hero, 1 a pet.
constexpr std::uint32_t kPetCreatureType = 1;

// Appends without looking for the key, so it suits only a key the card lacks. The lookups here
// stop at the first match, and a second row of the same key would never be read by them.
void AddAttribute(CreatureBaseInfo& card, AttributeCodes key, float value) {
  AttribItem* item = card.add_attributes();
  item->set_key(key);
  item->set_value(value);
}

// Adds `delta` to the card's attribute, adding the attribute when missing.
void AddToAttribute(CreatureBaseInfo& card, AttributeCodes key, float delta) {
  for (AttribItem& item : *card.mutable_attributes()) {
    if (item.key() == key) {
      item.set_value(item.value() + delta);
      return;
    }
  }
  // A missing attribute counts as 0, so the first delta becomes its value.
  AddAttribute(card, key, delta);
}

// Another player as the friend and black lists show him: a hero card only.
// The hero card's Relation attribute: what the player is to the hero
// (1 a friend; a card without it reads as a stranger).
constexpr float kFriendRelation = 1;

// The type id serves as the avatar id too. No attributes are set, so a player made here has no
// Relation until FriendPlayer adds one.
UserInfo OtherPlayer(std::uint64_t id, const char* name, std::uint32_t typeId, std::uint32_t level) {
  UserInfo info;
  SetCard(*info.mutable_heroinfo(), id, name, typeId, typeId, level, 0);
  info.set_online(1);
  return info;
}

UserInfo FriendPlayer(std::uint64_t id, const char* name, std::uint32_t typeId, std::uint32_t level) {
  UserInfo info = OtherPlayer(id, name, typeId, level);
  AddAttribute(*info.mutable_heroinfo(), Relation, kFriendRelation);
  return info;
}

}  // namespace

FixtureWorld::FixtureWorld() {
  CreatureBaseInfo& hero = *user.mutable_heroinfo();
  // The level is kept twice, as this field of the card and as the Level attribute below. Both
  // start at 12, and a level-up has to raise both.
  SetCard(hero, kHeroId, "Loopback", 1, 1, 12, 0);
  hero.add_skills(1001);
  AddAttribute(hero, PhyAttack, 120);
  AddAttribute(hero, PhyDefence, 60);
  AddAttribute(hero, MaxHp, 1500);
  AddAttribute(hero, Power, 900);  // enough to sweep the tower's floors
  // What the campaign reads of the hero: its level and action points.
  AddAttribute(hero, Level, 12);
  AddAttribute(hero, ActionPoints, 60);
  // A new player's purse and experience: the client adds a battle's award
  // only to attributes the hero already has.
  AddAttribute(hero, Gold, 0);
  AddAttribute(hero, Exp, 0);
  // The rest of what the status bar and the hub read of the hero: a
  // missing one would read -1 there.
  AddAttribute(hero, MaxActionPoints, 80);
  AddAttribute(hero, Diamond, 30);
  AddAttribute(hero, BindedDiamond, 20);
  AddAttribute(hero, Heart, 0);
  AddAttribute(hero, AchPoint, 0);
  AddAttribute(hero, PvpPoint, 0);
  AddAttribute(hero, Ranking, 0);  // spirit stones, booked by the arena's gathering
  hero.set_vip(1);

  const std::uint32_t equipTypes[] = {20001, 21001, 22001};
  for (int i = 0; i < 3; ++i) {
    EquipmentInfo piece;
    piece.set_typeid_(equipTypes[i]);
    piece.set_level(1);
    // The worn pieces take the ids kFirstEquipId to kFirstEquipId + 2, and the spare piece in the
    // bag takes the next one, so a further piece must start at + 4.
    piece.set_id(kFirstEquipId + static_cast<std::uint64_t>(i));
    // The piece is copied to two places, this list and the hero's card. A later change to one copy
    // does not reach the other.
    equipment.push_back(piece);
    *hero.add_equip() = piece;
  }

  // Three pets; the first two make the battle team on positions 2 and 4,
  // its other two places are empty; the third is the team's companion.
  const struct {
    const char* name;
    std::uint32_t typeId;
    std::uint32_t avatarId;
    std::uint32_t level;
    std::uint32_t position;
    // What the pet screens show of it, as a real account's card carries it.
    float maxHp, attack, defence, magicDefence, magicAttack;
  } kPets[] = {{"小火龙", 50001, 10, 10, 2, 860, 96, 40, 32, 60},
               {"水灵", 50003, 11, 8, 4, 720, 70, 36, 44, 82},
               {"木精", 50004, 12, 5, 0, 540, 48, 30, 30, 40}};
  for (int i = 0; i < 3; ++i) {
    CreatureBaseInfo card;
    SetCard(card, kFirstPetId + static_cast<std::uint64_t>(i), kPets[i].name, kPets[i].typeId, kPets[i].avatarId,
            kPets[i].level, kPets[i].position);
    card.set_creaturetype(kPetCreatureType);
    card.add_skills(1002);
    AddAttribute(card, MaxHp, kPets[i].maxHp);
    // Hp starts equal to MaxHp, so the pets begin unhurt.
    AddAttribute(card, Hp, kPets[i].maxHp);
    AddAttribute(card, PhyAttack, kPets[i].attack);
    AddAttribute(card, PhyDefence, kPets[i].defence);
    AddAttribute(card, MgkDefence, kPets[i].magicDefence);
    AddAttribute(card, MgkAttack, kPets[i].magicAttack);
    AddAttribute(card, Level, static_cast<float>(kPets[i].level));
    pets.push_back(card);
    // The team holds copies of the first two cards, so a change to a pet in `pets` has to be made
    // in petinfo as well if the team should show it.
    if (i < 2) *user.add_petinfo() = card;
  }
  // The loop gives places 6 and 8, which with 2 and 4 make the team's four. A card with id 0
  // stands for an empty place, and Battle skips it.
  for (std::uint32_t place = 6; place <= 8; place += 2) SetCard(*user.add_petinfo(), 0, "", 0, 0, 0, place);
  user.add_companion(kFirstPetId + 2);  // the Wood Sprite accompanies the team
  user.set_lastlogintime(1700000000);
  user.set_online(1);

  ItemInfo* gold = bag.add_items();
  gold->set_typeid_(1);
  gold->set_count(5000);
  ItemInfo* diamonds = bag.add_items();
  diamonds->set_typeid_(2);
  diamonds->set_count(100);
  ItemInfo* spare = bag.add_items();  // an equipment piece not worn
  spare->set_typeid_(20002);
  // The uuid makes this row one particular piece: Give does not stack further objects onto a row
  // that has one.
  spare->set_uuid(kFirstEquipId + 3);
  spare->set_count(1);

  // The index must name a row of both lists filled below, since PetListReply reads the team at
  // this index without a check of its own. SaveFormation holds a new formation to the same rule.
  formation.set_index(0);
  Int32Array* places = formation.add_info();
  for (std::int32_t position : {0, 2, 4, 6, 8, 10}) places->add_items(position);
  IdList* team = formation.add_pets();
  team->add_ids(kFirstPetId);
  team->add_ids(kFirstPetId + 1);
  // Zeros fill the empty places, so the team keeps four entries, in line with the four cards of
  // petinfo.
  team->add_ids(0);
  team->add_ids(0);

  DungeonInfo dungeon;
  dungeon.set_id(kDungeonId);
  dungeon.set_laststage(2);  // an index of the dungeon's stages: 103 is the newest
  dungeon.set_completed(0);
  dungeon.set_locked(false);
  const std::uint32_t stars[] = {1, 2, 0};  // of 1, 3 and 3 stage groups: 3 stars, the first prize
  // The stars decide the other counts: stages 101 and 102 have one run in playedcnt and two in
  // totalplayed, while 103 has neither. Sweep accepts the first two and refuses 103 until it has a
  // star.
  for (std::uint32_t i = 0; i < 3; ++i) {
    StageInfo* stage = dungeon.add_info();
    stage->set_id(101 + i);
    stage->set_playedcnt(stars[i] ? 1 : 0);
    stage->set_starcnt(stars[i]);
    stage->set_totalplayed(stars[i] ? 2 : 0);
  }
  dungeons.push_back(dungeon);
  // The second dungeon, open, its one stage never played.
  DungeonInfo second;
  second.set_id(kSecondDungeonId);
  second.set_laststage(0);
  second.set_completed(0);
  second.set_locked(false);
  StageInfo* levelUp = second.add_info();
  levelUp->set_id(kLevelUpStage);
  levelUp->set_playedcnt(0);
  levelUp->set_starcnt(0);
  levelUp->set_totalplayed(0);
  dungeons.push_back(second);

  friends.push_back(FriendPlayer(1101, "Fern", 2, 15));
  friends.push_back(FriendPlayer(1102, "Oskar", 1, 9));
  blacklist.push_back(OtherPlayer(1201, "Grumble", 1, 30));

  exData["interludeArchive"] = {1};
  // The default player is past the tutorial: the new-player guide has ended
  // (bit 12) and every feature guide of the package (1001 to 1035) is done,
  // so no guide takes the screens over; an account whose archive is empty
  // plays the new-player guide.
  std::vector<int> finishedGuides{0, 1, 12};
  for (int type = 1001; type <= 1035; ++type) finishedGuides.push_back(type);
  std::vector<std::int64_t> guides;
  for (int bit : finishedGuides) {
    // Each guide is one bit in a row of 64-bit words. Guide 1001 falls in word 15, as 15 * 64 =
    // 960, at bit 41; guide 1035 falls in word 16 at bit 11.
    const size_t word = static_cast<size_t>(bit / 64);
    // New words start at 0, so the words between the first and the fifteenth read as nothing done.
    // The archive ends up 17 words long.
    if (guides.size() <= word) guides.resize(word + 1, 0);
    // Guide 1023 lands on bit 63 of word 15, the sign bit, so that word is negative. A reader must
    // compare words with 0 for equality, as NoGuideFinished does, and not ask for a positive
    // value.
    guides[word] |= std::int64_t{1} << (bit % 64);
  }
  exData["guidArchive"] = guides;

  const struct {
    std::uint32_t id, type, objectId, count, maxCount;
  } kTasks[] = {{1, 0, 50001, 1, 2}, {2, 1, 101, 0, 3}};
  for (const auto& t : kTasks) {
    TaskInfo task;
    task.set_taskid(t.id);
    task.set_award(100);
    task.set_tasktype(t.type);
    task.set_objectid(t.objectId);
    task.set_count(t.count);
    task.set_maxcount(t.maxCount);
    task.set_star(1);
    task.set_goldnum(500);
    tasks.push_back(task);
  }
  ActivityData activity;
  activity.set_id(1);
  activity.set_name("Loopback Festival");
  activity.set_type(Exchage);
  activity.set_starttime(1700000000);
  activity.set_endtime(1700000000 + 7 * 86400);
  activities.push_back(activity);
  // The local variable above hides the member of the same name, so the member has to be reached
  // through `this`.
  AddEventActivities(activities, this->activity, 1700000000 - 3600);
}

TaskListMsg FixtureWorld::TaskListReply() const {
  TaskListMsg reply;
  reply.set_error(ERR_OK);
  for (const TaskInfo& t : tasks) *reply.add_tasks() = t;
  reply.set_completedtasks(completedTasks);
  reply.set_maxtaskcount(maxTaskCount);
  reply.set_refreshprice(10);
  return reply;
}

// A code the player has no value for is left out, so the reply may be shorter than the request.
// Each pair carries its code, and a reader has to match on that, not on the position.
AttributeMsg FixtureWorld::UserAttrReply(const std::vector<std::int32_t>& codes) const {
  AttributeMsg reply;
  reply.set_error(ERR_OK);
  for (std::int32_t code : codes) {
    auto it = userAttributes.find(code);
    if (it == userAttributes.end()) continue;
    KeyCountPair* pair = reply.add_data();
    pair->set_objectid(code);
    pair->set_count(it->second);
  }
  return reply;
}

// A type without achievements gives an empty list and still ERR_OK.
AchievementTraceList FixtureWorld::AchievementReply(std::uint32_t type) const {
  AchievementTraceList reply;
  reply.set_error(ERR_OK);
  auto it = achievements.find(type);
  if (it != achievements.end())
    for (const AchTraceItem& item : it->second) *reply.add_achlist() = item;
  return reply;
}

// Once the day's award is taken, the reply carries both an error and -1 for the day, so the day
// number is only of use together with ERR_OK.
SignInInfoMsg FixtureWorld::SignInReply() const {
  SignInInfoMsg reply;
  reply.set_error(signInTaken ? ERR_AWARD_HAS_TAKEN : ERR_OK);
  reply.set_day(signInTaken ? -1 : signInDay);
  return reply;
}

MonthSignInInfoMsg FixtureWorld::MonthSignInReply() const { return MonthInfo(activity); }

ActivityInfoMsg FixtureWorld::ActivityInfoReply() const {
  ActivityInfoMsg reply;
  reply.set_error(ERR_OK);
  for (const ActivityData& a : activities) *reply.add_items() = a;
  return reply;
}

ErrorCodes FixtureWorld::ExtraAwardInfo(std::int32_t eventType, const std::vector<std::string>& args) const {
  // The test for an empty list has to come before args[0] is read. Only event type 1 is known
  // here, and its first argument is looked up among the users with an extra award.
  if (eventType == 1 && !args.empty() && extraAwardUsers.count(args[0]) != 0) return ERR_OK;
  return ERR_ITEM_DO_NOT_EXIST;
}

// The right to rename is used up only by a rename that succeeds, so a player whose name was
// refused may try another. The hero's own present name counts as in use.
ErrorCodes FixtureWorld::Rename(const std::string& name, std::size_t maxBytes) {
  if (!user.ablemodifyname()) return ERR_UNABLE_RENAME;
  if (name.empty()) return ERR_INVALID_MESSAGE;
  // The limit counts bytes, not characters: with a limit of 12, a name in UTF-8 may have twelve
  // Latin letters but only four Chinese characters.
  if (name.size() > maxBytes) return ERR_NAME_TOO_LONG;
  if (name == user.heroinfo().name()) return ERR_NAME_IN_USE;
  for (const std::vector<UserInfo>* players : {&friends, &blacklist})
    for (const UserInfo& other : *players)
      if (other.heroinfo().name() == name) return ERR_NAME_IN_USE;
  user.mutable_heroinfo()->set_name(name);
  user.set_ablemodifyname(false);
  return ERR_OK;
}

// Adds to what the player holds, in one of two places: an id in the table goes to an attribute of
// the hero, any other to the bag. The ids 5 and 11 both add to BindedDiamond.
void FixtureWorld::Give(std::int32_t objectId, std::uint32_t count) {
  // The objects held as the hero's attributes, by the object ids the client
  // books them under.
  static const std::map<std::int32_t, AttributeCodes> currencies = {
      {1, Gold},         {2, Diamond}, {3, Exp},      {4, Heart},          {5, BindedDiamond},
      {6, ActionPoints}, {7, Ranking}, {8, PvpPoint}, {11, BindedDiamond}, {12, AchPoint},
  };
  const auto currency = currencies.find(objectId);
  if (currency != currencies.end()) {
    // Attributes are floats, which hold every whole number only up to 16777216; a larger sum may
    // be rounded.
    AddToAttribute(*user.mutable_heroinfo(), currency->second, static_cast<float>(count));
    return;
  }
  for (ItemInfo& held : *bag.mutable_items()) {
    // Rows with a uuid are passed over because each stands for one piece, so an object of the same
    // type gets a plain row beside them.
    if (held.typeid_() == static_cast<std::uint32_t>(objectId) && !held.has_uuid()) {
      held.set_count(held.count() + count);
      return;
    }
  }
  ItemInfo* entry = bag.add_items();
  entry->set_typeid_(static_cast<std::uint32_t>(objectId));
  entry->set_count(count);
}

ItemRecievedMsg FixtureWorld::ClaimStarPrize(std::uint32_t dungeonId, std::int32_t index) {
  // The leading colons pick the free function that applies the rule to the dungeons. Inside this
  // method the bare name would mean the method itself, which takes other arguments.
  ItemRecievedMsg reply = ::ClaimStarPrize(dungeons, dungeonId, index);
  if (reply.error() == ERR_OK) {
    // The objects are handed over only after ERR_OK, and the same list goes back in the reply, so
    // what the client shows matches what was given.
    for (const KeyCountPair& item : reply.items()) Give(item.objectid(), item.count());
  }
  return reply;
}

// Gives 0 for an attribute the hero lacks, so a caller cannot tell a missing one from one that is
// 0.
float FixtureWorld::HeroValue(AttributeCodes code) const {
  for (const auto& a : user.heroinfo().attributes())
    if (a.key() == code) return a.value();
  return 0;
}

// Replaces the value where AddToAttribute would add to it. A missing attribute is appended, so the
// next read finds it.
void FixtureWorld::SetHeroValue(AttributeCodes code, float value) {
  for (auto& a : *user.mutable_heroinfo()->mutable_attributes())
    if (a.key() == code) {
      a.set_value(value);
      return;
    }
  AttribItem* item = user.mutable_heroinfo()->add_attributes();
  item->set_key(code);
  item->set_value(value);
}

UserInfoMsg FixtureWorld::UserInfoReply() const {
  UserInfoMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_info() = user;
  return reply;
}

FriendListMsg FixtureWorld::FriendListReply() const {
  FriendListMsg reply;
  reply.set_error(ERR_OK);
  for (const UserInfo& f : friends) *reply.add_info() = f;
  reply.set_maxfriendcount(20);
  return reply;
}

FriendListMsg FixtureWorld::BlackListReply() const {
  FriendListMsg reply;
  reply.set_error(ERR_OK);
  for (const UserInfo& f : blacklist) *reply.add_info() = f;
  return reply;
}

FriendListMsg FixtureWorld::FriendRequestReply() const {
  FriendListMsg reply;
  reply.set_error(ERR_OK);
  for (const UserInfo& r : incomingRequests) *reply.add_info() = r;
  return reply;
}

// Either answer removes the request, and an id with no request waiting gives ERR_INVALID_MESSAGE.
ErrorCodes FixtureWorld::AnswerFriendRequest(std::uint64_t id, bool accept) {
  for (auto it = incomingRequests.begin(); it != incomingRequests.end(); ++it) {
    if (it->heroinfo().id() != id) continue;
    if (accept) {
      // The row is copied before the erase below, which destroys it. The erase also makes `it`
      // unusable, so the method returns at once.
      friends.push_back(*it);
      // The value 1 fills only the low half of the gift counters, so the new friend can be sent
      // one gift and has none waiting for the hero.
      friends.back().mutable_heroinfo()->set_presentinfo(1);
    }
    incomingRequests.erase(it);
    return ERR_OK;
  }
  return ERR_INVALID_MESSAGE;
}

namespace {
constexpr std::uint32_t kGiftPoints = 5;
// Gives a pointer into the vector, or null when no friend has the id. It holds only until a friend
// is added or removed.
UserInfo* friendOf(std::vector<UserInfo>& friends, std::uint64_t id) {
  for (UserInfo& f : friends)
    if (f.heroinfo().id() == id) return &f;
  return nullptr;
}
}  // namespace

// The field presentinfo packs two counts: the high 16 bits for gifts to receive, the low 16 for
// gifts to send. On the hero they are what he has left, on a friend whether one is open. A hero at
// 0x00030005 who receives a gift goes to 0x00020005, and the friend's high half is cleared.
ErrorCodes FixtureWorld::ReceiveGift(std::uint64_t friendId) {
  CreatureBaseInfo& hero = *user.mutable_heroinfo();
  UserInfo* giver = friendOf(friends, friendId);
  const std::uint32_t receives = hero.presentinfo() >> 16;
  // The null test stands first because the last condition reads the friend's card. An unknown
  // friend, a spent allowance and a gift already taken all give the same error.
  if (!giver || receives == 0 || (giver->heroinfo().presentinfo() >> 16) == 0) return ERR_AWARD_HAS_TAKEN;
  giver->mutable_heroinfo()->set_presentinfo(giver->heroinfo().presentinfo() & 0xFFFFu);
  hero.set_presentinfo(((receives - 1) << 16) | (hero.presentinfo() & 0xFFFFu));
  for (AttribItem& a : *hero.mutable_attributes()) {
    if (a.key() != ActionPoints) continue;
    a.set_value(a.value() + kGiftPoints);
    return ERR_OK;
  }
  // Reached only when the hero has no action points attribute; it is then created with the gift's
  // points as its value.
  AttribItem& points = *hero.add_attributes();
  points.set_key(ActionPoints);
  points.set_value(kGiftPoints);
  return ERR_OK;
}

// The mirror of ReceiveGift, working on the low halves: a hero at 0x00030005 goes to 0x00030004,
// and the friend's low half is cleared.
ErrorCodes FixtureWorld::SendGift(std::uint64_t friendId) {
  CreatureBaseInfo& hero = *user.mutable_heroinfo();
  UserInfo* taker = friendOf(friends, friendId);
  const std::uint32_t sends = hero.presentinfo() & 0xFFFFu;
  if (!taker || sends == 0 || (taker->heroinfo().presentinfo() & 0xFFFFu) == 0) return ERR_AWARD_HAS_TAKEN;
  taker->mutable_heroinfo()->set_presentinfo(taker->heroinfo().presentinfo() & 0xFFFF0000u);
  // A count of 0 was refused above, so the subtraction cannot borrow from the receiving half.
  hero.set_presentinfo((hero.presentinfo() & 0xFFFF0000u) | (sends - 1));
  return ERR_OK;
}

ErrorCodes FixtureWorld::DeleteFriend(std::uint64_t id) {
  for (auto it = friends.begin(); it != friends.end(); ++it) {
    if (it->heroinfo().id() != id) continue;
    friends.erase(it);
    return ERR_OK;
  }
  return ERR_INVALID_MESSAGE;
}

// A name already on the black list gives ERR_OK and no second row. Otherwise only a friend can be
// moved, and any other name gives ERR_CHAR_NOT_EXIST.
ErrorCodes FixtureWorld::MoveToBlackListByName(const std::string& name) {
  for (const UserInfo& b : blacklist)
    if (b.heroinfo().name() == name) return ERR_OK;
  for (auto it = friends.begin(); it != friends.end(); ++it) {
    if (it->heroinfo().name() != name) continue;
    blacklist.push_back(*it);
    friends.erase(it);
    return ERR_OK;
  }
  return ERR_CHAR_NOT_EXIST;
}

// The player is dropped from the list and does not become a friend again.
ErrorCodes FixtureWorld::RemoveFromBlackList(std::uint64_t id) {
  for (auto it = blacklist.begin(); it != blacklist.end(); ++it) {
    if (it->heroinfo().id() != id) continue;
    blacklist.erase(it);
    return ERR_OK;
  }
  return ERR_INVALID_MESSAGE;
}

RevengeListMsg FixtureWorld::RevengeListReply() const {
  RevengeListMsg reply;
  reply.set_error(ERR_OK);
  for (const RevengeInfo& r : revenges) *reply.add_items() = r;
  return reply;
}

PvPPointStorehouseMsg FixtureWorld::StorehouseReply(std::uint32_t enemyIdLow) const {
  PvPPointStorehouseMsg reply;
  reply.set_error(ERR_OK);
  // Makes the storehouse present in the reply even when no enemy matches, so the client then gets
  // an empty one.
  reply.mutable_pvppointsh();
  for (const RevengeInfo& r : revenges)
    if (static_cast<std::uint32_t>(r.info().heroinfo().id() & 0xFFFFFFFFu) == enemyIdLow)
      *reply.mutable_pvppointsh() = r.info().pvpstorehouse();
  return reply;
}

DungeonInfoMsg FixtureWorld::DungeonInfoReply() const {
  DungeonInfoMsg reply;
  reply.set_error(ERR_OK);
  for (const DungeonInfo& d : dungeons) *reply.add_info() = d;
  return reply;
}

FormationMsg FixtureWorld::FormationReply() const {
  FormationMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_formation() = formation;
  return reply;
}

BagMsg FixtureWorld::BagReply() const {
  BagMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_bag() = bag;
  return reply;
}

ErrorCodes FixtureWorld::SaveFormation(const FormationInfo& record) {
  const int k = record.index();
  // The index must fit both lists, or PetListReply would later read past the teams. A refused
  // record leaves the old formation in place.
  if (k < 0 || k >= record.info_size() || k >= record.pets_size()) return ERR_INVALID_MESSAGE;
  formation = record;
  return ERR_OK;
}

PetListMsg FixtureWorld::PetListReply() const {
  PetListMsg reply;
  reply.set_error(ERR_OK);
  PetList& list = *reply.mutable_info();
  for (const CreatureBaseInfo& card : pets) *list.add_pets() = card;
  // Lists the active team in order, with the zeros of its empty places.
  for (std::uint64_t id : formation.pets(formation.index()).ids()) list.add_currentpets(id);
  return reply;
}

EquipmentInfoMsg FixtureWorld::EquipmentReply() const {
  EquipmentInfoMsg reply;
  reply.set_error(ERR_OK);
  for (const EquipmentInfo& piece : equipment) *reply.add_equips() = piece;
  return reply;
}

ExDataMsg FixtureWorld::ExDataReply(const std::vector<std::string>& keys) const {
  ExDataMsg reply;
  reply.set_error(ERR_OK);
  for (const std::string& key : keys) {
    // The list is added before the lookup, so an unknown key still gets an empty one. The lists
    // carry no key, and the client can match them to its request only by position.
    Int64Array* list = reply.add_data();
    auto found = exData.find(key);
    if (found == exData.end()) continue;
    for (std::int64_t value : found->second) list->add_items(value);
  }
  return reply;
}

// The stage has to belong to the dungeon named; the same stage id under another dungeon does not
// count.
bool FixtureWorld::HasStage(std::uint32_t dungeonId, std::uint32_t stageId) const {
  for (const DungeonInfo& d : dungeons) {
    if (d.id() != dungeonId) continue;
    for (const StageInfo& s : d.info()) {
      if (s.id() == stageId) return true;
    }
  }
  return false;
}

namespace {

void AddDrop(google::protobuf::RepeatedPtrField<KeyCountPair>* list, std::int32_t objectId, std::uint32_t count) {
  KeyCountPair* pair = list->Add();
  pair->set_objectid(objectId);
  pair->set_count(count);
  pair->set_exdata(0);
}

// What one level adds to the fixture hero: the level-up panel shows the
// hit points and the attack before and after.
struct LevelGrowth {
  AttributeCodes key;
  float perLevel;
};
constexpr LevelGrowth kLevelGrowth[] = {
    {Level, 1}, {MaxHp, 150}, {PhyAttack, 12}, {PhyDefence, 6}, {MaxActionPoints, 1}};

// Shared by Battle, for the card it sends, and by Settle, for the hero that is kept, so both grow
// alike: MaxHp goes from 1500 to 1650. The card's own level field is not touched here, and the
// caller raises it.
void GrowOneLevel(CreatureBaseInfo& hero) {
  for (const LevelGrowth& growth : kLevelGrowth) AddToAttribute(hero, growth.key, growth.perLevel);
}

}  // namespace

// A missing archive, an empty one and one of zeros only all count as no guide finished.
bool FixtureWorld::NoGuideFinished() const {
  const auto archive = exData.find("guidArchive");
  if (archive == exData.end()) return true;
  for (std::int64_t word : archive->second)
    if (word != 0) return false;
  return true;
}

// Writes a battle of a single blow that kills its target. The method is const and books nothing:
// awards and waves change only when the record goes to Settle. The dungeon id is ignored.
BattleMsg FixtureWorld::Battle(std::uint32_t, std::uint32_t stageId, const FightUnitInfoMsg& fighters,
                               std::int32_t stageGroup) const {
  BattleMsg battle;
  battle.set_error(ERR_OK);
  // Without fighters from the caller, the account's own team fights: for a new account the hero at
  // position 0 and two pets at 2 and 4.
  if (fighters.info_size() > 0) {
    for (const FightUnitInfo& unit : fighters.info()) *battle.add_info() = unit;
  } else {
    FightUnitInfo* hero = battle.add_info();
    hero->set_type(UT_PLAYER);
    hero->set_id(kHeroId);
    hero->set_position(0);
    hero->set_typeid_(user.heroinfo().typeid_());
    hero->set_maxhp(1500);
    hero->set_hp(1500);
    for (const CreatureBaseInfo& card : user.petinfo()) {
      if (card.id() == 0) continue;
      FightUnitInfo* pet = battle.add_info();
      pet->set_type(UT_PET);
      pet->set_id(card.id());
      pet->set_position(card.position());
      pet->set_typeid_(card.typeid_());
    }
  }
  // A lostStage of 0 means that no stage is to be lost, so it must not match a stage id of 0.
  const bool lost = lostStage != 0 && stageId == lostStage;
  auto wave = stageWaves.find(stageId);
  // Settle stores 2 after the first wave is won. Until then this is the first wave, and with 2
  // stored the same stage id gives the final one.
  const bool firstOfTwo = stageId == kTwoWaveStage && (wave == stageWaves.end() || wave->second < 2);
  // There is a first unit on both paths, either the caller's or the hero added above. Whichever it
  // is strikes the blow, or takes it when the stage is lost.
  const std::uint32_t striker = battle.info(0).position();
  const std::uint32_t monsterPosition = 1;  // odd: the opponents' side
  FightUnitInfo* monster = battle.add_info();
  monster->set_type(UT_MONSTER);
  monster->set_id(kMonsterTypeId);
  monster->set_position(monsterPosition);
  monster->set_typeid_(kMonsterTypeId);
  monster->set_maxhp(120);
  monster->set_hp(120);

  const std::uint32_t actor = lost ? monsterPosition : striker;
  const std::uint32_t target = lost ? striker : monsterPosition;
  Action* action = battle.add_rounds()->add_actions();
  action->set_playerid(actor);
  Skill* skill = action->add_skills();
  // The tutorial's skill needs three things at once: its stage, a win, and an account with no
  // guide finished. The default account has finished guides and gets the ordinary strike.
  skill->set_id(stageId == kWonStage && !lost && NoGuideFinished() ? kTutorialSkill : kStrikeSkill);
  skill->set_type(Normal);
  skill->set_casterid(actor);
  skill->add_targetlist(target);
  Operation* hit = skill->add_op();
  hit->set_targetid(target);
  OperationResult* damage = hit->add_result();
  damage->set_optype(HP);
  // The numbers equal the target's full hit points, 120 for the monster and 1500 for the hero
  // built above, and have to change along with them.
  damage->set_value(lost ? -1500 : -120);
  OperationResult* death = hit->add_result();
  death->set_optype(DIE);
  death->set_value(0);

  StageCompleteInfo& stage = *battle.mutable_stageinfo();
  Award& award = *stage.mutable_award();
  // The result set in each branch is what Settle goes by: a lost battle, a wave won with more to
  // come, or the stage won. Only the last one fills the award.
  if (lost) {
    stage.set_star(0);
    battle.set_result(BR_BATTLE_LOSE);
  } else if (firstOfTwo) {
    stage.set_star(0);
    // Treasure is part of the record only. Settle books the award and does not read this list.
    AddDrop(stage.mutable_treasure(), 1, 200);
    AddDrop(stage.mutable_treasure(), 3, 50);
    battle.set_result(BR_BATTLE_WIN);
  } else {
    stage.set_star(StarsOfWin(stageId, stageGroup));
    AddDrop(stage.mutable_treasure(), 10, 1);
    award.set_money(500);
    // Level 12 needs 11520 experience (PlayerExpTable curve 201): the
    // level-up stage's award must reach it, or the client's result screen
    // would count no level-up although the record carries one.
    award.set_exp(stageId == kLevelUpStage ? 12000 : 100);
    award.set_diamond(0);
    AddDrop(award.mutable_items(), 10, 1);
    battle.set_result(BR_STAGE_WIN);
    // Each friend fighter sent brings friendship hearts.
    for (const FightUnitInfo& unit : fighters.info()) {
      if (unit.type() == UT_STUNTMAN || (unit.type() == UT_PLAYER && unit.id() != kHeroId)) {
        IdCountPair* hearts = stage.add_friendliness();
        hearts->set_objectid(static_cast<std::int64_t>(unit.id()));
        hearts->set_count(kFriendHearts);
      }
    }
    if (stageId == kLevelUpStage) {
      // The raised hero is built on a copy, as the account may not change here. It shows the state
      // after the battle: level 13 instead of 12, the growth of one level, and the award's money
      // already added.
      UserInfo upgraded = user;
      CreatureBaseInfo& hero = *upgraded.mutable_heroinfo();
      hero.set_level(hero.level() + 1);
      GrowOneLevel(hero);
      AddToAttribute(hero, Gold, static_cast<float>(award.money()));
      *battle.mutable_upgradeduserinfo() = upgraded;
    }
  }
  battle.set_type(BT_NORMAL);
  battle.set_deadcount(0);
  battle.set_totaldamage(lost ? 0 : 120);
  return battle;
}

// Books a record made by Battle, and must run once for each battle: a second call with the same
// record would pay the award again.
void FixtureWorld::Settle(std::uint32_t stageId, std::int32_t stageGroup, const BattleMsg& battle) {
  if (battle.result() == BR_BATTLE_WIN) {
    // Stores the number of the next wave, 2 after the first win. Since C++17 the right side is
    // evaluated before the left one can create the entry, so count still tells whether the stage
    // had one.
    stageWaves[stageId] = stageWaves.count(stageId) ? stageWaves[stageId] + 1 : 2;
    return;
  }
  // A stage won or lost ends its waves, so the next try starts at the first one again.
  stageWaves.erase(stageId);
  if (battle.result() != BR_STAGE_WIN || battle.type() != BT_NORMAL) return;
  const Award& award = battle.stageinfo().award();
  CreatureBaseInfo& hero = *user.mutable_heroinfo();
  AddToAttribute(hero, Gold, static_cast<float>(award.money()));
  AddToAttribute(hero, Exp, static_cast<float>(award.exp()));
  // Only the level is taken from the record's card. The growth is applied again to the kept hero,
  // level by level, so the copy cannot overwrite other values. From 12 to 13 the loop runs once,
  // and a hero already at that level is left alone.
  if (battle.has_upgradeduserinfo()) {
    while (hero.level() < battle.upgradeduserinfo().heroinfo().level()) {
      hero.set_level(hero.level() + 1);
      GrowOneLevel(hero);
    }
  }
  for (const KeyCountPair& item : award.items()) {
    ItemInfo* entry = nullptr;
    for (ItemInfo& held : *bag.mutable_items()) {
      if (held.typeid_() == static_cast<std::uint32_t>(item.objectid())) entry = &held;
    }
    // A new row starts at 0, so the addition below serves new and held objects alike.
    if (!entry) {
      entry = bag.add_items();
      entry->set_typeid_(static_cast<std::uint32_t>(item.objectid()));
      entry->set_count(0);
    }
    entry->set_count(entry->count() + item.count());
  }
  // The run and the stars are the campaign rule's alone: counted here too,
  // a win would count twice.
  WinStageGroup(dungeons, stageId, stageGroup);
}

namespace {

float AttributeValue(const CreatureBaseInfo& hero, AttributeCodes code) {
  for (const AttribItem& item : hero.attributes())
    if (item.key() == code) return item.value();
  return 0;
}

void SetAttributeValue(CreatureBaseInfo& hero, AttributeCodes code, float value) {
  for (AttribItem& item : *hero.mutable_attributes()) {
    if (item.key() == code) {
      item.set_value(value);
      return;
    }
  }
  AttribItem* item = hero.add_attributes();
  item->set_key(code);
  item->set_value(value);
}

}  // namespace

// Runs a stage without a fight shown, and only one that already has a star. An unknown dungeon, an
// unknown stage and a stage never won all give ERR_STAGE_ID_NOT_EXIST, set as the default.
SweepResultMsg FixtureWorld::Sweep(std::uint32_t dungeonId, std::uint32_t stageId) {
  SweepResultMsg reply;
  reply.set_error(ERR_STAGE_ID_NOT_EXIST);
  StageInfo* run = nullptr;
  for (DungeonInfo& d : dungeons)
    if (d.id() == dungeonId)
      for (StageInfo& s : *d.mutable_info())
        if (s.id() == stageId && s.starcnt() > 0) run = &s;
  if (!run) return reply;
  // The empty fighter message makes Battle use the account's own team. Its record serves only as
  // the source of the award and does not go through Settle.
  const BattleMsg won = Battle(dungeonId, stageId, FightUnitInfoMsg());
  reply.set_error(ERR_OK);
  Award* award = reply.add_award();
  *award = won.stageinfo().award();
  // Give takes the ids 1 and 3 as the hero's Gold and Exp. An ordinary stage brings 500 and 100,
  // plus one object of id 10 in the bag.
  Give(1, award->money());
  Give(3, award->exp());
  for (const KeyCountPair& item : award->items()) Give(item.objectid(), item.count());
  // The run is counted here because the campaign rule, which counts it for a battle, is reached
  // only through Settle.
  run->set_playedcnt(run->playedcnt() + 1);
  run->set_totalplayed(run->totalplayed() + 1);
  return reply;
}

// Balances come from the hero's attributes, 0 for a missing one, and the casts drop any fraction.
// Both outcomes of BuyActionPoints answer with this same message.
BuyAPMsg FixtureWorld::ActionPointsReply() const {
  BuyAPMsg reply;
  reply.set_error(ERR_OK);
  const CreatureBaseInfo& hero = user.heroinfo();
  reply.set_diamond(static_cast<std::uint32_t>(AttributeValue(hero, Diamond)));
  reply.set_binddiamond(static_cast<std::uint32_t>(AttributeValue(hero, BindedDiamond)));
  reply.set_actionpoint(static_cast<std::uint32_t>(AttributeValue(hero, ActionPoints)));
  reply.set_count(actionPointsBought);
  return reply;
}

BuyAPMsg FixtureWorld::BuyActionPoints() {
  CreatureBaseInfo& hero = *user.mutable_heroinfo();
  // The price rises with each purchase and stays at the last one: with prices 10 and 20, the third
  // purchase costs 20 again. An empty list means no charge, and it must be tested first, since
  // size() - 1 would wrap around there.
  const std::uint32_t price =
      actionPointPrices.empty()
          ? 0
          : actionPointPrices[std::min<std::size_t>(actionPointsBought, actionPointPrices.size() - 1)];
  const float bound = AttributeValue(hero, BindedDiamond);
  const float diamonds = AttributeValue(hero, Diamond);
  // Bound diamonds are used first, but a price is never split between the two kinds. With 20
  // bound, 30 plain and a price of 25, the plain ones pay and 5 remain; with 15 of each the
  // purchase is refused.
  if (bound >= static_cast<float>(price)) {
    SetAttributeValue(hero, BindedDiamond, bound - static_cast<float>(price));
  } else if (diamonds >= static_cast<float>(price)) {
    SetAttributeValue(hero, Diamond, diamonds - static_cast<float>(price));
  } else {
    // The refusal carries the unchanged balances and count under its error.
    BuyAPMsg refused = ActionPointsReply();
    refused.set_error(ERR_NOT_ENOUGH_DIAMOND);
    return refused;
  }
  SetAttributeValue(hero, ActionPoints, AttributeValue(hero, ActionPoints) + static_cast<float>(actionPointsPerBuy));
  // Counted before the reply is built, so the reply includes this purchase, and the next one looks
  // up its price one step further on.
  ++actionPointsBought;
  return ActionPointsReply();
}

FriendListTimeMsg FixtureWorld::FightFriendListReply() const {
  FriendListTimeMsg reply;
  reply.set_error(ERR_OK);
  for (const UserInfo& f : friends) {
    UserInfoTime* row = reply.add_info();
    *row->mutable_info() = f;
    row->set_time(0);
  }
  return reply;
}

ErrorCodes FixtureWorld::FriendRequest(std::uint64_t uuid) {
  // The id is recorded before it is judged, so the list also holds a request the hero made to
  // himself, which is answered with ERR_INVALID_MESSAGE.
  friendRequests.push_back(uuid);
  return uuid == kHeroId ? ERR_INVALID_MESSAGE : ERR_OK;
}
