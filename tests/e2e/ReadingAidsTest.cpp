// The reading aids through qvplay --headless: auto-advance and the scene skip started from the
// system menu and ended by each of their ways, and the backlog opened over a waiting page, read,
// a voice played again from it, and closed with the very picture back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OggEncode.h"
#include "support/FixtureGame.h"
#include "support/WavSamples.h"

namespace {

constexpr const char* kStart = "5600 click 300 200\n";
// The system menu's rows, clicked at their middle.
constexpr const char* kSceneSkipRow = "240 168";
constexpr const char* kAutoRow = "240 238";
constexpr const char* kBacklogRow = "240 273";

class ReadingAids : public testing::Test {
 protected:
  void SetUp() override { game.File("System/win.qvg", qvtest::SolidQvg(640, 160, {60, 60, 60})); }
  // The "t" of each trace line holding part.
  std::vector<int64_t> Times(const std::string& part) const {
    std::vector<int64_t> out;
    for (const std::string& line : game.TraceWith(part)) {
      out.push_back(std::stoll(line.substr(line.find(':') + 1)));
    }
    return out;
  }
  static std::string Menu(int at, const char* row) {
    return std::to_string(at) + " rclick 600 100\n" + std::to_string(at + 300) + " click " + row +
           "\n";
  }

