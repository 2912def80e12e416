/*
 * Serves a directory socket and a game socket through one manager, answering clients from the
 * options and the fixture. A new connection gets a proxy of its own, whose service base classes
 * handle the calls. In front of the proxy sits a handler that records each call and may hold it
 * back for a set delay. Delays and overrides are keyed by service name and method id: a delay is
 * looked up as a call arrives, while an override is installed in the proxies already there and in
 * those that come later. Messages are handled inside Poll, so the owner has to keep calling it.
 */
#include "DevServer.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <utility>

#include "ChatQuonServiceProvider.h"
#include "DirectoryQuonServiceProvider.h"
#include "GameResponder.h"
#include "GameService.h"
#include "ServiceSchema.h"
#include "ProxyBase.h"
#include "ServiceDispatcher.h"
#include "ZeroMQQuonServerSideSocket.h"

namespace {
// Bind registers the sockets under these names and OnPeer compares against them to choose the kind
// of proxy.
constexpr const char* kDirectorySocket = "DevDirectory";
constexpr const char* kGameSocket = "DevGame";
}  // namespace

// One per client on the directory socket.
class DevServer::DirectoryProxy : public ProxyBase, public DirectoryQuonServiceProvider {
public:
  DirectoryProxy(DevServer& server, Connection* connection)
      : ProxyBase(connection, server.m_manager), m_server(server) {
    DirectoryQuonServiceProvider::Init();
  }
  // The proxy stays in the server's list after its client has left, so a delayed call that still
  // points to it finds it alive.
  void OnDisconnected() override {}

  // The game server comes first; the resource and announcement entries follow only when their URLs
  // are set, so the list holds one to three entries. The argument is ignored.
  ServerList GetServerList(const std::string&) override {
    ServerList list;
    ServerList::ServerInfo* self = list.add_servers();
    self->set_name(m_server.m_options.world.serverName);
    // This is the endpoint the socket reported after binding, so a port picked by the system
    // appears with its real number.
    self->set_address(m_server.m_gameEndpoint);
    self->set_state(m_server.m_options.world.serverState);
    self->set_serverid(m_server.m_options.world.serverId);
    if (!m_server.m_options.world.resourceUrl.empty()) {
      ServerList::ServerInfo* resource = list.add_servers();
      resource->set_name("Resource");
      resource->set_address(m_server.m_options.world.resourceUrl);
      resource->set_state(SS_FINE);
      resource->set_serverid(0);
    }
    if (!m_server.m_options.world.announcementUrl.empty()) {
      ServerList::ServerInfo* notice = list.add_servers();
      notice->set_name("Announcement");
      notice->set_address(m_server.m_options.world.announcementUrl);
      notice->set_state(SS_FINE);
      notice->set_serverid(0);
    }
    return list;
  }
  // The counter is shared by all directory clients and returns its value before stepping: starting
  // at 100, the first two calls get 100 and 101, whoever makes them.
  uint64_t GetUniqueNumber(const int32_t&) override { return m_server.m_nextUniqueNumber++; }
  std::string GetVersion(const std::string&) override { return m_server.m_options.world.version; }
  void SendMessage(const std::string& msg) override {
    AppendRecord(m_server.m_reports, msg, m_server.m_options.limits);
  }

private:
  DevServer& m_server;
};

// One per client on the game socket.
class DevServer::GameProxy : public ProxyBase, public LoginService, public GameService, public ChatQuonServiceProvider {
public:
  GameProxy(DevServer& server, Connection* connection)
      : ProxyBase(connection, server.m_manager),
        LoginService(server.m_accounts),
        GameService(server.m_fixture, server.m_options.limits),
        m_server(server) {
    // Each service base has an Init of its own, so the calls must be qualified.
    LoginService::Init();
    GameService::Init();
    ChatQuonServiceProvider::Init();
  }
  void OnDisconnected() override {}

