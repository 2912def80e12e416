// The loopback server's "Game" service: the calls of the main road answered
// from a FixtureWorld (user info, server time, extra data, friends and
// blacklist, dungeons, formation, bag, pets, equipment, today's tasks, the
// activities, the extra-award check, and the fight
// request, whose battle record follows as the FightResult push), the one-way
// calls recorded as they arrive, and every other call left to GameDefaults'
// well-formed defaults. The push senders (FightResult, UpdateValue,
// NotifyKickOff ...) are the provider's own; PushBattle sends the fixture's
// battle record.
//
// One base of a server proxy class that also derives from ProxyBase, one per
// connected peer; the proxy's constructor calls Init from its body. The
// world is shared by the server's connections and must outlive them.
// Everything runs on the thread that calls the server manager's Run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FixtureWorld.h"
#include "GameDefaults.h"
#include "ServerLimits.h"

class GameService : public GameDefaults {
public:
    // SetExData adds to the world and one-way calls are recorded within the
    // limits.
    explicit GameService(FixtureWorld& world, const ServerLimits& limits = ServerLimits());
    ~GameService() override;

    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    // The provider's Init: files the "Game" dispatcher with this object's
    // ProxyBase.
    using GameQuonServiceProvider::Init;

    // The one-way calls received on this connection, in order: "SaveLog
    // <line>", "SetExData <key>", "LootMinions <dungeon> <stage> <money>",
    // "GetChat". Kept in memory for tests, the newest limits.maxRecords;
    // never logged.
    const std::vector<std::string>& OneWayCalls() const { return m_oneWay; }

    // Sends the FightResult push with the fixture's won battle on the stage.
    void PushBattle(std::uint32_t dungeonId, std::uint32_t stageId);

    ::DataContract::UserInfoMsg GetUserInfo(const int32_t& placeholder) override;
    // Seconds since 1970 on the server manager's clock.
    int64_t GetServerTime(const uint32_t& placeholder) override;
    ::DataContract::FriendListMsg GetFriendList(const uint32_t& placeholder) override;
    ::DataContract::FriendListMsg GetBlackList(const uint32_t& placeholder) override;
    // ERR_STAGE_ID_NOT_EXIST for a stage the world lacks, ERR_FIGHT_POS_ERROR
    // for a fighter off the player's side; on ERR_OK the battle record goes
    // out as FightResult at the end of the same pass, after the reply.
    ::DataContract::ErrorCodes FightRequest(const uint32_t& dungeonId, const uint32_t& stageId,
                                            const int32_t& stageGroup,
                                            const ::DataContract::FightUnitInfoMsg& info) override;
    ::DataContract::DungeonInfoMsg GetDungeonInfo(const uint32_t& placeholder) override;
    ::DataContract::FormationMsg GetFormation(const uint32_t& placeholders) override;
    ::DataContract::BagMsg GetBagInfo(const uint32_t& typemask) override;
    ::DataContract::PetListMsg GetAllPetsInfo(const int32_t& placeholder) override;
    ::DataContract::ExDataMsg GetExDatas(const ::DataContract::StringArray& keys) override;
    ::DataContract::ExDataMsg GetExData(const std::string& key) override;
    void SetExData(const std::string& key, const ::DataContract::Int64Array& value) override;
    ::DataContract::EquipmentInfoMsg GetEquipmentList(const int32_t& placeholder) override;
    ::DataContract::TaskListMsg GetTodayQuonTask(const uint32_t& placeholder) override;
    ::DataContract::ActivityInfoMsg GetActivityInfo(const int32_t& placeholder) override;
    ::DataContract::ErrorCodes GetExtraAwardInfo(const int32_t& eventType,
                                                 const ::DataContract::StringArray& args) override;
    void LootMinions(const uint32_t& dungeonId, const uint32_t& stageId, const uint32_t& money) override;
    void SaveLog(const std::string& log) override;
    void GetChat(const int32_t& placeholder) override;

private:
    FixtureWorld& m_world;
    ServerLimits m_limits;
    std::vector<std::string> m_oneWay;
    // Expires with the service; a push queued for the end of the pass checks it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
