/*
 * Runs a scene change as a scene of its own. Initialising takes a reference to both scenes;
 * onEnter then enters the new one, blocks touches and schedules update, which adds up time until
 * finish asks the director for the final switch. That switch leads to onExit, which unblocks
 * touches, exits the old scene and tells the new one that the transition is over.
 */
#include "director/Transition.h"

#include <algorithm>

#include "director/Director.h"
#include "scheduler/Scheduler.h"
#include "touch/TouchDispatcher.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
  return createAutoreleasedWith<TransitionScene>(
      [&](TransitionScene* t) { return t->initWithDuration(duration, scene); });
}

TransitionScene::~TransitionScene() {
  safeRelease(m_inScene);
  safeRelease(m_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
  if (!scene || !Scene::init()) return false;
  m_duration = std::max(0.0f, duration);
  scene->retain();
  m_inScene = scene;
  m_outScene = Director::sharedDirector()->getRunningScene();
  if (!m_outScene) {
    // Nothing to leave: an empty scene stands in.
    m_outScene = new Scene;
    m_outScene->init();
  } else {
    m_outScene->retain();
  }
  // A transition to the scene already running fails. Both references are held by then, and the
  // destructor gives both back.
  return m_inScene != m_outScene;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  // A pushed scene stays on the stack: only a replaced one is cleaned up.
  m_cleanupOut = Director::sharedDirector()->isSendCleanupToScene();
  Director::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
  m_outScene->onExitTransitionDidStart();
  m_inScene->onEnter();
  m_elapsed = 0;
  m_finished = false;
  getScheduler()->scheduleUpdateForTarget(this, 0, false);
}

void TransitionScene::update(float dt) {
  if (m_finished) return;
  m_elapsed += dt;
  // With a duration of 0, which negative values are clamped to, the first update finishes the
  // transition.
  if (m_elapsed >= m_duration) {
    m_finished = true;
    finish();
  }
}

void TransitionScene::finish() {
  getScheduler()->unscheduleUpdateForTarget(this);
  Director::sharedDirector()->replaceScene(m_inScene);
}

void TransitionScene::onExit() {
  getScheduler()->unscheduleUpdateForTarget(this);
  Scene::onExit();
  Director::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
  if (m_outScene->isRunning()) m_outScene->onExit();
  m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  if (m_cleanupOut) m_outScene->cleanup();
}

void TransitionScene::visit() {
  // Both scenes are drawn while the transition runs.
  m_outScene->visit();
  m_inScene->visit();
  Scene::visit();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
  return create(duration, scene, Color3B(0, 0, 0));
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  auto* t = new TransitionFade;
  if (!t->initWithDuration(duration, scene)) {
    delete t;
    return nullptr;
  }
  t->m_color = color;
  t->autorelease();
  return t;
}

}  // namespace engine
