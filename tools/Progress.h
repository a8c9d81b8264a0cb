// A progress line on stderr for runs that take more than a moment.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace qvtool {

class Progress {
 public:
  // what: the line's prefix ("qvtool pak: extracting"); total: the count of items.
  Progress(std::string what, size_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  // Reports that item `done` (counting from 1) is under way; prints at most twice a second,
  // and nothing during the first second.
  void Step(size_t done, const std::string& item);

 private:
  std::string what_;
  size_t total_;
  bool terminal_;
  bool printed_ = false;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace qvtool
