#include "NetworkManager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <utility>

#include "ServiceDispatcher.h"
#include "ZeroMQQuonClientSideSocket.h"
#include "ZeroMQQuonServerSideSocket.h"

namespace {

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// now + amount * unit without signed overflow: far-off delays saturate.
std::int64_t DueAfter(std::int64_t now, std::int64_t amount, std::int64_t unit) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (amount > 0 && amount > (kMax - std::max<std::int64_t>(now, 0)) / unit) {
    return kMax;
  }
  if (amount < 0 && amount < (kMin - std::min<std::int64_t>(now, 0)) / unit) {
    return kMin;
  }
  return now + amount * unit;
}

// Orders the heap so that the earliest due time is at the front.
bool LaterFirst(const NetworkManager::TimedEvent& a, const NetworkManager::TimedEvent& b) { return a.due > b.due; }

// The same for reply time-outs; equal due times go in filing order.
bool Earlier(const ReplyTimeoutQueue::Entry& a, const ReplyTimeoutQueue::Entry& b) {
  return a.due != b.due ? a.due < b.due : a.order < b.order;
}
bool ReplyLaterFirst(const ReplyTimeoutQueue::Entry& a, const ReplyTimeoutQueue::Entry& b) { return Earlier(b, a); }

// Raises a hook from a copy of its slot: a hook that registers its successor
// while it runs would otherwise destroy the function that is running.
template <class Hook, class... Args>
void Raise(const Hook& slot, const Args&... args) {
  if (!slot) {
    return;
  }
  Hook running = slot;
  running(args...);
}

}  // namespace

NetworkManager& NetworkManager::Instance() {
  static NetworkManager manager;
  return manager;
}

NetworkManager::NetworkManager(Clock clock) : m_clock(std::move(clock)), m_context(1) {
  if (!m_clock) {
    m_clock = SystemNow;
  }
}

// Sockets close with linger 0 before the context terminates, so terminating
// never waits for unsent messages.
NetworkManager::~NetworkManager() {
  m_connections.clear();
  m_context.close();
}

void NetworkManager::SetClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(SystemNow); }

std::int64_t NetworkManager::Now() const { return m_clock(); }

MessageQueue NetworkManager::TakeSpareMessage() { return std::move(m_spareMessage); }

void NetworkManager::KeepSpareMessage(MessageQueue&& message) {
  message.clear();
  if (m_spareMessage.capacity() == 0) {
    m_spareMessage = std::move(message);
  }
}

std::unique_ptr<ZeroMQQuonSocket> NetworkManager::MakeSocket(const std::string& name, int socketType, bool serverSide,
                                                             const std::string& encrypterName) {
  if (serverSide) {
    return std::make_unique<ZeroMQQuonServerSideSocket>(*this, name, socketType, encrypterName);
  }
  return std::make_unique<ZeroMQQuonClientSideSocket>(*this, name, socketType, encrypterName);
}

void NetworkManager::Connect(const std::string& name, const std::string& address, int socketType, bool serverSide,
                             const std::string& encrypterName) {
  Disconnect(name);
  std::unique_ptr<ZeroMQQuonSocket> socket = MakeSocket(name, socketType, serverSide, encrypterName);
  socket->Connect(address);
  NotifyConnected(name, socket->GetConnection());
  Record(name, address, socketType, serverSide, encrypterName, std::move(socket), true);
}

void NetworkManager::Bind(const std::string& name, const std::string& address, int socketType, bool serverSide,
                          const std::string& encrypterName) {
  Disconnect(name);
  std::unique_ptr<ZeroMQQuonSocket> socket = MakeSocket(name, socketType, serverSide, encrypterName);
  socket->Bind(address);
  Record(name, address, socketType, serverSide, encrypterName, std::move(socket), false);
}

