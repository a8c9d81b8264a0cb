// The opening and the title menu through qvplay --headless: the logo, the fades, the buttons,
// hovering over the start button and a click that starts the first script.
#include <gtest/gtest.h>

#include "CLASS/SCREEN/BlendTables.h"
#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kLogo{200, 0, 0};
constexpr Rgb kTitle{0, 0, 200};
constexpr Rgb kButton{240, 240, 240};

class Title : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    game.File("System/logo.qvg", qvtest::SolidQvg(640, 480, kLogo));
    game.File("Graphic/tai.qvg", qvtest::SolidQvg(640, 480, kTitle));
    // 240 x 56 buttons land at x = 200.
    for (const char* name : {"tb1.qvg", "tb2.qvg", "tb3.qvg", "tb4.qvg"}) {
      game.File(std::string("Graphic/") + name, qvtest::SolidQvg(240, 56, kButton));
    }
    game.Script("0000.vns", {"[背景単色](0,255,0)", "[画面切替](500)", "[入力待機]"});
  }
  // A button at transparency level 128 over the title picture.
  static Rgb HalfButton() {
    const Rgb b = Shown(kButton), t = Shown(kTitle);
    const auto mix = [](uint8_t s, uint8_t d) {
      return static_cast<uint8_t>(qv::Mul(127, s) + qv::Mul(128, d));
    };
    return Shown({mix(b.r, t.r), mix(b.g, t.g), mix(b.b, t.b)});
  }

  static std::vector<uint8_t> Ini(const std::string& text) { return {text.begin(), text.end()}; }

  qvtest::FixtureGame game;
};

TEST_F(Title, OpeningFadesTheLogoInAndOutThenShowsTheTitle) {
  game.File("System.ini", Ini("[QV]\r\nTITLEHIGHLIGHT=0\r\n"));
  const auto r = game.Play(
      "900 screenshot logo-fading.png\n"
      "2600 screenshot logo.png\n"
      "4400 screenshot to-white.png\n"
      "7600 screenshot title.png\n",
      7700);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Rgb fading = game.Pixel("logo-fading.png", 0, 0);
  EXPECT_GT(fading.g, 0);
  EXPECT_LT(fading.g, 255);
  EXPECT_EQ(game.Pixel("logo.png", 320, 240), Shown(kLogo));
  const Rgb toWhite = game.Pixel("to-white.png", 0, 0);
  EXPECT_GT(toWhite.g, 0);
  EXPECT_LT(toWhite.g, 255);
  // The title with its four buttons, half see-through; the rest is the title picture.
  for (int top : {165, 235, 305, 375}) {
    EXPECT_EQ(game.Pixel("title.png", 200, top), HalfButton()) << top;
    EXPECT_EQ(game.Pixel("title.png", 439, top + 55), HalfButton()) << top;
    EXPECT_EQ(game.Pixel("title.png", 199, top), Shown(kTitle)) << top;
    EXPECT_EQ(game.Pixel("title.png", 440, top), Shown(kTitle)) << top;
  }
  // Three fades of 1750 ms and the logo's 3500 ms, counted from the start-up.
  const int64_t titleAt = game.TimeOf(R"("ev":"scene","from":0,"to":1)");
  EXPECT_GE(titleAt, 7000);
  EXPECT_LT(titleAt, 7600);
  EXPECT_EQ(game.TraceWith(R"("ev":"transition","kind":"fade","ms":1750)").size(), 3u);
  EXPECT_TRUE(game.Traced(R"("call":"PlayBgm","number":1)"));
}

TEST_F(Title, TheStartButtonIsLitFromTheStartAndEnterStarts) {
  const auto r = game.Play(
      "7600 screenshot title.png\n"
      "7700 key enter\n",
      9000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.Pixel("title.png", 200, 165), Shown(kButton));
  EXPECT_EQ(game.Pixel("title.png", 200, 245), HalfButton()) << "the buttons below stay unlit";
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":1,"to":2)"));
}

