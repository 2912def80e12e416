#include "GameService.h"

#include "NetworkManager.h"
#include "ProxyBase.h"

using namespace DataContract;

namespace {

// Battle positions 0 to 11; the player's side holds the even ones.
bool OnPlayersSide(std::uint32_t position) { return position < 12 && position % 2 == 0; }

}  // namespace

GameService::GameService(FixtureWorld& world, const ServerLimits& limits) : m_world(world), m_limits(limits) {}

GameService::~GameService() = default;

void GameService::PushBattle(std::uint32_t dungeonId, std::uint32_t stageId) {
    FightResult(m_world.Battle(dungeonId, stageId, FightUnitInfoMsg()));
}

UserInfoMsg GameService::GetUserInfo(const int32_t&) { return m_world.UserInfoReply(); }

int64_t GameService::GetServerTime(const uint32_t&) {
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    return proxy ? proxy->GetManager().Now() / 1000000000 : 0;
}

FriendListMsg GameService::GetFriendList(const uint32_t&) { return m_world.FriendListReply(); }

FriendListMsg GameService::GetBlackList(const uint32_t&) { return m_world.BlackListReply(); }

ErrorCodes GameService::FightRequest(const uint32_t& dungeonId, const uint32_t& stageId, const int32_t&,
                                     const FightUnitInfoMsg& info) {
    if (!m_world.HasStage(dungeonId, stageId)) return ERR_STAGE_ID_NOT_EXIST;
    for (const FightUnitInfo& unit : info.info()) {
        if (!OnPlayersSide(unit.position())) return ERR_FIGHT_POS_ERROR;
    }
    ProxyBase* proxy = dynamic_cast<ProxyBase*>(this);
    if (!proxy) return ERR_OK;
    // The reply goes out when this returns; the record follows it at the end
    // of the pass, unless the connection's proxy is gone by then.
    std::weak_ptr<int> alive = m_alive;
    BattleMsg battle = m_world.Battle(dungeonId, stageId, info);
    proxy->GetManager().RegisterEndTickCallback([this, alive, battle] {
        if (alive.lock()) FightResult(battle);
    });
    return ERR_OK;
}

DungeonInfoMsg GameService::GetDungeonInfo(const uint32_t&) { return m_world.DungeonInfoReply(); }

FormationMsg GameService::GetFormation(const uint32_t&) { return m_world.FormationReply(); }

BagMsg GameService::GetBagInfo(const uint32_t&) { return m_world.BagReply(); }

PetListMsg GameService::GetAllPetsInfo(const int32_t&) { return m_world.PetListReply(); }

ExDataMsg GameService::GetExDatas(const StringArray& keys) {
    return m_world.ExDataReply(std::vector<std::string>(keys.items().begin(), keys.items().end()));
}

ExDataMsg GameService::GetExData(const std::string& key) { return m_world.ExDataReply({key}); }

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

EquipmentInfoMsg GameService::GetEquipmentList(const int32_t&) { return m_world.EquipmentReply(); }

TaskListMsg GameService::GetTodayQuonTask(const uint32_t&) { return m_world.TaskListReply(); }

ActivityInfoMsg GameService::GetActivityInfo(const int32_t&) { return m_world.ActivityInfoReply(); }

ErrorCodes GameService::GetExtraAwardInfo(const int32_t& eventType, const StringArray& args) {
    return m_world.ExtraAwardInfo(eventType, std::vector<std::string>(args.items().begin(), args.items().end()));
}

void GameService::LootMinions(const uint32_t& dungeonId, const uint32_t& stageId, const uint32_t& money) {
    AppendRecord(m_oneWay,
                 "LootMinions " + std::to_string(dungeonId) + " " + std::to_string(stageId) + " " +
                     std::to_string(money),
                 m_limits);
}

void GameService::SaveLog(const std::string& log) { AppendRecord(m_oneWay, "SaveLog " + log, m_limits); }

void GameService::GetChat(const int32_t&) { AppendRecord(m_oneWay, "GetChat", m_limits); }
