/*
 * Stores a scene-state number beside the scene that set it; the setter then tells the optional
 * listener the value.
 */
#include "SceneState.h"

#include "director/Director.h"

SceneState* SceneState::create() { return engine::createAutoreleased<SceneState>(); }

bool SceneState::init() {
  m_eState = 0;
  m_pScene = engine::Director::sharedDirector()->getRunningScene();
  return true;
}

void SceneState::setSceneState(engine::Scene* scene, EnumSceneState state) {
  m_pScene = scene;
  m_eState = state;
  if (onChange) onChange(state);
}