  // A world line goes to every client, the speaker included.
  void Speak(const std::string& str) override {
    // Integer division drops the remainder: a clock value of 2500000000 gives 2.
    const int64_t now = m_server.m_manager.Now() / 1000000000;
    for (auto& peer : m_server.m_gameProxies) peer->Broadcast(now, m_server.m_options.world.chatSender, str);
  }
  // A personal or spouse line to a fixture friend goes to every client
  // (the speaker sees it come back, as from the real server); a line to a
  // player the world does not know is dropped. The text goes as it came.
  void SendByUserName(const std::string& userName, const std::string& str) override {
    // Returns at the first match, so a line is relayed once even if two friends share a name.
    for (const DataContract::UserInfo& f : m_server.m_fixture.friends)
      if (f.heroinfo().name() == userName) return Relay(userName, str);
  }
  void SendByUUID(const uint64_t& id, const std::string& str) override {
    // The id is turned into the friend's name, so clients receive the same kind of line as from
    // SendByUserName.
    for (const DataContract::UserInfo& f : m_server.m_fixture.friends)
      if (f.heroinfo().id() == id) return Relay(f.heroinfo().name(), str);
  }

private:
  // The sender is the fixture user's name, whichever client spoke, because all game clients share
  // that one user.
  void Relay(const std::string& to, const std::string& str) {
    const int64_t now = m_server.m_manager.Now() / 1000000000;
    const std::string& from = m_server.m_fixture.user.heroinfo().name();
    for (auto& peer : m_server.m_gameProxies) peer->SpeakFrom(now, from, to, str);
  }

  DevServer& m_server;
};

DevServer::DevServer() : DevServer(Options()) {}

// The initialisers after the first read m_options, since the parameter has been moved from. This
// relies on the class declaring m_options ahead of those members, because declaration order
// decides initialisation order.
DevServer::DevServer(Options options)
    : m_options(std::move(options)),
      m_manager(m_options.clock),
      m_accounts(m_options.limits),
      m_nextUniqueNumber(m_options.world.firstUniqueNumber) {
  for (const auto& session : m_options.world.channelSessions)
    m_accounts.AddChannelSession(session.first, session.second);
  for (const std::string& login : m_options.world.withoutCharacter) m_accounts.MarkWithoutCharacter(login);
  // The manager's settings and the peer callback are in place before either socket is bound, so no
  // client can connect ahead of them.
  m_manager.ScrambleKey = m_options.scrambleKey;
  m_manager.MaxFrameSize = m_options.limits.maxFrameBytes;
  m_manager.OnPeerConnected(
      [this](const std::string& socketName, Connection* connection) { OnPeer(socketName, connection); });
  m_directoryEndpoint = Bind(kDirectorySocket, m_options.directoryPort, "");
  m_gameEndpoint = Bind(kGameSocket, m_options.gamePort, "Simple");
}

// The proxies go first, while the sockets that own their connections still
// exist.
DevServer::~DevServer() {
  m_directoryProxies.clear();
  m_gameProxies.clear();
}

std::string DevServer::Bind(const char* name, int port, const char* encrypter) {
  // Port 0 becomes "*", with which ZeroMQ lets the system pick a free port. The caller learns the
  // number from the returned endpoint.
  const std::string address = "tcp://" + m_options.host + ":" + (port ? std::to_string(port) : std::string("*"));
  m_manager.Bind(name, address, ZMQ_ROUTER, true, encrypter);
  // The cast is unchecked and relies on Bind having created a server-side socket under this name.
  auto* socket = static_cast<ZeroMQQuonServerSideSocket*>(m_manager.GetSocket(name));
  socket->SetPeerLimit(m_options.limits.maxPeers);
  return socket->GetLastEndpoint();
}

