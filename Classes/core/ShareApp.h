// Social sharing through the share SDK: opens it at start, keeps a snapshot
// of the main hub, composes the picture of each kind of shared content below
// the writable path, opens the SDK's share menu with picture and text, and
// reports the share to the game server (Global::shareResultHandle).
//
// getShareAppInstance() is a process-wide object over the shared Global; it
// keeps only the last snapshot. Game thread only.
#pragma once

#include <string>

#include "node/Layer.h"

class ConfigurableNode;
namespace engine {
class Object;
class RenderTexture;
}  // namespace engine

enum ShareGameContentType { kShareFightResult = 0, kShareInvitation = 1, kShareLottery = 2, kShareFormation = 3 };
enum SharePlatformId { kShareSinaWeibo = 0, kShareTencentWeibo = 1, kShareWeChat = 2 };

class shareApp {
public:
  static shareApp* getShareAppInstance();
  ~shareApp();

  // The share SDK's application key (a build setting), used by initAndroid.
  void setAppKey(const std::string& key) { m_appKey = key; }
  void initAndroid();
  // Keeps a snapshot of the running scene (the previous one is released).
  void captureScreen();
  engine::RenderTexture* snapshot() const { return m_snapshot; }
  // Drops the snapshot (tests, and the end of the process).
  void releaseSnapshot();

  void shareAppToPlatform(int content, int platform);
  void shareContentToPlatform(const std::string& picturePath, const std::string& text, int platform);
  void shareFinish(int state);
  void shareResultHandler(int state, int platform);

private:
  std::string sharedText(int index) const;

  std::string m_appKey;
  engine::RenderTexture* m_snapshot = nullptr;  // retained
};

// The share pop-up: three platform buttons ("sina", "tencent", "weixin",
// tagged with their SharePlatformId) from "shareApp/shareApp.xml". A button
// removes the pop-up and shares its content type on that platform; a touch
// that ends outside the pop-up removes it. The pop-up takes every touch at
// priority -130; its buttons are served just before it (-131). Game thread
// only; the pop-up belongs to its parent.
class sharePopLayer : public engine::Layer {
public:
  static constexpr int kTouchPriority = -130;
  static sharePopLayer* create();
  bool init() override;
  // 0 (a battle result) at construction.
  void setContentType(int content) { m_nContentType = content; }
  int getContentType() const { return m_nContentType; }
  // Only records the flag; the pop-up stays drawn.
  void setVisible(bool visible) override { m_bVisibleFlag = visible; }
  bool visibleFlag() const { return m_bVisibleFlag; }
  ConfigurableNode* getPanel() const { return m_pPanel; }

  void onPlatformButton(engine::Object* sender);
  bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
  void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
  int m_nContentType = 0;
  bool m_bVisibleFlag = true;
  ConfigurableNode* m_pPanel = nullptr;  // a child
};

// Configuration 10007: the web address that goes with shares.
std::string getSharedUrl();
