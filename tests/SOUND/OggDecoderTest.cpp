// The built-in decoder: exact 16-bit output, the per-call bound, the end, rewinding, five
// independent streams, rate conversion and files it must refuse.
#include <gtest/gtest.h>

#include "CLASS/SOUND/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/Lzss.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "OggMaker.h"
#include "SYSTEM/PakFixture.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::ChannelHz;
using qvtest::MakeOgg;
using qvtest::Tone;

// Every frame the decoder delivers on the stream, checking the per-call bound on the way.
std::vector<int16_t> DecodeAll(int channel) {
  // Collects interleaved samples until the decoder returns -1. An unopened channel gives an empty
  // vector, because GetChannels is 0 there and the first Decode already ends the loop.
  std::vector<int16_t> all;
  const int channels = GetChannels(channel);
  const int bound = channels == 1 ? kDecodeMaxMonoSamples : kDecodeMaxStereoFrames;
  // The buffer is longer than any allowed result and prefilled with a marker value, so a write
  // beyond the bound can be noticed after the loop.
  std::vector<int16_t> buffer(kDecodeMaxMonoSamples + 64, 0x5A5A);
  for (;;) {
    const int n = Decode(channel, buffer.data());
    // Only -1 is the regular end. Another negative value, or a count above the bound, is reported
    // by the expectations and then leaves the loop before it could form a bad iterator range
    // below.
    if (n == -1) break;
    EXPECT_GE(n, 0);
    EXPECT_LE(n, bound);
    if (n < 0 || n > bound) break;
    // Decode counts frames, not samples, so a stereo result of 100 stands for 200 values in the
    // buffer.
    all.insert(all.end(), buffer.begin(), buffer.begin() + n * channels);
  }
  EXPECT_EQ(buffer[static_cast<size_t>(bound * channels)], 0x5A5A) << "wrote past the bound";
  return all;
}

// The same file through libvorbisfile alone.
std::vector<int16_t> ReferenceDecode(const std::string& path) {
  // Serves as the yardstick for bit-exact comparisons. A file that cannot be opened yields an
  // empty vector, so a caller comparing against a non-empty decode still fails.
  std::vector<int16_t> all;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return all;
  char buffer[4096];
  int link = 0;
  long got = 0;
  // The arguments ask for little-endian, two-byte, signed samples. The result is a byte count, so
  // 4096 bytes become 2048 samples; 0 is the end and a negative value an error, and both stop the
  // loop.
  while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link)) > 0) {
    const auto* s = reinterpret_cast<const int16_t*>(buffer);
    all.insert(all.end(), s, s + got / 2);
  }
  ov_clear(&file);
  return all;
}

// Each test gets a freshly initialised decoder. The directory is a member, so it is destroyed
// after TearDown, when ExitOgg has already run.
class OggDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override { InitOgg(); }
  void TearDown() override { ExitOgg(); }

  // Returns the full path, ready to be handed to OpenOggFile. Tests that loop over cases reuse one
  // name and so replace the file of the case before.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    qvtest::WriteFile(path, bytes);
    return path;
  }

  qvtest::TempDir dir;
};

// At 44100 Hz no rate conversion takes part, so the samples can be compared for equality instead
// of within a tolerance.
TEST_F(OggDecoderTest, At44100TheOutputIsLibvorbisfilesOwn) {
  const struct {
    int channels;
    int frames;
  } cases[] = {{1, 30000}, {2, 30000}, {2, 100}};
  for (const auto& c : cases) {
    Tone tone;
    tone.channels = c.channels;
    tone.frames = c.frames;
    const std::string path = Write("t.ogg", MakeOgg(tone));
    ASSERT_NE(OpenOggFile(2, path.c_str()), 0);
    EXPECT_EQ(GetChannels(2), c.channels);
    const std::vector<int16_t> decoded = DecodeAll(2);
    EXPECT_EQ(decoded, ReferenceDecode(path)) << c.channels << " channels";
    // The comparison above would also pass if both decoders lost the same frames, so the length is
    // checked against the tone itself: 30000 stereo frames must give 60000 samples, without
    // padding from the last Vorbis block.
    EXPECT_EQ(decoded.size(), static_cast<size_t>(c.frames * c.channels));
    // DecodeAll has already received -1 once. A further call must repeat it and neither restart
    // the stream nor return 0, which would keep a polling caller waiting.
    EXPECT_EQ(Decode(2, std::vector<int16_t>(4410).data()), -1) << "the end stays the end";
  }
}

