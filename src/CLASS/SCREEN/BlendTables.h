// The multiplication and clamp tables behind every blend, and the per-channel steps built on them.
#pragma once

#include <cstdint>

namespace qv {

// MulTable[i][j] = floor(i * j / 255).
extern uint8_t MulTable[256][256];
// ClampTable[v] for v in -255 .. 510 is v limited to 0 .. 255.
extern const uint8_t* const ClampTable;

// Fills both tables; runs once at graphics start-up before any blit.
void BuildBlendTables();

inline uint8_t Mul(uint8_t i, uint8_t j) { return MulTable[i][j]; }
// min(255, d + mul(k, s)).
inline uint8_t AddScaled(uint8_t d, uint8_t s, uint8_t k) { return ClampTable[d + Mul(k, s)]; }
// max(0, d - (255 - mul(k, s))): a white source at full weight subtracts nothing.
inline uint8_t SubScaled(uint8_t d, uint8_t s, uint8_t k) {
  return ClampTable[d - (255 - Mul(k, s))];
}

}  // namespace qv
