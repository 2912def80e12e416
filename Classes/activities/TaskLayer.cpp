#include "TaskLayer.h"

#include "Global.h"
#include "Navigator.h"
#include "NoticeLayer.h"
#include "ScreenCalls.h"

TaskLayer* TaskLayer::s_instance = nullptr;

TaskLayer* TaskLayer::create() { return engine::createAutoreleased<TaskLayer>(); }

engine::Scene* TaskLayer::scene() {
  Global::sharedGlobal()->m_nScreenId = static_cast<int>(ScreenId::Task);
  engine::Scene* scene = engine::Scene::create();
  TaskLayer* layer = create();
  s_instance = layer;
  scene->addChild(layer, 0, kTag);
  NoticeLayer::AddTo(scene);
  return scene;
}

TaskLayer::~TaskLayer() {
  if (s_instance == this) s_instance = nullptr;
}

void TaskLayer::reloadTaskList() { recordScreenCall("TaskLayer::reloadTaskList"); }

void TaskLayer::updateMenuRefresh(const DataContract::TaskListMsg& msg) {
  recordScreenCall("TaskLayer::updateMenuRefresh " + std::to_string(msg.tasks_size()));
}
