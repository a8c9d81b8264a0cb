// Copying the back buffer to the window through the platform.
#include "RUNTIME/Present.h"

#include <algorithm>
#include <utility>

#include "PLATFORM/Platform.h"

namespace qv {

// Sends the back buffer, or the picture the overlay makes from it, to the window. PresentScreen
// shows everything from row presentOffset down, and PresentRect shows one part at the matching
// place. Both do nothing while the back buffer has no pixels.
DisplayState display;

void DisplayState::Reset() { *this = DisplayState(); }

namespace {
BackBuffer backBuffer;
PresentOverlay overlay;
}  // namespace

void SetBackBuffer(const BackBuffer& buffer) { backBuffer = buffer; }

void SetPresentOverlay(PresentOverlay o) { overlay = std::move(o); }

const BackBuffer& CurrentBackBuffer() { return backBuffer; }

void PresentScreen() {
  if (backBuffer.pixels == nullptr) return;
  // Clamping keeps the first row inside the buffer and the height passed below from going
  // negative.
  const int offset = std::clamp<int>(display.presentOffset, 0, backBuffer.height);
  const uint16_t* pixels = overlay ? overlay(backBuffer) : backBuffer.pixels;
  Host().Present(pixels, backBuffer.pitch, 0, offset, backBuffer.width, backBuffer.height - offset,
                 0, 0);
}

void PresentRect(int x, int y, int w, int h) {
  if (backBuffer.pixels == nullptr) return;
  // The overlay takes the whole buffer and may change more than this rectangle, so everything is
  // sent.
  if (overlay) return PresentScreen();
  // Only the part inside the back buffer can be read.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + w, backBuffer.width);
  const int bottom = std::min(y + h, backBuffer.height);
  if (right <= left || bottom <= top) return;
  // With presentOffset 20, buffer row 100 lands on window row 80, where PresentScreen would put
  // it.
  Host().Present(backBuffer.pixels, backBuffer.pitch, left, top, right - left, bottom - top, left,
                 top - display.presentOffset);
}

}  // namespace qv
