// The loopback server's answers for friends, friend requests, the blacklist, the daily action-point gifts and the
// revenge list; the mail box, proposals and the marriage, the love tree, the players nearby (the push 1147 after the
// request) and the invitations, from the world's social part (FixtureSocial.h).
#include "GameService.h"

#include <memory>

#include "GameQuonType.pb.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

namespace {

using Objects = std::vector<std::pair<std::int32_t, std::uint32_t>>;

// Seconds since 1970 on the server manager's clock; 0 off a connection.
std::int64_t NowSeconds(GameService* service) {
  // A cross-cast: it succeeds when the object is also a ProxyBase, as StubProxy<GameService> is,
  // and gives null otherwise.
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(service);
  // Now() counts nanoseconds and the division drops the fraction, so 2,500,000,000 gives 2.
  return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
}

}  // namespace

// Registers the social handlers, which share m_world. Where a call hands back items through an
// Objects list, the handler books them with Give, because the social part has no access to the
// hero's account.
void GameService::FileSocialAnswers() {
  Answer("GetFriendList", [this] {
    FriendListMsg reply = m_world.FriendListReply();
    // The stamp goes on the local reply, so the login times are worked out anew for each request.
    StampLastLogin(reply, NowSeconds(this));
    return reply;
  });
  Answer("GetBlackList", [this] { return m_world.BlackListReply(); });
  Answer("GetFriendRequestList", [this] { return m_world.FriendRequestReply(); });
  Answer("AcceptFriendRequest", [this](const __RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__& arg) {
    // Any nonzero accept counts as yes. An answered request leaves the list, so a second answer
    // for the same uuid gets ERR_INVALID_MESSAGE.
    return m_world.AnswerFriendRequest(arg.uuid(), arg.accept() != 0);
  });
  Answer("RecieveActionPoint", [this](const __RPC_Game_RecieveActionPoint_ARG_uint64_friendId__& arg) {
    ItemRecievedMsg reply;
    // ReceiveGift books the action points itself, so the reply carries just the code and no items;
    // a Give here would count the gift twice.
    reply.set_error(m_world.ReceiveGift(arg.friendid()));
    return reply;
  });
  Answer("SendActionPoint", [this](const __RPC_Game_SendActionPoint_ARG_uint64_friendId__& arg) {
    // ERR_AWARD_HAS_TAKEN also answers for a stranger's id, not just for used-up sends.
    return m_world.SendGift(arg.friendid());
  });
  Answer("DeleteFriend",
         [this](const __RPC_Game_DeleteFriend_ARG_uint64_uuid__& arg) { return m_world.DeleteFriend(arg.uuid()); });
  Answer("MoveToBlackListByName", [this](const __RPC_Game_MoveToBlackListByName_ARG_string_name__& arg) {
    return m_world.MoveToBlackListByName(arg.name());
  });
  Answer("RemoveFromBlackList", [this](const __RPC_Game_RemoveFromBlackList_ARG_uint64_uuid__& arg) {
    // Leaving the blacklist does not restore a friendship: a friend who was blacklisted and then
    // let go is in neither list.
    return m_world.RemoveFromBlackList(arg.uuid());
  });
  Answer("GetRevengeList", [this] { return m_world.RevengeListReply(); });
  Answer("SendFriendRequestByUUID", [this](const __RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& arg) {
    return m_world.FriendRequest(arg.uuid());
  });
  // The mail box, the proposals and the love tree.
  Answer("RecieveMail", [this] { return m_world.social.MailReply(NowSeconds(this)); });
  Answer("ProcessMail", [this](const __RPC_Game_ProcessMail_ARG_MailOperations_list__& arg) {
    Objects taken;
    const ErrorCodes code = m_world.social.ProcessMail(arg.list(), taken);
    // Booking does not depend on the code: whatever ProcessMail put into the list is given, even
    // beside an error.
    for (const auto& [id, count] : taken) m_world.Give(id, count);
    return code;
  });
  Answer(
      "SendMailByUserName",
      [this](const __RPC_Game_SendMailByUserName_ARG_string_userName_string_title_string_content_MailAttachment_attch__&
                 arg) {
        return m_world.social.SendMail(arg.username(), arg.title(), arg.content(),
                                       KnownPlayerName(m_world, arg.username()));
      });
  Answer("AcceptPropose", [this](const __RPC_Game_AcceptPropose_ARG_uint64_mailId_int32_accept__& arg) {
    // Zero stands for no partner, so it must be set before the call.
    std::uint64_t partner = 0;
    Objects taken;
    const ErrorCodes code = m_world.social.AnswerProposal(arg.mailid(), arg.accept() != 0, partner, taken);
    // Both tests are needed: an ERR_OK that leaves partner at 0 marries no one.
    if (code == ERR_OK && partner) MarryPlayer(m_world, partner);
    for (const auto& [id, count] : taken) m_world.Give(id, count);
    return code;
  });
  Answer("Propose", [this](const __RPC_Game_Propose_ARG_uint64_uuid_int32_itemId__& arg) {
    return ProposeTo(m_world, arg.uuid(), arg.itemid());
  });
  Answer("Divorce", [this] { return DivorcePlayer(m_world); });
  Answer("GetLoveTreeData", [this] { return m_world.social.LoveTreeReply(m_world.user.heroinfo().has_partner()); });
  Answer("WateringLoveTree", [this] {
    // Checked before the bag is touched, so a hero without a partner loses no kettle.
    if (!m_world.user.heroinfo().has_partner()) return m_world.social.LoveTreeReply(false);
    // Takes one kettle; if that fails, the tree is not watered and the reply still carries its
    // data along with the error.
    if (!TakeFromBag(m_world, FixtureSocial::kKettle, 1)) {
      LoveTreeDataMsg reply = m_world.social.LoveTreeReply(true);
      reply.set_error(ERR_ITEM_DO_NOT_EXIST);
      return reply;
    }
    // The flag is true for an even avatar id: 4 gives true, 7 gives false. PickLoveTreeGift uses
    // the same test, so change both together.
    return m_world.social.Water(m_world.user.heroinfo().avatarid() % 2 == 0);
  });
  Answer("PickLoveTreeGift", [this](const __RPC_Game_PickLoveTreeGift_ARG_int32_placeholder__& arg) {
    ItemRecievedMsg reply = m_world.social.PickGift(arg.placeholder(), m_world.user.heroinfo().avatarid() % 2 == 0);
    if (reply.error() == ERR_OK)
      for (const KeyCountPair& got : reply.items()) m_world.Give(got.objectid(), got.count());
    return reply;
  });
  // The players nearby: the list follows the reply as push 1147 at the end
  // of the pass.
  Answer("LBSGetNearPlayers", [this](const __RPC_Game_LBSGetNearPlayers_ARG_double_lng_double_lat__&) {
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    if (proxy) {
      // The callback runs after this handler has returned, when the service may be gone; the weak
      // pointer lets it find out before using this.
      std::weak_ptr<int> alive = m_alive;
      // Built now and copied into the callback, so the push shows the players as of the request.
      const GeoNearPlayerList list = m_world.social.NearbyList(NowSeconds(this));
      proxy->GetManager().RegisterEndTickCallback([this, alive, list] {
        if (alive.lock()) LBSSendNearPlayers(list);
      });
    }
    // Without a proxy the answer is the same, but no push follows.
    return ERR_OK;
  });
  Answer("GetPlayerNameById",
         [this](const __RPC_Game_GetPlayerNameById_ARG_uint64_id__& arg) { return PlayerNameById(m_world, arg.id()); });
  Answer("SendFriendRequestByName", [this](const __RPC_Game_SendFriendRequestByName_ARG_string_name__& arg) {
    // Only the name lookup decides the answer; unlike the UUID request, m_world.FriendRequest is
    // not called.
    return KnownPlayerName(m_world, arg.name()) ? ERR_OK : ERR_USR_NOT_EXIST;
  });
  // The invitations.
  Answer("GetInviteeInfo", [this] { return m_world.social.InviteeReply(); });
  Answer("Invite", [this](const __RPC_Game_Invite_ARG_uint64_code__& arg) {
    return m_world.social.Invite(arg.code(), m_world.user.heroinfo().id());
  });
  Answer("GetInviteeAward", [this](const __RPC_Game_GetInviteeAward_ARG_int32_index__& arg) {
    Objects taken;
    InviteeInfoMsg reply = m_world.social.TakeInviteGift(arg.index(), taken);
    // The reply is the invitation info, so the gift's items come through the separate list.
    for (const auto& [id, count] : taken) m_world.Give(id, count);
    return reply;
  });
}
