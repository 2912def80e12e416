#include "HubService.h"

namespace {
HubService*& installed() {
  static HubService* service = nullptr;
  return service;
}
}  // namespace

HubService& hubService() {
  static HubService fallback;
  return installed() ? *installed() : fallback;
}

void installHubService(HubService* service) { installed() = service; }