// Converted output has no exact reference, so it is judged by length, zero crossings and loudness.
// The two sides carry different tones, so swapped or blended channels would show.
TEST_F(OggDecoderTest, TonesKeepTheirPitchAndSides) {
  const struct {
    int rate;
    int channels;
  } cases[] = {{44100, 2}, {22050, 2}, {22050, 1}, {11025, 1}, {48000, 2}};
  for (const auto& c : cases) {
    Tone tone;
    tone.rate = c.rate;
    tone.channels = c.channels;
    tone.frames = c.rate;  // one second
    tone.leftHz = 500;
    tone.rightHz = 1500;
    const std::string path = Write("t.ogg", MakeOgg(tone));
    ASSERT_NE(OpenOggFile(0, path.c_str()), 0) << c.rate;
    const std::vector<int16_t> out = DecodeAll(0);
    // The tolerance below uses integer division: 44100 / 11025 + 1 allows 5 frames, 44100 / 22050
    // + 1 allows 3, and 48000 Hz leaves just 1.
    const double frames = static_cast<double>(out.size()) / c.channels;
    // The interpolation ends at the last input frame.
    EXPECT_NEAR(frames, 44100, 44100 / c.rate + 1) << c.rate << " Hz gives one second";
    // A sine crosses zero twice per period, so 500 Hz must give about 1000 crossings per second
    // and the 1500 Hz of the right side about 3000.
    EXPECT_NEAR(qvtest::CrossingsPerSecond(out, c.channels, 0), 1000, 10) << c.rate;
    if (c.channels == 2) {
      EXPECT_NEAR(qvtest::CrossingsPerSecond(out, 2, 1), 3000, 30) << c.rate;
    }
    // A sine with amplitude 0.5 has a root mean square of 16384 / 1.414, about 11585. The margin
    // of 600 is roughly five percent, enough for lossy coding but not for a wrong gain.
    EXPECT_NEAR(qvtest::Rms(out, c.channels, 0), 0.5 * 32768 / std::sqrt(2.0), 600) << c.rate;
  }
}

TEST_F(OggDecoderTest, MoreThanTwoChannelsGiveFrontLeftAndRight) {
  const struct {
    int channels;
    // The index follows the Vorbis channel order: with three or five channels the centre stands
    // between left and right, so front right is channel 2; with four channels it is channel 1.
    int rightChannel;
  } cases[] = {{3, 2}, {4, 1}, {5, 2}};  // libvorbisenc leaks its 5.1 setup, so no 6
  for (const auto& c : cases) {
    Tone tone;
    tone.channels = c.channels;
    tone.leftHz = 300;
    tone.rightHz = 700;
    const std::string path = Write("t.ogg", MakeOgg(tone));
    ASSERT_NE(OpenOggFile(1, path.c_str()), 0) << c.channels;
    EXPECT_EQ(GetChannels(1), 2);
    const std::vector<int16_t> out = DecodeAll(1);
    EXPECT_NEAR(qvtest::CrossingsPerSecond(out, 2, 0), 600, 10) << c.channels;
    // Every source channel has its own pitch, so a wrong pick is audible in the count. Channel 2
    // sounds 700 + 400 = 1100 Hz and gives 2200 crossings, while channel 1 sounds 700 Hz and gives
    // 1400.
    EXPECT_NEAR(qvtest::CrossingsPerSecond(out, 2, 1), 2 * ChannelHz(tone, c.rightChannel), 20)
        << c.channels;
  }
}

