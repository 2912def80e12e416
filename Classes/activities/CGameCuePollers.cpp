// The cue pollers of CGameCue: one leaf cue each, decided from the data the
// client holds or from one Game call. A reply handler captures the manager,
// which lives for the process, and shows no error: a failed poll leaves its
// cue as it was unless the poller says otherwise. Polls overlap freely; the
// replies apply in arrival order.
#include "CGameCue.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "AchievementData.h"
#include "ActivityScreens.h"
#include "ActivityViews.h"
#include "CGamePlay.h"
#include "EatPeachLayer.h"
#include "GameTables.h"
#include "GemRules.h"
#include "Global.h"
#include "HubService.h"
#include "MyServerProxy.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "ShopExchange.h"
#include "SocialService.h"
#include "base/UserDefault.h"

namespace {

// Configuration rows holding the level a poll needs.
constexpr int kConfigTaskLevel = 4026;
// Compared as a signed number, unlike rows 4026 and 9201, so a value of zero or less shuts out no
// hero whose level is zero or more.
constexpr int kConfigPvPLevel = 4028;
constexpr int kConfigSlotMachineLevel = 3218;
constexpr int kConfigLotteryLevel = 9201;
// The love tree's gift ids: the lower half is the husband's, the upper the
// wife's.
constexpr int kConfigLoveTreeGifts = 7201;
// ActivityTable rows: the two weekday events, the slot machine (its draws a
// day) and the exploration (the level it needs, the points that fill it).
constexpr int kRowLootEvent = 1000;
constexpr int kRowPickingEvent = 1001;
constexpr int kRowSlotMachine = 1005;
constexpr int kRowExplore = 1009;
// The PvP achievement polled for the arena cue.
constexpr uint32_t kPvPAchievement = 60001;
// The exchange list of the mysterious shop.
constexpr int kMysteriousShopExchange = 101;
// The lotteries' free draws: three, cue types 509 + index.
constexpr int kLotteries = 3;
// The VIP bonus of failed tower challenges allowed.
constexpr int kVipTowerRetries = 22;
// The love tree's watering needs this item.
constexpr int kWateringItem = 8102;
// The cue of arena ranking entries in the server's cue list.
constexpr int kServerCueArena = 21;
// Dungeons with all-star awards.
constexpr int kFirstStarDungeon = 1;
// Inclusive: dungeon 999 is examined, 1000 is not.
constexpr int kLastStarDungeon = 999;
// Level prizes examined for a claim.
constexpr int kLevelPrizeRows = 16;
// A task-list request asks for every kind (all 32 bits).
constexpr uint32_t kAllTaskKinds = 0xFFFFFFFFu;
// The mysterious shop's refresh timer (shared with the shop screen by name).
constexpr const char* kMysteriousShopTimer = "SteriousEvent";
// The exchange lists whose affordable entries are cues 3 to 5.
constexpr int kCueExchangeLists[] = {4, 5, 6};

// May be null. Callers test the result before they send, and without a proxy the cue stays as the
// lines before the request left it.
MyServerProxy* server() { return Global::serverProxy(); }

// Read afresh from the kept user info on each call, so a reply handler that calls it sees the hero
// as he is when the reply arrives, not as he was when the request went out.
const DataContract::CreatureBaseInfo& hero() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }

int heroLevel() { return static_cast<int>(hero().level()); }

// Text that does not begin with a number reads as 0, which as a needed level shuts nobody out.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

// Rows 4026 and 9201 are compared unsigned: a negative value needs no level.
bool belowUnsignedLevel(int id) { return static_cast<unsigned>(heroLevel()) < static_cast<unsigned>(configInt(id)); }

// Counted in seconds: differences from it are handed to setTimerPetEvent as a number of seconds.
int64_t serverNow() { return Global::sharedGlobal()->m_nServerTime; }

// Reads one numeric parameter of an activity row, from ActiveDataF when fromF is set and otherwise
// from ActiveData. A null row gives 0, so callers may pass a lookup result unchecked; index must
// be a valid place in the chosen array.
int activityParam(const tables::ActivityTableRecord* row, bool fromF, int index) {
  if (!row) return 0;
  const auto& entries = fromF ? row->ActiveDataF : row->ActiveData;
  return std::atoi(entries[static_cast<size_t>(index)].param.c_str());
}

