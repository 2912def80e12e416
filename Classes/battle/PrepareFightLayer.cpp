/*
 * Runs the screen on which a player arranges six slots of fighters before a battle, and carries a
 * fight request from the button press to the stored battle record. The arrays m_units, m_fighters
 * and m_unitTypes describe the same lineup side by side, so a change to a slot has to update them
 * together. EnterFight or the arena path sends the request, onRequestReply handles a refusal or
 * brings in the loading scene, and onBattlePushed stores the record to be played. Both reply
 * handlers work without the layer, which may be gone when the record arrives.
 */
#include "PrepareFightLayer.h"

#include <cstdio>
#include <cstdlib>

#include "AreaLinks.h"
#include "BattleScreens.h"
#include "BlockingLayer.h"
#include "CGamePlay.h"
#include "CheckedRequest.h"
#include "ConfigTexts.h"
#include "Dialog.h"
#include "FightLoadingLayer.h"
#include "FightResultLayer.h"
#include "GameCallbacks.h"
#include "GameCues.h"
#include "GameTables.h"
#include "GuideDate.h"
#include "GameState.h"
#include "Global.h"
#include "HintBox.h"
#include "HumanInfoViews.h"
#include "MenuPanel.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "DictionaryText.h"
#include "TextFormat.h"
#include "NetCache.h"
#include "NetTick.h"
#include "NoticeLayer.h"
#include "ObjectRules.h"
#include "PrepareFightUnit.h"
#include "PvPResultLayer.h"
#include "RecordHelpers.h"
#include "ScreenCalls.h"
#include "Sound.h"
#include "StringUtil.h"
#include "ConfigurableNode.h"
#include "VisualEffects.h"
#include "VisualHelpers.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "sprite/Scale9Sprite.h"
#include "sprite/Sprite.h"
#include "text/Label.h"
#include "touch/Touch.h"
#include "touch/TouchDispatcher.h"
#include "views/TableView.h"

using DataContract::BattleType;
using DataContract::ErrorCodes;

// Static, so opening the screen again does not renew the reminder that onMenuFight spends.
int PrepareFightLayer::m_AllowRemindTimes = 1;
// Set once the server accepts a fight and read by onExit, which then keeps the state the fight
// still needs. onEnter clears it. Static, because onRequestReply sets it without a layer at hand.
bool PrepareFightLayer::m_bEnterFight = false;

namespace {

constexpr int kFriendLevelConfig = 5020;
constexpr int kRemindText = 7037;
constexpr int kNoOpponentText = 5044;
constexpr int kStonesChangedText = 7112;  // the opponent's stones changed: look again?
constexpr int kRanksMovedText = 5325;     // the arena's ranks changed: back to the arena?
constexpr int kAcceptedSound = 5;
// The guides this screen ends: the arena's at the challenge, the elite
// dungeon's once its fight is accepted (both then marked finished) and the
// friend fighter's at the fight button.
constexpr int kArenaGuide = 1005;
constexpr int kFriendFighterGuide = 1006;
// The friend fighter's guide starts here at this step, with its dialog.
constexpr int kFriendGuideFirstStep = 31;
// The tutorial's arrows at a choice list's check box point right.
const engine::Point kChoiceArrowDir(1, 0);
constexpr int kEliteDungeonGuide = 1015;
constexpr float kMargin = 10;
// Figures get the tags 100 to 105 in the slot panel, where the slots and their info views already
// use 0 to 5.
constexpr int kFigureTagBase = 100;
// The limit is exclusive and holds per axis: 14 points of travel still count as a tap, 15 do not.
constexpr float kTapDistance = 15;
constexpr int kRefreshPriceConfig = 4030;
constexpr int kLackGoldKind = 2;
constexpr int kRankText = 5034;     // "rank %d"
constexpr int kRevengeText = 5046;  // the revenge caption
constexpr int kTopRanks = 5000;     // beyond it the rank reads "5000+"
constexpr float kPlayerRowHeight = 125;
// The friend list sits above the refresh button's strip.
constexpr float kFriendListFoot = 55;
constexpr float kFriendListHead = 30;

engine::Director* director() { return engine::Director::sharedDirector(); }

// atoi reads the leading number and gives 0 for a text without one, so "120;100" reads as 120 and
// an empty entry as 0.
int configInt(int id) { return std::atoi(GameTables::current().configText(id).c_str()); }

void removeBlocker() { BlockingLayerHelper().removeTemporaryBlockingLayer(); }

void showErrorHint(int code) { HintBox::show(errorString(code, true), false, false); }

bool isPvE(PrepareFightLayer::RequestKind kind) {
  return kind == PrepareFightLayer::kFightRequest || kind == PrepareFightLayer::kJoinActivity ||
         kind == PrepareFightLayer::kTowerChallenge;
}

// Defined as the rest, so a new request kind counts as an arena fight until isPvE names it.
bool isPvP(PrepareFightLayer::RequestKind kind) { return !isPvE(kind); }

// A live reference into the cached user data: level and ranking change with it, so a value from
// before a fight has to be copied out.
const DataContract::CreatureBaseInfo& heroCard() { return CGamePlay::getInstance()->m_userInfo.heroinfo(); }

// Null when nothing is chosen (-1) or the index lies outside the list. The pointer leads into
// m_opponents and must not be kept across a rebuild of that list, as in refreshPVP.
DataContract::CreatureBaseInfo* chosenOpponentHero() {
  CGamePlay* play = CGamePlay::getInstance();
  const int chosen = play->m_nSelectedOpponent;
  if (chosen < 0 || chosen >= play->m_opponents.info_size()) return nullptr;
  return play->m_opponents.mutable_info(chosen)->mutable_heroinfo();
}

// Takes the figure and its animation off their parents, keeping their
// actions running.
void detach(Character* figure) {
  // putOnSlot adds the animation beside the figure, not under it, so both have to be taken off.
  // Removing the figure alone would leave its animation on the old screen.
  if (!figure) return;
  if (SpineAnimation* animation = figure->GetSpineAnimation()) animation->removeFromParentAndCleanup(false);
  figure->removeFromParentAndCleanup(false);
}

// The record of a figure as sendNewFormation reads it: the creature and its
// battle position.
void setFigurePosition(Character* figure, int position) {
  // The position is twice the slot index: a figure on slot 3 carries 6.
  if (figure) figure->m_creatureInfo.set_position(static_cast<uint32_t>(position));
}

// A lineup figure for a creature card: its avatar's figure, holding the
// card and idling; null when the avatar has no row.
Character* lineupFigure(const DataContract::CreatureBaseInfo& creature) {
  Character* figure = Character::create(static_cast<int>(creature.avatarid()));
  if (!figure) return nullptr;
  // The whole record is copied because buildUnitList and RemoveFigher later identify the figure by
  // the id in it.
  figure->m_creatureInfo.CopyFrom(creature);
  if (SpineAnimation* animation = figure->GetSpineAnimation()) animation->PlayAnimation("wait", true);
  return figure;
}

}  // namespace

// -- entries ------------------------------------------------------------

engine::Scene* PrepareFightLayer::scene(BattleType type, int revengeIndex) {
  Global* global = Global::sharedGlobal();
  engine::Scene* scene = engine::Scene::create();
  // Type and revenge index go in before init and well before onEnter, which chooses the buttons
  // and the half beside the slots by them.
  auto* layer = engine::createAutoreleasedWith<PrepareFightLayer>([&](PrepareFightLayer* l) {
    l->m_battleType = type;
    l->m_revengeIndex = revengeIndex;
    return l->init();
  });
  if (!scene || !layer) return nullptr;
  scene->addChild(layer, 0, kTag);
  global->m_nScreenId = kScreenId;
  global->m_nBattleType = type;
  NoticeLayer::AddTo(scene);
  return scene;
}

