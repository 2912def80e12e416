// The task screen, as far as the application core calls it. A stand-in
// until the task screens are built: it says whether its task list is open
// and records the refreshes (ScreenCalls.h). Game thread only.
#pragma once

#include "DataContract2.pb.h"
#include "node/Layer.h"

class TaskLayer : public engine::Layer {
public:
  static TaskLayer* create();
  bool isTaskListOpen() const { return m_listOpen; }
  void setTaskListOpen(bool open) { m_listOpen = open; }
  // Reloads the task list view from the player's tasks.
  void reloadTaskList();
  void updateMenuRefresh(const DataContract::TaskListMsg& msg);

private:
  bool m_listOpen = false;
};
