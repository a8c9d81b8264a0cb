// The timed transitions of the screen module: frames follow the clock, the music follows the
// picture, effects off and skip mode change the picture at once, quitting stops the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "support/ProgramState.h"
#include "support/ScreenFixtures.h"
#include "support/TestHost.h"

namespace {

using qv::PackRGB565;

// Each test starts from a black screen and a white next picture, so the grey value of a pixel is
// the blend level itself. Time passes only through the host's pump rounds of pumpStepMs each, and
// the trace sink splits the sound and transition lines into two lists that the tests compare in
// order.
class Transition : public testing::Test {
 protected:
  void SetUp() override {
    qvtest::ResetProgramState();
    qv::InitScreen();
    qv::FillScreen(0, 0, 0);
    qv::FillNext(255, 255, 255);
    host.pumpStepMs = 10;
    qv::SetTraceSink([this](const std::string& line) {
      if (line.find("\"ev\":\"sound\"") != std::string::npos) sound.push_back(Strip(line));
      if (line.find("\"ev\":\"transition\"") != std::string::npos)
        transitions.push_back(Strip(line));
    });
  }
  void TearDown() override {
    // The sink holds a pointer to the fixture, so it goes first: nothing traced by ExitScreen or
    // later may reach the vectors.
    qv::SetTraceSink(nullptr);
    qv::ExitScreen();
    qvtest::ResetProgramState();
  }
  // The line without its time and kind.
  static std::string Strip(const std::string& line) {
    // Cuts at the first comma after the "ev" key and drops the closing brace: a line ending in
    // "ev":"sound","call":"StopBgm"} becomes "call":"StopBgm". The line must contain "ev", which
    // the sink has already checked.
    const size_t start = line.find(',', line.find("\"ev\""));
    return line.substr(start + 1, line.size() - start - 2);
  }
  static uint16_t At(int x, int y) { return *qv::screenSurface().PixelPtr(x, y); }
  static bool ScreenIsNext() {
    return std::equal(qv::nextBuffer().Pixels(), qv::nextBuffer().Pixels() + 640 * 480,
                      qv::screenSurface().Pixels());
  }
  // Expected levels take the same 16-bit packing as the screen, so close levels such as 24 and 25
  // can compare equal.
  static uint16_t Grey(int v) {
    return PackRGB565(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v));
  }
  // Pixels (0, 0) and (1, 0) as each pump round sees them: one per half of the checkerboard.
  void WatchPixels() {
    // The hook runs before the round draws its frame, so each entry shows what the previous round
    // left, and the first entry is the untouched start.
    host.onPump = [this] { seen.push_back({At(0, 0), At(1, 0)}); };
  }
  std::vector<std::string> CallsOf(const char* call) const {
    std::vector<std::string> out;
    for (const std::string& s : sound) {
      if (s.find(std::string("\"call\":\"") + call + "\"") != std::string::npos) out.push_back(s);
    }
    return out;
  }

  qvtest::TestHost host;
  qv::QVMemoryStream rule;
  std::vector<std::string> sound;
  std::vector<std::string> transitions;
  std::vector<std::pair<uint16_t, uint16_t>> seen;
};

TEST_F(Transition, WithoutEffectsOrInSkipModeThePictureChangesAtOnce) {
  struct Case {
    uint8_t effects, skip;
    int kind;  // 0 fade, 1 rule, 2 fade with music 3, 3 rule with music 0
    const char* sound;
  } cases[] = {
      {0, 0, 0, nullptr},
      {1, 1, 1, nullptr},
      {0, 1, 2, "\"call\":\"PlayBgm\",\"number\":3"},
      {1, 1, 3, "\"call\":\"StopBgm\""},
  };
  for (const Case& c : cases) {
    // The case before left the white picture up; without this repaint ScreenIsNext would hold even
    // if the transition drew nothing.
    qv::FillScreen(0, 0, 0);
    host.presents.clear();
    sound.clear();
    qv::settings.effectsOn = c.effects;
    qv::screenState.skipMode = c.skip;
    // A single pump round would move the clock by 10 ms, so an equal time proves that the loop was
    // never entered.
    const uint32_t before = host.now;
    switch (c.kind) {
      case 0: qv::CrossFade(1000); break;
      case 1: qv::RuleTransition(1000, rule); break;
      case 2: qv::CrossFadeWithMusic(1000, 3); break;
      default: qv::RuleTransitionWithMusic(1000, rule, 0); break;
    }
    EXPECT_TRUE(ScreenIsNext()) << c.kind;
    EXPECT_EQ(host.presents.size(), 1u) << c.kind;
    EXPECT_EQ(host.now, before) << "no time passes";
    if (c.sound == nullptr) {
      EXPECT_TRUE(sound.empty()) << c.kind;
    } else {
      ASSERT_EQ(sound.size(), 1u) << c.kind;
      EXPECT_EQ(sound[0], c.sound);
    }
  }
  // An immediate change is still traced with the duration asked for; only animated tells it from a
  // timed one.
  EXPECT_EQ(transitions.back(), "\"kind\":\"rule\",\"ms\":1000,\"music\":0,\"animated\":0");
}

