// Keys and pad buttons in every screen through qvplay --headless: each press acts once in the
// scene where it was made, Esc and pad B leave the menus and the slot screens, the page keys turn
// the save pages, and the menu and the backlog asked for during the typewriter open at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FixtureGame.h"

namespace {

// Starts the game from the title with the keyboard; the first page is typed out by 8000 ms.
constexpr const char* kStart =
    "5600 key down\n"
    "5800 key enter\n";

struct Case {
  const char* what;
  const char* events;  // after kStart
  std::vector<std::string> traced;
  std::vector<std::string> notTraced;
};

std::string Scene(int from, int to) {
  return "\"ev\":\"scene\",\"from\":" + std::to_string(from) + ",\"to\":" + std::to_string(to);
}

class KeysEverywhere : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    game.Script("0000.vns", {"[背景単色](0,0,120)", "[画面更新]", "[台詞表示]", "はじめ>#", "[/]",
                             "[台詞表示]", "つぎ>#", "[/]", "[脚本終了]"});
  }
  qvtest::FixtureGame game;
};

TEST_P(KeysEverywhere, EachPressActsOnceWhereItWasMade) {
  const Case& c = GetParam();
  const auto r = game.Play(std::string(kStart) + c.events, 14000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const std::string& part : c.traced) EXPECT_TRUE(game.Traced(part)) << part;
  for (const std::string& part : c.notTraced) EXPECT_FALSE(game.Traced(part)) << part;
}

const std::string kToMenu = Scene(2, 6);
const std::string kMenuToGame = Scene(6, 2);
const std::string kMenuToSave = Scene(6, 3);
const std::string kSaveToMenu = Scene(3, 6);
const std::string kToBacklog = Scene(2, 8);
const std::string kBacklogToGame = Scene(8, 2);

INSTANTIATE_TEST_SUITE_P(Keys, KeysEverywhere,
                         testing::Values(Case{"HeldEscClosesTheBacklogOnly",
                                              "9000 key space\n"  // on to つぎ
                                              "10000 key up\n"
                                              "10500 hold esc\n"
                                              "11500 release esc\n",
                                              {kToBacklog, kBacklogToGame},
                                              {kToMenu}},
                                         Case{"HeldEscOpensTheMenuOnce",
                                              "9000 hold esc\n"
                                              "11000 release esc\n",
                                              {kToMenu},
                                              {kMenuToGame}},
                                         Case{"EscClosesTheSystemMenu",
                                              "9000 key esc\n"
                                              "9500 key esc\n",
                                              {kToMenu, kMenuToGame},
                                              {}},
                                         Case{"PadBClosesTheSystemMenu",
                                              "100 menu 113\n"
                                              "9000 key pad b\n"
                                              "9500 key pad b\n",
                                              {kToMenu, kMenuToGame},
                                              {}},
                                         Case{"EscLeavesTheSaveScreen",
                                              "9000 key esc\n"
                                              "9200 key down\n"
                                              "9400 key enter\n"  // セーブする
                                              "9800 key esc\n",
                                              {kMenuToSave, kSaveToMenu},
                                              {R"("ev":"save","file":"save001.dat")"}},
                                         Case{"RightTurnsTheSavePage",
                                              "9000 key esc\n"
                                              "9200 key down\n"
                                              "9400 key enter\n"
                                              "9800 key right\n"
                                              "10000 key down\n"  // the second page's first slot
                                              "10200 key enter\n",
                                              {R"("ev":"save","file":"save013.dat","ok":1)"},
                                              {}},
                                         Case{"ThePageKeysTurnTheSavePages",
                                              "9000 key esc\n"
                                              "9200 key down\n"
                                              "9400 key enter\n"
                                              "9500 key left\n"  // nothing before the first page
                                              "9600 key pagedown\n"
                                              "9800 key pagedown\n"
                                              "10000 key pageup\n"  // the second page
                                              "10600 key down\n"
                                              "10800 key enter\n",
                                              {R"("ev":"save","file":"save013.dat","ok":1)"},
                                              {}}),
                         [](const auto& info) { return std::string(info.param.what); });