// The second link differs in both rate and channel count. The caller has asked for the channel
// count once, so the decoder must convert later links to the layout it reported at the open.
TEST_F(OggDecoderTest, AChainedFileKeepsTheLayoutOfItsFirstLink) {
  Tone first;
  first.leftHz = 500;
  first.rightHz = 1500;
  Tone second;
  second.rate = 22050;
  second.frames = 22050;
  second.channels = 1;
  second.leftHz = 1000;
  second.serial = 99;
  std::vector<uint8_t> chained = MakeOgg(first);
  const std::vector<uint8_t> tail = MakeOgg(second);
  chained.insert(chained.end(), tail.begin(), tail.end());
  const std::string path = Write("chain.ogg", chained);
  ASSERT_NE(OpenOggFile(2, path.c_str()), 0);
  EXPECT_EQ(GetChannels(2), 2);
  const std::vector<int16_t> out = DecodeAll(2);
  // Two links of one second each, both delivered as stereo at 44100 Hz, make 2 * 2 * 44100 =
  // 176400 samples. The small margin covers the interpolated end of the 22050 Hz link.
  ASSERT_NEAR(out.size(), 4 * 44100u, 8);
  // The first link needs no conversion and fills exactly 2 * 44100 samples, so the cut falls on
  // the border between the links.
  const std::vector<int16_t> one(out.begin(), out.begin() + 2 * 44100);
  const std::vector<int16_t> two(out.begin() + 2 * 44100, out.end());
  EXPECT_NEAR(qvtest::CrossingsPerSecond(one, 2, 1), 3000, 30);
  EXPECT_NEAR(qvtest::CrossingsPerSecond(two, 2, 0), 2000, 20) << "the mono link on both sides";
  EXPECT_NEAR(qvtest::CrossingsPerSecond(two, 2, 1), 2000, 20);
  // The stream now stands in the mono link, so rewinding must also bring back the rate and channel
  // count of the first one.
  ASSERT_NE(Rewind(2), 0);
  EXPECT_EQ(DecodeAll(2), out);
}

TEST_F(OggDecoderTest, RewindRepeatsTheStreamExactly) {
  // The second rate goes through the interpolation, whose carried-over state must be reset as
  // well; a leftover frame would shift or alter the repeated samples.
  for (const int rate : {44100, 22050}) {
    Tone tone;
    tone.rate = rate;
    tone.frames = 20000;
    const std::string path = Write("t.ogg", MakeOgg(tone));
    ASSERT_NE(OpenOggFile(4, path.c_str()), 0);
    const std::vector<int16_t> first = DecodeAll(4);
    ASSERT_NE(Rewind(4), 0);
    EXPECT_EQ(DecodeAll(4), first) << "after the end, " << rate;
    // The stream is at its end again after the comparison. Without this rewind the single Decode
    // below would return -1 and the case in the middle could not be set up.
    ASSERT_NE(Rewind(4), 0);
    std::vector<int16_t> part(kDecodeMaxMonoSamples);
    ASSERT_GT(Decode(4, part.data()), 0);
    ASSERT_NE(Rewind(4), 0);
    EXPECT_EQ(DecodeAll(4), first) << "in the middle, " << rate;
  }
}

