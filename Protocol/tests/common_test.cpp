#include <gtest/gtest.h>

#include <string>

#include "Common.pb.h"

// The heartbeat header is fixed on the wire: "HeartBeat", Id 0, PacketId 0,
// both present even at 0.
TEST(ServiceDesc, HeartbeatBytes) {
  ServiceDesc header;
  header.set_servicename("HeartBeat");
  header.set_id(0);
  header.set_packetid(0);
  const std::string expected("\x0A\x09HeartBeat\x10\x00\x18\x00", 15);
  EXPECT_EQ(header.SerializeAsString(), expected);
}

namespace {
std::string entryBytes(const std::string& name, const std::string& address, int state) {
  ServerList::ServerInfo info;
  info.set_name(name);
  info.set_address(address);
  info.set_state(static_cast<ServerStatus>(state));
  return info.SerializePartialAsString();
}
}  // namespace

// A server list is usable only when every entry is complete; a state the enum
// does not declare lands in the unknown fields and leaves the entry without
// its required State, so the whole list fails to parse.
TEST(ServerList, ParseRules) {
  const std::string good = entryBytes("One", "tcp://127.0.0.1:8888", SS_RECOMMEND);
  // Field 3 with value 6, written by hand: the generated setter refuses it.
  std::string badState("\x0A\x03One\x12\x01x\x18\x06", 10);

  struct Case {
    const char* what;
    std::string body;
    bool parses;
    int servers;
  } cases[] = {
      {"empty list", "", true, 0},
      {"one complete entry", std::string("\x0A", 1) + char(good.size()) + good, true, 1},
      {"entry with State 6", std::string("\x0A", 1) + char(badState.size()) + badState, false, 0},
      {"good entry then incomplete one",
       std::string("\x0A", 1) + char(good.size()) + good + std::string("\x0A\x02\x0A\x00", 4), false, 0},
  };
  for (const auto& c : cases) {
    ServerList list;
    EXPECT_EQ(list.ParseFromString(c.body), c.parses) << c.what;
    if (c.parses) {
      EXPECT_EQ(list.servers_size(), c.servers) << c.what;
    }
  }
}

TEST(ServerList, ServerIdAbsentStaysOffTheWire) {
  ServerList::ServerInfo info;
  info.set_name("A");
  info.set_address("B");
  info.set_state(SS_FINE);
  const std::string bytes = info.SerializeAsString();
  EXPECT_EQ(bytes, std::string("\x0A\x01"
                               "A"
                               "\x12\x01"
                               "B"
                               "\x18\x01",
                               8));
  ServerList::ServerInfo back;
  ASSERT_TRUE(back.ParseFromString(bytes));
  EXPECT_FALSE(back.has_serverid());
  EXPECT_EQ(back.serverid(), 0);
}
