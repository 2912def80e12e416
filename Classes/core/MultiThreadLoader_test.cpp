#include "MultiThreadLoader.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <thread>

#include "Global.h"
#include "NetTick.h"
#include "NetworkManager.h"
#include "NoTouchLayer.h"
#include "DictionaryText.h"
#include "node/Scene.h"
#include "text/Label.h"
#include "director/Director.h"
#include "base/Clock.h"
#include "testing/TestDriver.h"

namespace {

using Files = std::map<std::string, std::string>;

// A started loader that files `name` -> `value` into its results, after
// `gate` is released when one is given.
std::shared_ptr<MultiThreadLoader<Files>> loader(Files& target, std::string name, std::string value,
                                                 std::shared_future<void> gate = {}) {
  auto l = std::make_shared<MultiThreadLoader<Files>>(target);
  l->AddJob([gate](Files&) {
    if (gate.valid()) gate.wait();
  });
  l->AddJob([name, value](Files& results) { results[name] = value; });
  l->Start();
  return l;
}

void waitDone(IMultiThreadLoader& l) {
  while (!l.Done()) std::this_thread::yield();
}

// The frame pump of a Global whose network manager follows the driver's
// clock.
class NetTickTest : public ::testing::Test {
protected:
  engine::TestDriver driver;
  NetworkManager network{[] { return engine::Clock::nowNanoseconds(); }};
  Global global{network};
  LoaderList& loaders = global.loaders();
};

TEST_F(NetTickTest, OneDoneLoaderIsJoinedPerFrameInListOrder) {
  Files first, second, third;
  std::promise<void> release;
  auto gated = loader(first, "a", "1", release.get_future().share());
  auto b = loader(second, "b", "2");
  auto c = loader(third, "c", "3");
  loaders.add(gated);
  loaders.add(b);
  loaders.add(c);
  waitDone(*b);
  waitDone(*c);

  driver.frame();  // the gated first one is not done: the second goes
  EXPECT_EQ(second, (Files{{"b", "2"}}));
  EXPECT_TRUE(third.empty());
  EXPECT_EQ(loaders.size(), 2u);
  driver.frame();
  EXPECT_EQ(third, (Files{{"c", "3"}}));
  driver.frame();  // nothing done
  EXPECT_EQ(loaders.size(), 1u);
  EXPECT_TRUE(first.empty());

  release.set_value();
  waitDone(*gated);
  driver.frame();
  EXPECT_EQ(first, (Files{{"a", "1"}}));
  EXPECT_TRUE(loaders.empty());
}

TEST_F(NetTickTest, EachFramePumpsTheNetworkUntilTheTickGoes) {
  NetworkManager own{[] { return engine::Clock::nowNanoseconds(); }};
  auto owner = std::make_unique<Global>(own);  // makes the tick
  int fired = 0;
  own.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { ++fired; }, "t");
  driver.frame(0.5f);
  EXPECT_EQ(fired, 0);
  driver.frame(0.6f);
  EXPECT_EQ(fired, 1);

  // A tick of its own pumps the same way; once it and the Global's are
  // gone the network is no longer pumped.
  NetTick* tick = new NetTick(*owner, owner->loaders());
  own.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { ++fired; }, "t");
  driver.frame(1.1f);
  EXPECT_EQ(fired, 2);
  own.RegisterTimedEvent(
      std::chrono::seconds(1), [&] { ++fired; }, "t");
  tick->release();
  owner.reset();
  driver.frame(2);
  EXPECT_EQ(fired, 2);
}

TEST_F(NetTickTest, BattleRequestTimeOutShowsTheMessageOnlyWhenNoReplyCame) {
  setDictionaryLookup([](int id) { return "text " + std::to_string(id); });
  global.configuration = [](int id) { return id == 4034 ? std::string("15.9") : std::string(); };
  NoTouchLayer_Dialog* message = NoTouchLayer_Dialog::create();
  message->retain();
  global.m_pNetDialog = message;
  engine::Scene* scene = engine::Scene::create();
  driver.director()->runWithScene(scene);
  NetTick* tick = global.m_pNetTick;
  driver.frame();

  // The reply came first: the time-out does nothing.
  global.m_bFightSettled = false;
  tick->regfightRequestTick();
  global.m_bFightSettled = true;
  driver.runFor(16);
  EXPECT_EQ(message->getParent(), nullptr);

  global.m_bFightSettled = false;
  tick->regfightRequestTick();
  driver.runFor(14.9f);  // due after 15 whole seconds
  EXPECT_EQ(message->getParent(), nullptr);
  driver.runFor(0.2f);
  EXPECT_TRUE(global.m_bFightSettled);
  ASSERT_EQ(message->getParent(), scene);
  EXPECT_EQ(message->getZOrder(), 10009);
  EXPECT_EQ(message->getInfoLabel()->string(), "text 4010");
  message->okMenuItemCallback(nullptr);
  EXPECT_EQ(message->getParent(), nullptr);

  global.m_pNetDialog = nullptr;
  message->release();
  setDictionaryLookup(nullptr);
}

TEST(MultiThreadLoader, JoinSwapsResultsIntoTheTargetAndJobsRunInOrder) {
  Files target{{"old", "x"}};
  auto l = std::make_shared<MultiThreadLoader<Files>>(target);
  for (int i = 0; i < 5; ++i) l->AddJob([i](Files& r) { r["order"] += std::to_string(i); });
  EXPECT_FALSE(l->Done());
  l->Start();
  waitDone(*l);
  EXPECT_EQ(target, (Files{{"old", "x"}}));  // untouched until the join
  l->Join();
  EXPECT_EQ(target, (Files{{"order", "01234"}}));

  // A list still holding running loaders joins them all.
  LoaderList list;
  Files other;
  std::promise<void> release;
  list.add(loader(other, "k", "v", release.get_future().share()));
  EXPECT_FALSE(list.completeOne());
  release.set_value();
  list.joinAll();
  EXPECT_EQ(other, (Files{{"k", "v"}}));
  EXPECT_TRUE(list.empty());
}

}  // namespace
