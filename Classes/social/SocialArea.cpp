/*
 * Installs the social services, then gives the navigator a scene factory and a recogniser for four
 * screens; only the social screen reads its arguments, taking the number as the list to open.
 */
#include "SocialArea.h"

#include "SocialServices.h"
#include "Navigator.h"
#include "SocialScreens.h"

void registerSocialArea(Navigator& nav) {
  installSocialServices();
  nav.add(
      ScreenId::Social, [](const ScreenArgs& a) { return SocialLayer::scene(a.number); }, recognise<SocialLayer>());
  nav.add(
      ScreenId::NearbyPlayers, [](const ScreenArgs&) { return LocationBasedServiceLayer::scene(); },
      recognise<LocationBasedServiceLayer>());
  nav.add(
      ScreenId::Mail, [](const ScreenArgs&) { return MailLayer::scene(); }, recognise<MailLayer>());
  nav.add(
      ScreenId::Invitation, [](const ScreenArgs&) { return CInviteLayer::scene(); }, recognise<CInviteLayer>());
}