// Decides whether the player sees the preparation screen at all. It opens for a stage whose row
// has CanFightWithFriends at 1, once the hero has reached the configured level; otherwise the
// request goes out at once with an empty unit list.
void PrepareFightLayer::prepareBeforeFight(int type, int stageGroup, int revengeIndex) {
  Global* global = Global::sharedGlobal();
  CGamePlay* play = CGamePlay::getInstance();
  const DataContract::CreatureBaseInfo& hero = heroCard();
  // Plain copies, taken before the request goes out, so later changes to the user data do not
  // reach them.
  FightResultLayer::PLAYER_LEVEL_BEFORE_FIGHT = static_cast<int>(hero.level());
  FightResultLayer::PLAYER_EXP_BEFORE_FIGHT = play->getuseInfoAttribute(DataContract::Exp);
  FightResultLayer::PLAYER_GOLD_BEFORE_FIGHT = play->getuseInfoAttribute(DataContract::Gold);

  const auto* stage = findRow(GameTables::current().stages, global->m_nCurStageId);
  if (stage && stage->CanFightWithFriends == 1 && static_cast<int>(hero.level()) >= configInt(kFriendLevelConfig)) {
    engine::Scene* next = scene(static_cast<BattleType>(type), revengeIndex);
    if (!next) return;
    // Handed over before the scene is shown, since DoOnMenuFight later sends the stage group with
    // the request.
    if (auto* layer = dynamic_cast<PrepareFightLayer*>(next->getChildByTag(kTag))) layer->m_stageGroup = stageGroup;
    director()->replaceScene(next);
    return;
  }
  // Without the screen the server fights with the formation it keeps; the
  // hero's figure leaves whatever screen showed it, for the battle to place.
  if (Character* model = play->getHeroModel()) {
    detach(model);
    if (SpineAnimation* animation = model->GetSpineAnimation()) animation->PlayAnimation("wait", true);
  }
  DataContract::FightUnitInfoMsg none;
  none.set_error(DataContract::ERR_OK);
  EnterFight(static_cast<BattleType>(type), none, stageGroup);
}

// Sends the request that fits the battle type. The blocker goes up first and stays until a refusal
// in onRequestReply or the record in onBattlePushed takes it down, so a path that sends nothing
// has to remove it here.
void PrepareFightLayer::EnterFight(BattleType type, const DataContract::FightUnitInfoMsg& units, int stageGroup) {
  Global* global = Global::sharedGlobal();
  BlockingLayerHelper::addTemporaryBlockingLayer();
  MyServerProxy* proxy = global->m_pServerProxy.get();
  if (!proxy) {
    engine::logMessage("fight request of type %d without a game connection", static_cast<int>(type));
    removeBlocker();
    return;
  }
  switch (type) {
    case DataContract::BT_NORMAL:
      // The dungeon fight notes its stage group in Global as well; the activity and tower requests
      // carry none.
      global->m_nCurStageGroup = stageGroup;
      proxy->FightRequest(static_cast<uint32_t>(global->m_nCurDungeonId), static_cast<uint32_t>(global->m_nCurStageId),
                          stageGroup, units, [](const ErrorCodes& code) { onRequestReply(kFightRequest, code); }, {});
      break;
    case DataContract::BT_ACTIVITY:
      proxy->JoinActivity(areaLinks().activityIndex(), global->m_nCurStageId, units,
                          [](const ErrorCodes& code) { onRequestReply(kJoinActivity, code); }, {});
      break;
    case DataContract::BT_QIBAOTOWER:
      proxy->Towerchallange(units, [](const ErrorCodes& code) { onRequestReply(kTowerChallenge, code); }, {});
      break;
    // An arena type would end here too, because arena requests go out through enterFightPvP.
    default:
      engine::logMessage("no fight request for battle type %d", static_cast<int>(type));
      removeBlocker();
      break;
  }
}

// -- replies and the pushed record ------------------------------------------

void PrepareFightLayer::onRequestReply(RequestKind kind, ErrorCodes code) {
  // An accepted request is not yet a battle: it switches to the loading scene and installs the
  // handler for the record, which comes as a message of its own. A refusal lifts the blocker and
  // returns early, so none of the fight state below is touched.
  Global* global = Global::sharedGlobal();
  // Checked here: some refusals open a lack-of-resource screen, refresh the
  // tower or ask for a confirm instead of the hint.
  if (code != DataContract::ERR_OK) {
    // An id of -1 means that no guide is running. A refused dungeon fight ends a running one of
    // whatever kind, without marking it finished.
    if (kind == kFightRequest && areaLinks().guide()->getCurGuideId() != -1) areaLinks().guide()->GuideEnd();
    removeBlocker();
    if (isPvE(kind)) {
      if (code == DataContract::ERR_NOT_ENOUGH_ACTION_POINTS) {
        navigator().open(ScreenId::LackRes, ScreenArgs{3}.withFlag(true).withPosition(engine::Point(0, 0)));
      } else if (kind == kFightRequest && code == DataContract::ERR_PET_MAX_COUNT_EXCEED) {
        navigator().open(ScreenId::LackResDialog, ScreenArgs{100000}.withFlag(true));
      } else if (kind == kTowerChallenge && code == DataContract::ERR_NEED_UPDATE_TOWER_DATA) {
        areaLinks().refreshTower(director()->getRunningScene());
      } else {
        showErrorHint(code);
      }
    } else if (code == DataContract::ERR_ITEM_NOT_ENOUGH) {
      navigator().open(ScreenId::LackRes, ScreenArgs{6}.withFlag(true).withPosition(engine::Point(0, 0)));
    } else if (code == DataContract::ERR_RANKING_WRONG && (kind == kArenaChallenge || kind == kArenaPractise)) {
      // The confirm goes to the screen that sent the challenge.
      engine::Scene* running = director()->getRunningScene();
      // This static handler has no layer, so it looks for one in the running scene. If the player
      // has moved on to another screen, the plain hint takes the dialog's place.
      auto* screen = running ? dynamic_cast<PrepareFightLayer*>(running->getChildByTag(kTag)) : nullptr;
      const std::string text = global->dictionary ? global->dictionary(kRanksMovedText) : std::string();
      Dialog* dialog = screen ? Dialog::createWithParams(1, text.c_str(), screen,
                                                         menu_selector(PrepareFightLayer::onMenuPvPBackConfirm),
                                                         engine::Size(0, 0), nullptr, -1000)
                              : nullptr;
      if (dialog)
        running->addChild(dialog, 10000);
      else
        showErrorHint(code);
    } else {
      showErrorHint(code);
    }
    return;
  }

  // After joining an activity both diamond counts are fetched again. The answers go straight into
  // the user data and need no screen to be open.
  if (kind == kJoinActivity) {
    if (MyServerProxy* proxy = global->m_pServerProxy.get()) {
      proxy->GetObjectCount(
          2, [](const int32_t& n) { CGamePlay::getInstance()->setuseInfoAttribute(DataContract::Diamond, n); }, {});
      proxy->GetObjectCount(
          5, [](const int32_t& n) { CGamePlay::getInstance()->setuseInfoAttribute(DataContract::BindedDiamond, n); },
          {});
    }
  }
  // m_bPvpWithoutRanking ends up set for a revenge and a practice fight and cleared for a
  // challenge. The PvE requests leave it as it was.
  if (kind == kRevenge) CGamePlay::getInstance()->m_bPvpWithoutRanking = true;
  if (kind == kArenaChallenge || kind == kArenaPractise) {
    gameCues().ClearCue(true, 506);
    CGamePlay::getInstance()->m_bPvpWithoutRanking = kind == kArenaPractise;
  }
  // Registered while the fight is still open; once m_bFightSettled is set, onBattlePushed would
  // ignore a record anyway.
  if (!global->m_bFightSettled && global->m_pNetTick) global->m_pNetTick->regfightRequestTick();
  // Has to be set before the scene changes, because onExit reads it to tell a started fight from a
  // plain departure.
  m_bEnterFight = true;
  // Emptied so that the previous battle's record cannot pass for the new one while loading.
  CGamePlay::getInstance()->m_currentBattle.Clear();
  engine::Scene* loading = navigator().scene(ScreenId::FightLoading);
  director()->replaceScene(loading);
  playSoundEffect(kAcceptedSound);
  // The record handler keeps a handle instead of a pointer: the loading scene may be gone when the
  // record comes, and get() then gives null.
  engine::NodeHandle<engine::Scene> handle(loading);
  if (MyServerProxy* proxy = global->m_pServerProxy.get())
    proxy->m_FightResult = [kind, handle](const DataContract::BattleMsg& record) {
      onBattlePushed(kind, handle, record);
    };
  if (kind == kFightRequest) {
    GuideService* guide = areaLinks().guide();
    if (guide->getCurGuideType() == kEliteDungeonGuide) {
      guide->GuideEnd();
      guide->SetGuideFinish(kEliteDungeonGuide);
    }
  }
  // An arena fight is not started from a stage, so dungeon and stage are filled in here for the
  // battle to use. atoi takes the leading number of the text: "12;13" would give dungeon 12.
  if (isPvP(kind)) {
    const std::string dungeons = GameTables::current().configText(6313);
    global->m_nCurDungeonId = std::atoi(dungeons.c_str());
    global->m_nCurStageId = getRandomStage();
  }
}

