// The window picture's clipped copy, which keeps only the pixels that differ.
#include "BACKENDS/common/WindowPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qv {

namespace {

// Rows are compared a word of four pixels at a time, from either end; the library's compare and
// copy do the rest with the widest vectors the processor has.
constexpr int kWordPixels = 4;

uint64_t Word(const uint16_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The first column where the rows differ; they differ somewhere in their n pixels.
int FirstDifference(const uint16_t* a, const uint16_t* b, int n) {
  int i = 0;
  while (i + kWordPixels <= n && Word(a + i) == Word(b + i)) i += kWordPixels;
  while (a[i] == b[i]) ++i;
  return i;
}

// One past the last column where the rows differ, at or after begin, which differs.
int LastDifference(const uint16_t* a, const uint16_t* b, int begin, int n) {
  int end = n;
  while (end - kWordPixels >= begin && Word(a + end - kWordPixels) == Word(b + end - kWordPixels)) {
    end -= kWordPixels;
  }
  while (a[end - 1] == b[end - 1]) --end;
  return end;
}

}  // namespace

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
  const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint16_t);
  for (int row = 0; row < h; ++row) {
    const uint16_t* from = pixels + static_cast<ptrdiff_t>(srcY + row) * pitch + srcX;
    uint16_t* to = pixels_.data() + static_cast<ptrdiff_t>(dstY + row) * kWidth + dstX;
    if (std::memcmp(from, to, rowBytes) == 0) continue;
    const int begin = FirstDifference(from, to, w);
    const int end = LastDifference(from, to, begin, w);
    std::memcpy(to + begin, from + begin, static_cast<size_t>(end - begin) * sizeof(uint16_t));
    left = std::min(left, begin);
    right = std::max(right, end);
    if (top < 0) top = row;
    bottom = row + 1;
  }
  if (top < 0) return {};
  return {dstX + left, dstY + top, right - left, bottom - top};
}

WindowPicture::Rect WindowPicture::Union(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top};
}

}  // namespace qv
