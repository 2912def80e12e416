#include "GameService.h"

#include <algorithm>
#include <chrono>

#include "GameQuonType.pb.h"
#include "LoginService.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

namespace {

// Battle positions 0 to 11; the player's side holds the even ones.
bool OnPlayersSide(std::uint32_t position) { return position < 12 && position % 2 == 0; }

}  // namespace

GameService::GameService(FixtureWorld& world, const ServerLimits& limits) : m_world(world), m_limits(limits) {
  FileAnswers();
}

GameService::~GameService() = default;

void GameService::PushBattle(std::uint32_t dungeonId, std::uint32_t stageId) {
  FightResult(m_world.Battle(dungeonId, stageId, FightUnitInfoMsg()));
}

void GameService::FileAnswers() {
  Answer("GetUserInfo", [this] {
    UserInfoMsg reply = m_world.UserInfoReply();
    const LoginService* login = dynamic_cast<const LoginService*>(this);
    if (login && !login->GetLoggedIn().empty() && !login->HasCharacter()) reply.set_error(ERR_CHAR_NOT_EXIST);
    return reply;
  });
  Answer("CreateNewCharacter", [this](const __RPC_Game_CreateNewCharacter_ARG_int32_type_string_name__& arg) {
    return CreateNewCharacter(arg.name());
  });
  // Seconds since 1970 on the server manager's clock.
  Answer("PlayerRename", [this](const __RPC_Game_PlayerRename_ARG_string_newName__& arg) {
    return m_world.Rename(arg.newname(), m_limits.maxAccountFieldBytes);
  });
  Answer("GetServerTime", [this]() -> int64_t {
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
  });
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
  Answer("GetPvPPointSH", [this](const __RPC_Game_GetPvPPointSH_ARG_uint32_placeholders__& arg) {
    return m_world.StorehouseReply(arg.placeholders());
  });
  Answer(
      "FightRequest",
      [this](const __RPC_Game_FightRequest_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup_FightUnitInfoMsg_info__&
                 arg) { return FightRequest(arg.dungeonid(), arg.stageid(), arg.stagegroup(), arg.info()); });
  // The other five fight requests: accepted, and the fixture's record of
  // the first stage follows, of the request's battle type.
  Answer("JoinActivity", [this](const __RPC_Game_JoinActivity_ARG_int32_id_int32_stageId_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_ACTIVITY, arg.info(), 0);
  });
  Answer("Towerchallange", [this](const __RPC_Game_Towerchallange_ARG_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_QIBAOTOWER, arg.info(), 0);
  });
  Answer(
      "WhosSwardMaster",
      [this](
          const __RPC_Game_WhosSwardMaster_ARG_int32_myRanking_int64_uuid_int32_ranking_FightUnitInfoMsg_info_int32_t__&
              arg) { return AcceptFight(BT_PVP, arg.info(), arg.ranking()); });
  Answer("Revenge", [this](const __RPC_Game_Revenge_ARG_int64_uuid_int32_index_FightUnitInfoMsg_info__& arg) {
    return AcceptFight(BT_PVP, arg.info(), 0);
  });
  Answer("KillWorldBoss",
         [this](const __RPC_Game_KillWorldBoss_ARG_int32_id_FightUnitInfoMsg_info_int32_money_int32_t__& arg) {
           return AcceptFight(BT_BOSS, arg.info(), 0);
         });
  Answer("Sweep", [this](const __RPC_Game_Sweep_ARG_uint32_dungeonId_uint32_stageId_int32_stageGroup__& arg) {
    return m_world.Sweep(arg.dungeonid(), arg.stageid());
  });
  Answer("GetFightFriendList", [this] { return m_world.FightFriendListReply(); });
  Answer("SendFriendRequestByUUID", [this](const __RPC_Game_SendFriendRequestByUUID_ARG_uint64_uuid__& arg) {
    return m_world.FriendRequest(arg.uuid());
  });
  Answer("UpdateActionPointsInfo", [this] { return m_world.ActionPointsReply(); });
  Answer("BuyActionPoints", [this] { return m_world.BuyActionPoints(); });
  Answer("GetDungeonInfo", [this] { return m_world.DungeonInfoReply(); });
  Answer("GetFormation", [this] { return m_world.FormationReply(); });
  Answer("SaveFormation", [this](const __RPC_Game_SaveFormation_ARG_FormationInfo_info__& arg) {
    return m_world.SaveFormation(arg.info());
  });
  Answer("GetBagInfo", [this] { return m_world.BagReply(); });
  Answer("GetAllPetsInfo", [this] { return m_world.PetListReply(); });
  Answer("GetExDatas", [this](const __RPC_Game_GetExDatas_ARG_StringArray_keys__& arg) {
    return m_world.ExDataReply(std::vector<std::string>(arg.keys().items().begin(), arg.keys().items().end()));
  });
  Answer("GetExData",
         [this](const __RPC_Game_GetExData_ARG_string_key__& arg) { return m_world.ExDataReply({arg.key()}); });
  Answer("GetEquipmentList", [this] { return m_world.EquipmentReply(); });
  Answer("GetTodayQuonTask", [this] { return m_world.TaskListReply(); });
  Answer("GetActivityInfo", [this] { return m_world.ActivityInfoReply(); });
  Answer("GetUserAttr", [this](const __RPC_Game_GetUserAttr_ARG_Int32Array_attributeCodes__& arg) {
    return m_world.UserAttrReply(
        std::vector<std::int32_t>(arg.attributecodes().items().begin(), arg.attributecodes().items().end()));
  });
  Answer("GetOpenServeiceTime", [this]() -> int64_t { return m_world.openServiceTime; });
  Answer("RequestAchievementListFromType",
         [this](const __RPC_Game_RequestAchievementListFromType_ARG_uint32_placeholder__& arg) {
           return m_world.AchievementReply(arg.placeholder());
         });
  Answer("GetSignInInfo", [this] { return m_world.SignInReply(); });
  Answer("GetMonthSignInInfo", [this] { return m_world.MonthSignInReply(); });
  Answer("GetExtraAwardInfo", [this](const __RPC_Game_GetExtraAwardInfo_ARG_int32_eventType_StringArray_args__& arg) {
    return m_world.ExtraAwardInfo(arg.eventtype(),
                                  std::vector<std::string>(arg.args().items().begin(), arg.args().items().end()));
  });

  // The star-prize claim, from the dungeon list the fights keep.
  Answer("GetAllStarAward", [this](const __RPC_Game_GetAllStarAward_ARG_uint32_dungeonId_int32_index__& arg) {
    return m_world.ClaimStarPrize(arg.dungeonid(), arg.index());
  });

  OnOneWay("SetExData", [this](const __RPC_Game_SetExData_ARG_string_key_Int64Array_value__& arg) {
    SetExData(arg.key(), arg.value());
  });
  OnOneWay("LootMinions", [this](const __RPC_Game_LootMinions_ARG_uint32_dungeonId_uint32_stageId_uint32_money__& arg) {
    AppendRecord(m_oneWay,
                 "LootMinions " + std::to_string(arg.dungeonid()) + " " + std::to_string(arg.stageid()) + " " +
                     std::to_string(arg.money()),
                 m_limits);
  });
  OnOneWay("SaveLog", [this](const __RPC_Game_SaveLog_ARG_string_log__& arg) {
    AppendRecord(m_oneWay, "SaveLog " + arg.log(), m_limits);
  });
  OnOneWay("GetChat", [this] { AppendRecord(m_oneWay, "GetChat", m_limits); });
}