// A click or a key in the opening goes straight to the title, which then waits as ever: the
// click that skipped starts nothing.
TEST_F(Title, AClickOrAKeySkipsTheOpening) {
  const struct {
    const char* event;
    const char* ini;
    bool skips;
  } cases[] = {
      {"click 300 200", "", true},
      {"rclick 5 5", "", true},
      {"key enter", "", true},
      {"key space", "", true},
      {"key esc", "", true},
      {"key pad a", "[SYS]\r\nJOY=0\r\n", true},
      {"key enter", "[QV]\r\nINTROSKIP=0\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " with " + c.ini);
    game.File("System.ini", Ini(c.ini));
    const auto r =
        game.Play(std::string("3000 ") + c.event + "\n3300 screenshot title.png\n", 8000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int64_t titleAt = game.TimeOf(R"("ev":"scene","from":0,"to":1)");
    if (c.skips) {
      EXPECT_GE(titleAt, 3000);
      EXPECT_LT(titleAt, 3100);
      EXPECT_EQ(game.Pixel("title.png", 200, 305), HalfButton());
    } else {
      EXPECT_GE(titleAt, 7000);
    }
    EXPECT_FALSE(game.Traced(R"("ev":"scene","from":1,"to":2)"));
  }
}

TEST_F(Title, HoverLightsTheStartButtonAndAClickStartsTheGame) {
  const auto r = game.Play(
      "7700 move 300 200\n"
      "7800 screenshot lit.png\n"
      "7900 move 300 300\n"
      "8000 screenshot unlit.png\n"
      "8100 click 194 200\n"  // on the region's edge: outside
      "8200 click 300 300\n"  // on the second button, which has no region
      "8300 screenshot still.png\n"
      "8400 click 300 231\n"  // the bottom edge
      "8500 click 300 230\n"
      "12000 screenshot game.png\n",
      12100);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The highlight copy comes back in x 190 .. 469, y 165 .. 244, which holds the top of the
  // second button too; the normal copy in x 190 .. 469, y 175 .. 479.
  EXPECT_EQ(game.Pixel("lit.png", 200, 165), Shown(kButton));
  EXPECT_EQ(game.Pixel("lit.png", 439, 244), Shown(kButton));
  EXPECT_EQ(game.Pixel("lit.png", 200, 245), HalfButton());
  EXPECT_EQ(game.Pixel("unlit.png", 200, 175), HalfButton());
  EXPECT_EQ(game.Pixel("unlit.png", 439, 244), HalfButton());
  EXPECT_EQ(game.Pixel("unlit.png", 200, 174), Shown(kButton)) << "above the restored band";
  EXPECT_EQ(game.Pixel("still.png", 200, 175), HalfButton());
  const auto scenes = game.TraceWith(R"("ev":"scene")");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_NE(scenes[1].find(R"("from":1,"to":2)"), std::string::npos);
  const int64_t startedAt = game.TimeOf(R"("from":1,"to":2)");
  EXPECT_GE(startedAt, 8500 + 1000) << "after the fade to black";
  EXPECT_TRUE(game.Traced(R"("kind":"fade","ms":1000,"music":0)"));
  EXPECT_TRUE(game.Traced(R"("ev":"command","group":1,"code":31,"args":"0,255,0")"));
  EXPECT_EQ(game.Pixel("game.png", 320, 240), Shown({0, 255, 0}));
}

TEST_F(Title, AMissingFirstScriptStillEntersTheGameAndComesBack) {
  std::filesystem::remove(game.Folder() / "Script" / "0000.vns");
  const auto r = game.Play(
      "7700 click 300 200\n"
      "9000 screenshot black.png\n"
      "13000 screenshot title.png\n",
      13100);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("from":1,"to":2)"));
  EXPECT_TRUE(game.Traced(R"("from":2,"to":1)"));
  EXPECT_EQ(game.Pixel("black.png", 320, 20), Rgb{}) << "the fade to black";
  EXPECT_EQ(game.Pixel("title.png", 200, 165), HalfButton());
}

TEST_F(Title, AGameWithoutPicturesStillReachesTheTitle) {
  for (const char* name : {"System/logo.qvg", "Graphic/tai.qvg", "Graphic/tb1.qvg"}) {
    std::filesystem::remove(game.Folder() / name);
  }
  const auto r = game.Play("6000 screenshot end.png\n6000 click 300 200\n", 8000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The logo's wait and the fade to white only; the buttons over the black background.
  const int64_t titleAt = game.TimeOf(R"("from":0,"to":1)");
  EXPECT_GE(titleAt, 5250);
  EXPECT_LT(titleAt, 6000);
  EXPECT_EQ(game.Pixel("end.png", 0, 0), Rgb{});
  EXPECT_NE(game.Pixel("end.png", 200, 235), Rgb{});
  EXPECT_TRUE(game.Traced(R"("from":1,"to":2)"));
}

TEST_F(Title, TheSameFolderGivesTheSameFramesOnEveryRun) {
  const std::string events =
      "1200 screenshot a.png\n5000 screenshot b.png\n7700 move 300 200\n7800 click 300 200\n"
      "8300 screenshot c.png\n";
  std::string trace[2], shots[2];
  for (int run = 0; run < 2; ++run) {
    const auto r = game.Play(events, 9000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    trace[run] = qvtest::ReadFile(game.Folder() / ".." / "trace.jsonl");
    for (const char* s : {"a.png", "b.png", "c.png"}) {
      shots[run] += qvtest::ReadFile(game.Folder() / ".." / "shots" / s);
    }
  }
  EXPECT_EQ(trace[0], trace[1]);
  EXPECT_EQ(shots[0], shots[1]);
  EXPECT_GT(shots[0].size(), 3000u);
}

}  // namespace