// Takes the one record that settles the fight. Checking m_bFightSettled first means that a second
// push changes neither the stored battle nor the count of arena fights.
void PrepareFightLayer::onBattlePushed(RequestKind kind, const engine::NodeHandle<engine::Scene>& loading,
                                       const DataContract::BattleMsg& record) {
  Global* global = Global::sharedGlobal();
  if (global->m_bFightSettled) return;
  global->m_bFightSettled = true;
  removeBlocker();
  CGamePlay* play = CGamePlay::getInstance();
  const bool arena = kind == kArenaChallenge || kind == kArenaPractise;
  // Checked here: a failed record also tells the loading scene it failed.
  if (record.error() != DataContract::ERR_OK) {
    showErrorHint(record.error());
    // A loading scene that its guard already replaced is not touched.
    if (engine::Scene* scene = loading.get()) {
      if (auto* layer = dynamic_cast<FightLoadingLayer*>(scene->getChildByTag(FightLoadingLayer::kTag)))
        layer->loadFailed = true;
    }
  } else {
    if (isPvE(kind)) {
      // The play count is noted before the record is stored, so the value from before this fight
      // is still there afterwards.
      if (const DataContract::StageInfo* stage = findStageInfo())
        global->m_nStageStateBefore = static_cast<int>(stage->totalplayed());
    }
    play->m_currentBattle.CopyFrom(record);
    // Raised after the copy, so code that notices a new number also finds the new record.
    ++play->m_nBattleSeq;
    if (kind == kArenaChallenge) {
      const DataContract::CreatureBaseInfo* opponent = chosenOpponentHero();
      const int theirs = opponent ? static_cast<int>(opponent->ranking()) : 0;
      const int mine = static_cast<int>(heroCard().ranking());
      // A challenge far below the top ten is free.
      if (!(opponent && theirs <= 9 && mine - theirs > 3)) --play->m_nPvPCount;
    } else if (kind == kRevenge) {
      --play->m_nPvPCount;
    }
  }
  // Comes after the deduction, so the cue carries the new count. A failed record gets here as
  // well, with the count unchanged.
  if (arena) gameCues().PushCue(false, 537, play->m_nPvPCount, -1, true);
}

// -- arena --------------------------------------------------------------

void PrepareFightLayer::enterFightPvP(PvPType type) {
  // Without a connection nothing happens. A revenge is sent at once, a missing choice gives a
  // hint, and otherwise the opponent's storehouse is compared before DoEnterFightPVP sends the
  // fight.
  Global* global = Global::sharedGlobal();
  MyServerProxy* proxy = global->m_pServerProxy.get();
  if (!proxy) return;
  // An index other than -1 means a revenge: the opponent comes from Global's m_opponentInfo
  // instead of the opponents list, and the type plays no part.
  if (m_revengeIndex != -1) {
    BlockingLayerHelper::addTemporaryBlockingLayer();
    DataContract::FightUnitInfoMsg none;
    none.set_error(DataContract::ERR_OK);
    PvPResultLayer::m_ChallengedPlayer = global->m_opponentInfo;
    proxy->Revenge(static_cast<int64_t>(global->m_opponentInfo.heroinfo().id()), m_revengeIndex, none,
                   [](const ErrorCodes& code) { onRequestReply(kRevenge, code); }, {});
    return;
  }
  DataContract::CreatureBaseInfo* opponent = chosenOpponentHero();
  if (!opponent) {
    HintBox::show(kNoOpponentText, 0, false, false);
    return;
  }
  CGamePlay* play = CGamePlay::getInstance();
  // The index is in range here, because chosenOpponentHero has just returned an opponent for it.
  PvPResultLayer::m_ChallengedPlayer = play->m_opponents.info(play->m_nSelectedOpponent);
  // The server's storehouse of the opponent, asked by the low half of the
  // hero id: stones that changed since the list was fetched are confirmed
  // first.
  const auto low = static_cast<uint32_t>(opponent->id() & 0xffffffffu);
  checkedRequest(
      this, [&](auto reply) { proxy->GetPvPPointSH(low, reply, {}); },
      [type](PrepareFightLayer* self, const DataContract::PvPPointStorehouseMsg& reply) {
        // The answer comes some time after the press, so the selection and its range are checked
        // again instead of relying on the opponent found before the request.
        CGamePlay* p = CGamePlay::getInstance();
        const int chosen = p->m_nSelectedOpponent;
        const DataContract::UserInfo* cached =
            chosen >= 0 && chosen < p->m_opponents.info_size() ? &p->m_opponents.info(chosen) : nullptr;
        // A known and different robpoint is what stops the fight. A cached opponent without a
        // storehouse offers nothing to compare and goes straight on.
        if (cached && cached->has_pvpstorehouse() &&
            cached->pvpstorehouse().robpoint() != reply.pvppointsh().robpoint()) {
          engine::Scene* running = director()->getRunningScene();
          Dialog* dialog = running ? Dialog::createWithParams(1, dictionaryText(kStonesChangedText).c_str(), self,
                                                              menu_selector(PrepareFightLayer::onMenuStonesChanged),
                                                              engine::Size(0, 0), nullptr, -1000)
                                   : nullptr;
          if (dialog) running->addChild(dialog, 10000);
          // Returns even when no dialog could be made: once the stones differ, this press does not
          // start the fight.
          return;
        }
        self->DoEnterFightPVP(type);
      });
}

void PrepareFightLayer::onMenuStonesChanged(engine::Object*) { refreshPVP(); }

// Fetches the ranking again, rewrites the opponents and the selection, then opens a new
// preparation screen. Both have to be ready before replaceScene, since the new screen builds its
// buttons and its arena half from them.
void PrepareFightLayer::refreshPVP() {
  MyServerProxy* proxy = Global::sharedGlobal()->m_pServerProxy.get();
  if (!proxy) return;
  // An error is not shown: the screen stays as it was.
  proxy->GetRanking(0,
                    [](const DataContract::FriendListMsg& reply) {
                      if (reply.error() != DataContract::ERR_OK) return;
                      CGamePlay* play = CGamePlay::getInstance();
                      const DataContract::UserInfo* fresh = nullptr;
                      // A list of one with index 0 selected belongs to a screen opened on one
                      // particular opponent, who is now looked for by id in the fresh ranking.
                      if (play->m_opponents.info_size() == 1 && play->m_nSelectedOpponent == 0) {
                        const uint64_t id = play->m_opponents.info(0).heroinfo().id();
                        for (const DataContract::UserInfo& entry : reply.info())
                          if (entry.heroinfo().id() == id) fresh = &entry;
                      }
                      if (fresh) {
                        const DataContract::UserInfo kept = *fresh;
                        // The selection stays at 0, which is the same opponent again in the
                        // rebuilt list of one.
                        play->m_opponents.clear_info();
                        play->m_opponents.add_info()->CopyFrom(kept);
                      } else {
                        // Without such an opponent the new screen shows the choice list. Entries
                        // are taken from index 10 on, so a reply of 15 gives five opponents and a
                        // reply of 10 or fewer gives none.
                        play->m_nSelectedOpponent = -1;
                        play->m_opponents.clear_info();
                        for (int i = 10; i < reply.info_size(); ++i)
                          play->m_opponents.add_info()->CopyFrom(reply.info(i));
                      }
                      navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{DataContract::BT_PVP, -1});
                    },
                    {});
}

// Sends the arena fight after the storehouse check. The opponent is looked up again because the
// list may have changed during that round trip; without one nothing is sent and no blocker goes
// up.
void PrepareFightLayer::DoEnterFightPVP(PvPType type) {
  Global* global = Global::sharedGlobal();
  MyServerProxy* proxy = global->m_pServerProxy.get();
  DataContract::CreatureBaseInfo* opponent = chosenOpponentHero();
  if (!proxy || !opponent) return;
  BlockingLayerHelper::addTemporaryBlockingLayer();
  DataContract::FightUnitInfoMsg none;
  none.set_error(DataContract::ERR_OK);
  const RequestKind kind = type == kChallenge ? kArenaChallenge : kArenaPractise;
  // Both ranks go along with the request. If the server answers ERR_RANKING_WRONG, onRequestReply
  // offers the way back to the arena.
  proxy->WhosSwardMaster(static_cast<int32_t>(heroCard().ranking()), static_cast<int64_t>(opponent->id()),
                         static_cast<int32_t>(opponent->ranking()), none, static_cast<int32_t>(type),
                         [kind](const ErrorCodes& code) { onRequestReply(kind, code); }, {});
}

// The arena guide ends on the press itself, ahead of the opponent and storehouse checks, so it
// counts as finished even when the challenge goes no further.
void PrepareFightLayer::OnMenuFightChallenge(engine::Object*) {
  GuideService* guide = areaLinks().guide();
  if (guide->getCurGuideType() == kArenaGuide) {
    guide->GuideEnd();
    guide->SetGuideFinish(kArenaGuide);
  }
  enterFightPvP(kChallenge);
}