// Creates the proxy that fits the socket and places the recording handler in front of it. A null
// connection or an unknown socket name is ignored.
void DevServer::OnPeer(const std::string& socketName, Connection* connection) {
  if (!connection) return;
  ProxyBase* proxy = nullptr;
  if (socketName == kDirectorySocket) {
    // The list holds pointers, so a proxy keeps its address when the vector grows; the handler
    // below captures that address.
    m_directoryProxies.push_back(std::make_unique<DirectoryProxy>(*this, connection));
    proxy = m_directoryProxies.back().get();
  } else if (socketName == kGameSocket) {
    m_gameProxies.push_back(std::make_unique<GameProxy>(*this, connection));
    proxy = m_gameProxies.back().get();
  }
  if (!proxy) return;
  // The call log sits in front of the proxy's routing; the server owns the
  // proxy and outlives the connection's deliveries (they happen in Poll).
  connection->OnRecieved([this, proxy](MessageQueue& message) {
    ServiceDesc header;
    const bool call = RecordCall(message, header);
    // The header is used only when RecordCall accepted the message. Heartbeats and unreadable
    // messages go straight to the proxy and are never delayed.
    const auto delay = call ? m_delays.find({header.servicename(), header.id()}) : m_delays.end();
    if (delay == m_delays.end()) {
      proxy->OnRecieved(message);
      return;
    }
    // A copy of the frames goes to the proxy later; the server owns the
    // proxy for its whole life, and its timed events die with it.
    auto later = std::make_shared<MessageQueue>();
    // The queue belongs to the caller, and zmq::message_t has no copy constructor, so each frame
    // is rebuilt from its bytes. The shared pointer keeps the callback itself copyable.
    for (const zmq::message_t& frame : message) later->emplace_back(frame.data(), frame.size());
    // The callback shares the counter instead of referring to the map entry, which DelayAnswer may
    // erase while the call waits.
    std::shared_ptr<std::atomic<int>> held = delay->second.held;
    ++*held;
    // Seconds become whole milliseconds by truncation: 0.25 gives 250, and 0.0004 gives 0.
    m_manager.RegisterTimedEvent(
        std::chrono::milliseconds(static_cast<std::int64_t>(delay->second.seconds * 1000)),
        [proxy, later, held] {
          // The count drops before the proxy runs, so code reached by the call no longer sees it
          // as held.
          --*held;
          proxy->OnRecieved(*later);
        },
        "delayed call");
  });
  // Overrides set before this client connected are installed now; ApplyOverride skips those for
  // services this proxy does not offer.
  for (const auto& entry : m_overrides) ApplyOverride(*proxy, entry.first.first, entry.first.second, entry.second);
}

// Returns false for what does not count as a call: no frames, an unreadable header or a heartbeat.
// Otherwise it fills the header and returns true, even when the argument could not be decoded. A
// delayed call is therefore on record before it is answered.
bool DevServer::RecordCall(const MessageQueue& message, ServiceDesc& header) {
  if (message.empty()) return false;
  const zmq::message_t& front = message.front();
  // The parser takes its length as an int, so larger frames are refused before the cast. Partial
  // parsing accepts a header that lacks required fields.
  if (front.size() > static_cast<std::size_t>(INT_MAX) ||
      !header.ParsePartialFromArray(front.data(), static_cast<int>(front.size())))
    return false;
  if (header.servicename() == "HeartBeat") return false;
  Request request;
  request.call = header.servicename() + " " + std::to_string(header.id());
  AppendRecord(m_calls, request.call, m_options.limits);
  const google::protobuf::Descriptor* type = RequestType(header.servicename(), header.id());
  // The argument is decoded only if the request type is known and a second frame exists. If any
  // step fails, arg stays null and the call is still recorded.
  if (type && message.size() > 1 && message[1].size() <= static_cast<std::size_t>(INT_MAX)) {
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
    std::shared_ptr<google::protobuf::Message> arg(prototype ? prototype->New() : nullptr);
    if (arg && arg->ParsePartialFromArray(message[1].data(), static_cast<int>(message[1].size())))
      request.arg = std::move(arg);
  }
  // Must come before the trimming below, where maxRecords - 1 would wrap around for a limit of 0.
  if (m_options.limits.maxRecords == 0) return true;
  // Drops the oldest requests to make room for one more: with a limit of 3 and 3 stored, the last
  // 2 stay and the new one makes 3 again.
  if (m_requests.size() >= m_options.limits.maxRecords)
    m_requests.erase(m_requests.begin(),
                     m_requests.end() - static_cast<std::ptrdiff_t>(m_options.limits.maxRecords - 1));
  m_requests.push_back(std::move(request));
  return true;
}

