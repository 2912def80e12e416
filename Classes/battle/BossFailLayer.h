// The world boss's defeat panel: when the player's side falls in a boss
// fight the battle layer halts and shows this panel over itself (z 2104),
// with the damage of the fight and of the day, the fights left, the price of
// one more fight, the revive buttons (gold, diamonds), the close button that
// gives up and the change-team tick. The panel only reads the player state;
// its buttons call the battle layer, its parent (FightBoss.cpp), which
// removes it. The price rules are free functions below. Game thread only.
#pragma once

#include <string>

#include "node/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace bossfail {

// The price of the next fight after `fights` fights from a WorldBossTable
// ConsumConfig ("X" then "gold:diamonds" entries split by ";", the last
// entry holding for all later fights): kind 0 gold, 1 diamonds; -1 without
// the "X" or without entries.
int fightPrice(const std::string& consumConfig, int fights, int kind);
// The fights left today after this one.
int fightsLeft(int maxCount, int fightsDone);

}  // namespace bossfail

class BossFailLayer : public engine::Layer {
public:
  static constexpr int kZOrder = 2104;
  static constexpr int kMenuPriority = -130;
  static constexpr int kTitleText = 5085;
  static constexpr int kFightDamageText = 5086;
  static constexpr int kDayDamageText = 5087;
  static constexpr int kFightsLeftText = 5088;
  static constexpr int kPriceText = 5089;
  // Tags of the panel's parts, for the menu items and labels.
  static constexpr int kPanelTag = 1;
  static constexpr int kMenuTag = 2;
  static constexpr int kDiamondItemTag = 10;
  static constexpr int kGoldItemTag = 11;
  static constexpr int kCloseItemTag = 12;
  static constexpr int kChangeTeamItemTag = 13;
  static constexpr int kCheckItemTag = 14;

  static BossFailLayer* create();
  void onEnter() override;
  // Builds the panel (once).
  void createInfo();
  // The change-team button and the check box both toggle the tick.
  void onMenuChangeTeam(engine::Object* sender);

  bool changeTeamTicked() const { return m_changeTeam; }
  engine::Sprite* tick() const { return m_tick; }

private:
  bool m_changeTeam = false;
  bool m_built = false;
  engine::MenuItem* m_changeTeamItem = nullptr;
  engine::MenuItem* m_checkItem = nullptr;
  engine::Sprite* m_tick = nullptr;
};
