#include "SystemAnnouncementLayer.h"

#include <cstdlib>
#include <string>

#include "AndroidInterface.h"
#include "BlockingLayer.h"
#include "ConfigurableNode.h"
#include "Global.h"
#include "SceneState.h"
#include "SplitFields.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

// The size the panel falls back to when its configuration is missing.
constexpr float kDefaultWidth = 700, kDefaultHeight = 500;

engine::Size panelSize() {
  Global* g = Global::sharedGlobal();
  const std::string text = g->configuration ? g->configuration(SystemAnnouncementLayer::kPanelSizeConfig) : "";
  const std::vector<std::string> parts = SplitFields(text, ';');
  const float w = parts.size() == 2 ? std::strtof(parts[0].c_str(), nullptr) : 0;
  const float h = parts.size() == 2 ? std::strtof(parts[1].c_str(), nullptr) : 0;
  if (w > 0 && h > 0) return engine::Size(w, h);
  engine::logMessage("announcement: configuration %d \"%s\" is no width;height, using %gx%g",
                     SystemAnnouncementLayer::kPanelSizeConfig, text.c_str(), kDefaultWidth, kDefaultHeight);
  return engine::Size(kDefaultWidth, kDefaultHeight);
}

}  // namespace

bool SystemAnnouncementLayer::s_bShow = false;

SystemAnnouncementLayer* SystemAnnouncementLayer::create() {
  auto* layer = new SystemAnnouncementLayer();
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

SystemAnnouncementLayer::SystemAnnouncementLayer() = default;

SystemAnnouncementLayer::~SystemAnnouncementLayer() {
  if (m_pWebView) {
    if (m_bWebViewShown) m_pWebView->removeWebView();
    m_pWebView->release();
  }
}

bool SystemAnnouncementLayer::init() {
  if (!engine::Layer::init()) return false;
  m_bContinue = true;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (scene && !scene->getTemporaryBlockingLayer()) BlockingLayerHelper::addTemporaryBlockingLayer();

  const engine::Size size = panelSize();
  const engine::Size win = engine::Director::sharedDirector()->getWinSize();
  m_pPanel = ConfigurableNode::create(size, "systemAnnounceBg.xml");
  engine::MenuItem* close = nullptr;
  if (m_pPanel) {
    const engine::Point bottomLeft((win.width - size.width) / 2, (win.height - size.height) / 2);
    m_pPanel->setPosition(bottomLeft);
    addChild(m_pPanel);
    // A callback, not a target: an item retains its target, and this layer
    // owns the item.
    close = m_pPanel->findPlacedButton("close");
    if (close) close->setCallback([this](engine::Object* sender) { onMenuClose(sender); });
    // Without its menu's priority the button lies under the scene's blocker.
    if (auto* menu = m_pPanel->findControl<engine::Menu>("menu"))
      menu->setHandlerPriority(kCloseMenuPriority);
    else
      close = nullptr;
  }
  if (!close) {
    // A panel the player cannot close would hold the loading scene for ever
    // (it waits for the close): it closes itself in the next frame instead,
    // as the player would, without showing the page.
    engine::logMessage("announcement: the panel has no close button to tap, closing it");
    setBGVisible(false);
    scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&SystemAnnouncementLayer::closeAtOnce), 0);
    return true;
  }
  const engine::Point bottomLeft = m_pPanel->getPosition();
  setBGVisible(false);

  Global* g = Global::sharedGlobal();
  webX = (bottomLeft.x + 90) * g->m_fFrameScaleX;
  webY = (win.height - size.height - bottomLeft.y + 120) * g->m_fFrameScaleY;
  webWidth = (size.width - 170) * g->m_fFrameScaleX;
  webHeight = (size.height - 230) * g->m_fFrameScaleY;
  m_pWebView = CCWebViewForAndroid::create();
  m_pWebView->retain();
  m_pWebView->showWebView(g->m_strAnnounceUrl, webX, webY, webWidth, webHeight);
  m_bWebViewShown = true;
  // No page will report finishing without an address; a slow or dead page
  // reports late or never.
  if (g->m_strAnnounceUrl.empty())
    setBGVisible(true);
  else
    scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&SystemAnnouncementLayer::showAfterWait), kPageWaitSeconds);
  return true;
}

void SystemAnnouncementLayer::closeAtOnce(float) { onMenuClose(nullptr); }

void SystemAnnouncementLayer::showAfterWait(float) {
  if (!bgVisible()) engine::logMessage("announcement: the page did not finish, showing the panel");
  setBGVisible(true);
}

void SystemAnnouncementLayer::setBGVisible(bool visible) {
  if (m_pPanel) m_pPanel->setVisible(visible);
}

bool SystemAnnouncementLayer::bgVisible() const { return m_pPanel && m_pPanel->isVisible(); }

void SystemAnnouncementLayer::onMenuClose(engine::Object*) {
  if (m_pWebView && m_bWebViewShown) {
    m_pWebView->removeWebView();
    m_bWebViewShown = false;
  }
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  Global* g = Global::sharedGlobal();
  if (m_bContinue)
    g->m_pSceneState->setSceneState(engine::Director::sharedDirector()->getRunningScene(),
                                    SceneState::kStartResourceUpdate);
  s_bShow = false;
  removeFromParentAndCleanup(true);
}

void SystemAnnouncementLayer::onExit() {
  // The activity screen that hid its panel for the announcement is not
  // built yet; nothing to show again.
  engine::Layer::onExit();
}
