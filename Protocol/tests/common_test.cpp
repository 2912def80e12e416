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
