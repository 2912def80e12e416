#include "ServiceDispatcher.h"

#include <chrono>
#include <utility>

#include "NetworkManager.h"

ServiceDispatcher::ServiceDispatcher(const std::string& name)
    : ServiceDispatcher(name, NetworkManager::Instance()) {}

ServiceDispatcher::ServiceDispatcher(const std::string& name, NetworkManager& manager)
    : m_name(name), m_manager(manager), m_alive(std::make_shared<int>(0)) {}

// The time-outs still queued under the name hold only a weak reference and
// find the dispatcher gone. They are not cleared by name here: another proxy
// may have a dispatcher of the same service whose time-outs must stay.
ServiceDispatcher::~ServiceDispatcher() = default;

void ServiceDispatcher::RegisterFunction(std::uint32_t id, const Handler& handler) { m_functions[id] = handler; }

void ServiceDispatcher::RegisterCallback(std::uint32_t packetId, const Handler& callback) {
    m_callbacks[packetId] = Waiting{callback, m_nextSerial++};
}

void ServiceDispatcher::RegisterTimeout(std::uint32_t packetId, TimeoutPredicate predicate) {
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
    m_callbacks.erase(packetId);
    m_manager.NotifyServiceUnavaliable(m_name);
}

bool ServiceDispatcher::Dispatch(ServiceDesc& header, MessageQueue& frames) {
    if (header.has_error() && header.error() != 0) {
        m_manager.NotifyNetworkError(header.error());
        return true;
    }
    // Handlers run as copies: one that clears or replaces its own entry (or
    // the whole dispatcher) does not destroy the function that is running.
    auto push = m_functions.find(header.id());
    if (push != m_functions.end()) {
        Handler handler = push->second;
        handler(header, frames);
        return true;
    }
    auto waiting = m_callbacks.find(header.packetid());
    if (waiting == m_callbacks.end()) return true;
    Handler callback = waiting->second.callback;
    const std::uint64_t serial = waiting->second.serial;
    const std::uint32_t packetId = header.packetid();
    std::weak_ptr<int> alive = m_alive;
    // The entry stays while the callback runs, so the received hook raised
    // inside it still counts this call as waiting.
    callback(header, frames);
    if (alive.expired()) return true;
    auto after = m_callbacks.find(packetId);
    if (after != m_callbacks.end() && after->second.serial == serial) m_callbacks.erase(after);
    return true;
}

void ServiceDispatcher::Clear() {
    m_callbacks.clear();
    m_manager.ClearTimedEvent(m_name);
}
