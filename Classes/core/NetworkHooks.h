// The game's side of the network framework's six hooks and of the
// director's scene-change hook: it makes the proxy that serves each reported
// connection, keeps the waiting indicator up while replies are awaited,
// shows the network messages and takes the connections down after a fatal
// error.
//
// One per Global, which owns it; Global::PrepareRunScene registers it on the
// Global's network manager and on the director. Destroying it unregisters
// what it registered. Game thread only: the hooks run inside
// NetworkManager::Run, so whatever would destroy a proxy or a connection
// while a message is being dispatched is deferred to the end of the pass
// (RegisterEndTickCallback).
#pragma once

#include <string>

class Connection;
class Global;
class NetworkManager;

namespace engine {
class Object;
class Scene;
}  // namespace engine

class NetworkHooks {
public:
  // Dictionary texts of the network messages.
  static constexpr int kKickedOffText = 2139;    // error number 1
  static constexpr int kErrorTwoText = 4150;     // error number 2
  static constexpr int kUnavailableText = 4010;  // a reply that did not come
  // The error dialog sits above every other pop-up and takes touches first.
  static constexpr int kErrorDialogZOrder = 100000;
  static constexpr int kErrorDialogPriority = -100000;
  static constexpr int kNetMessageZOrder = 10009;

  explicit NetworkHooks(Global& global);
  ~NetworkHooks();
  NetworkHooks(const NetworkHooks&) = delete;
  NetworkHooks& operator=(const NetworkHooks&) = delete;

  // Registers the six hooks on the Global's network manager, in the order
  // peer connected, network error, service unavailable, resume, send,
  // received, and the scene-change hook on the director.
  void registerHooks();

  void onPeerConnected(const std::string& name, Connection* connection);
  void onNetworkError(unsigned code);
  void onServiceUnavailable(const std::string& service);
  void onResume(const std::string& name);
  void onSend(bool expectsReply, const char* service, const char* method);
  void onRecieved(bool isReply, const char* service, const char* method);
  void onSceneChanged(engine::Scene* scene);

  // The OK of the service-unavailable message.
  void onUnavailableConfirmed(engine::Object* sender);

  // The six Game calls whose battle arrives later as a push: they never
  // show the waiting indicator.
  static bool isBattleCall(const std::string& method);

private:
  Global& m_global;
  bool m_registered = false;
};

// What the hooks and the kick-off push share, on `global`:
// Removes the waiting indicator when it is up.
void takeDownWaitingIndicator(Global& global);
// The kicked-off or error dialog (dictionary text `textId`) over the running
// scene, whose OK returns to the loading scene.
void showFatalNetworkMessage(Global& global, int textId);
// Deferred to the end of the network pass: every proxy cleared, then
// deleted; the three connections closed; every timed event dropped.
void scheduleNetworkTeardown(Global& global);

// Connect on `network` for an address from outside (the server list, the
// directory probe): refused with a log line, not thrown, unless it is a
// "tcp://host:port" that the socket accepts. DEALER, client side.
bool connectEndpoint(NetworkManager& network, const std::string& name, const std::string& address,
                     const std::string& scrambler);
