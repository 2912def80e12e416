// The login-flow and main-hub screens the application core calls. Until the
// login flow is built these are stand-ins: each scene is empty but for the
// children (and tags) the core looks up, sets the shown screen number where
// the real one does, and records the call (ScreenCalls.h). Game thread only.
#pragma once

#include "node/Layer.h"
#include "node/Scene.h"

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

// The logo layer: the loading scene's child with tag 1.
class CLogoLayer : public engine::Layer {
public:
  static CLogoLayer* create();
  // Null when it has none.
  SystemAnnouncementLayer* announcement() const { return m_announcement; }
  void setAnnouncement(SystemAnnouncementLayer* layer);
  void SetProgressStatus(int status) { m_status = status; }

  float m_fProgress = 0;  // 0 to 1; written by the table thread

private:
  SystemAnnouncementLayer* m_announcement = nullptr;  // a child
  int m_status = 0;
};

class GameMainLayer : public engine::Layer {
public:
  // Screen 1010: the hub layer at tag 2.
  static engine::Scene* scene();
};