// An award waits on the dungeon: a reached star award not yet taken.
bool starAwardWaiting(int dungeonId) {
  int stages = 0, threeStar = 0, sum = 0, max = 0;
  // Starts as true so that a dungeon for which the call below sets nothing counts as having no
  // award waiting. The other four results are needed only to make the call.
  bool taken = true;
  getAllStarInfoEx(dungeonId, stages, threeStar, sum, max, taken);
  return !taken;
}

// Progress must equal the goal and the group must still be open: 3 of 3 in an unfinished group can
// be claimed, 2 of 3 cannot, and neither can 3 of 3 once the group is finished.
bool claimable(const DataContract::AchTraceItem& item) {
  return item.achrate() == item.achreachnum() && !item.groupfinished();
}

}  // namespace

// Types 0 to 5 are looked up by type and then by sub-id, so the default sub-id -1 finds only an
// entry stored under -1; other types ignore the sub-id. The lookups use find, so asking never
// creates an entry, and -1 stays distinct from a cue kept with count 0.
int CGameCue::pendingCount(int type, int subId) const {
  if (type >= 0 && type <= 5) {
    auto found = m_subCues.find(type);
    if (found == m_subCues.end()) return -1;
    auto sub = found->second.find(subId);
    return sub == found->second.end() ? -1 : sub->second.count;
  }
  auto found = m_typeCues.find(type);
  return found == m_typeCues.end() ? -1 : found->second.count;
}

// Type 509 gives "setTimerPetEvent509". One name per type lets a lottery's timer be cleared or
// replaced while the other two keep running.
std::string CGameCue::lotteryTimerName(int type) { return "setTimerPetEvent" + std::to_string(type); }

// Runs the pollers one after another without waiting for replies. Some settle their cue at once
// from client data, the others send a request and settle it in the reply handler.
void CGameCue::InitPushInit() {
  PushAllStarCue();
  PushAllPvPCue();
  PushAllAchCue(false);
  PushAllShopExchangeCue();
  PushAllLotteryCue(false);
  PushInviteCue();
  PushPeachCue();
  PushLevelPrizeCue(false);
  PushQiBaoTaCue();
  pushAllTaskCue();
  pushGameShopCue();
  pushHuangMeiGuaiCue();
  pushRenShenGuoCue();
  pushYaoyaole();
  pushBag();
  PushWonderful();
  PushLimitPet();
  PushCueFromServer(false);
  PushLoveTreeGift();
  PushLoveTreeWater();
  PushGrowFund();
  // One full redraw for cues that were changed silently on the spot, such as the star cues,
  // instead of one redraw per cue.
  RefreshBuildMenu();
  PushFriendPvePoint();
  PushBumpintoBogy();
}

// Goes through the cached dungeon list and only adds cues; CheckFightResult is the one that also
// removes them. The dungeon id serves as the sub-id, so each dungeon has an entry of its own.
void CGameCue::PushAllStarCue() {
  for (const auto& dungeon : dezi::dungeonInfoCache.info.info()) {
    const int id = static_cast<int>(dungeon.id());
    if (id < kFirstStarDungeon || id > kLastStarDungeon) continue;
    if (starAwardWaiting(id)) PushCue(false, kCueDungeonStars, 1, id, true);
  }
}

// Decides one dungeon in both directions and asks for a redraw: a waiting award pushes its entry,
// no waiting award deletes it. Other dungeons' entries are not touched.
void CGameCue::CheckFightResult(int dungeonId) {
  recordScreenCall("CGameCue::CheckFightResult " + std::to_string(dungeonId));
  if (dungeonId < kFirstStarDungeon || dungeonId > kLastStarDungeon) return;
  if (starAwardWaiting(dungeonId))
    PushCue(true, kCueDungeonStars, 1, dungeonId, true);
  else
    DeleteCue(true, kCueDungeonStars, 1, dungeonId);
}