UserInfoMsg GameService::CreateNewCharacter(const std::string& name) {
  UserInfoMsg reply = m_world.UserInfoReply();
  LoginService* login = dynamic_cast<LoginService*>(this);
  if (!login || login->GetLoggedIn().empty()) {
    reply.set_error(ERR_NOT_LOGIN);
  } else if (login->HasCharacter()) {
    reply.set_error(ERR_CHAR_EXIST);
  } else if (name.empty()) {
    reply.set_error(ERR_INVALID_MESSAGE);
  } else if (name.size() > m_limits.maxAccountFieldBytes) {
    reply.set_error(ERR_NAME_TOO_LONG);
  } else {
    login->CharacterCreated();
    m_world.user.mutable_heroinfo()->set_name(name);
    reply = m_world.UserInfoReply();
  }
  return reply;
}

ErrorCodes GameService::FightRequest(std::uint32_t dungeonId, std::uint32_t stageId, std::int32_t stageGroup,
                                     const FightUnitInfoMsg& info) {
  if (!m_world.HasStage(dungeonId, stageId)) return ERR_STAGE_ID_NOT_EXIST;
  for (const FightUnitInfo& unit : info.info()) {
    if (!OnPlayersSide(unit.position())) return ERR_FIGHT_POS_ERROR;
  }
  BattleMsg battle = m_world.Battle(dungeonId, stageId, info, stageGroup);
  m_world.Settle(stageId, stageGroup, battle);
  PushAtEndOfPass(battle);
  return ERR_OK;
}

ErrorCodes GameService::AcceptFight(BattleType type, const FightUnitInfoMsg& info, std::int32_t ranking) {
  for (const FightUnitInfo& unit : info.info()) {
    if (!OnPlayersSide(unit.position())) return ERR_FIGHT_POS_ERROR;
  }
  BattleMsg battle = m_world.Battle(FixtureWorld::kDungeonId, FixtureWorld::kWonStage, info);
  battle.set_type(type);
  battle.clear_upgradeduserinfo();
  if (type == BT_PVP) {
    // A won challenge: the opponent's rank becomes the player's.
    battle.set_result(BR_BATTLE_WIN);
    battle.set_newranking(static_cast<std::uint32_t>(std::max(ranking, 0)));
  } else if (type == BT_BOSS) {
    battle.set_result(BR_BATTLE_LOSE);  // the boss outlives one fight
  }
  PushAtEndOfPass(battle);
  return ERR_OK;
}

void GameService::PushAtEndOfPass(const BattleMsg& battle) {
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
  if (!proxy || m_world.battlePushDelay < 0) return;
  // The reply goes out when the answer returns; the record follows it at
  // the end of the pass (or after the world's delay), unless the
  // connection's proxy is gone by then.
  std::weak_ptr<int> alive = m_alive;
  auto push = [this, alive, battle] {
    if (alive.lock()) FightResult(battle);
  };
  if (m_world.battlePushDelay > 0) {
    const auto delay = std::chrono::milliseconds(static_cast<std::int64_t>(m_world.battlePushDelay * 1000));
    proxy->GetManager().RegisterTimedEvent(delay, push, "battle push");
    return;
  }
  proxy->GetManager().RegisterEndTickCallback(push);
}

// A list beyond the limits (too long, under too long a key, or a new key
// when the world holds the most it may) is not kept.
void GameService::SetExData(const std::string& key, const Int64Array& value) {
  const bool known = m_world.exData.count(key) != 0;
  if (key.size() <= m_limits.maxExDataKeyBytes &&
      static_cast<std::size_t>(value.items_size()) <= m_limits.maxExDataValues &&
      (known || m_world.exData.size() < m_limits.maxExDataKeys)) {
    m_world.exData[key] = std::vector<std::int64_t>(value.items().begin(), value.items().end());
  }
  AppendRecord(m_oneWay, "SetExData " + key, m_limits);
}
