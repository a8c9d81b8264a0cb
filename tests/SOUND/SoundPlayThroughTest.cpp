// A script of music, a timed change, a looping effect, a voice and a fade-out, played on the
// headless backend in virtual time and checked on the captured sound: which tone sounds in each
// quarter second, and how loud.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "OggMaker.h"
#include "RUNTIME/FrameTiming.h"
#include "SoundGame.h"
#include "support/WavSamples.h"

namespace qv {
namespace {

using qvtest::kBgm1;
using qvtest::kBgm2;
using qvtest::kLevel;
using qvtest::kSe;
using qvtest::kVoice1;

constexpr size_t kQuarter = 11025;  // frames of a buffer

class SoundPlayThrough : public qvtest::SoundGameTest {
 protected:
  void Run(const std::vector<std::string>& lines) {
    std::string source;
    for (const std::string& line : lines) source += Utf8ToSjis(line) + "\r\n";
    source += "\r\n";
    QVMemoryStream stream;
    stream.Write(source.data(), static_cast<int32_t>(source.size()));
    script.LoadScript(stream);
    while (script.GetStatus() == ScriptStatus::Run) script.Dispatch();
  }

  // Buffer k of the capture: a quarter second from k * 250 ms.
  std::vector<int16_t> Quarter(size_t k) const {
    if ((k + 1) * kQuarter * 2 > wav.size()) return {};
    return {wav.begin() + static_cast<long>(k * kQuarter * 2),
            wav.begin() + static_cast<long>((k + 1) * kQuarter * 2)};
  }

  QVScript script;
  std::vector<int16_t> wav;
};

TEST_F(SoundPlayThrough, TheCapturedSoundFollowsTheScript) {
  const qvtest::TempDir out;
  {
    HeadlessPlatform headless;
    HeadlessOptions options;
    options.audioPath = (out / "sound.wav").string();
    options.tracePath = (out / "trace.jsonl").string();
    std::string error;
    ASSERT_TRUE(headless.Open(options, error)) << error;
    SetHost(&headless);
    ResetFrameClock();
    settings.gapless = 0;  // the quarters below hear each loop's gap
    InitSound();
    Run({"[楽曲演奏](1)", "[時間待機](2000)", "[楽曲切替](1000,2)", "[時間待機](2000)",
         "[音波再生](se.ogg,0)"});
    PlayVoice("v1.ogg");
    Run({"[時間待機](2000)", "[楽曲停止](1000)", "[音波停止]", "[楽曲待機](5000)",
         "[時間待機](2000)"});  // a frame wait counts from the end of the one before: to 8000 ms
    ExitSound();
    EXPECT_TRUE(headless.Finish());
    SetHost(&host);
  }
  wav = qvtest::WavSamples(qvtest::ReadFile(out / "sound.wav"));
  ASSERT_GE(wav.size(), 32 * kQuarter * 2);

  // Two buffers are queued ahead, so quarter k sounds what the channels held at (k - 1) * 250 ms.
  struct Expect {
    size_t first, last;  // quarters
    double bgm1, bgm2, se, voice;
  };
  const double f = kLevel;
  const Expect expected[] = {
      {0, 1, 0, 0, 0, 0},                            // queued before the music
      {2, 9, f, 0, 0, 0},                            // music 1 from 0 ms
      {10, 10, f * 192 / 256, f * 63 / 256, 0, 0},   // the change from 2000 ms
      {11, 11, f * 128 / 256, f * 127 / 256, 0, 0},  //
      {12, 12, f * 64 / 256, f * 191 / 256, 0, 0},   //
      {13, 17, 0, f, 0, 0},                          // music 2 from 3000 ms
      {18, 19, 0, f, f, f},                          // effect and voice at 4000 ms
      {20, 20, 0, f, 0, 0},                          // the effect rewinds
      {21, 22, 0, f, f, 0},                          // and loops
      {23, 23, 0, f, 0, 0},                          //
      {24, 25, 0, f, f, 0},                          //
      {26, 26, 0, f * 192 / 256, 0, 0},              // fading out from 6000 ms
      {27, 27, 0, f * 128 / 256, f, 0},              // the effect loops on
      {28, 28, 0, f * 64 / 256, f, 0},
      {29, 29, 0, f / 256, 0, 0},
      {30, 31, 0, 0, 0, 0},  // stopped at 7000 ms
  };
  for (const Expect& e : expected) {
    for (size_t k = e.first; k <= e.last; ++k) {
      const std::vector<int16_t> q = Quarter(k);
      const std::string where = "quarter " + std::to_string(k);
      EXPECT_NEAR(Level(q, kBgm1), e.bgm1, 0.01) << where << ", music 1";
      EXPECT_NEAR(Level(q, kBgm2), e.bgm2, 0.01) << where << ", music 2";
      EXPECT_NEAR(Level(q, kSe), e.se, 0.01) << where << ", effect";
      EXPECT_NEAR(Level(q, kVoice1), e.voice, 0.01) << where << ", voice";
    }
  }
  EXPECT_EQ(Quarter(31), std::vector<int16_t>(2 * kQuarter, 0));
}

}  // namespace
}  // namespace qv
