// The owner of everything the network framework keeps between frames: the
// ZeroMQ context, the named connections and their sockets, the packet-id
// counter, the hooks through which it reports to the game, the end-of-tick
// callbacks and the timed events. Run is the only pump: called once per
// frame, it does every receive, heartbeat, timed event and end-tick callback
// on the calling thread. Everything here belongs to that one thread except
// the three interval settings, which are atomics because the resource update
// writes ReplyTimeout from its own thread.
//
// Instance() is the process-wide manager; tests build their own. Sockets keep
// a reference to the manager that made them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <zmq.hpp>

#include "Connection.h"
#include "IEncrypter.h"
#include "MessageQueue.h"
#include "SimpleEncrypter.h"
#include "ZeroMQQuonSocket.h"

class ServiceDispatcher;

// The reply time-outs one ServiceDispatcher has armed, kept as plain entries
// instead of a closure each under the service's timer name. The dispatcher
// owns it and forgets it (owner null) when it goes; the manager holds it
// weakly and fires its entries with the timed events. An entry names the
// call it was armed for (packet id and the call's filing serial), so one
// whose call has ended, or was replaced, finds nothing when it fires.
struct ReplyTimeoutQueue {
  struct Entry {
    std::int64_t due;     // wall-clock nanoseconds
    std::uint64_t order;  // the manager's filing count: equal due times fire in filing order
    std::uint64_t serial;
    std::uint32_t packetId;
  };
  ServiceDispatcher* owner = nullptr;
  // A min-heap on (due, order), through std::push_heap with a later-first
  // comparison.
  std::vector<Entry> heap;
  bool filed = false;  // the manager holds it
};

class NetworkManager {
public:
  // The wall clock: nanoseconds since 1970-01-01 00:00 UTC. Timed events,
  // socket deadlines and reply time-outs all read it through Now().
  using Clock = std::function<std::int64_t()>;

  using PeerConnectedHook = std::function<void(const std::string& name, Connection* connection)>;
  using PeerDisconnectedHook = std::function<void(Connection* connection)>;
  using ServiceUnavailableHook = std::function<void(const std::string& service)>;
  using LoggerHook = std::function<void(const char* text)>;
  using SendHook = std::function<void(bool expectsReply, const char* service, const char* method)>;
  using RecievedHook = std::function<void(bool isReply, const char* service, const char* method)>;
  using ResumeHook = std::function<void(const std::string& name)>;
  using NetworkErrorHook = std::function<void(unsigned code)>;

  struct TimedEvent {
    std::int64_t due;  // wall-clock nanoseconds
    std::function<void()> callback;
  };

  // How a named connection is made again by Resume.
  struct ConnectionInfo {
    std::string name;
    std::string address;
    int socketType = ZMQ_DEALER;
    bool serverSide = false;
    std::string encrypterName;
    std::unique_ptr<ZeroMQQuonSocket> socket;  // empty while paused
    bool connected = false;                    // made by Connect, not Bind
  };

  static NetworkManager& Instance();

  // An empty clock means the system clock.
  explicit NetworkManager(Clock clock = {});
  // Replaces the clock (empty: the system clock). Due times and deadlines
  // already armed keep their values and are compared with the new clock's
  // readings, so the game sets it once, at start-up, before it makes a
  // connection or a timer (GameNetwork in Classes/net/engine does).
  void SetClock(Clock clock);
  ~NetworkManager();

  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Settings, whole milliseconds. Deadlines and time-outs armed after a
  // change use the new value; armed ones keep their due times.
  std::atomic<std::int32_t> SilenceLimit{150000};
  std::atomic<std::int32_t> HeartbeatInterval{30000};
  std::atomic<std::uint32_t> ReplyTimeout{10000};
  // Inbound frames above this many bytes are refused by sockets made after
  // a change: ZeroMQ drops the sending peer's link before the frame is
  // read whole. -1, the default, is no limit; the loopback server sets one.
  std::atomic<std::int64_t> MaxFrameSize{-1};
  // The "Simple" scrambler's key; the peer must use the same one.
  std::uint8_t ScrambleKey = SimpleEncrypter::DefaultKey;

  // Makes a connection under the name, replacing (and first closing) any
  // connection of that name, and raises the peer-connected hook at once,
  // before the peer answers and before the name is recorded. A server-side
  // socket passes no Connection to the hook. Raises zmq::error_t for a bad
  // address; nothing is recorded then.
  void Connect(const std::string& name, const std::string& address, int socketType, bool serverSide,
               const std::string& encrypterName);
  // Like Connect, but binds and raises no hook.
  void Bind(const std::string& name, const std::string& address, int socketType, bool serverSide,
            const std::string& encrypterName);
  // Drops the named connection, discarding its unsent messages and
  // destroying its Connection without a hook. Unknown names are ignored.
  void Disconnect(const std::string& name);
  // Closes every socket but keeps the records; Resume makes every paused
  // record again (peer-connected hook for connected ones, then the resume
  // hook).
  void Pause();
  void Resume();

  // The per-frame pump: every socket's Dispatch, then the due timed events,
  // then the end-tick callbacks registered before this step. Must not be
  // called from inside itself. zmq::error_t leaves it uncaught, and so does
  // what a timed event or end-tick callback raises; what a reply or push
  // handler raises is reported (ReportFault) and the pass goes on.
  void Run();

  // 1, 2, 3 ... across all connections; never 0, which marks one-way
  // calls, pushes and heartbeats.
  std::uint32_t GetNextPacketId();

