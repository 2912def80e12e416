/*
 * Plays one whole client session against a server it starts itself. Three requests go out through
 * a requester proxy, and the lambdas passed with them print, store and count the replies. Those
 * lambdas hold references to locals of RunDirectoryDemo, so the loop that pumps the manager has to
 * finish and the proxy has to be gone before the function returns. The count of answers decides
 * both when the loop stops and the return code.
 */
#include "DirectoryDemo.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "DevServerThread.h"
#include "DirectoryQuonServiceRequester.h"
#include "NetworkManager.h"
#include "ProxyBase.h"

namespace {

// What the game's loading scene holds as its own version.
constexpr const char* kClientVersion = "1.0.0";

class DemoDirectoryProxy : public ProxyBase, public DirectoryQuonServiceRequester {
public:
  DemoDirectoryProxy(Connection* connection, NetworkManager& manager) : ProxyBase(connection, manager) {
    DirectoryQuonServiceRequester::Init();
  }
  void OnDisconnected() override {}
};

const char* StateName(ServerStatus state) {
  switch (state) {
    case SS_FINE: return "fine";
    case SS_BUSY: return "busy";
    case SS_MAINTAIN: return "maintenance";
    case SS_FULL: return "full";
    case SS_RECOMMEND: return "recommended";
  }
  return "?";
}

}  // namespace

int RunDirectoryDemo(NetworkManager& manager, std::FILE* out, const DevWorld& world, DirectoryReplies* replies) {
  DevServer::Options options;
  options.scrambleKey = manager.ScrambleKey;
  options.world = world;
  // Declared before the proxy, so the server is still alive while the proxy and the connection are
  // taken down at the end.
  DevServerThread server(options);
  std::fprintf(out, "devserver: directory %s, game %s\n", server.DirectoryEndpoint().c_str(),
               server.GameEndpoint().c_str());

  manager.Connect("Directory", server.DirectoryEndpoint(), ZMQ_DEALER, false, "");
  auto proxy = std::make_unique<DemoDirectoryProxy>(manager.GetSocket("Directory")->GetConnection(), manager);

  int answered = 0;
  bool gaveUp = false;
  // Shared by the three requests: a single time-out ends the wait, even if other replies are still
  // due.
  auto onTimeout = [&gaveUp] {
    gaveUp = true;
    return true;
  };
  proxy->GetVersion(
      kClientVersion,
      [&](const std::string& version) {
        // "1.0.0;2" is cut at 5 into game "1.0.0" and resource "2". Without a semicolon, cut is
        // npos: substr(0, npos) gives the whole text as the game version and the resource prints
        // empty.
        const std::size_t cut = version.find(';');
        std::fprintf(out, "GetVersion: game %s, resource %s\n", version.substr(0, cut).c_str(),
                     cut == std::string::npos ? "" : version.substr(cut + 1).c_str());
        if (replies) replies->version = version;
        ++answered;
      },
      onTimeout);
  proxy->GetUniqueNumber(
      0,
      [&](const uint64_t& number) {
        std::fprintf(out, "GetUniqueNumber: %llu\n", static_cast<unsigned long long>(number));
        ++answered;
      },
      onTimeout);
  proxy->GetServerList(
      kClientVersion,
      [&](const ServerList& list) {
        std::fprintf(out, "GetServerList: %d server(s)\n", list.servers_size());
        if (replies) replies->servers = list;
        for (const auto& s : list.servers())
          std::fprintf(out, "  %s at %s, %s, id %d\n", s.name().c_str(), s.address().c_str(), StateName(s.state()),
                       s.serverid());
        ++answered;
      },
      onTimeout);

  // The reply time-out ends the wait at the latest; the wall-clock limit
  // only guards against a clock that does not move.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(manager.ReplyTimeout.load()) +
                     std::chrono::seconds(2);
  // Replies are handled while this thread pumps Run, so plain locals serve as counter and flag
  // without a lock. The short sleep keeps the loop from spinning a core.
  while (answered < 3 && !gaveUp && std::chrono::steady_clock::now() < limit) {
    manager.Run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (answered < 3) std::fprintf(out, "the directory did not answer all three questions\n");

  // The proxy was built on the socket's connection, so it is cleared and destroyed before that
  // connection is closed.
  proxy->Clear();
  proxy.reset();
  manager.Disconnect("Directory");
  return answered == 3 ? 0 : 1;
}
