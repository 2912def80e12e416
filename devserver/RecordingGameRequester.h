// Test support: the Game requester with every push handler written down as
// "<push> <value>" (in its own events, or in a list the test shares with its
// hooks, to see the order of both), and the battle records of FightResult
// kept. Combine it with ProxyBase (first) in a test's client proxy and call
// Init.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "GameQuonServiceRequester.h"

class RecordingGameRequester : public GameQuonServiceRequester {
public:
  // sink: where the lines go instead of events; it must outlive this object.
  explicit RecordingGameRequester(std::vector<std::string>* sink = nullptr) : m_sink(sink ? sink : &events) {}

  void FightResult(const DataContract::BattleMsg& msg) override {
    battles.push_back(msg);
    Note("FightResult error " + std::to_string(msg.has_error()) + " units " + std::to_string(msg.info_size()));
  }
  void SendOrderSerial(const std::string& serial) override { Note("SendOrderSerial " + serial); }
  void OrderCompleted(const std::string& msg) override { Note("OrderCompleted " + msg); }
  void NotifyKickOff(const uint32_t& err) override { Note("NotifyKickOff " + std::to_string(err)); }
  void UpdateValue(const uint32_t& tag) override { Note("UpdateValue " + std::to_string(tag)); }
  void AchievmentProgress(const DataContract::AchTraceItem& item) override {
    Note("AchievmentProgress " + std::to_string(item.achreachnum()));
  }
  void IosOrderComplete(const std::string& info) override { Note("IosOrderComplete " + info); }
  void SendAlipayOrderNo(const std::string& orderno) override { Note("SendAlipayOrderNo " + orderno); }
  void AlipayCompete(const std::string& msg) override { Note("AlipayCompete " + msg); }
  void LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) override {
    Note("LBSSendNearPlayers " + std::to_string(players.gplist_size()));
  }
  void SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& info) override {
    Note("SendJanekoOrderSerialInfo " + info.orderid() + " " + info.userguid());
  }

  std::vector<std::string> events;
  std::vector<DataContract::BattleMsg> battles;

private:
  void Note(std::string line) { m_sink->push_back(std::move(line)); }

  std::vector<std::string>* m_sink;
};
