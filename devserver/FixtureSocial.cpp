/*
 * Holds the social side of the fixture world: mails, the couple's love tree, nearby players,
 * invitations and marriage. The FixtureSocial methods work on their own members and do not touch
 * the hero or the bag: objects won go out through the taken list or the reply's items. The free
 * functions change or search the whole world, such as the hero, the friends and the bag. Accepting
 * a proposal thus takes two steps: AnswerProposal yields the partner's id, and MarryPlayer records
 * the marriage.
 */
#include "FixtureSocial.h"

#include <algorithm>

#include "FixtureWorld.h"

using namespace DataContract;

namespace {

constexpr std::int32_t kAdvancedGift = 2;  // a gift's Value
// What a gift brings: diamonds, and sweep tickets for an advanced one.
constexpr std::int32_t kDiamonds = 2, kSweepTickets = 10;

// An objectId of 0 makes a mail whose attachments part is present but holds no objects.
Email MakeMail(std::uint64_t id, std::uint64_t senderId, const char* sender, const char* title, const char* content,
               MailType tag, std::int32_t objectId, std::uint32_t count, std::int64_t lifetime) {
  Email mail;
  mail.set_id(id);
  mail.set_senderid(senderId);
  mail.set_sendername(sender);
  mail.set_recieverid(1001);
  mail.set_title(title);
  mail.set_content(content);
  mail.set_expiretime(lifetime);  // seconds from the moment the box is asked for
  mail.set_readed(0);
  mail.set_tag(tag);
  MailAttachment* attached = mail.mutable_attachments();
  if (objectId) {
    KeyCountPair* object = attached->add_objects();
    object->set_objectid(objectId);
    object->set_count(count);
  }
  return mail;
}

CreatureBaseInfo Hero(std::uint64_t id, const char* name, std::uint32_t avatar, std::uint32_t level) {
  CreatureBaseInfo hero;
  hero.set_id(id);
  hero.set_name(name);
  hero.set_avatarid(avatar);
  hero.set_level(level);
  hero.set_position(0);
  hero.set_typeid_(avatar);
  return hero;
}

// Without withInfo the entry has no userinfo at all, and the partner is ignored. A partner of 0
// leaves the field unset, because has_partner is what tells a single hero from a married one.
GeoNearPlayer Nearby(std::uint64_t id, const char* name, std::uint64_t dis, bool withInfo, std::uint32_t avatar,
                     std::uint64_t partner) {
  GeoNearPlayer p;
  GeoPlayer* geo = p.mutable_geoplayer();
  geo->set_playerid(id);
  geo->set_playername(name);
  geo->set_typeid_(1);
  geo->set_serverid(1);
  geo->set_lng(0);
  geo->set_lat(0);
  p.set_dis(dis);
  if (withInfo) {
    *p.mutable_userinfo()->mutable_heroinfo() = Hero(id, name, avatar, 12);
    if (partner) p.mutable_userinfo()->mutable_heroinfo()->set_partner(partner);
  }
  return p;
}

// A gift is earned once at least `invitees` invited players have reached `level`; it then brings
// `count` of `objectId`.
struct InviteGift {
  std::int32_t invitees, level, objectId;
  std::uint32_t count;
};
// A gift's place here is both the index that TakeInviteGift takes and its bit in the invitee
// state, so reordering the rows would change which gifts count as taken.
const InviteGift kInviteGifts[] = {{1, 10, 2, 50}, {3, 20, 10, 5}, {5, 30, 50001, 1}};

}  // namespace

