// The world boss's fight panel (tag 1 in the boss screen's "bg"): the boss's
// hit points, the top-ten damage table, the player's damage, the time left
// of the window and the player's cool-down; single fights (played as a
// battle), automatic fights (not played: the damage shows on the boss), the
// purchase of the cool-down's end and the two encouragements. The server
// decides damage, cool-downs, prices and limits; the panel refreshes the
// cached boss state (CGamePlay's m_worldBoss) every 10 s and its clocks every
// second, and switches the screen to the finish layer when the boss dies or
// the window ends.
//
// Game thread only. The panel lives in the boss screen until the screen
// switches or leaves; its timers stop when it leaves. Replies hold it through
// weak handles; a pushed record is taken once (Global's m_bFightSettled).
#pragma once

#include <cstdint>
#include <vector>

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"
#include "node/Layer.h"

class ConfigurableNode;
class WorldBossLayer;
namespace engine {
class MenuItem;
}

class WorldBossMainLayer : public engine::Layer {
public:
  static WorldBossMainLayer* create(WorldBossLayer* screen, const engine::Size& size);
  ~WorldBossMainLayer() override;
  void onEnter() override;
  void onExit() override;

  void UpdateWorldBossData(float dt = 0);
  void UpdateUI();
  void RefreshBossActivityRemainTime(float dt = 0);
  void OnFightClicked(engine::Object* sender);
  void FightWorldBoss();
  void AutoFightWorldBoss();
  void OnDiamondBuffClicked(engine::Object* sender);
  void OnMoneyBuffClicked(engine::Object* sender);
  void OnReliveClicked(engine::Object* sender);
  void OnAutoFight(engine::Object* sender);
  void OnCancelAutoFight(engine::Object* sender);
  // The damage of an automatic fight's record over the boss figure.
  void ShowSelfBossDamage(const DataContract::BattleMsg& record);

  bool autoFight() const { return m_autoFight; }
  bool fightInProgress() const { return m_fighting; }
  ConfigurableNode* layout() const { return m_layout; }

private:
  bool build(WorldBossLayer* screen, const engine::Size& size);
  // The own line-up from the cached user info into Global's fighter slots;
  // the records of the placed creatures are kept for the unit list.
  void placeLineUp(const DataContract::UserInfo& user);
  DataContract::FightUnitInfoMsg unitList() const;
  void sendFight(bool automatic);
  void takeBossState(const DataContract::WorldBossInfoMsg& reply);
  void encourage(bool gold);
  void stopTimers();
  void showEncouragements(uint32_t diamond, uint32_t money);

  WorldBossLayer* m_screen = nullptr;  // the screen, an ancestor
  ConfigurableNode* m_layout = nullptr;
  engine::MenuItem* m_fight = nullptr;
  engine::MenuItem* m_relive = nullptr;
  engine::MenuItem* m_auto = nullptr;
  engine::MenuItem* m_cancelAuto = nullptr;
  engine::Node* m_boss = nullptr;  // the boss figure
  int64_t m_start = 0;             // the window's start, server seconds
  int m_maxDuration = 0;           // minutes
  bool m_autoFight = false;
  bool m_fighting = false;
  int64_t m_lastPurchase = 0;  // server seconds of the last cool-down purchase
  // The creatures placed in the own slots 0 to 5 (hero or pet), by slot.
  std::vector<std::pair<DataContract::UnitType, DataContract::CreatureBaseInfo>> m_slots;
  // The pets' figures placed in Global's slots, which do not retain them:
  // held (one reference each) until the next placement or the panel goes.
  std::vector<engine::Node*> m_heldFigures;
};
