/*
 * Both functions delegate to InstalledService, which keeps the service for this type.
 */
#include "ActivityService.h"

#include "InstalledService.h"

ActivityService& activityService() { return InstalledService<ActivityService>::get(); }

void installActivityService(ActivityService* service) { InstalledService<ActivityService>::install(service); }
