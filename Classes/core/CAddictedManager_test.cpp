#include "CAddictedManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ConfigurableNode.h"
#include "Dialog.h"
#include "LinearLayout.h"
#include "text/Label.h"
#include "GameQuonType.pb.h"
#include "GameResponder.h"
#include "Global.h"
#include "MyServerProxy.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"
#include "menu/Menu.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "director/Director.h"
#include "testing/TestDriver.h"

using namespace nettest;

namespace {

// What the test's Game server answers and was asked.
struct PlayTimeServer {
  int64_t time = 0;
  DataContract::ErrorCodes error = DataContract::ERR_OK;
  std::vector<int> statuses;
  int timeQueries = 0;
};

class PlayTimeGame : public GameResponder {
public:
  explicit PlayTimeGame(PlayTimeServer* state) {
    Answer("AddictedStatus", [state](const DataContract::__RPC_Game_AddictedStatus_ARG_int32_isAddicted__& arg) {
      state->statuses.push_back(arg.isaddicted());
      return DataContract::ERR_OK;
    });
    Answer("AddictedTime", [state] {
      ++state->timeQueries;
      DataContract::ServerTimeMsg reply;
      reply.set_error(state->error);
      reply.set_time(state->time);
      return reply;
    });
  }
};

// A Game server over real sockets on 127.0.0.1, the limiter over a Global
// whose network manager runs on a stepped clock, and the main hub running.
class LimiterTest : public ::testing::Test {
protected:
  LimiterTest()
      : server(serverClock.AsClock()),
        client(clientClock.AsClock()),
        global(client),
        limiter(*new CAddictedManager(global)) {
    server.OnPeerConnected([this](const std::string&, Connection* c) {
      if (c) peers.push_back(std::make_unique<StubProxy<PlayTimeGame>>(c, server, &state));
    });
    server.Bind("Game", "tcp://127.0.0.1:*", ZMQ_ROUTER, true, "Simple");
    client.Connect("Login&Game", server.GetSocket("Game")->GetLastEndpoint(), ZMQ_DEALER, false, "Simple");
    global.m_pServerProxy = std::make_unique<MyServerProxy>(client.GetSocket("Login&Game")->GetConnection(), global);
    client.RegisterRecievedCallback([this](bool reply, const char*, const char* method) {
      if (reply && std::string(method) == "AddictedTime") ++timeReplies;
    });
    global.configuration = [](int id) {
      static const std::map<int, std::string> values{{6605, "3600"}, {6607, "7200"}, {6608, "600"}, {6609, "60"}};
      auto it = values.find(id);
      return it == values.end() ? std::string() : it->second;
    };
    global.dictionary = [](int id) {
      return id == 9009 ? std::string("played %d h %d min %d s") : "text " + std::to_string(id);
    };
    global.showErrorHint = [this](int code) { hints.push_back(code); };
    engine::Scene* scene = engine::Scene::create();
    hub = engine::Layer::create();
    scene->addChild(hub, 0, 2);
    driver.director()->runWithScene(scene);
    driver.frame();
    global.m_nScreenId = 1010;
  }
  ~LimiterTest() override {
    limiter.AddictedReset(false);
    // Menu items still pending release may hold the last reference.
    limiter.release();
    global.m_pServerProxy.reset();
    peers.clear();
  }
  // Until the client has had `queries` time replies in all (the reply
  // handlers have run); the server's count tells whether more were asked.
  void answer(int queries) {
    EXPECT_TRUE(PumpUntil(client, [&] {
      server.Run();
      return timeReplies >= queries;
    }));
  }
  // True when, everything sent so far answered and handled, the server was
  // asked no further time query.
  bool noQueryBeyond(int queries) {
    const bool drained = Drain(
        {{[this]() -> ProxyBase* { return global.m_pServerProxy.get(); }, "Game", 1002}},
        [this] {
          client.Run();
          server.Run();
        },
        [this] { return static_cast<long>(state.timeQueries); });
    return drained && state.timeQueries <= queries;
  }
  // Advances the client clock and lets its timers fire.
  void after(int seconds) {
    clientClock.Advance(seconds * kSecond + 1);
    client.Run();
  }
  std::vector<Dialog*> dialogs() const {
    std::vector<Dialog*> out;
    for (engine::Node* c : hub->getChildren())
      if (auto* d = dynamic_cast<Dialog*>(c)) out.push_back(d);
    return out;
  }
  // The label texts of a prompt line, in order.
  static std::string lineText(Dialog* d, const char* line) {
    auto* panel = static_cast<ConfigurableNode*>(d->getPanel());
    std::string text;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
      if (auto* label = dynamic_cast<engine::LabelTTF*>(n)) text += label->getString();
      for (engine::Node* c : n->getChildren()) walk(c);
    };
    walk(panel->getByName<LinearLayout>(line));
    return text;
  }
  std::string firstLine() const {
    auto d = dialogs();
    return d.empty() ? "" : lineText(d[0], "fLine");
  }

