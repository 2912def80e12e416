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
};

// The installed service (the area's start-up installs it, see Navigator.h),
// else the default above.
ActivityService& activityService();
// Installs `service`; null goes back to the default.
void installActivityService(ActivityService* service);
