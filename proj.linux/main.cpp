// Desktop host of the game library. For now it only proves the build: it
// builds a message header and prints its wire size.
#include <cstdio>

#include "Common.pb.h"

int main() {
    ServiceDesc header;
    header.set_servicename("HeartBeat");
    header.set_id(0);
    header.set_packetid(0);
    std::printf("heartbeat header: %zu bytes\n", header.ByteSizeLong());
    return 0;
}
