/*
 * Installs the login services, then registers a factory for each screen of the login flow and the
 * hub with the navigator. A factory runs when its screen is asked for and hands back a whole
 * scene, a bare layer, or a panel that has already put itself into the running scene. Two links
 * set along the way let code that holds only a plain node reach the mailbox mark and the hub's
 * chat.
 */
#include "LoginArea.h"

#include "LoginServices.h"
#include "AreaLinks.h"
#include "CharInfoLayer.h"
#include "CNewUserInfo.h"
#include "GameMainLayer.h"
#include "LoadingLayer.h"
#include "LoginOKLayer.h"
#include "LoginScreens.h"
#include "LogoLayers.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "SystemAnnouncementLayer.h"
#include "SystemLayer.h"
#include "director/Director.h"
#include "node/Scene.h"

void registerLoginArea(Navigator& nav) {
  installLoginServices();
  nav.add(ScreenId::Logo, [](const ScreenArgs&) { return LogoLayer1::scene(); });
  nav.add(
      ScreenId::Loading, [](const ScreenArgs&) { return LoadingLayer::scene(); }, recognise<LoadingLayer>());
  nav.add(
      ScreenId::LoginOK, [](const ScreenArgs&) { return LoginOKLayer::scene(); }, recognise<LoginOKLayer>());
  // Shows itself over the running scene; answers the panel shown there.
  nav.add(
      ScreenId::System,
      [](const ScreenArgs&) -> engine::Node* {
        SystemLayer::ShowSystemLayer();
        engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
        // The show call hands nothing back, so the panel is found by its tag; the answer is null
        // when no scene runs or no child carries that tag.
        return scene ? scene->getChildByTag(SystemLayer::kTag) : nullptr;
      },
      recognise<SystemLayer>());
  areaLinks().refreshMailMark = [](engine::Node* button) {
    CNewUserInfo::GetInstance()->RefreshMenuUI(kMenuPaneMailbox, button);
  };
  areaLinks().openHubPersonalChat = [](engine::Node* hub) {
    // The cast makes this a no-op for null and for a node that is not the hub layer.
    if (auto* layer = dynamic_cast<GameMainLayer*>(hub)) layer->openChatLayerAction();
  };
  nav.add(
      ScreenId::StatusBar,
      [](const ScreenArgs& a) -> engine::Node* {
        CharInfoLayer* bar = CharInfoLayer::create();
        if (!bar) return nullptr;
        bar->setItems(a.statusItems);
        bar->refresh();
        return bar;
      },
      recognise<CharInfoLayer>());
  nav.add(
      ScreenId::Hub,
      [](const ScreenArgs& a) {
        engine::Scene* scene = GameMainLayer::scene();
        // The condition groups as (a.flag && scene) ? cast : nullptr, so without the flag the
        // hub's own m_bOpenChatOnEnter is left as it was. With it, the member is set before the
        // scene is handed back.
        if (auto* hub = a.flag && scene ? dynamic_cast<GameMainLayer*>(scene->getChildByTag(kHubLayerTag)) : nullptr)
          hub->m_bOpenChatOnEnter = true;
        return scene;
      },
      recognise<GameMainLayer>());
  // Opened from the activity hub: closing only removes it, and it is
  // placed by its centre.
  nav.add(
      ScreenId::Announcement,
      [](const ScreenArgs&) -> engine::Node* {
        SystemAnnouncementLayer* notice = SystemAnnouncementLayer::create();
        if (!notice) return nullptr;
        notice->m_bContinue = false;
        notice->ignoreAnchorPointForPosition(false);
        notice->setBGVisible(true);
        return notice;
      },
      recognise<SystemAnnouncementLayer>());
  // Shows itself over the running scene; answers the panel shown there.
  nav.add(
      ScreenId::GiftPackageExchange,
      [](const ScreenArgs&) -> engine::Node* {
        GiftPackageExchangeLayer::ShowGiftPackageExchangeLayer();
        engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
        return scene ? scene->getChildByTag(GiftPackageExchangeLayer::kTag) : nullptr;
      },
      recognise<GiftPackageExchangeLayer>());
}
