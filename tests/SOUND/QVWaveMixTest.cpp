// QVWaveMix: the stream of 250 ms buffers, channels summed in order, the device's lifetime,
// working on without a device, and the trace of channel operations.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "CLASS/SOUND/QVWaveMix.h"
#include "FakeDecoder.h"
#include "OggMaker.h"
#include "PLATFORM/Trace.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::FakeDecoder;
using qvtest::FakeSound;

// Counts samples, not frames: two per frame, so even positions are left and odd ones right.
constexpr size_t kBuffer = QVWaveMix::kBufferSamples;

class QVWaveMixTest : public ::testing::Test {
 protected:
  // The mixers are created inside the tests, after this reset, so the Init and Exit counts include
  // their own calls.
  QVWaveMixTest() { FakeDecoder::Reset(); }

  // The samples of queued buffer b.
  std::vector<int16_t> Buffer(size_t b) {
    // The host keeps finished buffers too, so b counts from the first one ever queued. A buffer
    // not yet queued comes back empty instead of being read out of range.
    const std::vector<int16_t> all = host.Queued();
    if (all.size() < (b + 1) * kBuffer) return {};
    return {all.begin() + static_cast<long>(b * kBuffer),
            all.begin() + static_cast<long>((b + 1) * kBuffer)};
  }

  qvtest::TestHost host;
};

TEST_F(QVWaveMixTest, StreamsSilenceInQuarterSecondBuffersWhileNothingPlays) {
  QVWaveMix mix(&FakeDecoder::Table());
  ASSERT_TRUE(mix.Open());
  EXPECT_EQ(host.QueuedBuffers(), 2u) << "both buffers are queued when Open returns";
  // Each finished buffer is replaced by a new one: 2 from Open and 6 refills make 8.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(host.FinishBuffer());
  EXPECT_EQ(host.QueuedBuffers(), 8u);
  EXPECT_EQ(host.Queued(), std::vector<int16_t>(8 * kBuffer, 0));
  EXPECT_TRUE(mix.Close());
  // A second Close has nothing to do and says so; the list of device calls below shows that it
  // does not reach the device again.
  EXPECT_FALSE(mix.Close());
  EXPECT_EQ(host.DeviceCalls(), (std::vector<std::string>{"open", "reset", "close"}));
}

TEST_F(QVWaveMixTest, ChannelsAreSummedZeroToFourWithSaturationAfterEach) {
  QVWaveMix mix(&FakeDecoder::Table());
  ASSERT_TRUE(mix.Open());
  const int values[] = {30000, 30000, -30000, -10000, 100};
  for (int ch = 0; ch < 5; ++ch) {
    FakeSound sound;
    sound.frames = 100000;
    sound.left = values[ch];
    // The right side carries the negated values, so clipping is tested at both ends of the range.
    sound.right = -values[ch];
    FakeDecoder::Define("s" + std::to_string(ch), sound);
    ASSERT_TRUE(mix.OpenChannel(ch, ("s" + std::to_string(ch)).c_str()));
    mix.PlayChannel(ch);
  }
  // Buffers 0 and 1 were filled with silence during Open, before any channel played, so the sound
  // first appears in buffer 2.
  ASSERT_TRUE(host.FinishBuffer());
  const std::vector<int16_t> b = Buffer(2);
  ASSERT_EQ(b.size(), kBuffer);
  // 30000 + 30000 clips to 32767, then -30000, -10000 and +100.
  EXPECT_EQ(b[0], 32767 - 30000 - 10000 + 100);
  // The result is 7132 while the left side gives -7133, because the negative limit lies one step
  // further from zero than the positive one.
  EXPECT_EQ(b[1], -32768 + 30000 + 10000 - 100);
  EXPECT_EQ(b[kBuffer - 2], b[0]);
}

