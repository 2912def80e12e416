/*
 * Answers Game calls from a shared FixtureWorld by filing lambdas with the responder at
 * construction; they run later, as requests arrive. Login state is read from the LoginService base
 * of the same proxy object, reached by dynamic_cast. An accepted fight builds its record first,
 * returns ERR_OK as the reply, and leaves the record to a queued FightResult push. One-way calls
 * end as lines in m_oneWay, bounded by the limits.
 */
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
  // Runs before the proxy's constructor calls Init, so the answers wait in the responder until
  // then. The casts to sibling bases stay inside the lambdas because the whole proxy does not
  // exist yet at this point.
  FileAnswers();
}

GameService::~GameService() = default;

void GameService::PushBattle(std::uint32_t dungeonId, std::uint32_t stageId) {
  // Sent at once with no fighters supplied; unlike FightRequest, nothing is settled in the world.
  FightResult(m_world.Battle(dungeonId, stageId, FightUnitInfoMsg()));
}

void GameService::FileAnswers() {
  Answer("GetUserInfo", [this] {
    UserInfoMsg reply = m_world.UserInfoReply();
    const LoginService* login = dynamic_cast<const LoginService*>(this);
    // Only the error code changes; the rest of the user info still goes out. With no login on the
    // connection the reply stays as the world gives it.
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
    // Whole seconds from nanoseconds, the remainder dropped: 2999999999 gives 2.
    return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
  });
  Answer("GetExDatas", [this](const __RPC_Game_GetExDatas_ARG_StringArray_keys__& arg) {
    return m_world.ExDataReply(std::vector<std::string>(arg.keys().items().begin(), arg.keys().items().end()));
  });
  Answer("GetExData",
         [this](const __RPC_Game_GetExData_ARG_string_key__& arg) { return m_world.ExDataReply({arg.key()}); });
  Answer("GetUserAttr", [this](const __RPC_Game_GetUserAttr_ARG_Int32Array_attributeCodes__& arg) {
    return m_world.UserAttrReply(
        std::vector<std::int32_t>(arg.attributecodes().items().begin(), arg.attributecodes().items().end()));
  });
  Answer("GetOpenServeiceTime", [this]() -> int64_t { return m_world.openServiceTime; });

  OnOneWay("SetExData", [this](const __RPC_Game_SetExData_ARG_string_key_Int64Array_value__& arg) {
    SetExData(arg.key(), arg.value());
  });
  OnOneWay("SaveLog", [this](const __RPC_Game_SaveLog_ARG_string_log__& arg) {
    AppendRecord(m_oneWay, "SaveLog " + arg.log(), m_limits);
  });
  OnOneWay("GetChat", [this] { AppendRecord(m_oneWay, "GetChat", m_limits); });
  FileBattleAnswers();
  FileCampaignAnswers();
  FilePetAnswers();
  FileItemAnswers();
  FileShopAnswers();
  FileSocialAnswers();
  FileActivityAnswers();
}

UserInfoMsg GameService::CreateNewCharacter(const std::string& name) {
  // The refusals below keep this full record and change only its error.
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
    // Built again because the first copy was taken before the name changed.
    reply = m_world.UserInfoReply();
  }
  return reply;
}

ErrorCodes GameService::FightRequest(std::uint32_t dungeonId, std::uint32_t stageId, std::int32_t stageGroup,
                                     const FightUnitInfoMsg& info) {
  // Both checks come before the battle is made, so a refused request settles and pushes nothing.
  // Position 4 passes, 5 and 12 are refused, and an empty fighter list passes.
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
  // The requested type does not choose the stage, and the world is not settled for these fights.
  BattleMsg battle = m_world.Battle(FixtureWorld::kDungeonId, FixtureWorld::kWonStage, info);
  battle.set_type(type);
  battle.clear_upgradeduserinfo();
  if (type == BT_PVP) {
    // A won challenge: the opponent's rank becomes the player's.
    battle.set_result(BR_BATTLE_WIN);
    // Clamped before the cast: a ranking of -1 gives 0, not 4294967295.
    battle.set_newranking(static_cast<std::uint32_t>(std::max(ranking, 0)));
  } else if (type == BT_BOSS) {
    battle.set_result(BR_BATTLE_LOSE);  // the boss outlives one fight
  }
  PushAtEndOfPass(battle);
  return ERR_OK;
}

void GameService::PushAtEndOfPass(const BattleMsg& battle) {
  ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
  // A negative delay means the reply goes out with no record after it.
  if (!proxy || m_world.battlePushDelay < 0) return;
  // The reply goes out when the answer returns; the record follows it at
  // the end of the pass (or after the world's delay), unless the
  // connection's proxy is gone by then.
  std::weak_ptr<int> alive = m_alive;
  // The record is captured by value, since the caller's local battle is gone when this runs.
  auto push = [this, alive, battle] {
    // The weak pointer must be tested before this is touched; the queued function can outlive the
    // service.
    if (alive.lock()) FightResult(battle);
  };
  if (m_world.battlePushDelay > 0) {
    // The delay is in seconds: 2 becomes 2000 ms.
    const auto delay = std::chrono::milliseconds(static_cast<std::int64_t>(m_world.battlePushDelay * 1000));
    proxy->GetManager().RegisterTimedEvent(delay, push, "battle push");
    return;
  }
  proxy->GetManager().RegisterEndTickCallback(push);
}

// A list beyond the limits (too long, under too long a key, or a new key
// when the world holds the most it may) is not kept.
void GameService::SetExData(const std::string& key, const Int64Array& value) {
  // A known key may be replaced even when the world is full. With a limit of 3 and three keys
  // held, a new list for one of them is kept but a fourth key is not.
  const bool known = m_world.exData.count(key) != 0;
  if (key.size() <= m_limits.maxExDataKeyBytes &&
      static_cast<std::size_t>(value.items_size()) <= m_limits.maxExDataValues &&
      (known || m_world.exData.size() < m_limits.maxExDataKeys)) {
    m_world.exData[key] = std::vector<std::int64_t>(value.items().begin(), value.items().end());
  }
  // The call is recorded whether or not its list was kept.
  AppendRecord(m_oneWay, "SetExData " + key, m_limits);
}
