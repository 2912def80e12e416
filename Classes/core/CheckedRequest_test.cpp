/*
 * Tests the reply handlers that checkedRequest and checkedReply build. No call is sent: the send
 * function stores the handler in a FakeCall, and the test plays the reply by calling it. Errors
 * are collected through Global's showErrorHint, except in the last test, which removes the hook to
 * reach the hint box.
 */
#include "CheckedRequest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DictionaryText.h"
#include "Global.h"
#include "HintBox.h"
#include "NetworkManager.h"
#include "ObjectRules.h"
#include "director/Director.h"
#include "node/Layer.h"
#include "node/Scene.h"
#include "testing/TestDriver.h"

namespace {

// A requester's two kinds of reply handler, as the generated stubs take
// them; `answer` plays the reply.
struct FakeCall {
  std::function<void(const DataContract::UserInfoMsg&)> message;
  std::function<void(const DataContract::ErrorCodes&)> code;
};

// Puts a screen into a running scene and installs a Global whose error hook records codes. The
// shared Global and the dictionary lookup outlive the fixture, so the destructor resets both.
class CheckedRequestTest : public ::testing::Test {
protected:
  CheckedRequestTest() : global(network) {
    Global::setShared(&global);
    global.showErrorHint = [this](int code) { hints.push_back(code); };
    scene = engine::Scene::create();
    driver.director()->runWithScene(scene);
    // One frame lets the director take up the scene, since a handler reaches its screen only
    // inside the running one.
    driver.frame();
    screen = engine::Layer::create();
    scene->addChild(screen);
  }
  ~CheckedRequestTest() override {
    setDictionaryLookup(nullptr);
    Global::setShared(nullptr);
  }

  static DataContract::UserInfoMsg userInfo(DataContract::ErrorCodes error) {
    DataContract::UserInfoMsg reply;
    reply.set_error(error);
    return reply;
  }

  engine::TestDriver driver;
  NetworkManager network;
  Global global;
  engine::Scene* scene = nullptr;
  engine::Layer* screen = nullptr;
  std::vector<int> hints;
  FakeCall call;
};

TEST_F(CheckedRequestTest, AnErrorIsShownAndASuccessRunsOnlyWhileTheScreenIsThere) {
  struct Case {
    const char* name;
    DataContract::ErrorCodes error;
    bool screenLeft;
    std::vector<int> hints;
    int successes;
  };
  const Case cases[] = {
      {"success, screen there", DataContract::ERR_OK, false, {}, 1},
      {"success, screen gone", DataContract::ERR_OK, true, {}, 0},
      {"error, screen there", DataContract::ERR_NAME_IN_USE, false, {DataContract::ERR_NAME_IN_USE}, 0},
      {"error, screen gone: still shown", DataContract::ERR_NAME_IN_USE, true, {DataContract::ERR_NAME_IN_USE}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    // Each case gets its own layer, because some cases remove it before the reply.
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    int messageRuns = 0, codeRuns = 0;
    // The same screen gets a message reply here and a bare error code below, which covers both
    // forms of replyError.
    checkedRequest(
        layer, [&](auto reply) { call.message = reply; },
        [&](engine::Layer* self, const DataContract::UserInfoMsg& reply) {
          EXPECT_EQ(self, layer);
          EXPECT_EQ(reply.error(), DataContract::ERR_OK);
          ++messageRuns;
        });
    checkedRequest(
        layer, [&](auto reply) { call.code = reply; },
        [&](engine::Layer* self, const DataContract::ErrorCodes&) {
          EXPECT_EQ(self, layer);
          ++codeRuns;
        });
    // Happens between sending and the reply, the moment the weak handle is there for.
    if (c.screenLeft) {
      layer->removeFromParent();
      driver.frame();  // freed: the handlers held no reference
    }
    call.message(userInfo(c.error));
    call.code(c.error);
    EXPECT_EQ(messageRuns, c.successes);
    EXPECT_EQ(codeRuns, c.successes);
    // Both handlers receive the error and each shows it, so every expected hint appears twice.
    std::vector<int> twice = c.hints;
    twice.insert(twice.end(), c.hints.begin(), c.hints.end());
    EXPECT_EQ(hints, twice);
  }
}

TEST_F(CheckedRequestTest, WithoutAScreenEverySuccessRuns) {
  std::vector<int> levels;
  checkedRequest([&](auto reply) { call.message = reply; },
                 [&](const DataContract::UserInfoMsg& reply) {
                   levels.push_back(static_cast<int>(reply.info().heroinfo().level()));
                 });
  DataContract::UserInfoMsg ok = userInfo(DataContract::ERR_OK);
  ok.mutable_info()->mutable_heroinfo()->set_level(7);
  call.message(ok);
  // The failed reply adds its code to the hints but no level, so levels still holds just the 7.
  call.message(userInfo(DataContract::ERR_UNKNOWN));
  EXPECT_EQ(levels, std::vector<int>{7});
  EXPECT_EQ(hints, std::vector<int>{DataContract::ERR_UNKNOWN});
}

TEST_F(CheckedRequestTest, WithoutTheGlobalHookTheErrorTextIsTheHint) {
  // Without the hook, showReplyError falls back to the hint box.
  global.showErrorHint = nullptr;
  // Only the id 6000 plus the error code yields a text, so the hint must come from that entry.
  setDictionaryLookup([](int id) { return id == 6000 + DataContract::ERR_NAME_IN_USE ? "name taken" : ""; });
  // The handler is used without a request. Its success branch fails the test if an error ever
  // reaches it.
  call.code = checkedReply(screen, [](engine::Layer*, const DataContract::ErrorCodes&) { ADD_FAILURE(); });
  call.code(DataContract::ERR_NAME_IN_USE);
  ASSERT_NE(HintBox::current(), nullptr);
  EXPECT_EQ(HintBox::current()->getHint(), "name taken");
  EXPECT_EQ(HintBox::current()->getHint(), errorString(DataContract::ERR_NAME_IN_USE, true));
}

}  // namespace
