#include "SocialService.h"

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
  static SocialService* fallback = new SocialService();
  return installed() ? *installed() : *fallback;
}

void installSocialService(SocialService* service) { installed() = service; }