FixtureSocial::FixtureSocial() {
  mails.push_back(
      MakeMail(kFernMailId, 1101, "Fern", "Water", "A kettle for your tree.", MT_NORMAL, kKettle, 2, 5 * 86400));
  mails.push_back(
      MakeMail(kProposalMailId, kOskarId, "Oskar", "Marry me", "Will you marry me?", MT_PROPOSE, kRing, 1, 2 * 86400));
  mails.push_back(MakeMail(kSystemMailId, 0, "system", "Welcome", "Welcome to the game.", MT_NORMAL, 0, 0, 1800));

  loveTree.set_lovetreeid(1);
  // One short of ripe, so the very first watering brings out the gifts.
  loveTree.set_waterprogress(kWateringsToRipen - 1);
  loveTree.set_husbandwaternum(0);
  loveTree.set_wifewaternum(0);
  loveTree.set_husbandintimacy(9);
  loveTree.set_wifeintimacy(12);
  loveTree.set_yesterdayhwaternum(0);
  loveTree.set_yesterdaywwaternum(0);
  loveTree.set_husbandid(1001);
  loveTree.set_wifeid(kOskarId);
  loveTree.set_resettime("00:00");

  nearby.push_back(Nearby(kNearbyId, "Rowan", 850, true, 2, 1101));
  nearby.push_back(Nearby(kNearbyStrangerId, "Wren", 2400, false, 1, 0));

  // A playerid of 0 means that no inviter has been named yet, which Invite relies on; a state of 0
  // means no gift taken.
  invitee.set_playerid(0);
  invitee.set_state(0);
  // Makes invitees 1612 at level 12 and 1625 at level 25: enough for the first invite gift, too
  // few for the other two.
  for (std::int32_t level : {12, 25}) {
    Int64Int32Pair* one = invitee.add_invitees();
    one->set_key(1600 + level);
    one->set_value(level);
  }
}

MailListMsg FixtureSocial::MailReply(std::int64_t now) const {
  MailListMsg reply;
  reply.set_error(ERR_OK);
  MailBox* box = reply.mutable_mails();
  box->set_lastsysmailid(lastSystemMailId);
  for (const Email& mail : mails) {
    Email* sent = box->add_mails();
    *sent = mail;
    // Only the copy gets an absolute time; the stored mail keeps its lifetime, so each request
    // counts afresh. A lifetime of 1800 asked for at 10000 expires at 11800.
    sent->set_expiretime(now + mail.expiretime());
  }
  return reply;
}

ErrorCodes FixtureSocial::ProcessMail(const MailOperations& ops,
                                      std::vector<std::pair<std::int32_t, std::uint32_t>>& taken) {
  // Searches anew for each operation, since a Delete earlier in the batch may have moved or
  // removed mails.
  auto find = [this](std::uint64_t id) {
    return std::find_if(mails.begin(), mails.end(), [id](const Email& m) { return m.id() == id; });
  };
  // A first pass over the whole batch, so that one unknown id refuses it before any mail is
  // changed.
  for (const MailOperationItem& op : ops.ops())
    if (find(op.id()) == mails.end()) return ERR_INVALID_MESSAGE;
  for (const MailOperationItem& op : ops.ops()) {
    auto mail = find(op.id());
    if (mail == mails.end()) continue;  // deleted earlier in the batch
    switch (op.op()) {
      case Open: mail->set_readed(1); break;
      // Attachments not yet taken go with the mail, and a later GetAttach on it in the same batch
      // is skipped. The iterator is not used after this.
      case Delete: mails.erase(mail); break;
      case GetAttach:
        for (const KeyCountPair& object : mail->attachments().objects())
          taken.emplace_back(object.objectid(), object.count());
        // Emptying the objects lets them be taken only once; a repeated GetAttach succeeds and
        // adds nothing to taken.
        mail->mutable_attachments()->clear_objects();
        break;
    }
  }
  return ERR_OK;
}

// Whether the receiver exists is the caller's finding, passed in as known. The mail is kept as one
// "name|title|content" string in sentMails; the player's own box in mails does not change.
ErrorCodes FixtureSocial::SendMail(const std::string& name, const std::string& title, const std::string& content,
                                   bool known) {
  if (!known) return ERR_USR_NOT_EXIST;
  if (title.empty() || content.empty()) return ERR_INVALID_MESSAGE;
  sentMails.push_back(name + "|" + title + "|" + content);
  return ERR_OK;
}

// Either answer uses up the mail. Only acceptance sets partner and hands over the attached
// objects; on a refusal partner keeps the caller's value and the ring goes with the mail.
ErrorCodes FixtureSocial::AnswerProposal(std::uint64_t mailId, bool accept, std::uint64_t& partner,
                                         std::vector<std::pair<std::int32_t, std::uint32_t>>& taken) {
  auto mail = std::find_if(mails.begin(), mails.end(), [mailId](const Email& m) { return m.id() == mailId; });
  if (mail == mails.end() || mail->tag() != MT_PROPOSE) return ERR_INVALID_MESSAGE;
  if (accept) {
    partner = mail->senderid();
    for (const KeyCountPair& object : mail->attachments().objects())
      taken.emplace_back(object.objectid(), object.count());
  }
  // Comes last because the sender and the attachments are read through this iterator.
  mails.erase(mail);
  return ERR_OK;
}

// The tree is filled in for a single player too; only the error code tells the two cases apart.
LoveTreeDataMsg FixtureSocial::LoveTreeReply(bool married) const {
  LoveTreeDataMsg reply;
  reply.set_error(married ? ERR_OK : ERR_MARRY_SINGLE);
  *reply.mutable_data() = loveTree;
  return reply;
}

// Does not check for a marriage: the reply is built as for a married player, so the caller has to
// settle that first. One watering counts for the one who waters but raises the intimacy of both,
// from 9 and 12 to 10 and 13 at the start.
LoveTreeDataMsg FixtureSocial::Water(bool husband) {
  loveTree.set_waterprogress(loveTree.waterprogress() + 1);
  if (husband)
    loveTree.set_husbandwaternum(loveTree.husbandwaternum() + 1);
  else
    loveTree.set_wifewaternum(loveTree.wifewaternum() + 1);
  loveTree.set_husbandintimacy(loveTree.husbandintimacy() + 1);
  loveTree.set_wifeintimacy(loveTree.wifeintimacy() + 1);
  if (loveTree.waterprogress() >= kWateringsToRipen) {
    loveTree.set_waterprogress(0);
    // Ripening hangs a plain gift in the first slot of the husband's half and an advanced one in
    // the first slot of the wife's half.
    for (const auto& [slot, value] : {std::pair<int, int>{0, 1}, {kGiftSlots / 2, kAdvancedGift}}) {
      bool hangs = false;
      for (const KeyValue& g : loveTree.giftdata()) hangs = hangs || g.id() == slot;
      // A gift not yet picked keeps its slot, so ripening again does not stack a second one there.
      if (hangs) continue;
      KeyValue* gift = loveTree.add_giftdata();
      gift->set_id(slot);
      gift->set_value(value);
    }
  }
  return LoveTreeReply(true);
}

ItemRecievedMsg FixtureSocial::PickGift(std::int32_t slot, bool husband) {
  ItemRecievedMsg reply;
  // The lower half of the slots is the husband's and the upper half the wife's; picking from the
  // other's half is refused like a slot out of range.
  if (slot < 0 || slot >= kGiftSlots || (slot < kGiftSlots / 2) != husband) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  auto* gifts = loveTree.mutable_giftdata();
  auto gift = std::find_if(gifts->begin(), gifts->end(), [slot](const KeyValue& g) { return g.id() == slot; });
  if (gift == gifts->end()) {
    reply.set_error(ERR_ITEM_DO_NOT_EXIST);
    return reply;
  }
  // Read before the erase, which ends the iterator. A plain gift brings 5 diamonds, an advanced
  // one 20 and 2 sweep tickets.
  const bool advanced = gift->value() == kAdvancedGift;
  gifts->erase(gift);
  reply.set_error(ERR_OK);
  KeyCountPair* diamonds = reply.add_items();
  diamonds->set_objectid(kDiamonds);
  diamonds->set_count(advanced ? 20 : 5);
  if (advanced) {
    KeyCountPair* tickets = reply.add_items();
    tickets->set_objectid(kSweepTickets);
    tickets->set_count(2);
  }
  return reply;
}

