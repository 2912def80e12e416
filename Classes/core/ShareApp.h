// Social sharing through the share SDK: opens it at start, keeps a snapshot
// of the main hub, composes the picture of each kind of shared content below
// the writable path, opens the SDK's share menu with picture and text, and
// reports the share to the game server (Global::shareResultHandle).
//
// getShareAppInstance() is a process-wide object over the shared Global; it
// keeps only the last snapshot. Game thread only.
#pragma once

#include <string>

namespace engine {
class RenderTexture;
}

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

// Configuration 10007: the web address that goes with shares.
std::string getSharedUrl();
