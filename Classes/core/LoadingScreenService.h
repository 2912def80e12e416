// The login road's loading screen as the core reaches it: the logo layer's
// table-load progress, status and failure message, and the background of
// the announcement it shows. The login area installs its service at
// start-up; while nothing is installed, this base class answers: progress
// and status go nowhere, a table failure and a missing announcement are
// logged.
//
// Game thread only (the table thread's progress is handed over on the game
// thread). The installed service is not owned and must outlive its use (the
// area's lives for the whole process).
#pragma once

#include <string>

class LoadingScreenService {
public:
  virtual ~LoadingScreenService() = default;
  // The table load's progress, 0 to 1, for the running logo layer.
  virtual void setLoadProgress(float /*value*/) {}
  // The running logo layer's status line.
  virtual void setLoadStatus(int /*status*/) {}
  // A table that failed to load stops the start with `message`.
  virtual void showTableFailure(const std::string& message);
  // The announcement page has loaded: its background shows.
  virtual void showAnnouncementBackground();
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
LoadingScreenService& loadingScreenService();
// Installs `service`; null goes back to the default.
void installLoadingScreenService(LoadingScreenService* service);
