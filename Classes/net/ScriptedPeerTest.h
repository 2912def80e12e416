// Test support: a fixture for the client side of the stubs against a
// scripted ROUTER peer. A NetworkManager on a stepped clock connects one
// unscrambled connection to the peer; the test's proxy is built on it with
// the shared event list, and the send, received, logger and
// service-unavailable hooks write into that list in the order raised.
// Everything runs on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "NetworkManager.h"

namespace nettest {

// Proxy: constructible from (Connection*, NetworkManager&,
// std::vector<std::string>* events), with GetWaitingCallbackCount.
template <class Proxy>
class ScriptedPeerTest : public ::testing::Test {
protected:
  // countWaiting: the received hook also writes " waiting <n>", the
  // proxy's waiting count while the handler runs.
  void Start(const std::string& connectionName, bool countWaiting) {
    manager.Connect(connectionName, router.Bind(), ZMQ_DEALER, false, "");
    Connection* connection = manager.GetSocket(connectionName)->GetConnection();
    proxy = std::make_unique<Proxy>(connection, manager, &events);
    identity = LearnIdentity(manager, *connection, router);
    ASSERT_FALSE(identity.empty());
    manager.RegisterSendCallback([this](bool reply, const char* service, const char* method) {
      events.push_back(std::string("send ") + (reply ? "call " : "one-way ") + service + "." + method);
    });
    manager.RegisterRecievedCallback([this, countWaiting](bool reply, const char* service, const char* method) {
      std::string line = std::string("received ") + (reply ? "reply " : "push ") + service + "." + method;
      if (countWaiting) line += " waiting " + std::to_string(proxy->GetWaitingCallbackCount());
      events.push_back(line);
    });
    manager.RegisterLogger([this](const char* text) { events.push_back(std::string("log ") + text); });
    manager.OnServiceUnavailable([this](const std::string& s) { events.push_back("unavailable " + s); });
  }

  // The next message the peer gets: header and body, identity stripped.
  Frames Served() {
    Frames got = router.Receive();
    if (!got.empty()) got.erase(got.begin());
    return got;
  }

  // Sends header and body to the client and pumps until a hook or log line
  // shows it was handled, or answerLimit passes (a dropped message).
  void Answer(const std::string& header, const std::string& body) {
    router.Send({identity, header, body});
    const std::size_t before = events.size();
    PumpUntil(
        manager, [&] { return events.size() > before; }, answerLimit);
  }

  SteppedClock clock;
  NetworkManager manager{clock.AsClock()};
  RawPeer router{ZMQ_ROUTER};
  std::unique_ptr<Proxy> proxy;
  std::string identity;
  std::vector<std::string> events;
  std::chrono::milliseconds answerLimit{300};
};

}  // namespace nettest
