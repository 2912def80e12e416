/*
 * Serves scripted HTTP answers from one accepting thread and one thread per connection. AcceptLoop
 * hands each socket to Serve, which cuts request heads out of the byte stream, records their
 * targets and calls Answer; Answer's result decides whether the connection stays open. Routes,
 * counters, the request log and the socket list are shared under mutex_, which is not held while
 * sending. Waits sleep on changed_ or poll in 20 ms steps, so that Stop can end them and join the
 * threads.
 */
#include "HttpUpdateServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace httpserve {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a peer that has gone away
// into a false return instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

HttpUpdateServer::HttpUpdateServer() : HttpUpdateServer(Limits{}) {}
HttpUpdateServer::HttpUpdateServer(Limits limits) : limits_(limits) {}
HttpUpdateServer::~HttpUpdateServer() { Stop(); }

void HttpUpdateServer::Set(const std::string& path, Route route) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(route);
  // Forgetting the answers already given makes the new route's failTimes count from the start.
  served_.erase(path);
}

void HttpUpdateServer::SetBody(const std::string& path, std::string body) {
  Route route;
  route.body = std::move(body);
  Set(path, std::move(route));
}

bool HttpUpdateServer::Start() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

// Only the first call does the work; later ones, such as the destructor's after an explicit Stop,
// return at once. stopping_ is never reset, so an object that was stopped cannot serve again.
void HttpUpdateServer::Stop() {
  if (stopping_.exchange(true)) return;
  changed_.notify_all();
  // The acceptor goes first: once it has ended, no new socket or worker can be added behind the
  // lists handled below.
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shutting down wakes workers blocked in send or recv; closing the descriptor is left to the
    // worker that owns it.
    for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    // The threads are moved out so that they can be joined without the mutex, which each worker
    // needs in order to finish.
    workers.swap(workers_);
  }
  // stopping_ was set without the mutex, so a waiter that had just tested it could miss the first
  // notification. Having held the mutex since, this one reaches every such waiter.
  changed_.notify_all();
  for (std::thread& t : workers) t.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

std::string HttpUpdateServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

int HttpUpdateServer::Count(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(std::count(requests_.begin(), requests_.end(), path));
}

std::vector<std::string> HttpUpdateServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool HttpUpdateServer::WaitForStall(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Stopping also ends the wait, but the result is true only if an answer really stalled.
  return changed_.wait_for(lock, timeout, [this] { return stalls_ > 0 || stopping_; }) && stalls_ > 0;
}

bool HttpUpdateServer::Pause(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // wait_for yields the predicate's value, so running out the full time gives true and a stop
  // gives false.
  return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void HttpUpdateServer::AcceptLoop() {
  const auto deadline = std::chrono::steady_clock::now() + limits_.lifetime;
  while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
    pollfd p{listenFd_, POLLIN, 0};
    // The short time-out bounds how long a stop or the deadline can go unnoticed.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard<std::mutex> lock(mutex_);
    openFds_.push_back(fd);
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

void HttpUpdateServer::Serve(int fd) {
  // Holds bytes received but not yet used. It outlives a single request, so a second request
  // arriving in the same read is answered next.
  std::string pending;
  char chunk[4096];
  bool open = true;
  while (open && !stopping_) {
    const std::size_t end = pending.find("\r\n\r\n");
    if (end == std::string::npos) {
      // Tested only while the blank line is missing, before each read, so pending can pass the
      // limit by up to one chunk.
      if (pending.size() > limits_.maxHeadBytes) break;
      pollfd p{fd, POLLIN, 0};
      const int ready = ::poll(&p, 1, 20);
      if (ready == 0) continue;
      if (ready < 0) break;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      pending.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    // "GET <target> HTTP/1.1"
    const std::size_t sp1 = head.find(' ');
    const std::size_t sp2 = sp1 == std::string::npos ? sp1 : head.find(' ', sp1 + 1);
    if (sp2 == std::string::npos || head.compare(0, sp1, "GET") != 0) break;
    const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The limit counts requests over all connections; the one beyond it is neither recorded nor
      // answered, and its connection closes.
      if (static_cast<int>(requests_.size()) >= limits_.maxRequests) break;
      requests_.push_back(target);
    }
    open = Answer(fd, target);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removed from the list before the close: the kernel may reuse the number at once, and Stop
    // must not shut down a stranger's socket.
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
  }
  ::close(fd);
}

// Returns true when the connection may carry another request, false when it has to close. The
// route is copied under the lock, so slow sending neither blocks other threads nor sees a later
// Set.
bool HttpUpdateServer::Answer(int fd, const std::string& target) {
  Route route;
  bool failing = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = routes_.find(target);
    if (it == routes_.end()) {
      route.status = 404;
      route.body = "not found";
    } else {
      route = it->second;
      // Counts the answer as it begins. With failTimes 2 the counter reads 0 and 1 for two failing
      // answers, then 2 for the first whole one.
      failing = served_[target]++ < route.failTimes;
    }
  }
  std::string head;
  auto startHead = [&](int status) {
    char line[64];
    std::snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\n", status, Reason(status));
    head = line;
    for (const auto& h : route.headers) head += h.first + ": " + h.second + "\r\n";
  };
  const std::string& body = route.body;
  if (failing && route.failure == Failure::Status500) {
    startHead(500);
    head += "Content-Length: 0\r\n\r\n";
    return SendAll(fd, head.data(), head.size());
  }
  // After the pause a slow answer goes on like a normal one, stall and trickle settings included.
  if (failing && route.failure == Failure::Slow && !Pause(route.slowMs)) return false;
  startHead(route.status);
  if (failing && route.failure == Failure::CloseMidChunk) {
    char size[32];
    // Chunk sizes are hexadecimal: a 26-byte body is announced as 1a, then 13 bytes follow and the
    // connection closes.
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    head += "Transfer-Encoding: chunked\r\n\r\n";
    head += size;
    SendAll(fd, head.data(), head.size());
    SendAll(fd, body.data(), body.size() / 2);
    return false;
  }
  head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  if (!SendAll(fd, head.data(), head.size())) return false;
  if (failing && route.failure == Failure::Truncate) {
    SendAll(fd, body.data(), body.size() / 2);
    return false;
  }
  // The default is the largest size_t, which no body exceeds, so only a value below the body's
  // length stalls; 0 sends the head alone.
  if (route.stallAfter < body.size()) {
    SendAll(fd, body.data(), route.stallAfter);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++stalls_;
    }
    changed_.notify_all();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopping_.load(); });
    return false;
  }
  if (route.trickleMs > 0) {
    // At least one byte per step, or the loop would never advance. A 10-byte body with
    // trickleBytes 4 goes out as 4, 4 and 2, with pauses only between the pieces.
    const std::size_t step = std::max<std::size_t>(route.trickleBytes, 1);
    for (std::size_t sent = 0; sent < body.size(); sent += step) {
      if (sent > 0 && !Pause(route.trickleMs)) return false;
      if (!SendAll(fd, body.data() + sent, std::min(step, body.size() - sent))) return false;
    }
    return true;
  }
  return SendAll(fd, body.data(), body.size());
}

}  // namespace httpserve
