// The router of one service's messages on one proxy: pushes (on a server
// skeleton, request invokers) by method number, replies by packet id to the
// one-shot callbacks of the calls still waiting, and the reply time-outs of
// those calls, which the manager fires with its timed events and clears
// with the service's timer name. Owned by a ProxyBase; used only on the
// thread that calls NetworkManager::Run.
//
// A reply time-out outlives nothing: once the dispatcher is destroyed its
// pending time-outs go with it, and once its call has ended (answered,
// failed, given up, replaced or cleared) it does nothing.
//
// A call ends exactly once: answered, given up by its time-out, failed (its
// reply came but could not be read, named another method, or carried an
// error in its header), or cleared.
// A handler or callback that raises is logged (NetworkManager::ReportFault)
// and counts as having run; the exception goes no further.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common.pb.h"
#include "MessageQueue.h"

class NetworkManager;
struct ReplyTimeoutQueue;

class ServiceDispatcher {
public:
  // header: the parsed header, whose frame has been removed; frames: what
  // follows it, the body at the front.
  using Handler = std::function<void(ServiceDesc& header, MessageQueue& frames)>;
  using TimeoutPredicate = std::function<bool()>;

  // manager: the one whose packet ids, hooks, settings and timed events the
  // dispatcher uses; it must outlive the dispatcher.
  explicit ServiceDispatcher(const std::string& name);
  ServiceDispatcher(const std::string& name, NetworkManager& manager);
  ~ServiceDispatcher();

  ServiceDispatcher(const ServiceDispatcher&) = delete;
  ServiceDispatcher& operator=(const ServiceDispatcher&) = delete;

  const std::string& GetName() const { return m_name; }
  std::size_t GetCallbackCount() const { return m_callbacks.size(); }
  NetworkManager& GetManager() const { return m_manager; }

  // Replaces the push handler of the method number.
  void RegisterFunction(std::uint32_t id, const Handler& handler);
  // Replaces the waiting callback of the packet id; a reply of any method
  // of this service reaches it.
  void RegisterCallback(std::uint32_t packetId, Handler callback);
  // The same, for a call of the method number: a reply under the packet id
  // that names another method fails the call instead.
  void RegisterCallback(std::uint32_t packetId, std::uint32_t methodId, Handler callback);
  // Arms the reply time-out of the packet id, ReplyTimeout ms from now.
  // An empty predicate gives the call up when it expires; a set one is asked
  // then, and keeps the call waiting (with no further time-out) by
  // returning false. Register the callback first: the waiting call keeps
  // the predicate for FailCall and its time-out (a second one replaces
  // it), and the time-out ends with the call. One armed while no call
  // waits under the id gives up whatever call waits there when it expires.
  void RegisterTimeout(std::uint32_t packetId, TimeoutPredicate predicate);

  // Routes one message of this service. A header with a non-zero error goes
  // to the network-error hook, and the call waiting under its packet id (if
  // any) ends there: removed, its time-out predicate run after the hook,
  // no service-unavailable report. Always returns true.
  bool Dispatch(ServiceDesc& header, MessageQueue& frames);
  // Claims and Dispatch with one lookup: when the dispatcher claims the
  // message, takes its header frame off, routes the rest and returns true;
  // otherwise touches nothing and returns false.
  bool DispatchClaimed(ServiceDesc& header, MessageQueue& message);

  // Whether a call waits under the packet id.
  bool IsWaiting(std::uint32_t packetId) const { return m_callbacks.count(packetId) != 0; }
  // Whether the message is one this dispatcher routes somewhere: a push
  // with a handler, or a reply that a call waits for.
  bool Claims(const ServiceDesc& header) const;
  // Ends the call waiting under the packet id as failed: its reply came
  // but cannot be used, so it cannot go on waiting. Its time-out predicate
  // runs (what it returns changes nothing), the call is removed and the
  // service-unavailable hook is raised with this service's name, as for a
  // call given up by its time-out. Nothing happens when no call waits.
  void FailCall(std::uint32_t packetId);

  // Drops every waiting callback and every timed event filed under this
  // service's name (its reply time-outs with them). Push handlers stay.
  void Clear();

private:
  friend class NetworkManager;  // fires the reply time-outs

  struct Waiting {
    Handler callback;
    std::uint64_t serial;  // tells a re-registered packet id from the one that ran
    bool anyMethod = true;
    std::uint32_t methodId = 0;  // the method a reply must name, unless anyMethod
    TimeoutPredicate predicate;
    bool answering = false;   // its callback was moved out and is running
    std::uint64_t armed = 0;  // the serial its time-out was armed with; 0: none
  };

  void TimedOut(std::uint32_t packetId, const TimeoutPredicate& predicate);
  // The time-out armed under the packet id with the serial; nothing when
  // the call it was armed for has ended or was armed again.
  void ReplyTimedOut(std::uint32_t packetId, std::uint64_t armed);
  // A header with an error: the call it names ends there.
  void EndWithError(ServiceDesc& header);
  using FunctionTable = std::unordered_map<std::uint32_t, Handler>;
  using CallTable = std::unordered_map<std::uint32_t, Waiting>;
  void RunPush(const Handler& filed, ServiceDesc& header, MessageQueue& frames);
  void Answer(CallTable::iterator waiting, ServiceDesc& header, MessageQueue& frames);
  // Routes a message by what was found for it: the error path for a header
  // with an error, else the push handler `push`, else the waiting call
  // `waiting` (either may be its table's end).
  void Route(ServiceDesc& header, MessageQueue& frames, FunctionTable::iterator push, CallTable::iterator waiting);

  // Files a call under the packet id, replacing the one there, in a spare
  // node when one is kept.
  void File(std::uint32_t packetId, Waiting waiting);
  // Removes the call, its closures destroyed now; its node is kept for the
  // next call while fewer than kSpareCalls are.
  void Forget(CallTable::iterator call);

  // Nodes kept at most: as many calls as a busy moment has in flight, some
  // 30 KB, so a steady stream of calls allocates no node.
  static constexpr std::size_t kSpareCalls = 256;

  FunctionTable m_functions;
  CallTable m_callbacks;
  std::vector<CallTable::node_type> m_spareCalls;
  std::string m_name;
  NetworkManager& m_manager;
  std::uint64_t m_nextSerial = 0;
  // Expires with the dispatcher; time-outs and running handlers check it
  // before touching the dispatcher again.
  std::shared_ptr<int> m_alive;
  // Shared only so the manager can tell it has gone; the manager holds it
  // weakly.
  std::shared_ptr<ReplyTimeoutQueue> m_timeouts;
};
