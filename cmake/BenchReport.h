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
inline std::string
format(const char* fmt, ...) {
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

// The line each program prints for a goal it measures, which `make bench`
// gathers at its end: "RATIO <name>: <ratio> (goal: at most <goal>[, <also>])
// met" or "... NOT met". `also` names a second condition of the goal and
// `alsoMet` says whether it holds. A ratio that could not be measured (0 or
// less) is not met.
inline std::string ratioLine(const std::string& name, double ratio, double goal, const std::string& also = "",
                             bool alsoMet = true) {
  const bool met = ratio > 0 && ratio <= goal && alsoMet;
  return format("RATIO %s: %.2f (goal: at most %.2f%s%s) %s\n", name.c_str(), ratio, goal, also.empty() ? "" : ", ",
                also.c_str(), met ? "met" : "NOT met");
}

// The console output, keeping by function name the median real time of
// each benchmark run with repetitions and the CPU time of each plain run
// (in that benchmark's time unit).
class MedianReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        m_cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of the benchmark `name`; 0 when it did not run.
  double median(const std::string& name) const { return find(m_medians, name); }

  // The CPU time per iteration of the last run of `name` (the thread's
  // CPU clock, read at the start and the end of the run, so a short
  // iteration carries no clock reads of its own); 0 when it did not run.
  double cpuTime(const std::string& name) const { return find(m_cpuTimes, name); }

  // Writes `line` to the console output, after the runs reported so far.
  void print(const std::string& line) { GetOutputStream() << line << std::flush; }

private:
  static double find(const std::map<std::string, double>& times, const std::string& name) {
    const auto it = times.find(name);
    return it == times.end() ? 0 : it->second;
  }

  std::map<std::string, double> m_medians;
  std::map<std::string, double> m_cpuTimes;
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
