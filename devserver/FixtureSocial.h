// The social world of the loopback server's player: the mail box (a mail
// from Fern with a kettle attached, a proposal from Oskar with a ring, a
// mail from the game), the love tree the player shares once married, the
// players near any place, and the invitation state. The rules: mail
// operations act on the box (an operation naming no mail refuses the whole
// batch); a proposal answered leaves the box; a watering needs a kettle and
// adds one to the tree's progress and each partner's intimacy, and a ripe
// tree hangs a gift on each side; a gift is picked from the player's own
// side; an inviter is named once, by a known player's id; an invitation gift
// is taken once, when enough invitees reached its level.
//
// Plain data and functions, a part of FixtureWorld (which gives and takes
// the objects they name); changed on the server's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

struct FixtureWorld;

struct FixtureSocial {
  static constexpr std::uint64_t kFernMailId = 7001, kProposalMailId = 7002, kSystemMailId = 7003;
  static constexpr std::uint64_t kOskarId = 1102;  // the proposing friend
  static constexpr std::int32_t kKettle = 8102;
  static constexpr std::int32_t kRing = 8201;
  static constexpr std::int32_t kWateringsToRipen = 10;
  static constexpr std::int32_t kGiftSlots = 6;  // 0-2 the husband's, 3-5 the wife's
  // A player who shares any place with the player and one who does not
  // (no user info); the first is married to Fern.
  static constexpr std::uint64_t kNearbyId = 1401, kNearbyStrangerId = 1402;
  static constexpr std::uint64_t kInviterId = 1501;  // a player whose code may be entered

  FixtureSocial();

  // The box; ExpireTime counts seconds from the moment it is asked for.
  std::vector<DataContract::Email> mails;
  // The newest system mail's id, as the box's reply carries it.
  std::uint64_t lastSystemMailId = kSystemMailId;
  // What a fixture file's mail that says no ExpireTime gets.
  static constexpr std::int64_t kFixtureMailLifetime = 7 * 86400;
  // Mail the player sent: "recipient|title|content", in order.
  std::vector<std::string> sentMails;
  // Proposals the player made: (player id, ring item id).
  std::vector<std::pair<std::uint64_t, std::int32_t>> proposals;
  DataContract::LoveTreeData loveTree;
  std::vector<DataContract::GeoNearPlayer> nearby;
  DataContract::InviteeInfo invitee;

  // The box with its expiry times from `now` (seconds since 1970).
  DataContract::MailListMsg MailReply(std::int64_t now) const;
  // Open marks read, Delete removes, GetAttach empties the attachments and
  // hands their objects to `taken`. ERR_INVALID_MESSAGE, and nothing
  // changed, when an operation names no mail of the box.
  DataContract::ErrorCodes ProcessMail(const DataContract::MailOperations& ops,
                                       std::vector<std::pair<std::int32_t, std::uint32_t>>& taken);
  // A mail to a known name (`known`): kept in sentMails; ERR_USR_NOT_EXIST
  // for any other name, ERR_INVALID_MESSAGE without title or content.
  DataContract::ErrorCodes SendMail(const std::string& name, const std::string& title, const std::string& content,
                                    bool known);
  // The answer to the proposal mail: ERR_INVALID_MESSAGE for a mail that is
  // no proposal; else it leaves the box, and an accepted one hands back the
  // sender's id in `partner` and its attachments in `taken`.
  DataContract::ErrorCodes AnswerProposal(std::uint64_t mailId, bool accept, std::uint64_t& partner,
                                          std::vector<std::pair<std::int32_t, std::uint32_t>>& taken);

  // The tree as the client reads it; ERR_MARRY_SINGLE while `married` is
  // false.
  DataContract::LoveTreeDataMsg LoveTreeReply(bool married) const;
  // One watering by the husband (`husband`) or the wife; the caller has
  // taken the kettle. A ripe tree (kWateringsToRipen) starts again at 0
  // with a normal gift on slot 0 and an advanced one on slot 3.
  DataContract::LoveTreeDataMsg Water(bool husband);
  // The gift of `slot` for the husband or the wife: ERR_ARGUMNET_ERROR for
  // the other side's slot, ERR_ITEM_DO_NOT_EXIST for an empty one; else the
  // gift's objects (advanced gifts bring more) and the slot empties.
  DataContract::ItemRecievedMsg PickGift(std::int32_t slot, bool husband);

  // The players near a place, in order; their last times `now` minus a
  // few minutes.
  DataContract::GeoNearPlayerList NearbyList(std::int64_t now) const;

  DataContract::InviteeInfoMsg InviteeReply() const;
  // Names the inviter: ERR_ALREADY_INVITEE once one is named,
  // ERR_USR_NOT_EXIST for an id no player has (`ownId` included).
  DataContract::ErrorCodes Invite(std::uint64_t code, std::uint64_t ownId);
  // Invitation gift `index` (0 to 2: one invitee of level 10, three of 20,
  // five of 30): ERR_ARGUMNET_ERROR for another index, ERR_AWARD_HAS_TAKEN
  // when taken, ERR_STAGE_NOT_COMPLETED while too few invitees qualify;
  // else its bit is set and its objects go to `taken`.
  DataContract::InviteeInfoMsg TakeInviteGift(std::int32_t index,
                                              std::vector<std::pair<std::int32_t, std::uint32_t>>& taken);
};

// The rules that reach the rest of the player's world.
// Takes `count` of bag item `objectId`; false, and nothing taken, when the
// bag holds fewer.
bool TakeFromBag(FixtureWorld& world, std::int32_t objectId, std::uint32_t count);
// The hero marries `partner`: his Partner (and a ring), and on the friend
// of that id the hero as partner and the spouse relation (2).
void MarryPlayer(FixtureWorld& world, std::uint64_t partner);
// ERR_MARRY_SINGLE for a single hero; else the marriage ends on both cards.
DataContract::ErrorCodes DivorcePlayer(FixtureWorld& world);
// A proposal to a friend: ERR_USR_NOT_EXIST for no friend of that id,
// ERR_MARRY_NOT_SINGLE when the hero is married, ERR_MARRY_OTHERNOT_SINGLE
// when the friend is; else kept in the social world's proposals.
DataContract::ErrorCodes ProposeTo(FixtureWorld& world, std::uint64_t friendId, std::int32_t ring);
// A name the world knows: a friend's, a requester's, a blacklisted or a
// nearby player's, or the operators' mailbox "GM001".
bool KnownPlayerName(const FixtureWorld& world, const std::string& name);
// The name of a player by id: the hero, a friend, a requester, a
// blacklisted or a nearby player; ERR_USR_NOT_EXIST for any other id.
DataContract::PlayerNameMsg PlayerNameById(const FixtureWorld& world, std::uint64_t id);
// Friends without a last login get one: `now` minus ten minutes more for
// each row (seconds since 1970).
void StampLastLogin(DataContract::FriendListMsg& friends, std::int64_t now);
