// Copying the back buffer to the window through the platform.
#include "APP/Present.h"

#include "PLATFORM/Platform.h"

namespace qv {

// Copies the registered back buffer to the window, whole or by rectangle, moved up by
// presentOffset rows; nothing is drawn until SetBackBuffer supplies pixels.
int32_t presentOffset = 0;

namespace {
BackBuffer backBuffer;
}

void SetBackBuffer(const BackBuffer& buffer) { backBuffer = buffer; }

void PresentScreen() {
  if (backBuffer.pixels == nullptr) return;
  // With an offset of 20, rows 20 to 479 of a 480-row buffer land at window row 0.
  Host().Present(backBuffer.pixels, backBuffer.pitch, 0, presentOffset, backBuffer.width,
                 backBuffer.height - presentOffset, 0, 0);
}

void PresentRect(int x, int y, int w, int h) {
  if (backBuffer.pixels == nullptr) return;
  Host().Present(backBuffer.pixels, backBuffer.pitch, x, y, w, h, x, y - presentOffset);
}

}  // namespace qv
