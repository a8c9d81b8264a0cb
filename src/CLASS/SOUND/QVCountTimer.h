// QVCountTimer: a channel's play-time clock on NowMs, with an offset added to the elapsed time.
#pragma once

#include <cstdint>

namespace qv {

class QVCountTimer {
 public:
  void Start(int32_t offset);
  // Milliseconds since Start or Restart plus the offset, in 32-bit clock arithmetic; 0 instead of
  // a negative value.
  int32_t Elapsed() const;
  // Counts from now again, keeping the offset.
  void Restart();

 private:
  uint32_t startTime_ = 0;
  int32_t offset_ = 0;
};

}  // namespace qv