TEST_F(QVWaveMixTest, ChannelOperationsReachTheChannelsAndTheTrace) {
  std::vector<std::string> lines;
  // The sink refers to the local list, so it must be taken out again before the list goes away.
  SetTraceSink([&](const std::string& line) { lines.push_back(line); });
  QVWaveMix mix(&FakeDecoder::Table());
  ASSERT_TRUE(mix.Open());
  FakeSound sound;
  sound.frames = 100000;
  sound.left = sound.right = 1234;
  FakeDecoder::Define("Bgm.pak|3.ogg", sound);
  host.now = 2000;
  // The open fails but is still traced, with ok 0, and its path appears converted to UTF-8.
  EXPECT_FALSE(mix.OpenChannel(1, "\x89\xb9.ogg"));  // Shift-JIS
  ASSERT_TRUE(mix.OpenChannelPak(1, "Bgm.pak", "3.ogg"));
  mix.SetChannelLoop(1, 1);
  mix.PlayChannelMuted(1);
  mix.SetChannelVolume(1, 128);
  host.now = 2400;
  // The position counts from PlayMuted at 2000, not from the volume change: 2400 - 2000 - 250 =
  // 150. Reading it leaves no line in the trace.
  EXPECT_EQ(mix.GetChannelPosition(1), 150);
  ASSERT_TRUE(host.FinishBuffer());
  // 1234 * 128 / 256 = 617, which shows that the volume reached the channel.
  EXPECT_EQ(Buffer(2)[0], 617);
  mix.StopChannel(1);
  mix.PlayChannel(1);
  SetTraceSink(nullptr);
  const std::vector<std::string> expected = {
      R"({"t":2000,"ev":"channel","op":"open","ch":1,"path":"音.ogg","ok":0})",
      R"({"t":2000,"ev":"channel","op":"openpak","ch":1,"archive":"Bgm.pak","entry":"3.ogg","ok":1})",
      R"({"t":2000,"ev":"channel","op":"loop","ch":1,"value":1})",
      R"({"t":2000,"ev":"channel","op":"playmuted","ch":1})",
      R"({"t":2000,"ev":"channel","op":"volume","ch":1,"value":128})",
      R"({"t":2400,"ev":"channel","op":"stop","ch":1})",
      R"({"t":2400,"ev":"channel","op":"play","ch":1})",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(QVWaveMixTest, WithoutADeviceChannelsStillKeepTheirState) {
  host.audioAvailable = false;
  QVWaveMix mix(&FakeDecoder::Table());
  EXPECT_FALSE(mix.Open());
  EXPECT_FALSE(mix.Close());
  FakeSound sound;
  sound.frames = 1000;
  FakeDecoder::Define("s", sound);
  ASSERT_TRUE(mix.OpenChannel(2, "s"));
  mix.PlayChannel(2);
  // The position follows the clock and not the device, so code waiting on it also works on a
  // machine without sound.
  EXPECT_EQ(mix.GetChannelPosition(2), 0);
  mix.StopChannel(2);
  EXPECT_EQ(mix.GetChannelPosition(2), -1);
  EXPECT_EQ(host.QueuedBuffers(), 0u);
  EXPECT_EQ(FakeDecoder::Decodes(2), 0) << "nothing is decoded";
}

TEST_F(QVWaveMixTest, WithoutADecoderTheDeviceStreamsSilence) {
  QVWaveMix mix(nullptr);
  ASSERT_TRUE(mix.Open());
  EXPECT_FALSE(mix.OpenChannel(0, "s"));
  mix.PlayChannel(0);
  ASSERT_TRUE(host.FinishBuffer());
  // Two buffers from Open and one refill, all silent: a missing decoder disables the channels but
  // not the stream.
  EXPECT_EQ(host.Queued(), std::vector<int16_t>(3 * kBuffer, 0));
}

TEST_F(QVWaveMixTest, DestroyingAnOpenMixerClosesTheDeviceThenTheDecoder) {
  {
    QVWaveMix mix(&FakeDecoder::Table());
    ASSERT_TRUE(mix.Open());
    ASSERT_TRUE(host.FinishBuffer());
    // The decoder must stay initialised while the device is still streaming, since a refill may
    // call it.
    EXPECT_EQ(FakeDecoder::Exits(), 0);
  }
  EXPECT_EQ(host.DeviceCalls(), (std::vector<std::string>{"open", "reset", "close"}));
  EXPECT_EQ(FakeDecoder::Inits(), 1);
  EXPECT_EQ(FakeDecoder::Exits(), 1);
}

TEST_F(QVWaveMixTest, ClosingDoesNotWaitForADeviceThatStoppedCallingBack) {
  QVWaveMix mix(&FakeDecoder::Table());
  ASSERT_TRUE(mix.Open());
  const auto start = std::chrono::steady_clock::now();
  // The test host finishes a buffer just when told to, so no notice arrives during this call. A
  // Close that waited for the queued buffers would hang here.
  EXPECT_TRUE(mix.Close());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(host.QueuedBuffers(), 2u);
  ASSERT_TRUE(mix.Open()) << "and opens again";
  // The second Open queues two new buffers on top of the two left from the first, and the refill
  // below shows that the new stream responds.
  EXPECT_EQ(host.QueuedBuffers(), 4u);
  ASSERT_TRUE(host.FinishBuffer());
}

TEST_F(QVWaveMixTest, NoticesArrivingTogetherEachRefillOneBuffer) {
  QVWaveMix mix(&FakeDecoder::Table());
  ASSERT_TRUE(mix.Open());
  const std::function<void()> notice = host.Notice();
  // The notices come without a pause, so several can be pending at once. If they were merged into
  // one signal, fewer than five refills would follow the first two buffers.
  for (int i = 0; i < 5; ++i) notice();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Refilling happens on another thread, so the count is polled. The deadline turns a lost notice
  // into a failed check instead of an endless loop.
  while (host.QueuedBuffers() < 7u && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(host.QueuedBuffers(), 7u);
}

TEST_F(QVWaveMixTest, ARealStreamLoopsThroughTheBuiltInDecoder) {
  qvtest::TempDir dir;
  qvtest::Tone tone;
  tone.channels = 1;
  tone.rate = 22050;
  // Half a second fills two buffers of 250 ms, so the place of the gap is known.
  tone.frames = 11025;  // half a second
  tone.leftHz = 1000;
  const std::string path = (dir / "tone.ogg").string();
  qvtest::WriteFile(path, qvtest::MakeOgg(tone));
  QVWaveMix mix(&BuiltInOggDecoder());
  ASSERT_TRUE(mix.Open());
  ASSERT_TRUE(mix.OpenChannel(3, path.c_str()));
  mix.SetChannelLoop(3, 1);
  mix.PlayChannel(3);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(host.FinishBuffer());
  // Buffers 2 and 3 hold the tone, 4 is the rewind gap, 5 and 6 the tone again.
  for (const size_t b : {2u, 3u, 5u, 6u}) {
    const std::vector<int16_t> samples = Buffer(b);
    EXPECT_NEAR(qvtest::CrossingsPerSecond(samples, 2, 0), 2000, 40) << b;
    // Exact equality holds because the mono samples are copied to both sides without separate
    // processing.
    EXPECT_EQ(qvtest::Rms(samples, 2, 0), qvtest::Rms(samples, 2, 1)) << b;
    EXPECT_NEAR(qvtest::Rms(samples, 2, 0), 0.5 * 32768 / std::sqrt(2.0), 600) << b;
  }
  EXPECT_EQ(Buffer(4), std::vector<int16_t>(kBuffer, 0));
  EXPECT_EQ(Buffer(2), Buffer(5)) << "the loop replays the same samples";
}

}  // namespace
}  // namespace qv
