// The loopback server's answers for friends, friend requests, the blacklist, the daily action-point gifts and the
// revenge list.
#include "GameService.h"

#include "GameQuonType.pb.h"

using namespace DataContract;

void GameService::FileSocialAnswers() {
  Answer("GetFriendList", [this] { return m_world.FriendListReply(); });
  Answer("GetBlackList", [this] { return m_world.BlackListReply(); });
  Answer("GetFriendRequestList", [this] { return m_world.FriendRequestReply(); });
  Answer("AcceptFriendRequest", [this](const __RPC_Game_AcceptFriendRequest_ARG_uint64_uuid_uint32_accept__& arg) {
    return m_world.AnswerFriendRequest(arg.uuid(), arg.accept() != 0);
  });
  Answer("RecieveActionPoint", [this](const __RPC_Game_RecieveActionPoint_ARG_uint64_friendId__& arg) {
    ItemRecievedMsg reply;
    reply.set_error(m_world.ReceiveGift(arg.friendid()));
    return reply;
  });
  Answer("SendActionPoint", [this](const __RPC_Game_SendActionPoint_ARG_uint64_friendId__& arg) {
    return m_world.SendGift(arg.friendid());
  });
  Answer("DeleteFriend",
         [this](const __RPC_Game_DeleteFriend_ARG_uint64_uuid__& arg) { return m_world.DeleteFriend(arg.uuid()); });
  Answer("MoveToBlackListByName", [this](const __RPC_Game_MoveToBlackListByName_ARG_string_name__& arg) {
    return m_world.MoveToBlackListByName(arg.name());
  });
  Answer("RemoveFromBlackList", [this](const __RPC_Game_RemoveFromBlackList_ARG_uint64_uuid__& arg) {
    return m_world.RemoveFromBlackList(arg.uuid());
  });
  Answer("GetRevengeList", [this] { return m_world.RevengeListReply(); });
  Answer("SendFriendRequestByUUID", [this](const __RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& arg) {
    return m_world.FriendRequest(arg.uuid());
  });
}