void PrepareFightLayer::onMenuPvPBackConfirm(engine::Object*) {
  director()->replaceScene(navigator().scene(ScreenId::FightRank, {0}));
}
void PrepareFightLayer::OnMenuFightPractise(engine::Object*) { enterFightPvP(kPractise); }

// -- the screen ---------------------------------------------------------------

PrepareFightLayer::PrepareFightLayer() {
  areaLinks().setMapPrevScene(kMapPrevScenePreparation);
  // Drops the figures an earlier battle may have left in Global before a new lineup is made.
  for (engine::Node*& slot : Global::sharedGlobal()->m_pFighters) slot = nullptr;
}

bool PrepareFightLayer::init() {
  if (!engine::Layer::init()) return false;
  // Lets the back key reach keyBackClicked.
  setKeypadEnabled(true);
  return true;
}

// Can run more than once for a layer: the panels are built on the first entry alone, guarded by
// m_panel, while the drag state, the touch registration and the request for the lineup belong to
// each entry.
void PrepareFightLayer::onEnter() {
  engine::Layer::onEnter();
  Global* global = Global::sharedGlobal();
  global->statBehaviorEx(3, 20);
  calculateActiveComposition();
  m_bEnterFight = false;
  m_dragging = nullptr;
  m_dragFrom = -1;
  m_lastUnit = -1;
  // A touch claimed by ccTouchBegan is swallowed, so dragging a figure does not also work what
  // lies behind it. onExit takes the registration back.
  engine::Director::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, -1, true);
  if (!m_panel) {
    // The order matters: buildSlots needs the slot panel made by buildPanels, and buildArenaHalf
    // asks whether creatMenu left the practice button enabled.
    creatMenu();
    buildPanels();
    buildSlots();
    if (m_battleType == DataContract::BT_PVP)
      buildArenaHalf();
    else
      buildFriendHalf();
  }
  // The reply serves as a signal that the user data is there; the lineup is placed from
  // CGamePlay's m_userInfo.
  global->GetCachedUserInfo(0, checkedReply(this, [](PrepareFightLayer* layer, const DataContract::UserInfoMsg&) {
                              layer->placeLineup(CGamePlay::getInstance()->m_userInfo);
                            }));
}

// Lets go of the hero's figure. The model comes from CGamePlay and appears on other screens too,
// so it leaves without cleanup and the slots forget it; otherwise it would go down with the slot
// panel.
void PrepareFightLayer::onExit() {
  Global* global = Global::sharedGlobal();
  global->statBehaviorEx(3, 80);
  Character* hero = CGamePlay::getInstance()->getHeroModel();
  // Leaving without a fight clears what a fight would still use: the way back to the task screen,
  // unless onMenuBack set m_leaving, the heart on the hero and the activity type.
  if (!m_bEnterFight) {
    if (!m_leaving) global->m_nReturnToTask = 0;
    if (hero && hero->GetSpineAnimation()) hero->GetSpineAnimation()->removeChildByTag(kRelationEffectTag, true);
    areaLinks().setActivityType(-1);
  }
  detach(hero);
  for (int s = 0; s < 6; ++s) {
    if (m_units[s] && m_units[s]->m_character == hero) m_units[s]->m_character = nullptr;
    if (m_fighters[s] == hero) m_fighters[s] = nullptr;
  }
  engine::Director::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

// Builds the frame for the slots and the half beside them. A missing panel picture is replaced by
// an empty node of the same size, so the code that follows can count on m_panel and m_slotPanel.
void PrepareFightLayer::buildPanels() {
  const engine::Size win = director()->getWinSize();
  if (engine::Node* deco = createDecoBg(1, win)) {
    deco->setAnchorPoint(engine::Point(0, 0));
    deco->setPosition(engine::Point(0, 0));
    addChild(deco, -3);
  }
  engine::Scale9Sprite* panel = engine::Scale9Sprite::create("worldboss/bg03.png");
  m_panel = panel ? static_cast<engine::Node*>(panel) : engine::Node::create();
  m_panel->setAnchorPoint(engine::Point(0, 0));
  m_panel->setPosition(engine::Point(kMargin, kMargin));
  m_panel->setContentSize(engine::Size(win.width - kMargin - kMenuPanelWidth, win.height - 2 * kMargin));
  addChild(m_panel, 1, kPanelTag);
  const engine::Size p = m_panel->getContentSize();
  engine::Scale9Sprite* slots =
      engine::Scale9Sprite::create("worldboss/bg04.png", engine::Rect(0, 0, 0, 0), engine::Rect(175, 280, 20, 20));
  m_slotPanel = slots ? static_cast<engine::Node*>(slots) : engine::Node::create();
  // Half the panel after three margins: a panel 830 wide gives 400. rightHalf takes the same size
  // for the other half, so a change here moves both.
  m_slotPanel->setContentSize(engine::Size((p.width - 3 * kMargin) / 2, p.height - kMargin));
  // Anchored at its top left corner, so its y is the upper edge; rightHalf subtracts the height to
  // find the bottom.
  m_slotPanel->setAnchorPoint(engine::Point(0, 1));
  m_slotPanel->setPosition(engine::Point(kMargin / 2, p.height - kMargin / 2));
  m_panel->addChild(m_slotPanel, 10);

  if (m_battleType != DataContract::BT_PVP) {
    // The title: dungeon and stage, the stage's "NN." number taken off.
    const GameTables& t = GameTables::current();
    Global* global = Global::sharedGlobal();
    const auto* dungeon = findRow(t.dungeons, global->m_nCurDungeonId);
    const auto* stage = findRow(t.stages, global->m_nCurStageId);
    const std::string title =
        (dungeon ? dungeon->Name : std::string()) + " - " + (stage ? stageTitleName(stage->Name) : std::string());
    if (engine::LabelTTF* label = engine::LabelTTF::create(title.c_str(), getDefaultFont(), 26)) {
      label->setAnchorPoint(engine::Point(0.5f, 1));
      const engine::Size s = m_slotPanel->getContentSize();
      label->setPosition(engine::Point(s.width / 2, s.height - 2 * kMargin));
      m_slotPanel->addChild(label, 1);
    }
  }
}

// "01.Gate" becomes "Gate". Something has to follow the dot, so "01." stays whole, and so do
// "1.Gate" and "123.Gate", whose third character is not a dot.
std::string PrepareFightLayer::stageTitleName(const std::string& name) {
  const bool numbered =
      name.size() >= 4 && name[0] >= '0' && name[0] <= '9' && name[1] >= '0' && name[1] <= '9' && name[2] == '.';
  return numbered ? name.substr(3) : name;
}

// Slots 0 to 2 run down the right column and 3 to 5 down the left. The same index serves the
// lineup arrays, and the battle position is twice that index.
void PrepareFightLayer::buildSlots() {
  const engine::Size s = m_slotPanel->getContentSize();
  // In a panel of 400 by 500 a slot is 175 wide and about 128 high. That keeps 65 points free at
  // the top for the title or rank, 10 between rows and 30 at the foot.
  const engine::Size unitSize((s.width - 50) / 2, (s.height - 65 - 50) / 3);
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 3; ++r) {
      const int index = 3 * c + r;
      PrepareFightUnit* unit = PrepareFightUnit::create(unitSize);
      if (!unit) continue;
      // With slots 175 wide in a panel of 400, column 0 starts at 203 and column 1 at 22, which
      // leaves 6 points between them.
      const float x = c == 0 ? s.width - 22 - unitSize.width : 22;
      const float top = s.height - 65 - r * (unitSize.height + 10);
      unit->setPosition(engine::Point(x, top - unitSize.height));
      m_slotPanel->addChild(unit, 0, index);
      m_units[index] = unit;
      PrepareFightUnitInfo* info = PrepareFightUnitInfo::create(unitSize);
      if (!info) continue;
      info->setPosition(engine::Point(x + unitSize.width / 2, top - unitSize.height / 2));
      // Depth 100 keeps the texts above the resting figures at 0 and 1. A dragged figure is raised
      // to 100000 and passes over them.
      m_slotPanel->addChild(info, 100, index);
      m_unitInfos[index] = info;
    }
  }
}

