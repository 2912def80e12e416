// The loopback server's "Game" service: the calls of the main road answered
// from a FixtureWorld (user info, or ERR_CHAR_NOT_EXIST for an account the
// Login accounts hold without a character, character creation, server time, extra data, friends,
// friend requests, blacklist, the daily action-point gifts, the arena's enemies and their storehouse, dungeons,
// formation, bag, pets, equipment, today's tasks, the activities, the extra-award check, the hub's entry calls
// (attributes, open-service time, achievements, daily and monthly sign-in), the rename after a server merge
// (FixtureWorld::Rename), and the six fight requests, whose battle record follows as the FightResult push), the one-way
// calls recorded as they arrive, and every other call left to the
// responder's well-formed defaults. Pushes go out through the responder
// (Push, FightResult, UpdateValue, NotifyKickOff); PushBattle sends the
// fixture's battle record.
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
#include "GameResponder.h"
#include "ServerLimits.h"

class GameService : public GameResponder {
public:
  // SetExData adds to the world and one-way calls are recorded within the
  // limits.
  explicit GameService(FixtureWorld& world, const ServerLimits& limits = ServerLimits());
  ~GameService() override;

  GameService(const GameService&) = delete;
  GameService& operator=(const GameService&) = delete;

  // The one-way calls received on this connection, in order: "SaveLog
  // <line>", "SetExData <key>", "LootMinions <dungeon> <stage> <money>",
  // "GetChat". Kept in memory for tests, the newest limits.maxRecords;
  // never logged.
  const std::vector<std::string>& OneWayCalls() const { return m_oneWay; }

  // Sends the FightResult push with the fixture's won battle on the stage.
  void PushBattle(std::uint32_t dungeonId, std::uint32_t stageId);

private:
  // The fixture's answers, filed with the responder: the account's own
  // here, each area's in GameService<Area>.cpp.
  void FileAnswers();
  void FileBattleAnswers();
  void FileCampaignAnswers();
  void FilePetAnswers();
  void FileItemAnswers();
  void FileLotteryAndShopAnswers();
  void FileSocialAnswers();
  void FileActivityAnswers();
  // ERR_STAGE_ID_NOT_EXIST for a stage the world lacks, ERR_FIGHT_POS_ERROR
  // for a fighter off the player's side; on ERR_OK the battle record goes
  // out as FightResult at the end of the same pass, after the reply, and
  // the world settles it for `stageGroup` (the group the client chose).
  DataContract::ErrorCodes FightRequest(std::uint32_t dungeonId, std::uint32_t stageId, std::int32_t stageGroup,
                                        const DataContract::FightUnitInfoMsg& info);
  // For the account logged in on this connection (LoginService, another
  // base of the proxy): ERR_CHAR_EXIST when it has its character, else the
  // character is made (the fixture's hero, named `name`) and the user info
  // answered.
  DataContract::UserInfoMsg CreateNewCharacter(const std::string& name);
  // The arena, revenge, activity, tower and world-boss requests:
  // ERR_FIGHT_POS_ERROR for a fighter off the player's side; on ERR_OK the
  // first stage's won record, of `type`, goes out as FightResult at the
  // end of the pass (PvP: won, NewRanking = `ranking`; world boss: lost).
  DataContract::ErrorCodes AcceptFight(DataContract::BattleType type, const DataContract::FightUnitInfoMsg& info,
                                       std::int32_t ranking);
  // The record as FightResult at the end of the pass, later or never, by
  // the world's battlePushDelay.
  void PushAtEndOfPass(const DataContract::BattleMsg& battle);
  // A list beyond the limits is not kept.
  void SetExData(const std::string& key, const DataContract::Int64Array& value);

  FixtureWorld& m_world;
  ServerLimits m_limits;
  std::vector<std::string> m_oneWay;
  // Expires with the service; a push queued for the end of the pass checks it.
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
