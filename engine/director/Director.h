// The director: the scene stack, the running scene, the frame loop and the
// engine services every node reaches (scheduler, action manager, touch and
// keypad dispatchers, matrix stack) and the GL view it is given (the view
// is the platform's, see View.h: a new director has none). One process-wide
// instance behind sharedDirector(); tests start from a fresh one with
// Director::reset(). Nodes reach the scheduler and action manager of the
// director alive when they use them: a node made before a reset moves to
// the new director's on its next use.
// Scene switches requested during a frame happen at the start of the next
// one; the scene-change hook then runs with the new running scene (a
// transition in progress is not reported, the scene it leads to is).
// Game thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Geometry.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

// The model-view matrices of the traversal in progress; depth 0 is the bottom.
class MatrixStack {
public:
  MatrixStack() { m_stack.emplace_back(); }
  void push(const Mat4& m) { m_stack.push_back(m_stack.back() * m); }
  void pop() {
    if (m_stack.size() > 1) m_stack.pop_back();
  }
  // Pushes `m` itself as the new top (not multiplied by the old one).
  void pushLoaded(const Mat4& m) { m_stack.push_back(m); }
  const Mat4& top() const { return m_stack.back(); }
  const Mat4& at(size_t depth) const { return m_stack[depth < m_stack.size() ? depth : m_stack.size() - 1]; }
  size_t depth() const { return m_stack.size(); }

private:
  std::vector<Mat4> m_stack;
};

class Director {
public:
  static Director* sharedDirector();
  // Ends the current director (its scenes exit and clean up, the pool is
  // drained) and installs a fresh one.
  static void reset();
  // Counts resets; nodes compare it to know their services are stale.
  static unsigned int generation();

  Director();
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  void pushScene(Scene* scene);
  // Pops to the scene below; popping the last scene ends the director.
  void popScene();
  Scene* getRunningScene() const { return m_runningScene; }
  Scene* getNextScene() const { return m_nextScene; }
  size_t getSceneCount() const { return m_scenes.size(); }
  const std::vector<Scene*>& getSceneStack() const { return m_scenes; }
  bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
  void setSceneChangeHook(std::function<void(Scene*)> hook) { m_sceneChangeHook = std::move(hook); }

  // One frame: timers and actions advance by dt (unless paused), a pending
  // scene switch happens, the running scene is visited, the pool drains.
  void mainLoop(float dt);
  void drawScene(float dt);
  void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
  double getAnimationInterval() const { return m_animationInterval; }
  float getDeltaTime() const { return m_deltaTime; }
  unsigned long getTotalFrames() const { return m_totalFrames; }

  void pause();
  void resume();
  bool isPaused() const { return m_paused; }
  // Stops at the next frame: every scene leaves and is cleaned up.
  void end();
  bool isEnded() const { return m_ended; }
  // Runs the purge hooks (caches register theirs) and the path cache purge.
  void purgeCachedData();
  void addPurgeHook(std::function<void()> hook) { m_purgeHooks.push_back(std::move(hook)); }

  Size getWinSize() const;
  Size getVisibleSize() const;
  Point getVisibleOrigin() const;
  // Null until start-up sets one; not owned.
  View* getOpenGLView() const { return m_view; }
  void setOpenGLView(View* view);
  // GL defaults (blending, depth test, projection and viewport) set again;
  // recorded as the state event "setGLDefaultValues".
  void setGLDefaultValues();
  // The frame-statistics display; recorded as "displayStats on" / "off".
  void setDisplayStats(bool on);
  bool isDisplayStats() const { return m_displayStats; }

  Scheduler* getScheduler() const { return m_scheduler.get(); }
  ActionManager* getActionManager() const { return m_actionManager; }
  TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
  KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }
  MatrixStack& getMatrixStack() { return m_matrixStack; }

private:
  void setNextScene();
  void purgeDirector();

  std::unique_ptr<Scheduler> m_scheduler;
  ActionManager* m_actionManager;
  std::unique_ptr<TouchDispatcher> m_touchDispatcher;
  std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
  View* m_view = nullptr;  // the platform's shared view, not owned
  MatrixStack m_matrixStack;
  std::vector<Scene*> m_scenes;     // retained
  Scene* m_runningScene = nullptr;  // retained
  Scene* m_nextScene = nullptr;     // not retained: it is on the stack
  bool m_sendCleanupToScene = false;
  bool m_paused = false;
  bool m_purgeInNextLoop = false;
  bool m_ended = false;
  bool m_displayStats = false;
  double m_animationInterval = 1.0 / 60;
  float m_deltaTime = 0;
  unsigned long m_totalFrames = 0;
  std::function<void(Scene*)> m_sceneChangeHook;
  std::vector<std::function<void()>> m_purgeHooks;
};

}  // namespace engine
