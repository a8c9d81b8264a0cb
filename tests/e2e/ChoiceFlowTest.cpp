// Choices and jumps through qvplay --headless: a choice picked by a click after hovering, a timed
// choice that runs out, hidden items under a question, and a story that changes script file
// and plays through to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SCREEN/BlendTables.h"
#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

// Plays small scripts in the real player and judges them by two outputs: the trace of what the
// script did and the pixels of screenshots. The fixture supplies plain single-colour pictures for
// the window, the choice bars and the dial, so one sampled pixel tells which of them is on top. A
// test writes its scripts first, then calls Play() with timed input, and only afterwards reads the
// trace and the pictures. Expected colours mostly go through Shown(), because the comparison is
// with the colour as it appears on screen.
constexpr Rgb kBackground{0, 0, 100};
constexpr Rgb kFrame{150, 190, 150};
constexpr Rgb kChoice{60, 60, 90};
constexpr Rgb kInk{0, 24, 80};
// Play() puts this click in front of the events of each test, so their own events carry later
// times.
constexpr const char* kStart = "5600 click 300 200\n";

class ChoiceFlow : public testing::Test {
 protected:
  void SetUp() override {
    qv::BuildBlendTables();
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, kFrame));
    game.File("System/c01.qvg", qvtest::SolidQvg(16, 16, {255, 0, 0}, 0));
    game.File("System/sen.qvg", qvtest::SolidQvg(420, 40, kChoice, 0));
    game.File("System/count.qvg", qvtest::SolidQvg(94, 94, {0, 0, 0}, 0));
  }
  void Play(const std::string& events, uint32_t runMs) {
    // A failed ASSERT here leaves only Play(), not the test that called it, so the checks after
    // the call still run and may fail as well.
    const auto r = game.Play(std::string(kStart) + events, runMs);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // A scene label the script ran, by its number.
  bool SceneRan(int scene) const {
    // The closing quote makes the match exact: scene 1 does not match "12". A label that also has
    // a name is traced as "3,name" and is not found this way.
    return game.Traced(R"("group":4,"code":0,"args":")" + std::to_string(scene) + "\"");
  }
  // Samples the choice bar of item i, counted from 0: the rows lie 53 pixels apart, at y 40, 93
  // and 146. The clicks at y 50 and y 100 therefore hit items 0 and 1.
  Rgb Row(const std::string& shot, int i) { return game.Pixel(shot, 520, 40 + 53 * i); }

  qvtest::FixtureGame game;
};

TEST_F(ChoiceFlow, AChoiceLightsTheItemUnderThePointerAndAClickPicksIt) {
  game.Script("0000.vns", {"[背景単色](0,0,100)", "[画面更新]", "[台詞表示]", "どちらへ？>#", "[/]",
                           "[選択分岐](分かれ道)", "[文章](右の道,1)", "[文章](左の道,2)", "[/]",
                           "[場面番号](1)", "[入力待機]", "[場面番号](2)", "[入力待機]"});
  Play(
      "8000 click 5 5\n"  // ends the question's message
      "8500 screenshot plain.png\n"
      "8600 move 300 100\n"
      "8700 screenshot lit.png\n"
      "8800 click 300 100\n"
      "8900 screenshot picked.png\n",
      9000);
  // A choice without a time limit is traced with -1 seconds.
  EXPECT_TRUE(game.Traced(R"("ev":"choice","items":2,"seconds":-1)"));
  // The item counts from 0 while the scene is the number written in the script, so the second line
  // of the choice is item 1 and leads to scene 2.
  EXPECT_TRUE(game.Traced(R"("ev":"chosen","item":1,"scene":2)"));
  EXPECT_TRUE(SceneRan(2));
  EXPECT_FALSE(SceneRan(1));
  // A message that ended is taken away before the choice.
  EXPECT_EQ(game.Pixel("plain.png", 320, 470), Shown(kBackground));
  EXPECT_EQ(Row("plain.png", 0), Shown(kChoice));
  EXPECT_EQ(Row("plain.png", 1), Shown(kChoice));
  EXPECT_EQ(Row("plain.png", 2), Shown(kBackground));
  EXPECT_EQ(Row("lit.png", 0), Shown(kChoice));
  EXPECT_NE(Row("lit.png", 1), Shown(kChoice));
  EXPECT_EQ(Row("picked.png", 1), Row("lit.png", 1)) << "the choice stays until the next picture";
}

