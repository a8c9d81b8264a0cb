// QVOgg: mixing (sides, the volume rule, saturation), pausing by volume, the loop and its gap,
// playing out, the position clock, opens that cut off, rewinds, decoding in blocks.
#include <gtest/gtest.h>

#include <vector>

#include "CLASS/SOUND/QVOgg.h"
#include "FakeDecoder.h"
#include "support/TestHost.h"

namespace qv {
namespace {

using qvtest::FakeDecoder;
using qvtest::FakeSample;
using qvtest::FakeSound;

// One output buffer is a quarter of a second: 11025 stereo frames, two samples each. The frame
// counts in the tests below are chosen around this number.
constexpr int kFrames = QVOgg::kOutSamples / 2;  // frames of one output buffer

// Runs QVOgg against a scripted decoder and a settable clock. Nothing runs in the background: a
// channel advances when a test calls Mix, one output buffer per call.
class QVOggTest : public ::testing::Test {
 protected:
  // The fake keeps its state in static members shared by all tests. The body runs after the
  // members are built, so the Init made by ogg comes before this reset.
  QVOggTest() { FakeDecoder::Reset(); }

  // Opens and starts the sound on the channel.
  void Start(int channel, const FakeSound& sound, uint8_t loop = 0) {
    FakeDecoder::Define("s" + std::to_string(channel), sound);
    // A failed assertion leaves just this helper, not the calling test, which then goes on with a
    // channel that is not playing.
    ASSERT_TRUE(ogg.OpenFile(channel, ("s" + std::to_string(channel)).c_str()));
    // The loop flag has to follow the open, because a newly opened channel is expected to start
    // without looping and at full volume.
    ogg.SetLoop(channel, loop);
    ogg.Play(channel);
  }

  // MixChannel adds to what the buffer holds, so fill stands for the sum of the channels mixed
  // earlier. With the default of 0 the result is the channel alone.
  std::vector<int16_t> Mix(int channel, int16_t fill = 0) {
    std::vector<int16_t> out(QVOgg::kOutSamples, fill);
    ogg.MixChannel(channel, out.data());
    return out;
  }

