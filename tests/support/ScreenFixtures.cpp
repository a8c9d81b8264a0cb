// Builders for the graphics tests.
#include "support/ScreenFixtures.h"

#include <random>

#include "support/FixtureGame.h"

namespace qvtest {

// Produces test images from the caller's functions or from a seeded generator. MakeQvg returns
// file bytes, which PutBytes can load into a stream. The two surface builders call Create first
// and then fill what it allocated.
std::vector<uint8_t> MakeQvg(uint8_t type, int32_t width, int32_t height,
                             const std::function<uint8_t(int, int)>& indexOf,
                             const std::function<uint8_t(int, int)>& alphaOf) {
  const auto palette = [](int i) {
    return Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
  };
  return QvgBytes(type, width, height, palette, indexOf, alphaOf);
}

void PutBytes(qv::QVMemoryStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void MakeSurface(qv::QVDIBBuf16& s, int w, int h, const std::function<uint16_t(int, int)>& pixel,
                 const std::function<uint8_t(int, int)>& alpha) {
  // The presence of alpha decides both what Create is asked for and whether AlphaPtr is used
  // below.
  s.Create(w, h, alpha ? 1 : 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      *s.PixelPtr(x, y) = pixel(x, y);
      if (alpha) *s.AlphaPtr(x, y) = alpha(x, y);
    }
  }
}

void RandomSurface(qv::QVDIBBuf16& s, int w, int h, bool withAlpha, uint32_t seed) {
  std::mt19937 rng(seed);
  s.Create(w, h, withAlpha ? 1 : 0);
  // Pixels draw from the generator before alpha, so asking for alpha does not shift the numbers
  // they get.
  for (int32_t i = 0; i < s.SizePixels(); ++i) s.Pixels()[i] = static_cast<uint16_t>(rng());
  for (int32_t i = 0; i < s.AlphaSize(); ++i) {
    // Mostly the two fast cases, as sprite images are.
    const uint32_t r = rng() % 4;
    // An r of 2 or 3 draws a second number, so about half the bytes are arbitrary.
    s.Alpha()[i] = r == 0 ? 0 : (r == 1 ? 255 : static_cast<uint8_t>(rng()));
  }
}

}  // namespace qvtest
