// Noise from an integer hash, interpolated with a smooth step.
#include "Noise.h"

#include <cmath>

namespace qv::demo {

// Gives repeatable noise: the same position and seed produce the same value. Hash scrambles
// integers into 0 up to but not including 1, keeping 24 bits because a float holds them exactly.
// ValueNoise blends the hashes of a cell's four corners, and Cloudy layers three such noises.
float Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
               seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float ValueNoise(float x, float y, float scale, uint32_t seed) {
  const float fx = x / scale;
  const float fy = y / scale;
  const float x0 = std::floor(fx);
  const float y0 = std::floor(fy);
  // Floor, unlike a plain cast, keeps cells even below zero: -0.5 falls in cell -1 with fraction
  // 0.5.
  const auto ix = static_cast<int32_t>(x0);
  const auto iy = static_cast<int32_t>(y0);
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  const float tx = smooth(fx - x0);
  const float ty = smooth(fy - y0);
  const float a = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * tx;
  const float b =
      Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * tx;
  return a + (b - a) * ty;
}

float Cloudy(float x, float y, float scale, uint32_t seed) {
  // The weights 4, 2 and 1 add up to the divisor 7, so the range stays that of ValueNoise.
  return (ValueNoise(x, y, scale, seed) * 4 + ValueNoise(x, y, scale / 2, seed + 1) * 2 +
          ValueNoise(x, y, scale / 4, seed + 2)) /
         7;
}

}  // namespace qv::demo
