// SoundGame: the folder is written once and kept for the whole test program.
#include "SoundGame.h"

#include <cmath>
#include <string>

#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "OggMaker.h"
#include "SYSTEM/PakFixture.h"
#include "support/ProgramState.h"

namespace qvtest {
namespace {

// Makes a one-channel tone that lasts frames / rate seconds: 8 * 22050 frames at 22050 Hz are 8 s.
std::string Ogg(double hz, int frames, int rate = 44100) {
  Tone tone;
  tone.channels = 1;
  tone.rate = rate;
  tone.frames = frames;
  tone.leftHz = hz;
  tone.amplitude = kLevel;
  const std::vector<uint8_t> bytes = MakeOgg(tone);
  return {bytes.begin(), bytes.end()};
}

struct GameFolder {
  GameFolder() {
    WriteFile(dir / "Bgm" / "1.ogg", Ogg(kBgm1, 5 * 44100));
    WriteFile(dir / "Bgm" / "2.ogg", Ogg(kBgm2, 8 * 22050, 22050));
    // The same name is in Bgm.pak at another pitch, so the tone heard tells which of the two was
    // found.
    WriteFile(dir / "Bgm" / "3.ogg", Ogg(kBgm3Loose, 44100));
    WriteFile(dir / "Bgm" / "300.ogg", Ogg(kBgm300, 44100));
    WriteFile(dir / "Bgm.pak", PakEntry("3.ogg", 1, Ogg(kBgm3Pak, 44100)));
    WriteFile(dir / "Wave" / "se.ogg", Ogg(kSe, 22050));
    WriteFile(dir / "Wave" / "se2.ogg", Ogg(kSe2, 44100));
    WriteFile(dir / "Wave" / "v1.ogg", Ogg(kVoice1, 22050));
    WriteFile(dir / "Wave" / "v2.ogg", Ogg(kVoice2, 22050));
    WriteFile(dir / "Wave.pak", PakEntry("click.ogg", 1, Ogg(kClick, 22050)));
  }
  TempDir dir;
};

// The static is built on the first call, so the tones are encoded once and the folder outlasts
// each single test.
const TempDir& Game() {
  static const GameFolder folder;
  return folder.dir;
}

}  // namespace

SoundGameTest::SoundGameTest() {
  ResetProgramState();
  qv::SetBaseDirectory(Game().Path().string().c_str());
  qv::settings.bgmOn = qv::settings.pcmOn = qv::settings.voiceOn = 1;
}

// Runs while host still exists, and also after tests that have called ExitSound themselves.
SoundGameTest::~SoundGameTest() {
  qv::ExitSound();
  ResetProgramState();
}

// Finishing one buffer makes the sound manager queue another, and the samples past the old end are
// returned. Each call moves the sound on, so keep the result to measure two tones in it.
std::vector<int16_t> SoundGameTest::Next() {
  const size_t before = host.Queued().size();
  EXPECT_TRUE(host.FinishBuffer());
  const std::vector<int16_t> all = host.Queued();
  return {all.begin() + static_cast<long>(before), all.end()};
}

double SoundGameTest::Level(double hz) { return Level(Next(), hz); }

double SoundGameTest::Level(const std::vector<int16_t>& b, double hz) {
  return ToneLevel(b, 2, 0, hz);
}

// A lone sine has an RMS of level / sqrt(2), 0.283 for 0.4; a second tone as loud would raise it
// to 0.4.
void SoundGameTest::ExpectOnly(const std::vector<int16_t>& b, double hz, double level) {
  EXPECT_NEAR(Level(b, hz), level, 0.02) << hz << " Hz";
  EXPECT_NEAR(Rms(b, 2, 0) / 32768, level / std::sqrt(2.0), 0.02)
      << "nothing else sounds beside " << hz << " Hz";
}

void SoundGameTest::ExpectSilent(const std::vector<int16_t>& b) {
  EXPECT_EQ(b, std::vector<int16_t>(b.size(), 0));
}

}  // namespace qvtest
