/*
 * Turns network events into changes of the Global's state and of what the running scene shows. A
 * connection report builds the proxy for that connection; a send that expects a reply raises the
 * waiting flag, and a reply that leaves no other call awaited lowers it, as do a lost reply and a
 * network error. A lost reply keeps the proxies and lets the player's OK decide how to go on from
 * the current screen, while errors 1 and 2 end in dropping proxies, connections and timed events.
 * After either failure, work on the proxies waits for the end of the network pass.
 */
#include "NetworkHooks.h"

#include <algorithm>
#include <iterator>

#include "BlockingLayer.h"
#include "Dialog.h"
#include "GameCallbacks.h"
#include "Global.h"
#include "AreaLinks.h"
#include "MyDirectoryProxy.h"
#include "MyServerProxy.h"
#include "Navigator.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "SceneState.h"
#include "Session.h"
#include "base/Log.h"
#include "director/Director.h"
#include "node/Scene.h"

namespace {

const char* const kBattleCalls[] = {"FightRequest",   "JoinActivity",    "Revenge",
                                    "Towerchallange", "WhosSwardMaster", "KillWorldBoss"};

engine::Scene* runningScene() { return engine::Director::sharedDirector()->getRunningScene(); }

}  // namespace

NetworkHooks::NetworkHooks(Global& global) : m_global(global) {}

// The hooks are emptied because their lambdas hold this object. The dialog's callback goes too,
// since onServiceUnavailable gives it one that calls back here. An object that never registered
// leaves them all alone.
NetworkHooks::~NetworkHooks() {
  if (!m_registered) return;
  NetworkManager& network = m_global.network();
  network.OnPeerConnected({});
  network.RegisterNetworkErrorCallback({});
  network.OnServiceUnavailable({});
  network.RegisterResumeCallback({});
  network.RegisterSendCallback({});
  network.RegisterRecievedCallback({});
  engine::Director::sharedDirector()->setSceneChangeHook({});
  if (m_global.m_pNetDialog) m_global.m_pNetDialog->registerCallback({});
}

void NetworkHooks::registerHooks() {
  NetworkManager& network = m_global.network();
  network.OnPeerConnected([this](const std::string& name, Connection* c) { onPeerConnected(name, c); });
  network.RegisterNetworkErrorCallback([this](unsigned code) { onNetworkError(code); });
  network.OnServiceUnavailable([this](const std::string& service) { onServiceUnavailable(service); });
  network.RegisterResumeCallback([this](const std::string& name) { onResume(name); });
  network.RegisterSendCallback(
      [this](bool expectsReply, const char* service, const char* method) { onSend(expectsReply, service, method); });
  network.RegisterRecievedCallback(
      [this](bool isReply, const char* service, const char* method) { onRecieved(isReply, service, method); });
  engine::Director::sharedDirector()->setSceneChangeHook([this](engine::Scene* scene) { onSceneChanged(scene); });
  m_registered = true;
}

// Names match exactly, case included. The service is not looked at here; onSend checks that it is
// "Game".
bool NetworkHooks::isBattleCall(const std::string& method) {
  return std::find(std::begin(kBattleCalls), std::end(kBattleCalls), method) != std::end(kBattleCalls);
}

// Any name other than "Directory" and "Resource" is taken as the game server, "Login&Game"
// included. The old proxy is cleared while it still exists; the assignment then builds the new one
// before destroying the old.
void NetworkHooks::onPeerConnected(const std::string& name, Connection* connection) {
  NetworkManager& network = m_global.network();
  if (name == "Directory") {
    if (m_global.m_pDirectoryProxy) m_global.m_pDirectoryProxy->Clear();
    m_global.m_pDirectoryProxy = std::make_unique<MyDirectoryProxy>(connection, network);
    m_global.m_pSceneState->setSceneState(runningScene(), 2);
    m_global.statBehavior(10);
    // Runs once per return from the background, and only after the new directory proxy is in
    // place.
    if (m_global.m_bWasInBackground) {
      m_global.CheckServerStatus();
      m_global.m_bWasInBackground = false;
    }
  } else if (name == "Resource") {
    if (m_global.m_pResourceProxy) m_global.m_pResourceProxy->Clear();
    m_global.m_pResourceProxy = std::make_unique<MyResourceProxy>(connection, network);
    m_global.statBehavior(21);
    m_global.m_pSceneState->setSceneState(runningScene(), 9);
  } else {
    if (m_global.m_pServerProxy) m_global.m_pServerProxy->Clear();
    m_global.m_pServerProxy = std::make_unique<MyServerProxy>(connection, m_global);
    m_global.m_pSceneState->setSceneState(runningScene(), 14);
  }
}

