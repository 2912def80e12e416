// Reporting of the benchmark programs (every game_benchmark target can
// include it): the usual console output plus the line each program ends with,
// its measurement against the baseline it names, taken in the same run.
// Header-only, main thread of a benchmark program.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace benchreport {

// printf-style formatting into a string of whatever length it takes.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, again);
        out.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

// The console output, keeping the median real time of each benchmark run
// with repetitions (in that benchmark's time unit) by its function name.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the benchmark `name`; 0 when it did not run.
    double median(const std::string& name) const {
        const auto it = m_medians.find(name);
        return it == m_medians.end() ? 0 : it->second;
    }

    // Writes `line` to the console output, after the runs reported so far.
    void print(const std::string& line) { GetOutputStream() << line << std::flush; }

private:
    std::map<std::string, double> m_medians;
};

// The whole of a benchmark program's main: `defaults` are flags placed
// before the command line's (so the command line overrides them); the
// benchmarks run through `reporter` (the default console output when null),
// then `report` prints the program's closing lines. Returns the exit status.
inline int runBenchmarks(int argc, char** argv, const std::vector<std::string>& defaults,
                         benchmark::BenchmarkReporter* reporter, const std::function<void()>& report) {
    std::vector<std::string> flags(defaults);
    std::vector<char*> args{argv[0]};
    for (std::string& flag : flags) args.push_back(&flag[0]);
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(reporter);
    if (report) report();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchreport
