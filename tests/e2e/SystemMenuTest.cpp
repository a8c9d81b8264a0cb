// The system menu through qvplay --headless: opened by a right click and by Esc while a message
// waits, hover over its rows, the bare picture with the menu put aside, closing by a click beside
// the items or by 戻る with the page as it was, and the quit item's question.
#include <gtest/gtest.h>

#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kSky{0, 0, 120};
constexpr Rgb kWindow{60, 60, 60};

// The band of menu row n: x 220 .. 519, y 88 + 35 n .. + 20.
constexpr int RowTop(int row) { return 88 + 35 * row; }

class SystemMenu : public testing::Test {
 protected:
  void SetUp() override {
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, kWindow, 0));
    game.Script("0000.vns", {
                                "[背景単色](0,0,120)",
                                "[画面更新]",
                                "[場面番号](1,港の朝)",
                                "[台詞表示]",
                                "最初のメッセージ>#",
                                "[/]",
                                "[台詞表示]",
                                "二つ目のメッセージ>#",
                                "[/]",
                                "[入力待機]",
                            });
  }
  bool RowHolds(const std::string& shot, int row, Rgb colour) {
    return game.Holds(shot, 220, RowTop(row), 300, 20, Shown(colour));
  }

  qvtest::FixtureGame game;
};

TEST_F(SystemMenu, OpensOverTheWaitingMessageAndComesBackToIt) {
  const auto r = game.Play(
      "5600 click 300 200\n"  // start
      "7400 screenshot message.png\n"
      "7500 rclick 600 100\n"
      "7600 screenshot menu.png\n"
      "7700 move 240 133\n"  // row 1, ロードする
      "7800 screenshot hover.png\n"
      "7900 move 240 168\n"  // row 2, シーンスキップ
      "8000 screenshot row2.png\n"
      "8100 rclick 600 100\n"
      "8200 screenshot bare.png\n"
      "8300 rclick 600 100\n"
      "8400 screenshot again.png\n"
      "8500 click 600 100\n"  // beside the items
      "8600 screenshot closed.png\n"
      "8700 hold esc\n"
      "8750 release esc\n"
      "8800 click 240 378\n"  // 戻る
      "8900 screenshot back.png\n"
      "9000 click 300 300\n"  // ends the first message
      "9800 screenshot second.png\n",
      9900);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto scenes = game.TraceWith(R"("ev":"scene")");
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {2, 6}, {6, 7},
                                                     {7, 6}, {6, 2}, {2, 6}, {6, 2}};
  ASSERT_EQ(scenes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string part = "\"from\":" + std::to_string(expected[i].first) +
                             ",\"to\":" + std::to_string(expected[i].second);
    EXPECT_NE(scenes[i].find(part), std::string::npos) << i << ": " << scenes[i];
  }

  // The menu over the game picture: the heading, the scene's caption, every row white; the
  // message window is gone.
  EXPECT_TRUE(game.Holds("menu.png", 20, 24, 120, 20, Shown({255, 255, 128})));
  EXPECT_TRUE(game.Holds("menu.png", 150, 24, 100, 20, Shown({255, 255, 255}))) << "caption";
  for (int row = 0; row < 9; ++row) EXPECT_TRUE(RowHolds("menu.png", row, {255, 255, 255}));
  EXPECT_EQ(game.Pixel("menu.png", 5, 470), Shown(kSky));
  EXPECT_EQ(game.Pixel("message.png", 5, 470), Shown(kWindow));

  EXPECT_TRUE(RowHolds("hover.png", 1, {255, 128, 128})) << "the lit row";
  EXPECT_FALSE(RowHolds("hover.png", 1, {255, 255, 255}));
  EXPECT_TRUE(RowHolds("hover.png", 0, {255, 255, 255}));
  EXPECT_TRUE(RowHolds("row2.png", 2, {255, 128, 128})) << "シーンスキップ lights too";
  EXPECT_FALSE(RowHolds("row2.png", 1, {255, 128, 128}));

  // The menu put aside shows the bare picture; a right click brings the menu back too.
  EXPECT_FALSE(RowHolds("bare.png", 0, {255, 255, 255}));
  EXPECT_EQ(game.Pixel("bare.png", 5, 470), Shown(kSky));
  EXPECT_TRUE(RowHolds("again.png", 0, {255, 255, 255}));

  // Closing shows the same page again, with its window and text.
  for (const char* shot : {"closed.png", "back.png"}) {
    EXPECT_TRUE(game.SameRegion("message.png", shot, 0, 0, 640, 480)) << shot;
  }
  EXPECT_FALSE(game.SameRegion("message.png", "second.png", 0, 320, 640, 160))
      << "the click after the menu ended the first message";
}

TEST_F(SystemMenu, TheQuitItemAsksFirst) {
  const auto r = game.Play(
      "5600 click 300 200\n"
      "7500 rclick 600 100\n"
      "7600 answer cancel\n"
      "7600 click 240 343\n"  // ゲーム終了
      "7800 move 240 378\n"
      "7900 screenshot still.png\n"
      "8000 answer ok\n"
      "8000 click 240 343\n"
      "8500 screenshot never.png\n",
      9000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(
      R"("ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"cancel")"));
  EXPECT_TRUE(
      game.Traced(R"("ev":"msgbox","text":"終了しますか？","caption":"終了確認","answer":"ok")"));
  EXPECT_TRUE(RowHolds("still.png", 8, {255, 128, 128})) << "the menu stays after Cancel";
  EXPECT_FALSE(game.HasScreenshot("never.png")) << "OK ends the program";
  EXPECT_GE(game.TimeOf(R"("answer":"ok")"), 8000);
}

}  // namespace