// The flag is lowered even when there is no layer, because onSend raises it without a running
// scene too. Left up, it would keep later sends from showing an indicator.
void takeDownWaitingIndicator(Global& global) {
  if (!global.m_bWaiting) return;
  if (global.m_pWaitingLayer) global.m_pWaitingLayer->removeFromParentAndCleanup(true);
  global.m_bWaiting = false;
}

void showFatalNetworkMessage(Global& global, int textId) {
  const std::string text = global.dictionary ? global.dictionary(textId) : std::string();
  // The dialog calls nothing without a target: the shared handlers' object.
  Dialog* dialog = Dialog::createWithParams(Dialog::DT_NOTICE, text.c_str(), GAME_CALLBACKS::shared(),
                                            static_cast<engine::SEL_MenuHandler>(&GAME_CALLBACKS::beKicked),
                                            engine::Size(0, 0), nullptr, NetworkHooks::kErrorDialogPriority);
  engine::Scene* scene = runningScene();
  if (dialog && scene) scene->addChild(dialog, NetworkHooks::kErrorDialogZOrder);
}

void scheduleNetworkTeardown(Global& global) {
  // The lambda holds the Global and not the hooks object. Proxies are built on connections, so
  // they go before Disconnect closes those. Dropping the timed events also cancels a battle
  // time-out armed by NetTick.
  global.network().RegisterEndTickCallback([&global] {
    if (global.m_pServerProxy) global.m_pServerProxy->Clear();
    if (global.m_pDirectoryProxy) global.m_pDirectoryProxy->Clear();
    if (global.m_pResourceProxy) global.m_pResourceProxy->Clear();
    global.m_pServerProxy.reset();
    global.m_pDirectoryProxy.reset();
    global.m_pResourceProxy.reset();
    NetworkManager& network = global.network();
    network.Disconnect("Login&Game");
    network.Disconnect("Directory");
    network.Disconnect("Resource");
    network.ClearAllTimedEvent();
  });
}

// Once a fatal message has been shown, later errors return at the top, so neither the dialog nor
// the teardown is doubled. Other numbers do not set the flag: after a 7, a following 1 still shows
// its message.
void NetworkHooks::onNetworkError(unsigned code) {
  if (m_global.m_bNetErrorShown) return;
  takeDownWaitingIndicator(m_global);
  if (code != 1 && code != 2) {
    // No message is defined for other numbers: the call is lost (its reply
    // handler does not run), the connections stay.
    engine::logMessage("network error %u", code);
    return;
  }
  showFatalNetworkMessage(m_global, code == 1 ? kKickedOffText : kErrorTwoText);
  m_global.m_bNetErrorShown = true;
  scheduleNetworkTeardown(m_global);
}

void NetworkHooks::onServiceUnavailable(const std::string&) {
  takeDownWaitingIndicator(m_global);
  NoTouchLayer_Dialog* message = m_global.m_pNetDialog;
  if (message) {
    message->removeFromParentAndCleanup(true);
    message->setInfoText(kUnavailableText);
    if (engine::Scene* scene = runningScene()) scene->addChild(message, kNetMessageZOrder);
    message->registerCallback([this](engine::Object* sender) { onUnavailableConfirmed(sender); });
  }
  // The proxies are cleared but not deleted, and the connections stay open, unlike in
  // scheduleNetworkTeardown. onUnavailableConfirmed relies on this when it tests m_pServerProxy to
  // carry on in the same session.
  Global& global = m_global;
  global.network().RegisterEndTickCallback([&global] {
    if (global.m_pServerProxy) global.m_pServerProxy->Clear();
    if (global.m_pDirectoryProxy) global.m_pDirectoryProxy->Clear();
    if (global.m_pResourceProxy) global.m_pResourceProxy->Clear();
  });
}

void NetworkHooks::onResume(const std::string& name) {
  if (name == "Login&Game") m_global.ReGetUserInfo();
}

void NetworkHooks::onSend(bool expectsReply, const char* service, const char* method) {
  // A null name becomes an empty string, as building a std::string from null is undefined.
  const std::string serviceName = service ? service : "";
  const std::string methodName = method ? method : "";
  // Comes before every early return: battle calls, one-way calls and calls sent while the
  // indicator is up must mark cached data stale as well.
  m_global.checkToResetMask(service, method);
  auto removeMessage = [this] {
    if (m_global.m_pNetDialog) m_global.m_pNetDialog->removeFromParentAndCleanup(true);
  };
  // Lowering the flag lets NetTick::fightRequestTick act if the battle does not come. This is done
  // even while another call keeps the indicator up, so the test must stay ahead of the one for
  // m_bWaiting.
  if (serviceName == "Game" && isBattleCall(methodName)) {
    m_global.m_bFightSettled = false;
    removeMessage();
    return;
  }
  // One indicator serves all awaited calls; onRecieved counts them before taking it down.
  if (m_global.m_bWaiting) return;
  // One-way calls would never bring the reply that takes the indicator down, and the two Resource
  // file calls run without it.
  if (!expectsReply || (serviceName == "Resource" && (methodName == "GetFile" || methodName == "GetFileList"))) {
    removeMessage();
    return;
  }
  if (engine::Scene* scene = runningScene()) m_global.addLoadingLayer(scene);
  m_global.m_bWaiting = true;
  removeMessage();
}

