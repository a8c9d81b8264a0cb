// A script's pictures through qvplay --headless: sprites loaded, swapped, copied, placed, zoomed,
// blended and tinted over a background with an effect, then each screen command in turn.
#include <gtest/gtest.h>

#include "CLASS/SCREEN/BlendTables.h"
#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

// Each colour sits in its own channels, so a probe that lands on the wrong layer differs plainly.
// Expected values pass through Shown before they are compared with screenshot pixels.
constexpr Rgb kBackground{0, 0, 100};
constexpr Rgb kRed{200, 0, 0};
constexpr Rgb kGreen{0, 200, 0};
constexpr Rgb kGrey{100, 100, 100};

// Weights a by keep out of 255 and b by the rest. Mix(128, 200, 0) gives about 100. The two
// weights add up to 255, so the sum stays within a byte.
uint8_t Mix(uint8_t keep, uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(qv::Mul(keep, a) + qv::Mul(static_cast<uint8_t>(255 - keep), b));
}

class PictureCommands : public testing::Test {
 protected:
  // Mix relies on qv::Mul, so the blend tables are built before any expected colour is worked out.
  // The pictures differ in size as well as colour: a is 40 pixels square and b only 20, which lets
  // the swap test check placement too.
  void SetUp() override {
    qv::BuildBlendTables();
    game.File("Graphic/bg.qvg", qvtest::SolidQvg(640, 480, kBackground));
    game.File("Graphic/a.qvg", qvtest::SolidQvg(40, 40, kRed, 0));
    game.File("Graphic/b.qvg", qvtest::SolidQvg(20, 20, kGreen, 0));
    game.File("Graphic/w.qvg", qvtest::SolidQvg(40, 40, kGrey, 0));
    game.File("Graphic/next.qvg", qvtest::SolidQvg(640, 480, kGreen));
    // Left half first, right half last.
    game.File("Graphic/rule.qvg", qvtest::RuleQvg([](int x, int) { return x < 320 ? 0 : 255; }));
  }

  qvtest::FixtureGame game;
};

