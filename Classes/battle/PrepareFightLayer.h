// The battle preparation: the single entry of fights against the computer
// (prepareBeforeFight), the preparation screen with its six lineup slots
// (PrepareFightUnit.h), the six fight requests' replies, the handler of the
// pushed battle record, and the arena's requests.
//
// Every request reply and the pushed record settle through Global's
// m_bFightSettled together with the battle time-out (NetTick): whichever of
// the record and the time-out comes first acts, the other does nothing. The
// push handler stays in MyServerProxy's fight-result slot until the next
// request replaces it; it holds the loading scene through a weak node
// handle, so a record after the loading screen was left touches nothing.
//
// The screen lives from PrepareFightLayer::scene until its scene is
// replaced; it borrows the hero's figure (CGamePlay::getHeroModel) and
// detaches it when it leaves. Game thread only.
#pragma once

#include <string>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"
#include "node/Scene.h"

class Character;
class FriendInfoView;
class PrepareFightUnit;
class PrepareFightUnitInfo;

namespace engine {
class TableView;
class MenuItem;
class Sprite;
}  // namespace engine

class PrepareFightLayer : public engine::Layer {
public:
  enum PvPType { kChallenge = 0, kPractise = 1 };
  // Which request a reply or a pushed record belongs to.
  enum RequestKind { kFightRequest, kJoinActivity, kTowerChallenge, kArenaChallenge, kArenaPractise, kRevenge };

  static constexpr int kScreenId = 1026;
  static constexpr int kTag = 1;  // in its scene
  static constexpr int kFightItemTag = 122;
  static constexpr int kMenuPanelTag = 1;
  static constexpr int kPanelTag = 3;
  static constexpr int kRelationEffectTag = 20001;

  // A scene holding a new layer (tag 1) for the battle type and the revenge
  // row (-1: not a revenge); writes screen 1026 and the battle type.
  static engine::Scene* scene(DataContract::BattleType type, int revengeIndex);
  // The entry of fights against the computer: battle type, stage group,
  // revenge index. Callers set the current dungeon and stage first. A stage
  // that offers friend fighters, with the hero at configuration 5020 or
  // above, opens the preparation screen; anything else fights at once with
  // the saved formation.
  static void prepareBeforeFight(int type, int stageGroup, int revengeIndex);
  // Sends the fight request of a type against the computer (BT_NORMAL,
  // BT_ACTIVITY, BT_QIBAOTOWER) with the units (empty: the server's saved
  // formation), under the running scene's temporary touch blocker.
  static void EnterFight(DataContract::BattleType type, const DataContract::FightUnitInfoMsg& units, int stageGroup);
  // Keeps the stage group of the fight the screen will request (the
  // network hooks carry it over to a rebuilt screen); the first two values
  // are not read.
  void EnterFight(int, int, int stageGroup) { m_stageGroup = stageGroup; }
  int getFightParam() const { return m_stageGroup; }
  void setFightParam(int stageGroup) { m_stageGroup = stageGroup; }
  DataContract::BattleType getBattleType() const { return m_battleType; }
  int getRevengeIndex() const { return m_revengeIndex; }

  // The reply of an accepted or refused request.
  static void onRequestReply(RequestKind kind, DataContract::ErrorCodes code);
  // The pushed battle record of a request whose loading scene is
  // `loading`; see the opening note.
  static void onBattlePushed(RequestKind kind, const engine::NodeHandle<engine::Scene>& loading,
                             const DataContract::BattleMsg& record);

  // Menu handlers.
  void onMenu(engine::Object* sender);
  void onMenuFight(engine::Object* sender);
  void DoOnMenuFight(engine::Object* sender);
  void OnMenuFightChallenge(engine::Object* sender);
  void OnMenuFightPractise(engine::Object* sender);
  void onMenuBack(engine::Object* sender);
  // The friend list again, for gold (configuration 4030).
  void onMenuRefreshFriend(engine::Object* sender);
  // The confirm of a challenge whose ranks moved meanwhile: back to the arena.
  void onMenuPvPBackConfirm(engine::Object* sender);
  // The confirm of an opponent whose stones changed: the list is asked
  // again (refreshPVP).
  void onMenuStonesChanged(engine::Object* sender);
  // Asks the ranking again and reopens the screen on the fresh opponent,
  // or on the offered list when the opponent is no longer in it.
  void refreshPVP();
  // A stage name for the title: "NN." in front (two digits and a point, in
  // a name of at least four bytes) is taken off.
  static std::string stageTitleName(const std::string& name);
  void keyBackClicked() override;
  // The arena requests; a revenge sends Revenge, else GetPvPPointSH first.
  void enterFightPvP(PvPType type);
  void DoEnterFightPVP(PvPType type);

