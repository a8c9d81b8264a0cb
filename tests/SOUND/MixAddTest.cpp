// Mixing adds: the vector paths give exactly what the plain one-sample-at-a-time loop gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CLASS/SOUND/MixAdd.h"

namespace qv {
namespace {

// The fast mixing functions are run beside the plain loops on equal copies of the same buffers,
// and the results must match exactly. Lengths around multiples of eight and shifted starts
// exercise the leftovers that vector code handles separately. A second test pins the plain stereo
// loop to values worked out by hand, so agreement between the two is not the sole evidence.
TEST(MixAdd, VectorPathsMatchThePlainLoop) {
  // The fixed seed makes a failing combination come back on the next run.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  const int16_t extremes[] = {-32768, -32767, -256, -255, -1, 0, 1, 255, 256, 32766, 32767};
  for (const int32_t volume : {0, 1, 2, 63, 127, 128, 129, 200, 254, 255}) {
    for (const int32_t gain : {0, 1, 64, 128, 192, 255, 256}) {
      for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 33, 11025}) {
        for (const int offset : {0, 1}) {  // unaligned starts as well
          std::vector<int16_t> source(static_cast<size_t>(n + offset));
          std::vector<int16_t> out(static_cast<size_t>(2 * (n + offset)));
          for (size_t i = 0; i < source.size(); ++i) {
            // 3 and 11 share no factor, so every extreme value turns up within 33 samples, with
            // random ones between.
            source[i] = i % 3 == 0 ? extremes[i % 11] : static_cast<int16_t>(sample(random));
          }
          for (size_t i = 0; i < out.size(); ++i) {
            out[i] = i % 5 == 0 ? extremes[(i + 4) % 11] : static_cast<int16_t>(sample(random));
          }
          std::vector<int16_t> fast = out;
          std::vector<int16_t> plain = out;
          MixAddStereo(fast.data() + offset, source.data() + offset, n, volume, gain);
          MixAddStereoPlain(plain.data() + offset, source.data() + offset, n, volume, gain);
          // Whole buffers are compared, so a write before the offset or past the n samples shows
          // up too.
          ASSERT_EQ(fast, plain) << "stereo, volume " << volume << ", gain " << gain << ", " << n
                                 << " samples";
          fast = plain = out;
          // Mono input writes a left and right pair per sample, hence twice the offset in the
          // output.
          MixAddMono(fast.data() + 2 * offset, source.data() + offset, n, volume, gain);
          MixAddMonoPlain(plain.data() + 2 * offset, source.data() + offset, n, volume, gain);
          ASSERT_EQ(fast, plain) << "mono, volume " << volume << ", gain " << gain << ", " << n
                                 << " samples";
        }
      }
    }
  }
}

// The player's gain comes after the channel's volume, each rounding toward negative infinity.
TEST(MixAdd, GainScalesAfterTheVolume) {
  struct Case {
    int16_t sample;
    int32_t volume, gain;
    int16_t expected;
  } const cases[] = {
      {1000, 255, 256, 1000},   {1000, 255, 128, 500}, {-1001, 255, 128, -501},
      {1000, 128, 128, 250},    {-1, 255, 128, -1},    {32767, 255, 0, 0},
      {-32768, 255, 64, -8192}, {1001, 128, 192, 375},
  };
  for (const Case& c : cases) {
    // Mixing into silence leaves the scaled sample itself. For -1001, volume 255 changes nothing
    // and gain 128 halves it to -500.5, which rounds down to -501.
    int16_t out[2] = {0, 0};
    MixAddStereoPlain(out, &c.sample, 1, c.volume, c.gain);
    EXPECT_EQ(out[0], c.expected) << c.sample << " at " << c.volume << ", gain " << c.gain;
  }
}

}  // namespace
}  // namespace qv
