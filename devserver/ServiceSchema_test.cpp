// The services' schemas as the server's log reads them.
#include "ServiceSchema.h"

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>

namespace {

TEST(ServiceSchema, NamesEachServicesMethodsAndTheirRequests) {
  const struct {
    const char* service;
    const char* method;
    // 0 means the number is not pinned: for Chat's Speak the test only asks that some nonzero
    // number is found.
    std::uint32_t id;
  } methods[] = {
      {"Directory", "GetVersion", 4002},
      {"Login", "LoginSVBySid", 2126},
      {"Game", "SaveFormation", 1021},
      {"Game", "NotifyKickOff", 1066},
      {"Chat", "Speak", 0},
  };
  for (const auto& m : methods) {
    const std::uint32_t id = MethodNumber(m.service, m.method);
    if (m.id) {
      EXPECT_EQ(id, m.id) << m.method;
    }
    EXPECT_NE(id, 0u) << m.method;
    const google::protobuf::Descriptor* type = RequestType(m.service, id);
    // Has to stop the test here, since the next check dereferences type.
    ASSERT_NE(type, nullptr) << m.method;
    // The record's name must contain service and method, for example "_Game_SaveFormation_ARG",
    // which shows that the number led back to the same method.
    EXPECT_NE(type->name().find(std::string("_") + m.service + "_" + m.method + "_ARG"), std::string::npos)
        << type->name();
  }
  EXPECT_EQ(MethodNumber("Game", "Nothing"), 0u);
  EXPECT_EQ(MethodNumber("Weather", "GetVersion"), 0u);
  EXPECT_EQ(RequestType("Game", 1), nullptr);
  // 4002 exists under Directory, so this miss shows that the service is looked up as well as the
  // number.
  EXPECT_EQ(RequestType("HeartBeat", 4002), nullptr);
}

}  // namespace
