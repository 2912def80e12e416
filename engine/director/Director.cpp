#include "director/Director.h"

#include "actions/ActionManager.h"
#include "base/FileUtils.h"
#include "base/Object.h"
#include "director/Transition.h"
#include "director/View.h"
#include "node/Scene.h"
#include "render/DrawLog.h"
#include "scheduler/Scheduler.h"
#include "touch/KeypadDispatcher.h"
#include "touch/TouchDispatcher.h"

namespace engine {

namespace {
Director*& instance() {
  static Director* d = nullptr;
  return d;
}
unsigned int g_generation = 0;
}  // namespace

Director* Director::sharedDirector() {
  if (!instance()) instance() = new Director;
  return instance();
}

void Director::reset() {
  Director* old = instance();
  if (old) {
    old->purgeDirector();
    AutoreleasePool::clear();
    // Nodes still alive (held by the game) move to the new director's
    // services on their next use, but until then, and for objects other
    // than nodes that kept them, the old scheduler and action manager must
    // stay valid: the old director is kept, stopped, for the rest of the
    // process.
    old->m_scheduler->unscheduleAllIncludingSystem();
    // Nodes outside every scene may still have actions there; they are
    // dropped so that nothing holds a node through the dead director.
    old->m_actionManager->removeAllActions();
    // Held through a never-freed list so the old objects stay reachable.
    static auto* retired = new std::vector<Director*>;
    retired->push_back(old);
  }
  instance() = new Director;
  ++g_generation;
}

unsigned int Director::generation() { return g_generation; }

Director::Director()
    : m_scheduler(new Scheduler),
      m_actionManager(new ActionManager),
      m_touchDispatcher(new TouchDispatcher),
      m_keypadDispatcher(new KeypadDispatcher) {
  // Actions advance before every other update.
  m_scheduler->scheduleUpdateForTarget(m_actionManager, kPrioritySystem, false);
}

Director::~Director() {
  purgeDirector();
  m_scheduler->unscheduleAllIncludingSystem();
  m_actionManager->release();
}

// Without a view (before start-up gives it one) the window has no size.
Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size(); }
Point Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Point(); }

void Director::setOpenGLView(View* view) {
  m_view = view;
  if (m_view) DrawLog::shared()->setViewport(m_view->getViewPortRect());
}

void Director::setGLDefaultValues() {
  DrawLog::shared()->recordStateEvent("setGLDefaultValues");
  if (m_view) DrawLog::shared()->setViewport(m_view->getViewPortRect());
}

void Director::setDisplayStats(bool on) {
  m_displayStats = on;
  DrawLog::shared()->recordStateEvent(on ? "displayStats on" : "displayStats off");
}

void Director::runWithScene(Scene* scene) {
  if (!scene || m_runningScene || !m_scenes.empty()) return;
  pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (m_scenes.empty()) {
    pushScene(scene);
    return;
  }
  m_sendCleanupToScene = true;
  scene->retain();
  m_scenes.back()->release();
  m_scenes.back() = scene;
  m_nextScene = scene;
}

void Director::pushScene(Scene* scene) {
  if (!scene) return;
  m_sendCleanupToScene = false;
  scene->retain();
  m_scenes.push_back(scene);
  m_nextScene = scene;
  m_ended = false;
}

void Director::popScene() {
  if (m_scenes.empty()) return;
  m_scenes.back()->release();
  m_scenes.pop_back();
  if (m_scenes.empty()) {
    m_nextScene = nullptr;
    end();
    return;
  }
  m_sendCleanupToScene = true;
  m_nextScene = m_scenes.back();
}

void Director::setNextScene() {
  Scene* next = m_nextScene;
  m_nextScene = nullptr;
  bool runningIsTransition = dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
  bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

  // A transition takes care of the scene it leaves.
  if (m_runningScene && !nextIsTransition) {
    m_runningScene->onExitTransitionDidStart();
    m_runningScene->onExit();
    if (m_sendCleanupToScene) m_runningScene->cleanup();
  }
  if (m_runningScene) m_runningScene->release();
  m_runningScene = next;
  if (next) next->retain();
  if (next && !runningIsTransition) {
    next->onEnter();
    next->onEnterTransitionDidFinish();
  }
  if (next && !nextIsTransition && m_sceneChangeHook) {
    auto hook = m_sceneChangeHook;
    hook(next);
  }
}

void Director::mainLoop(float dt) {
  if (m_purgeInNextLoop) {
    m_purgeInNextLoop = false;
    purgeDirector();
    m_ended = true;
    AutoreleasePool::clear();
    return;
  }
  drawScene(dt);
}

void Director::drawScene(float dt) {
  m_deltaTime = dt;
  if (!m_paused) m_scheduler->update(dt);
  if (m_nextScene) setNextScene();
  // The view's frame or design may have changed since the last frame.
  if (m_view) DrawLog::shared()->setViewport(m_view->getViewPortRect());
  if (m_runningScene) m_runningScene->visit();
  ++m_totalFrames;
  AutoreleasePool::clear();
}

void Director::pause() { m_paused = true; }
void Director::resume() { m_paused = false; }

void Director::end() { m_purgeInNextLoop = true; }

void Director::purgeCachedData() {
  for (auto& hook : m_purgeHooks) hook();
  FileUtils::sharedFileUtils()->purgeCachedEntries();
}

void Director::purgeDirector() {
  if (m_runningScene) {
    m_runningScene->onExitTransitionDidStart();
    m_runningScene->onExit();
    m_runningScene->cleanup();
    m_runningScene->release();
    m_runningScene = nullptr;
  }
  m_nextScene = nullptr;
  for (Scene* s : m_scenes) s->release();
  m_scenes.clear();
  m_touchDispatcher->removeAllDelegates();
}

}  // namespace engine
