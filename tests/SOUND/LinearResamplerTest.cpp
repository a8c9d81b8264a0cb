// LinearResampler: exact interpolated values, and the same output however the input is cut.
#include <gtest/gtest.h>

#include <vector>

#include "CLASS/SOUND/LinearResampler.h"

namespace qv {
namespace {

// Input is fed to a resampler in chunks of a chosen size and all output is collected, so tests can
// compare exact values and different cuts of the same input. Run moves the input pointer and
// lowers the frame count as it consumes frames. The small output buffer forces several calls per
// chunk, and Pending keeps the loop going while output is still owed after the input is used up.
std::vector<int16_t> RunAll(int64_t rate, int channels, const std::vector<int16_t>& input,
                            int chunkFrames) {
  LinearResampler resampler;
  resampler.Reset();
  std::vector<int16_t> out;
  int16_t buffer[64];
  const int total = static_cast<int>(input.size()) / channels;
  for (int start = 0; start < total; start += chunkFrames) {
    const int16_t* in = input.data() + start * channels;
    int frames = std::min(chunkFrames, total - start);
    while (frames > 0 || resampler.Pending()) {
      const int n = resampler.Run(rate, channels, in, frames, buffer, 64 / channels);
      out.insert(out.end(), buffer, buffer + n * channels);
    }
  }
  return out;
}

TEST(LinearResampler, InterpolatesBetweenInputFrames) {
  // Output is at 44100, so 33075 steps 0.75 input frames at a time: 0, 225, 450, 675. The last
  // input frame has no successor and is not reached. From -3 to 0 the half step is 1.5, cut to 1,
  // which gives -2.
  const struct {
    int64_t rate;
    int channels;
    std::vector<int16_t> input;
    std::vector<int16_t> expected;
  } cases[] = {
      {22050, 1, {0, 100, -100}, {0, 50, 100, 0}},
      {11025, 1, {0, 400, 0}, {0, 100, 200, 300, 400, 300, 200, 100}},
      {22050, 2, {0, 10, 100, -10}, {0, 10, 50, 0}},
      {33075, 1, {0, 300, 600, 900}, {0, 225, 450, 675}},  // steps of three quarters
      {88200, 1, {0, 1, 2, 3, 4, 5}, {0, 2, 4}},
      {22050, 1, {-3, 0}, {-3, -2}},  // the share of the difference is cut towards zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunAll(c.rate, c.channels, c.input, 100), c.expected) << c.rate;
  }
}

TEST(LinearResampler, OutputDoesNotDependOnHowTheInputIsCut) {
  std::vector<int16_t> input;
  for (int i = 0; i < 2000; ++i) input.push_back(static_cast<int16_t>((i * 7919) % 20011 - 10000));
  for (const int64_t rate : {8000, 22050, 32000, 48000, 96000}) {
    const std::vector<int16_t> whole = RunAll(rate, 2, input, 1000);
    // 1000 input frames at 22050 should give about 2000. The tolerance is one input frame's worth
    // of output plus one, here 3, for the last frame that has no successor.
    EXPECT_NEAR(static_cast<double>(whole.size()) / 2, 1000.0 * 44100 / rate, 44100.0 / rate + 1);
    // With chunks of one frame, both ends of an interpolation arrive in different calls, so the
    // resampler has to carry the earlier one over.
    for (const int chunk : {1, 3, 17}) EXPECT_EQ(RunAll(rate, 2, input, chunk), whole) << rate;
  }
}

TEST(LinearResampler, ResetStartsOver) {
  LinearResampler resampler;
  const std::vector<int16_t> a = {1000, 2000, 3000};
  int16_t out[8];
  const int16_t* in = a.data();
  int frames = 3;
  ASSERT_EQ(resampler.Run(22050, 1, in, frames, out, 8), 4);
  resampler.Reset();
  const std::vector<int16_t> b = {-8, 8};
  in = b.data();
  frames = 2;
  ASSERT_EQ(resampler.Run(22050, 1, in, frames, out, 8), 2);
  // The output starts at b's own first frame, with nothing of a's 3000 in it; the next value is
  // halfway from -8 to 8.
  EXPECT_EQ(out[0], -8);
  EXPECT_EQ(out[1], 0);
}

}  // namespace
}  // namespace qv
