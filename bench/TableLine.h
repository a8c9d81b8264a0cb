// One line of the benchmark table, a figure beside its reference, for the programs with Google
// Benchmark and for those built where it is not (the Win32 present under Wine).
#pragma once

#include <cstdio>
#include <string>

namespace qvbench {

// One line of the table; scripts/bench prints the header once above every program's lines.
inline std::string TableLine(const std::string& figure, double figureUs,
                             const std::string& reference, double referenceUs, double ratio,
                             const char* goal, const char* verdict) {
  char line[256];
  std::snprintf(line, sizeof line, "%-36s %11.1f  %-24s %11.1f %8.2f  %-8s %s", figure.c_str(),
                figureUs, reference.c_str(), referenceUs, ratio, goal, verdict);
  return line;
}

inline const char* TableHeader() {
  return "figure                                 time (us)  reference                  "
         "time (us)    ratio  goal";
}

}  // namespace qvbench
