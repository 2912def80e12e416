// game-devserver: the loopback server as a program of its own, for a client
// started separately (game-linux --directory tcp://127.0.0.1:N). Serves
// until interrupted.
//   game-devserver [--port N | --directory-port N] [--game-port N]
// --port is the directory's port, the one a client is given. The channel
// issues the desktop host's player a session, and that account has no
// character until the first road creates one, so the host's main road
// plays against a freshly started server as against its own.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "DevServer.h"

namespace {
// The fake channel SDK's player of the desktop host's main road
// (proj.linux/scenarios/main_road.flow).
const char kDesktopPlayer[] = "desktop-player";
const char kDesktopSession[] = "desktop-session";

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
    if (std::strcmp(argv[i], "--directory-port") == 0 || std::strcmp(argv[i], "--port") == 0)
      port = &options.directoryPort;
    else if (std::strcmp(argv[i], "--game-port") == 0)
      port = &options.gamePort;
    if (!port || i + 1 >= argc || !ParsePort(argv[i + 1], port)) {
      std::fprintf(stderr, "usage: %s [--port N | --directory-port N] [--game-port N]\n", argv[0]);
      return 2;
    }
    ++i;
  }
  options.world.channelSessions.emplace_back(kDesktopPlayer, kDesktopSession);
  options.world.withoutCharacter.push_back(std::string("channel:") + kDesktopPlayer);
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
