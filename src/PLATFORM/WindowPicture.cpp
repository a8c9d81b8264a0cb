// The window picture's clipped copy.
#include "PLATFORM/WindowPicture.h"

#include <algorithm>
#include <cstddef>

namespace qv {

// Copies a rectangle of 16-bit pixels into the picture, clipped to kWidth by kHeight, and returns
// the part written. Only the destination is clipped, so the caller must pass a source rectangle
// that can be read.
WindowPicture::Rect WindowPicture::Copy(const uint16_t* pixels, int pitch, int srcX, int srcY,
                                        int w, int h, int dstX, int dstY) {
  // With dstX = -5 and w = 20, srcX moves right by 5, w becomes 15 and dstX 0.
  if (dstX < 0) {
    srcX -= dstX;
    w += dstX;
    dstX = 0;
  }
  if (dstY < 0) {
    srcY -= dstY;
    h += dstY;
    dstY = 0;
  }
  w = std::min(w, kWidth - dstX);
  h = std::min(h, kHeight - dstY);
  if (pixels == nullptr || w <= 0 || h <= 0) return {};
  for (int row = 0; row < h; ++row) {
    // pitch counts pixels, not bytes.
    const uint16_t* from = pixels + static_cast<ptrdiff_t>(srcY + row) * pitch + srcX;
    std::copy(from, from + w, pixels_.begin() + (dstY + row) * kWidth + dstX);
  }
  return {dstX, dstY, w, h};
}

}  // namespace qv