// The middle click, Delete and H put the message window aside; the next click or key only brings
// it back, and the page waits on.
TEST(ReadingView, HidesTheWindowUntilAClickOrAKey) {
  const struct {
    const char* hide;
    const char* back;
  } cases[] = {{"mclick 300 300", "key space"},
               {"key delete", "click 300 300"},
               {"key h", "key h"},
               {"key h", "mclick 10 10"},
               {"key delete", "wheel down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hide) + ", then " + c.back);
    qvtest::FixtureGame game;
    game.File("System/win.qvg", qvtest::SolidQvg(640, 160, {60, 60, 60}));
    game.Script("0000.vns", {"[背景単色](0,0,120)", "[画面更新]", "[台詞表示]", "はじめ>#", "[/]",
                             "[台詞表示]", "つぎ>#", "[/]", "[脚本終了]"});
    const auto r = game.Play(std::string(kStart) + "8800 screenshot page.png\n9000 " + c.hide +
                                 "\n9200 screenshot hidden.png\n9500 " + c.back +
                                 "\n9700 screenshot back.png\n",
                             10000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.TraceWith(R"("ev":"hide","on":1)").size(), 1u);
    EXPECT_EQ(game.TraceWith(R"("ev":"hide","on":0)").size(), 1u);
    EXPECT_EQ(game.Pixel("hidden.png", 5, 400), game.Pixel("hidden.png", 5, 100))
        << "the scene where the window was";
    EXPECT_NE(game.Pixel("page.png", 5, 400), game.Pixel("page.png", 5, 100));
    EXPECT_TRUE(game.SameRegion("page.png", "back.png", 0, 0, 640, 480));
    EXPECT_EQ(game.TraceWith(R"("ev":"message","stop":)").size(), 1u) << "the page still waits";
  }
}

// What the keys did is confirmed by a short note on the window.
TEST(Notices, TheQuickSaveTheQuickLoadAndTheScreenshotAreConfirmed) {
  const struct {
    const char* events;
    std::vector<std::string> notes;
  } cases[] = {
      {"9000 key f5\n", {"クイックセーブしました"}},
      {"9000 key f9\n", {"クイックロードできません"}},
      {"9000 key f5\n9300 key f9\n", {"クイックセーブしました", "クイックロードしました"}},
      {"9000 key f12\n", {"スクリーンショットを保存しました"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.events);
    qvtest::FixtureGame game;
    game.Script("0000.vns", {"[台詞表示]", "はじめ>#", "[/]", "[脚本終了]"});
    const auto r = game.Play(std::string(kStart) + c.events, 13000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> notes = game.TraceWith(R"("ev":"notice")");
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
      EXPECT_NE(notes[i].find("\"text\":\"" + c.notes[i] + "\""), std::string::npos) << notes[i];
    }
  }
}

// Overwriting a used slot, a load over the game and going back to the title ask first; Cancel
// keeps everything as it was, and CONFIRM=0 asks nothing, as the original did.
TEST(Confirmations, AskBeforeTheReadersPlaceIsLost) {
  const std::string toSaveScreen = "9000 key esc\n9200 key down\n9400 key enter\n";
  const std::string saveSlot1 = "9600 key down\n9800 key enter\n";
  const struct {
    const char* what;
    const char* ini;
    std::string events;
    const char* asked;  // the question's text, "" for none
    const char* done;   // traced when the step was taken
    size_t doneCount;
  } cases[] = {
      {"a new slot saves at once", "", toSaveScreen + saveSlot1, "",
       R"("ev":"save","file":"save001.dat","ok":1)", 1},
      {"overwriting, cancelled", "",
       toSaveScreen + saveSlot1 + "10000 answer cancel\n10050 key down\n10100 key enter\n",
       "このスロットに上書きしますか？", R"("ev":"save","file":"save001.dat","ok":1)", 1},
      {"overwriting, confirmed", "", toSaveScreen + saveSlot1 + "10050 key down\n10100 key enter\n",
       "このスロットに上書きしますか？", R"("ev":"save","file":"save001.dat","ok":1)", 2},
      {"overwriting as the original", "[QV]\r\nCONFIRM=0\r\n",
       toSaveScreen + saveSlot1 + "10050 key down\n10100 key enter\n", "",
       R"("ev":"save","file":"save001.dat","ok":1)", 2},
      {"the title, cancelled", "",
       "9000 key esc\n9200 key up\n9300 key up\n9400 key up\n9500 answer cancel\n9600 key enter\n",
       "タイトルに戻りますか？", R"("ev":"scene","from":6,"to":1)", 0},
      {"the title, confirmed", "",
       "9000 key esc\n9200 key up\n9300 key up\n9400 key up\n9600 key enter\n",
       "タイトルに戻りますか？", R"("ev":"scene","from":6,"to":1)", 1},
      {"a load over the game, cancelled", "",
       toSaveScreen + saveSlot1 +
           "10000 key esc\n10200 click 240 133\n"  // ロードする
           "10600 key down\n10700 answer cancel\n10800 key enter\n",
       "ロードしますか？", R"("ev":"load","file":"save001.dat")", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::FixtureGame game;
    game.File("System.ini", std::vector<uint8_t>(c.ini, c.ini + std::string(c.ini).size()));
    game.Script("0000.vns",
                {"[台詞表示]", "はじめ>#", "[/]", "[台詞表示]", "つぎ>#", "[/]", "[脚本終了]"});
    const auto r = game.Play(std::string(kStart) + c.events, 13000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> boxes = game.TraceWith(R"("caption":"確認")");
    if (c.asked[0] == '\0') {
      EXPECT_TRUE(boxes.empty()) << boxes.front();
    } else {
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes.front().find(c.asked), std::string::npos) << boxes.front();
    }
    EXPECT_EQ(game.TraceWith(c.done).size(), c.doneCount);
  }
}

// The wheel down at a page wait reads on as a click does, unless WHEELDOWN=0 keeps the
// original's wheel, which does nothing there.
TEST(WheelDown, ReadsOnAtAPageWaitWhereThePlayerWantsIt) {
  const struct {
    const char* ini;
    bool readsOn;
  } cases[] = {{"", true}, {"[QV]\r\nWHEELDOWN=0\r\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    qvtest::FixtureGame game;
    game.File("System.ini", std::vector<uint8_t>(c.ini, c.ini + std::string(c.ini).size()));
    game.Script("0000.vns",
                {"[台詞表示]", "はじめ>#", "[/]", "[台詞表示]", "つぎ>#", "[/]", "[脚本終了]"});
    const auto r = game.Play(std::string(kStart) + "9000 wheel down\n", 11000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(game.TraceWith(R"("ev":"message","stop":)").size(), c.readsOn ? 2u : 1u);
  }
}

// A request made while the page is typed completes the page and acts at once, not once the page
// has been typed out. The second page is typed from about 9000 ms for about 1.4 s.
TEST(KeysDuringTheTypewriter, TheMenuAndTheBacklogOpenAtOnce) {
  const struct {
    const char* what;
    const char* event;
    std::string opens;
  } cases[] = {
      {"right click", "rclick 5 5", Scene(2, 6)},
      {"Esc", "key esc", Scene(2, 6)},
      {"PageUp", "key pageup", Scene(2, 8)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::FixtureGame game;
    game.Script("0000.vns",
                {"[台詞表示]", "はじめ>#", "[/]", "[台詞表示]",
                 "ながいながいながいながいながいながいながいながいながいながいながいながい>#",
                 "[/]", "[脚本終了]"});
    const auto r = game.Play(std::string(kStart) + "8500 key space\n9100 " + c.event + "\n", 12000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int64_t asked = game.TimeOf("\"line\":4");
    const int64_t opened = game.TimeOf(c.opens);
    ASSERT_GE(asked, 0);
    ASSERT_GE(opened, asked);
    EXPECT_LT(opened - asked, 200) << "opened " << opened << " for the request at " << asked;
  }
}

}  // namespace
