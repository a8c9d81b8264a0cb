// The engine's random numbers: MT19937 with the classic sgenrand seeding.
#pragma once

#include <cstdint>

namespace qv {

// The generator's whole state, to put it back exactly where it was.
struct RandomState {
  uint32_t words[624];
  int32_t index;
};

// Seeds from the millisecond clock.
void SeedRandom();
void SeedRandomWith(uint32_t seed);
// The next 32-bit output of the generator.
uint32_t RandomWord();
// A number in 0 ... n - 1; n must be at least 1.
uint32_t Random(uint32_t n);

RandomState SaveRandomState();
void RestoreRandomState(const RandomState& saved);

}  // namespace qv
