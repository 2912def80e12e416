/*
 * Forwards requests from the rest of the game to the hub, the status bar and the logo screen
 * through two service objects that hold no state of their own. The target screen is looked up
 * again on each call, so no pointer to a replaced screen is kept. When the target is absent the
 * request is dropped, or answered with false or null where the caller needs to know. The install
 * function at the end hands both objects over and registers the logout resets, one of which goes
 * through the hub object.
 */
#include "LoginServices.h"

#include "BindAccountLayer.h"
#include "CNewUserInfo.h"
#include "CLogoLayer.h"
#include "CharInfoLayer.h"
#include "ConfigurableNode.h"
#include "GameMainLayer.h"
#include "HubFigures.h"
#include "HubService.h"
#include "LoadingScreenService.h"
#include "LogoutResets.h"
#include "MenuPanel.h"
#include "Navigator.h"
#include "SystemAnnouncementLayer.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "text/Label.h"

namespace {

// The hub while it is the running scene's hub layer, else null.
GameMainLayer* runningHub() {
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  // The cast yields null both for a missing child and for a child of another type under the same
  // tag, so callers need only one null check.
  return scene ? dynamic_cast<GameMainLayer*>(scene->getChildByTag(GameMainLayer::kLayerTag)) : nullptr;
}

// The hub screen, its status bar and the new-user information object.
class HubScreensService : public HubService {
public:
  // The result tells only whether a hub was running; the cue is pushed after the update request.
  bool refreshChat(bool worldChannelCue) override {
    GameMainLayer* hub = runningHub();
    if (!hub) return false;
    hub->requireUpdateChat();
    if (worldChannelCue) hub->chatNodePushWorldChannelCue();
    return true;
  }
  void showUnreadChatMark() override {
    GameMainLayer* hub = runningHub();
    // The mark is a grandchild of the hub, so both levels are checked. Nothing here hides it
    // again.
    engine::Node* inner = hub ? hub->getChildByTag(GameMainLayer::kChatMiniTag) : nullptr;
    if (!inner) return;
    if (engine::Node* mark = inner->getChildByTag(GameMainLayer::kUnreadChatMarkTag)) mark->setVisible(true);
  }
  void openFightPower() override {
    if (GameMainLayer* hub = runningHub()) hub->onBtnFightPower(nullptr);
  }
  void refreshStatusBar() override {
    if (CharInfoLayer* bar = CharInfoLayer::getInstance()) bar->refresh();
  }
  engine::Node* statusBarIn(engine::Node* root) override {
    CharInfoLayer* bar = CharInfoLayer::getInstance();
    if (!bar || !root) return nullptr;
    // The walk starts at the bar itself and climbs, so the bar is found at any depth below the
    // root, or as the root. A bar that hangs in another tree gives null.
    for (engine::Node* node = bar; node; node = node->getParent())
      if (node == root) return bar;
    return nullptr;
  }
  void setStatusBarItems(engine::Node* bar, const StatusBarItems& items) override {
    // A null or a node of another type fails the cast and is ignored.
    if (auto* status = dynamic_cast<CharInfoLayer*>(bar)) {
      status->setItems(items);
      status->refresh();
    }
  }
  void colourStatusBarGold(engine::Node* bar, const engine::Color3B& colour) override {
    auto* status = dynamic_cast<CharInfoLayer*>(bar);
    if (status && status->m_pGoldLabel) status->m_pGoldLabel->setColor(colour);
  }
  engine::Node* createArenaStatusBar() override {
    CharInfoLayer* bar = CharInfoLayer::create();
    if (!bar) return nullptr;
    bar->m_bShowLevel = false;
    bar->m_bShowAp = false;
    bar->m_bShowGold = false;
    bar->m_bShowHeart = false;
    bar->m_bShowItem7 = true;
    bar->m_bShowPvpCount = true;
    // The flags are plain fields, so the refresh comes last, when all six are set.
    bar->refresh();
    return bar;
  }
  engine::Node* spiritStoneIcon(engine::Node* bar) override {
    auto* status = dynamic_cast<CharInfoLayer*>(bar);
    return status ? status->m_pItem7Icon : nullptr;
  }
  void showSpiritStones(engine::Node* bar, int count) override {
    auto* status = dynamic_cast<CharInfoLayer*>(bar);
    if (status && status->m_pItem7Label) status->m_pItem7Label->setString(std::to_string(count).c_str());
  }
  void receiveNewMessage(int kind) override { CNewUserInfo::GetInstance()->ReceiveNewMessage(kind); }
  void forgetMenuPaneOffset() override { GameMenuLayer::MENU_PANE_OFFSET = kNoMenuPaneOffset; }
  void chatClosed() override {
    GameMainLayer* hub = runningHub();
    if (!hub) return;
    if (auto* menu = dynamic_cast<ConfigurableNode*>(hub->getChildByTag(GameMainLayer::kTopMenuTag))) {
      menu->setVisible(true);
      if (engine::Node* button = menu->findControl("chatBtn")) button->setVisible(true);
    }
    // This and the touch event below run even when the top menu or its button was not found.
    hub->requireUpdateChat();
    hub->TrigerTouchEventForNoActionGuide();
  }
  void playerActed() override {
    if (GameMainLayer* hub = runningHub()) hub->TrigerTouchEventForNoActionGuide();
  }
  void showAchievementTip(int count) override {
    if (GameMainLayer* hub = runningHub()) hub->reAchRedTip(count);
  }
  bool findChatButton(engine::Node*& button) override {
    // Cleared first so that no stale pointer survives. True with a null button means the hub runs
    // but its menu or button is missing; false means there is no hub.
    button = nullptr;
    GameMainLayer* hub = runningHub();
    if (!hub) return false;
    if (auto* menu = dynamic_cast<ConfigurableNode*>(hub->getChildByTag(GameMainLayer::kTopMenuTag)))
      button = menu->findControl("chatBtn");
    return true;
  }
};

// The logo layer while it is the running scene's child with tag 1.
class LogoScreenService : public LoadingScreenService {
public:
  void setLoadProgress(float value) override {
    if (CLogoLayer* logo = CLogoLayer::running()) logo->m_fProgress = value;
  }
  void setLoadStatus(int status) override {
    if (CLogoLayer* logo = CLogoLayer::running()) logo->SetProgressStatus(status);
  }
  void showTableFailure(const std::string& message) override {
    if (CLogoLayer* logo = CLogoLayer::running()) logo->showTableFailure(message);
  }
  void showAnnouncementBackground() override {
    CLogoLayer* logo = CLogoLayer::running();
    if (!logo) {
      engine::logMessage("pLogoLayer = NULL!!!!!!!!!!");
      return;
    }
    if (!logo->announcement()) {
      engine::logMessage("SystemAnnouncementLayer = NULL!!!!!!!!!!");
      return;
    }
    logo->announcement()->setBGVisible(true);
  }
};

}  // namespace

void installLoginServices() {
  // Function-local statics live until the process ends, so the pointers handed over stay valid,
  // and a second call installs the same objects.
  static HubScreensService hub;
  installHubService(&hub);
  static LogoScreenService loading;
  installLoadingScreenService(&loading);
  LogoutResets& resets = logoutResets();
  resets.set(LogoutStep::BindAccountQuitType, [] { BindAccountLayer::eQuitType = 0; });
  // The static needs no capture, so the lambda can run long after this function has returned.
  resets.set(LogoutStep::MenuPaneOffset, [] { hub.forgetMenuPaneOffset(); });
  resets.set(LogoutStep::NewUserInfo, [] { CNewUserInfo::safeRelease(); });
}
