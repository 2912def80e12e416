// The framework's CPU per message with many calls in flight, beside raw
// cppzmq plus protobuf doing the same work on the same messages, in one
// run. The framework side: a batch of generated requester calls
// (GetVersion: header and argument built and serialised, send hook, packet
// id, reply handler and time-out filed), then the replies through the
// client socket and Connection, parsed as headers, routed by ProxyBase and
// the Directory dispatcher to the generated reply handler, which parses the
// return wrapper and calls the caller's function. The raw side: the same
// header and argument serialised with protobuf, sent over a bare DEALER,
// and each reply's header and return wrapper parsed. A loopback ROUTER on
// its own thread echoes both (the argument wrapper and the return wrapper
// have the same shape, so the echo is a valid answer).
//
// Only the calling thread's CPU time counts: it waits, blocked, until the
// echo has sent back the whole batch and only then reads the replies, so
// neither side is charged for how often it polls while the replies are on
// their way (the round-trip latency is a matter of the peer and the
// loopback, not of the framework). The two sides run in pairs, one after
// the other, and the ratio is the median of the pairs' ratios, which a
// busy machine moves far less than two runs timed apart. Goal: at most 1.3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <zmq.hpp>

#include "BenchReport.h"
#include "Common.pb.h"
#include "DirectoryQuonServiceRequester.h"
#include "DirectoryQuonType.pb.h"
#include "NetTestSupport.h"
#include "NetworkManager.h"

namespace {

constexpr int kInFlight = 200;  // calls sent before the first reply is read

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class EchoPeer {
public:
  EchoPeer() : m_context(1), m_router(m_context, ZMQ_ROUTER) {
    m_router.set(zmq::sockopt::linger, 0);
    m_router.bind("tcp://127.0.0.1:*");
    m_endpoint = m_router.get(zmq::sockopt::last_endpoint);
    m_thread = std::thread([this] { Loop(); });
  }
  ~EchoPeer() {
    m_stop = true;
    m_thread.join();
  }
  const std::string& Endpoint() const { return m_endpoint; }

  // Blocks until `count` messages in all have been echoed since the peer
  // started.
  void WaitEchoed(long count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_echoed >= count; });
  }

private:
  void Loop() {
    while (!m_stop) {
      zmq::pollitem_t item{m_router.handle(), 0, ZMQ_POLLIN, 0};
      if (zmq::poll(&item, 1, std::chrono::milliseconds(20)) <= 0) continue;
      zmq::message_t frame;
      while (m_router.recv(frame, zmq::recv_flags::dontwait)) {
        bool more = frame.more();
        (void)m_router.send(frame, more ? zmq::send_flags::sndmore : zmq::send_flags::none);
        while (more) {
          (void)m_router.recv(frame, zmq::recv_flags::none);
          more = frame.more();
          (void)m_router.send(frame, more ? zmq::send_flags::sndmore : zmq::send_flags::none);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_echoed;
        m_changed.notify_all();
      }
    }
  }

  zmq::context_t m_context;
  zmq::socket_t m_router;
  std::string m_endpoint;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  long m_echoed = 0;
  std::thread m_thread;
};

// GetVersion's argument: a 64-byte version string.
const std::string kVersion(64, 'v');

using DirectoryProxy = nettest::StubProxy<DirectoryQuonServiceRequester>;

// The framework side: generated calls through NetworkManager.
class FrameworkSide {
public:
  FrameworkSide() {
    m_manager.Connect("Directory", m_echo.Endpoint(), ZMQ_DEALER, false, "");
    m_proxy = std::make_unique<DirectoryProxy>(m_manager.GetSocket("Directory")->GetConnection(), m_manager);
    m_onReply = [this](const std::string& version) {
      benchmark::DoNotOptimize(version.data());
      ++m_replies;
    };
    batch(1);  // the TCP connection is up before timing starts
  }
  void batch(int calls) {
    m_replies = 0;
    for (int i = 0; i < calls; ++i) m_proxy->GetVersion(kVersion, m_onReply, nullptr);
    m_sent += calls;
    m_echo.WaitEchoed(m_sent);
    while (m_replies < calls) m_manager.Run();
  }
  // Every call armed a reply time-out; they find nothing when they fire.
  // Untimed.
  void clearTimeouts() { m_manager.ClearAllTimedEvent(); }

private:
  EchoPeer m_echo;
  NetworkManager m_manager;
  std::unique_ptr<DirectoryProxy> m_proxy;
  std::function<void(const std::string&)> m_onReply;
  int m_replies = 0;
  long m_sent = 0;
};

