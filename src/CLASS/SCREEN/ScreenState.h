// The screen module's program-wide state: the fast-forward switch and the transitions' parities.
#pragma once

#include <cstdint>

namespace qv {

struct ScreenState {
  // 1 while fast-forwarding: transitions and typewriter text are skipped, clicks are not awaited.
  uint8_t skipMode = 0;
  // 1 while the fast-forward is a scene skip, which stops at the first text of an unread scene.
  uint8_t sceneSkip = 0;
  // Which checkerboard half the next frame recomputes: pixels with (x + y) % 2 equal to the flag.
  // Each frame flips its flag; both start at 0 and persist across transitions.
  uint8_t crossFadeParity = 0;
  uint8_t ruleParity = 0;

  // Back to the start-up values.
  void Reset();
};
extern ScreenState screenState;

}  // namespace qv
