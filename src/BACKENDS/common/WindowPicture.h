// WindowPicture: the window's 640x480 RGB565 picture as a backend keeps it, and the clipped copy
// of a presented rectangle into it.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

class WindowPicture {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Copies a w x h rectangle of the pixels (pitch in pixels) from (srcX, srcY) to (dstX, dstY),
  // clipped to the picture. Returns the smallest rectangle that holds every pixel that changed:
  // w or h is 0 when none did (no pixels, nothing left after clipping, or the same pixels).
  Rect Copy(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h, int dstX,
            int dstY);
  const std::vector<uint16_t>& Pixels() const { return pixels_; }
  // The smallest rectangle that holds both, which are not empty.
  static Rect Union(const Rect& a, const Rect& b);

 private:
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kWidth * kHeight, 0);
};

}  // namespace qv