// Handles two cues: the achievement cue, which waits for the server, and the arena points cue,
// which the client's own data settles at once.
void CGameCue::PushAllPvPCue() {
  // Below the needed level both cues are taken away and nothing is asked of the server.
  if (heroLevel() < configInt(kConfigPvPLevel)) {
    ClearCue(false, kCuePvPAchievement);
    ClearCue(false, kCueArenaPoints);
    return;
  }
  const int points = CGamePlay::getInstance()->getuseInfoAttribute(DataContract::PvpPoint);
  // Points are required for both cues: without them no achievement request is sent either.
  if (points <= 0) return;
  if (MyServerProxy* proxy = server())
    proxy->GetAchievmentProgress(kPvPAchievement,
                                 [this](const DataContract::AchievementTraceList& reply) {
                                   // A reply without a trace tells nothing.
                                   if (reply.error() != DataContract::ERR_OK || reply.achlist_size() == 0) return;
                                   // Only the first trace counts, and the test is the reverse of
                                   // claimable: the cue shows while the goal is still open.
                                   // Progress 3 of 10 pushes it, 10 of 10 does not.
                                   const DataContract::AchTraceItem& first = reply.achlist(0);
                                   if (first.achrate() < first.achreachnum())
                                     PushCue(false, kCuePvPAchievement, 1, -1, true);
                                 },
                                 {});
  // The points themselves are the count, so 7 points push a count of 7. This does not depend on
  // the achievement reply.
  PushCue(false, kCueArenaPoints, points, -1, true);
}

// The achievements cue is only cleared here, never pushed; the number of finished achievements
// goes to the hub's tip instead. The clear is silent, and the optional redraw at the end covers
// the button and its ancestors in one go.
void CGameCue::PushAllAchCue(bool refresh) {
  ClearCue(false, kCueAchievements);
  hubService().showAchievementTip(CAchievementData::GetSingletonPtr()->AchFinishNumByType(ach::kTypeRewardItem));
  if (refresh) RefreshBuildMenu(kCueAchievements);
}

void CGameCue::PushAllShopExchangeCue() {
  // This poller pushes nothing itself; the work for lists 4, 5 and 6 is left to the shop's
  // calculation, one list at a time.
  for (int list : kCueExchangeLists) calculateShopExchangeAvailable(list);
}

// Entry i of the reply belongs to lottery i and so to cue type 509 + i. With the server time at
// 1000 and the times 900, 1600 and 1000, types 509 and 511 are pushed, while 510 is cleared and
// gets a 600 second timer.
void CGameCue::applyFreeDrawTimes(const DataContract::NextFreeDrawTimeMsg& reply, int first, int last, bool refresh) {
  if (reply.error() != DataContract::ERR_OK) return;
  const int64_t now = serverNow();
  // Also bounded by the reply's length, so a lottery for which no time came keeps its cue and its
  // timer.
  for (int i = first; i <= last && i < reply.time_size(); ++i) {
    const int type = kCueLottery0 + i;
    const int64_t next = reply.time(i);
    // A time equal to now already counts as free.
    if (next <= now) {
      PushCue(refresh, type, 1, -1, true);
    } else {
      // The difference is above zero in this branch, so a timer is really armed. When it fires,
      // PushLotteryCue asks the server again instead of trusting the time computed here.
      setTimerPetEvent(type, next - now);
      ClearCue(refresh, type);
    }
  }
}

