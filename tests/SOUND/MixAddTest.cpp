// Mixing adds: the vector paths give exactly what the plain one-sample-at-a-time loop gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CLASS/SOUND/MixAdd.h"

namespace qv {
namespace {

TEST(MixAdd, VectorPathsMatchThePlainLoop) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  const int16_t extremes[] = {-32768, -32767, -256, -255, -1, 0, 1, 255, 256, 32766, 32767};
  for (const int32_t volume : {0, 1, 2, 63, 127, 128, 129, 200, 254, 255}) {
    for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 33, 11025}) {
      for (const int offset : {0, 1}) {  // unaligned starts as well
        std::vector<int16_t> source(static_cast<size_t>(n + offset));
        std::vector<int16_t> out(static_cast<size_t>(2 * (n + offset)));
        for (size_t i = 0; i < source.size(); ++i) {
          source[i] = i % 3 == 0 ? extremes[i % 11] : static_cast<int16_t>(sample(random));
        }
        for (size_t i = 0; i < out.size(); ++i) {
          out[i] = i % 5 == 0 ? extremes[(i + 4) % 11] : static_cast<int16_t>(sample(random));
        }
        std::vector<int16_t> fast = out;
        std::vector<int16_t> plain = out;
        MixAddStereo(fast.data() + offset, source.data() + offset, n, volume);
        MixAddStereoPlain(plain.data() + offset, source.data() + offset, n, volume);
        ASSERT_EQ(fast, plain) << "stereo, volume " << volume << ", " << n << " samples";
        fast = plain = out;
        MixAddMono(fast.data() + 2 * offset, source.data() + offset, n, volume);
        MixAddMonoPlain(plain.data() + 2 * offset, source.data() + offset, n, volume);
        ASSERT_EQ(fast, plain) << "mono, volume " << volume << ", " << n << " samples";
      }
    }
  }
}

}  // namespace
}  // namespace qv
