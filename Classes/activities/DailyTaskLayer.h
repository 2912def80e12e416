// The right-hand panel of the task screen: it asks the day's tasks, keeps
// the day's completed and maximum counts, shows the held task-award item
// (object 9) and hosts the task rows (TaskListView, a child). The tasks
// themselves live in the player's task list (CGamePlay::m_tasks), which the
// task cue, the rows and the core's share handler also rewrite.
//
// A child of the task screen; its content is built once, when it first
// enters the scene. Replies touch it only while it is in the running scene.
// Game thread only.
#pragma once

#include <cstdint>

#include "DataContract2.pb.h"
#include "node/Layer.h"

class TaskListView;
namespace engine {
class LabelTTF;
class Sprite;
}  // namespace engine

class DailyTaskLayer : public engine::Layer {
public:
  // The "all done" mark shown once the day's count is reached.
  static constexpr int kDoneMarkTag = 1;

  static DailyTaskLayer* create();
  void onEnter() override;

  // Stores the reply's counts; a finished day empties the task list.
  void updateMenuRefresh(const DataContract::TaskListMsg& reply);
  // Rewrites the award count label.
  void refreshActivityCount();
  void scheduleTimer(float) {}
  // What the day's task reply does.
  void applyTasks(const DataContract::TaskListMsg& reply);

  void addCompleted() {
    if (m_completed < UINT32_MAX) ++m_completed;
  }
  uint32_t completedCount() const { return m_completed; }
  uint32_t maxTaskCount() const { return m_maxTaskCount; }
  uint32_t refreshPrice() const { return m_refreshPrice; }
  TaskListView* listView() const { return m_list; }
  engine::LabelTTF* countLabel() const { return m_label; }

private:
  void initTaskInfo();
  void placeLabel();

  TaskListView* m_list = nullptr;       // child
  engine::Sprite* m_icon = nullptr;     // child
  engine::LabelTTF* m_label = nullptr;  // child
  // The reply's counters, in their own width.
  uint32_t m_maxTaskCount = 0;
  uint32_t m_completed = 0;
  uint32_t m_refreshPrice = 0;
  bool m_built = false;
};
