// The refresh deadline of a window's frames.
#include "BACKENDS/common/FramePacer.h"

#include <cstdlib>
#include <cstring>

namespace qv {

// Derives each deadline from the last shown time plus one refresh period, which Hold and WaitMs
// test and Shown moves on.
void FramePacer::Start(int refreshHz, bool on) {
  on_ = on;
  shownOnce_ = false;
  held_ = false;
  const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
  // Rounds to the nearest: 60 Hz gives 1000030 / 60 = 16667.
  periodUs_ = (1000000 + static_cast<uint64_t>(hz) / 2) / static_cast<uint64_t>(hz);
}

bool FramePacer::Due(uint64_t nowUs) const { return !on_ || !shownOnce_ || nowUs >= DueAtUs(); }

uint32_t FramePacer::WaitMs(uint64_t nowUs) const {
  if (Due(nowUs)) return 0;
  return static_cast<uint32_t>((DueAtUs() - nowUs + 999) / 1000);
}

bool FramePacer::Hold(uint64_t nowUs) {
  if (held_ || Due(nowUs)) return false;
  held_ = true;
  return true;
}

void FramePacer::Shown(uint64_t nowUs) {
  held_ = false;
  const uint64_t due = DueAtUs();
  // With a deadline of 16667, a frame at 17000 counts as 16667; from 33334 on, a full period late,
  // the grid restarts at nowUs.
  shownUs_ = shownOnce_ && nowUs >= due && nowUs < due + periodUs_ ? due : nowUs;
  shownOnce_ = true;
}

bool PacingWanted() {
  const char* value = std::getenv("QV_PACING");
  return value == nullptr || std::strcmp(value, "off") != 0;
}

}  // namespace qv
