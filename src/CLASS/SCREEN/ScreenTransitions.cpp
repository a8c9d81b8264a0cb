// The timed loop of every transition, with the music steps of those that carry music.
#include "CLASS/SCREEN/ScreenTransitions.h"

#include <algorithm>

#include "CLASS/SCREEN/QVEffect16.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SOUND/SoundManager.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

using FrameFn = void (QVEffect16::*)(const QVDIB16&, const QVDIB16&, QVDIB16&, uint8_t);

// Callers clamp a track to this, so one negative value stands for all of them and fails both tests
// in the music helpers below.
constexpr int kNoMusic = -1;  // also what the trace shows for a transition without music

// The music side of a transition: track 0 fades out, a positive track cross-fades to it.
void MusicStart(int track) {
  if (track > 0) CrossFadeBgm(track, 0);
  // The volume is set to full first because the steps count down from 255.
  if (track == 0) SetBgmVolume(255);
}
void MusicStep(int track, uint8_t level) {
  if (track > 0) CrossFadeBgm(track, level);
  // The level rises with the picture while the volume falls: level 100 gives volume 155.
  if (track == 0) SetBgmVolume(255 - level);
}
void MusicEnd(int track) {
  if (track > 0) CrossFadeBgm(track, 255);
  if (track == 0) StopBgm();
}
void MusicAtOnce(int track) {
  if (track > 0) PlayBgm(track);
  if (track == 0) StopBgm();
}

// Widened, so that long durations cannot wrap the product.
uint8_t LevelAt(uint32_t elapsed, uint32_t duration) {
  return static_cast<uint8_t>(std::min<uint64_t>(uint64_t{elapsed} * 255 / duration, 255));
}

// False when stop ended it before its time.
bool Run(const char* kind, FrameFn frame, uint32_t duration, const QVMemoryStream* rule, int track,
         bool (*stop)() = nullptr) {
  const bool stopped = stop != nullptr && stop();
  const bool animated = settings.effectsOn != 0 && screenState.skipMode != 1 && !stopped;
  Trace("transition",
        {{"kind", kind}, {"ms", duration}, {"music", track}, {"animated", animated ? 1 : 0}});
  QVDIB16& screen = screenSurface();
  if (!animated) {
    QVEffect16::CopyFrame(nextBuffer(), screen);
    PresentScreen();
    MusicAtOnce(track);
    return !stopped;
  }
  QVEffect16& effect = Effect();
  QVEffect16::CopyFrame(screen, prevBuffer());
  if (rule != nullptr) effect.LoadRule(*rule);
  const uint32_t t0 = NowMs();
  (effect.*frame)(prevBuffer(), nextBuffer(), screen, 0);
  MusicStart(track);
  while (PumpOneMessage()) {
    const uint32_t elapsed = NowMs() - t0;
    const bool stopNow = stop != nullptr && stop();
    if (elapsed >= duration || stopNow) {
      (effect.*frame)(prevBuffer(), nextBuffer(), screen, 255);
      PresentScreen();
      MusicEnd(track);
      return !stopNow;
    }
    const uint8_t level = LevelAt(elapsed, duration);
    (effect.*frame)(prevBuffer(), nextBuffer(), screen, level);
    PresentScreen();
    MusicStep(track, level);
  }
  return true;
}

}  // namespace

void CrossFade(uint32_t duration) {
  Run("fade", &QVEffect16::CrossFadeFrame, duration, nullptr, kNoMusic);
}

bool CrossFadeUnless(uint32_t duration, bool (*stop)()) {
  return Run("fade", &QVEffect16::CrossFadeFrame, duration, nullptr, kNoMusic, stop);
}

void RuleTransition(uint32_t duration, const QVMemoryStream& rule) {
  Run("rule", &QVEffect16::RuleFrame, duration, &rule, kNoMusic);
}

void CrossFadeWithMusic(uint32_t duration, int track) {
  Run("fade", &QVEffect16::CrossFadeFrame, duration, nullptr, std::max(track, kNoMusic));
}

void RuleTransitionWithMusic(uint32_t duration, const QVMemoryStream& rule, int track) {
  Run("rule", &QVEffect16::RuleFrame, duration, &rule, std::max(track, kNoMusic));
}

}  // namespace qv
