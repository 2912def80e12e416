// Cost of the whole call path next to plain cppzmq, in one run: a generated
// requester's GetVersion (header and argument built and serialised, send
// hook, packet id, reply handler and time-out filed) through the client
// socket and Connection, the reply parsed as a header, routed by ProxyBase
// and the Directory dispatcher to the generated reply handler, which parses
// the return wrapper and calls the caller's function; beside it the same
// bytes sent and received over a bare DEALER. A loopback ROUTER on its own
// thread echoes both (the argument wrapper and the return wrapper have the
// same shape, so the echo is a valid answer). Both wait by spinning (Run, or
// a non-blocking recv), so the difference is what the framework adds.
// Prints both medians and their ratio.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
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

private:
    // Spins rather than blocks, so the echo adds no wake-up latency of its
    // own to either measurement.
    void Loop() {
        while (!m_stop) {
            zmq::message_t frame;
            if (!m_router.recv(frame, zmq::recv_flags::dontwait)) {
                continue;
            }
            bool more = frame.more();
            (void)m_router.send(frame, more ? zmq::send_flags::sndmore : zmq::send_flags::none);
            while (more) {
                (void)m_router.recv(frame, zmq::recv_flags::none);
                more = frame.more();
                (void)m_router.send(frame,
                                    more ? zmq::send_flags::sndmore : zmq::send_flags::none);
            }
        }
    }

    zmq::context_t m_context;
    zmq::socket_t m_router;
    std::string m_endpoint;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// GetVersion's argument: a 64-byte version string.
const std::string kVersion(64, 'v');

// The bytes the requester sends, for the raw side to send as they are.
const std::string& RequestHeader() {
    static const std::string bytes = nettest::Header("Directory", 4002, 1);
    return bytes;
}
const std::string& RequestBody() {
    static const std::string bytes = [] {
        DataContract::__RPC_Directory_GetVersion_ARG_string_str__ arg;
        arg.set_str(kVersion);
        return arg.SerializeAsString();
    }();
    return bytes;
}

using DirectoryProxy = nettest::StubProxy<DirectoryQuonServiceRequester>;

void BM_FrameworkCallRoundTrip(benchmark::State& state) {
    EchoPeer echo;
    NetworkManager manager;
    manager.Connect("Directory", echo.Endpoint(), ZMQ_DEALER, false, "");
    DirectoryProxy proxy(manager.GetSocket("Directory")->GetConnection(), manager);
    bool replied = false;
    const std::function<void(const std::string&)> onReply = [&](const std::string& version) {
        benchmark::DoNotOptimize(version.data());
        replied = true;
    };
    auto roundTrip = [&] {
        replied = false;
        proxy.GetVersion(kVersion, onReply, nullptr);
        while (!replied) {
            manager.Run();
        }
    };
    roundTrip();  // the TCP connection is up before timing starts
    for (auto _ : state) {
        roundTrip();
    }
    // Every call armed a reply time-out; they find nothing when they fire.
    manager.ClearAllTimedEvent();
}

void BM_RawZeroMQRoundTrip(benchmark::State& state) {
    EchoPeer echo;
    zmq::context_t context(1);
    zmq::socket_t dealer(context, ZMQ_DEALER);
    dealer.set(zmq::sockopt::linger, 0);
    dealer.connect(echo.Endpoint());
    auto roundTrip = [&] {
        zmq::message_t header(RequestHeader().data(), RequestHeader().size());
        zmq::message_t body(RequestBody().data(), RequestBody().size());
        (void)dealer.send(header, zmq::send_flags::dontwait | zmq::send_flags::sndmore);
        (void)dealer.send(body, zmq::send_flags::dontwait);
        zmq::message_t frame;
        do {
            while (!dealer.recv(frame, zmq::recv_flags::dontwait)) {
            }
            benchmark::DoNotOptimize(frame.data());
        } while (frame.more());
    };
    roundTrip();
    for (auto _ : state) {
        roundTrip();
    }
}

// Loopback latency on a shared machine drifts with its load, so both run as
// many short repetitions, interleaved at random, and the medians are compared.
BENCHMARK(BM_FrameworkCallRoundTrip)->UseRealTime()->MinTime(0.2)->Repetitions(12);
BENCHMARK(BM_RawZeroMQRoundTrip)->UseRealTime()->MinTime(0.2)->Repetitions(12);

}  // namespace

int main(int argc, char** argv) {
    benchreport::MedianReporter reporter;
    return benchreport::runBenchmarks(
        argc, argv, {"--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"},
        &reporter, [&reporter] {
            const double framework = reporter.median("BM_FrameworkCallRoundTrip");
            const double raw = reporter.median("BM_RawZeroMQRoundTrip");
            if (framework <= 0 || raw <= 0) return;
            reporter.print(benchreport::format(
                "median round trip: generated call %.0f ns, raw cppzmq %.0f ns, ratio %.3f (goal within 1.10)\n",
                framework, raw, framework / raw));
            reporter.print(benchreport::ratioLine("net_bench (generated call / raw cppzmq)", framework / raw, 1.10));
        });
}
