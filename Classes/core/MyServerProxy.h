// The client's proxy of the "Login&Game" connection: the one object through
// which the game calls the Login, Game and Chat services of the chosen game
// server (their requester methods are inherited), and which receives that
// server's pushes (the overrides below).
//
// Owned by Global (m_pServerProxy); made by the peer-connected hook and
// deleted by a teardown (kick-off, network error, logout), never from inside
// one of its own handlers. Borrows the Connection, which its socket owns.
// Game thread only: the handlers run inside NetworkManager::Run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ChatQuonServiceRequester.h"
#include "GameQuonServiceRequester.h"
#include "LoginQuonServiceRequester.h"
#include "ProxyBase.h"

class Connection;
class Global;

class MyServerProxy : public ProxyBase,
                      public LoginQuonServiceRequester,
                      public GameQuonServiceRequester,
                      public ChatQuonServiceRequester {
public:
  // On the process's Global and its network manager.
  explicit MyServerProxy(Connection* connection);
  // The pushes act on `global`, which must outlive the proxy; the proxy uses
  // the global's network manager.
  MyServerProxy(Connection* connection, Global& global);
  ~MyServerProxy() override;

  void OnDisconnected() override;

  // Chat pushes.
  void Broadcast(const int64_t& time, const std::string& from, const std::string& str) override;
  void BatchBroadcast(const DataContract::ChatHistory& history) override;
  void SpeakFrom(const int64_t& time, const std::string& from, const std::string& to, const std::string& str) override;
  // Game pushes.
  void FightResult(const DataContract::BattleMsg& msg) override;
  void SendOrderSerial(const std::string& serial) override;
  void OrderCompleted(const std::string& msg) override;
  void NotifyKickOff(const uint32_t& err) override;
  void UpdateValue(const uint32_t& tag) override;
  void AchievmentProgress(const DataContract::AchTraceItem& item) override;
  void IosOrderComplete(const std::string& info) override;
  void SendAlipayOrderNo(const std::string& orderno) override;
  void AlipayCompete(const std::string& msg) override;
  void LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) override;
  void SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& info) override;

  // The world-chat line shared by Broadcast and BatchBroadcast.
  void _Broadcast(int64_t time, const std::string& from, const std::string& text);

  // Set by the screens that await a push; empty after construction. An
  // empty member drops its push.
  std::function<void(const DataContract::BattleMsg&)> m_FightResult;
  std::function<void(const std::string&)> m_SendAlipayOrderNo;
  std::function<void(const std::string&)> m_AlipayCompete;
  std::function<void(const DataContract::GeoNearPlayerList&)> m_LBSSendNearPlayers;
  std::function<void(const std::string&)> m_SendOrderSerial;
  std::function<void(const std::string&)> m_OrderCompleted;
  std::function<void(const DataContract::OrderSerialInfo&)> m_SendJanekoOrderSerialInfo;

private:
  Global& m_global;
};