void NetworkManager::Record(const std::string& name, const std::string& address, int socketType, bool serverSide,
                            const std::string& encrypterName, std::unique_ptr<ZeroMQQuonSocket> socket,
                            bool connected) {
  ConnectionInfo info;
  info.name = name;
  info.address = address;
  info.socketType = socketType;
  info.serverSide = serverSide;
  info.encrypterName = encrypterName;
  info.socket = std::move(socket);
  info.connected = connected;
  m_connections[name] = std::move(info);
}

void NetworkManager::Disconnect(const std::string& name) {
  auto found = m_connections.find(name);
  if (found == m_connections.end()) {
    return;
  }
  // Erase first, then destroy: the record is gone before any socket
  // teardown runs.
  std::unique_ptr<ZeroMQQuonSocket> socket = std::move(found->second.socket);
  m_connections.erase(found);
  socket.reset();
}

void NetworkManager::Pause() {
  for (auto& entry : m_connections) {
    entry.second.socket.reset();
  }
}

void NetworkManager::Resume() {
  // The hooks may make or drop connections, so walk a list of names.
  std::vector<std::string> names;
  names.reserve(m_connections.size());
  for (const auto& entry : m_connections) {
    names.push_back(entry.first);
  }
  for (const std::string& name : names) {
    auto found = m_connections.find(name);
    if (found == m_connections.end() || found->second.socket) {
      continue;  // gone, or not paused
    }
    const ConnectionInfo& info = found->second;
    std::unique_ptr<ZeroMQQuonSocket> socket =
        MakeSocket(info.name, info.socketType, info.serverSide, info.encrypterName);
    const bool connected = info.connected;
    if (connected) {
      socket->Connect(info.address);
    } else {
      socket->Bind(info.address);
    }
    Connection* connection = socket->GetConnection();
    found->second.socket = std::move(socket);
    if (connected) {
      NotifyConnected(name, connection);
    }
    Raise(m_resume, name);
  }
}

void NetworkManager::Run() {
  for (auto& entry : m_connections) {
    if (entry.second.socket) {
      entry.second.socket->Dispatch();
    }
  }
  FireTimedEvents();
  RunEndTickCallbacks();
}

std::uint32_t NetworkManager::GetNextPacketId() {
  const std::uint32_t id = m_nextPacketId++;
  if (m_nextPacketId == 0) {
    m_nextPacketId = 1;
  }
  return id;
}

std::unique_ptr<IEncrypter> NetworkManager::GetEncrypter(const std::string& name) const {
  if (name == "Simple") {
    return std::make_unique<SimpleEncrypter>(ScrambleKey);
  }
  return nullptr;
}

ZeroMQQuonSocket* NetworkManager::GetSocket(const std::string& name) const {
  auto found = m_connections.find(name);
  return found == m_connections.end() ? nullptr : found->second.socket.get();
}

void NetworkManager::Log(const char* text) { Raise(m_logger, text); }

void NetworkManager::ReportFault(const char* text) {
  if (m_logger) {
    Raise(m_logger, text);
  } else {
    std::fprintf(stderr, "%s\n", text);
  }
}

void NetworkManager::NotifyConnected(const std::string& name, Connection* connection) {
  Raise(m_peerConnected, name, connection);
}

void NetworkManager::NotifyDisconnected(Connection* connection) { Raise(m_peerDisconnected, connection); }

void NetworkManager::NotifyServiceUnavaliable(const std::string& service) { Raise(m_serviceUnavailable, service); }

void NetworkManager::NotifySend(bool expectsReply, const char* service, const char* method) {
  Raise(m_send, expectsReply, service, method);
}

void NetworkManager::NotifyRecieved(bool isReply, const char* service, const char* method) {
  Raise(m_recieved, isReply, service, method);
}

void NetworkManager::NotifyNetworkError(unsigned code) { Raise(m_networkError, code); }

