// MT19937 (624-word state) with the seeding that fills each word from two LCG steps.
#include "RUNTIME/Random.h"

#include <algorithm>
#include <iterator>

#include "RUNTIME/FrameTiming.h"

namespace qv {
namespace {

// Keeps one program-wide generator state: seeding fills the word array and puts the index at its
// end, so the next draw renews the whole array before it tempers the first word. Saving and
// restoring carry the array and the index together, as the position in the sequence needs both.
constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

static_assert(kN == static_cast<int>(std::size(RandomState{}.words)));

uint32_t state[kN];
int index = kN + 1;  // not seeded yet

void Twist() {
  // From k = 227 on, (k + 397) % 624 wraps to words this pass has already renewed, so the words
  // must be visited in ascending order.
  for (int k = 0; k < kN; ++k) {
    const uint32_t y = (state[k] & kUpperMask) | (state[(k + 1) % kN] & kLowerMask);
    state[k] = state[(k + kM) % kN] ^ (y >> 1) ^ ((y & 1u) != 0 ? kMatrixA : 0u);
  }
  index = 0;
}

}  // namespace

void SeedRandomWith(uint32_t seed) {
  for (uint32_t& word : state) {
    word = seed & 0xFFFF0000u;
    seed = 69069u * seed + 1u;
    word |= (seed & 0xFFFF0000u) >> 16;
    seed = 69069u * seed + 1u;
  }
  index = kN;
}

void SeedRandom() { SeedRandomWith(NowMs()); }

uint32_t RandomWord() {
  if (index > kN) SeedRandomWith(4357u);  // the reference's default seed
  if (index >= kN) Twist();
  uint32_t y = state[index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

// Zero returns before a word is drawn, so it leaves the sequence where it was.
uint32_t Random(uint32_t n) { return n == 0 ? 0 : RandomWord() % n; }

RandomState SaveRandomState() {
  RandomState saved{};
  std::copy(std::begin(state), std::end(state), saved.words);
  saved.index = index;
  return saved;
}

void RestoreRandomState(const RandomState& saved) {
  std::copy(std::begin(saved.words), std::end(saved.words), state);
  index = saved.index;
}

}  // namespace qv