TEST_F(Transition, CrossFadeLevelsFollowTheClock) {
  WatchPixels();
  qv::CrossFade(100);
  // Rounds see the clock at 10, 20 ... 100 ms after the start; the level is e * 255 / 100, and
  // each frame recomputes one half of the checkerboard, starting with (0, 0)'s.
  const std::vector<std::pair<uint16_t, uint16_t>> expected = {
      {Grey(0), Grey(0)},     {Grey(25), Grey(0)},    {Grey(25), Grey(51)},
      {Grey(76), Grey(51)},   {Grey(76), Grey(102)},  {Grey(127), Grey(102)},
      {Grey(127), Grey(153)}, {Grey(178), Grey(153)}, {Grey(178), Grey(204)},
      {Grey(229), Grey(204)},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(ScreenIsNext());
  // The rounds at 10 to 90 ms each present a blend; the one at 100 ms ends the loop and presents
  // the finished picture instead.
  EXPECT_EQ(host.presents.size(), 10u) << "nine frames and the final one";
  EXPECT_EQ(qv::prevBuffer().Pixels()[0], 0) << "the picture it came from";
  EXPECT_EQ(transitions.back(), "\"kind\":\"fade\",\"ms\":100,\"music\":-1,\"animated\":1");
}

TEST_F(Transition, ZeroDurationGoesStraightToTheLastFrame) {
  // The duration is the divisor of the level, so zero has to bypass the blending altogether.
  qv::CrossFade(0);
  EXPECT_TRUE(ScreenIsNext());
  EXPECT_EQ(host.presents.size(), 1u);
}

TEST_F(Transition, LongDurationsKeepRisingLevels) {
  // Past 2^32 / 255 ms a 32-bit e * 255 would wrap; halfway through the level is still 127.
  host.pumpStepMs = 1u << 25;
  WatchPixels();
  // Halfway, e * 255 is 2^25 * 255 = 8556380160. Wrapped to 32 bits and divided by 2^26 it would
  // give level 63 instead of 127.
  qv::CrossFade(1u << 26);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1].first, Grey(127));
}

TEST_F(Transition, QuittingStopsTheLoopHalfWay) {
  int rounds = 0;
  host.onPump = [&] {
    // The request arrives inside the third pump, at 30 ms, and that same round must not draw any
    // more: only the frames of 10 and 20 ms count.
    if (++rounds == 3) qv::RequestQuit();
  };
  qv::RuleTransitionWithMusic(100, rule, 2);
  EXPECT_EQ(host.presents.size(), 2u) << "no final frame";
  EXPECT_FALSE(ScreenIsNext());
  EXPECT_TRUE(CallsOf("PlayBgm").empty());
  const auto steps = CallsOf("CrossFadeBgm");
  ASSERT_FALSE(steps.empty());
  // Step 255 is what a completed cross-fade ends with, as MusicFollowsThePicture shows.
  EXPECT_EQ(steps.back().find("\"step\":255"), std::string::npos)
      << "the new music never took over";
}

TEST_F(Transition, RuleWipeChangesDarkRulePixelsFirst) {
  // Left half rule 0, right half rule 255.
  qvtest::PutBytes(rule,
                   qvtest::MakeQvg(0, 640, 480, [](int x, int) { return x < 320 ? 0 : 255; }));
  host.pumpStepMs = 50;
  // Both sampled pixels have an even x + y and so belong to the same checkerboard half; the single
  // blended frame at 50 ms updates them together.
  host.onPump = [this] { seen.push_back({At(0, 0), At(320, 0)}); };
  qv::RuleTransition(100, rule);
  // Level 127: weight 254 where the rule is 0, 0 where it is 255.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::make_pair(Grey(254), Grey(0)));
  EXPECT_TRUE(ScreenIsNext());
  EXPECT_EQ(qv::screenState.crossFadeParity, 0);
  // One blended frame leaves the rule parity at 1 while the fade's parity stays 0, so the two
  // kinds of transition alternate independently.
  EXPECT_EQ(qv::screenState.ruleParity, 1);
}

TEST_F(Transition, MusicFollowsThePicture) {
  qv::CrossFadeWithMusic(30, 0);
  // Levels 85 and 170 at 10 and 20 ms; at 30 ms the music stops.
  const std::vector<std::string> fadeOut = {
      "\"call\":\"SetBgmVolume\",\"volume\":255", "\"call\":\"SetBgmVolume\",\"volume\":170",
      "\"call\":\"SetBgmVolume\",\"volume\":85", "\"call\":\"StopBgm\""};
  // Fading out to music 0 sets the volume to 255 minus the level, beginning at full volume before
  // any time has passed.
  EXPECT_EQ(sound, fadeOut);

  sound.clear();
  // The screen is already white from the fade, so this run says something about the sound only.
  // The step passed on equals the picture's level.
  qv::RuleTransitionWithMusic(30, rule, 4);
  const std::vector<std::string> crossFade = {
      "\"call\":\"CrossFadeBgm\",\"number\":4,\"step\":0",
      "\"call\":\"CrossFadeBgm\",\"number\":4,\"step\":85",
      "\"call\":\"CrossFadeBgm\",\"number\":4,\"step\":170",
      "\"call\":\"CrossFadeBgm\",\"number\":4,\"step\":255"};
  EXPECT_EQ(sound, crossFade);
}

TEST_F(Transition, NegativeMusicRunsThePlainTransition) {
  for (int kind = 0; kind < 2; ++kind) {
    qv::FillScreen(0, 0, 0);
    host.presents.clear();
    if (kind == 0) {
      qv::CrossFadeWithMusic(30, -2);
    } else {
      qv::RuleTransitionWithMusic(30, rule, -7);
    }
    EXPECT_TRUE(ScreenIsNext()) << kind;
    // Blends at 10 and 20 ms and the final picture at 30 ms.
    EXPECT_EQ(host.presents.size(), 3u) << kind;
  }
  EXPECT_TRUE(sound.empty());
  // The music was given as -7 but is traced as -1: all negative numbers count as no music.
  EXPECT_EQ(transitions.back(), "\"kind\":\"rule\",\"ms\":30,\"music\":-1,\"animated\":1");
}

}  // namespace
