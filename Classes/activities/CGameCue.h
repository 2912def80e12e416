// The red-dot cue manager: the pending cues that features push by cue type
// (types 0 to 5 per sub-id, 6 to 537 per type), the counts that the marks
// of leaf and aggregate cue types show (an aggregate sums its children as
// GameCueTable relates them), the marks drawn on buttons, and the redraw of
// the menu panel's and the hub's cue buttons after a change.
//
// The game's manager is the process-wide GetSingletonPtr, installed as the
// core's cue service (GameCues.h) by install(); it reads Global's cue table
// and kept menu panel and lives to the end of the process (logout does not
// empty it). A test builds its own over a fixture table. Game thread only.
//
// The per-feature pollers (CGameCuePollers.cpp) decide one leaf cue each:
// from data the client holds, or from a Game call whose reply handler
// captures the manager (it lives for the process) and never shows an error.
// Their only state is the lottery timers, timed events of Global's network
// manager.
//
// The chat button's two marks (the private line's red prompt, the world
// line's bubble) follow the social area's chat flags; the button is the
// running hub's, else the social screen's, as the core's hub and social
// services find them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataContract2.pb.h"

#include "GameCues.h"
#include "GuideTables.h"

class CGameCue : public CueService {
public:
  // The leaf cue types that have a meaning of their own.
  enum CueFirstOrderType {
    kCueNone = 0,
    kCueDungeonStars = 1,  // sub-id: dungeon id
    kCueExchange4 = 3,     // sub-id: the entry's place in exchange list 4
    kCueExchange5 = 4,
    kCueExchange6 = 5,
    kCuePeachFeast = 501,
    kCueMail = 502,
    kCueFriendRequests = 503,
    kCueDailyTasks = 504,
    kCuePvPAchievement = 506,
    kCueAchievements = 508,
    kCueLottery0 = 509,
    kCueLottery1 = 510,
    kCueLottery2 = 511,
    kCueMonthlySignIn = 514,
    kCueLevelPrize = 515,
    kCueDailySignIn = 516,
    kCueTower = 517,
    kCueLootEvent = 518,
    kCuePickingEvent = 519,
    kCueWorldBoss = 520,
    kCueInvitation = 521,
    kCueGrowthFund = 522,
    kCueExtraAward = 523,
    kCueLineupEquipment = 524,
    kCueMysteriousShop = 525,
    kCueArenaRanking = 526,
    kCueSlotMachine = 527,
    kCueSingleCharge = 528,
    kCueAccCharge = 529,
    kCueAccConsume = 530,
    kCueTimedPet = 531,
    kCueLoveTreeWater = 532,
    kCueLoveTreeGift = 533,
    kCueFriendPresents = 534,
    kCueExploreFull = 535,
    kCueGemCompose = 536,
    kCueArenaPoints = 537,
  };
  // Relation kinds of GameCueTable, with the aggregate types each feeds.
  static constexpr int kRelationKinds[] = {2, 3, 4, 99};
  static constexpr int kMaxParents = 5;

  // One pending cue: its type, the parents its row names, its count.
  struct OrderCue {
    int type = 0;
    int parents[kMaxParents] = {};
    int count = 0;
  };

  // What the manager reads of the game; a test supplies its own.
  struct Sources {
    std::function<const tables::GameCueTable*()> table;  // null: no table loaded
    std::function<engine::Node*()> menuPanel;            // the kept menu panel, or null
  };

  // Global's cue table and kept menu panel.
  static Sources gameSources();

  explicit CGameCue(Sources sources);
  static CGameCue* GetSingletonPtr();
  // Makes the singleton the core's cue service.
  static void install();

  // Types 0 to 537: the ones push, delete and clear accept.
  static bool CheckDirectType(int type);

