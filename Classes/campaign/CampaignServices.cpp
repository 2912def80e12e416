/*
 * Registers logout handlers that put the campaign's static state back to start values, so that the
 * next login does not begin with the previous player's map position, dungeon or difficulty.
 */
#include "CampaignServices.h"

#include "CampaignScreens.h"
#include "LogoutResets.h"

void installCampaignServices() {
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::TrialReopen, [] { TrialLayer::reOpen = false; });
  resets.set(LogoutStep::WorldMapPrevScene, [] { WorldMapScene::m_PrevScene = 0; });
  resets.set(LogoutStep::MapOldPosition, [] { MapLayer::m_OldPosition = engine::Point(0, 0); });
  resets.set(LogoutStep::CampaignValues, [] {
    dezi::lastDifficulty = 0;
    dezi::lastMapPosition = engine::Point(-9999, 9999);
    dezi::lastDungeon = -1;
  });
  resets.set(LogoutStep::MapFirstTime, [] { MapLayer::m_bFirstTime = true; });
}