void PrepareFightLayer::creatMenu() {
  engine::Array* items = engine::Array::create();
  if (m_battleType == DataContract::BT_PVP) {
    m_challengeItem =
        engine::MenuItemImage::create("PrepareFightLayer/btn_challenge_1.png", "PrepareFightLayer/btn_challenge_2.png",
                                      "PrepareFightLayer/btn_challenge_5.png");
    m_practiseItem =
        engine::MenuItemImage::create("PrepareFightLayer/btn_practise_1.png", "PrepareFightLayer/btn_practise_2.png",
                                      "PrepareFightLayer/btn_practise_5.png");
    // The buttons hold a handle to the layer, so a press after the layer has gone finds null and
    // does nothing.
    engine::NodeHandle<PrepareFightLayer> self(this);
    m_challengeItem->setCallback([self](engine::Object* s) {
      if (PrepareFightLayer* l = self.get()) l->OnMenuFightChallenge(s);
    });
    m_practiseItem->setCallback([self](engine::Object* s) {
      if (PrepareFightLayer* l = self.get()) l->OnMenuFightPractise(s);
    });
    const DataContract::CreatureBaseInfo* opponent = chosenOpponentHero();
    // A smaller ranking is a better place. Without an opponent, or for a revenge, just the
    // challenge is open; a hero beyond 20 can just practise. Otherwise a better placed opponent
    // can be challenged but not practised against: with the hero at 15, an opponent at 9 leaves
    // the challenge alone, while one at 18 leaves both buttons on.
    if (!opponent || m_revengeIndex != -1) {
      m_practiseItem->setEnabled(false);
    } else if (heroCard().ranking() > 20) {
      m_challengeItem->setEnabled(false);
    } else if (opponent->ranking() < heroCard().ranking()) {
      m_practiseItem->setEnabled(false);
    }
    items->addObject(m_challengeItem);
    items->addObject(m_practiseItem);
  } else {
    m_fightItem =
        engine::MenuItemImage::create("PrepareFightLayer/btnBeginFight1.png", "PrepareFightLayer/btnBeginFight2.png");
    engine::NodeHandle<PrepareFightLayer> self(this);
    m_fightItem->setCallback([self](engine::Object* s) {
      if (PrepareFightLayer* l = self.get()) l->onMenu(s);
    });
    m_fightItem->setTag(kFightItemTag);
    items->addObject(m_fightItem);
  }
  MenuPanelConfig config;
  config.resetPannelConfig();
  config.m_pBackTarget = this;
  config.m_backSelector = menu_selector(PrepareFightLayer::onMenuBack);
  engine::Sprite* panel = buildMenuPanel(config, items, false, false);
  if (panel) {
    const engine::Size win = director()->getWinSize();
    panel->setAnchorPoint(engine::Point(1, 1));
    panel->setPosition(engine::Point(win.width, win.height));
    addChild(panel, 2, kMenuPanelTag);
    m_menuPanel = panel;
  }
}

// The guide ends on the press even when onMenuFight has merely opened its reminder.
void PrepareFightLayer::onMenu(engine::Object* sender) {
  onMenuFight(sender);
  GuideService* guide = areaLinks().guide();
  if (guide->getCurGuideType() == kFriendFighterGuide) guide->GuideEnd();
}

// Asks for a confirm when no friend stands in the lineup; the dialog then leads to DoOnMenuFight.
// The reminder is spent before the dialog is made, so if that fails, or on the next press, the
// fight starts without asking.
void PrepareFightLayer::onMenuFight(engine::Object*) {
  bool friendPlaced = false;
  for (int s = 0; s < 6; ++s) friendPlaced = friendPlaced || isFriendFighter(s);
  if (!friendPlaced && m_AllowRemindTimes > 0) {
    --m_AllowRemindTimes;
    Global* global = Global::sharedGlobal();
    const std::string text = global->dictionary ? global->dictionary(kRemindText) : std::string();
    Dialog* dialog = Dialog::createWithParams(1, text.c_str(), this, menu_selector(PrepareFightLayer::DoOnMenuFight),
                                              engine::Size(0, 0), nullptr, -1000);
    if (dialog) {
      addChild(dialog, 10000);
      return;
    }
  }
  DoOnMenuFight(nullptr);
}

// The unit list is built at the moment of sending and so includes the last drag.
void PrepareFightLayer::DoOnMenuFight(engine::Object*) { EnterFight(m_battleType, buildUnitList(), m_stageGroup); }

// Describes the filled slots to the server. Empty ones are left out, so the order in the list says
// nothing about the place and the position has to go along: a figure on slot 4 is sent with 8.
DataContract::FightUnitInfoMsg PrepareFightLayer::buildUnitList() const {
  DataContract::FightUnitInfoMsg units;
  units.set_error(DataContract::ERR_OK);
  for (int s = 0; s < 6; ++s) {
    Character* figure = m_fighters[s];
    if (!figure) continue;
    DataContract::FightUnitInfo* unit = units.add_info();
    // An empty slot's type is -1; the clamp keeps a negative value out of the enum.
    unit->set_type(static_cast<DataContract::UnitType>(m_unitTypes[s] < 0 ? 0 : m_unitTypes[s]));
    unit->set_id(figure->m_creatureInfo.id());
    unit->set_position(static_cast<uint32_t>(2 * s));
    // This field takes the avatar id here, not the creature's own typeid_.
    unit->set_typeid_(figure->m_creatureInfo.avatarid());
    unit->set_maxhp(0);
  }
  return units;
}

// Setting m_leaving makes onExit keep m_nReturnToTask. The next screen follows from the battle
// type, and a type without a case stays on this one.
void PrepareFightLayer::onMenuBack(engine::Object*) {
  m_leaving = true;
  Global* global = Global::sharedGlobal();
  switch (m_battleType) {
    case DataContract::BT_NORMAL:
      if (global->m_nReturnToTask != 0)
        director()->replaceScene(navigator().scene(ScreenId::Task));
      else if (engine::Scene* map = navigator().scene(ScreenId::WorldMap))
        director()->replaceScene(map);
      break;
    case DataContract::BT_PVP: director()->replaceScene(navigator().scene(ScreenId::FightRank, {0})); break;
    case DataContract::BT_ACTIVITY: director()->replaceScene(navigator().scene(ScreenId::Hub)); break;
    case DataContract::BT_QIBAOTOWER: director()->replaceScene(navigator().scene(ScreenId::QibaoTower)); break;
    default: break;
  }
}

// Differs from the back button in what it leaves behind. On the way back to a task it clears
// m_nReturnToTask itself; otherwise it borrows onMenuBack but restores m_leaving, so that an
// onExit after this call clears the value the button would have kept.
void PrepareFightLayer::keyBackClicked() {
  Global* global = Global::sharedGlobal();
  if (m_battleType == DataContract::BT_NORMAL && global->m_nReturnToTask != 0) {
    global->m_nReturnToTask = 0;
    director()->replaceScene(navigator().scene(ScreenId::Task));
    return;
  }
  const bool leaving = m_leaving;
  onMenuBack(nullptr);
  m_leaving = leaving;
}

// -- the lineup -------------------------------------------------------------

void PrepareFightLayer::placeLineup(const DataContract::UserInfo& info) {
  // The hero is placed first, so a pet recorded for his slot gives way. With the hero on slot 0, a
  // pet at position 0 finds it taken and moves to the first free slot, say 1, which is position 2.
  CGamePlay* play = CGamePlay::getInstance();
  if (Character* hero = play->getHeroModel()) {
    hero->m_creatureInfo.CopyFrom(info.heroinfo());
    initSelf(hero, static_cast<int>(info.heroinfo().position()));
  }
  for (const DataContract::CreatureBaseInfo& pet : info.petinfo()) {
    // An id of 0 marks an entry without a pet.
    if (pet.id() == 0) continue;
    int position = static_cast<int>(pet.position());
    const int slot = position / 2;
    // The sign is tested on the position, not on the slot, because -1 / 2 is 0 in C++ and would
    // pass for slot 0.
    if (position < 0 || slot >= 6 || m_fighters[slot]) {
      position = -1;
      for (int s = 0; s < 6 && position < 0; ++s)
        if (!m_fighters[s]) position = 2 * s;
      // With six figures standing, the remaining pets are not placed.
      if (position < 0) break;
    }
    initPet(pet, position, -1, -1);
  }
}

// Moves the animation alone, to the middle of the slot's width and 20 points under its lower edge.
// The figure node itself is not positioned.
void PrepareFightLayer::placeAnimation(Character* figure, int slot) {
  SpineAnimation* animation = figure ? figure->GetSpineAnimation() : nullptr;
  PrepareFightUnit* unit = m_units[slot];
  if (!animation || !unit) return;
  const engine::Point at = unit->getPosition();
  animation->setPosition(engine::Point(at.x + unit->getContentSize().width / 2, at.y - 20));
}