// The raw side: the same messages over a bare DEALER.
class RawSide {
public:
  RawSide() : m_context(1), m_dealer(m_context, ZMQ_DEALER) {
    m_dealer.set(zmq::sockopt::linger, 0);
    m_dealer.connect(m_echo.Endpoint());
    batch(1);
  }
  void batch(int calls) {
    for (int i = 0; i < calls; ++i) {
      ServiceDesc header;
      header.set_servicename("Directory");
      header.set_id(4002);
      header.set_packetid(++m_packetId);
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ arg;
      arg.set_str(kVersion);
      const std::string headerBytes = header.SerializeAsString(), argBytes = arg.SerializeAsString();
      zmq::message_t first(headerBytes.data(), headerBytes.size());
      zmq::message_t second(argBytes.data(), argBytes.size());
      (void)m_dealer.send(first, zmq::send_flags::dontwait | zmq::send_flags::sndmore);
      (void)m_dealer.send(second, zmq::send_flags::dontwait);
    }
    m_sent += calls;
    m_echo.WaitEchoed(m_sent);
    for (int i = 0; i < calls; ++i) {
      zmq::message_t first, second;
      while (!m_dealer.recv(first, zmq::recv_flags::dontwait)) {
      }
      (void)m_dealer.recv(second, zmq::recv_flags::none);
      ServiceDesc header;
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ reply;
      if (!header.ParseFromArray(first.data(), static_cast<int>(first.size())) ||
          !reply.ParseFromArray(second.data(), static_cast<int>(second.size())))
        std::abort();
      benchmark::DoNotOptimize(reply.str().data());
    }
  }

private:
  EchoPeer m_echo;
  zmq::context_t m_context;
  zmq::socket_t m_dealer;
  long m_sent = 0;
  std::uint32_t m_packetId = 0;
};

// One pair: kBatchesPerPair batches on each side, in turn, so a burst of
// load from elsewhere on the machine falls on both sides of the pair alike;
// the ratio reported is the median of the pairs' ratios.
constexpr int kBatchesPerPair = 10;
constexpr int kPairs = 15;

struct PairResult {
  double framework = 0, raw = 0;  // CPU seconds per message
};
std::vector<PairResult> pairs;

void BM_FrameworkBesideRawPairs(benchmark::State& state) {
  FrameworkSide framework;
  RawSide raw;
  pairs.clear();
  for (auto _ : state) {
    // The two sides' batches alternate, so both see the same moments of
    // the machine.
    double frameworkCpu = 0, rawCpu = 0;
    for (int b = 0; b < kBatchesPerPair; ++b) {
      double t0 = threadSeconds();
      framework.batch(kInFlight);
      frameworkCpu += threadSeconds() - t0;
      state.PauseTiming();
      framework.clearTimeouts();
      state.ResumeTiming();
      t0 = threadSeconds();
      raw.batch(kInFlight);
      rawCpu += threadSeconds() - t0;
    }
    pairs.push_back({frameworkCpu / kBatchesPerPair / kInFlight, rawCpu / kBatchesPerPair / kInFlight});
  }
}

BENCHMARK(BM_FrameworkBesideRawPairs)->UseRealTime()->Iterations(kPairs);

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    std::vector<double> ratios, framework, raw;
    for (const PairResult& p : pairs) {
      if (p.raw > 0) ratios.push_back(p.framework / p.raw);
      framework.push_back(p.framework);
      raw.push_back(p.raw);
    }
    const double ratio = median(ratios);
    std::printf(
        "CPU per message, %d calls in flight, median of %zu pairs: framework %.0f ns, raw cppzmq and protobuf "
        "%.0f ns, median pair ratio %.2f (pairs from %.2f to %.2f; goal: at most 1.3)\n",
        kInFlight, ratios.size(), median(framework) * 1e9, median(raw) * 1e9, ratio,
        ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end()),
        ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end()));
    std::printf(
        "%s", benchreport::ratioLine("net_bench (framework CPU per message / raw cppzmq and protobuf, median of pairs)",
                                     ratio, 1.3)
                  .c_str());
  });
}
