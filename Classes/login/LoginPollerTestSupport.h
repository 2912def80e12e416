// Test fixture of the login pollers' tests: the login world against the
// loopback server with the server list taken and its first server chosen,
// a login screen at tag 2 of the running scene, helpers that make the
// server refuse a call, and the calls of the road from a login to the hub.
// Header-only; tests only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoginBaseLayer.h"
#include "LoginQuonType.pb.h"
#include "LoginTestSupport.h"

namespace loginpoller {

using namespace DataContract;

// Frames of one reply to a request: its own header, then the body.
inline std::vector<std::string> replyWith(const ServiceDesc& request, const google::protobuf::Message& body) {
  return {request.SerializeAsString(), body.SerializeAsString()};
}

class LoginPollerTest : public ::testing::Test, public logintest::LoginWorld {
protected:
  LoginPollerTest() {
    takeServerList();
    const auto& server = global.m_serverList.servers(0);
    global.setServerNameAddr(server.name(), server.address(), server.serverid());
    layer = engine::createAutoreleased<LoginBaseLayer>();
    scene->addChild(layer, 1, 2);
  }
  // A new scene running with a new screen at tag 2 (the hub replaces the
  // scene a road ends in).
  LoginBaseLayer* freshScreen() {
    scene = engine::Scene::create();
    layer = engine::createAutoreleased<LoginBaseLayer>();
    scene->addChild(layer, 1, 2);
    driver.director()->replaceScene(scene);
    driver.frame(0);
    return layer;
  }

  // The user-info call answered with `error` from now on.
  void userInfoFails(ErrorCodes error) {
    server.OverrideAnswer("Game", 1000, [error](const ServiceDesc& request, const std::string&) {
      UserInfoMsg reply;
      reply.set_error(error);
      return replyWith(request, reply);
    });
  }
  // A Login call whose reply is an error code answered with `error`.
  template <class Ret>
  void loginFails(uint32_t method, ErrorCodes error) {
    server.OverrideAnswer("Login", method, [error](const ServiceDesc& request, const std::string&) {
      Ret reply;
      reply.set_returnvalue(error);
      return replyWith(request, reply);
    });
  }

  LoginBaseLayer* layer = nullptr;
};

// The calls of the road from a login to the hub, in the order they leave.
inline const std::vector<std::string> kToTheHub = {"Game GetUserInfo", "Game GetBlackList", "Game GetFriendList",
                                                   "Game GetServerTime", "Game GetExDatas"};

inline bool sentInOrder(const std::vector<std::string>& sent, const std::vector<std::string>& wanted) {
  size_t at = 0;
  for (const std::string& s : sent)
    if (at < wanted.size() && s == wanted[at]) ++at;
  return at == wanted.size();
}

}  // namespace loginpoller
