// The login-flow and main-hub screens the application core calls. Until the
// login flow is built these are stand-ins: each scene is empty but for the
// children (and tags) the core looks up, sets the shown screen number where
// the real one does, and records the call (ScreenCalls.h). Game thread only,
// except where a member says otherwise.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "ResourceManager.h"
#include "base/Geometry.h"
#include "node/Layer.h"
#include "node/Scene.h"

namespace engine {
class Object;
}

class LogoLayer1 : public engine::Layer {
public:
  // The logo scene shown first.
  static engine::Scene* scene();
};

class SystemAnnouncementLayer : public engine::Layer {
public:
  static SystemAnnouncementLayer* create();
  void setBGVisible(bool visible);
  bool bgVisible() const { return m_bgVisible; }

private:
  bool m_bgVisible = false;
};

// The logo layer: the loading scene's child with tag 1. The resource-update
// thread reports through the delegate members and the table thread writes
// the progress; the game thread reads both each frame, so the stored values
// are atomics.
class CLogoLayer : public engine::Layer, public ResourceManagerDelegateProtocol {
public:
  static CLogoLayer* create();
  // Null when it has none.
  SystemAnnouncementLayer* announcement() const { return m_announcement; }
  void setAnnouncement(SystemAnnouncementLayer* layer);
  // 1: the resource update is shown, 2: table loading.
  void SetProgressStatus(int status) { m_status = status; }
  int progressStatus() const { return m_status; }

  // Any thread: only stores the values.
  void onError(const char* text) override;
  void onProgress(int percent) override { m_percent = percent; }
  void onSuccess() override { m_succeeded = true; }
  int updatePercent() const { return m_percent; }
  bool updateSucceeded() const { return m_succeeded; }
  bool updateFailed() const { return m_failed; }
  std::string updateError() const;

  std::atomic<float> m_fProgress{0};  // 0 to 1; written by the table thread

private:
  SystemAnnouncementLayer* m_announcement = nullptr;  // a child
  int m_status = 0;
  std::atomic<int> m_percent{0};
  std::atomic<bool> m_succeeded{false};
  std::atomic<bool> m_failed{false};
  mutable std::mutex m_errorLock;
  std::string m_error;  // guarded by m_errorLock
};

// The loading layer: the loading scene's child with tag 2, the parent of the
// mobile-network confirmation (z order 3). The stand-in runs no loading
// state machine.
class LoadingLayer : public engine::Layer {
public:
  // Screen 1012: the login background (tag 0), the logo layer (tag 1) and
  // the loading layer (tag 2).
  static engine::Scene* scene();
};

class GameMainLayer : public engine::Layer {
public:
  // Screen 1010: the hub layer at tag 2 (its child with tag 1 holds the
  // hidden chat mark, tag 22222) and the notice strip.
  static engine::Scene* scene();
  // Schedules a one-off refresh of the hub's chat line.
  void requireUpdateChat();
  void chatNodePushWorldChannelCue();
  // Redraws the mail button's count badge (hidden below 1).
  void refreshMailRedTip(int count);
  // Toggles the bottom menu bar out of view and back.
  void onBtnFightPower(engine::Object* sender);
  bool bottomBarHidden() const { return m_bottomBarHidden; }

private:
  bool m_bottomBarHidden = false;
};

class GameMenuLayer {
public:
  // The hub's menu-panel offset; (0, -1234) when the hub is entered and at
  // logout.
  static engine::Point MENU_PANE_OFFSET;
};

#include "CharInfoLayer.h"

#include "CNewUserInfo.h"

#include "BindAccountLayer.h"
#include "CreateCharLayer.h"

// Stand-in of the enter-game screen until it is built: screen 1015 in place
// of the running scene's child with tag 2 (the scene stays).
class LoginOKLayer : public engine::Layer {
public:
  static engine::Scene* scene();
};

class CAchievementScene : public engine::Scene {
public:
  // Null when initialisation fails.
  static CAchievementScene* create();
};

#include "SystemLayer.h"
