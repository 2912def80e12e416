/*
 * Both functions pass straight to InstalledService, which keeps the service for this type.
 */
#include "AchievementService.h"

#include "InstalledService.h"

AchievementService& achievementService() { return InstalledService<AchievementService>::get(); }

void installAchievementService(AchievementService* service) { InstalledService<AchievementService>::install(service); }