// Enters a figure into the slot's records, its own creature record and the slot panel. It does not
// send away a figure already standing there, so the caller has to pass a free slot.
void PrepareFightLayer::putOnSlot(Character* figure, int slot, int unitType) {
  if (!figure || slot < 0 || slot >= 6 || !m_slotPanel) return;
  m_unitTypes[slot] = unitType;
  m_units[slot]->m_character = figure;
  m_fighters[slot] = figure;
  setFigurePosition(figure, 2 * slot);
  // A figure already in the panel just gets its new tag. One from elsewhere, such as the hero, is
  // taken off first, since a node has one parent, and without cleanup, so that its running actions
  // go on.
  if (figure->getParent() != m_slotPanel) {
    figure->removeFromParentAndCleanup(false);
    m_slotPanel->addChild(figure, 0, kFigureTagBase + slot);
  } else {
    figure->setTag(kFigureTagBase + slot);
  }
  if (SpineAnimation* animation = figure->GetSpineAnimation()) {
    if (animation->getParent() != m_slotPanel) {
      animation->removeFromParentAndCleanup(false);
      m_slotPanel->addChild(animation, 1);
    }
  }
  placeAnimation(figure, slot);
  m_units[slot]->setCharSel(true, unitType, static_cast<int>(figure->m_creatureInfo.typeid_()));
}

// The hero's model is shared with other screens, which may have left it faded or scaled, so
// opacity and scale are set anew. Without a character row the scale starts from 1 before the
// global factor.
void PrepareFightLayer::initSelf(Character* hero, int position) {
  const int slot = position / 2;
  if (!hero || slot < 0 || slot >= 6) return;
  if (SpineAnimation* animation = hero->GetSpineAnimation()) {
    animation->setOpacity(255);
    const auto* row = findRow(GameTables::current().characters, static_cast<int>(hero->m_creatureInfo.avatarid()));
    animation->setScale((row ? row->ScalePercent : 1.0f) * Global::sharedGlobal()->getGlobalCharacterScaleFactor());
    updateCharacterEffect(animation, hero->m_creatureInfo);
  }
  putOnSlot(hero, slot, DataContract::UT_PLAYER);
  if (m_unitInfos[slot])
    m_unitInfos[slot]->refresh(hero->m_creatureInfo, DataContract::UT_PLAYER, true,
                               static_cast<int>(heroCard().level()));
}

// friendRow tells whose pet it is: -1 is the player's own and enters as UT_PET, another value is a
// friend's and enters as UT_STUNTMAN with its marker. isFriendFighter relies on that type later.
void PrepareFightLayer::initPet(const DataContract::CreatureBaseInfo& creature, int position, int friendRow,
                                int marker) {
  const int slot = position / 2;
  if (slot < 0 || slot >= 6) return;
  Character* figure = lineupFigure(creature);
  if (!figure) return;
  const int type = friendRow == -1 ? DataContract::UT_PET : DataContract::UT_STUNTMAN;
  if (type == DataContract::UT_STUNTMAN) m_units[slot]->m_friendMarker = marker;
  putOnSlot(figure, slot, type);
  if (m_unitInfos[slot]) m_unitInfos[slot]->refresh(creature, type, false, 0);
  // The lineup has changed, so the other slots show their team skills anew; this slot has just
  // been filled in.
  refreshTeamSkills(slot);
}

// Places a friend's own figure. It has the type UT_PLAYER like the hero, so the comparison with
// the hero's model is what tells the two apart.
void PrepareFightLayer::initHuman(const DataContract::CreatureBaseInfo& creature, int position, int marker) {
  const int slot = position / 2;
  if (slot < 0 || slot >= 6) return;
  Character* figure = lineupFigure(creature);
  if (!figure) return;
  figure->initAppearance();
  m_units[slot]->m_friendMarker = marker;
  putOnSlot(figure, slot, DataContract::UT_PLAYER);
  calculateActiveComposition();
  if (m_unitInfos[slot]) m_unitInfos[slot]->refresh(creature, DataContract::UT_PLAYER, false, 0);
  if (SpineAnimation* animation = figure->GetSpineAnimation()) updateCharacterEffect(animation, creature);
  // A Relation of 2 puts a looping heart on both the friend and the hero. As children of the
  // animations the hearts move with them, and the tag lets onExit and RemoveFigher find the hero's
  // one again.
  if (getAttribute(creature.attributes(), DataContract::Relation) == 2) {
    Character* hero = CGamePlay::getInstance()->getHeroModel();
    for (Character* owner : {figure, hero}) {
      SpineAnimation* on = owner ? owner->GetSpineAnimation() : nullptr;
      if (!on) continue;
      SpineAnimation* heart = SpineAnimation::create("xin.json", "actor/xin.atlas", "");
      if (!heart) continue;
      heart->setPosition(Character::getBonePosition(on, "#center#", true));
      heart->PlayAnimation("animation", true);
      on->addChild(heart, 1, kRelationEffectTag);
    }
  }
  refreshTeamSkills(slot);
}

// Takes a figure out by its creature id. Unlike the hero in onExit it is removed with cleanup,
// since lineupFigure made it for this lineup alone.
void PrepareFightLayer::RemoveFigher(uint64_t wanted) {
  calculateActiveComposition();
  Character* hero = CGamePlay::getInstance()->getHeroModel();
  for (int s = 0; s < 6; ++s) {
    Character* figure = m_fighters[s];
    if (!figure || figure->m_creatureInfo.id() != wanted) continue;
    if (SpineAnimation* animation = figure->GetSpineAnimation()) animation->removeFromParentAndCleanup(true);
    figure->removeFromParentAndCleanup(true);
    // The node may be destroyed by now, so the slot and the arrays must not go on pointing to it.
    m_units[s]->m_character = nullptr;
    m_units[s]->m_friendMarker = -1;
    if (m_unitInfos[s]) m_unitInfos[s]->clear();
    m_units[s]->setCharSel(false);
    m_fighters[s] = nullptr;
    m_unitTypes[s] = -1;
    if (hero && hero->GetSpineAnimation()) hero->GetSpineAnimation()->removeChildByTag(kRelationEffectTag, true);
  }
  refreshTeamSkills(-1);
}

// Tells whether a drop outside the slots dismisses the figure. An empty slot answers false.
bool PrepareFightLayer::isFriendFighter(int slot) const {
  Character* figure = m_fighters[slot];
  if (!figure) return false;
  return m_unitTypes[slot] == DataContract::UT_STUNTMAN ||
         (m_unitTypes[slot] == DataContract::UT_PLAYER && figure != CGamePlay::getInstance()->getHeroModel());
}

// Passing -1 leaves no slot out.
void PrepareFightLayer::refreshTeamSkills(int exceptSlot) {
  for (int s = 0; s < 6; ++s) {
    if (s == exceptSlot || !m_fighters[s] || !m_unitInfos[s]) continue;
    m_unitInfos[s]->refreshTeamSkill(m_fighters[s]->m_creatureInfo, m_unitTypes[s]);
  }
}

int PrepareFightLayer::slotAt(const engine::Point& world) const {
  for (int s = 0; s < 6; ++s)
    if (m_units[s] && m_units[s]->containsWorldPoint(world)) return s;
  return -1;
}

// Claims a touch on a slot that holds a figure and leaves others to the delegates behind. The
// slot's text is cleared while the figure is held and comes back through refreshInfo at the drop.
bool PrepareFightLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
  const engine::Point at = touch->getLocation();
  int slot = -1;
  for (int s = 0; s < 6 && slot < 0; ++s)
    if (m_units[s] && m_units[s]->containsWorldPoint(at) && m_units[s]->m_character) slot = s;
  if (slot < 0) return false;
  m_dragging = m_units[slot]->m_character;
  if (SpineAnimation* animation = m_dragging->GetSpineAnimation()) animation->setZOrder(100000);
  m_dragFrom = slot;
  m_touchStart = at;
  m_lastUnit = slot;
  if (m_unitInfos[slot]) m_unitInfos[slot]->clear();
  return true;
}

void PrepareFightLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
  if (!m_dragging) return;
  const engine::Point at = touch->getLocation();
  // (0, 0) stands for "not a tap": once the finger has left the starting slot, returning to the
  // same spot no longer opens the details.
  if (m_dragFrom >= 0 && !m_units[m_dragFrom]->containsWorldPoint(at)) m_touchStart = engine::Point(0, 0);
  if (SpineAnimation* animation = m_dragging->GetSpineAnimation()) {
    const engine::Point delta = touch->getDelta();
    const engine::Point p = animation->getPosition();
    animation->setPosition(engine::Point(p.x + delta.x, p.y + delta.y));
  }
  const int under = slotAt(at);
  // Keeps the last slot crossed while the finger is over a gap, so m_lastUnit alone does not prove
  // a hit; ccTouchEnded tests the release point as well.
  if (under >= 0) m_lastUnit = under;
}