void NetworkHooks::onRecieved(bool isReply, const char*, const char*) {
  if (!m_global.m_bWaiting || !isReply) return;
  if (!m_global.m_pServerProxy && !m_global.m_pDirectoryProxy) return;
  // With two calls awaited, the first reply finds a count of 2 and the indicator stays; the second
  // finds 1 and it goes. Calls awaited on the Resource proxy are not counted.
  std::size_t waiting = 0;
  if (m_global.m_pServerProxy) waiting += m_global.m_pServerProxy->GetWaitingCallbackCount();
  if (m_global.m_pDirectoryProxy) waiting += m_global.m_pDirectoryProxy->GetWaitingCallbackCount();
  // The reply being delivered is still counted: its callback is dropped
  // after it runs.
  if (waiting <= 1) takeDownWaitingIndicator(m_global);
}

// The indicator hangs in the old scene, so it is taken out and put up again in the new one.
// m_bWaiting stays set throughout, as the replies are still due; with a null scene the layer is
// only removed.
void NetworkHooks::onSceneChanged(engine::Scene* scene) {
  if (!m_global.m_bWaiting || !m_global.m_pWaitingLayer) return;
  m_global.m_pWaitingLayer->removeFromParentAndCleanup(true);
  if (scene) m_global.addLoadingLayer(scene);
}

// The cases are tried in order and the first match ends the handler: loading screens, a running
// guide, the preparation, a battle, then any other screen.
void NetworkHooks::onUnavailableConfirmed(engine::Object*) {
  if (m_global.m_pNetDialog) m_global.m_pNetDialog->removeFromParentAndCleanup(true);
  BlockingLayerHelper().removeTemporaryBlockingLayer();
  engine::Director* director = engine::Director::sharedDirector();
  // The loading scene's screens (loading 1012, enter-game 1015, account
  // 1014, character creation 1003) wait for the lost reply's scene state
  // for ever: they start over.
  const int screen = m_global.m_nScreenId;
  if (screen == 1012 || screen == 1015 || screen == 1014 || screen == 1003) {
    director->replaceScene(navigator().scene(ScreenId::Loading));
    return;
  }
  GuideService* guide = areaLinks().guide();
  // An id of -1 means no guide is running. A running one is ended before the restart, whatever the
  // screen beneath it.
  if (guide->getCurGuideId() != -1) {
    guide->GuideEnd();
    director->replaceScene(navigator().scene(ScreenId::Loading));
    return;
  }
  engine::Scene* scene = runningScene();
  engine::Node* layer = scene ? scene->getChildByTag(kSceneLayerTag) : nullptr;
  if (navigator().is(ScreenId::PrepareFight, layer)) {
    // The new preparation keeps the shown one's stage group.
    engine::Node* shown = layer;
    // The layer belongs to the scene about to be replaced. The extra reference keeps it alive
    // while the new preparation reads from it, and the release below balances it.
    shown->retain();
    m_global.ReGetUserInfo();
    // The battle type is carried over from the Global, whereas the battle time-out in NetTick
    // always prepares a BT_NORMAL one.
    navigator().replaceScene(ScreenId::PrepareFight, ScreenArgs{m_global.m_nBattleType, -1}.withPrevious(shown));
    shown->release();
    return;
  }
  if (navigator().is(ScreenId::Fight, layer)) {
    m_global.ReGetUserInfo();
    director->replaceScene(navigator().scene(ScreenId::Loading));
    return;
  }
  // The player stays on the current screen. With no server proxy, or a login style of -1, nothing
  // is reset.
  if (m_global.m_pServerProxy && m_global.m_nLoginStyle != -1) {
    // Nothing is sent again: the data is fetched anew when a screen asks.
    m_global.resetAllNetMask();
    m_global.startCountAp();
  }
}

// The address is checked before the socket sees it, and a ZeroMQ error becomes false, so a bad
// list entry does not throw into the caller. True means only that the address was accepted: the
// proxy is made later, when onPeerConnected reports the connection.
bool connectEndpoint(NetworkManager& network, const std::string& name, const std::string& address,
                     const std::string& scrambler) {
  if (!isServerAddress(address)) {
    engine::logMessage("%s: refused address \"%s\" (not tcp://host:port)", name.c_str(), address.c_str());
    return false;
  }
  try {
    network.Connect(name, address, ZMQ_DEALER, false, scrambler);
  } catch (const zmq::error_t& e) {
    engine::logMessage("%s: cannot connect to \"%s\": %s", name.c_str(), address.c_str(), e.what());
    return false;
  }
  return true;
}
