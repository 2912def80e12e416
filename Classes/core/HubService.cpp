/*
 * Forwards the hub's accessor and installer to the shared InstalledService slot.
 */
#include "HubService.h"

#include "InstalledService.h"

HubService& hubService() { return InstalledService<HubService>::get(); }

void installHubService(HubService* service) { InstalledService<HubService>::install(service); }
