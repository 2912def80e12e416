/*
 * While enabled, asks the server for a time in seconds and shows a dialog on the hub once that
 * time passes configured limits. AddictedReset starts the cycle, and each good periodic reply
 * registers the timer that sends the next request. The button sends the same request, but its
 * reply leaves the timer alone. Both replies build their dialog in CreateAddictedDialog, which
 * drops it when the hub cannot take one.
 */
#include "CAddictedManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Dialog.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "Layout.h"
#include "TextFormat.h"
#include "NetworkManager.h"
#include "base/Log.h"
#include "director/Director.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "node/Scene.h"

namespace {

const char* const kTimer = "UpdataAddictedTime";
constexpr int kHubScreen = 1010;
constexpr int kDialogTag = 12;

}  // namespace

CAddictedManager::~CAddictedManager() {
  // The timer's callback holds `this`, so it must not outlast the object.
  if (m_bEnabled) m_global.network().ClearTimedEvent(kTimer);
}

CAddictedManager* CAddictedManager::GetsingletonPter() {
  static CAddictedManager* instance = new CAddictedManager(*Global::sharedGlobal());
  return instance;
}

int64_t CAddictedManager::configNumber(int id) const {
  // Text that does not start with a number also reads as 0.
  return m_global.configuration ? std::atoll(m_global.configuration(id).c_str()) : 0;
}

void CAddictedManager::AddictedReset(bool enable) {
  bool was = m_bEnabled;
  // Set before the calls below because both read it: one sends it as 1 or 0, the other returns at
  // once when it is false.
  m_bEnabled = enable;
  if (enable) {
    SendAddictedStatusToServer();
    UpdataAddictedTime();
  } else if (was) {
    m_global.network().ClearTimedEvent(kTimer);
  }
}

void CAddictedManager::SendAddictedStatusToServer() {
  if (!m_global.m_pServerProxy) return;
  m_global.m_pServerProxy->AddictedStatus(m_bEnabled ? 1 : 0, [](const DataContract::ErrorCodes&) {}, {});
}

void CAddictedManager::UpdataAddictedTime() {
  if (!m_bEnabled || !m_global.m_pServerProxy) return;
  m_global.m_pServerProxy->AddictedTime(0, [this](const DataContract::ServerTimeMsg& reply) { onPeriodicReply(reply); },
                                        {});
}

void CAddictedManager::OnAddictedBtn(engine::Object*) {
  if (!m_bEnabled || !m_global.m_pServerProxy) return;
  m_global.m_pServerProxy->AddictedTime(0, [this](const DataContract::ServerTimeMsg& reply) { onButtonReply(reply); },
                                        {});
}

void CAddictedManager::onPeriodicReply(const DataContract::ServerTimeMsg& reply) {
  if (reply.error() != 0) {
    if (m_global.showErrorHint) m_global.showErrorHint(reply.error());
    return;  // the chain ends here
  }
  const int64_t t = reply.time();
  int64_t wait;
  // The comparisons are strict. With 6605 at 3600 and 6607 at 7200, for example, 3600 shows
  // nothing, 7200 shows 9012 and waits 6608's seconds, and 7201 shows 9013 and waits 6609's.
  if (t > configNumber(6607)) {
    CreateAddictedDialog(t, 9013);
    wait = configNumber(6609);
  } else {
    if (t > configNumber(6605)) CreateAddictedDialog(t, 9012);
    wait = configNumber(6608);
  }
  // kTimer must be the name used here, since AddictedReset and the destructor clear the event by
  // it.
  m_global.network().RegisterTimedEvent(
      std::chrono::seconds(wait), [this] { UpdataAddictedTime(); }, kTimer);
}

void CAddictedManager::onButtonReply(const DataContract::ServerTimeMsg& reply) {
  if (reply.error() != 0) {
    if (m_global.showErrorHint) m_global.showErrorHint(reply.error());
    return;
  }
  const int64_t t = reply.time();
  // A tap asks for an answer, so a time within both limits gets text 9010 where the periodic reply
  // stays silent.
  CreateAddictedDialog(t, t > configNumber(6607) ? 9013 : t > configNumber(6605) ? 9012 : 9010);
}

engine::Menu* CAddictedManager::CreateAddictedBtn(engine::Node* parent, int anchor, int parentAnchor,
                                                  const engine::Point& offset, bool) {
  // Callers must expect null while disabled. The menu is not added to `parent` here, which only
  // serves to place the button.
  if (!m_bEnabled) return nullptr;
  engine::MenuItemImage* button =
      engine::MenuItemImage::create("CommonRes/identification.png", "CommonRes/identification.png", this,
                                    static_cast<engine::SEL_MenuHandler>(&CAddictedManager::OnAddictedBtn));
  engine::Menu* menu = engine::Menu::create();
  menu->addChild(button);
  Layout(button, anchor, parent, parentAnchor, offset, false);
  menu->setPosition(engine::Point(0, 0));
  menu->setTouchPriority(-129);
  return menu;
}

void CAddictedManager::CreateAddictedDialog(int64_t t, int textId) {
  // The reply comes later than the request, so the player may have left the hub by then.
  if (!m_bEnabled || m_global.m_nScreenId != kHubScreen) return;
  engine::Scene* scene = engine::Director::sharedDirector()->getRunningScene();
  engine::Node* hub = scene ? scene->getChildByTag(kHubLayerTag) : nullptr;
  // A dialog still open keeps its place, and a second reply does not stack another on it.
  if (!hub || hub->getChildByTag(kDialogTag)) return;
  // The time is split into hours, minutes and seconds: 3725 gives 1, 2 and 5.
  auto text = [this](int id) { return m_global.dictionary ? m_global.dictionary(id) : std::string(); };
  // The dictionary's format is checked against the three integers.
  const std::string first = formatText(text(9009), {t / 3600, t % 3600 / 60, t % 60});
  std::string second = text(textId), third = text(9011);
  Dialog* dialog =
      Dialog::CreatePromptDoubleBt(first.c_str(), second.c_str(), third.c_str(), engine::Size(0, 0), -1000);
  if (!dialog) return;
  dialog->SetPromptDoubleBtTarget(dialog, static_cast<engine::SEL_MenuHandler>(&Dialog::onBtnClose), this,
                                  static_cast<engine::SEL_MenuHandler>(&CAddictedManager::OnIdentification));
  hub->addChild(dialog, 0, kDialogTag);
}
