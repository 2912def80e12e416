// The logo layer: the loading scene's child with tag 1. It shows the game's
// logo, the progress bar of the resource update (status 1) and of the table
// load (status 2), and opens the announcement panel. Its per-frame step
// moves the loading scene on when a bar is full: scene state 10 after the
// update, 5 after the tables. A failed update shows a message whose confirm
// starts the update again (scene state 9) and whose cancel ends the game;
// tables that cannot be used show a message that ends the game.
//
// Threads: the resource-update thread reports through the delegate members
// and the table load's progress arrives through Global::tableProgress; the
// fraction is an atomic, read by the game thread each frame. The status,
// the bar and the announcement are the game thread's.
//
// The announcement panel removes itself when closed; the layer holds it only
// through a weak node handle, so announcement() is null once it has gone.
// Lives with the loading scene.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "ResourceManager.h"
#include "node/Layer.h"
#include "node/NodeHandle.h"

class CCProgerssBar;
class Dialog;
class SystemAnnouncementLayer;

namespace engine {
class Object;
}

class CLogoLayer : public engine::Layer, public ResourceManagerDelegateProtocol {
public:
  // Progress statuses.
  static constexpr int kNoProgress = 0;
  static constexpr int kUpdating = 1;
  static constexpr int kLoadingTables = 2;
  static constexpr int kDone = 3;
  // Dictionary texts of the progress label.
  static constexpr int kUpdatingText = 8000;
  static constexpr int kLoadingTablesText = 8001;
  static constexpr int kAnnouncementZOrder = 999;
  // The failure messages sit above the announcement.
  static constexpr int kFailureZOrder = 1000;
  // Dictionary text heading the failed update's message.
  static constexpr int kUpdateFailedText = 9008;

  // Its tag in the loading and login scenes.
  static constexpr int kSceneTag = 1;

  static CLogoLayer* create();
  // Detaches from the resource update before anything of the layer goes:
  // the update thread may still run when the loading scene is replaced.
  ~CLogoLayer() override;
  // The running scene's logo layer, else null.
  static CLogoLayer* running();
  bool init() override;
  void update(float dt) override;

  // The panel this layer opened while it is on screen; null before it is
  // opened and once it has been closed (removed, even before it is freed).
  SystemAnnouncementLayer* announcement() const;
  // Replaces the panel (the old one is removed), a child of this layer.
  void setAnnouncement(SystemAnnouncementLayer* layer);
  // Raises SystemAnnouncementLayer::s_bShow and opens the panel at z-order
  // 999 unless one is open.
  void onMenuSystemAnnouncement(engine::Object* sender);

  // Makes the progress display when there is none; status 1 and 2 set the
  // label's text.
  void SetProgressStatus(int status);
  int progressStatus() const { return m_status; }
  void CreateProgress();
  void RemoveProgress();
  CCProgerssBar* progressBar() const { return m_pProgress; }

  // Any thread: only stores what it is told. onProgress sets the fraction.
  void onError(const char* text) override;
  void onProgress(int percent) override;
  void onSuccess() override { m_succeeded = true; }
  int updatePercent() const { return m_percent; }
  bool updateSucceeded() const { return m_succeeded; }
  bool updateFailed() const { return m_failed; }
  std::string updateError() const;

  // Game thread. The message of a failed update (its error text under
  // dictionary text 9008): confirm retries, cancel quits.
  void showUpdateFailure(const std::string& error);
  // The message of tables that cannot be used; its confirm quits.
  void showTableFailure(const std::string& message);
  // The failure message on screen; null when none is.
  Dialog* failureMessage() const;
  // Confirm of the failed update: the bar starts again and scene state 9
  // asks the loading layer for a new update.
  void onRetryUpdate(engine::Object* sender);
  // Ends the game, as the quit question does.
  void onQuit(engine::Object* sender);

  std::atomic<float> m_fProgress{0};  // 0 to 1

private:
  CCProgerssBar* m_pProgress = nullptr;  // a child of the bar's background
  engine::NodeHandle<SystemAnnouncementLayer> m_announcement;
  engine::NodeHandle<Dialog> m_failure;
  int m_status = kNoProgress;
  std::atomic<int> m_percent{0};
  std::atomic<bool> m_succeeded{false};
  std::atomic<bool> m_failed{false};
  mutable std::mutex m_errorLock;
  std::string m_error;  // guarded by m_errorLock
};
