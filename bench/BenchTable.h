// The closing table of a benchmark program: each figure beside its reference peer of the same
// run, printed and, when QV_BENCH_TABLE names a file, appended to it for scripts/bench's table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TableLine.h"

namespace qvbench {

// A figure against its reference. Times: the ratio is figure / reference and the goal an upper
// bound. Speeds (faster = true): the ratio is reference / figure, how many times faster the
// figure runs, and the goal a lower bound. With limitUs the goal bounds the figure's own time
// instead. A goal of 0 is none.
struct Comparison {
  std::string figure;
  std::string reference;
  double goal = 0;
  bool faster = false;
  double limitUs = 0;
};

// Prints each line and appends it to the file named by QV_BENCH_TABLE, which the first program
// to write opens with the header.
inline void EmitLines(const std::vector<std::string>& lines) {
  std::printf("\n%s\n", TableHeader());
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
  const char* path = std::getenv("QV_BENCH_TABLE");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* f = std::fopen(path, "a")) {
    if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0) {
      std::fprintf(f, "%s\n", TableHeader());
    }
    for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
  }
}

// Keeps every run's time per iteration, in microseconds.
class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (!r.error_occurred) {
        times[r.benchmark_name()] = r.GetAdjustedRealTime() *
                                    benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                                    benchmark::GetTimeUnitMultiplier(r.time_unit);
      }
    }
  }
  std::map<std::string, double> times;
};

inline std::vector<std::string> CompareAll(const std::map<std::string, double>& times,
                                           const std::vector<Comparison>& comparisons) {
  std::vector<std::string> lines;
  for (const Comparison& c : comparisons) {
    const auto f = times.find(c.figure);
    const auto r = times.find(c.reference);
    if (f == times.end() || r == times.end()) continue;
    const double ratio = c.faster ? r->second / f->second : f->second / r->second;
    char goal[32] = "";
    const char* verdict = "";
    if (c.limitUs > 0) {
      std::snprintf(goal, sizeof goal, "< %g us", c.limitUs);
      verdict = f->second < c.limitUs ? "met" : "MISSED";
    } else if (c.goal > 0) {
      std::snprintf(goal, sizeof goal, "%s %.2g", c.faster ? ">=" : "<=", c.goal);
      verdict = (c.faster ? ratio >= c.goal : ratio <= c.goal) ? "met" : "MISSED";
    }
    lines.push_back(TableLine(c.figure, f->second, c.reference, r->second, ratio, goal, verdict));
  }
  return lines;
}

// The main of a benchmark program with a closing table.
inline int RunWithTable(int argc, char** argv, const std::vector<Comparison>& comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  EmitLines(CompareAll(reporter.times, comparisons));
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvbench
