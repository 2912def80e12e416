/*
 * Installs the game slots first, then passes the same Navigator to each area's register function
 * in turn, from login to activities.
 */
#include "GameAreas.h"

#include "ActivitiesArea.h"
#include "BattleArea.h"
#include "CampaignArea.h"
#include "GameSlots.h"
#include "ItemsArea.h"
#include "LoginArea.h"
#include "PetsArea.h"
#include "SocialArea.h"

void registerGameAreas(Navigator& nav) {
  installGameSlots();
  registerLoginArea(nav);
  registerBattleArea(nav);
  registerCampaignArea(nav);
  registerPetsArea(nav);
  registerItemsArea(nav);
  registerSocialArea(nav);
  registerActivitiesArea(nav);
}
