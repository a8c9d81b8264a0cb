// QVCountTimer: elapsed play time on the engine clock.
#include "CLASS/SOUND/QVCountTimer.h"

#include "RUNTIME/FrameTiming.h"

namespace qv {

void QVCountTimer::Start(int32_t offset) {
  startTime_ = NowMs();
  offset_ = offset;
}

int32_t QVCountTimer::Elapsed() const {
  const auto elapsed = static_cast<int32_t>(NowMs() - startTime_ + static_cast<uint32_t>(offset_));
  return elapsed < 0 ? 0 : elapsed;
}

void QVCountTimer::Restart() { startTime_ = NowMs(); }

}  // namespace qv
