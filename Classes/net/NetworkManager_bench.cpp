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
// loopback, not of the framework). Goal: at most 1.3x.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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

double frameworkPerMessage = 0, rawPerMessage = 0;  // CPU seconds, last run

void BM_FrameworkCalls(benchmark::State& state) {
  EchoPeer echo;
  NetworkManager manager;
  manager.Connect("Directory", echo.Endpoint(), ZMQ_DEALER, false, "");
  DirectoryProxy proxy(manager.GetSocket("Directory")->GetConnection(), manager);
  int replies = 0;
  const std::function<void(const std::string&)> onReply = [&](const std::string& version) {
    benchmark::DoNotOptimize(version.data());
    ++replies;
  };
  long sent = 0;
  auto batch = [&](int calls) {
    replies = 0;
    for (int i = 0; i < calls; ++i) proxy.GetVersion(kVersion, onReply, nullptr);
    sent += calls;
    echo.WaitEchoed(sent);
    while (replies < calls) manager.Run();
  };
  batch(1);  // the TCP connection is up before timing starts
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    batch(kInFlight);
    cpu += threadSeconds() - t0;
    // Every call armed a reply time-out; they find nothing when they fire.
    state.PauseTiming();
    manager.ClearAllTimedEvent();
    state.ResumeTiming();
  }
  frameworkPerMessage = cpu / static_cast<double>(state.iterations()) / kInFlight;
  state.counters["cpu_ns_per_message"] = frameworkPerMessage * 1e9;
}

void BM_RawZeroMQAndProtobuf(benchmark::State& state) {
  EchoPeer echo;
  zmq::context_t context(1);
  zmq::socket_t dealer(context, ZMQ_DEALER);
  dealer.set(zmq::sockopt::linger, 0);
  dealer.connect(echo.Endpoint());
  long sent = 0;
  std::uint32_t packetId = 0;
  auto batch = [&](int calls) {
    for (int i = 0; i < calls; ++i) {
      ServiceDesc header;
      header.set_servicename("Directory");
      header.set_id(4002);
      header.set_packetid(++packetId);
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ arg;
      arg.set_str(kVersion);
      const std::string headerBytes = header.SerializeAsString(), argBytes = arg.SerializeAsString();
      zmq::message_t first(headerBytes.data(), headerBytes.size());
      zmq::message_t second(argBytes.data(), argBytes.size());
      (void)dealer.send(first, zmq::send_flags::dontwait | zmq::send_flags::sndmore);
      (void)dealer.send(second, zmq::send_flags::dontwait);
    }
    sent += calls;
    echo.WaitEchoed(sent);
    for (int i = 0; i < calls; ++i) {
      zmq::message_t first, second;
      while (!dealer.recv(first, zmq::recv_flags::dontwait)) {
      }
      (void)dealer.recv(second, zmq::recv_flags::none);
      ServiceDesc header;
      DataContract::__RPC_Directory_GetVersion_ARG_string_str__ reply;
      if (!header.ParseFromArray(first.data(), static_cast<int>(first.size())) ||
          !reply.ParseFromArray(second.data(), static_cast<int>(second.size())))
        std::abort();
      benchmark::DoNotOptimize(reply.str().data());
    }
  };
  batch(1);
  double cpu = 0;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    batch(kInFlight);
    cpu += threadSeconds() - t0;
  }
  rawPerMessage = cpu / static_cast<double>(state.iterations()) / kInFlight;
  state.counters["cpu_ns_per_message"] = rawPerMessage * 1e9;
}

BENCHMARK(BM_FrameworkCalls)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_RawZeroMQAndProtobuf)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  return benchreport::runBenchmarks(argc, argv, {}, nullptr, [] {
    const double ratio = rawPerMessage > 0 ? frameworkPerMessage / rawPerMessage : 0;
    std::printf(
        "CPU per message, %d calls in flight: framework %.0f ns, raw cppzmq and protobuf %.0f ns, "
        "ratio %.2f (goal: at most 1.3)\n",
        kInFlight, frameworkPerMessage * 1e9, rawPerMessage * 1e9, ratio);
    std::printf(
        "%s",
        benchreport::ratioLine("net_bench (framework CPU per message / raw cppzmq and protobuf)", ratio, 1.3).c_str());
  });
}
