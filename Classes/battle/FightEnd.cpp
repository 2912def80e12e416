/*
 * Decides what follows a finished battle, works out the numbers its end screens show, and asks the
 * server for the next fight. The requests share one pattern: the reply says just whether the fight
 * was accepted, and on acceptance the time-out is armed and a handler is left in the proxy's
 * `m_FightResult` for the record that comes separately. The flag `m_bFightSettled` ties the two
 * together, since once it is set no time-out is armed and a fight-again record is ignored.
 * Refusals handled here lift the blocking layer before the error is shown, so the player can tap
 * again.
 */
#include "FightEnd.h"

#include <cstdlib>

#include "AreaLinks.h"
#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigTexts.h"
#include "FightLoadingLayer.h"
#include "GameTables.h"
#include "Global.h"
#include "HintBox.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetTick.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "Sound.h"
#include "SplitFields.h"
#include "director/Director.h"

using DataContract::BattleResult;
using DataContract::BattleType;

namespace fightend {

namespace {

constexpr int kFlightSpeedConfig = 1016;
constexpr int kMaxFlyingTreasure = 9;
constexpr int kExperience = 3;
constexpr int kSpiritStones = 7;

void removeBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }

// Skips a fight that is already settled: if the record overtook the reply, a time-out armed now
// would wait for something that has already come.
void armTimeOut() {
  Global* global = Global::sharedGlobal();
  if (!global->m_bFightSettled && global->m_pNetTick) global->m_pNetTick->regfightRequestTick();
}

}  // namespace

// Any result other than the two wins counts as a failure. A stage win looks at the type for the
// boss alone, so BR_STAGE_WIN with BT_RECORD gives kStageWin, not kReplayEnd.
Branch endBranch(BattleResult result, BattleType type) {
  if (result == DataContract::BR_BATTLE_WIN) {
    switch (type) {
      case DataContract::BT_PVP: return Branch::kArenaVictory;
      case DataContract::BT_RECORD: return Branch::kReplayEnd;
      default: return Branch::kNextWave;  // normal, boss, tower, activity
    }
  }
  if (result == DataContract::BR_STAGE_WIN) return type == DataContract::BT_BOSS ? Branch::kBossWin : Branch::kStageWin;
  switch (type) {
    case DataContract::BT_QIBAOTOWER: return Branch::kFailTower;
    case DataContract::BT_PVP:
    case DataContract::BT_RECORD: return Branch::kFailPvP;
    case DataContract::BT_BOSS: return Branch::kFailBoss;
    default: return Branch::kFailNormal;  // normal, activity
  }
}

// The count is clamped to 0 to 3, so -1 gives an empty list and 5 gives three stars. The
// placements run from left to right.
std::vector<StarPlacement> winStarPlacements(int stars) {
  switch (stars <= 0 ? 0 : stars >= 3 ? 3 : stars) {
    case 1: return {{engine::Point(-2.5f, -105), 1.0f, 0}};
    case 2: return {{engine::Point(-42, -111), 0.9f, -8}, {engine::Point(42, -111), 0.9f, 8}};
    case 3:
      return {{engine::Point(-73, -115.5f), 0.8f, -15},
              {engine::Point(-2.5f, -105), 1.0f, 0},
              {engine::Point(71.5f, -115.5f), 0.8f, 15}};
    default: return {};
  }
}

// More stars shorten the wait: none gives 1.68 s, one 1.28 s, three 0.48 s.
float winEndWait(int stars) { return 1.2f + (1.2f - static_cast<float>(stars)) * 0.4f; }

// Keeps the stage's order. Experience is passed over before the limit is checked, so it takes up
// none of the nine places.
std::vector<DataContract::KeyCountPair> flyingTreasure(const DataContract::StageCompleteInfo& stage) {
  std::vector<DataContract::KeyCountPair> out;
  for (const auto& entry : stage.treasure()) {
    if (entry.objectid() == kExperience) continue;
    // Checked before the push, so the list stops at exactly nine.
    if (static_cast<int>(out.size()) == kMaxFlyingTreasure) break;
    out.push_back(entry);
  }
  return out;
}

// With a configured speed of 800, a distance of 400 takes 0.5 s. Text that is not a number reads
// as 0 and gives a flight time of 0 instead of a division by zero.
float treasureFlightTime(float distance) {
  const float speed = static_cast<float>(std::atof(GameTables::current().configText(kFlightSpeedConfig).c_str()));
  return speed > 0 ? distance / speed : 0;
}

// Changes the record in place and reports the same stage's gold to the server. It must run once
// per record, as a second call adds the gold again.
void applyMinionGold(DataContract::BattleMsg& record, int minionGold) {
  DataContract::Award& award = *record.mutable_stageinfo()->mutable_award();
  // The sign is checked before the cast: -5 as an unsigned 32-bit number would add 4294967291.
  award.set_money(award.money() + static_cast<uint32_t>(minionGold > 0 ? minionGold : 0));
  // Asked first because the mutable accessors would create the user info in a record that came
  // without it.
  if (record.has_upgradeduserinfo()) {
    auto* attributes = record.mutable_upgradeduserinfo()->mutable_heroinfo()->mutable_attributes();
    for (auto& a : *attributes)
      if (a.key() == DataContract::Gold) a.set_value(a.value() + static_cast<float>(minionGold));
  }
  Global* global = Global::sharedGlobal();
  if (MyServerProxy* proxy = global->m_pServerProxy.get())
    proxy->LootMinions(static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId),
                       static_cast<uint32_t>(minionGold > 0 ? minionGold : 0));
}