GeoNearPlayerList FixtureSocial::NearbyList(std::int64_t now) const {
  GeoNearPlayerList list;
  list.set_error(ERR_OK);
  // Spreads the last-seen times by position: the first player was seen 180 seconds ago, the second
  // 7380. The times go into the copies, so they follow the clock of each request.
  std::int64_t ago = 3 * 60;
  for (const GeoNearPlayer& p : nearby) {
    GeoNearPlayer* entry = list.add_gplist();
    *entry = p;
    entry->mutable_geoplayer()->set_lasttime(now - ago);
    ago += 2 * 3600;
  }
  return list;
}

InviteeInfoMsg FixtureSocial::InviteeReply() const {
  InviteeInfoMsg reply;
  reply.set_error(ERR_OK);
  *reply.mutable_invitee() = invitee;
  return reply;
}

ErrorCodes FixtureSocial::Invite(std::uint64_t code, std::uint64_t ownId) {
  // An inviter can be named only once, and this is tested first, so a second attempt gets this
  // error even with a wrong code.
  if (invitee.playerid() != 0) return ERR_ALREADY_INVITEE;
  if (code != kInviterId || code == ownId) return ERR_USR_NOT_EXIST;
  invitee.set_playerid(code);
  return ERR_OK;
}

InviteeInfoMsg FixtureSocial::TakeInviteGift(std::int32_t index,
                                             std::vector<std::pair<std::int32_t, std::uint32_t>>& taken) {
  // Taken before any change, so a refusal returns the current state with its error. Success builds
  // a new reply at the end to include the bit just set.
  InviteeInfoMsg reply = InviteeReply();
  constexpr std::int32_t kGifts = static_cast<std::int32_t>(sizeof kInviteGifts / sizeof kInviteGifts[0]);
  if (index < 0 || index >= kGifts) {
    reply.set_error(ERR_ARGUMNET_ERROR);
    return reply;
  }
  // Bit n stands for gift n: a state of 5 means that gifts 0 and 2 are taken.
  if ((invitee.state() >> index) & 1u) {
    reply.set_error(ERR_AWARD_HAS_TAKEN);
    return reply;
  }
  const InviteGift& gift = kInviteGifts[index];
  std::int32_t qualified = 0;
  // Each comparison adds 1 or 0. With levels 12 and 25, the first gift counts 2 of the 1 needed
  // and is given; the second counts 1 of 3 and is refused.
  for (const Int64Int32Pair& one : invitee.invitees()) qualified += one.value() >= gift.level;
  if (qualified < gift.invitees) {
    reply.set_error(ERR_STAGE_NOT_COMPLETED);
    return reply;
  }
  invitee.set_state(invitee.state() | (1ull << index));
  taken.emplace_back(gift.objectId, gift.count);
  return InviteeReply();
}

// The first entry of the type decides: if it holds too few, nothing is taken. Taking 3 of 5 leaves
// 2, and an entry that reaches 0 stays in the bag.
bool TakeFromBag(FixtureWorld& world, std::int32_t objectId, std::uint32_t count) {
  for (ItemInfo& item : *world.bag.mutable_items()) {
    if (item.typeid_() != static_cast<std::uint32_t>(objectId)) continue;
    if (item.count() < count) return false;
    item.set_count(item.count() - count);
    return true;
  }
  return false;
}

namespace {

constexpr float kRelationSpouse = 2, kRelationFriend = 1;

// Rewrites the existing attribute where there is one, so that repeated marriages and divorces do
// not pile up Relation entries.
void SetRelation(CreatureBaseInfo& card, float relation) {
  for (AttribItem& a : *card.mutable_attributes()) {
    if (a.key() != Relation) continue;
    a.set_value(relation);
    return;
  }
  AttribItem* a = card.add_attributes();
  a->set_key(Relation);
  a->set_value(relation);
}

// The pointer leads into world.friends itself, so changes made through it reach the stored card.
// It is null for anyone who is not a friend.
UserInfo* FriendOf(FixtureWorld& world, std::uint64_t id) {
  for (UserInfo& f : world.friends)
    if (f.heroinfo().id() == id) return &f;
  return nullptr;
}

}  // namespace