  // True when out holds frames first.. of the sound from output frame `at` for `count` frames.
  static ::testing::AssertionResult Holds(const std::vector<int16_t>& out, const FakeSound& sound,
                                          int at, int first, int count) {
    for (int i = 0; i < count; ++i) {
      for (int side = 0; side < 2; ++side) {
        // A mono sound has just channel 0, so it is expected unchanged on both sides. The
        // comparison is exact and therefore fits channels at full volume.
        const int16_t want = FakeSample(sound, first + i, sound.channels == 1 ? 0 : side);
        const int16_t got = out[static_cast<size_t>(2 * (at + i) + side)];
        if (got != want) {
          return ::testing::AssertionFailure() << "output frame " << at + i << " side " << side
                                               << ": " << got << " instead of " << want;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  static ::testing::AssertionResult Silent(const std::vector<int16_t>& out, int at, int count) {
    // Positions are given in frames and doubled to reach the interleaved samples. The check means
    // that nothing was added, provided the buffer was filled with 0.
    for (int i = 2 * at; i < 2 * (at + count); ++i) {
      if (out[static_cast<size_t>(i)] != 0) {
        return ::testing::AssertionFailure() << "sample " << i << " is " << out[i];
      }
    }
    return ::testing::AssertionSuccess();
  }

  // Declared before ogg, so the host with its clock exists first and is destroyed last.
  qvtest::TestHost host;
  QVOgg ogg{&FakeDecoder::Table()};
};

TEST_F(QVOggTest, MonoIsHeardOnBothSidesAndStereoKeepsItsSides) {
  for (const int channels : {1, 2}) {
    FakeSound sound;
    sound.channels = channels;
    sound.frames = 30000;
    sound.left = -500;
    sound.right = 700;
    // A step makes the samples change from frame to frame, so a repeated or skipped frame would be
    // found as well as a swapped side.
    sound.step = 3;
    Start(1, sound);
    const std::vector<int16_t> out = Mix(1);
    EXPECT_TRUE(Holds(out, sound, 0, 0, kFrames)) << channels;
  }
}

// A sample is multiplied by the volume and shifted right by 8: 32767 * 254 / 256 gives 32511.
// Volume 255 is the exception and leaves samples untouched; by the same formula 32767 would become
// 32639.
TEST_F(QVOggTest, VolumeScalesBySixteenthsOfTwoHundredFiftySix) {
  const struct {
    uint8_t volume;
    int sample;
    int16_t expected;
  } cases[] = {
      {255, 32767, 32767}, {255, -32768, -32768}, {254, 32767, 32511},
      {128, 1000, 500},    {128, -1001, -501},  // the shift rounds down
      {1, 255, 0},         {1, -1, -1},           {64, 4000, 1000},
  };
  for (const auto& c : cases) {
    FakeSound sound;
    sound.frames = 30000;
    sound.left = c.sample;
    sound.right = c.sample;
    Start(0, sound);
    // Set after Start, since opening the channel again for each case puts its volume back to full.
    ogg.SetVolume(0, c.volume);
    const std::vector<int16_t> out = Mix(0);
    EXPECT_EQ(out[0], c.expected) << int{c.volume} << " x " << c.sample;
    EXPECT_EQ(out[QVOgg::kOutSamples - 1], c.expected) << int{c.volume} << " x " << c.sample;
  }
}

TEST_F(QVOggTest, EachAdditionSaturatesSoTheOrderMatters) {
  const struct {
    int16_t already;
    int sample;
    int16_t expected;
  } cases[] = {{30000, 5000, 32767}, {-30000, -5000, -32768}, {32766, 1, 32767},
               {-32767, -1, -32768}, {32767, -1, 32766},      {-20000, 20000, 0}};
  // The cases include sums that land exactly on a limit, such as 32766 + 1, besides those that
  // pass it, such as 30000 + 5000, so clipping one step too early would show too.
  for (const auto& c : cases) {
    FakeSound sound;
    sound.frames = 30000;
    sound.left = sound.right = c.sample;
    Start(2, sound);
    EXPECT_EQ(Mix(2, c.already)[7], c.expected) << c.already << " + " << c.sample;
  }
  FakeSound loud;
  loud.frames = 30000;
  loud.left = loud.right = 30000;
  FakeSound negative = loud;
  negative.left = negative.right = -30000;
  Start(0, loud);
  Start(1, loud);
  Start(2, negative);
  std::vector<int16_t> out(QVOgg::kOutSamples, 0);
  // The running sum goes 30000, then 60000 clipped to 32767, then 2767. Clipping only once at the
  // end would give 30000.
  for (const int ch : {0, 1, 2}) ogg.MixChannel(ch, out.data());
  EXPECT_EQ(out[0], 2767) << "30000 + 30000 clips before -30000 is added";
  Start(0, loud);
  Start(1, loud);
  Start(2, negative);
  std::fill(out.begin(), out.end(), 0);
  // In reverse the sum goes -30000, 0, 30000 and never reaches a limit, so nothing is lost.
  for (const int ch : {2, 1, 0}) ogg.MixChannel(ch, out.data());
  EXPECT_EQ(out[0], 30000);
}

TEST_F(QVOggTest, VolumeZeroPausesInPlace) {
  FakeSound sound;
  sound.frames = 60000;
  sound.left = 0;
  sound.right = 5;
  sound.step = 1;
  Start(3, sound);
  EXPECT_TRUE(Holds(Mix(3), sound, 0, 0, kFrames));
  // At volume 0 no samples are consumed. If the stream merely ran on silently, the last check
  // would find frame 33075 instead of 11025.
  ogg.SetVolume(3, 0);
  EXPECT_TRUE(Silent(Mix(3), 0, kFrames));
  EXPECT_TRUE(Silent(Mix(3), 0, kFrames));
  ogg.SetVolume(3, 255);
  EXPECT_TRUE(Holds(Mix(3), sound, 0, kFrames, kFrames)) << "resumes at the frame after the pause";
}

TEST_F(QVOggTest, PlayMutedWaitsAtTheFirstSample) {
  FakeSound sound;
  sound.frames = 60000;
  sound.step = 2;
  FakeDecoder::Define("m", sound);
  // Opened by hand because Start would call Play, and the channel must begin muted here.
  ASSERT_TRUE(ogg.OpenFile(0, "m"));
  ogg.PlayMuted(0);
  EXPECT_TRUE(Silent(Mix(0), 0, kFrames));
  EXPECT_TRUE(Silent(Mix(0), 0, kFrames));
  // Raising the volume is all that is needed to begin; no second Play takes place, and the two
  // silent buffers have used up nothing.
  ogg.SetVolume(0, 255);
  EXPECT_TRUE(Holds(Mix(0), sound, 0, 0, kFrames));
}

// Output buffers in order, as the stream thread would ask for them.
TEST_F(QVOggTest, ALoopingStreamRestartsAfterAGap) {
  // 15000 frames: the decode end comes within the first block.
  FakeSound shortSound;
  // The second buffer gets the remaining 15000 - 11025 = 3975 frames and 7050 silent ones.
  // Together with the following silent buffer the gap is 18075 frames, about 410 ms.
  shortSound.frames = 15000;
  shortSound.left = 100;
  shortSound.right = 200;
  shortSound.step = 1;
  Start(0, shortSound, 1);
  EXPECT_TRUE(Holds(Mix(0), shortSound, 0, 0, kFrames));
  std::vector<int16_t> out = Mix(0);
  EXPECT_TRUE(Holds(out, shortSound, 0, kFrames, 15000 - kFrames));
  EXPECT_TRUE(Silent(out, 15000 - kFrames, 2 * kFrames - 15000)) << "rest of the last buffer";
  EXPECT_TRUE(Silent(Mix(0), 0, kFrames)) << "the buffer in which it rewinds";
  // The rewind happens in the mixing call after the one that ran dry, so a buffer without sound
  // separates the two passes.
  EXPECT_EQ(FakeDecoder::Rewinds(0), 1);
  EXPECT_TRUE(Holds(Mix(0), shortSound, 0, 0, kFrames)) << "from the start again";

  // Exactly one mono block (44100 frames, four buffers): the end is met in the fill that follows
  // the last sample, so the gap is one buffer.
  FakeSound block;
  block.channels = 1;
  block.frames = 44100;
  block.left = 1;
  block.step = 1;
  Start(1, block, 1);
  // Four buffers of 11025 frames use up the 44100 frames exactly, so the fourth has no silent
  // tail.
  for (int b = 0; b < 4; ++b) EXPECT_TRUE(Holds(Mix(1), block, 0, b * kFrames, kFrames)) << b;
  EXPECT_TRUE(Silent(Mix(1), 0, kFrames));
  EXPECT_TRUE(Holds(Mix(1), block, 0, 0, kFrames));
}

TEST_F(QVOggTest, AStreamWithoutLoopPlaysOutAndFallsIdle) {
  FakeSound sound;
  sound.frames = 15000;
  sound.step = 1;
  Start(2, sound);
  Mix(2);
  EXPECT_GE(ogg.GetPosition(2), 0);
  const std::vector<int16_t> out = Mix(2);
  EXPECT_TRUE(Holds(out, sound, 0, kFrames, 15000 - kFrames));
  EXPECT_TRUE(Silent(out, 15000 - kFrames, 2 * kFrames - 15000));
  // The channel still counts as playing while its last samples are on their way out. It turns idle
  // in the next mixing call, which finds nothing left.
  EXPECT_GE(ogg.GetPosition(2), 0) << "still draining";
  EXPECT_TRUE(Silent(Mix(2), 0, kFrames));
  EXPECT_EQ(ogg.GetPosition(2), -1);
  EXPECT_EQ(FakeDecoder::Rewinds(2), 0);
}

TEST_F(QVOggTest, ThePositionLagsByOneBufferAndRestartsAtEachLoop) {
  FakeSound sound;
  sound.frames = 15000;
  EXPECT_EQ(ogg.GetPosition(0), -1);
  // The clock must be set before Start, because Play takes the current time as the start of the
  // position.
  host.now = 1000;
  Start(0, sound, 1);
  const struct {
    uint32_t now;
    int32_t position;
  } reads[] = {{1000, 0}, {1100, 0}, {1250, 0}, {1251, 1}, {1400, 150}, {3000, 1750}};
  // The position is the time since the start minus 250 ms, held at 0 or above: at 1250 it is still
  // 0, at 1251 it is 1 and at 3000 it is 1750.
  for (const auto& r : reads) {
    host.now = r.now;
    EXPECT_EQ(ogg.GetPosition(0), r.position) << r.now;
  }
  Mix(0);
  Mix(0);
  host.now = 5000;
  // The third call restarts the clock at 5000 together with the stream, so 5400 gives 400 - 250 =
  // 150.
  Mix(0);  // rewinds
  EXPECT_EQ(ogg.GetPosition(0), 0);
  host.now = 5400;
  EXPECT_EQ(ogg.GetPosition(0), 150);
  // Subtracting the start at 5000 and the 250 ms leaves exactly 0x80000000, which is negative as a
  // signed 32-bit number.
  host.now = 5250 + 0x80000000u;
  EXPECT_EQ(ogg.GetPosition(0), 0) << "past the 32-bit range the clock reads negative, so 0";
}

TEST_F(QVOggTest, OpeningCutsOffTheOldStreamEvenWhenItFails) {
  FakeSound sound;
  sound.frames = 60000;
  Start(4, sound, 1);
  // Loop and low volume are set so that the successful open at the end has something to reset.
  ogg.SetVolume(4, 10);
  Mix(4);
  EXPECT_FALSE(ogg.OpenFile(4, "missing"));
  // The old stream stops even though the new name was not found, so a failed open never leaves the
  // previous sound running.
  EXPECT_EQ(ogg.GetPosition(4), -1);
  EXPECT_TRUE(Silent(Mix(4), 0, kFrames));
  ogg.Play(4);  // not opened: nothing
  EXPECT_TRUE(Silent(Mix(4), 0, kFrames));

  FakeDecoder::Define("next", sound);
  ASSERT_TRUE(ogg.OpenFile(4, "next"));
  EXPECT_TRUE(Silent(Mix(4), 0, kFrames)) << "an opened channel waits for Play";
  ogg.Play(4);
  EXPECT_TRUE(Holds(Mix(4), sound, 0, 0, kFrames)) << "at full volume and not looping again";
}

TEST_F(QVOggTest, PlayRewindsOnlyAStreamThatHasBeenPlayed) {
  FakeSound sound;
  sound.frames = 60000;
  sound.step = 1;
  Start(1, sound);
  // A freshly opened decoder already stands at its first sample, so the first Play has no reason
  // to rewind.
  EXPECT_EQ(FakeDecoder::Rewinds(1), 0);
  Mix(1);
  ogg.Stop(1);
  EXPECT_EQ(ogg.GetPosition(1), -1);
  EXPECT_TRUE(Silent(Mix(1), 0, kFrames));
  ogg.Play(1);
  EXPECT_EQ(FakeDecoder::Rewinds(1), 1);
  EXPECT_TRUE(Holds(Mix(1), sound, 0, 0, kFrames));

  ogg.Stop(1);
  FakeDecoder::failRewind = true;
  // The stream has been mixed since its last rewind, so Play needs another one. Starting without
  // it would continue from the middle.
  ogg.Play(1);
  EXPECT_EQ(ogg.GetPosition(1), -1) << "a failed rewind leaves the channel stopped";
  EXPECT_TRUE(Silent(Mix(1), 0, kFrames));
}

// A stream whose decoder stopped exactly at a block's end has decoded past its start.
TEST_F(QVOggTest, PlayAfterStopRewindsEvenWhenTheBlockWasJustRefilled) {
  FakeSound sound;
  sound.channels = 1;
  sound.frames = 100000;
  sound.step = 1;
  Start(0, sound);
  for (int b = 0; b < 4; ++b) Mix(0);  // one block exactly; the next is fetched at its end
  ogg.Stop(0);
  ogg.Play(0);
  // After the refill the read position is at the start of a block again, although 44100 frames
  // have been heard and the decoder is 88200 frames in. Judging by the read position alone would
  // skip the rewind.
  EXPECT_EQ(FakeDecoder::Rewinds(0), 1);
  EXPECT_TRUE(Holds(Mix(0), sound, 0, 0, kFrames));
}

TEST_F(QVOggTest, DecodingHappensInBlocks) {
  FakeSound mono;
  mono.channels = 1;
  mono.frames = 1000000;
  Start(0, mono);
  // Three buffers use 33075 of the 44100 decoded samples, so no further decoding is due yet.
  for (int b = 0; b < 3; ++b) Mix(0);
  EXPECT_EQ(FakeDecoder::Decodes(0), 10) << "one block of ten calls lasts four buffers";
  Mix(0);
  EXPECT_EQ(FakeDecoder::Decodes(0), 20) << "the next block comes as the last sample is used";
  FakeSound stereo = mono;
  stereo.channels = 2;
  Start(1, stereo);
  Mix(1);
  // A stereo block takes twenty decoder calls where a mono block takes ten.
  EXPECT_EQ(FakeDecoder::Decodes(1), 20);

  // Small decodes: one buffer takes several blocks, seamlessly.
  FakeSound small = stereo;
  small.perCall = 100;
  small.step = 1;
  Start(2, small);
  EXPECT_TRUE(Holds(Mix(2), small, 0, 0, kFrames));
  // Twenty calls of 100 frames make a block of 2000. Five blocks stop at 10000, short of the 11025
  // needed, so a sixth is fetched.
  EXPECT_EQ(FakeDecoder::Decodes(2), 20 * 6);
}

TEST_F(QVOggTest, AnyNegativeDecodeResultEndsTheStream) {
  FakeSound sound;
  sound.frames = 500;
  // The end code differs from the usual -1, so a comparison with that one value would miss it.
  sound.endCode = -7;
  Start(3, sound);
  EXPECT_TRUE(Holds(Mix(3), sound, 0, 0, 500));
  Mix(3);
  EXPECT_EQ(ogg.GetPosition(3), -1);
}

TEST_F(QVOggTest, ChannelsOutsideTheFiveAreIgnored) {
  FakeSound sound;
  sound.frames = 1000;
  FakeDecoder::Define("s", sound);
  for (const int ch : {-1, 5, 99}) {
    // The name is defined, so the open can fail only because of the channel number.
    EXPECT_FALSE(ogg.OpenFile(ch, "s"));
    EXPECT_FALSE(ogg.OpenPakFile(ch, "a", "b"));
    ogg.Play(ch);
    ogg.PlayMuted(ch);
    ogg.SetLoop(ch, 1);
    ogg.SetVolume(ch, 3);
    ogg.Stop(ch);
    EXPECT_EQ(ogg.GetPosition(ch), -1);
    EXPECT_TRUE(Silent(Mix(ch), 0, kFrames));
  }
}

TEST(QVOggWithoutDecoder, EveryOpenFailsAndNothingIsMixed) {
  qvtest::TestHost host;
  FakeDecoder::Reset();
  FakeSound sound;
  sound.frames = 1000;
  FakeDecoder::Define("s", sound);
  FakeDecoder::Define("a|b", sound);
  // A copy with one function missing. A table that is not complete must be treated like no decoder
  // at all.
  qv::OggDecoder partial = FakeDecoder::Table();
  partial.getChannels = nullptr;
  for (const OggDecoder* decoder :
       {static_cast<const OggDecoder*>(nullptr), static_cast<const OggDecoder*>(&partial)}) {
    QVOgg ogg(decoder);
    EXPECT_FALSE(ogg.Ready());
    EXPECT_FALSE(ogg.OpenFile(0, "s"));
    EXPECT_FALSE(ogg.OpenPakFile(0, "a", "b"));
    ogg.Play(0);
    // The buffer holds 9 instead of 0, so writing silence over it would be noticed as well as
    // adding to it.
    std::vector<int16_t> out(QVOgg::kOutSamples, 9);
    ogg.MixChannel(0, out.data());
    EXPECT_EQ(out, std::vector<int16_t>(QVOgg::kOutSamples, 9));
    EXPECT_EQ(ogg.GetPosition(0), -1);
  }
  // A rejected decoder is neither initialised nor shut down, so no call goes through a table with
  // gaps.
  EXPECT_EQ(FakeDecoder::Inits(), 0);
  EXPECT_EQ(FakeDecoder::Exits(), 0);
  { QVOgg ready(&FakeDecoder::Table()); }
  // The braces end the life of the complete one before this check, so its single Init must already
  // be paired with an Exit.
  EXPECT_EQ(FakeDecoder::Inits(), 1);
  EXPECT_EQ(FakeDecoder::Exits(), 1);
}

TEST_F(QVOggTest, ArchiveEntriesOpenThroughTheirOwnCall) {
  FakeSound sound;
  sound.frames = 30000;
  sound.step = 1;
  // The fake finds archive entries under the archive and entry names joined by a bar, so a plain
  // OpenFile of the entry name would not reach this sound.
  FakeDecoder::Define("Wave.pak|se.ogg", sound);
  ASSERT_TRUE(ogg.OpenPakFile(2, "Wave.pak", "se.ogg"));
  ogg.Play(2);
  EXPECT_TRUE(Holds(Mix(2), sound, 0, 0, kFrames));
}

}  // namespace
}  // namespace qv
