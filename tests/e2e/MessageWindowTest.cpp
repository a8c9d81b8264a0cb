// The message window through qvplay --headless: a name and a voice, the typewriter's timing,
// page and message waits with the blinking icon, a click and Ctrl during the typewriter, ruby,
// emphasis dots, the hanging full stop and the text cells beside the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/TextCells.h"
#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kBackground{0, 0, 100};
constexpr Rgb kFrame{150, 190, 150};
constexpr Rgb kIcon{255, 0, 0};
constexpr Rgb kInk{0, 24, 80};  // the message window's default text colour
// The start button is clicked once the title is up (a game without title pictures).
constexpr const char* kStart = "5600 click 300 200\n";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string At(int64_t ms, const std::string& action) {
  return std::to_string(ms) + " " + action + "\n";
}

class MessageWindow : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, kFrame));
    game.File("System/c01.qvg", qvtest::SolidQvg(16, 16, kIcon, 0));
  }
  // The script's message blocks after a plain background, then a wait for a click.
  void Story(const std::vector<std::string>& blocks) {
    std::vector<std::string> lines = {"[背景単色](0,0,100)", "[画面更新]"};
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    lines.push_back("[入力待機]");
    game.Script("0000.vns", lines);
  }
  void Play(const std::string& events, uint32_t runMs) {
    const auto r = game.Play(std::string(kStart) + events, runMs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // The times at which pages stopped (the message trace), in order.
  std::vector<int64_t> Stops() const {
    std::vector<int64_t> out;
    for (const std::string& line : game.TraceWith(R"("ev":"message")")) {
      out.push_back(std::stoll(line.substr(line.find("\"t\":") + 4)));
    }
    return out;
  }
  // Whether anything but the frame shows in the rectangle.
  bool Drawn(const std::string& shot, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        if (game.Pixel(shot, i, j) != Shown(kFrame)) return true;
      }
    }
    return false;
  }
  // The middle of a full-width block character in the text colour.
  bool Block(const std::string& shot, int x, int y, Rgb ink = kInk) {
    return game.Pixel(shot, x + 10, y + 10) == Shown(ink);
  }
  bool Icon(const std::string& shot, int x, int y) {
    return game.Pixel(shot, x + 8, y + 8) == Shown(kIcon);
  }

  qvtest::FixtureGame game;
};

TEST_F(MessageWindow, ANameAVoiceAndTheTypewriter) {
  Story({"[台詞表示](灯子,t01.ogg)", "■■■■>#", "[/]"});
  Play("", 9000);
  ASSERT_EQ(Stops().size(), 1u);
  EXPECT_TRUE(game.Traced(R"("call":"PlayVoice","name":"t01.ogg")"));
  // The last of the four characters waited its 40 ms just before the stop.
  const int64_t first = Stops()[0] - 160;

  std::string shots = At(first - 20, "screenshot name.png");
  for (int k = 0; k < 4; ++k)
    shots += At(first + 40 * k + 20, "screenshot c" + std::to_string(k) + ".png");
  shots += At(first + 400, "screenshot waiting.png");
  Play(shots, 9000);
  ASSERT_EQ(Stops().size(), 1u);
  EXPECT_EQ(Stops()[0], first + 160) << "the same run again";

  EXPECT_EQ(game.Pixel("name.png", 320, 200), Shown(kBackground));
  EXPECT_EQ(game.Pixel("name.png", 320, 470), Shown(kFrame));
  EXPECT_TRUE(Drawn("name.png", 64, 343, 80, 20)) << "the name in brackets on the top line";
  EXPECT_FALSE(Drawn("name.png", 84, 373, 80, 20));
  for (int k = 0; k < 4; ++k) {
    const std::string shot = "c" + std::to_string(k) + ".png";
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Block(shot, 84 + 20 * i, 373), i <= k) << shot << " character " << i;
    }
  }
  EXPECT_TRUE(Icon("waiting.png", 164, 373)) << "the icon after the last character";
}

