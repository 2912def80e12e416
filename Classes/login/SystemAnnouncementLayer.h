// The announcement panel: a frame from "systemAnnounceBg.xml" with a close
// button, and over it the platform's web view showing the announcement page
// of the server list's "Announcement" entry. The loading scene's logo layer
// opens it once per pass and the loading scene waits for it to close;
// closing it can also start the resource update (scene state 9). The hub's
// activity screen opens the same panel with the continue flag cleared.
//
// The panel is hidden until the platform reports the page finished
// (Global::HandlePageFinished), but never for longer than kPageWaitSeconds,
// and at once when there is no address: a page that never loads must not
// leave the player without a close button.
//
// Lives from create until onMenuClose removes it; while it lives the running
// scene's temporary blocker keeps touches from the screen below, and its
// close menu sits above that blocker. Owns its web view bridge (retained)
// and closes the native view when it goes. Game thread only.
#pragma once

#include "node/Layer.h"

class CCWebViewForAndroid;
class ConfigurableNode;

namespace engine {
class Object;
}

class SystemAnnouncementLayer : public engine::Layer {
public:
  // Configuration "width;height" of the panel in design units.
  static constexpr int kPanelSizeConfig = 2047;
  // The close menu takes touches before the scene's temporary blocker.
  static constexpr int kCloseMenuPriority = -1000;
  // The panel shows after this long even when the page never finishes.
  static constexpr float kPageWaitSeconds = 5.0f;

  // True while a panel opened by the loading scene is shown; the logo layer
  // sets it, closing clears it.
  static bool s_bShow;

  // A panel whose layout cannot be built or lacks its close button closes
  // itself in the next frame (the loading scene goes on).
  static SystemAnnouncementLayer* create();
  SystemAnnouncementLayer();
  ~SystemAnnouncementLayer() override;
  bool init() override;
  void onExit() override;

  // Shows or hides the panel with its close button (not the web view).
  void setBGVisible(bool visible);
  bool bgVisible() const;
  void onMenuClose(engine::Object* sender);

  // Closing moves the loading scene to scene state 9 while this is set.
  bool m_bContinue = true;

  ConfigurableNode* getPanel() const { return m_pPanel; }
  // The web view's rectangle in screen pixels, origin top-left.
  float webX = 0, webY = 0, webWidth = 0, webHeight = 0;

private:
  void showAfterWait(float dt);
  void closeAtOnce(float dt);

  ConfigurableNode* m_pPanel = nullptr;       // a child
  CCWebViewForAndroid* m_pWebView = nullptr;  // retained
  bool m_bWebViewShown = false;
};
