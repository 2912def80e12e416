/*
 * Forwards lookup and installation to InstalledService, and keeps login moving on when there is no
 * blacklist to fetch.
 */
#include "SocialService.h"

#include "Global.h"
#include "InstalledService.h"

void SocialService::fetchBlacklist(bool login) {
  if (login) Global::sharedGlobal()->loadArchive();
}

SocialService& socialService() { return InstalledService<SocialService>::get(); }

void installSocialService(SocialService* service) { InstalledService<SocialService>::install(service); }
