// The game's network manager on the engine's clock: frames stepped by the
// test driver drive timed events and reply time-outs, over a real loopback
// connection to a peer that never answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameNetwork.h"
#include "NetTestSupport.h"
#include "ProxyBase.h"
#include "ServiceDispatcher.h"
#include "base/Object.h"
#include "scheduler/Scheduler.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

class SilentProxy : public ProxyBase {
public:
  using ProxyBase::ProxyBase;
  void OnDisconnected() override {}
};

// Runs the game's manager once per frame, as the game's frame pump does.
class FramePump {
public:
  explicit FramePump(engine::TestDriver& driver) : m_driver(driver) {
    m_driver.scheduler()->schedule([](float) { GameNetwork().Run(); }, &m_target, "net", 0, engine::kRepeatForever, 0,
                                   false);
  }
  ~FramePump() { m_driver.scheduler()->unscheduleAllForTarget(&m_target); }

private:
  engine::TestDriver& m_driver;
  engine::Object m_target;
};

}  // namespace

// It is the process-wide manager, and it reads whichever engine clock is
// installed at the time.
TEST(GameNetwork, IsTheInstanceOnTheInstalledEngineClock) {
  EXPECT_EQ(&GameNetwork(), &NetworkManager::Instance());
  for (std::int64_t start : {1700000000LL * kSecond, 1800000000LL * kSecond}) {
    engine::TestDriver::Options options;
    options.clockNanos = start;
    engine::TestDriver driver(options);
    EXPECT_EQ(GameNetwork().Now(), start);
    driver.frame(0.5f);
    EXPECT_EQ(GameNetwork().Now(), start + kSecond / 2);
  }
}

// Stepping frames moves the manager's clock: a timed event fires in the
// first frame past its due time, and a call the peer never answers is given
// up after the reply time-out, with the service-unavailable hook.
TEST(GameNetwork, SteppedFramesDriveTimedEventsAndReplyTimeOuts) {
  engine::TestDriver driver;
  FramePump pump(driver);
  NetworkManager& net = GameNetwork();
  RawPeer silent(ZMQ_ROUTER);
  net.Connect("Directory", silent.Bind(), ZMQ_DEALER, false, "");
  SilentProxy proxy(net.GetSocket("Directory")->GetConnection(), net);
  auto* directory = new ServiceDispatcher("Directory", net);
  proxy.AddService(directory);
  std::vector<std::string> seen;
  net.OnServiceUnavailable([&](const std::string& service) { seen.push_back("unavailable " + service); });

  net.RegisterTimedEvent(
      std::chrono::seconds(2), [&] { seen.push_back("timer"); }, "Test");
  directory->RegisterCallback(1, [&](ServiceDesc&, MessageQueue&) { seen.push_back("reply"); });
  directory->RegisterTimeout(1, nullptr);

  driver.runFor(1.9f);
  EXPECT_TRUE(seen.empty());
  driver.runFor(0.2f);
  EXPECT_EQ(seen, std::vector<std::string>{"timer"});
  driver.runFor(7.8f);
  EXPECT_EQ(seen.size(), 1u);
  driver.runFor(0.2f);
  EXPECT_EQ(seen, (std::vector<std::string>{"timer", "unavailable Directory"}));

  net.OnServiceUnavailable(nullptr);
  net.Disconnect("Directory");
  net.ClearAllTimedEvent();
}
