// game-devserver: the loopback server as a program of its own, for a client
// started separately. Serves until interrupted.
//   game-devserver [--directory-port N] [--game-port N]
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DevServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

bool ParsePort(const char* text, int* port) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 1 || value > 65535) return false;
    *port = static_cast<int>(value);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    DevServer::Options options;
    for (int i = 1; i < argc; ++i) {
        int* port = nullptr;
        if (std::strcmp(argv[i], "--directory-port") == 0) port = &options.directoryPort;
        else if (std::strcmp(argv[i], "--game-port") == 0) port = &options.gamePort;
        if (!port || i + 1 >= argc || !ParsePort(argv[i + 1], port)) {
            std::fprintf(stderr, "usage: %s [--directory-port N] [--game-port N]\n", argv[0]);
            return 2;
        }
        ++i;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    DevServer server(options);
    std::printf("directory %s\ngame %s\n", server.DirectoryEndpoint().c_str(), server.GameEndpoint().c_str());
    std::fflush(stdout);
    while (!g_stop) {
        server.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}
