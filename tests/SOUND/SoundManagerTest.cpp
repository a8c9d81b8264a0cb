// The sound manager: where sounds are found, the music number and channel, the three phases of a
// cross-fade, effects with their looping name, voices, the switches, and running without sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SOUND/SoundManager.h"
#include "PLATFORM/Trace.h"
#include "SoundGame.h"

namespace qv {
namespace {

using SoundManagerTest = qvtest::SoundGameTest;
using qvtest::kBgm1;
using qvtest::kBgm2;
using qvtest::kBgm300;
using qvtest::kBgm3Pak;
using qvtest::kClick;
using qvtest::kLevel;
using qvtest::kSe;
using qvtest::kSe2;
using qvtest::kVoice1;
using qvtest::kVoice2;

// Number 3 exists both in Bgm.pak and as a loose file, and the two differ in pitch, so the tone
// heard tells which one was opened.
TEST_F(SoundManagerTest, MusicIsFoundInTheArchiveFirstThenTheFolder) {
  InitSound();
  const struct {
    int number;
    double hz;
    // The number is kept in 8 bits: 300 is recorded as 300 - 256 = 44, although the file is still
    // looked up as 300.
    uint8_t recorded;
  } cases[] = {{3, kBgm3Pak, 3}, {1, kBgm1, 1}, {2, kBgm2, 2}, {300, kBgm300, 44}};
  for (const auto& c : cases) {
    PlayBgm(c.number);
    EXPECT_EQ(GetBgmNumber(), c.recorded) << c.number;
    ExpectOnly(Next(), c.hz);  // replaced at once, no fade
  }
  // A number without a file is recorded all the same, and the music before it stops.
  PlayBgm(77);  // no such music
  EXPECT_EQ(GetBgmNumber(), 77);
  ExpectSilent(Next());
  EXPECT_EQ(GetBgmPosition(), -1);
}

TEST_F(SoundManagerTest, NumbersBelowOneAreIgnored) {
  InitSound();
  PlayBgm(1);
  PlayBgm(0);
  PlayBgm(-4);
  CrossFadeBgm(0, 0);
  CrossFadeBgm(-1, 255);
  // The number is valid in these two calls, so it is the step outside 0 to 255 that gets them
  // ignored.
  CrossFadeBgm(2, 256);
  CrossFadeBgm(2, -1);
  EXPECT_EQ(GetBgmNumber(), 1);
  ExpectOnly(Next(), kBgm1);
}

TEST_F(SoundManagerTest, MusicOffRecordsTheNumberAndReplayStartsItFromTheBeginning) {
  InitSound();
  PlayBgm(1);
  const std::vector<int16_t> first = Next();
  Next();
  settings.bgmOn = 0;
  StopBgm();
  // With the switch off the number is only recorded. ReplayBgm later starts whatever number was
  // recorded last.
  PlayBgm(3);
  EXPECT_EQ(GetBgmNumber(), 3);
  ExpectSilent(Next());
  settings.bgmOn = 1;
  ReplayBgm();
  ExpectOnly(Next(), kBgm3Pak);
  PlayBgm(1);
  StopBgm();
  ExpectSilent(Next());
  EXPECT_EQ(GetBgmNumber(), 1) << "kept while stopped";
  ReplayBgm();
  EXPECT_EQ(Next(), first) << "from its first sample";
}

// Step 0 starts the new piece unheard on the other channel, the steps between set both volumes,
// and step 255 drops the old piece and makes the new channel current. GetBgmNumber changes only at
// that last step.
TEST_F(SoundManagerTest, ACrossFadeRunsInThreePhases) {
  InitSound();
  PlayBgm(1);
  Next();
  CrossFadeBgm(2, 0);
  EXPECT_EQ(GetBgmNumber(), 1) << "the change has only begun";
  ExpectOnly(Next(), kBgm1);
  CrossFadeBgm(2, 64);
  std::vector<int16_t> b = Next();
  // The old piece gets 255 - step and the new one step, both out of 256: at step 64 that is 191
  // and 64.
  EXPECT_NEAR(Level(b, kBgm1), kLevel * 191 / 256, 0.02);
  EXPECT_NEAR(Level(b, kBgm2), kLevel * 64 / 256, 0.02);
  CrossFadeBgm(2, 200);
  b = Next();
  EXPECT_NEAR(Level(b, kBgm1), kLevel * 55 / 256, 0.02);
  EXPECT_NEAR(Level(b, kBgm2), kLevel * 200 / 256, 0.02);
  CrossFadeBgm(2, 255);
  EXPECT_EQ(GetBgmNumber(), 2);
  ExpectOnly(Next(), kBgm2);
  // 384 keeps its low 8 bits, 128, which is half of 256.
  SetBgmVolume(256 + 128);  // the low 8 bits
  EXPECT_NEAR(Level(kBgm2), kLevel / 2, 0.02) << "the new channel is now current";
  StopBgm();
  ExpectSilent(Next());
  PlayBgm(1);  // on the channel that is now current
  ExpectOnly(Next(), kBgm1);
}

TEST_F(SoundManagerTest, FinishingAFadeThatNeverBeganLeavesSilence) {
  InitSound();
  PlayBgm(1);
  Next();
  // Without step 0 nothing was loaded on the other channel. The last step still drops the old
  // piece and switches over, so the number says 3 while nothing plays, until PlayBgm starts it.
  CrossFadeBgm(3, 255);
  EXPECT_EQ(GetBgmNumber(), 3);
  ExpectSilent(Next());
  EXPECT_EQ(GetBgmPosition(), -1);
  PlayBgm(3);
  ExpectOnly(Next(), kBgm3Pak);
}

TEST_F(SoundManagerTest, WithMusicOffACrossFadeOnlyRecordsItsEnd) {
  InitSound();
  settings.bgmOn = 0;
  CrossFadeBgm(2, 0);
  // The steps before 255 leave no mark while music is off, so the number stays 0 and a replay at
  // this point would not know of piece 2.
  CrossFadeBgm(2, 100);
  EXPECT_EQ(GetBgmNumber(), 0);
  ExpectSilent(Next());
  CrossFadeBgm(2, 255);
  EXPECT_EQ(GetBgmNumber(), 2);
  settings.bgmOn = 1;
  ReplayBgm();
  ExpectOnly(Next(), kBgm2);
}

TEST_F(SoundManagerTest, ThePositionCountsFromTheStartLessOneBuffer) {
  host.now = 10000;
  InitSound();
  EXPECT_EQ(GetBgmPosition(), -1);
  PlayBgm(1);
  host.now = 10100;
  // One buffer is 250 ms. After 100 ms the difference would be negative and is held at 0, because
  // -1 means that no music plays; after 1000 ms it is 750.
  EXPECT_EQ(GetBgmPosition(), 0);
  host.now = 11000;
  EXPECT_EQ(GetBgmPosition(), 750);
}

TEST_F(SoundManagerTest, EffectsLoopWhenAskedAndRecordTheLoopingName) {
  InitSound();
  // The looping name is kept for saves. A later effect that does not loop clears it, and so does
  // StopSe.
  PlaySe("se.ogg", 1);
  EXPECT_STREQ(GetLoopSeName().CStr(), "se.ogg");
  ExpectOnly(Next(), kSe);
  ExpectOnly(Next(), kSe);
  // The effect lasts half a second, which is the two buffers checked above. The next two are
  // skipped unchecked, and the one after them must sound again.
  Next();  // the rest and the gap of the loop
  Next();
  SCOPED_TRACE("looped");
  ExpectOnly(Next(), kSe);
  PlaySe("se2.ogg", 0);
  EXPECT_STREQ(GetLoopSeName().CStr(), "");
  ExpectOnly(Next(), kSe2);
  PlaySe("se.ogg", 1);
  StopSe();
  EXPECT_STREQ(GetLoopSeName().CStr(), "");
  ExpectSilent(Next());
  settings.pcmOn = 0;
  PlaySe("se.ogg", 1);
  EXPECT_STREQ(GetLoopSeName().CStr(), "se.ogg") << "recorded for a save even with effects off";
  ExpectSilent(Next());
  // The recorded name alone starts nothing; another PlaySe is needed.
  settings.pcmOn = 1;
  SCOPED_TRACE("turning effects on does not start it");
  ExpectSilent(Next());
}

// A half-second effect fills two buffers; the rewind at its end then leaves one silent.
TEST_F(SoundManagerTest, ALoopGoesOnWithoutAGapUnlessGaplessIsOff) {
  // Eight buffers are enough to see the rhythm repeat: two with sound and one silent when GAPLESS
  // is 0, no break when it is 1.
  const struct {
    int32_t gapless;
    const char* heard;  // per buffer: 1 the effect, 0 silence
  } cases[] = {{1, "11111111"}, {0, "11011011"}};
  for (const auto& c : cases) {
    settings.gapless = c.gapless;
    InitSound();
    PlaySe("se.ogg", 1);
    std::string heard;
    for (int b = 0; b < 8; ++b) {
      const std::vector<int16_t> buffer = Next();
      // Half the level decides between sound and silence. A buffer counted as sound must then hold
      // the whole tone at full level, so one that is only partly filled does not pass.
      heard += Level(buffer, kSe) > kLevel / 2 ? '1' : '0';
      if (heard.back() == '1') ExpectOnly(buffer, kSe);
    }
    EXPECT_EQ(heard, c.heard) << "GAPLESS=" << c.gapless;
    ExitSound();
  }
}

// Each kind's percent becomes floor(v * 256 / 100) / 256 of its output, at once for what plays.
TEST_F(SoundManagerTest, EachKindOfSoundHasItsOwnVolume) {
  // By the formula above, 50 percent becomes 128, 25 becomes 64 and 0 stays 0.
  settings.bgmVolume = 50;
  settings.seVolume = 25;
  settings.voiceVolume = 0;
  InitSound();
  PlayBgm(1);
  // The one-second effect and the half-second voice both reach into the second buffer, where the
  // new volumes are measured.
  PlaySe("se2.ogg", 0);
  PlayVoice("v1.ogg");
  std::vector<int16_t> b = Next();
  EXPECT_NEAR(Level(b, kBgm1), kLevel * 128 / 256, 0.01);
  EXPECT_NEAR(Level(b, kSe2), kLevel * 64 / 256, 0.01);
  EXPECT_NEAR(Level(b, kVoice1), 0, 0.01);
  settings.bgmVolume = 100;
  settings.seVolume = 75;
  settings.voiceVolume = 100;
  // Changes the volume of what is already playing, without a restart.
  ApplySoundSettings();
  b = Next();
  EXPECT_NEAR(Level(b, kBgm1), kLevel, 0.01);
  EXPECT_NEAR(Level(b, kSe2), kLevel * 192 / 256, 0.01);
  EXPECT_NEAR(Level(b, kVoice1), kLevel, 0.01) << "the voice went on unheard";
  SCOPED_TRACE("the music's volume holds on either channel of a cross-fade");
  settings.bgmVolume = 50;
  ApplySoundSettings();
  // Step 0 and step 255 in a row move the music to the other channel, which must have taken over
  // the 50 percent.
  CrossFadeBgm(2, 0);
  CrossFadeBgm(2, 255);
  EXPECT_NEAR(Level(Next(), kBgm2), kLevel * 128 / 256, 0.01);
}

TEST_F(SoundManagerTest, AVoicePlaysOnceAndCutsOffTheOneBefore) {
  InitSound();
  PlayVoice("v1.ogg");
  ExpectOnly(Next(), kVoice1);
  PlayVoice("v2.ogg");
  ExpectOnly(Next(), kVoice2);
  ExpectOnly(Next(), kVoice2);
  // The half second is over after two buffers, and a voice does not loop.
  ExpectSilent(Next());
  ExpectSilent(Next());
  PlayVoice("click.ogg");  // from Wave.pak
  ExpectOnly(Next(), kClick);
  settings.voiceOn = 0;
  // With voices off the call returns without cutting off the voice that is playing.
  PlayVoice("v1.ogg");
  SCOPED_TRACE("with voices off the click plays on");
  ExpectOnly(Next(), kClick);
}

// A voice ends when its decoding ends or its half second has passed on the clock since it
// started, whichever comes first: a device that plays nothing must not keep it going for good.
TEST_F(SoundManagerTest, AVoiceEndsByItsLengthWhereNoDevicePlaysItOut) {
  // The clock cases sit on either side of the 500 ms length. In the fourth case the clock stands
  // still, so only the end of the decoding can finish the voice.
  const struct {
    const char* what;
    bool device;
    uint32_t clockMs;  // how far the clock goes after the start
    int buffersPlayed;
    bool playing;
  } cases[] = {
      {"no device, before its length", false, 499, 0, true},
      {"no device, its length passed", false, 500, 0, false},
      {"a stalled device, its length passed", true, 500, 0, false},
      {"a device that played it out before the clock moved", true, 0, 4, false},
      {"a device that played part of it", true, 100, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.audioAvailable = c.device;
    // Set before PlayVoice, since the length is counted from the time of that call.
    host.now = 1000;
    InitSound();
    PlayVoice("v1.ogg");
    EXPECT_TRUE(VoicePlaying());
    for (int b = 0; b < c.buffersPlayed; ++b) (void)Next();
    host.now = 1000 + c.clockMs;
    EXPECT_EQ(VoicePlaying(), c.playing);
    ExitSound();
  }
}

TEST_F(SoundManagerTest, MusicEffectAndVoiceSoundTogether) {
  InitSound();
  PlayBgm(1);
  PlaySe("se2.ogg", 0);
  PlayVoice("v1.ogg");
  const std::vector<int16_t> b = Next();
  // Each tone keeps its own full level: the mixer adds the sounds and does not share the level out
  // among them.
  for (const double hz : {kBgm1, kSe2, kVoice1}) EXPECT_NEAR(Level(b, hz), kLevel, 0.02) << hz;
}

TEST_F(SoundManagerTest, WithoutADeviceTheStateIsKept) {
  host.audioAvailable = false;
  InitSound();
  PlayBgm(300);
  EXPECT_EQ(GetBgmNumber(), 44);
  // The position comes from the clock and not from the device, so music counts as playing here: 0
  // and not -1.
  EXPECT_EQ(GetBgmPosition(), 0);
  CrossFadeBgm(2, 0);
  CrossFadeBgm(2, 255);
  EXPECT_EQ(GetBgmNumber(), 2);
  PlaySe("se.ogg", 1);
  EXPECT_STREQ(GetLoopSeName().CStr(), "se.ogg");
  EXPECT_EQ(host.QueuedBuffers(), 0u);
}

TEST_F(SoundManagerTest, BeforeInitAndAfterExitCallsOnlyKeepState) {
  InitSound();
  ExitSound();
  PlayBgm(5);
  CrossFadeBgm(6, 0);
  CrossFadeBgm(6, 100);
  // The last step records 6 even after ExitSound, as it does with music off.
  CrossFadeBgm(6, 255);
  SetBgmVolume(3);
  StopBgm();
  PlaySe("se.ogg", 1);
  PlayVoice("v1.ogg");
  StopSe();
  EXPECT_EQ(GetBgmNumber(), 6);
  EXPECT_EQ(GetBgmPosition(), -1);
  EXPECT_STREQ(GetLoopSeName().CStr(), "");
}

TEST_F(SoundManagerTest, TheTraceNamesEachCallAndEachChangeOfAFade) {
  InitSound();
  std::vector<std::string> lines;
  SetTraceSink([&](const std::string& line) {
    // The sink gets every trace line, so the other kinds of event are filtered out.
    if (line.find("\"ev\":\"sound\"") != std::string::npos) lines.push_back(line);
  });
  host.now = 500;
  PlayBgm(1);
  CrossFadeBgm(2, 0);
  // A step that repeats the one before is not traced again: these three calls give one line.
  for (int i = 0; i < 3; ++i) CrossFadeBgm(2, 10);
  CrossFadeBgm(2, 11);
  CrossFadeBgm(2, 255);
  // The name goes in as Shift_JIS bytes and appears in the trace as UTF-8.
  PlaySe("\x89\xb9.ogg", 1);
  // The sink holds a reference to the local lines, so it must be removed before the test returns.
  SetTraceSink(nullptr);
  const std::vector<std::string> expected = {
      R"({"t":500,"ev":"sound","call":"PlayBgm","number":1})",
      R"({"t":500,"ev":"sound","call":"CrossFadeBgm","number":2,"step":0})",
      R"({"t":500,"ev":"sound","call":"CrossFadeBgm","number":2,"step":10})",
      R"({"t":500,"ev":"sound","call":"CrossFadeBgm","number":2,"step":11})",
      R"({"t":500,"ev":"sound","call":"CrossFadeBgm","number":2,"step":255})",
      R"({"t":500,"ev":"sound","call":"PlaySe","name":"音.ogg","loop":1})",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace qv
