// The loopback server that tests and the desktop host talk to. It binds two
// server-side (ROUTER) sockets on 127.0.0.1 in a NetworkManager of its own:
// the directory socket, unscrambled, whose peers get a proxy with the
// Directory provider; and the game socket, scrambled ("Simple", with the
// same key setting as the client), whose peers get a proxy with the Login,
// Game and Chat providers, as the client's game-server proxy has them. The server list it hands out points back at that
// game socket. Everything answers from a small fixture world (DevWorld), except the methods a test overrides
// (OverrideAnswer). What clients send is kept within ServerLimits.
//
// One thread: whoever calls Poll (a test between its own client pumps, or
// DevServerThread's thread). The server owns its manager, sockets and
// proxies; nothing is shared with the client's manager.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "DataContract1.pb.h"
#include "FixtureWorld.h"
#include "LoginService.h"
#include "NetworkManager.h"
#include "ServerLimits.h"
#include "SimpleEncrypter.h"

class GameService;
class ProxyBase;
namespace google {
namespace protobuf {
class Message;
}
}  // namespace google

// What the loopback server answers with.
struct DevWorld {
  // GetVersion's reply: game version, ";", resource version.
  std::string version = "1.0.0;1";
  // GetUniqueNumber hands out this number, then the next ones.
  std::uint64_t firstUniqueNumber = 100000001;
  // The one game server of the list: the game socket itself.
  std::string serverName = "Loopback";
  std::int32_t serverId = 1;
  ServerStatus serverState = SS_RECOMMEND;
  // The server list's "Announcement" entry (the announcement page's
  // address); empty, the list has no such entry.
  std::string announcementUrl;
  // Speaker name of the lines the Chat provider broadcasts.
  std::string chatSender = "Loopback";
  // The server list's "Resource" entry: the base address of the resource
  // update's HTTP server; empty, the list has no such entry.
  std::string resourceUrl;
  // Channel sessions the channel has issued, {user id, session id}: a
  // channel login (Login 2126) is accepted only with one of them.
  std::vector<std::pair<std::string, std::string>> channelSessions;
  // Accounts without a character yet, by login name ("channel:<user id>",
  // "device:<n>", "user:<name>"); every other account plays the fixture's
  // hero.
  std::vector<std::string> withoutCharacter;
};

class DevServer {
public:
  struct Options {
    std::string host = "127.0.0.1";
    int directoryPort = 0;  // 0: an ephemeral port
    int gamePort = 0;
    // Must equal the client's NetworkManager::ScrambleKey.
    std::uint8_t scrambleKey = SimpleEncrypter::DefaultKey;
    // The server's wall clock; empty: the system clock. A test hands in
    // the stepped clock its client runs on, so server times and the
    // client's time-outs move together. Read on the polling thread.
    NetworkManager::Clock clock;
    DevWorld world;
    ServerLimits limits;
  };

  // What an overriding answer sends back to one request: the frames after
  // the routing envelope, header first (the request's own header is
  // request.SerializeAsString()); the game socket scrambles the last as
  // usual. No frames: no answer at all, so the caller's time-out runs.
  using Responder = std::function<std::vector<std::string>(const ServiceDesc& request, const std::string& body)>;

  // Binds both sockets; raises zmq::error_t when a port is taken.
  DevServer();
  explicit DevServer(Options options);
  ~DevServer();

  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // One pass of the server's manager: receive, answer, push.
  void Poll();

  // ZeroMQ endpoints, "tcp://127.0.0.1:<port>".
  const std::string& DirectoryEndpoint() const { return m_directoryEndpoint; }
  const std::string& GameEndpoint() const { return m_gameEndpoint; }

  // From now on, requests of the method number on every connection, those
  // already made and those to come, are answered by the responder instead
  // of the provider; a later override of the same method replaces it. The
  // service must be one the server offers: "Directory" on the directory
  // socket, "Login", "Game" or "Chat" on the game socket.
  void OverrideAnswer(const std::string& service, std::uint32_t methodId, Responder responder);