void CGameCue::PushAllLotteryCue(bool refresh) {
  if (belowUnsignedLevel(kConfigLotteryLevel)) {
    // Asks for a redraw whatever the caller passed in refresh, as the single-lottery poller does
    // below the level.
    for (int i = 0; i < kLotteries; ++i) ClearCue(true, kCueLottery0 + i);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->GetNextFreeDrawTime(0,
                               [this, refresh](const DataContract::NextFreeDrawTimeMsg& reply) {
                                 applyFreeDrawTimes(reply, 0, kLotteries - 1, refresh);
                               },
                               {});
}

// Polls one lottery, either directly or from its timer. Types outside 509 to 511 are dropped,
// which keeps the index computed in the reply handler within 0 to 2.
void CGameCue::PushLotteryCue(int type, bool refresh) {
  if (type < kCueLottery0 || type > kCueLottery2) return;
  if (belowUnsignedLevel(kConfigLotteryLevel)) {
    ClearCue(true, type);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->GetNextFreeDrawTime(static_cast<uint32_t>(type),
                               [this, type, refresh](const DataContract::NextFreeDrawTimeMsg& reply) {
                                 // The single reply is read at the lottery's own place, not at
                                 // entry 0: type 510 uses index 1 as both first and last, so the
                                 // other two cues stay untouched.
                                 const int index = type - kCueLottery0;
                                 applyFreeDrawTimes(reply, index, index, refresh);
                               },
                               {});
}

void CGameCue::setTimerPetEvent(int type, int64_t seconds) {
  NetworkManager& network = Global::sharedGlobal()->network();
  const std::string name = lotteryTimerName(type);
  // Cleared before the checks below, so that a call with 0 seconds cancels a waiting timer, and
  // before registering, so that re-arming does not leave the earlier timer under the same name.
  network.ClearTimedEvent(name);
  if (seconds <= 0 || type < kCueLottery0 || type > kCueLottery2) return;
  network.RegisterTimedEvent(
      std::chrono::seconds(seconds), [this, type] { PushLotteryCue(type, true); }, name);
}

void CGameCue::PushInviteCue() {
  // Until this stored flag is true the cue shows without asking the server. The flag is only read
  // here; from then on the server's invitation data decides.
  if (!engine::UserDefault::sharedUserDefault()->getBoolForKey("invateShowed", false)) {
    PushCue(false, kCueInvitation, 1, -1, true);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->GetInviteeInfo(0,
                          [this](const DataContract::InviteeInfoMsg& reply) {
                            // Cleared before the error check, so a failed reply removes this cue,
                            // whereas many of the other pollers keep theirs on an error.
                            ClearCue(false, kCueInvitation);
                            if (reply.error() != DataContract::ERR_OK) return;
                            // Must come before inviteGiftReady, which is asked of the same service
                            // and should judge by the data that has just arrived.
                            socialService().setInviteInfo(reply.invitee());
                            if (socialService().inviteGiftReady()) PushCue(false, kCueInvitation, 1, -1, true);
                          },
                          {});
}

void CGameCue::PushPeachCue() {
  if (MyServerProxy* proxy = server())
    proxy->GetPeachState(0,
                         [this](const DataContract::EatPeachStatus& reply) {
                           if (reply.error() != DataContract::ERR_OK) {
                             // An error takes the cue away here instead of leaving it.
                             ClearCue(false, kCuePeachFeast);
                             return;
                           }
                           eatPeachData* peach = eatPeachData::GetSingletonPtr();
                           // Stored first, so that the state tested on the next line follows from
                           // this reply.
                           peach->setEatTime(reply.peachstatus());
                           if (peach->getPeachStats() == 1) PushCue(false, kCuePeachFeast, 1, -1, true);
                         },
                         {});
}

// The refresh argument is ignored: the reply handler asks for a redraw in both outcomes.
void CGameCue::PushLevelPrizeCue(bool) {
  recordScreenCall("CGameCue::PushLevelPrizeCue");
  if (MyServerProxy* proxy = server())
    proxy->RequestAchievementListFromType(ach::kTypeLevelGift,
                                          [this](const DataContract::AchievementTraceList& reply) {
                                            if (reply.error() != DataContract::ERR_OK) return;
                                            // Replaces the whole kept achievement list with the
                                            // level gifts, so code that reads m_achievements
                                            // afterwards finds this list there.
                                            CGamePlay::getInstance()->m_achievements = reply;
                                            // A shorter reply sets the limit, a longer one is cut
                                            // at 16: with 20 rows, a claimable row at index 16 or
                                            // later does not raise the cue.
                                            const int rows = std::min(reply.achlist_size(), kLevelPrizeRows);
                                            for (int i = 0; i < rows; ++i)
                                              if (claimable(reply.achlist(i))) {
                                                PushCue(true, kCueLevelPrize, 1, -1, true);
                                                // The first claimable row is enough. Leaving here
                                                // also skips the clear after the loop, which would
                                                // undo the push.
                                                return;
                                              }
                                            ClearCue(true, kCueLevelPrize);
                                          },
                                          {});
}

void CGameCue::PushQiBaoTaCue() {
  if (MyServerProxy* proxy = server())
    proxy->GetTowerData(0,
                        [this](const DataContract::TowerDataMsg& reply) {
                          if (reply.error() != DataContract::ERR_OK) return;
                          // Stays 0 when there is no VIP table, no row for the hero's VIP level or
                          // no entry of the wanted type. Since a failure count of 0 is not below
                          // 0, the cue is then cleared.
                          int allowed = 0;
                          const auto& vip = GameTables::current().vip;
                          if (const tables::VipTableRecord* row =
                                  vip ? tables::FindRecord(*vip, static_cast<int>(hero().vip())) : nullptr)
                            for (const auto& entry : row->ModificationConfig)
                              if (entry.Type == kVipTowerRetries) {
                                allowed = entry.Value;
                                // The first entry of this type wins; later ones in the row are not
                                // added.
                                break;
                              }
                          // With 3 failures allowed, 2 failed challenges push the cue and 3 clear
                          // it.
                          if (reply.towerdata().challangefailnum() < allowed)
                            PushCue(false, kCueTower, 1, -1, true);
                          else
                            ClearCue(false, kCueTower);
                        },
                        {});
}

// Fills the kept task list and counts its finished tasks for the cue. Below the needed level it
// returns at once and changes neither.
void CGameCue::pushAllTaskCue() {
  if (belowUnsignedLevel(kConfigTaskLevel)) return;
  if (MyServerProxy* proxy = server())
    proxy->GetTodayQuonTask(kAllTaskKinds,
                            [this](const DataContract::TaskListMsg& reply) {
                              if (reply.error() != DataContract::ERR_OK) return;
                              std::vector<DataContract::TaskInfo>& tasks = CGamePlay::getInstance()->m_tasks;
                              tasks.clear();
                              // Once the completed count equals the maximum, the tasks in the
                              // reply are not kept: the list stays empty and the count below comes
                              // out as 0.
                              if (reply.completedtasks() != reply.maxtaskcount())
                                for (const DataContract::TaskInfo& task : reply.tasks()) tasks.push_back(task);
                              int done = 0;
                              for (const DataContract::TaskInfo& task : tasks)
                                if (task.count() >= task.maxcount()) ++done;
                              // Pushed even when it is 0, with replace set, instead of being
                              // cleared. Tasks at 3 of 3 and 1 of 5 give a count of 1.
                              PushCue(true, kCueDailyTasks, done, -1, true);
                            },
                            {});
}

// Does not raise the cue at once: the reply only tells how long the shop's current offer lasts,
// and the cue is pushed when that time has run out.
void CGameCue::pushGameShopCue() {
  if (MyServerProxy* proxy = server())
    proxy->ExchangeList(kMysteriousShopExchange,
                        [this](const DataContract::ExchangeItemListMsg& reply) {
                          if (reply.error() != DataContract::ERR_OK) return;
                          const int64_t rest = reply.resttime();
                          NetworkManager& network = Global::sharedGlobal()->network();
                          // The name is shared, so this also cancels a timer the shop screen has
                          // set; the cue's own timer takes its place.
                          network.ClearTimedEvent(kMysteriousShopTimer);
                          network.RegisterTimedEvent(
                              std::chrono::seconds(rest < 1 ? 1 : rest),
                              [this] {
                                // Pushed silently, because the full redraw on the next line
                                // follows at once.
                                PushCue(false, kCueMysteriousShop, 1, -1, false);
                                RefreshBuildMenu();
                              },
                              kMysteriousShopTimer);
                        },
                        {});
}

// On a day the row does not list, or without the row, the cue is cleared and no request is sent.
void CGameCue::pushWeekdayEventCue(int rowId, int type) {
  const tables::ActivityTableRecord* row = actview::activityRow(rowId);
  if (!row || !actview::weekdayListed(row->Days, actview::serverWeekday())) {
    ClearCue(true, type);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->ActivityData(rowId,
                        [this, type](const DataContract::ActivityDataMsg& reply) {
                          // An error or an empty list says nothing about the event, so the cue
                          // stays as it was.
                          if (reply.error() != DataContract::ERR_OK || reply.data1_size() == 0) return;
                          // The first entry's object id is used as the count itself: 2 pushes a
                          // count of 2, while 0 or less clears the cue.
                          const int first = reply.data1(0).objectid();
                          if (first > 0)
                            PushCue(true, type, first, -1, true);
                          else
                            ClearCue(true, type);
                        },
                        {});
}

void CGameCue::pushHuangMeiGuaiCue() { pushWeekdayEventCue(kRowLootEvent, kCueLootEvent); }

void CGameCue::pushRenShenGuoCue() { pushWeekdayEventCue(kRowPickingEvent, kCuePickingEvent); }

// The cue's count is the number of draws left today. A hero below the needed level loses the cue
// without a request.
void CGameCue::pushYaoyaole() {
  if (heroLevel() < configInt(kConfigSlotMachineLevel)) {
    ClearCue(true, kCueSlotMachine);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->GetShakeData(1,
                        [this](const DataContract::CShakeDataMsg& reply) {
                          if (reply.error() != DataContract::ERR_OK) return;
                          // Allowed draws less those already made: 5 allowed and 2 drawn leave 3.
                          // Without the activity row the allowance is 0, so nothing is left and
                          // the cue is cleared.
                          const int left =
                              activityParam(actview::activityRow(kRowSlotMachine), true, 0) - reply.drawnum();
                          if (left > 0)
                            PushCue(true, kCueSlotMachine, left, -1, true);
                          else
                            ClearCue(true, kCueSlotMachine);
                        },
                        {});
}

// Settled from the bag alone, without a request. The scan stops at the first item that can be
// composed, so the count is 1 however many there are; an empty bag clears the cue.
void CGameCue::pushBag() {
  for (const DataContract::ItemInfo& item : CGamePlay::getInstance()->m_bag.items())
    if (gemCanCompose(static_cast<int>(item.typeid_()))) {
      PushCue(true, kCueGemCompose, 1, -1, true);
      return;
    }
  ClearCue(true, kCueGemCompose);
}

// Polls the awards of all kept activities with one request and spreads the answers over three
// cues. They are cleared before asking, so without a proxy or after an error all three stay down.
void CGameCue::PushWonderful() {
  ClearCue(false, kCueAccCharge);
  ClearCue(false, kCueAccConsume);
  ClearCue(false, kCueSingleCharge);
  // Remembers which activity type each achievement id came from, because the handler needs the
  // type to choose the cue. It is captured by copy, since this local is gone when a later reply
  // arrives.
  std::map<int32_t, int> typeOf;
  DataContract::Int32Array ids;
  for (const DataContract::ActivityData& activity : WonderfulActivityLayer::s_ActivityInfo.items())
    for (const DataContract::ActivityAward& award : activity.award()) {
      typeOf[award.achid()] = activity.type();
      ids.add_items(award.achid());
    }
  MyServerProxy* proxy = server();
  if (!proxy) return;
  proxy->AchievmentsProgress(ids,
                             [this, typeOf](const DataContract::AchievementTraceList& reply) {
                               if (reply.error() != DataContract::ERR_OK) return;
                               for (const DataContract::AchTraceItem& item : reply.achlist()) {
                                 auto found = typeOf.find(static_cast<int32_t>(item.achid()));
                                 // Skips ids that were not asked for as well as awards that cannot
                                 // be claimed yet.
                                 if (found == typeOf.end() || !claimable(item)) continue;
                                 switch (found->second) {
                                   // One push per claimable award, without replace; this is why
                                   // the three cues have to be cleared beforehand.
                                   case DataContract::AccCharge: PushCue(false, kCueAccCharge, 1, -1, false); break;
                                   case DataContract::AccConsume: PushCue(false, kCueAccConsume, 1, -1, false); break;
                                   case DataContract::SingleCharge:
                                     PushCue(false, kCueSingleCharge, 1, -1, false);
                                     break;
                                   default: break;
                                 }
                               }
                             },
                             {});
}

void CGameCue::PushLimitPet() {
  // Outside the activity's time the cue goes and no request is sent.
  if (!WonderfulActivityLayer::timedPetActivityAvailable(serverNow())) {
    ClearCue(false, kCueTimedPet);
    return;
  }
  const DataContract::ActivityData* pet = WonderfulActivityLayer::getActivityDataByType(DataContract::TimeLimitedPet);
  if (!pet) return;
  if (MyServerProxy* proxy = server())
    proxy->ActiveGamblePetData(pet->id(),
                               [this](const DataContract::ActiveGamblePetMsg& reply) {
                                 if (reply.error() != DataContract::ERR_OK) return;
                                 // Only a value of exactly 0 raises the cue; any other value
                                 // clears it.
                                 if (reply.timefreegamble() != 0)
                                   ClearCue(false, kCueTimedPet);
                                 else
                                   PushCue(false, kCueTimedPet, 1, -1, true);
                               },
                               {});
}

// The argument is not used, and the push asks for no redraw. Of the server's list only entries
// with the arena key matter, and their count becomes the cue's count.
void CGameCue::PushCueFromServer(bool) {
  recordScreenCall("CGameCue::PushCueFromServer");
  if (MyServerProxy* proxy = server())
    proxy->GetGameCueList(0,
                          [this](const DataContract::ItemRecievedMsg& reply) {
                            if (reply.error() != DataContract::ERR_OK) return;
                            for (const DataContract::KeyCountPair& pair : reply.items())
                              if (pair.objectid() == kServerCueArena)
                                PushCue(false, kCueArenaRanking, static_cast<int>(pair.count()), -1, true);
                          },
                          {});
}

void CGameCue::PushLoveTreeGift() {
  recordScreenCall("CGameCue::PushLoveTreeGift");
  // Cleared before asking, so the cue comes back only through a good reply that holds a gift for
  // the hero's side.
  ClearCue(false, kCueLoveTreeGift);
  if (MyServerProxy* proxy = server())
    proxy->GetLoveTreeData(0,
                           [this](const DataContract::LoveTreeDataMsg& reply) {
                             if (reply.error() != DataContract::ERR_OK) return;
                             // Integer division marks the border: a value of 10 gives 5, so ids 0
                             // to 4 belong to the lower half and 5 and up to the upper half.
                             const int half = configInt(kConfigLoveTreeGifts) / 2;
                             // An odd avatar id is taken as female, an even one as male.
                             const bool female = hero().avatarid() % 2 != 0;
                             for (const DataContract::KeyValue& gift : reply.data().giftdata())
                               if (female ? gift.id() >= half : gift.id() < half) {
                                 PushCue(false, kCueLoveTreeGift, 1, -1, true);
                                 // One gift is enough, and the count stays 1 however many are
                                 // waiting.
                                 return;
                               }
                           },
                           {});
}

void CGameCue::PushLoveTreeWater() {
  if (MyServerProxy* proxy = server())
    proxy->IsNotWaterAsToday(0,
                             [this](const DataContract::Int32ValueMsg& reply) {
                               if (reply.error() != DataContract::ERR_OK) return;
                               // Both conditions must hold, and the item count is taken when the
                               // reply arrives. Without the item the cue is cleared even if the
                               // server's value is not 0.
                               if (reply.value() != 0 && getItemCount(kWateringItem) > 0)
                                 PushCue(false, kCueLoveTreeWater, 1, -1, true);
                               else
                                 ClearCue(false, kCueLoveTreeWater);
                             },
                             {});
}

void CGameCue::PushGrowFund() {
  if (MyServerProxy* proxy = server())
    proxy->RequestAchievementListFromType(ach::kTypeFund,
                                          [this](const DataContract::AchievementTraceList& reply) {
                                            if (reply.error() != DataContract::ERR_OK) return;
                                            // Cleared only after a good reply, so an error keeps
                                            // the earlier cue. It has to precede the loop, whose
                                            // pushes go out once per claimable item without
                                            // replace.
                                            ClearCue(false, kCueGrowthFund);
                                            for (const DataContract::AchTraceItem& item : reply.achlist())
                                              if (claimable(item)) PushCue(false, kCueGrowthFund, 1, -1, false);
                                          },
                                          {});
}

void CGameCue::PushFriendPvePoint() {
  Global* global = Global::sharedGlobal();
  global->resetNetMask(DataContract::MASK_FRIENDLIST);
  // The message passed to the callback is ignored; the friends are read from the social service's
  // list instead.
  global->GetCachedFriendList(0, [this](const DataContract::FriendListMsg&) {
    // The gifts the hero may still receive are the high half.
    if ((hero().presentinfo() >> 16) == 0) return;
    for (const DataContract::UserInfo& user : socialService().friendList().info())
      if ((user.heroinfo().presentinfo() >> 16) != 0) {
        PushCue(false, kCueFriendPresents, 1, -1, true);
        return;
      }
    ClearCue(false, kCueFriendPresents);
  });
}

void CGameCue::PushBumpintoBogy() {
  const tables::ActivityTableRecord* row = actview::activityRow(kRowExplore);
  // Parameter 0 of the row is the level needed, parameter 1 the points that make the exploration
  // full.
  if (heroLevel() < activityParam(row, false, 0)) {
    ClearCue(false, kCueExploreFull);
    return;
  }
  if (MyServerProxy* proxy = server())
    proxy->GetBumpintoBogyData(0,
                               [this](const DataContract::BumpintoBogyDataMsg& reply) {
                                 // The row is looked up again instead of being captured, so no
                                 // pointer into the tables is held while the request is under way.
                                 const int full = activityParam(actview::activityRow(kRowExplore), false, 1);
                                 // Reaching the mark exactly is enough: with 100 as the mark, 100
                                 // points push the cue and 99 clear it. An error counts as not
                                 // full and clears it too.
                                 if (reply.error() == DataContract::ERR_OK && reply.bumpintobogypoint() >= full)
                                   PushCue(false, kCueExploreFull, 1, -1, true);
                                 else
                                   ClearCue(false, kCueExploreFull);
                               },
                               {});
}