// A release ends in one of three ways. Over a slot, the figure moves there and trades places with
// one already on it; elsewhere, the player's own figure returns to its slot and a friend's leaves
// the lineup.
void PrepareFightLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
  if (!m_dragging) return;
  Character* dragged = m_dragging;
  const int from = m_dragFrom;
  if (SpineAnimation* animation = dragged->GetSpineAnimation()) animation->setZOrder(0);
  const engine::Point at = touch->getLocation();
  const int target = m_lastUnit;
  const int heroLevel = static_cast<int>(heroCard().level());
  Character* hero = CGamePlay::getInstance()->getHeroModel();
  auto refreshInfo = [&](int slot) {
    if (!m_unitInfos[slot] || !m_fighters[slot]) return;
    m_unitInfos[slot]->refresh(m_fighters[slot]->m_creatureInfo, m_unitTypes[slot], m_fighters[slot] == hero,
                               heroLevel);
  };
  if (target >= 0 && m_units[target]->containsWorldPoint(at)) {
    // Read first, because the branches below overwrite the type of the starting slot.
    const int draggedType = m_unitTypes[from];
    // The markers travel with their figures. A drop on the starting slot swaps a value with itself
    // and then skips both branches below.
    std::swap(m_units[from]->m_friendMarker, m_units[target]->m_friendMarker);
    Character* other = m_units[target]->m_character;
    // A trade: when a figure from slot 0 is dropped on slot 4, the other one takes slot 0 with
    // position 0 here, and the dragged one gets slot 4 with position 8 further down.
    if (other && other != dragged) {
      const int otherType = m_unitTypes[target];
      m_units[from]->m_character = other;
      m_fighters[from] = other;
      m_unitTypes[from] = otherType;
      setFigurePosition(other, 2 * from);
      other->setTag(kFigureTagBase + from);
      placeAnimation(other, from);
      refreshInfo(from);
      m_units[from]->UpdateUnit(otherType, static_cast<int>(other->m_creatureInfo.typeid_()));
      m_units[from]->saveFightPos(2 * from);
    } else if (!other) {
      m_units[from]->m_character = nullptr;
      // Overrides the marker just swapped in from the empty target, so the vacated slot is left
      // with none.
      m_units[from]->m_friendMarker = -1;
      m_fighters[from] = nullptr;
      m_unitTypes[from] = -1;
      m_units[from]->setCharSel(false);
      m_units[from]->saveFightPos(2 * from);
      if (m_unitInfos[from] && m_unitInfos[from]->evolutionLabel())
        m_unitInfos[from]->evolutionLabel()->setVisible(false);
    }
    m_units[target]->m_character = dragged;
    m_fighters[target] = dragged;
    m_unitTypes[target] = draggedType;
    setFigurePosition(dragged, 2 * target);
    dragged->setTag(kFigureTagBase + target);
    m_units[target]->setCharSel(true, draggedType, static_cast<int>(dragged->m_creatureInfo.typeid_()));
    m_units[target]->saveFightPos(2 * target);
    placeAnimation(dragged, target);
    // Sent once both figures carry their new positions, since the formation is read from their
    // creature records. A tap passes through here too and sends the lineup unchanged.
    CGamePlay::getInstance()->sendNewFormation(m_fighters);
    refreshInfo(target);
    // From (200, 300), a release at (210, 290) is a tap; one at (216, 300) is 16 points off and is
    // not.
    const bool tap = m_touchStart.x != 0 && m_touchStart.y != 0 && std::abs(at.x - m_touchStart.x) < kTapDistance &&
                     std::abs(at.y - m_touchStart.y) < kTapDistance;
    if (tap) {
      if (draggedType == DataContract::UT_PET) {
        // The type id in the player's pet list takes precedence; the figure's own record serves
        // when the pet is not listed there.
        int petType = static_cast<int>(dragged->m_creatureInfo.typeid_());
        for (const DataContract::CreatureBaseInfo& pet : Global::sharedGlobal()->m_allPets.pets())
          if (pet.id() == dragged->m_creatureInfo.id()) petType = static_cast<int>(pet.typeid_());
        ScreenArgs args{petType, 0, 2};
        args.withReturnTo(m_units[target]);
        engine::Node* details = navigator().open(ScreenId::PetDetails, args);
        engine::Scene* running = director()->getRunningScene();
        // A screen that already has a parent is left where it is, since a node can have only one.
        if (details && running && !details->getParent()) running->addChild(details, 10000);
      } else {
        showPlayerInfo(static_cast<int64_t>(dragged->m_creatureInfo.id()), m_units[target]);
      }
    }
  } else if (!isFriendFighter(from)) {
    // The slot arrays were not touched during the drag, so moving the animation back and showing
    // the text again is enough.
    placeAnimation(dragged, from);
    refreshInfo(from);
    m_lastUnit = from;
  } else {
    const int slot = m_lastUnit >= 0 ? m_lastUnit : from;
    // Read now, because the removal below may destroy the figure.
    const uint64_t id = static_cast<uint64_t>(dragged->m_creatureInfo.id());
    FriendInfoView* list = friendList();
    // The list takes its fighter out and unticks its row; a figure it did
    // not place goes all the same.
    if (list && list->fighterCount() > 0 && list->fighterId() == id)
      list->removeFight(0);
    else
      RemoveFigher(id);
    m_units[slot]->m_friendMarker = -1;
    m_units[slot]->saveFightPos(2 * slot);
    playSoundEffect(0);
  }
  // After a dismissal m_dragging would point to a figure that is gone, so the drag state is
  // cleared on the way out of each branch.
  m_dragFrom = -1;
  m_dragging = nullptr;
  m_touchStart = engine::Point(0, 0);
}

// -- beside the slots ---------------------------------------------------------

engine::Rect PrepareFightLayer::rightHalf() const {
  // With a slot panel 400 wide at x 5, the other half starts at 415 and is 400 wide as well.
  // Before the panels exist the answer is an empty rectangle.
  if (!m_panel || !m_slotPanel) return engine::Rect(0, 0, 0, 0);
  const engine::Size slots = m_slotPanel->getContentSize();
  const float x = m_slotPanel->getPositionX() + slots.width + kMargin;
  const float bottom = m_slotPanel->getPositionY() - slots.height;
  return engine::Rect(x, bottom, slots.width, slots.height);
}

// Looked up by tag on each call instead of being stored, since showFriendList replaces the view.
FriendInfoView* PrepareFightLayer::friendList() const {
  return m_panel ? dynamic_cast<FriendInfoView*>(m_panel->getChildByTag(FriendInfoView::kTag)) : nullptr;
}

