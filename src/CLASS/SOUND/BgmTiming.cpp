// Music loops: one window message per round; fades take their step from the time passed.
#include "CLASS/SOUND/BgmTiming.h"

#include <algorithm>

#include "CLASS/SOUND/SoundManager.h"
#include "PLATFORM/Platform.h"
#include "RUNTIME/FrameTiming.h"

namespace qv {
namespace {

// Runs step(0 .. 254) in time over ms, then finish(); false when quitting interrupts it. The
// step is e * 255 / ms of the elapsed e, in 64 bits so that long fades do not wrap.
template <typename Step, typename Finish>
bool RunFade(int32_t ms, Step step, Finish finish) {
  const uint32_t duration = ms > 0 ? static_cast<uint32_t>(ms) : 0;
  const uint32_t t0 = NowMs();
  for (;;) {
    if (!PumpOneMessage()) return false;
    const uint32_t elapsed = NowMs() - t0;
    if (elapsed >= duration) break;
    const uint64_t s = uint64_t{elapsed} * 255 / duration;
    if (s >= 255) break;
    step(static_cast<int>(s));
  }
  finish();
  return true;
}

}  // namespace

bool CrossFadeBgmOver(int number, int32_t ms) {
  CrossFadeBgm(number, 0);
  return RunFade(
      ms, [number](int step) { CrossFadeBgm(number, step); },
      [number] { CrossFadeBgm(number, 255); });
}

bool FadeOutBgmOver(int32_t ms) {
  return RunFade(
      ms, [](int step) { SetBgmVolume(255 - step); }, [] { StopBgm(); });
}

// The position runs with the clock, so a round sleeps until it is due; the streaming thread may
// end or restart the music at any refill, so a round sleeps no longer than a frame.
bool WaitBgmPlayed(int32_t ms) {
  constexpr uint32_t kRoundMs = 16;
  for (;;) {
    if (!PumpOneMessage()) return false;
    const int position = GetBgmPosition();
    if (position == -1 || static_cast<uint32_t>(position) >= static_cast<uint32_t>(ms)) {
      return true;
    }
    const uint32_t due = static_cast<uint32_t>(ms) - static_cast<uint32_t>(position);
    Host().WaitMessage(NowMs() + std::min(due, kRoundMs));
  }
}

}  // namespace qv
