#include "MyServerProxy.h"

#include <iostream>

#include "Global.h"
#include "NetworkManager.h"

MyServerProxy::MyServerProxy(Connection* connection) : MyServerProxy(connection, *Global::sharedGlobal()) {}

MyServerProxy::MyServerProxy(Connection* connection, Global& global)
    : ProxyBase(connection, global.network()), m_global(global) {
  LoginQuonServiceRequester::Init();
  GameQuonServiceRequester::Init();
  ChatQuonServiceRequester::Init();
}

MyServerProxy::~MyServerProxy() = default;

void MyServerProxy::OnDisconnected() { std::cout << " ******************* Server Lost *************** " << std::endl; }

void MyServerProxy::Broadcast(const int64_t& time, const std::string& from, const std::string& str) {
  _Broadcast(time, from, str);
}

void MyServerProxy::BatchBroadcast(const DataContract::ChatHistory& history) {
  for (const auto& item : history.items()) _Broadcast(item.time(), item.from(), item.content());
}

void MyServerProxy::_Broadcast(int64_t time, const std::string& from, const std::string& text) {
  m_global.m_chatRecords.addToChatRecordWorld(ChatRecordUnit::create(time, from, "", text, true));
}

void MyServerProxy::SpeakFrom(const int64_t& time, const std::string& from, const std::string& to,
                              const std::string& str) {
  m_global.m_chatRecords.addToChatRecordPersonal(ChatRecordUnit::create(time, from, to, str, false), time);
}

void MyServerProxy::FightResult(const DataContract::BattleMsg& msg) {
  if (m_FightResult) m_FightResult(msg);
}

void MyServerProxy::SendOrderSerial(const std::string& serial) {
  if (m_SendOrderSerial) m_SendOrderSerial(serial);
}

void MyServerProxy::OrderCompleted(const std::string& msg) {
  if (m_OrderCompleted) m_OrderCompleted(msg);
}

void MyServerProxy::NotifyKickOff(const uint32_t&) {}

void MyServerProxy::UpdateValue(const uint32_t&) {}

void MyServerProxy::AchievmentProgress(const DataContract::AchTraceItem&) {}

void MyServerProxy::IosOrderComplete(const std::string&) {}

void MyServerProxy::SendAlipayOrderNo(const std::string& orderno) {
  if (m_SendAlipayOrderNo) m_SendAlipayOrderNo(orderno);
}

void MyServerProxy::AlipayCompete(const std::string& msg) {
  if (m_AlipayCompete) m_AlipayCompete(msg);
}

void MyServerProxy::LBSSendNearPlayers(const DataContract::GeoNearPlayerList& players) {
  if (m_LBSSendNearPlayers) m_LBSSendNearPlayers(players);
}

void MyServerProxy::SendJanekoOrderSerialInfo(const DataContract::OrderSerialInfo& info) {
  if (m_SendJanekoOrderSerialInfo) m_SendJanekoOrderSerialInfo(info);
}
