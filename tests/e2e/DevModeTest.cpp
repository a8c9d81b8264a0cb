// The author's mode through qvplay --headless: --dev (or [QV] DEV=1) tells each case the engine
// passes over at its script line, and Shift+F5 comes back to the page that was on screen; without
// it nothing of this is said or traced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FixtureGame.h"
#include "support/TestSupport.h"

namespace {

// The "what", "script" and "line" of each warning of the last run.
std::vector<std::string> Warnings(const qvtest::FixtureGame& game) {
  std::vector<std::string> out;
  for (const std::string& line : game.TraceWith(R"("ev":"warning")")) {
    out.push_back(line.substr(line.find("\"what\"")));
  }
  return out;
}

TEST(DevMode, TellsEveryCaseTheEnginePassesOverAtItsLine) {
  qvtest::FixtureGame game;
  game.Script("0001.vns", {
                              "[場面番号](0)",           // 1
                              "[背景装填](none.qvg)",    // 2
                              "[妖精装填](1)",           // 3
                              "[妖精位置](40,1,1)",      // 4
                              "[妖精位置](1,400)",       // 5
                              "[背景単色](300,0,0)",     // 6
                              "[音波再生](rain.ogg)",    // 7
                              "[台詞表示](名,v1.ogg)",   // 8
                              "はい>#",                  // 9
                              "[/]",                     // 10
                              "[脚本交換](7,0)",         // 11
                              "[場面跳躍](300)",         // 12
                              "[楽曲演奏](7)",           // 13
                              "[妖精位置](1,中央,100)",  // 14: nothing to tell
                              "[場面跳躍](9)",           // 15
                          });
  const std::vector<std::string> expected = {
      R"("what":"[背景装填] Graphic/none.qvg is missing","script":"0001","line":2})",
      R"("what":"[妖精装填] needs 2 arguments, has 1; it does nothing","script":"0001","line":3})",
      R"("what":"[妖精位置] sprite slot 40 is outside 0..31; it does nothing","script":"0001","line":4})",
      R"("what":"[妖精位置] a number x without y; it does nothing","script":"0001","line":5})",
      R"("what":"[背景単色] red 300 is outside 0..255; it counts as 44","script":"0001","line":6})",
      R"("what":"[音波再生] Wave/rain.ogg is missing","script":"0001","line":7})",
      R"("what":"[台詞表示] Wave/v1.ogg is missing","script":"0001","line":8})",
      R"("what":"[脚本交換] Script/0007.vns is missing","script":"0001","line":11})",
      R"("what":"[場面跳躍] scene 300 is outside 0..255; the jump is passed over","script":"0001","line":12})",
      R"("what":"[楽曲演奏] Bgm/7.ogg is missing","script":"0001","line":13})",
      R"("what":"scene 9 is defined by no [場面番号] of this script; it starts from its top","script":"0001","line":15})",
  };
  const qvtest::ProcessResult dev =
      game.Play("1000 click 320 400\n", 1500, {"--dev", "--start", "0001:0"});
  ASSERT_EQ(dev.exitCode, 0) << dev.err;
  std::vector<std::string> warnings = Warnings(game);
  // The jump to scene 9 starts the script again, and its cases are told again.
  ASSERT_GE(warnings.size(), expected.size()) << dev.err;
  warnings.resize(expected.size());
  EXPECT_EQ(warnings, expected);
  EXPECT_NE(dev.err.find("qvplay: Script/0001.vns:2: [背景装填] Graphic/none.qvg is missing\n"),
            std::string::npos)
      << dev.err;

  // A message block without its [/] takes the rest of the file as its text.
  game.Script("0002.vns", {"[場面番号](0)", "[台詞表示]", "いいえ>#", "[背景無効]"});
  ASSERT_EQ(game.Play("", 500, {"--dev", "--start", "0002:0"}).exitCode, 0);
  EXPECT_EQ(Warnings(game), std::vector<std::string>{R"("what":"[台詞表示] has no [/]: every )"
                                                     R"(line after it is its text, and nothing )"
                                                     R"(is shown","script":"0002","line":2})"});

  // An item outside a choice, and a change to a scene the other script lacks.
  game.Script("0003.vns", {"[場面番号](0)", "[時間](10,0)", "[脚本交換](2,5)"});
  ASSERT_EQ(game.Play("", 500, {"--dev", "--start", "0003:0"}).exitCode, 0);
  const std::vector<std::string> changed = {
      R"("what":"[時間] outside a choice block does nothing","script":"0003","line":2})",
      R"("what":"scene 5 is defined by no [場面番号] of Script/0002.vns; it starts from its top",)"
      R"("script":"0003","line":3})",
      R"("what":"[台詞表示] has no [/]: every line after it is its text, and nothing is shown",)"
      R"("script":"0002","line":2})"};
  EXPECT_EQ(Warnings(game), changed);