  // The start-up reports received by SendMessage, oldest first; the newest
  // limits.maxRecords, each cut to limits.maxRecordBytes.
  const std::vector<std::string>& Reports() const { return m_reports; }
  // The calls received on both sockets, oldest first, as "<service>
  // <method number>" ("Directory 4000", "Login 2126"), answered or not;
  // heartbeats are left out. The newest limits.maxRecords.
  const std::vector<std::string>& Calls() const { return m_calls; }
  // The same calls with what they carried: the argument record decoded
  // by the service's schema (ServiceSchema.h); null for a method the
  // schema lacks and for a body that did not parse.
  struct Request {
    std::string call;  // as Calls() has it
    std::shared_ptr<const google::protobuf::Message> arg;
  };
  const std::vector<Request>& Requests() const { return m_requests; }
  // From now on requests of the method on every connection reach their
  // provider (or override) that many seconds of the server's clock after
  // they came, in the order they came; 0 again: at once. The call is
  // logged when it comes.
  void DelayAnswer(const std::string& service, std::uint32_t methodId, double seconds);
  // The calls of a delayed method that came and wait for their turn now
  // (0 for a method never delayed). Readable from another thread.
  int HeldCalls(const std::string& service, std::uint32_t methodId) const;

  // The number of client connections seen on each socket.
  std::size_t DirectoryPeers() const;
  std::size_t GamePeers() const;

  NetworkManager& GetManager() { return m_manager; }
  // The accounts the Login provider checks; seed them before clients log in.
  LoginAccounts& GetAccounts() { return m_accounts; }
  // The player the Game provider answers from.
  FixtureWorld& GetFixture() { return m_fixture; }
  // The Game provider of the index-th game-socket peer (in order of
  // arrival), for tests that push; null when there is no such peer.
  GameService* GamePeer(std::size_t index);

  // Pushes on demand, to every client of the game socket, sent at once
  // (the client sees them at its next pump). Chat: a world line (3001),
  // a batch of history lines (3002), a private line (3005); Game: the
  // changed-data mark (1082) and the kick-off (1066).
  void PushChatLine(std::int64_t time, const std::string& from, const std::string& text);
  void PushChatHistory(const DataContract::ChatHistory& history);
  void PushPrivateLine(std::int64_t time, const std::string& from, const std::string& to, const std::string& text);
  void PushUpdateValue(std::uint32_t tag);
  void PushKickOff(std::uint32_t reason = 0);
  // Any Game push by name with its whole argument wrapper (GameResponder::
  // PushWrapper's rule; it throws as that does).
  void PushGame(const std::string& method, const google::protobuf::Message& wrapper);

private:
  class DirectoryProxy;
  class GameProxy;

  std::string Bind(const char* name, int port, const char* encrypter);
  void OnPeer(const std::string& socketName, Connection* connection);
  // The call's header, logged (false for no call, or a heartbeat).
  bool RecordCall(const MessageQueue& message, ServiceDesc& header);
  void ApplyOverride(ProxyBase& proxy, const std::string& service, std::uint32_t methodId, const Responder& responder);

  Options m_options;
  NetworkManager m_manager;
  LoginAccounts m_accounts;
  FixtureWorld m_fixture;
  std::string m_directoryEndpoint;
  std::string m_gameEndpoint;
  std::uint64_t m_nextUniqueNumber;
  std::vector<std::string> m_reports;
  std::vector<std::string> m_calls;
  std::vector<Request> m_requests;
  struct Delay {
    double seconds = 0;
    // Shared with the timed events of the calls held back.
    std::shared_ptr<std::atomic<int>> held = std::make_shared<std::atomic<int>>(0);
  };
  // Set before the clients come (DelayAnswer is not for another thread).
  std::map<std::pair<std::string, std::uint32_t>, Delay> m_delays;
  std::vector<std::unique_ptr<DirectoryProxy>> m_directoryProxies;
  std::vector<std::unique_ptr<GameProxy>> m_gameProxies;
  std::map<std::pair<std::string, std::uint32_t>, Responder> m_overrides;
};
