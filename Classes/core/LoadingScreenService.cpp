#include "LoadingScreenService.h"

#include "base/Log.h"

namespace {
LoadingScreenService*& installed() {
  static LoadingScreenService* service = nullptr;
  return service;
}
}  // namespace

void LoadingScreenService::showTableFailure(const std::string& message) {
  engine::logMessage("table load failed: %s", message.c_str());
}

void LoadingScreenService::showAnnouncementBackground() { engine::logMessage("pLogoLayer = NULL!!!!!!!!!!"); }

LoadingScreenService& loadingScreenService() {
  static LoadingScreenService fallback;
  return installed() ? *installed() : fallback;
}

void installLoadingScreenService(LoadingScreenService* service) { installed() = service; }
