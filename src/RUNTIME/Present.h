// Copying the back buffer to the window, whole or one rectangle.
#pragma once

#include <cstdint>
#include <functional>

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
// While set, every present shows the whole frame the overlay returns for the back buffer (of its
// size and pitch) in its place: the author's overlay, drawn over a copy so the picture stays as
// the engine drew it. An empty function removes it.
using PresentOverlay = std::function<const uint16_t*(const BackBuffer&)>;
void SetPresentOverlay(PresentOverlay overlay);
const BackBuffer& CurrentBackBuffer();

void PresentScreen();
// x, y, w, h in back-buffer coordinates.
void PresentRect(int x, int y, int w, int h);

}  // namespace qv