  static engine::TestDriver::Options options() {
    engine::TestDriver::Options o;
    o.packageRoot = GAME_RESOURCES_DIR;
    return o;
  }

  engine::TestDriver driver{options()};
  SteppedClock serverClock, clientClock;
  NetworkManager server, client;
  PlayTimeServer state;
  std::vector<std::unique_ptr<StubProxy<PlayTimeGame>>> peers;
  Global global;
  CAddictedManager& limiter;  // heap: the button's item retains it
  engine::Layer* hub = nullptr;
  std::vector<int> hints;
  int timeReplies = 0;
};

TEST_F(LimiterTest, QueriesAtIntervalsAndWarnsPastEachThreshold) {
  state.time = 3600;  // equal to the first threshold: below it
  limiter.AddictedReset(true);
  answer(1);
  EXPECT_EQ(state.statuses, std::vector<int>{1});
  EXPECT_TRUE(dialogs().empty());

  state.time = 3725;
  after(599);
  EXPECT_TRUE(noQueryBeyond(1));  // not yet: configuration 6608 is 600 s
  after(1);
  answer(2);
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(dialogs()[0]->getTag(), 12);
  EXPECT_EQ(firstLine(), "played 1 h 2 min 5 s");

  state.time = 7201;  // past the second threshold, while the first warning is open
  after(600);
  answer(3);
  EXPECT_EQ(dialogs().size(), 1u);
  dialogs()[0]->removeFromParent();
  after(60);  // configuration 6609 after the second threshold
  answer(4);
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(lineText(dialogs()[0], "sLine"), "text 9013");
}

TEST_F(LimiterTest, AnErrorEndsTheChainAndSwitchingOffStopsIt) {
  state.error = DataContract::ERR_USR_NOT_EXIST;
  limiter.AddictedReset(true);
  answer(1);
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_USR_NOT_EXIST});
  after(3600);
  EXPECT_TRUE(noQueryBeyond(1));

  state.error = DataContract::ERR_OK;
  limiter.AddictedReset(true);
  answer(2);
  limiter.AddictedReset(false);
  after(3600);
  EXPECT_TRUE(noQueryBeyond(2));
  EXPECT_EQ(state.statuses, (std::vector<int>{1, 1}));  // switching off tells the server nothing
}

TEST_F(LimiterTest, TheButtonShowsTheStateOnceAndOnlyOnTheHub) {
  EXPECT_EQ(limiter.CreateAddictedBtn(hub, 0, 0, engine::Point(0, 0), false), nullptr);
  limiter.AddictedReset(true);
  answer(1);
  engine::Menu* menu = limiter.CreateAddictedBtn(hub, 0, 0, engine::Point(0, 0), false);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getTouchPriority(), -129);

  limiter.OnAddictedBtn(nullptr);
  answer(2);
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(lineText(dialogs()[0], "sLine"), "text 9010");
  dialogs()[0]->removeFromParent();

  global.m_nScreenId = 1011;  // not the hub
  state.time = 9000;
  limiter.OnAddictedBtn(nullptr);
  answer(3);
  EXPECT_TRUE(dialogs().empty());
}

}  // namespace
