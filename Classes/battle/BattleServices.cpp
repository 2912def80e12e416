#include "BattleServices.h"

#include "BattleScreens.h"
#include "LogoutResets.h"
#include "PrepareFightLayer.h"

void installBattleServices() {
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::ArenaLayer, [] { FightRankScene::m_eLayer = -1; });
  resets.set(LogoutStep::PrepareFight, [] {
    PrepareFightLayer::m_AllowRemindTimes = 1;
    PrepareFightLayer::m_bEnterFight = false;
  });
}
