// Deterministic noise for textures, stars and rain: the same numbers on every machine and run.
#pragma once

#include <cstdint>

namespace qv::demo {

// A number in 0 ... 1 from the integer coordinates and a seed.
float Hash(int32_t x, int32_t y, uint32_t seed);
// Smooth value noise in 0 ... 1 with features about `scale` pixels apart.
float ValueNoise(float x, float y, float scale, uint32_t seed);
// Three octaves of value noise, in 0 ... 1.
float Cloudy(float x, float y, float scale, uint32_t seed);

}  // namespace qv::demo
