// Widening RGB565 pixels to the 32-bit XRGB8888 of a window's surface, each field's top bits
// repeated below it, as the display's own conversion does.
#pragma once

#include <cstdint>

namespace qv {

inline uint32_t WidenedPixel(uint16_t p) {
  const uint32_t r = p >> 11;
  const uint32_t g = (p >> 5) & 0x3F;
  const uint32_t b = p & 0x1F;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// n pixels; a plain loop the compiler turns into vector code.
void WidenRow(const uint16_t* from, uint32_t* to, int n);

}  // namespace qv