TEST_F(OggDecoderTest, FiveStreamsDecodeIndependently) {
  std::vector<std::vector<int16_t>> alone;
  std::vector<std::string> paths;
  for (int ch = 0; ch < kOggStreams; ++ch) {
    Tone tone;
    // Channel count, length and pitch vary by channel, and channel 3 adds rate conversion, so
    // state shared between streams would change at least one result.
    tone.channels = ch % 2 + 1;
    tone.rate = ch == 3 ? 22050 : 44100;
    tone.frames = 5000 + 3000 * ch;
    tone.leftHz = 200 + 100 * ch;
    paths.push_back(Write("t" + std::to_string(ch) + ".ogg", MakeOgg(tone)));
    ASSERT_NE(OpenOggFile(ch, paths.back().c_str()), 0);
    alone.push_back(DecodeAll(ch));
  }
  std::vector<std::vector<int16_t>> together(kOggStreams);
  // The first pass left every stream at its end. Opening the same files again puts them all back
  // at the start before the interleaved pass.
  for (int ch = 0; ch < kOggStreams; ++ch) ASSERT_NE(OpenOggFile(ch, paths[ch].c_str()), 0);
  std::vector<int16_t> buffer(kDecodeMaxMonoSamples);
  // Takes one block from each stream in turn. The loop ends after a round in which no stream
  // delivered, so streams that finish early are asked again and must keep reporting their end.
  for (bool any = true; any;) {
    any = false;
    for (int ch = 0; ch < kOggStreams; ++ch) {
      const int n = Decode(ch, buffer.data());
      if (n < 0) continue;
      any = true;
      together[ch].insert(together[ch].end(), buffer.begin(), buffer.begin() + n * GetChannels(ch));
    }
  }
  for (int ch = 0; ch < kOggStreams; ++ch) EXPECT_EQ(together[ch], alone[ch]) << ch;
}

TEST_F(OggDecoderTest, ArchiveEntriesPlayAsTheirOwnFiles) {
  Tone a;
  a.frames = 20000;
  Tone b;
  b.channels = 1;
  b.frames = 30000;
  b.serial = 7;
  const std::vector<uint8_t> aBytes = MakeOgg(a);
  const std::vector<uint8_t> bBytes = MakeOgg(b);
  const std::string aPath = Write("a.ogg", aBytes);
  const std::string bPath = Write("b.ogg", bBytes);
  const std::string aText(aBytes.begin(), aBytes.end());
  const std::string bText(bBytes.begin(), bBytes.end());
  // The packed entry holds the bytes of b.ogg, so it can be checked against the same loose file as
  // the stored one.
  const std::vector<uint8_t> packed = LzssEncode(bBytes.data(), bBytes.size());
  // Both stored, so an entry that read into its neighbour would come out as a chained stream.
  const std::string pak =
      qvtest::PakEntry("odd.ogg", 5, aText) + qvtest::PakEntry("a.ogg", kPakStored, aText) +
      qvtest::PakEntry("b.ogg", kPakStored, bText) +
      qvtest::PakEntry("z.ogg", kPakLzss, std::string(packed.begin(), packed.end()));
  const std::string pakPath = (dir / "Wave.pak").string();
  qvtest::WriteFile(pakPath, pak);
  const struct {
    const char* entry;
    const std::string& loose;
  } cases[] = {{"a.ogg", aPath}, {"b.ogg", bPath}, {"z.ogg", bPath}};
  for (const auto& c : cases) {
    ASSERT_NE(OpenOggPakFile(0, pakPath.c_str(), c.entry), 0) << c.entry;
    EXPECT_EQ(DecodeAll(0), ReferenceDecode(c.loose)) << c.entry;
    // Rewinding must return to the start of the entry, not of the archive, where the data of
    // another entry lies.
    ASSERT_NE(Rewind(0), 0);
    EXPECT_EQ(DecodeAll(0), ReferenceDecode(c.loose)) << c.entry << " after a rewind";
  }
  // This entry holds the valid bytes of a.ogg, so the refusal comes from its method number alone.
  // It stands first in the archive, so the successful opens above also had to step over it.
  EXPECT_EQ(OpenOggPakFile(0, pakPath.c_str(), "odd.ogg"), 0) << "an unknown method is passed over";
  // Entry names are matched with their case: the archive has a.ogg, and A.ogg is not found.
  EXPECT_EQ(OpenOggPakFile(0, pakPath.c_str(), "A.ogg"), 0);
  EXPECT_EQ(OpenOggPakFile(0, (dir / "none.pak").string().c_str(), "a.ogg"), 0);
  EXPECT_EQ(GetChannels(0), 0);
  // An entry that claims more bytes than the file holds is cut at the end of the file.
  qvtest::WriteFile(pakPath, qvtest::PakEntry("a.ogg", kPakStored, aText, 1 << 30));
  ASSERT_NE(OpenOggPakFile(0, pakPath.c_str(), "a.ogg"), 0);
  EXPECT_EQ(DecodeAll(0), ReferenceDecode(aPath));
}

