#include "SocialService.h"

#include "AreaLinks.h"
#include "Global.h"

namespace {
SocialService*& installed() {
  static SocialService* service = nullptr;
  return service;
}
}  // namespace

void SocialService::fetchBlacklist(bool login) {
  if (login) Global::sharedGlobal()->loadArchive();
}

SocialService& socialService() {
  if (!installed()) areaLinks();
  static SocialService* fallback = new SocialService();
  return installed() ? *installed() : *fallback;
}

void installSocialService(SocialService* service) { installed() = service; }
