// The framework's CPU per message with many calls in flight, beside raw
// cppzmq plus protobuf doing the same work on the same messages, in one
// run. The framework side: a batch of generated requester calls
// (GetVersion: header and argument built and serialised, send hook, packet
// id, reply handler and time-out filed), then the replies through the
// client socket and Connection, parsed as headers, routed by ProxyBase and
// the Directory dispatcher to the generated reply handler, which parses the
// return wrapper and calls the caller's function. The raw side: the same
// header and argument serialised with protobuf, sent over a bare DEALER,
// and each reply's header and return wrapper parsed. A ROUTER echoes both
// (the argument wrapper and the return wrapper have the same shape, so the
// echo is a valid answer).
//
// Everything runs on the calling thread and only its CPU time counts. Each
// side's DEALER and its echoing ROUTER share a ZeroMQ context and talk over
// inproc, where a send puts the message straight into the peer's queue: the
// ROUTER echoes the whole batch between the timed send and the timed
// receive, untimed, so each side reads a queue that already holds every
// reply (as the game's frame finds the replies that came in meanwhile).
// Neither side waits, spins or wakes another thread while timed; over TCP
// both would poll for replies the I/O threads had not delivered yet, and
// that polling, not the framework, set the ratio under load. The two sides
// run in pairs, one after the other, and the ratio is the median of the
// pairs' ratios. Goal: at most 1.3x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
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

// The ROUTER end of one side, bound in that side's context.
class EchoPeer {
public:
  EchoPeer(zmq::context_t& context, const std::string& endpoint) : m_router(context, ZMQ_ROUTER), m_endpoint(endpoint) {
    m_router.set(zmq::sockopt::linger, 0);
    m_router.bind(m_endpoint);
  }
  const std::string& Endpoint() const { return m_endpoint; }

  // Sends back the next `count` messages, which are queued already.
  void Echo(int count) {
    zmq::message_t frame;
    for (int i = 0; i < count; ++i) {
      bool more = true;
      while (more) {
        if (!m_router.recv(frame, zmq::recv_flags::none)) std::abort();
        more = frame.more();
        (void)m_router.send(frame, more ? zmq::send_flags::sndmore : zmq::send_flags::none);
      }
    }
  }

private:
  zmq::socket_t m_router;
  std::string m_endpoint;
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
    batch(1);
  }
  // The calling thread's CPU seconds for `calls` calls and their replies.
  double batch(int calls) {
    m_replies = 0;
    double t0 = threadSeconds();
    for (int i = 0; i < calls; ++i) m_proxy->GetVersion(kVersion, m_onReply, nullptr);
    double cpu = threadSeconds() - t0;
    m_echo.Echo(calls);
    t0 = threadSeconds();
    while (m_replies < calls) m_manager.Run();
    cpu += threadSeconds() - t0;
    return cpu;
  }
  // Every call armed a reply time-out; they find nothing when they fire.
  // Untimed.
  void clearTimeouts() { m_manager.ClearAllTimedEvent(); }

private:
  NetworkManager m_manager;
  EchoPeer m_echo{m_manager.GetContext(), "inproc://net_bench.framework"};
  std::unique_ptr<DirectoryProxy> m_proxy;
  std::function<void(const std::string&)> m_onReply;
  int m_replies = 0;
};

// A message serialised straight into a frame of its size (no string in
// between).
zmq::message_t Serialised(const google::protobuf::MessageLite& message) {
  zmq::message_t frame(message.ByteSizeLong());
  message.SerializeWithCachedSizesToArray(static_cast<std::uint8_t*>(frame.data()));
  return frame;
}

// The raw side: the same messages over a bare DEALER.
class RawSide {
public:
  RawSide() : m_context(1), m_echo(m_context, "inproc://net_bench.raw"), m_dealer(m_context, ZMQ_DEALER) {
    m_dealer.set(zmq::sockopt::linger, 0);
    m_dealer.connect(m_echo.Endpoint());
    batch(1);
  }
  double batch(int calls) {
    double t0 = threadSeconds();
    for (int i = 0; i < calls; ++i) {
      ServiceDesc header;
      header.set_servicename("Directory");
      header.set_id(4002);
      header.set_packetid(++m_packetId);
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ arg;
      arg.set_str(kVersion);
      zmq::message_t first = Serialised(header), second = Serialised(arg);
      (void)m_dealer.send(first, zmq::send_flags::dontwait | zmq::send_flags::sndmore);
      (void)m_dealer.send(second, zmq::send_flags::dontwait);
    }
    double cpu = threadSeconds() - t0;
    m_echo.Echo(calls);
    t0 = threadSeconds();
    for (int i = 0; i < calls; ++i) {
      zmq::message_t first, second;
      // Every reply is queued already.
      if (!m_dealer.recv(first, zmq::recv_flags::dontwait) || !m_dealer.recv(second, zmq::recv_flags::dontwait))
        std::abort();
      ServiceDesc header;
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ reply;
      if (!header.ParseFromArray(first.data(), static_cast<int>(first.size())) ||
          !reply.ParseFromArray(second.data(), static_cast<int>(second.size())))
        std::abort();
      benchmark::DoNotOptimize(reply.str().data());
    }
    cpu += threadSeconds() - t0;
    return cpu;
  }

private:
  zmq::context_t m_context;
  EchoPeer m_echo;
  zmq::socket_t m_dealer;
  std::uint32_t m_packetId = 0;
};

// One pair: kBatchesPerPair batches on each side, in turn, so a burst of
// load from elsewhere on the machine falls on both sides of the pair alike;
// the ratio reported is the median of the pairs' ratios.
constexpr int kBatchesPerPair = 10;
constexpr int kPairs = 31;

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
      frameworkCpu += framework.batch(kInFlight);
      framework.clearTimeouts();
      rawCpu += raw.batch(kInFlight);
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