// One script runs all five screen commands, each followed by an input wait. The picture is
// therefore still when it is captured, and the next click starts the next command.
TEST_F(PictureCommands, SpritesAndTheFiveScreenCommands) {
  game.Script("0000.vns", {
                              "[背景装填](bg.qvg)",
                              "[背景効果](反転)",
                              "[妖精装填](1,a.qvg)",
                              "[妖精位置](1,10,10)",
                              "[妖精複製](1,2)",
                              "[妖精位置](2,60,10)",
                              "[妖精装填](3,a.qvg)",
                              "[妖精位置](3,110,10)",
                              "[妖精交換](3,b.qvg)",
                              "[妖精装填](4,a.qvg)",
                              "[妖精拡大](4,80,80)",
                              "[妖精位置](4,200,10)",
                              "[妖精装填](5,w.qvg)",
                              "[妖精効果](5,加色)",
                              "[妖精位置](5,300,10)",
                              "[妖精装填](6,a.qvg)",
                              "[妖精透度](6,128)",
                              "[妖精位置](6,360,10)",
                              "[妖精装填](7,a.qvg)",
                              "[妖精効果](7,0,200,0,128)",
                              "[妖精位置](7,420,10)",
                              "[妖精装填](8,a.qvg)",
                              "[妖精位置](8,中央,下側)",
                              "[妖精隠蔽](8)",
                              "[画面更新]",
                              "[入力待機]",
                              "[背景装填](next.qvg)",
                              "[妖精隠蔽](1)",
                              "[画面切替](1000,2)",
                              "[入力待機]",
                              "[画面色転](0,0,0,500)",
                              "[入力待機]",
                              "[背景単色](255,0,0)",
                              "[規則切替](rule.qvg,1000)",
                              "[入力待機]",
                              "[規則色転](rule.qvg,255,255,255,500,0)",
                              "[入力待機]",
                          });
  // A screenshot comes before the click that shares its time, so it catches the finished picture
  // before the next transition starts. The fade begins at 9000 and lasts 1000 ms, so 9500 falls
  // inside it and 11000 well after. If a duration in the script changes, these times must follow.
  const auto r = game.Play(
      "5600 click 300 200\n"  // start, with no title pictures at all
      "9000 screenshot sprites.png\n"
      "9000 click 5 5\n"
      "9500 screenshot fading.png\n"
      "11000 screenshot faded.png\n"
      "11000 click 5 5\n"
      "12500 screenshot black.png\n"
      "12500 click 5 5\n"
      "12900 screenshot wiping.png\n"
      "14500 screenshot wiped.png\n"
      "14500 click 5 5\n"
      "16000 screenshot white.png\n",
      16100);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Rgb bg = Shown(kBackground);
  // The background goes through Shown before it is inverted and the result goes through it again.
  // From 0, 0, 100 this comes to roughly 255, 255, 155.
  const Rgb inverted = Shown({static_cast<uint8_t>(255 - bg.r), static_cast<uint8_t>(255 - bg.g),
                              static_cast<uint8_t>(255 - bg.b)});
  const Rgb red = Shown(kRed), green = Shown(kGreen), grey = Shown(kGrey);
  EXPECT_EQ(game.Pixel("sprites.png", 5, 100), inverted) << "the background's effect";
  EXPECT_EQ(game.Pixel("sprites.png", 10, 10), red);
  EXPECT_EQ(game.Pixel("sprites.png", 49, 49), red);
  // The sprite at x 10 is 40 wide and covers 10 to 49, so 50 is the first column outside it.
  EXPECT_EQ(game.Pixel("sprites.png", 50, 10), inverted);
  EXPECT_EQ(game.Pixel("sprites.png", 60, 10), red) << "the copy";
  // The swapped image is centred where the old one was.
  EXPECT_EQ(game.Pixel("sprites.png", 120, 20), green);
  // The old image covered 110 to 149, centre 130. The 20-pixel one therefore covers 120 to 139,
  // and 119 shows background.
  EXPECT_EQ(game.Pixel("sprites.png", 139, 39), green);
  EXPECT_EQ(game.Pixel("sprites.png", 119, 20), inverted);
  EXPECT_EQ(game.Pixel("sprites.png", 200, 10), red) << "zoomed to 80 x 80";
  EXPECT_EQ(game.Pixel("sprites.png", 279, 89), red);
  EXPECT_EQ(game.Pixel("sprites.png", 280, 89), inverted);
  // The sum is taken as an int, so 255 + 100 is capped at 255 instead of wrapping to 99.
  const auto add = [](uint8_t d, uint8_t s) { return static_cast<uint8_t>(std::min(255, d + s)); };
  EXPECT_EQ(game.Pixel("sprites.png", 320, 30),
            Shown({add(inverted.r, grey.r), add(inverted.g, grey.g), add(inverted.b, grey.b)}));
  // At level 128 the sprite keeps 127 parts of 255 and the background gets 128. Red comes to about
  // 100 + 128 = 228.
  EXPECT_EQ(game.Pixel("sprites.png", 380, 30),
            Shown({Mix(127, red.r, inverted.r), Mix(127, red.g, inverted.g),
                   Mix(127, red.b, inverted.b)}))
      << "level 128";
  // Here the level weights the sprite's own colour: 128 parts stay and 127 go to the tint, giving
  // about 100, 100, 0.
  const Rgb tinted = Shown({Mix(128, red.r, 0), Mix(128, red.g, 200), Mix(128, red.b, 0)});
  EXPECT_EQ(game.Pixel("sprites.png", 430, 20), tinted);
  EXPECT_EQ(game.Pixel("sprites.png", 320, 380), inverted) << "a hidden slot";

  // 画面切替 with music 2: sprite 1 has gone, the rest stay over the new background.
  const Rgb fading = game.Pixel("fading.png", 5, 100);
  // Matching neither the old nor the new background shows that the shot fell in mid-fade.
  EXPECT_NE(fading, inverted);
  EXPECT_NE(fading, green);
  // Plain green also shows that the inversion set on the first background does not carry over to
  // the next one.
  EXPECT_EQ(game.Pixel("faded.png", 5, 100), green);
  EXPECT_EQ(game.Pixel("faded.png", 10, 10), green);
  // Hiding sprite 1 leaves its copy in slot 2 on screen.
  EXPECT_EQ(game.Pixel("faded.png", 60, 10), red);
  EXPECT_TRUE(game.Traced(R"("kind":"fade","ms":1000,"music":2,"animated":1)"));
  EXPECT_TRUE(game.Traced(R"("call":"CrossFadeBgm","number":2,"step":255)"));

  // 画面色転: every sprite is gone.
  for (int x : {5, 60, 200, 430}) EXPECT_EQ(game.Pixel("black.png", x, 20), Rgb{}) << x;
  // 規則切替: dark rule values first; at level 90 or so the right half has not begun.
  EXPECT_NE(game.Pixel("wiping.png", 100, 100), Rgb{});
  // Still black from the colour fade before it.
  EXPECT_EQ(game.Pixel("wiping.png", 500, 100), Rgb{});
  EXPECT_EQ(game.Pixel("wiped.png", 100, 100), Shown({255, 0, 0}));
  EXPECT_EQ(game.Pixel("wiped.png", 500, 100), Shown({255, 0, 0}));
  EXPECT_EQ(game.Pixel("white.png", 320, 240), Shown({255, 255, 255}));
  // The 500 ms picks out the last command, as the wipe before it took 1000.
  EXPECT_TRUE(game.Traced(R"("kind":"rule","ms":500,"music":0,"animated":1)"));
  EXPECT_TRUE(game.Traced(R"("call":"StopBgm")"));
}

}  // namespace