  // A new scrambler for "Simple" (exact spelling), none for anything else.
  std::unique_ptr<IEncrypter> GetEncrypter(const std::string& name) const;

  void Log(const char* text);
  // Whether a logger is registered, so a caller can skip formatting a line.
  bool HasLogger() const { return static_cast<bool>(m_logger); }
  // A fault the framework recovered from (a handler that raised): to the
  // logger, or to stderr when none is registered, so it is never silent.
  void ReportFault(const char* text);

  void NotifyConnected(const std::string& name, Connection* connection);
  void NotifyDisconnected(Connection* connection);
  void NotifyServiceUnavaliable(const std::string& service);
  void NotifySend(bool expectsReply, const char* service, const char* method);
  void NotifyRecieved(bool isReply, const char* service, const char* method);
  void NotifyNetworkError(unsigned code);

  // Each replaces the hook's previous function. A hook runs from a copy, so
  // it may register its own successor while it runs.
  void OnPeerConnected(const PeerConnectedHook& hook);
  void OnPeerDisconnected(const PeerDisconnectedHook& hook);
  void OnServiceUnavailable(const ServiceUnavailableHook& hook);
  void RegisterLogger(const LoggerHook& hook);
  void RegisterSendCallback(const SendHook& hook);
  void RegisterRecievedCallback(const RecievedHook& hook);
  void RegisterResumeCallback(const ResumeHook& hook);
  void RegisterNetworkErrorCallback(const NetworkErrorHook& hook);

  // Runs at the end of the current Run (or the next one when called
  // outside Run or from another end-tick callback), then is discarded.
  void RegisterEndTickCallback(const std::function<void()>& callback);

  // Timed events fire in Run once the clock is strictly past their due
  // time. Any string is a timer name; clearing a name drops all its events.
  // A callback may register or clear any name, its own included.
  void RegisterTimedEvent(std::chrono::duration<std::int64_t, std::milli> delay, std::function<void()> callback,
                          const std::string& name);
  void RegisterTimedEvent(std::chrono::duration<std::int64_t> delay, std::function<void()> callback,
                          const std::string& name);
  // due: wall-clock nanoseconds since 1970.
  void RegisterTimedEvent(std::int64_t due, std::function<void()> callback, const std::string& name);
  // Drop every event of the name, the reply time-outs of the dispatchers of
  // that service name included / every event and reply time-out.
  void ClearTimedEvent(const std::string& name);
  void ClearAllTimedEvent();

  // One message's frame storage kept between calls: a call's frames are
  // built in it and given back once sent, so building one allocates no
  // storage. Take gives it (empty) or an empty message when none is kept;
  // Keep releases the message's frames and keeps its storage when none is.
  MessageQueue TakeSpareMessage();
  void KeepSpareMessage(MessageQueue&& message);

  std::int64_t Now() const;
  zmq::context_t& GetContext() { return m_context; }
  // The live socket of a name, or null (absent or paused).
  ZeroMQQuonSocket* GetSocket(const std::string& name) const;

protected:
  // Next value GetNextPacketId hands out.
  std::uint32_t m_nextPacketId = 1;

private:
  friend class ServiceDispatcher;
  // Arms a reply time-out of the call filed under the packet id and serial,
  // ReplyTimeout ms from now; files the queue with the manager the first
  // time. The time-outs fire in Run with the timed events (after those of
  // the pass's names), each by the clock strictly past its due time, the
  // earliest first across all queues.
  void ArmReplyTimeout(const std::shared_ptr<ReplyTimeoutQueue>& queue, std::uint32_t packetId, std::uint64_t serial);
  void FireNamedEvents();
  void FireReplyTimeouts();
  bool AnyReplyTimeout(bool dueOnly, std::int64_t now);

  std::unique_ptr<ZeroMQQuonSocket> MakeSocket(const std::string& name, int socketType, bool serverSide,
                                               const std::string& encrypterName);
  // Files a made socket under its name (replacing the record of the name).
  void Record(const std::string& name, const std::string& address, int socketType, bool serverSide,
              const std::string& encrypterName, std::unique_ptr<ZeroMQQuonSocket> socket, bool connected);
  void FireTimedEvents();
  void RunEndTickCallbacks();

  Clock m_clock;
  zmq::context_t m_context;
  std::unordered_map<std::string, ConnectionInfo> m_connections;

  PeerConnectedHook m_peerConnected;
  PeerDisconnectedHook m_peerDisconnected;
  ServiceUnavailableHook m_serviceUnavailable;
  LoggerHook m_logger;
  SendHook m_send;
  RecievedHook m_recieved;
  ResumeHook m_resume;
  NetworkErrorHook m_networkError;

  std::vector<std::function<void()>> m_endTickCallbacks;
  // Per name a min-heap on the due time (std::push_heap with a later-first
  // comparison), so events are moved, not copied, when it reorders.
  std::unordered_map<std::string, std::vector<TimedEvent>> m_timedEvents;
  // Every dispatcher's reply time-outs; a queue whose dispatcher has gone is
  // expired and pruned when met. The raw pointer is read only while the
  // weak one has not expired.
  struct FiledQueue {
    std::weak_ptr<ReplyTimeoutQueue> alive;
    ReplyTimeoutQueue* queue;
  };
  std::vector<FiledQueue> m_replyTimeouts;
  MessageQueue m_spareMessage;
  std::uint64_t m_replyTimeoutOrder = 0;
};
