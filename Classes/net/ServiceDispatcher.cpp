#include "ServiceDispatcher.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

#include "NetworkManager.h"

ServiceDispatcher::ServiceDispatcher(const std::string& name) : ServiceDispatcher(name, NetworkManager::Instance()) {}

ServiceDispatcher::ServiceDispatcher(const std::string& name, NetworkManager& manager)
    : m_name(name),
      m_manager(manager),
      m_alive(std::make_shared<int>(0)),
      m_timeouts(std::make_shared<ReplyTimeoutQueue>()) {
  m_timeouts->owner = this;
}

// The reply time-outs go with the dispatcher (the manager holds them only
// weakly; one being fired right now finds no owner). Those armed without a
// waiting call hold only a weak reference and find the dispatcher gone.
// Nothing is cleared by name here: another proxy may have a dispatcher of
// the same service whose time-outs must stay.
ServiceDispatcher::~ServiceDispatcher() { m_timeouts->owner = nullptr; }

void ServiceDispatcher::RegisterFunction(std::uint32_t id, const Handler& handler) { m_functions[id] = handler; }

void ServiceDispatcher::RegisterCallback(std::uint32_t packetId, Handler callback) {
  File(packetId, Waiting{std::move(callback), m_nextSerial++, true, 0, {}});
}

void ServiceDispatcher::RegisterCallback(std::uint32_t packetId, std::uint32_t methodId, Handler callback) {
  File(packetId, Waiting{std::move(callback), m_nextSerial++, false, methodId, {}});
}

void ServiceDispatcher::File(std::uint32_t packetId, Waiting waiting) {
  auto filed = m_callbacks.find(packetId);
  if (filed != m_callbacks.end()) {
    filed->second = std::move(waiting);
  } else if (m_spareCalls.empty()) {
    m_callbacks.emplace(packetId, std::move(waiting));
  } else {
    CallTable::node_type node = std::move(m_spareCalls.back());
    m_spareCalls.pop_back();
    node.key() = packetId;
    node.mapped() = std::move(waiting);
    m_callbacks.insert(std::move(node));
  }
}

void ServiceDispatcher::Forget(CallTable::iterator call) {
  if (m_spareCalls.size() >= kSpareCalls) {
    m_callbacks.erase(call);
    return;
  }
  CallTable::node_type node = m_callbacks.extract(call);
  node.mapped() = Waiting{};  // the call's closures go now, as with an erase
  m_spareCalls.push_back(std::move(node));
}

void ServiceDispatcher::RegisterTimeout(std::uint32_t packetId, TimeoutPredicate predicate) {
  auto waiting = m_callbacks.find(packetId);
  if (waiting != m_callbacks.end()) {
    // The usual case: the time-out is an entry of the dispatcher's queue
    // naming the call, and the predicate stays with the call.
    waiting->second.predicate = std::move(predicate);
    waiting->second.armed = ++m_nextSerial;
    m_manager.ArmReplyTimeout(m_timeouts, packetId, waiting->second.armed);
    return;
  }
  std::weak_ptr<int> alive = m_alive;
  const std::chrono::duration<std::int64_t, std::milli> delay(m_manager.ReplyTimeout.load());
  m_manager.RegisterTimedEvent(
      delay,
      [this, alive, packetId, predicate = std::move(predicate)] {
        if (alive.expired()) return;
        TimedOut(packetId, predicate);
      },
      m_name);
}

void ServiceDispatcher::TimedOut(std::uint32_t packetId, const TimeoutPredicate& predicate) {
  if (m_callbacks.find(packetId) == m_callbacks.end()) return;
  if (predicate) {
    std::weak_ptr<int> alive = m_alive;
    if (!predicate()) return;
    if (alive.expired()) return;  // the predicate tore the proxy down
  }
  auto ended = m_callbacks.find(packetId);
  if (ended != m_callbacks.end()) Forget(ended);
  m_manager.NotifyServiceUnavaliable(m_name);
}

void ServiceDispatcher::ReplyTimedOut(std::uint32_t packetId, std::uint64_t armed) {
  auto waiting = m_callbacks.find(packetId);
  if (waiting == m_callbacks.end() || waiting->second.armed != armed) return;
  waiting->second.armed = 0;  // fires once
  // A copy: the predicate may replace or clear the call that holds it.
  const TimeoutPredicate predicate = waiting->second.predicate;
  TimedOut(packetId, predicate);
}

void ServiceDispatcher::FailCall(std::uint32_t packetId) {
  auto waiting = m_callbacks.find(packetId);
  if (waiting == m_callbacks.end()) return;
  // Removed before the predicate runs, so nothing the predicate does can
  // find the call again; its armed time-out then finds nothing either.
  const TimeoutPredicate predicate = std::move(waiting->second.predicate);
  Forget(waiting);
  if (predicate) {
    std::weak_ptr<int> alive = m_alive;
    (void)predicate();
    if (alive.expired()) return;  // the predicate tore the proxy down
  }
  m_manager.NotifyServiceUnavaliable(m_name);
}

