// Surfaces to PNG: each RGB565 channel widened, transparency 0..255 turned into opacity.
#include "SurfacePng.h"

#include "PLATFORM/PngFile.h"

namespace qvtool {

// Copies the surface row by row into an RGBA image, four bytes a pixel, and returns the result of
// writing it as a PNG.
bool WriteSurfacePng(const qv::QVDIB16& surface, const std::string& path) {
  qv::RgbaImage png;
  png.width = surface.GetWidth();
  png.height = surface.GetHeight();
  png.pixels.reserve(static_cast<size_t>(png.width) * png.height * 4);
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const uint16_t p = *surface.PixelPtr(x, y);
      png.pixels.push_back(qv::Red8(p));
      png.pixels.push_back(qv::Green8(p));
      png.pixels.push_back(qv::Blue8(p));
      // A surface without an alpha plane comes out fully opaque. Otherwise the level is inverted:
      // 0 becomes 255, and 55 becomes 200.
      png.pixels.push_back(surface.HasAlpha() ? static_cast<uint8_t>(255 - *surface.AlphaPtr(x, y))
                                              : 255);
    }
  }
  return qv::WritePng(path, png);
}

}  // namespace qvtool