void NetworkManager::OnPeerConnected(const PeerConnectedHook& hook) { m_peerConnected = hook; }
void NetworkManager::OnPeerDisconnected(const PeerDisconnectedHook& hook) { m_peerDisconnected = hook; }
void NetworkManager::OnServiceUnavailable(const ServiceUnavailableHook& hook) { m_serviceUnavailable = hook; }
void NetworkManager::RegisterLogger(const LoggerHook& hook) { m_logger = hook; }
void NetworkManager::RegisterSendCallback(const SendHook& hook) { m_send = hook; }
void NetworkManager::RegisterRecievedCallback(const RecievedHook& hook) { m_recieved = hook; }
void NetworkManager::RegisterResumeCallback(const ResumeHook& hook) { m_resume = hook; }
void NetworkManager::RegisterNetworkErrorCallback(const NetworkErrorHook& hook) { m_networkError = hook; }

void NetworkManager::RegisterEndTickCallback(const std::function<void()>& callback) {
  m_endTickCallbacks.push_back(callback);
}

void NetworkManager::RunEndTickCallbacks() {
  if (m_endTickCallbacks.empty()) {
    return;
  }
  // Callbacks registered while these run wait for the next pass.
  std::vector<std::function<void()>> pass;
  pass.swap(m_endTickCallbacks);
  for (std::size_t i = 0; i < pass.size(); ++i) {
    try {
      pass[i]();
    } catch (...) {
      // Those not yet run stay for the next pass, ahead of newer ones.
      m_endTickCallbacks.insert(m_endTickCallbacks.begin(), std::make_move_iterator(pass.begin() + i + 1),
                                std::make_move_iterator(pass.end()));
      throw;
    }
  }
}

// The callback is filed, not copied: each call arms one, and a copy would
// copy everything its closure holds.
void NetworkManager::RegisterTimedEvent(std::chrono::duration<std::int64_t, std::milli> delay,
                                        std::function<void()> callback, const std::string& name) {
  RegisterTimedEvent(DueAfter(Now(), delay.count(), 1000000), std::move(callback), name);
}

void NetworkManager::RegisterTimedEvent(std::chrono::duration<std::int64_t> delay, std::function<void()> callback,
                                        const std::string& name) {
  RegisterTimedEvent(DueAfter(Now(), delay.count(), 1000000000), std::move(callback), name);
}

void NetworkManager::RegisterTimedEvent(std::int64_t due, std::function<void()> callback, const std::string& name) {
  std::vector<TimedEvent>& heap = m_timedEvents[name];
  heap.push_back(TimedEvent{due, std::move(callback)});
  std::push_heap(heap.begin(), heap.end(), LaterFirst);
}

void NetworkManager::ClearTimedEvent(const std::string& name) {
  for (const FiledQueue& filed : m_replyTimeouts) {
    if (!filed.alive.expired() && filed.queue->owner && filed.queue->owner->GetName() == name) {
      filed.queue->heap.clear();
    }
  }
  // Swap out first: destroying a callback may run code that touches timers.
  auto found = m_timedEvents.find(name);
  if (found == m_timedEvents.end()) {
    return;
  }
  std::vector<TimedEvent> dropped;
  dropped.swap(found->second);
}

void NetworkManager::ClearAllTimedEvent() {
  for (const FiledQueue& filed : m_replyTimeouts) {
    if (!filed.alive.expired()) {
      filed.queue->heap.clear();
    }
  }
  std::unordered_map<std::string, std::vector<TimedEvent>> dropped;
  dropped.swap(m_timedEvents);
}

void NetworkManager::ArmReplyTimeout(const std::shared_ptr<ReplyTimeoutQueue>& queue, std::uint32_t packetId,
                                     std::uint64_t serial) {
  const std::int64_t due = DueAfter(Now(), std::int64_t{ReplyTimeout.load()}, 1000000);
  if (!queue->filed) {
    m_replyTimeouts.erase(std::remove_if(m_replyTimeouts.begin(), m_replyTimeouts.end(),
                                         [](const FiledQueue& filed) { return filed.alive.expired(); }),
                          m_replyTimeouts.end());
    m_replyTimeouts.push_back(FiledQueue{queue, queue.get()});
    queue->filed = true;
  }
  queue->heap.push_back(ReplyTimeoutQueue::Entry{due, m_replyTimeoutOrder++, serial, packetId});
  std::push_heap(queue->heap.begin(), queue->heap.end(), ReplyLaterFirst);
}