void MarryPlayer(FixtureWorld& world, std::uint64_t partner) {
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  hero.set_partner(partner);
  hero.set_ringtype(1);
  // A partner who is not on the friend list has no card to update, so only the hero's side is
  // recorded then.
  if (UserInfo* spouse = FriendOf(world, partner)) {
    spouse->mutable_heroinfo()->set_partner(hero.id());
    SetRelation(*spouse->mutable_heroinfo(), kRelationSpouse);
  }
}

ErrorCodes DivorcePlayer(FixtureWorld& world) {
  CreatureBaseInfo& hero = *world.user.mutable_heroinfo();
  if (!hero.has_partner()) return ERR_MARRY_SINGLE;
  // The spouse is looked up through the hero's partner field, so this must come before that field
  // is cleared below.
  if (UserInfo* spouse = FriendOf(world, hero.partner())) {
    spouse->mutable_heroinfo()->clear_partner();
    SetRelation(*spouse->mutable_heroinfo(), kRelationFriend);
  }
  // Cleared rather than set to 0, since ProposeTo and this function test has_partner, which a
  // stored 0 would still satisfy.
  hero.clear_partner();
  hero.clear_ringtype();
  return ERR_OK;
}

// Only records the friend and the ring in proposals; neither side is married by it. The hero's own
// marriage is tested before the friend's, so it decides the error when both are married.
ErrorCodes ProposeTo(FixtureWorld& world, std::uint64_t friendId, std::int32_t ring) {
  UserInfo* other = FriendOf(world, friendId);
  if (!other) return ERR_USR_NOT_EXIST;
  if (world.user.heroinfo().has_partner()) return ERR_MARRY_NOT_SINGLE;
  if (other->heroinfo().has_partner()) return ERR_MARRY_OTHERNOT_SINGLE;
  world.social.proposals.emplace_back(friendId, ring);
  return ERR_OK;
}

bool KnownPlayerName(const FixtureWorld& world, const std::string& name) {
  // This name counts as known without standing in any list.
  if (name == "GM001") return true;
  for (const auto* list : {&world.friends, &world.incomingRequests, &world.blacklist})
    for (const UserInfo& u : *list)
      if (u.heroinfo().name() == name) return true;
  for (const GeoNearPlayer& p : world.social.nearby)
    if (p.geoplayer().playername() == name) return true;
  return false;
}

// Starts out as not found, and the first match overwrites that. The hero comes first, then
// friends, requests and blacklist, and nearby players last, so an id in several places gets its
// name from the earliest.
PlayerNameMsg PlayerNameById(const FixtureWorld& world, std::uint64_t id) {
  PlayerNameMsg reply;
  reply.set_error(ERR_USR_NOT_EXIST);
  auto found = [&reply](const std::string& name) {
    reply.set_error(ERR_OK);
    reply.set_name(name);
  };
  if (world.user.heroinfo().id() == id) {
    found(world.user.heroinfo().name());
    return reply;
  }
  for (const auto* list : {&world.friends, &world.incomingRequests, &world.blacklist})
    for (const UserInfo& u : *list)
      if (u.heroinfo().id() == id) {
        found(u.heroinfo().name());
        return reply;
      }
  // Goes by the geoplayer part because nearby players without userinfo, such as Wren, have their
  // id and name only there.
  for (const GeoNearPlayer& p : world.social.nearby)
    if (p.geoplayer().playerid() == id) {
      found(p.geoplayer().playername());
      return reply;
    }
  return reply;
}

void StampLastLogin(FriendListMsg& friends, std::int64_t now) {
  std::int64_t ago = 600;
  for (UserInfo& f : *friends.mutable_info()) {
    if (!f.has_lastlogintime()) f.set_lastlogintime(static_cast<std::uint64_t>(now - ago));
    // Grows for entries that already have a time too, so the stamp depends on the position alone:
    // the third friend gets now - 1800 whatever the first two hold.
    ago += 600;
  }
}
