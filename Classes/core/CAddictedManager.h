// The play-time limiter: switched on, it tells the game server the account
// is under the play-time rule, asks the played time at configured intervals
// (a timed event "UpdataAddictedTime" of the network manager, re-armed by
// each good reply) and warns with a two-button dialog on the main hub once
// the time passes the configured thresholds. Dormant: nothing switches it on
// or places its button.
//
// GetsingletonPter() works on the shared Global; tests build their own over
// their own Global. Game thread only.
#pragma once

#include <cstdint>

#include "base/Geometry.h"
#include "base/Object.h"

class Global;

namespace DataContract {
class ServerTimeMsg;
}
namespace engine {
class Menu;
class Node;
}  // namespace engine

class CAddictedManager : public engine::Object {
public:
  explicit CAddictedManager(Global& global) : m_global(global) {}
  ~CAddictedManager() override;
  static CAddictedManager* GetsingletonPter();

  bool isEnabled() const { return m_bEnabled; }
  // On: sends the status and starts the query chain. Off from on: stops it
  // (the server is not told).
  void AddictedReset(bool enable);
  void SendAddictedStatusToServer();
  // The periodic query.
  void UpdataAddictedTime();
  // The button's query: shows the state once, arms no timer.
  void OnAddictedBtn(engine::Object* sender);
  // A menu with the identification button placed relative to `parent`; the
  // caller adds it. Null while off.
  engine::Menu* CreateAddictedBtn(engine::Node* parent, int anchor, int parentAnchor, const engine::Point& offset,
                                  bool flag);
  // The warning on the main hub (tag 12 on the hub layer); nothing off the
  // hub or while one is open.
  void CreateAddictedDialog(int64_t seconds, int textId);
  void OnIdentification(engine::Object* /*sender*/) {}

private:
  void onPeriodicReply(const DataContract::ServerTimeMsg& reply);
  void onButtonReply(const DataContract::ServerTimeMsg& reply);
  int64_t configNumber(int id) const;

  Global& m_global;
  bool m_bEnabled = false;
};