// The caption and the paid refresh button appear at once; the list follows when the server has
// answered. Without a connection the half stays without one.
void PrepareFightLayer::buildFriendHalf() {
  const engine::Rect half = rightHalf();
  const float top = half.origin.y + half.size.height;
  if (engine::Sprite* caption = engine::Sprite::create("PrepareFightLayer/LablFriend.png")) {
    caption->setAnchorPoint(engine::Point(0, 1));
    caption->setPosition(engine::Point(half.origin.x, top - kMargin / 2));
    m_panel->addChild(caption, 10);
  }
  const std::string price = std::to_string(configInt(kRefreshPriceConfig));
  // Builds a complete button face with the price on it. The normal and the pressed state need one
  // each, since a node has one parent. A missing picture gives an empty node, so the button can
  // still be made.
  auto face = [&price](const char* file) -> engine::Node* {
    engine::Sprite* picture = engine::Sprite::create(file);
    if (!picture) return engine::Node::create();
    const engine::Size s = picture->getContentSize();
    if (engine::LabelTTF* label = engine::LabelTTF::create(price.c_str(), getDefaultFont(), 26)) {
      label->setPosition(engine::Point(s.width / 2 - 14, s.height / 2 + 1));
      picture->addChild(label, 1);
    }
    if (engine::Sprite* gold = engine::Sprite::create("CommonRes/icon_gold.png")) {
      gold->setAnchorPoint(engine::Point(0, 0.5f));
      gold->setPosition(engine::Point(10, s.height / 2 + 2));
      picture->addChild(gold, 1);
    }
    return picture;
  };
  auto* refresh = engine::MenuItemSprite::create(face("TaskScene/btn_refresh_free_1.png"),
                                                 face("TaskScene/btn_refresh_free_2.png"));
  if (refresh) {
    engine::NodeHandle<PrepareFightLayer> self(this);
    refresh->setCallback([self](engine::Object* sender) {
      if (PrepareFightLayer* l = self.get()) l->onMenuRefreshFriend(sender);
    });
    refresh->setAnchorPoint(engine::Point(0.5f, 0));
    refresh->setPosition(engine::Point(0.75f * m_panel->getContentSize().width - kMargin, kMargin - 5));
    engine::Menu* menu = engine::Menu::createWithItem(refresh);
    // At the origin, so that the button's position counts in the panel's own coordinates.
    menu->setPosition(engine::Point(0, 0));
    m_panel->addChild(menu, 10);
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  checkedRequest(
      this, [&](auto reply) { proxy->GetFightFriendList(0, reply, {}); },
      [](PrepareFightLayer* layer, const DataContract::FriendListTimeMsg& reply) {
        layer->showFriendList(reply, true);
      });
}

// Puts up the list from a reply, on entry as well as after a paid refresh. guideHook is true on
// entry alone, so a refresh does not set off the guide.
void PrepareFightLayer::showFriendList(const DataContract::FriendListTimeMsg& reply, bool guideHook) {
  CGamePlay::getInstance()->m_friends.CopyFrom(reply);
  if (FriendInfoView* old = friendList()) {
    // The old list takes its fighter off the slots before it goes; afterwards there would be no
    // row left to untick him.
    old->removeFight(0);
    old->removeFromParentAndCleanup(true);
  }
  const engine::Rect half = rightHalf();
  // In a half 500 high the list gets 500 - 30 - 20 - 55 = 395 and starts 65 above the bottom,
  // which leaves 40 under the top edge for the caption.
  const engine::Size size(half.size.width, half.size.height - kFriendListHead - 2 * kMargin - kFriendListFoot);
  std::vector<DataContract::UserInfoTime> friends(reply.info().begin(), reply.info().end());
  FriendInfoView* list = FriendInfoView::create(size, friends);
  if (!list) return;
  list->setAnchorPoint(engine::Point(0, 0));
  list->setPosition(engine::Point(half.origin.x, half.origin.y + kMargin + kFriendListFoot));
  m_panel->addChild(list, 10, FriendInfoView::kTag);
  // The guide asks for the first cell, so the rows have to be loaded before it runs.
  if (list->table()) list->table()->reloadData();
  if (guideHook) PrepareFightGuideFromEnter(list->table());
}

namespace {

// The check box of a choice list's first row, null without one.
engine::MenuItem* firstCheckBox(engine::TableView* table) {
  auto* row = table ? dynamic_cast<HumanInfoEntry*>(table->cellAtIndex(0)) : nullptr;
  return row ? row->checkBox() : nullptr;
}

}  // namespace

// An arena guide that is already running moves its arrow to the first check box. Otherwise the
// friend fighter's guide may begin with a dialog and point its arrow at the box afterwards.
// Without a first row neither goes ahead.
void PrepareFightLayer::PrepareFightGuideFromEnter(engine::TableView* table) {
  GuideService* guide = areaLinks().guide();
  const int running = guide->getCurGuideType();
  if (running == kArenaGuide) {
    engine::MenuItem* box = firstCheckBox(table);
    if (!box) return;
    GuideDate date = guideArrowStep(guide->getCurGuideDate(), box, kChoiceArrowDir);
    ++date.step;
    guide->GuideReset(this, box, date, true);
    return;
  }
  // Starting the friend fighter's guide over another one would lose that
  // one's progress.
  if (running != -1 || !guide->CheckSingleGuide(kFriendFighterGuide)) return;
  // Without a row the arrow would have nothing to point at after the dialog, so the guide is not
  // begun.
  if (!firstCheckBox(table)) return;
  GuideDate dialog;
  dialog.guideType = kFriendFighterGuide;
  dialog.showKind = kGuideShowDialog;
  dialog.dialogTrigger = kGuideDialogTriggerFeature;
  dialog.step = kFriendGuideFirstStep;
  guide->GuideStart(this, nullptr, dialog, true);
  engine::NodeHandle<PrepareFightLayer> self(this);
  // Runs later than this method, so it checks again that the layer still exists and that this
  // guide is still the current one.
  guide->setStepAction([self] {
    PrepareFightLayer* layer = self.get();
    GuideService* g = areaLinks().guide();
    if (!layer || g->getCurGuideType() != kFriendFighterGuide) return;
    // Marked as finished before the box is looked up, so the guide counts as done even if the list
    // has become empty in the meantime.
    g->SetGuideFinish(kFriendFighterGuide);
    // Fetched again, because a refresh may have replaced the view and with it the check box.
    FriendInfoView* list = layer->friendList();
    engine::MenuItem* box = firstCheckBox(list ? list->table() : nullptr);
    if (!box) return;
    GuideDate date = guideArrowStep(g->getCurGuideDate(), box, kChoiceArrowDir);
    ++date.step;
    g->GuideReset(layer, box, date, true);
  });
}

void PrepareFightLayer::onMenuRefreshFriend(engine::Object*) {
  // Read at the press and captured for the reply, so the amount checked is the amount taken. Gold
  // equal to the price is enough.
  const int price = configInt(kRefreshPriceConfig);
  if (CGamePlay::getInstance()->getuseInfoAttribute(DataContract::Gold) < price) {
    navigator().open(ScreenId::LackRes, ScreenArgs{kLackGoldKind}.withFlag(true).withPosition(engine::Point(0, 0)));
    return;
  }
  MyServerProxy* proxy = Global::serverProxy();
  if (!proxy) return;
  checkedRequest(
      this, [&](auto reply) { proxy->GetFightFriendList(2, reply, {}); },
      [price](PrepareFightLayer* layer, const DataContract::FriendListTimeMsg& reply) {
        // The gold leaves the local count when the new list arrives, not at the press, so a
        // request without an answer takes nothing here.
        changeAttribute(DataContract::Gold, static_cast<float>(-price), nullptr);
        layer->showFriendList(reply, false);
      });
}

// Shows the revenge opponent, a list to choose from when the selection is -1, or the one opponent
// chosen beforehand.
void PrepareFightLayer::buildArenaHalf() {
  const engine::Rect half = rightHalf();
  const float top = half.origin.y + half.size.height;
  CGamePlay* play = CGamePlay::getInstance();
  const engine::Size slots = m_slotPanel->getContentSize();
  // Hangs a node at the top left and answers the y of its lower edge, where the next element
  // begins. Without a node that is the top itself.
  auto caption = [&](engine::Node* node) -> float {
    if (!node) return top;
    node->setAnchorPoint(engine::Point(0, 1));
    node->setPosition(engine::Point(half.origin.x, top));
    m_panel->addChild(node, 10);
    return top - node->getContentSize().height;
  };
  auto playerRow = [&](const DataContract::UserInfo& user, float below) {
    HumanInfoEntry* row = HumanInfoEntry::createWithParams(user, HumanInfoEntry::kWithCheckBox,
                                                           engine::Size(half.size.width, kPlayerRowHeight), true,
                                                           HumanInfoEntry::kRankText, HumanInfoEntry::kMarriage);
    if (!row) return;
    // Rows are placed by their lower edge: under a caption that ends at 480 the row sits at 480 -
    // 10 - 125 = 345.
    row->setPosition(engine::Point(half.origin.x, below - kMargin - kPlayerRowHeight));
    m_panel->addChild(row, 10);
  };
  if (m_revengeIndex != -1) {
    engine::LabelTTF* label = engine::LabelTTF::create(dictionaryText(kRevengeText).c_str(), getDefaultFont(), 26);
    if (label) label->setColor(engine::Color3B(255, 65, 54));
    playerRow(Global::sharedGlobal()->m_opponentInfo, caption(label));
    return;
  }
  // Counted from 0, so the label adds one: ranking 0 is shown as 1.
  const int ranking = static_cast<int>(heroCard().ranking());
  const std::string rank =
      ranking > kTopRanks ? std::string("5000+") : formatText(dictionaryText(kRankText), {ranking + 1});
  if (engine::LabelTTF* label = engine::LabelTTF::create(rank.c_str(), getDefaultFont(), 30)) {
    label->setAnchorPoint(engine::Point(0.5f, 1));
    label->setPosition(engine::Point(slots.width / 2, slots.height - 2 * kMargin));
    m_slotPanel->addChild(label, 1);
  }
  if (play->m_nSelectedOpponent == -1) {
    const float below = caption(engine::Sprite::create("FightRank/fight_challenge.png"));
    std::vector<DataContract::UserInfo> opponents(play->m_opponents.info().begin(), play->m_opponents.info().end());
    OpponentInfoView* list =
        OpponentInfoView::create(engine::Size(half.size.width, below - half.origin.y - kFriendListHead), opponents);
    if (list) {
      list->setPosition(engine::Point(half.origin.x, half.origin.y));
      m_panel->addChild(list, 10);
      PrepareFightGuideFromEnter(list->table());
    }
    return;
  }
  // creatMenu has already settled the buttons. When both are enabled the practice caption wins;
  // the challenge caption needs the practice button to be off.
  const bool practise = m_practiseItem && m_practiseItem->isEnabled();
  const float below =
      caption(engine::Sprite::create(practise ? "FightRank/fight_practise.png" : "FightRank/fight_challenge.png"));
  // A selection outside the list leaves the caption without a row.
  if (const int chosen = play->m_nSelectedOpponent; chosen >= 0 && chosen < play->m_opponents.info_size())
    playerRow(play->m_opponents.info(chosen), below);
}