TEST_F(ChoiceFlow, ATimedChoiceRunsOutAndKeepsTheMenuShut) {
  game.Script("0000.vns", {"[背景単色](0,0,100)", "[画面更新]", "[選択分岐]", "[時間](2,9)",
                           "[文章](待たない,1)", "[/]", "[場面番号](1)", "[入力待機]",
                           "[場面番号](9)", "[入力待機]"});
  Play("7500 screenshot counting.png\n7600 rclick 300 300\n7700 key esc\n", 10000);
  const int64_t shown = game.TimeOf(R"("ev":"choice","items":1,"seconds":2)");
  const int64_t out = game.TimeOf(R"("ev":"chosen","item":-1,"scene":9)");
  ASSERT_GT(shown, 0);
  // The screenshot is taken at 7500, so the choice must already be on screen by then for the dial
  // to be in it.
  ASSERT_LT(shown, 7500);
  // The limit is noticed by the first frame after it has passed, so the wait is longer than 2000
  // ms but by no more than 16. Running out is traced as item -1 with the scene given beside the
  // limit.
  EXPECT_GT(out - shown, 2000);
  EXPECT_LE(out - shown, 2016) << "the frame after the limit";
  EXPECT_TRUE(SceneRan(9));
  EXPECT_FALSE(SceneRan(1));
  // Neither the right click nor the escape key may lead from scene 2 to scene 6.
  EXPECT_FALSE(game.Traced(R"("ev":"scene","from":2,"to":6)"));
  // The dial's remaining seconds, outlined in white.
  bool white = false;
  // Any white pixel near the middle of the dial will do. The dial picture is black and the
  // background dark blue, so white can only come from the digits.
  for (int y = 30; y < 70; ++y) {
    for (int x = 30; x < 70; ++x)
      white = white || game.Pixel("counting.png", x, y) == Rgb{255, 255, 255};
  }
  EXPECT_TRUE(white);
}

TEST_F(ChoiceFlow, HiddenItemsUnderAQuestionThatStaysOnScreen) {
  game.Script("0000.vns", {"[変数名称](個別真偽,0,鍵)", "[変数代入](鍵,真)", "[背景単色](0,0,100)",
                           "[画面更新]", "[台詞表示]", "■どちらへ？", "[/]", "[選択分岐]",
                           "[隠蔽](鍵,扉を開ける,1)", "[隠蔽]($鍵==0,引き返す,2)", "[文章](待つ,3)",
                           "[/]", "[場面番号](1)", "[台詞表示]", "■>#", "[/]", "[入力待機]",
                           "[場面番号](3)", "[入力待機]"});
  Play("8000 screenshot question.png\n8100 click 300 50\n8600 screenshot answer.png\n", 8700);
  // Of the three lines only two become items: the key is set to true, so the first condition holds
  // and the second, which wants 0, does not.
  EXPECT_TRUE(game.Traced(R"("ev":"choice","items":2)"));
  EXPECT_TRUE(SceneRan(1));
  // The third line moves up into row 1, so a hidden item leaves no gap.
  EXPECT_EQ(Row("question.png", 1), Shown(kChoice));
  EXPECT_EQ(Row("question.png", 2), Shown(kBackground));
  EXPECT_EQ(game.Pixel("question.png", 94, 353), Shown(kInk)) << "the question stays in its window";
  // The pick hides that window; the next message starts a clean one.
  EXPECT_EQ(game.Pixel("answer.png", 94, 353), Shown(kInk));
  // This point lies to the right of the single block of the answer, where only bare frame may show
  // and nothing of the longer question.
  EXPECT_EQ(game.Pixel("answer.png", 134, 353), Shown(kFrame));
}

TEST_F(ChoiceFlow, AStoryChangesScriptFileAndPlaysThroughToTheTitle) {
  game.Script("0000.vns",
              {"[場面番号](0,岬)", "[背景単色](0,0,100)", "[画面更新]", "[台詞表示](灯子)",
               "行こう。>#", "[/]", "[選択分岐]", "[文章](灯台へ,1)", "[文章](帰る,2)", "[/]",
               "[場面番号](1)", "[脚本交換](12,3)", "[場面番号](2)", "[脚本終了]"});
  game.Script("0012.vns", {"[場面番号](0)", "[台詞表示]", "違う場面>#", "[/]", "[場面番号](3,灯台)",
                           "[台詞表示]", "■>#", "[/]", "[脚本終了]"});
  Play(
      "8000 click 5 5\n"
      "8500 click 300 50\n"  // 灯台へ
      "9000 screenshot other.png\n"
      "9100 click 5 5\n",
      12000);
  EXPECT_TRUE(game.Traced(R"("ev":"chosen","item":0,"scene":1)"));
  EXPECT_TRUE(game.Traced(R"("group":4,"code":3,"args":"12,3")"));
  EXPECT_TRUE(game.Traced(R"("group":4,"code":0,"args":"3,灯台")"));
  // One message comes from the first file and one from scene 3 of the second. A third would mean
  // that the second file was played from its top.
  EXPECT_EQ(game.TraceWith(R"("ev":"message")").size(), 2u)
      << "the other file starts at its scene 3, past its first message";
  // The script change leaves the first file for good, so the label that follows it there is never
  // reached.
  EXPECT_FALSE(SceneRan(2));
  EXPECT_EQ(game.Pixel("other.png", 94, 353), Shown(kInk));
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":2,"to":1)")) << "the end leads back to the title";
}

}  // namespace
