/*
 * Supplies the logging defaults of the loading screen and forwards its accessor and installer to
 * InstalledService.
 */
#include "LoadingScreenService.h"

#include "InstalledService.h"
#include "base/Log.h"

void LoadingScreenService::showTableFailure(const std::string& message) {
  engine::logMessage("table load failed: %s", message.c_str());
}

void LoadingScreenService::showAnnouncementBackground() { engine::logMessage("pLogoLayer = NULL!!!!!!!!!!"); }

LoadingScreenService& loadingScreenService() { return InstalledService<LoadingScreenService>::get(); }

// The previous service is not returned here, so a caller that wants to restore it must fetch it
// first.
void installLoadingScreenService(LoadingScreenService* service) {
  InstalledService<LoadingScreenService>::install(service);
}