bool NetworkManager::AnyReplyTimeout(bool dueOnly, std::int64_t now) {
  return std::any_of(m_replyTimeouts.begin(), m_replyTimeouts.end(), [dueOnly, now](const FiledQueue& filed) {
    return !filed.alive.expired() && !filed.queue->heap.empty() && (!dueOnly || filed.queue->heap.front().due < now);
  });
}

// A time-out runs the call's predicate and the service-unavailable hook,
// which may arm, clear or destroy any dispatcher: each event starts a new
// search for the earliest entry and keeps only the queue it fires from.
void NetworkManager::FireReplyTimeouts() {
  for (;;) {
    ReplyTimeoutQueue* next = nullptr;
    std::weak_ptr<ReplyTimeoutQueue> nextAlive;
    for (const FiledQueue& filed : m_replyTimeouts) {
      if (filed.alive.expired() || filed.queue->heap.empty()) {
        continue;
      }
      if (!next || Earlier(filed.queue->heap.front(), next->heap.front())) {
        next = filed.queue;
        nextAlive = filed.alive;
      }
    }
    if (!next || next->heap.front().due >= Now()) {
      return;
    }
    const std::shared_ptr<ReplyTimeoutQueue> held = nextAlive.lock();
    std::pop_heap(held->heap.begin(), held->heap.end(), ReplyLaterFirst);
    const ReplyTimeoutQueue::Entry entry = held->heap.back();
    held->heap.pop_back();
    if (held->owner) {
      held->owner->ReplyTimedOut(entry.packetId, entry.serial);
    }
  }
}

void NetworkManager::FireTimedEvents() {
  // Most frames nothing is due, and often nothing waits at all: look before
  // reading the clock, then before copying the names.
  const bool anyWaiting =
      std::any_of(m_timedEvents.begin(), m_timedEvents.end(), [](const auto& entry) { return !entry.second.empty(); });
  const bool anyReplyWaiting = AnyReplyTimeout(false, 0);
  if (!anyWaiting && !anyReplyWaiting) {
    return;
  }
  const std::int64_t now = Now();
  const bool anyDue = anyWaiting && std::any_of(m_timedEvents.begin(), m_timedEvents.end(), [now](const auto& entry) {
                        return !entry.second.empty() && entry.second.front().due < now;
                      });
  if (anyDue) {
    FireNamedEvents();
  }
  // After the names' events, which may have armed or cleared some.
  if (anyDue || (anyReplyWaiting && AnyReplyTimeout(true, now))) {
    FireReplyTimeouts();
  }
}

// Callbacks may register under new names (which can rehash the table) or
// clear any name or all of them, so the walk keeps no iterator or reference
// across a callback: it visits a list of the names taken at the start and
// looks each queue up again before every event. Queues made during the walk
// are visited in the next pass.
void NetworkManager::FireNamedEvents() {
  std::vector<std::string> names;
  names.reserve(m_timedEvents.size());
  for (const auto& entry : m_timedEvents) {
    names.push_back(entry.first);
  }
  for (const std::string& name : names) {
    for (;;) {
      auto found = m_timedEvents.find(name);
      if (found == m_timedEvents.end() || found->second.empty()) {
        break;
      }
      std::vector<TimedEvent>& heap = found->second;
      if (heap.front().due >= Now()) {
        break;
      }
      std::pop_heap(heap.begin(), heap.end(), LaterFirst);
      std::function<void()> callback = std::move(heap.back().callback);
      heap.pop_back();
      callback();
    }
  }
}
