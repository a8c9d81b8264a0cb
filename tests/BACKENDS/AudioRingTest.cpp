// The device's ring of buffers: order across growth, whole-buffer counts and silence.
#include <gtest/gtest.h>

#include "BACKENDS/common/AudioRing.h"

namespace qv {
namespace {

std::vector<int16_t> Buffer(size_t frames, int16_t value) {
  return std::vector<int16_t>(frames * 2, value);
}

TEST(AudioRing, PlaysBuffersInOrderAcrossGrowthAndWrapAround) {
  AudioRing ring;
  // Unequal sizes, and more buffers than the ring first holds, queued while one is half played.
  const struct {
    size_t frames;
    int16_t value;
  } buffers[] = {{3, 1}, {2, 2}, {4, 3}, {1, 4}, {5, 5}, {2, 6}, {3, 7}};
  std::vector<int16_t> expected;
  for (int i = 0; i < 3; ++i) {
    const std::vector<int16_t> b = Buffer(buffers[i].frames, buffers[i].value);
    ring.Queue(b.data(), buffers[i].frames);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  std::vector<int16_t> played(7);
  EXPECT_EQ(ring.Fill(played.data(), played.size()), 1);  // buffer 1 whole, buffer 2 begun
  for (int i = 3; i < 7; ++i) {
    const std::vector<int16_t> b = Buffer(buffers[i].frames, buffers[i].value);
    ring.Queue(b.data(), buffers[i].frames);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  int whole = 1;
  while (played.size() < expected.size() + 6) {
    int16_t chunk[5];
    whole += ring.Fill(chunk, 5);
    played.insert(played.end(), chunk, chunk + 5);
  }
  expected.resize(played.size(), 0);  // silence once the queue runs dry
  EXPECT_EQ(played, expected);
  EXPECT_EQ(whole, 7);
  EXPECT_EQ(ring.FramesPlayed(), 20u);
}

TEST(AudioRing, ClearDropsEverythingAndEmptyBuffersAreIgnored) {
  AudioRing ring;
  const std::vector<int16_t> b = Buffer(4, 9);
  ring.Queue(b.data(), 4);
  ring.Queue(b.data(), 0);
  ring.Queue(nullptr, 4);
  int16_t out[4];
  EXPECT_EQ(ring.Fill(out, 4), 0);
  ring.Clear();
  EXPECT_EQ(ring.Fill(out, 4), 0);
  EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(4, 0));
  ring.Queue(b.data(), 2);
  EXPECT_EQ(ring.Fill(out, 4), 1) << "a buffer queued after the clear plays from its start";
  EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(4, 9));
  EXPECT_EQ(ring.FramesPlayed(), 2u);
}

}  // namespace
}  // namespace qv
