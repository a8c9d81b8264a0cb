// Rule images: the .qvg header, an identity palette and one threshold byte per pixel.
#include "RuleImage.h"

#include <algorithm>
#include <cmath>

namespace qv::demo {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

uint8_t Level(float v) {
  return static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

}  // namespace

std::vector<uint8_t> RuleQvg(const RuleFunction& threshold) {
  std::vector<uint8_t> out = {110, 0, 0, 0};
  PutInt32(out, kWidth);
  PutInt32(out, kHeight);
  for (int plane = 0; plane < 3; ++plane) {
    for (int i = 0; i < 256; ++i) out.push_back(static_cast<uint8_t>(i));
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) out.push_back(threshold(x, y));
  }
  return out;
}

uint8_t WipeLeftToRight(int x, int) { return Level(static_cast<float>(x) * 255.0f / (kWidth - 1)); }

uint8_t IrisFromCentre(int x, int y) {
  const float dx = static_cast<float>(x) - kWidth / 2.0f;
  const float dy = static_cast<float>(y) - kHeight / 2.0f;
  return Level(std::sqrt(dx * dx + dy * dy) * 255.0f / 400.0f);
}

uint8_t BlindsDownward(int x, int y) {
  // Sixteen slats that close from their tops, the lower ones a little later, with a slant.
  const int slat = y % 30;
  return Level(static_cast<float>(slat) * 7.0f + static_cast<float>(y) * 0.06f +
               static_cast<float>(x) * 0.02f);
}

}  // namespace qv::demo
