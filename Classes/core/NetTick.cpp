/*
 * Drives the network manager and the background loaders from the scheduler, and ends a battle
 * request that gets no answer in time. The request's sender arms a timed event on the same network
 * manager that netTick runs, so the time-out fires from within a network pass.
 * Global::m_bFightSettled decides whether it still acts; if so, the message it shows leads on to
 * onTimeoutConfirmed.
 */
#include "NetTick.h"

#include <chrono>
#include <cstdlib>

#include "BlockingLayer.h"
#include "Global.h"
#include "MultiThreadLoader.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "director/Director.h"
#include "node/Scene.h"
#include "scheduler/Scheduler.h"

namespace {

constexpr int kFightTimeoutConfig = 4034;
constexpr int kFightTimeoutText = 4010;
constexpr int kNetMessageZOrder = 10009;

void removeTemporaryBlocker() {
  BlockingLayerHelper helper;
  helper.removeTemporaryBlockingLayer();
}

}  // namespace

NetTick::NetTick(Global& global, LoaderList& loaders) : m_global(global), m_loaders(loaders) {
  engine::Director::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(NetTick::netTick), this, 0,
                                                                       false);
}

NetTick::~NetTick() {
  engine::Director::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(NetTick::netTick), this);
}

void NetTick::netTick(float) {
  m_global.network().Run();
  m_loaders.completeOne();
}

// The text is read as a number and cut to whole seconds: "12.9" gives 12. With no configuration
// reader, or text that is not a number, the delay is 0 and the event is due at once.
void NetTick::regfightRequestTick() {
  std::string value = m_global.configuration ? m_global.configuration(kFightTimeoutConfig) : std::string();
  auto seconds = static_cast<std::int64_t>(std::strtod(value.c_str(), nullptr));
  m_global.network().RegisterTimedEvent(
      std::chrono::seconds(seconds), [this] { fightRequestTick(0); }, "");
}

// The flag is set before anything is shown, so a second run does nothing until
// NetworkHooks::onSend lowers it for the next battle call. With no dialog or running scene the
// request still counts as settled and the blocker is gone.
void NetTick::fightRequestTick(float) {
  if (m_global.m_bFightSettled) return;
  m_global.m_bFightSettled = true;
  removeTemporaryBlocker();
  NoTouchLayer_Dialog* message = m_global.m_pNetDialog;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  if (!message || !scene) return;
  // The one shared dialog may still hang in a scene, so it is detached before being added to the
  // running one.
  message->removeFromParentAndCleanup(false);
  message->setInfoText(kFightTimeoutText);
  scene->addChild(message, kNetMessageZOrder);
  message->registerCallback([this](engine::Object*) { onTimeoutConfirmed(); });
}

void NetTick::onTimeoutConfirmed() {
  if (m_global.m_pNetDialog) m_global.m_pNetDialog->removeFromParentAndCleanup(false);
  removeTemporaryBlocker();
  engine::Director* director = engine::Director::sharedDirector();
  engine::Scene* scene = director->getRunningScene();
  engine::Node* layer = scene ? scene->getChildByTag(kSceneLayerTag) : nullptr;
  // On the preparation: log in again and prepare afresh; in a battle: log
  // in again and start over from the loading scene; anywhere else (the
  // battle loading screen among them) nothing more.
  if (navigator().is(ScreenId::PrepareFight, layer)) {
    m_global.ReGetUserInfo();
    if (engine::Scene* next = navigator().scene(ScreenId::PrepareFight, {DataContract::BT_NORMAL, -1}))
      director->replaceScene(next);
  } else if (navigator().is(ScreenId::Fight, layer)) {
    // The user info is asked for again before the battle scene gives way to loading.
    m_global.ReGetUserInfo();
    director->replaceScene(navigator().scene(ScreenId::Loading));
  }
}
