// Playing without the mouse through qvplay --headless: the title, the messages, a choice, the
// system menu and the save screen with the keyboard, and the same with the joypad once the menu
// item switches it on; single taps count, and the keys light the items as the pointer does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/FixtureGame.h"

namespace {

using qvtest::Rgb;
using qvtest::Shown;

constexpr Rgb kLit{255, 128, 128};  // the text of a lit choice item or menu row

// The keys of one way of playing, as event-file key names.
struct Keys {
  const char* name;
  const char* before;  // events at 100 ms, before the title
  const char* down;
  const char* up;
  const char* enter;
  const char* space;
  const char* esc;
};

constexpr Keys kKeyboard = {"keyboard", "", "down", "up", "enter", "space", "esc"};
constexpr Keys kPad = {"pad", "100 menu 113\n", "pad down", "pad up", "pad a", "pad y", "pad b"};

class KeyboardPlay : public testing::TestWithParam<Keys> {
 protected:
  void SetUp() override {
    game.Script("0000.vns", {"[背景単色](0,0,120)",
                             "[画面更新]",
                             "[台詞表示]",
                             "はじめ>#",
                             "[/]",
                             "[選択分岐](分かれ道)",
                             "[文章](北へ,1)",
                             "[文章](南へ,2)",
                             "[/]",
                             "[場面番号](1)",
                             "[台詞表示]",
                             "北>#",
                             "[/]",
                             "[脚本終了]",
                             "[場面番号](2)",
                             "[台詞表示]",
                             "南>#",
                             "[/]",
                             "[台詞表示]",
                             "おわり>#",
                             "[/]",
                             "[脚本終了]"});
  }
  // The events with each "{key}" replaced by the way's key name.
  std::string Events(const std::string& text) const {
    const Keys& k = GetParam();
    std::string out = k.before;
    const std::pair<const char*, const char*> names[] = {{"{down}", k.down},
                                                         {"{up}", k.up},
                                                         {"{enter}", k.enter},
                                                         {"{space}", k.space},
                                                         {"{esc}", k.esc}};
    std::string rest = text;
    for (const auto& [from, to] : names) {
      for (size_t at; (at = rest.find(from)) != std::string::npos;)
        rest.replace(at, strlen(from), to);
    }
    return out + rest;
  }
  bool Scene(int from, int to) const {
    return game.Traced("\"ev\":\"scene\",\"from\":" + std::to_string(from) +
                       ",\"to\":" + std::to_string(to));
  }

  qvtest::FixtureGame game;
};

TEST_P(KeyboardPlay, ThroughTheTitleAChoiceAndTheMenus) {
  const auto r = game.Play(Events("5600 key {down}\n"  // the start button lights
                                  "5800 key {enter}\n"
                                  "8000 key {space}\n"  // ends はじめ
                                  "8400 key {down}\n"
                                  "8500 key {down}\n"
                                  "8600 key {up}\n"
                                  "8700 key {down}\n"  // 南へ
                                  "8800 screenshot choice.png\n"
                                  "8900 key {enter}\n"
                                  "9800 key {esc}\n"   // the menu over 南
                                  "9900 key {down}\n"  // セーブする
                                  "10000 screenshot menu.png\n"
                                  "10100 key {space}\n"
                                  "10300 key {down}\n"  // slot 1
                                  "10400 key {enter}\n"
                                  "10600 rclick 5 5\n"
                                  "10800 key {up}\n"  // 戻る, the last row
                                  "10900 screenshot back.png\n"
                                  "11000 key {enter}\n"
                                  "11200 key {enter}\n"    // ends 南
                                  "12000 key {space}\n"),  // ends おわり
                           14000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Scene(1, 2)) << "Enter picks the start button the key lit";
  EXPECT_TRUE(game.Traced(R"("ev":"chosen","item":1,"scene":2)"));
  EXPECT_TRUE(game.Holds("choice.png", 118, 45 + 53, 200, 20, Shown(kLit)));
  EXPECT_FALSE(game.Holds("choice.png", 118, 45, 200, 20, Shown(kLit)));
  EXPECT_TRUE(game.Holds("menu.png", 220, 88, 200, 20, Shown(kLit)));
  EXPECT_TRUE(Scene(6, 3));
  EXPECT_TRUE(game.Traced(R"("ev":"save","file":"save001.dat","ok":1)"));
  EXPECT_TRUE(Scene(3, 6));
  EXPECT_TRUE(game.Holds("back.png", 220, 88 + 35 * 8, 100, 20, Shown(kLit)));
  EXPECT_FALSE(game.Holds("back.png", 220, 88, 200, 20, Shown(kLit)));
  EXPECT_TRUE(Scene(6, 2));
  EXPECT_TRUE(Scene(2, 1)) << "both messages were read to the end";
}

INSTANTIATE_TEST_SUITE_P(Ways, KeyboardPlay, testing::Values(kKeyboard, kPad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardPlayPad, ThePadIsReadOnlyOnceTheMenuItemSwitchesItOn) {
  qvtest::FixtureGame game;
  game.Script("0000.vns", {"[台詞表示]", "はじめ>#", "[/]"});
  const auto r = game.Play(
      "5600 key pad down\n"
      "5800 key pad a\n"
      "6000 menu 113\n"
      "6100 menu 113\n"
      "6200 key pad a\n",
      8000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(game.Traced(R"("ev":"menucheck","id":113,"checked":1)"));
  EXPECT_TRUE(game.Traced(R"("ev":"menucheck","id":113,"checked":0)"));
  EXPECT_FALSE(game.Traced(R"("ev":"scene","from":1,"to":2)"));
}

}  // namespace
