#include "ActivityService.h"

namespace {
ActivityService*& installed() {
  static ActivityService* service = nullptr;
  return service;
}
}  // namespace

ActivityService& activityService() {
  static ActivityService fallback;
  return installed() ? *installed() : fallback;
}

void installActivityService(ActivityService* service) { installed() = service; }
