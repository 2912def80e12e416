// Test support: the Game requester with every push handler written down as
// "<push> <value>" in events, and the battle records of FightResult kept.
// Combine it with ProxyBase (first) in a test's client proxy and call Init.
#pragma once

#include <string>
#include <vector>

#include "GameQuonServiceRequester.h"

class RecordingGameRequester : public GameQuonServiceRequester {
public:
    void FightResult(const DataContract::BattleMsg& msg) override {
        battles.push_back(msg);
        events.push_back("FightResult " + std::to_string(msg.info_size()));
    }
    void SendOrderSerial(const std::string& serial) override { events.push_back("SendOrderSerial " + serial); }
    void OrderCompleted(const std::string& msg) override { events.push_back("OrderCompleted " + msg); }
    void NotifyKickOff(const uint32_t& err) override { events.push_back("NotifyKickOff " + std::to_string(err)); }
    void UpdateValue(const uint32_t& tag) override { events.push_back("UpdateValue " + std::to_string(tag)); }
    void AchievmentProgress(const DataContract::AchTraceItem& item) override {
        events.push_back("AchievmentProgress " + std::to_string(item.achid()));
    }
    void IosOrderComplete(const std::string& info) override { events.push_back("IosOrderComplete " + info); }
    void SendAlipayOrderNo(const std::string& orderno) override { events.push_back("SendAlipayOrderNo " + orderno); }
    void AlipayCompete(const std::string& msg) override { events.push_back("AlipayCompete " + msg); }
    void LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) override {
        events.push_back("LBSSendNearPlayers " + std::to_string(players.gplist_size()));
    }
    void SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& info) override {
        events.push_back("SendJanekoOrderSerialInfo " + info.orderid());
    }

    std::vector<std::string> events;
    std::vector<DataContract::BattleMsg> battles;
};
