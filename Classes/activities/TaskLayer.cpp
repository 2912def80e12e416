#include "TaskLayer.h"

#include "ScreenCalls.h"

TaskLayer* TaskLayer::create() {
  TaskLayer* layer = new TaskLayer;
  layer->init();
  layer->autorelease();
  return layer;
}

void TaskLayer::reloadTaskList() { recordScreenCall("TaskLayer::reloadTaskList"); }

void TaskLayer::updateMenuRefresh(const DataContract::TaskListMsg& msg) {
  recordScreenCall("TaskLayer::updateMenuRefresh " + std::to_string(msg.tasks_size()));
}
