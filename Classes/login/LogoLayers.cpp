/*
 * Runs the splash sequence as a chain of scenes, each handing over through a one-shot timer. Logo
 * 1 starts its timer on entering, logo 2 only when its transition has finished, so the loading
 * scene replaces it about 1 + 1 + 1.5 = 3.5 s after the start.
 */
#include "LogoLayers.h"

#include "Global.h"
#include "LoadingLayer.h"
#include "Navigator.h"
#include "ScreenCalls.h"
#include "director/Director.h"
#include "director/Transition.h"
#include "node/Scene.h"
#include "sprite/Sprite.h"

namespace {

// The logo at the layer's centre, scaled like the backgrounds.
void showPicture(engine::Layer* layer, const char* file) {
  engine::Sprite* logo = engine::Sprite::create(file);
  // Without its picture the layer stays blank, but the sequence goes on, as the timers don't
  // depend on the sprite.
  if (!logo) return;
  const engine::Size size = layer->getContentSize();
  logo->setPosition(engine::Point(size.width / 2, size.height / 2));
  logo->setScale(Global::sharedGlobal()->m_fBgScale);
  layer->addChild(logo);
}

}  // namespace

engine::Scene* LogoLayer1::scene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<LogoLayer1>());
  return scene;
}

void LogoLayer1::onEnter() {
  engine::Layer::onEnter();
  // Entering again must not stack a second logo on the first; the timer below is set on each
  // entry.
  if (getChildrenCount() == 0) showPicture(this, "loading_layer/logo1.png");
  scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&LogoLayer1::showLogo2), kShowSeconds);
}

void LogoLayer1::showLogo2(float) {
  engine::Director::sharedDirector()->replaceScene(engine::TransitionFade::create(kFadeSeconds, LogoLayer2::scene()));
}

engine::Scene* LogoLayer2::scene() {
  engine::Scene* scene = engine::Scene::create();
  scene->addChild(engine::createAutoreleased<LogoLayer2>());
  return scene;
}

void LogoLayer2::onEnter() {
  engine::Layer::onEnter();
  if (getChildrenCount() == 0) showPicture(this, "loading_layer/logo2.png");
}

void LogoLayer2::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  scheduleOnce(static_cast<engine::SEL_SCHEDULE>(&LogoLayer2::enterLoadingScene), kShowSeconds);
}

void LogoLayer2::enterLoadingScene(float) {
  engine::Director::sharedDirector()->replaceScene(navigator().scene(ScreenId::Loading));
}