// Zero or negative seconds remove the delay. Changing an existing one keeps its counter of held
// calls, and calls already waiting keep the time they were registered with.
void DevServer::DelayAnswer(const std::string& service, std::uint32_t methodId, double seconds) {
  if (seconds > 0)
    m_delays[{service, methodId}].seconds = seconds;
  else
    m_delays.erase({service, methodId});
}

// Reads the counter of the current delay entry, so the result is 0 once the delay is removed, even
// while earlier calls still wait.
int DevServer::HeldCalls(const std::string& service, std::uint32_t methodId) const {
  const auto delay = m_delays.find({service, methodId});
  return delay == m_delays.end() ? 0 : delay->second.held->load();
}

// Replaces an earlier responder for the same method. It is offered to both kinds of proxy, as the
// service name alone decides where it takes hold.
void DevServer::OverrideAnswer(const std::string& service, std::uint32_t methodId, Responder responder) {
  m_overrides[{service, methodId}] = responder;
  for (auto& proxy : m_directoryProxies) ApplyOverride(*proxy, service, methodId, responder);
  for (auto& proxy : m_gameProxies) ApplyOverride(*proxy, service, methodId, responder);
}

// The override takes the invoker's place in the service's dispatcher of the
// proxy, which owns it, so the captured proxy outlives it.
void DevServer::ApplyOverride(ProxyBase& proxy, const std::string& service, std::uint32_t methodId,
                              const Responder& responder) {
  ServiceDispatcher* dispatcher = proxy.GetService(service);
  if (!dispatcher) return;
  dispatcher->RegisterFunction(methodId, [&proxy, responder](ServiceDesc& request, MessageQueue& frames) {
    // The bytes are copied with their length, so zero bytes inside the body survive. A call
    // without frames gives the responder an empty body.
    const std::string body = frames.empty()
                                 ? std::string()
                                 : std::string(static_cast<const char*>(frames.front().data()), frames.front().size());
    const std::vector<std::string> answer = responder(request, body);
    // An empty answer sends nothing, which leaves the client without a reply. Otherwise the frames
    // go out just as the responder made them.
    if (answer.empty()) return;
    MessageQueue out;
    for (const std::string& frame : answer) out.emplace_back(frame.data(), frame.size());
    proxy.Send(out);
  });
}

void DevServer::Poll() { m_manager.Run(); }

// Counts the clients that have connected so far, including those that have left, since a
// disconnect removes no proxy.
std::size_t DevServer::DirectoryPeers() const { return m_directoryProxies.size(); }
std::size_t DevServer::GamePeers() const { return m_gameProxies.size(); }

// The index follows the order of connection, and one past the end gives null. The server keeps
// ownership of the returned peer.
GameService* DevServer::GamePeer(std::size_t index) {
  return index < m_gameProxies.size() ? m_gameProxies[index].get() : nullptr;
}

// Goes to the game clients known at this moment; nothing is kept for those that connect later. The
// time is sent as given, unlike in Speak, which takes it from the clock.
void DevServer::PushChatLine(std::int64_t time, const std::string& from, const std::string& text) {
  for (auto& peer : m_gameProxies) peer->Broadcast(time, from, text);
}

void DevServer::PushChatHistory(const DataContract::ChatHistory& history) {
  for (auto& peer : m_gameProxies) peer->BatchBroadcast(history);
}

// The recipient is not checked against the fixture's friends, as it is for a line sent by a
// client.
void DevServer::PushPrivateLine(std::int64_t time, const std::string& from, const std::string& to,
                                const std::string& text) {
  for (auto& peer : m_gameProxies) peer->SpeakFrom(time, from, to, text);
}

void DevServer::PushUpdateValue(std::uint32_t tag) {
  for (auto& peer : m_gameProxies) peer->UpdateValue(tag);
}

void DevServer::PushKickOff(std::uint32_t reason) {
  for (auto& peer : m_gameProxies) peer->NotifyKickOff(reason);
}

void DevServer::PushGame(const std::string& method, const google::protobuf::Message& wrapper) {
  for (auto& peer : m_gameProxies) peer->PushWrapper(method, wrapper);
}