TEST_F(OggDecoderTest, RefusesWhatIsNotAPlayableStream) {
  Tone tone;
  const std::vector<uint8_t> good = MakeOgg(tone);
  // The identification header fills a first page of 58 bytes, so 200 bytes end before the much
  // larger setup header is complete.
  const std::vector<uint8_t> headersOnly(good.begin(), good.begin() + 200);
  const std::vector<uint8_t> half(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> corrupt = good;
  // Changing every seventh byte, from the first on, breaks the opening capture pattern and puts at
  // least one wrong byte into every page, so no page passes its checksum.
  for (size_t i = 0; i < corrupt.size(); i += 7) corrupt[i] ^= 0x5A;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}},
               {"text", {'n', 'o', 't', ' ', 'o', 'g', 'g'}},
               {"cut inside the headers", headersOnly},
               {"cut in half", half},  // libvorbisfile finds no last page to seek by
               {"scrambled", corrupt}};
  for (const auto& c : cases) {
    const std::string path = Write("bad.ogg", c.bytes);
    EXPECT_EQ(OpenOggFile(1, path.c_str()), 0) << c.what;
    // A refused open must leave the channel as if it had never been opened, so each other call is
    // tried on it too.
    EXPECT_EQ(GetChannels(1), 0) << c.what;
    EXPECT_EQ(Decode(1, std::vector<int16_t>(4410).data()), -1) << c.what;
    EXPECT_EQ(Rewind(1), 0) << c.what;
  }
  EXPECT_EQ(OpenOggFile(1, (dir / "missing.ogg").string().c_str()), 0);
  const std::string path = Write("good.ogg", good);
  // The file is a good one, so only the channel number can cause the refusal; -1 and 5 lie
  // directly beside the valid range of 0 to 4.
  for (const int ch : {-1, 5, 1000}) {
    EXPECT_EQ(OpenOggFile(ch, path.c_str()), 0) << ch;
    EXPECT_EQ(GetChannels(ch), 0) << ch;
    EXPECT_EQ(Rewind(ch), 0) << ch;
    EXPECT_EQ(Decode(ch, std::vector<int16_t>(4410).data()), -1) << ch;
  }
}

TEST_F(OggDecoderTest, AFailedOpenClosesTheStreamBefore) {
  Tone tone;
  const std::string path = Write("good.ogg", MakeOgg(tone));
  ASSERT_NE(OpenOggFile(0, path.c_str()), 0);
  // The old stream is given up even though nothing replaces it, so a caller must not expect it to
  // play on after a failed open.
  EXPECT_EQ(OpenOggFile(0, (dir / "missing.ogg").string().c_str()), 0);
  EXPECT_EQ(Decode(0, std::vector<int16_t>(4410).data()), -1);
  // TearDown calls ExitOgg once more, so this also requires a second call to be harmless.
  ExitOgg();
  EXPECT_EQ(GetChannels(0), 0);
}

TEST(OggDecoderTable, TheBuiltInTableIsComplete) {
  EXPECT_TRUE(BuiltInOggDecoder().Complete());
  // Works on a copy, so clearing an entry leaves the built-in table whole for other tests.
  OggDecoder partial = BuiltInOggDecoder();
  partial.rewind = nullptr;
  EXPECT_FALSE(partial.Complete());
}

}  // namespace
}  // namespace qv
