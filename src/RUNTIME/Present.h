// Copying the back buffer to the window, whole or one rectangle.
#pragma once

#include <cstdint>

namespace qv {

// The display mode's program-wide state that presents follow.
struct DisplayState {
  int32_t presentOffset = 0;  // rows of the back buffer hidden under the menu bar in the popups

  // Back to the start-up values.
  void Reset();
};
extern DisplayState display;

// The RGB565 back buffer that presents copy; the screen module sets it when it creates the
// screen surface and clears it (pixels null) when it destroys it.
struct BackBuffer {
  const uint16_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
};
void SetBackBuffer(const BackBuffer& buffer);
const BackBuffer& CurrentBackBuffer();

void PresentScreen();
// x, y, w, h in back-buffer coordinates.
void PresentRect(int x, int y, int w, int h);

}  // namespace qv
