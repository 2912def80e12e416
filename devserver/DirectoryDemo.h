// The desktop host's first road, callable in one line: start the loopback
// server on its own thread, connect "Directory" to it, ask GetVersion,
// GetUniqueNumber and GetServerList through the generated requester, pump
// the client's NetworkManager::Run until the three replies (or a time-out)
// come, and print them. Runs on the calling thread, which must be the one
// that pumps that manager; leaves no connection, proxy or timer behind.
#pragma once

#include <cstdio>
#include <string>

#include "Common.pb.h"
#include "DevServer.h"

class NetworkManager;

// What the directory answered: GetVersion's text and the server list.
struct DirectoryReplies {
  std::string version;
  ServerList servers;
};

// manager: the client's (the host passes NetworkManager::Instance()); its
// ScrambleKey is handed to the server, which answers from `world`. The
// replies are kept in `replies` when given. Returns 0 when all three
// replies came, 1 otherwise.
int RunDirectoryDemo(NetworkManager& manager, std::FILE* out, const DevWorld& world = DevWorld(),
                     DirectoryReplies* replies = nullptr);
