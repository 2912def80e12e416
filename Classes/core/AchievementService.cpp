#include "AchievementService.h"

#include "AreaLinks.h"

namespace {
AchievementService*& installed() {
  static AchievementService* service = nullptr;
  return service;
}
}  // namespace

AchievementService& achievementService() {
  if (!installed()) areaLinks();
  static AchievementService fallback;
  return installed() ? *installed() : fallback;
}

void installAchievementService(AchievementService* service) { installed() = service; }