// Both returns carry the stones won, but without ranking they are also added to the player's items
// here, and the result of the fight is not looked at.
ArenaRoute routeArenaResult(const DataContract::BattleMsg& record) {
  ArenaRoute route;
  for (const auto& item : record.stageinfo().award().items())
    if (item.objectid() == kSpiritStones) route.robbed = static_cast<int>(item.count());
  CGamePlay* play = CGamePlay::getInstance();
  if (play->m_bPvpWithoutRanking) {
    changeItemCount(kSpiritStones, route.robbed);
    route.kind = ArenaRoute::kArena;
    return route;
  }
  route.kind = ArenaRoute::kResult;
  // A lost fight leaves `won` and both rankings at the route's defaults and the player's ranking
  // untouched.
  if (record.result() != DataContract::BR_BATTLE_WIN) return route;
  route.won = 1;
  // Read before the player's ranking is overwritten below; the other way round, old and new would
  // be the same.
  route.oldRanking = static_cast<int>(play->m_userInfo.heroinfo().ranking());
  route.newRanking = static_cast<int>(record.newranking());
  play->m_userInfo.mutable_heroinfo()->set_ranking(record.newranking());
  return route;
}

// The config holds at least four fields split by ';', of which the second is not used. With
// "1000;0;5;300", damage of 3500 gives 3 x 5 = 15, and damage of 100000 gives 500, capped at 300.
// A result of -1 means the config cannot be used.
int worldBossRealTimeAward(const std::string& config, uint32_t damage) {
  const std::vector<std::string> parts = SplitFields(config, ';');
  if (parts.size() < 4) return -1;
  const long p1 = std::atol(parts[0].c_str());
  const long p3 = std::atol(parts[2].c_str());
  const long p4 = std::atol(parts[3].c_str());
  // A zero divisor in the table gives no award rather than a crash.
  if (p1 <= 0) return -1;
  // Divides first on purpose of whole steps: damage short of the next full p1 adds nothing.
  const long award = static_cast<long>(damage) / p1 * p3;
  return static_cast<int>(award < p4 ? award : p4);
}

// Both arrays need six entries; the compiler does not check this, since the parameters are plain
// pointers.
DataContract::FightUnitInfoMsg ownUnits(Character* const slots[6], const int unitTypes[6]) {
  DataContract::FightUnitInfoMsg units;
  units.set_error(DataContract::ERR_OK);
  for (int s = 0; s < 6; ++s) {
    Character* figure = slots[s];
    if (!figure) continue;
    DataContract::FightUnitInfo* unit = units.add_info();
    // A negative type, as a slot may carry, is sent as 0.
    unit->set_type(static_cast<DataContract::UnitType>(unitTypes[s] < 0 ? 0 : unitTypes[s]));
    unit->set_id(figure->m_creatureInfo.id());
    // Own slots map to the even battle positions 0 to 10. The slot index counts, not the number of
    // units added, so figures in slots 0 and 3 go out as 0 and 6 and the gap is kept.
    unit->set_position(static_cast<uint32_t>(2 * s));
    unit->set_typeid_(figure->m_creatureInfo.avatarid());
    unit->set_maxhp(0);
  }
  return units;
}

// Returns once the request is sent; `onRecord` runs later, when the record arrives. Without a
// proxy nothing is sent and `onRecord` is not called.
void requestNextWave(const DataContract::FightUnitInfoMsg& units,
                     std::function<void(const DataContract::BattleMsg&)> onRecord) {
  Global* global = Global::sharedGlobal();
  MyServerProxy* proxy = global->m_pServerProxy.get();
  if (!proxy) return;
  const int activity = areaLinks().activityType();
  // Activities 9 and 10 go through JoinActivity instead of the dungeon request.
  if (activity != 9 && activity != 10) {
    proxy->FightRequest(static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId),
                        global->m_nCurStageGroup, units,
                        [onRecord](const DataContract::ErrorCodes& code) {
                          // Checked here: a refusal also lifts the blocker.
                          if (code != DataContract::ERR_OK) {
                            removeBlocker();
                            HintBox::show(errorString(code, true), false, false);
                            return;
                          }
                          armTimeOut();
                          // The proxy is fetched again because it may have gone between the
                          // request and its reply. `onRecord` is captured by value, since the
                          // caller's copy does not live that long.
                          if (MyServerProxy* p = Global::serverProxy()) p->m_FightResult = onRecord;
                        },
                        {});
    return;
  }
  proxy->JoinActivity(
      areaLinks().activityIndex(), global->m_nCurStageId, units,
      checkedReply([onRecord](const DataContract::ErrorCodes&) {
        armTimeOut();
        MyServerProxy* p = Global::serverProxy();
        if (!p) return;
        // Refreshes the player's two diamond counts, object 2 into Diamond and 5 into
        // BindedDiamond. The answers come on their own, so the record may arrive before them.
        p->GetObjectCount(
            2, [](const int32_t& n) { CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Diamond, n); }, {});
        p->GetObjectCount(
            5, [](const int32_t& n) { CGamePlay::getInstance()->setuseInfoAttribute(DataContract::BindedDiamond, n); },
            {});
        p->m_FightResult = onRecord;
      }),
      {});
}