bool ServiceDispatcher::Claims(const ServiceDesc& header) const {
  return m_functions.count(header.id()) != 0 || m_callbacks.count(header.packetid()) != 0;
}

namespace {

// Runs a handler; what it raises is reported, not passed on. The handler
// may destroy the dispatcher (its proxy torn down) before it raises, so the
// report reads the dispatcher's name only while alive says it stands.
void RunReported(const ServiceDispatcher::Handler& handler, ServiceDesc& header, MessageQueue& frames, const char* role,
                 NetworkManager& manager, const std::weak_ptr<int>& alive, const std::string& name) {
  std::string reason;
  try {
    handler(header, frames);
    return;
  } catch (const std::exception& e) {
    reason = std::string("raised: ") + e.what();
  } catch (...) {
    reason = "raised an exception of unknown type";
  }
  const std::string service = alive.expired() ? std::string("a removed service") : name;
  const std::string text = service + ": the " + role + " of method " + std::to_string(header.id()) + ", packet " +
                           std::to_string(header.packetid()) + " " + reason;
  manager.ReportFault(text.c_str());
}

}  // namespace

void ServiceDispatcher::EndWithError(ServiceDesc& header) {
  // The reply of a waiting call carries its failure in the header: the
  // call ends now, not at its time-out (which would then report the
  // service as unavailable on top of the error). Its handler does not
  // run; its time-out predicate does, as for any failed call, after the
  // network-error hook has had the code.
  auto waiting = m_callbacks.find(header.packetid());
  TimeoutPredicate predicate;
  if (header.packetid() != 0 && waiting != m_callbacks.end()) {
    predicate = std::move(waiting->second.predicate);
    Forget(waiting);
  }
  std::weak_ptr<int> alive = m_alive;
  m_manager.NotifyNetworkError(header.error());
  if (predicate && !alive.expired()) (void)predicate();
}

// Push handlers run as copies: one that clears or replaces its own entry
// (or the whole dispatcher) does not destroy the function that is running.
void ServiceDispatcher::RunPush(const Handler& filed, ServiceDesc& header, MessageQueue& frames) {
  const Handler handler = filed;
  const std::weak_ptr<int> alive = m_alive;
  RunReported(handler, header, frames, "handler", m_manager, alive, m_name);
}

void ServiceDispatcher::Answer(CallTable::iterator waiting, ServiceDesc& header, MessageQueue& frames) {
  const std::uint32_t packetId = header.packetid();
  if (!waiting->second.anyMethod && waiting->second.methodId != header.id()) {
    FailCall(packetId);  // the answer of some other call
    return;
  }
  // A second reply that arrives while the first one's handler runs (from
  // a nested Run) is dropped: the call is being answered, and ends once.
  if (waiting->second.answering) return;
  // The callback is moved out to run, not copied: the entry that stays is
  // erased after it runs unless the handler filed a new call under the id.
  Handler callback = std::move(waiting->second.callback);
  waiting->second.answering = true;
  const std::uint64_t serial = waiting->second.serial;
  std::weak_ptr<int> alive = m_alive;
  // The entry stays while the callback runs, so the received hook raised
  // inside it still counts this call as waiting.
  RunReported(callback, header, frames, "reply handler", m_manager, alive, m_name);
  if (alive.expired()) return;
  auto after = m_callbacks.find(packetId);
  if (after != m_callbacks.end() && after->second.serial == serial) Forget(after);
}

void ServiceDispatcher::Route(ServiceDesc& header, MessageQueue& frames, FunctionTable::iterator push,
                              CallTable::iterator waiting) {
  if (header.has_error() && header.error() != 0) {
    EndWithError(header);
  } else if (push != m_functions.end()) {
    RunPush(push->second, header, frames);
  } else if (waiting != m_callbacks.end()) {
    Answer(waiting, header, frames);
  }
}

bool ServiceDispatcher::Dispatch(ServiceDesc& header, MessageQueue& frames) {
  auto push = m_functions.find(header.id());
  Route(header, frames, push, push == m_functions.end() ? m_callbacks.find(header.packetid()) : m_callbacks.end());
  return true;
}

bool ServiceDispatcher::DispatchClaimed(ServiceDesc& header, MessageQueue& message) {
  auto push = m_functions.find(header.id());
  auto waiting = push == m_functions.end() ? m_callbacks.find(header.packetid()) : m_callbacks.end();
  if (push == m_functions.end() && waiting == m_callbacks.end()) return false;
  message.pop_front();
  Route(header, message, push, waiting);
  return true;
}

void ServiceDispatcher::Clear() {
  m_callbacks.clear();
  m_manager.ClearTimedEvent(m_name);
}