  void PushCue(bool refresh, int type, int count, int subId, bool replace) override;
  void DeleteCue(bool refresh, int type, int count, int subId) override;
  void ClearCue(bool refresh, int type) override;
  int CensusCueNum(int type, int subId) override;
  int CensusSpecialFirstCueNum(int type, int subId);
  int CensusFirstCueNum(int type);
  // Aggregates 1001-1016 (kind 2), 2001-2004 (kind 3), 3001 (kind 4).
  int CensusSecondCueNum(int type);
  int CensusThirdCueNum(int type);
  int CensusFourthCueNum(int type);
  // 9001 (kind 99): stops at the first positive sum.
  int CensusMaxCueNum(int type);

  void RefreshCueUI(engine::Node* node, int type, int anchor, int subId, float scale) override;
  // Redraws the button of `type` and, first, of every ancestor.
  void RefreshBuildMenu(int type);
  void RefreshBuildMenu() override;
  void GameCueInit() override;
  void pushPrivateChatCue() override;
  void clearPrivateChatCue() override;
  engine::Point getGameCueNumberOffset(int count) const override;

  // The stored count of a leaf (of one sub-id for types 0 to 5), without
  // the activity opening levels CensusCueNum applies; -1 when none is kept.
  int pendingCount(int type, int subId = -1) const;

  // -- the pollers, each deciding its leaf cue (see CGameCuePollers.cpp)
  void InitPushInit();
  void PushAllStarCue();
  void CheckFightResult(int dungeonId) override;
  void PushAllPvPCue();
  void PushAllAchCue(bool refresh) override;
  void PushAllShopExchangeCue();
  void PushAllLotteryCue(bool refresh) override;
  void PushLotteryCue(int type, bool refresh);
  void PushInviteCue() override;
  void PushPeachCue();
  void PushLevelPrizeCue(bool refresh) override;
  void PushQiBaoTaCue();
  void pushAllTaskCue();
  void pushGameShopCue();
  void pushHuangMeiGuaiCue();
  void pushRenShenGuoCue();
  void pushYaoyaole() override;
  void pushBag();
  void PushWonderful();
  void PushLimitPet();
  void PushCueFromServer(bool refresh) override;
  void PushLoveTreeGift() override;
  void PushLoveTreeWater();
  void PushGrowFund();
  void PushFriendPvePoint();
  void PushBumpintoBogy();
  // Re-arms the lottery timer of cue `type` (509 to 511) for `seconds`
  // (none for 0 or less); when it fires it runs PushLotteryCue(type, true).
  void setTimerPetEvent(int type, int64_t seconds);
  // The timer's name for a lottery cue type.
  static std::string lotteryTimerName(int type);

  // The children of `parent` in relation kind `kind`, in table order.
  const std::vector<int>& children(int kind, int parent) const;

private:
  const tables::GameCueTableRecord* row(int type);
  int sumChildren(int kind, int type, bool stopAtPositive);
  void refreshBuildMenu(int type, std::set<int>& path);
  // The chat button the marks go on: the running hub's, else the social
  // screen's; null for neither.
  static engine::Node* chatCueButton();
  void indexRelations();
  // The weekday events' shared rule: ActivityTable row `row`, cue `type`.
  void pushWeekdayEventCue(int row, int type);
  // The reply of GetNextFreeDrawTime for lotteries `first` to `last` (0 to 2).
  void applyFreeDrawTimes(const DataContract::NextFreeDrawTimeMsg& reply, int first, int last, bool refresh);

  Sources m_sources;
  std::map<int, std::map<int, OrderCue>> m_subCues;            // types 0 to 5: type -> sub-id -> cue
  std::map<int, OrderCue> m_typeCues;                          // types 6 to 537
  std::map<int, std::map<int, std::vector<int>>> m_relations;  // kind -> parent -> children
  // The aggregates being summed, so that a loop in the table ends.
  std::set<int> m_counting;
  // Types already logged for a missing row or a loop, each logged once.
  std::set<int> m_loggedMissing;
  std::set<int> m_loggedLoop;
  bool m_bInited = false;
};

// The offset of a count label of `count` on its mark: (0, -1), or with
// configuration 1051 (a leading character, then ten ';'-separated numbers)
// the number of the count's first decimal digit as x.
engine::Point getGameCueNumberOffset(int count);
