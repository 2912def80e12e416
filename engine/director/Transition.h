// Scene transitions. A transition is a scene that holds the scene being left
// and the scene being entered for its duration, then hands over to the new
// scene (through Director::replaceScene, so the switch lands on the next
// frame). Touches are not dispatched while it runs. The transition retains
// both scenes until it is freed. Game thread only.
#pragma once

#include "node/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
  static TransitionScene* create(float duration, Scene* scene);
  ~TransitionScene() override;
  virtual bool initWithDuration(float duration, Scene* scene);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit() override;
  // Called when the duration is over.
  virtual void finish();

  Scene* getInScene() const { return m_inScene; }
  Scene* getOutScene() const { return m_outScene; }
  float getDuration() const { return m_duration; }
  float getElapsed() const { return m_elapsed; }
  bool isFinished() const { return m_finished; }

  void update(float dt) override;

protected:
  Scene* m_inScene = nullptr;
  Scene* m_outScene = nullptr;
  float m_duration = 0;
  float m_elapsed = 0;
  bool m_finished = false;
  bool m_cleanupOut = true;
};

// A cross-fade through a colour (black by default); the game uses 1 s.
class TransitionFade : public TransitionScene {
public:
  static TransitionFade* create(float duration, Scene* scene);
  static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
  const Color3B& getColor() const { return m_color; }
  // The fade's progress 0..1 of the running transition.
  float getProgress() const { return m_duration > 0 ? m_elapsed / m_duration : 1.0f; }

private:
  Color3B m_color;
};

}  // namespace engine
