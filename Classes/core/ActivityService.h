// The activity and task screens as the core's replies reach them: the
// activity list fetched on entering the hub, and the daily tasks fetched
// again while the task list is open. The activities area installs its
// service at start-up; while nothing is installed, this base class answers:
// the activity list is kept nowhere and no task list is open.
//
// Game thread only. The installed service is not owned and must outlive its
// use (the area's lives for the whole process).
#pragma once

#include "DataContract1.pb.h"
#include "DataContract2.pb.h"

namespace engine {
class Node;
}

class ActivityService {
public:
  virtual ~ActivityService() = default;
  // Keeps the activities of the reply for the activity screens.
  virtual void setActivityData(const DataContract::ActivityInfoMsg& /*data*/) {}
  // Whether the task screen runs with its task list open.
  virtual bool taskListOpen() { return false; }
  // Shows the player's tasks again in the open task list, and the menu's
  // counts of `reply`.
  virtual void reloadTaskList(const DataContract::TaskListMsg& /*reply*/) {}

  // True while the kept activity list names an activity (the hub then
  // shows its button of the activity screen); the default keeps none.
  virtual bool hasActivity() const { return false; }
  // Whether the hub opens its activity overlay again when it is entered: an
  // activity left the hub for a screen of its own and comes back to it. The
  // default never reopens and keeps nothing.
  virtual bool activityOverlayReopens() const { return false; }
  virtual void setActivityOverlayReopens(bool /*reopen*/) {}
  // Redraws the cues of an activity kind's buttons on the hub's activity
  // overlay `overlay` (ScreenId ActivityMain); the default does nothing.
  virtual void refreshActivityCue(engine::Node* /*overlay*/, int /*kind*/, bool /*all*/) {}
  // Opens the peach feast from the overlay `overlay`; the default does
  // nothing.
  virtual void openPeachFeast(engine::Node* /*overlay*/) {}
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
ActivityService& activityService();
// Installs `service`; null goes back to the default.
void installActivityService(ActivityService* service);