  // A page the window gives up on.
  const std::string line24 = "あいうえおかきくけこさしすせそたちつてとなにぬね";
  game.Script("0004.vns",
              {"[場面番号](0)", "[台詞表示](名)", line24 + line24 + line24 + "おわり>#", "[/]"});
  ASSERT_EQ(game.Play("", 5000, {"--dev", "--start", "0004:0"}).exitCode, 0);
  EXPECT_EQ(Warnings(game),
            std::vector<std::string>{R"("what":"[台詞表示] the page does not fit the window; not )"
                                     R"(shown: おわり>#","script":"0004","line":2})"});

  // The settings file turns it on as well.
  qvtest::WriteFile(game.Folder() / "System.ini", "[QV]\r\nDEV=1\r\n");
  ASSERT_EQ(game.Play("1000 click 320 400\n", 1500, {"--start", "0001:0"}).exitCode, 0);
  warnings = Warnings(game);
  ASSERT_GE(warnings.size(), expected.size());
  EXPECT_EQ(warnings[0], expected[0]);

  // Without it, not a word.
  std::filesystem::remove(game.Folder() / "System.ini");
  const qvtest::ProcessResult plain =
      game.Play("1000 click 320 400\n", 1500, {"--start", "0001:0"});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_EQ(Warnings(game), std::vector<std::string>{});
  EXPECT_EQ(plain.err, "");
}

TEST(DevMode, ShiftF5ComesBackToThePageOnScreen) {
  qvtest::FixtureGame game;
  game.Script("0001.vns",
              {"[場面番号](0)", "[場面番号](3,三)", "[台詞表示]", "一>#", "[/]", "[台詞表示]",
               "二>>三>#", "[/]", "[台詞表示]", "四>#", "[/]", "[台詞表示]", "五>#", "[/]"});
  // The reader is on the fourth stop (四) when Shift+F5 comes.
  const std::string events =
      "1000 click 320 400\n2000 click 320 400\n3000 click 320 400\n4000 key shift+f5\n";
  ASSERT_EQ(game.Play(events, 9000, {"--dev", "--start", "0001:3"}).exitCode, 0);
  EXPECT_EQ(game.TraceWith(R"("ev":"reload")").size(), 1u);
  EXPECT_TRUE(game.Traced(R"("ev":"reload","script":"0001","scene":3,"page":3})"));
  const int64_t reload = game.TimeOf(R"("ev":"reload")");
  // The scene runs again through its stops to the fourth, where it waits.
  std::vector<std::string> after;
  for (const std::string& line : game.TraceWith(R"("ev":"message")")) {
    if (std::stoll(line.substr(5)) > reload) after.push_back(line.substr(line.find("\"stop\"")));
  }
  const std::vector<std::string> stops = {R"("stop":2,"position":4})", R"("stop":1,"position":4})",
                                          R"("stop":2,"position":8})", R"("stop":2,"position":4})"};
  EXPECT_EQ(after, stops);
  // The wait on it is a wait for the reader again: no fast-forward is left on.
  EXPECT_FALSE(game.Traced(R"("args":"五)"));
}

TEST(DevMode, F8ShowsTheScriptSceneAndPageAndEveryVariableNotZero) {
  qvtest::FixtureGame game;
  game.Script("set.vns", {"[変数名称](個別整数,0,好感度)", "[変数名称](全体真偽,3,全クリア)"});
  game.Script("0001.vns", {"[場面番号](0)", "[場面番号](3,三)", "[変数代入](好感度,5)",
                           "[台詞表示]", "一>#", "[/]", "[変数代入](好感度,7)",
                           "[変数代入](全クリア,真)", "[台詞表示]", "二>#", "[/]", "[入力待機]"});
  const std::string events = "500 key f8\n1000 click 320 400\n2000 key f8\n";
  ASSERT_EQ(game.Play(events, 3000, {"--dev", "--start", "0001:3"}).exitCode, 0);
  std::vector<std::string> overlay;
  for (const std::string& line : game.TraceWith(R"("ev":"overlay")")) {
    overlay.push_back(line.substr(line.find("\"ev\"")));
  }
  // Shown, then told again whenever what it shows changes, then gone.
  const std::vector<std::string> expected = {
      R"("ev":"overlay","shown":1})",
      R"("ev":"overlay","lines":"Script/0001.vns  scene 3  page 0\u000a好感度 = 5"})",
      R"("ev":"overlay","lines":"Script/0001.vns  scene 3  page 0\u000a好感度 = 7\u000a全クリア = 真"})",
      R"("ev":"overlay","lines":"Script/0001.vns  scene 3  page 1\u000a好感度 = 7\u000a全クリア = 真"})",
      R"("ev":"overlay","shown":0})",
  };
  EXPECT_EQ(overlay, expected);

  // Without the author's mode F8 does nothing.
  ASSERT_EQ(game.Play(events, 3000, {"--start", "0001:3"}).exitCode, 0);
  EXPECT_FALSE(game.Traced(R"("ev":"overlay")"));
}

}  // namespace