// --text-cells writes beside each screenshot the cells of the name and of the characters shown
// so far, and leaves the pictures and the trace as they are without it.
TEST_F(MessageWindow, TheTextCellsBesideTheScreenshotsLeaveTheRunAsItWas) {
  Story({"[台詞表示](灯子,t01.ogg)", "■■■■>#", "[/]"});
  Play("", 9000);
  ASSERT_EQ(Stops().size(), 1u);
  const int64_t first = Stops()[0] - 160;
  const std::string events = std::string(kStart) + At(first - 20, "screenshot name.png") +
                             At(first + 60, "screenshot two.png") +
                             At(first + 400, "screenshot waiting.png");
  ASSERT_EQ(game.Play(events, 9000).exitCode, 0);
  const std::vector<std::string> trace = game.TraceLines();
  std::map<std::string, std::string> pictures;
  for (const char* shot : {"name.png", "two.png", "waiting.png"}) {
    pictures[shot] = qvtest::ReadFile(game.ScreenshotPath(shot));
    EXPECT_FALSE(std::filesystem::exists(qv::TextCellsPathFor(game.ScreenshotPath(shot).string())))
        << "written without being asked";
  }
  const auto r = game.Play(events, 9000, {"--text-cells"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(game.TraceLines(), trace);
  // The name in its brackets on the top line, the characters on the next.
  const std::vector<qv::CellRect> name = {
      {64, 343, 20, 20}, {84, 343, 20, 20}, {104, 343, 20, 20}, {124, 343, 20, 20}};
  const struct {
    const char* shot;
    int characters;
  } cases[] = {{"name.png", 0}, {"two.png", 2}, {"waiting.png", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(qvtest::ReadFile(game.ScreenshotPath(c.shot)), pictures[c.shot]) << c.shot;
    std::vector<qv::CellRect> cells;
    ASSERT_TRUE(
        qv::ReadTextCellsFile(qv::TextCellsPathFor(game.ScreenshotPath(c.shot).string()), cells))
        << c.shot;
    std::vector<qv::CellRect> expected = name;
    for (int i = 0; i < c.characters; ++i) expected.push_back({84 + 20 * i, 373, 20, 20});
    EXPECT_EQ(cells, expected) << c.shot;
  }
}

TEST_F(MessageWindow, PageAndMessageWaitsBlinkTheIconUntilAClick) {
  Story({"[台詞表示]", "■■>>■■>#", "[/]"});
  Play("", 9000);
  ASSERT_EQ(Stops().size(), 1u) << "the page waits";
  const int64_t page = Stops()[0];
  // The icon shows for 31 frames of 16 ms, then hides for 30.
  const int64_t click = page + 1300, end = click + 400;
  Play(At(page + 200, "screenshot shown.png") + At(page + 750, "screenshot hidden.png") +
           At(page + 1200, "screenshot again.png") + At(click, "click 5 5") +
           At(click + 300, "screenshot message.png") + At(end, "click 5 5") +
           At(end + 100, "screenshot ended.png"),
       end + 200);
  ASSERT_EQ(Stops().size(), 2u);
  EXPECT_GT(Stops()[1], click);
  EXPECT_LT(Stops()[1], click + 120) << "the rest of the page, typed";
  EXPECT_TRUE(game.Traced(R"("group":7,"code":0)")) << "the script went on after the message";

  EXPECT_TRUE(Icon("shown.png", 124, 343));
  EXPECT_FALSE(Icon("hidden.png", 124, 343));
  EXPECT_FALSE(Drawn("hidden.png", 124, 343, 40, 20)) << "the clean background is back";
  EXPECT_TRUE(Icon("again.png", 124, 343));
  EXPECT_TRUE(Block("message.png", 124, 343)) << "the page went on where the icon was";
  EXPECT_TRUE(Block("message.png", 144, 343));
  EXPECT_TRUE(Icon("message.png", 164, 343));
  EXPECT_FALSE(Icon("ended.png", 164, 343));
  EXPECT_TRUE(Block("ended.png", 84, 343)) << "the finished text stays";
}

TEST_F(MessageWindow, AClickDuringTheTypewriterShowsTheRestAtOnce) {
  Story({"[台詞表示]", Repeat("■", 10) + ">#", "[/]"});
  Play("", 9000);
  const int64_t first = Stops().at(0) - 400;
  Play(At(first + 100, "click 5 5") + At(first + 150, "screenshot all.png"), first + 1000);
  ASSERT_EQ(Stops().size(), 1u);
  EXPECT_LT(Stops()[0], first + 150);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Block("all.png", 84 + 20 * i, 343)) << i;
  EXPECT_FALSE(game.Traced(R"("group":7,"code":0)")) << "the click only cut the typewriter short";
}

TEST_F(MessageWindow, CtrlFastForwardsThroughPagesAndMessages) {
  Story({"[台詞表示]", "■>>■>>■>#", "[/]", "[台詞表示](灯子)", "■■>#", "[/]"});
  Play("6000 hold ctrl\n", 9000);
  ASSERT_EQ(Stops().size(), 4u);
  const int64_t waitAt = game.TimeOf(R"("group":7,"code":0)");
  ASSERT_GT(waitAt, 0) << "every page and message went by without a click";
  EXPECT_LT(waitAt - Stops()[0], 200) << "one frame each, no typewriter";
}

TEST_F(MessageWindow, RubyAndEmphasisDots) {
  Story({"[台詞表示]", "R:■■R:■■R:K:■K:■>#", "[/]"});
  Play("8000 screenshot ruby.png\n", 8100);
  ASSERT_EQ(Stops().size(), 1u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Block("ruby.png", 84 + 20 * i, 343)) << i;
  // The 9-pixel reading, 18 pixels wide, centred over the 40-pixel base.
  EXPECT_TRUE(Drawn("ruby.png", 95, 335, 18, 8));
  EXPECT_FALSE(Drawn("ruby.png", 84, 335, 10, 8));
  EXPECT_FALSE(Drawn("ruby.png", 114, 335, 10, 8));
  // The dot over the third character only.
  EXPECT_TRUE(Drawn("ruby.png", 129, 335, 9, 8));
  EXPECT_FALSE(Drawn("ruby.png", 149, 335, 9, 8));
}

TEST_F(MessageWindow, TheFullStopHangsPastTheEdgeAndOtherCharactersWrap) {
  Story({"[台詞表示]", Repeat("■", 24) + "。■>#", "[/]", "[台詞表示]", Repeat("■", 24) + "■■>#",
         "[/]"});
  Play("8500 screenshot hangs.png\n8500 click 5 5\n9800 screenshot wraps.png\n", 9900);
  ASSERT_EQ(Stops().size(), 2u);
  EXPECT_TRUE(Block("hangs.png", 544, 343));
  EXPECT_TRUE(Drawn("hangs.png", 564, 343, 20, 20)) << "。 past the right edge at 566";
  EXPECT_TRUE(Block("hangs.png", 84, 373));
  EXPECT_FALSE(Drawn("hangs.png", 104, 373, 20, 20));
  EXPECT_FALSE(Drawn("wraps.png", 564, 343, 20, 20));
  EXPECT_TRUE(Block("wraps.png", 84, 373));
  EXPECT_TRUE(Block("wraps.png", 104, 373));
}

TEST_F(MessageWindow, TheSystemMenuDuringAPageWaitGivesBackTheSamePageAndIcon) {
  Story({"[台詞表示](灯子)", "■■>>■■>#", "[/]"});
  Play("", 9000);
  const int64_t page = Stops().at(0);
  std::string events = At(page + 200, "screenshot before.png") + At(page + 300, "rclick 5 5") +
                       At(page + 400, "screenshot menu.png") + At(page + 500, "click 230 378");
  for (int i = 0; i < 15; ++i)
    events += At(page + 600 + 100 * i, "screenshot after" + std::to_string(i) + ".png");
  Play(events, page + 2200);
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":2,"to":6)"));
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":6,"to":2)"));
  EXPECT_EQ(Stops().size(), 1u) << "still the same page wait";
  EXPECT_FALSE(Block("menu.png", 84, 373)) << "the menu hides the window";
  EXPECT_TRUE(Icon("before.png", 124, 373));
  int blinksOn = 0;
  for (int i = 0; i < 15; ++i) {
    const std::string shot = "after" + std::to_string(i) + ".png";
    EXPECT_TRUE(Drawn(shot, 64, 343, 80, 20)) << shot;
    EXPECT_TRUE(Block(shot, 84, 373)) << shot;
    EXPECT_TRUE(Block(shot, 104, 373)) << shot;
    if (Icon(shot, 124, 373)) ++blinksOn;
  }
  // The icon blinks on again at the same place, half of the time.
  EXPECT_GT(blinksOn, 4);
  EXPECT_LT(blinksOn, 11);
}

}  // namespace
