// The task screen, as far as the application core calls it. A stand-in
// until the task screens are built: it says whether its task list is open
// and records the refreshes (ScreenCalls.h). Game thread only.
#pragma once

#include "DataContract2.pb.h"
#include "node/Layer.h"
#include "node/Scene.h"

class TaskLayer : public engine::Layer {
public:
  static constexpr int kTag = 101;
  static TaskLayer* create();
  // Screen 1034: the layer at tag 101 and the notice strip.
  static engine::Scene* scene();
  ~TaskLayer() override;
  bool isTaskListOpen() const { return m_listOpen; }
  void setTaskListOpen(bool open) { m_listOpen = open; }
  // Reloads the task list view from the player's tasks.
  void reloadTaskList();
  void updateMenuRefresh(const DataContract::TaskListMsg& msg);

  // The task screen built by scene() while it exists; null after logout.
  static TaskLayer* s_instance;

private:
  bool m_listOpen = false;
};
