// The window picture's clipped copy, which keeps only the pixels that differ.
#include "BACKENDS/common/WindowPicture.h"

#include <algorithm>
#include <cstddef>

namespace qv {

WindowPicture::Rect WindowPicture::Copy(const uint16_t* pixels, int pitch, int srcX, int srcY,
                                        int w, int h, int dstX, int dstY) {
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
  int left = w;
  int right = 0;  // one past the last column that changed
  int top = -1;
  int bottom = 0;
  for (int row = 0; row < h; ++row) {
    const uint16_t* from = pixels + static_cast<ptrdiff_t>(srcY + row) * pitch + srcX;
    uint16_t* to = pixels_.data() + static_cast<ptrdiff_t>(dstY + row) * kWidth + dstX;
    const uint16_t* first = std::mismatch(from, from + w, to).first;
    if (first == from + w) continue;
    const int begin = static_cast<int>(first - from);
    int end = w;
    while (from[end - 1] == to[end - 1]) --end;
    std::copy(from + begin, from + end, to + begin);
    left = std::min(left, begin);
    right = std::max(right, end);
    if (top < 0) top = row;
    bottom = row + 1;
  }
  if (top < 0) return {};
  return {dstX + left, dstY + top, right - left, bottom - top};
}

}  // namespace qv
