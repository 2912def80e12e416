// A small HTTP/1.1 server over POSIX sockets that plays the resource-update
// server: it answers GET requests for the paths a test or a demo scripts,
// and can misbehave per path (an error status, a truncated body, a chunked
// body cut off, a slow answer, a body that stalls or trickles). It listens on 127.0.0.1
// on an ephemeral port and serves from its own threads (one acceptor, one per
// connection); the script may only be changed before Start or between
// requests the test itself has finished. Bounded: it stops taking requests
// after MaxRequests or after Lifetime, and each request head is limited.
// Stop (or the destructor) closes every connection and joins every thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httpserve {

// How the first FailTimes answers of a route go wrong; later ones are whole.
enum class Failure {
  Status500,      // "500 Internal Server Error", empty body
  Truncate,       // the full Content-Length announced, half the body sent, closed
  CloseMidChunk,  // chunked, the one chunk announced whole, half of it sent, closed
  Slow,           // the whole answer, but only after SlowMs
};

struct Route {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Location", "/elsewhere"}
  int failTimes = 0;
  Failure failure = Failure::Status500;
  int slowMs = 0;
  // When set, every answer sends this many body bytes of the announced
  // length and then holds the connection open until Stop.
  std::size_t stallAfter = static_cast<std::size_t>(-1);
  // When set, the body goes trickleBytes at a time with trickleMs between
  // (a slow link, or with 1 byte a server that trickles).
  int trickleMs = 0;
  std::size_t trickleBytes = 1;
};

class HttpUpdateServer {
public:
  struct Limits {
    int maxRequests = 10000;
    std::chrono::milliseconds lifetime{std::chrono::seconds(120)};
    std::size_t maxHeadBytes = 16384;
  };

  HttpUpdateServer();
  explicit HttpUpdateServer(Limits limits);
  ~HttpUpdateServer();
  HttpUpdateServer(const HttpUpdateServer&) = delete;
  HttpUpdateServer& operator=(const HttpUpdateServer&) = delete;

  // Routes are keyed by the request target as sent ("/a/b.dat").
  void Set(const std::string& path, Route route);
  void SetBody(const std::string& path, std::string body);

  // Binds 127.0.0.1:0 and starts serving; false when the socket cannot be made.
  bool Start();
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;

  // How often a path was asked for, and every request target in order.
  int Count(const std::string& path) const;
  std::vector<std::string> Requests() const;
  // Waits up to the time-out until some answer has stalled mid-body.
  bool WaitForStall(std::chrono::milliseconds timeout);

private:
  void AcceptLoop();
  void Serve(int fd);
  bool Answer(int fd, const std::string& target);
  // Sleeps up to ms, returning early (false) when the server stops.
  bool Pause(int ms);

  Limits limits_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> served_;  // answers begun per path, for FailTimes
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  std::vector<int> openFds_;
  int stalls_ = 0;
};

}  // namespace httpserve
