#include "GameAreas.h"

#include "ActivitiesArea.h"
#include "BattleArea.h"
#include "CampaignArea.h"
#include "ItemsArea.h"
#include "LoginArea.h"
#include "PetsArea.h"
#include "SocialArea.h"

void registerGameAreas(Navigator& nav) {
  registerLoginArea(nav);
  registerBattleArea(nav);
  registerCampaignArea(nav);
  registerPetsArea(nav);
  registerItemsArea(nav);
  registerSocialArea(nav);
  registerActivitiesArea(nav);
}
