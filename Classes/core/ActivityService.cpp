#include "ActivityService.h"

#include "AreaLinks.h"

namespace {
ActivityService*& installed() {
  static ActivityService* service = nullptr;
  return service;
}
}  // namespace

ActivityService& activityService() {
  if (!installed()) areaLinks();
  static ActivityService fallback;
  return installed() ? *installed() : fallback;
}

void installActivityService(ActivityService* service) { installed() = service; }
