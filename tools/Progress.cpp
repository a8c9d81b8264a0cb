// The progress line: rewritten in place on a terminal, one line per report otherwise.
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace qvtool {

Progress::Progress(std::string what, size_t total)
    : what_(std::move(what)),
      total_(total),
      terminal_(isatty(STDERR_FILENO) != 0),
      next_(std::chrono::steady_clock::now() + std::chrono::seconds(1)) {}

Progress::~Progress() {
  if (printed_ && terminal_) std::fputc('\n', stderr);
}

void Progress::Step(size_t done, const std::string& item) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + std::chrono::milliseconds(500);
  std::fprintf(stderr, "%s%s %zu/%zu %s%s", terminal_ ? "\r" : "", what_.c_str(), done, total_,
               item.c_str(), terminal_ ? "\x1b[K" : "\n");
  printed_ = true;
}

}  // namespace qvtool
