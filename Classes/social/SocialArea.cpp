#include "SocialArea.h"

#include "SocialServices.h"
#include "Navigator.h"
#include "SocialScreens.h"

namespace {

template <class T>
Navigator::Recogniser recognise() {
  return [](engine::Node* node) { return dynamic_cast<T*>(node) != nullptr; };
}

}  // namespace

void registerSocialArea(Navigator& nav) {
  installSocialServices();
  nav.add(
      ScreenId::Social, [](const ScreenArgs& a) { return SocialLayer::scene(a.number); }, recognise<SocialLayer>());
  nav.add(
      ScreenId::Mail, [](const ScreenArgs&) { return MailLayer::scene(); }, recognise<MailLayer>());
}