  // The lineup (six slots, battle position 2 x slot).
  void initSelf(Character* hero, int position);
  void initPet(const DataContract::CreatureBaseInfo& creature, int position, int friendRow, int marker);
  void initHuman(const DataContract::CreatureBaseInfo& creature, int position, int marker);
  // Removes every placed figure whose creature id is `id`. The friend
  // fighter is tracked by its full 64-bit hero id; the int form (ids as
  // 32-bit ints, sign-extended) stays for callers that hold one.
  void RemoveFigher(uint64_t id);
  void RemoveFigher(int id) { RemoveFigher(static_cast<uint64_t>(static_cast<int64_t>(id))); }
  void setLastUnit(int slot) { m_lastUnit = slot; }
  // The unit list of the fight button: one unit per filled slot, in slot
  // order.
  DataContract::FightUnitInfoMsg buildUnitList() const;

  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

  bool isDragging() const { return m_dragging != nullptr; }
  // The friend list in the panel (tag 501), or null.
  FriendInfoView* friendList() const;
  // The right half of the panel, beside the slot panel, in the panel's space.
  engine::Rect rightHalf() const;

  PrepareFightUnit* getUnit(int slot) const { return slot >= 0 && slot < 6 ? m_units[slot] : nullptr; }
  Character* getFighter(int slot) const { return slot >= 0 && slot < 6 ? m_fighters[slot] : nullptr; }
  engine::Node* getSlotPanel() const { return m_slotPanel; }
  engine::MenuItem* getFightItem() const { return m_fightItem; }
  engine::MenuItem* getChallengeItem() const { return m_challengeItem; }
  engine::MenuItem* getPractiseItem() const { return m_practiseItem; }

  // The tutorial on entering, over the first row of a choice list: the
  // arena's guide moves its arrow to the row's check box; else the friend
  // fighter's guide, when it is due and no other guide runs, starts with
  // its dialog and, at the next touch, is marked finished and points at
  // that check box.
  void PrepareFightGuideFromEnter(engine::TableView* table);

  static int m_AllowRemindTimes;  // 1 at start and after logout
  static bool m_bEnterFight;      // false at start and after logout

  PrepareFightLayer();
  bool init() override;
  void onEnter() override;
  void onExit() override;

private:
  void buildPanels();
  void buildSlots();
  void creatMenu();
  // What the battle type adds beside the slots: the friend list's caption
  // and refresh, or the arena's rank, caption and opponents.
  void buildFriendHalf();
  void buildArenaHalf();
  // A new friend list from the reply, replacing the one shown.
  void showFriendList(const DataContract::FriendListTimeMsg& reply, bool guideHook);
  void placeLineup(const DataContract::UserInfo& info);
  // Puts `figure` on the slot: its record, tag, animation placement,
  // frames and overlay.
  void putOnSlot(Character* figure, int slot, int unitType);
  void placeAnimation(Character* figure, int slot);
  int slotAt(const engine::Point& world) const;
  bool isFriendFighter(int slot) const;
  void refreshTeamSkills(int exceptSlot);

  DataContract::BattleType m_battleType = DataContract::BT_NORMAL;
  int m_revengeIndex = -1;
  int m_stageGroup = 0;
  bool m_leaving = false;

  engine::Node* m_panel = nullptr;      // child, tag 3
  engine::Node* m_slotPanel = nullptr;  // child of the panel
  PrepareFightUnit* m_units[6] = {};
  PrepareFightUnitInfo* m_unitInfos[6] = {};
  Character* m_fighters[6] = {};  // mirrors the slots; children of the slot panel
  int m_unitTypes[6] = {-1, -1, -1, -1, -1, -1};
  Character* m_dragging = nullptr;
  int m_dragFrom = -1;
  engine::Point m_touchStart{0, 0};
  int m_lastUnit = -1;

  engine::Node* m_menuPanel = nullptr;  // tag 1
  engine::MenuItem* m_fightItem = nullptr;
  engine::MenuItem* m_challengeItem = nullptr;
  engine::MenuItem* m_practiseItem = nullptr;
};
