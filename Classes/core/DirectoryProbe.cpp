/*
 * Finds a directory endpoint that accepts a TCP connection. The list text is parsed into
 * candidates, which are shuffled before each attempt; the first one or two are then probed on
 * detached threads. The threads report through a mutex-guarded state that find waits on, and the
 * first endpoint recorded there is returned. Without an answer, find waits out the window and
 * shuffles again, with no limit on the attempts.
 */
#include "DirectoryProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "Session.h"
#include "base/FileUtils.h"
#include "platform/PlatformLog.h"

namespace {

const char kScheme[] = "tcp://";
// sizeof counts the closing NUL, hence 7 - 1 = 6.
constexpr size_t kSchemeLength = sizeof kScheme - 1;
const char kTag[] = "DirectoryProbe";

// One TCP connect to host:port with a time-out; true when it was accepted.
bool probeConnect(const std::string& host, int port, std::chrono::milliseconds timeout) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &results) != 0 || !results) return false;
  bool ok = false;
  // Non-blocking, so connect returns at once and the poll below can bound the wait.
  int fd = socket(results->ai_family, results->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, results->ai_protocol);
  if (fd >= 0) {
    int r = connect(fd, results->ai_addr, results->ai_addrlen);
    if (r == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int n;
      do {
        n = poll(&p, 1, static_cast<int>(timeout.count()));
      } while (n < 0 && errno == EINTR);
      if (n == 1) {
        // A socket becomes writable when its connect fails too; only SO_ERROR tells the two apart.
        int err = 0;
        socklen_t len = sizeof err;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
    }
    close(fd);
  }
  freeaddrinfo(results);
  return ok;
}

}  // namespace

std::string directoryHost(const std::string& endpoint) {
  // The network layer connects only to what isServerAddress accepts; a line
  // it would refuse must not win the probe over a usable one.
  if (!isServerAddress(endpoint)) return {};
  return endpoint.substr(kSchemeLength, endpoint.rfind(':') - kSchemeLength);
}

std::vector<std::string> parseDirectoryList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // With <= a last line without LF is read as well. After a closing LF this gives one more, empty
  // line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    for (size_t i = start; i < end; ++i) {
      char c = text[i];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') line += c;
    }
    if (!line.empty()) {
      if (directoryHost(line).empty())
        engine::platformLog(engine::kLogError, kTag, "ip.config: skipped a line that is not tcp://host:port");
      else
        out.push_back(line);
    }
    start = end + 1;
  }
  return out;
}

// The mutex guards both found and running. Each probe thread holds a shared_ptr to this state.
struct DirectoryProbe::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> found;
  int running = 0;  // probes of the current call still connecting
};

DirectoryProbe::DirectoryProbe() : DirectoryProbe(Options()) {}

DirectoryProbe::DirectoryProbe(Options options) : m_options(std::move(options)), m_shared(std::make_shared<Shared>()) {
  // Callers may leave either function empty; find calls both without checking.
  if (!m_options.pause) m_options.pause = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  if (!m_options.random) m_options.random = [] { return lrand48(); };
}

DirectoryProbe::~DirectoryProbe() = default;

std::string DirectoryProbe::find(const std::string& config) {
  std::vector<std::string> candidates = parseDirectoryList(config);
  if (candidates.empty()) {
    engine::platformLog(engine::kLogError, kTag, "ip.config holds no directory endpoint");
    return {};
  }
  {
    // Drops answers recorded during an earlier find, whose list may have been another one.
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->found.clear();
  }
  const size_t n = candidates.size();
  for (;;) {
    // A shuffle in place. With three lines A, B, C the random numbers 5, 5 swap each with itself
    // (5 % 2 = 1, 5 % 3 = 2) and keep the order; 0, 0 gives B, A, C and then C, A, B. A single
    // line draws no number.
    for (size_t i = 1; i < n; ++i)
      std::swap(candidates[i], candidates[static_cast<size_t>(m_options.random()) % (i + 1)]);
    const size_t probes = std::min<size_t>(n, 2);
    {
      std::lock_guard<std::mutex> lock(m_shared->mutex);
      // Takes an answer that came in during the pause, before new probes are started.
      if (!m_shared->found.empty()) return m_shared->found.front();
      // Set before the threads start, so that no probe of this attempt can lower the count ahead
      // of it.
      m_shared->running = static_cast<int>(probes);
    }
    for (size_t i = 0; i < probes; ++i) {
      std::string endpoint = candidates[i];
      // Captures copies and the shared state, not this, since the thread may outlive the probe
      // object.
      std::thread([shared = m_shared, endpoint, port = m_options.port, timeout = m_options.connectTimeout] {
        bool ok = probeConnect(directoryHost(endpoint), port, timeout);
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (ok) shared->found.push_back(endpoint);
        // A late probe of an earlier attempt may take the count below 0;
        // it is reset at each attempt.
        --shared->running;
        shared->changed.notify_all();
      }).detach();
      ++m_probesStarted;
    }
    auto started = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // Ends at the first answer, when the count is used up, or when the window has passed.
    m_shared->changed.wait_for(lock, m_options.attemptWindow,
                               [&] { return !m_shared->found.empty() || m_shared->running <= 0; });
    if (!m_shared->found.empty()) return m_shared->found.front();
    // Released before the pause, so that late probes can still record their answer.
    lock.unlock();
    auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // If both probes are refused after 100 ms of a 2500 ms window, this waits the other 2400 ms.
    if (spent < m_options.attemptWindow) m_options.pause(m_options.attemptWindow - spent);
  }
}

std::string getDirectoryServer() {
  static DirectoryProbe* probe = new DirectoryProbe();  // probe threads may outlive any exit order
  std::string text;
  engine::FileUtils::sharedFileUtils()->readFile("ip.config", &text);
  return probe->find(text);
}
