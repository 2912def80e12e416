#include "AchievementService.h"

namespace {
AchievementService*& installed() {
  static AchievementService* service = nullptr;
  return service;
}
}  // namespace

AchievementService& achievementService() {
  static AchievementService fallback;
  return installed() ? *installed() : fallback;
}

void installAchievementService(AchievementService* service) { installed() = service; }