  qvtest::FixtureGame game;
};

// Five messages of four characters each: auto-advance waits 1500 + 4 x 40 ms after each.
TEST_F(ReadingAids, AutoAdvanceEndsEachWaitAfterItsDelayUntilTheReaderTakesOver) {
  std::vector<std::string> lines = {"[背景単色](0,0,120)", "[画面更新]"};
  for (int i = 0; i < 6; ++i) lines.insert(lines.end(), {"[台詞表示]", "一二三四>#", "[/]"});
  lines.insert(lines.end(), {"[台詞表示]", "おわり>#", "[/]", "[脚本終了]"});
  game.Script("0000.vns", lines);
  const auto r = game.Play(std::string(kStart) + Menu(7500, kAutoRow) +
                               "8200 screenshot mark.png\n"
                               "12500 click 300 300\n"  // the reader's click: off
                               "13500 screenshot nomark.png\n" +
                               Menu(14000, kAutoRow) +
                               "15000 hold esc\n15050 release esc\n"  // the menu: off
                               "15300 click " +
                               kAutoRow +
                               "\n"  // on again
                               "17000 key enter\n" +
                               Menu(17500, kAutoRow),
                           30000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<int64_t> on = Times(R"("ev":"mode","auto":1)");
  const std::vector<int64_t> off = Times(R"("ev":"mode","auto":0)");
  ASSERT_EQ(on.size(), 4u);
  ASSERT_EQ(off.size(), 4u) << "a click, the menu, Enter and the end of the script";
  EXPECT_GE(off[0], 12500);
  EXPECT_LT(off[0], 12600);
  EXPECT_GE(off[1], 15000);
  EXPECT_LT(off[1], 15100) << "opening the menu";
  EXPECT_GE(off[2], 17000);
  EXPECT_LT(off[2], 17100);
  EXPECT_TRUE(game.Traced(R"("ev":"scene","from":2,"to":1)"));
  // Between turning it on and the click, the waits ended at least 1660 ms apart by themselves.
  std::vector<int64_t> ends;
  for (int64_t t : Times(R"("ev":"message")")) {
    if (t > on[0] && t < off[0]) ends.push_back(t);
  }
  ASSERT_GE(ends.size(), 2u);
  for (size_t i = 1; i < ends.size(); ++i) EXPECT_GE(ends[i] - ends[i - 1], 1660) << i;
  // The mark in the window's corner while it is on.
  EXPECT_TRUE(game.Holds("mark.png", 580, 322, 60, 24, {255, 255, 255}));
  EXPECT_FALSE(game.Holds("nomark.png", 580, 322, 60, 24, {255, 255, 255}));
}

// The first run reads scenes 1 and 2; the second skips through them and stops at scene 3's text.
TEST_F(ReadingAids, TheSceneSkipRunsThroughReadScenesAndStopsAtTheFirstUnreadText) {
  std::vector<std::string> lines = {"[背景単色](0,0,120)", "[画面更新]"};
  for (int scene = 1; scene <= 3; ++scene) {
    lines.push_back("[場面番号](" + std::to_string(scene) + ")");
    for (int i = 0; i < 3; ++i) {
      lines.insert(lines.end(), {"[台詞表示]", "場面" + std::to_string(scene) + ">#", "[/]"});
    }
  }
  lines.push_back("[脚本終了]");
  game.Script("0000.vns", lines);
  std::string first = kStart;
  for (int i = 0; i < 7; ++i) first += std::to_string(7500 + 600 * i) + " click 300 300\n";
  ASSERT_EQ(game.Play(first, 13000).exitCode, 0);
  EXPECT_FALSE(game.Traced(R"("ev":"mode")"));

  const auto r = game.Play(std::string(kStart) + Menu(7500, kSceneSkipRow), 12000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<int64_t> on = Times(R"("ev":"mode","skip":1)");
  const std::vector<int64_t> off = Times(R"("ev":"mode","skip":0)");
  ASSERT_EQ(on.size(), 1u);
  ASSERT_EQ(off.size(), 1u);
  // It stopped at the first message of scene 3, which then waits.
  const std::vector<int64_t> messages = Times(R"("ev":"message")");
  EXPECT_EQ(messages.size(), 7u) << "three of scene 1, three of scene 2 and one of scene 3";
  EXPECT_GT(messages.back(), off[0]);
  EXPECT_TRUE(game.Traced(R"("ev":"command","group":4,"code":0,"args":"3")"));

  // Chosen inside an unread scene, it stops at the next text; a left click ends it too.
  const auto again =
      game.Play(std::string(kStart) + "7500 click 300 300\n" + "8000 click 300 300\n" +
                    "8500 click 300 300\n" + "9000 click 300 300\n" + "9500 click 300 300\n" +
                    "10000 click 300 300\n" + Menu(10500, kSceneSkipRow),
                12500);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(Times(R"("ev":"mode","skip":1)").size(), 1u);
  EXPECT_EQ(Times(R"("ev":"mode","skip":0)").size(), 1u);
}

// Three pages, the first with its speaker and a short voice: the backlog's entries from the
// bottom are the page waiting now (y 444 to 468), the second page (386 to 434, two lines) and the
// first (328 to 376, its name and a line).
TEST_F(ReadingAids, TheBacklogShowsThePagesPlaysAVoiceAgainAndPutsThePictureBack) {
  // No click icon, so the picture stays still while the page waits.
  game.File("System.ini", std::vector<uint8_t>{'[', 'S', 'Y', 'S', ']', '\n', 'V', 'O', 'I', 'C',
                                               'E', '=', '0', '\n'});
  game.File("Wave/v1.ogg", qvtool::EncodeOggVorbis(1, 44100, 8820, 1, [](int, int frame) {
              return frame % 100 < 50 ? 0.5f : -0.5f;
            }));
  game.Script("0000.vns", {"[背景単色](0,0,120)", "[画面更新]", "[台詞表示](灯子,v1.ogg)",
                           "最初の頁>#", "[/]", "[台詞表示]", "二頁目R:字R:じR:LL改行>#", "[/]",
                           "[台詞表示]", "三頁目>>続き>#", "[/]", "[入力待機]"});
  const auto r = game.Play(std::string(kStart) +
                               "7500 click 300 300\n"
                               "8200 click 300 300\n"
                               "8800 screenshot before.png\n"
                               "8900 wheel up\n"
                               "9100 screenshot open.png\n"
                               "9200 wheel up\n"
                               "9400 wheel down\n"
                               "9500 click 300 350\n"  // the first page's entry
                               "9700 wheel down\n"
                               "9800 screenshot closed.png\n"
                               "10000 key pageup\n"
                               "10100 press 300 350\n"  // dragged down a line: one page older
                               "10150 move 300 380\n"
                               "10200 click 300 380\n"  // released over the first page
                               "10300 rclick 300 300\n"
                               "10400 key up\n"
                               "10600 key esc\n" +
                               Menu(11000, kBacklogRow) +
                               "11600 key pagedown\n"
                               "12000 click 300 300\n",
                           13000, {"--audio-out", (game.Folder() / "../sound.wav").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> views = game.TraceWith(R"("ev":"backlog")");
  // The older pages carry their 戻る marks; the page waiting now has none.
  const std::string three =
      R"("ev":"backlog","open":1,"entries":[{"left":18,"top":328,"right":610,"bottom":376,)"
      R"("voice":"v1.ogg","jump":[614,328,638,352]},)"
      R"({"left":18,"top":386,"right":610,"bottom":434,"jump":[614,386,638,410]},)"
      R"({"left":18,"top":444,"right":610,"bottom":468}]})";
  const std::string two =
      R"("ev":"backlog","open":1,"entries":[{"left":18,"top":362,"right":610,"bottom":410,)"
      R"("voice":"v1.ogg","jump":[614,362,638,386]},)"
      R"({"left":18,"top":420,"right":610,"bottom":468,"jump":[614,420,638,444]}]})";
  const std::string closed = R"("ev":"backlog","open":0})";
  const std::vector<std::string> expected = {three,  two,   three,  closed, three, two,
                                             closed, three, closed, three,  closed};
  std::string all;
  for (const std::string& v : views) all += v + "\n";
  ASSERT_EQ(views.size(), expected.size()) << all;
  for (size_t i = 0; i < views.size(); ++i) {
    EXPECT_NE(views[i].find(expected[i]), std::string::npos) << i << ": " << views[i];
  }
  EXPECT_TRUE(game.SameRegion("before.png", "closed.png", 0, 0, 640, 480));
  EXPECT_FALSE(game.SameRegion("before.png", "open.png", 0, 0, 640, 480));
  // The voice played again, heard after the click; the release of the drag plays nothing.
  EXPECT_EQ(game.TraceWith(R"("call":"PlayVoice","name":"v1.ogg")").size(), 2u);
  const std::vector<int16_t> sound =
      qvtest::WavSamples(qvtest::ReadFile(game.Folder() / "../sound.wav"));
  const size_t from = 9500 * 441 / 10 * 2;
  ASSERT_GT(sound.size(), from + 88200);
  bool heard = false;
  for (size_t i = from; i < from + 88200; ++i) heard = heard || sound[i] != 0;
  EXPECT_TRUE(heard);
  // The page still waits where it was, and a click goes on with it.
  EXPECT_TRUE(game.Traced(R"("ev":"message","stop":2)"));
  EXPECT_GT(Times(R"("ev":"message")").back(), 12000);
}

// Read three pages, load the quick save made at the second: the backlog still holds the three
// pages read, and its cover hides the message window (with BACKLOGCOVER=0 the window shows
// through, halved, as the original's did).
TEST_F(ReadingAids, TheBacklogCoversTheWindowAndOutlivesALoad) {
  game.Script("0000.vns",
              {"[背景単色](0,0,120)", "[画面更新]", "[台詞表示]", "一頁>#", "[/]", "[台詞表示]",
               "二頁>#", "[/]", "[台詞表示]", "三頁>#", "[/]", "[入力待機]"});
  const struct {
    const char* ini;
    bool covered;
  } cases[] = {{"", true}, {"[QV]\r\nBACKLOGCOVER=0\r\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    game.File("System.ini", std::vector<uint8_t>(c.ini, c.ini + strlen(c.ini)));
    const auto r = game.Play(std::string(kStart) +
                                 "7500 click 300 300\n"
                                 "8000 key f5\n"  // at the second page
                                 "8300 click 300 300\n"
                                 "8800 key f9\n"
                                 "12500 wheel up\n"
                                 "12800 screenshot log.png\n",
                             13000);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(game.Traced(R"("ev":"load","file":"qsave.dat","ok":1)"));
    const std::vector<std::string> views = game.TraceWith(R"("ev":"backlog","open":1)");
    ASSERT_EQ(views.size(), 1u) << "the pages read before the load are there to read";
    size_t entries = 0;
    for (size_t at = 0; (at = views[0].find("\"left\"", at)) != std::string::npos; ++at) ++entries;
    EXPECT_EQ(entries, 3u) << views[0];
    // Beside the lines, where the window is and where it is not.
    EXPECT_EQ(game.Pixel("log.png", 5, 400) == game.Pixel("log.png", 5, 100), c.covered);
  }
}

// The 機能 menu's items act where the system menu could open; a timed choice opens no backlog.
TEST_F(ReadingAids, TheMenuBarItemsActAtAWaitAndATimedChoiceOpensNoBacklog) {
  game.Script("0000.vns", {"[背景単色](0,0,120)", "[画面更新]", "[台詞表示]", "一>#", "[/]",
                           "[台詞表示]", "二>#", "[/]", "[選択分岐]", "[時間](5,1)", "[文章](北,1)",
                           "[/]", "[場面番号](1)", "[入力待機]"});
  const auto r = game.Play(std::string(kStart) +
                               "7200 menu 204\n"
                               "7400 rclick 300 300\n"
                               "7600 menu 205\n"
                               "7700 menu 205\n"
                               "7800 click 300 300\n"
                               "8500 click 300 300\n"
                               "9000 wheel up\n"
                               "9100 menu 204\n"
                               "9200 key pageup\n",
                           10000);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Times(R"("ev":"backlog","open":1)").size(), 1u);
  EXPECT_LT(Times(R"("ev":"backlog","open":1)").front(), 7400);
  EXPECT_EQ(Times(R"("ev":"mode","auto":1)").size(), 1u);
  EXPECT_EQ(Times(R"("ev":"mode","auto":0)").size(), 1u);
  EXPECT_TRUE(game.Traced(R"("ev":"choice","items":1,"seconds":5)"));
}

}  // namespace
