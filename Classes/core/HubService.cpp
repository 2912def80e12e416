#include "HubService.h"

#include "AreaLinks.h"

namespace {
HubService*& installed() {
  static HubService* service = nullptr;
  return service;
}
}  // namespace

HubService& hubService() {
  if (!installed()) areaLinks();
  static HubService fallback;
  return installed() ? *installed() : fallback;
}

void installHubService(HubService* service) { installed() = service; }
