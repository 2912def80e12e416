#include "TaskLayer.h"

#include "ScreenCalls.h"

TaskLayer* TaskLayer::create() {
  return engine::createAutoreleased<TaskLayer>();
}

void TaskLayer::reloadTaskList() { recordScreenCall("TaskLayer::reloadTaskList"); }

void TaskLayer::updateMenuRefresh(const DataContract::TaskListMsg& msg) {
  recordScreenCall("TaskLayer::updateMenuRefresh " + std::to_string(msg.tasks_size()));
}
