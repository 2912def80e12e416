#include "DirectoryProbe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A TCP listener on one loopback address; the kernel answers the probe's
// connect from the backlog, nothing is accepted.
class Listener {
public:
  explicit Listener(const char* address, int port = 0) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &a.sin_addr);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_fd, 8) != 0) return;
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
  }
  ~Listener() { close(m_fd); }
  int port() const { return m_port; }

private:
  int m_fd = -1;
  int m_port = 0;
};

// Options over a scripted shuffle and a pause that only counts.
struct ProbeSetup {
  explicit ProbeSetup(int port, std::deque<long> randoms) : randoms(std::move(randoms)) {
    options.port = port;
    options.pause = [this](std::chrono::milliseconds) { ++pauses; };
    options.random = [this] {
      if (this->randoms.empty()) return 0L;
      long r = this->randoms.front();
      this->randoms.pop_front();
      return r;
    };
  }
  DirectoryProbe::Options options;
  std::deque<long> randoms;
  int pauses = 0;
};

TEST(DirectoryList, LinesAreCleanedAndBadOnesSkipped) {
  const struct {
    const char* text;
    std::vector<std::string> endpoints;
  } cases[] = {
      {"", {}},
      {"\n\r\n  \t\n", {}},
      {"  tcp://a.example:8888 \r\ntcp://b:8888", {"tcp://a.example:8888", "tcp://b:8888"}},
      {"tcp:// 10.0.0.1 :9999\r\n", {"tcp://10.0.0.1:9999"}},
      {"tcp://:8888\nhttp://x:8888\ntcp://x\ntcp://x:\ntcp://x:88a8\nx:8888\ntcp://ok:1", {"tcp://ok:1"}},
      // Lines the network layer would refuse to connect to: a port out of
      // range, a host of other characters.
      {"tcp://x:0\ntcp://x:65536\ntcp://x:000000080\ntcp://h_st:80\ntcp://[::1]:80\ntcp://a:b:80\ntcp://"
       "ok.example:65535",
       {"tcp://ok.example:65535"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseDirectoryList(c.text), c.endpoints);
  }
  EXPECT_EQ(directoryHost("tcp://10.0.0.1:9999"), "10.0.0.1");
}

TEST(DirectoryProbe, OnlyTheThirdAnswersAndLaterAttemptsFindIt) {
  Listener third("127.0.0.4");
  ASSERT_NE(third.port(), 0);
  const std::string p = std::to_string(third.port());
  const std::string config = "tcp://127.0.0.2:" + p + "\n tcp://127.0.0.3:" + p + "\r\ntcp://127.0.0.4:" + p + " \r\n";
  // The first shuffle keeps the file order (both probes refused), the second
  // brings the third to the front.
  ProbeSetup setup(third.port(), {5, 5, 0, 0});
  DirectoryProbe probe(setup.options);
  EXPECT_EQ(probe.find(config), "tcp://127.0.0.4:" + p);
  EXPECT_EQ(probe.probesStarted(), 4);
  EXPECT_EQ(setup.pauses, 1);  // the failed attempt waited out its window
}

TEST(DirectoryProbe, ProbesTheSeamPortAndReturnsTheLineAsWritten) {
  Listener only("127.0.0.2");
  ASSERT_NE(only.port(), 0);
  ProbeSetup setup(only.port(), {});
  DirectoryProbe probe(setup.options);
  EXPECT_EQ(probe.find("  tcp://127.0.0.2:8888\r\n"), "tcp://127.0.0.2:8888");
  EXPECT_EQ(probe.probesStarted(), 1);
  EXPECT_EQ(setup.pauses, 0);
}

TEST(DirectoryProbe, NoUsableEndpointIsAnErrorAtOnce) {
  for (const char* config : {"", "\r\n\n", "garbage\nhttp://x:1\n"}) {
    SCOPED_TRACE(config);
    ProbeSetup setup(1, {});
    DirectoryProbe probe(setup.options);
    EXPECT_EQ(probe.find(config), "");
    EXPECT_EQ(probe.probesStarted(), 0);
    EXPECT_EQ(setup.pauses, 0);
  }
}

}  // namespace