// Puts up the blocker itself, so each way out without a fight has to lift it again. A missing
// proxy lifts it but calls neither callback; on acceptance it stays up.
void requestBossRound(int bossId, const DataContract::FightUnitInfoMsg& units, int money,
                      std::function<void()> onRefused, std::function<void(const DataContract::BattleMsg&)> onRecord) {
  BlockingLayerHelper::addTemporaryBlockingLayer();
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) {
    removeBlocker();
    return;
  }
  proxy->KillWorldBoss(bossId, units, money, 0,
                       [onRefused, onRecord](const DataContract::ErrorCodes& code) {
                         if (code != DataContract::ERR_OK) {
                           // The blocker would keep the panel shown again
                           // from taking any tap.
                           removeBlocker();
                           HintBox::show(errorString(code, false), false, false);
                           if (onRefused) onRefused();
                           return;
                         }
                         armTimeOut();
                         if (MyServerProxy* p = Global::serverProxy()) p->m_FightResult = onRecord;
                       },
                       {});
}

void requestFightAgain(const DataContract::FightUnitInfoMsg& units) {
  Global* global = Global::sharedGlobal();
  // Stays up through the scene change; onFightAgainRecord lifts it once the record is in, whether
  // that succeeded or failed.
  BlockingLayerHelper::addTemporaryBlockingLayer();
  MyServerProxy* proxy = global->m_pServerProxy.get();
  if (!proxy) {
    removeBlocker();
    return;
  }
  proxy->FightRequest(static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId),
                      global->m_nCurStageGroup, units,
                      [](const DataContract::ErrorCodes& code) {
                        // Checked here: a refusal also lifts the blocker.
                        if (code != DataContract::ERR_OK) {
                          removeBlocker();
                          HintBox::show(errorString(code, true), false, false);
                          return;
                        }
                        armTimeOut();
                        // The own figures leave the battle layer with their actions kept.
                        for (int s = 0; s < 6; ++s) {
                          auto* figure = dynamic_cast<Character*>(Global::sharedGlobal()->m_pFighters[s]);
                          if (!figure) continue;
                          // The animation and the figure are taken off separately. This has to
                          // come before replaceScene, so that neither is still in the old scene's
                          // tree when it goes.
                          if (SpineAnimation* animation = figure->GetSpineAnimation())
                            animation->removeFromParentAndCleanup(false);
                          figure->removeFromParentAndCleanup(false);
                        }
                        // Emptied so that the finished battle cannot be taken for the new one
                        // while loading; the record's handler fills it again.
                        CGamePlay::getInstance()->m_currentBattle.Clear();
                        engine::Scene* loading = navigator().scene(ScreenId::FightLoading);
                        engine::Director::sharedDirector()->replaceScene(loading);
                        playSoundEffect(5);
                        // The record may come after the loading scene has gone, so the callback
                        // holds a handle, which then yields null, rather than a bare pointer.
                        engine::NodeHandle<engine::Scene> handle(loading);
                        if (MyServerProxy* p = Global::serverProxy())
                          p->m_FightResult = [handle](const DataContract::BattleMsg& record) {
                            onFightAgainRecord(handle, record);
                          };
                      },
                      {});
}

void onFightAgainRecord(const engine::NodeHandle<engine::Scene>& loading, const DataContract::BattleMsg& record) {
  Global* global = Global::sharedGlobal();
  // The first outcome counts: a second record, or one that comes after the fight was settled
  // elsewhere, changes nothing.
  if (global->m_bFightSettled) return;
  // Set before the error check, so a failed record settles the fight too.
  global->m_bFightSettled = true;
  removeBlocker();
  // Checked here: a failed record also tells the loading scene it failed.
  if (record.error() != DataContract::ERR_OK) {
    HintBox::show(errorString(record.error(), true), false, false);
    if (engine::Scene* scene = loading.get())
      if (auto* layer = dynamic_cast<FightLoadingLayer*>(scene->getChildByTag(FightLoadingLayer::kTag)))
        layer->loadFailed = true;
    return;
  }
  // Keeps the play count as it stood when the record came; without stage info the earlier value
  // stays.
  if (const DataContract::StageInfo* stage = findStageInfo())
    global->m_nStageStateBefore = static_cast<int>(stage->totalplayed());
  CGamePlay* play = CGamePlay::getInstance();
  play->m_currentBattle.CopyFrom(record);
  // Raised after the copy and not on failure, so a new number means that the new record is already
  // in place.
  ++play->m_nBattleSeq;
}

}  // namespace fightend
