// FramePacer: keeps a window's shown frames one display refresh apart, so that a loop that
// presents as fast as it can draws no frame the display could not show.
//
// A present that comes before the next refresh is due may wait unshown for it: a present that
// follows it in the same refresh, or a wait for messages, shows it when it is due. So a typewriter
// that presents a few characters a refresh keeps its pace, and a transition's loop, which
// presents again at once, sleeps until the display can show its next frame.
#pragma once

#include <cstdint>

namespace qv {

class FramePacer {
 public:
  static constexpr int kUnknownRefreshHz = 60;

  // Paces to refreshHz (60 when it is 0 or less), or not at all when off; forgets any frame.
  void Start(int refreshHz, bool on);
  uint64_t PeriodUs() const { return periodUs_; }
  // True when a frame may be shown at nowUs.
  bool Due(uint64_t nowUs) const;
  // When the next frame may be shown (meaningful once a frame was shown).
  uint64_t DueAtUs() const { return shownUs_ + periodUs_; }
  // How long from nowUs until a frame may be shown, 0 when it may be now, in milliseconds
  // rounded up.
  uint32_t WaitMs(uint64_t nowUs) const;
  // A change is presented at nowUs. True when it is held unshown for its refresh: it comes
  // before that is due, and none is held yet. Otherwise it is to be shown after WaitMs.
  bool Hold(uint64_t nowUs);
  // A change is held, and its refresh has come.
  bool Held() const { return held_; }
  bool HeldDue(uint64_t nowUs) const { return held_ && Due(nowUs); }
  // A frame, with any change held, was shown at nowUs. One shown a little late keeps to the
  // refreshes' grid, so a sleep that overshoots does not lower the rate.
  void Shown(uint64_t nowUs);

 private:
  bool on_ = false;
  bool shownOnce_ = false;
  bool held_ = false;
  uint64_t periodUs_ = 1000000 / kUnknownRefreshHz;
  uint64_t shownUs_ = 0;
};

// False when the environment's QV_PACING is "off": frames are then shown as fast as they come,
// the benchmarks' reference.
bool PacingWanted();

}  // namespace qv
