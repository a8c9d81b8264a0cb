// The author's mode through qvplay --headless: --dev (or [QV] DEV=1) tells each case the engine
// passes over at its script line, and Shift+F5 comes back to the page that was on screen; without
// it nothing of this is said or traced.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/FixtureGame.h"
#include "support/TestSupport.h"

namespace {

// The "what", "script" and "line" of each warning of the last run about a script.
std::vector<std::string> Warnings(const qvtest::FixtureGame& game) {
  // The filter asks for "what" straight after the event name, so warnings that carry a "text"
  // field instead, as those about engine files do, are not listed here.
  std::vector<std::string> out;
  for (const std::string& line : game.TraceWith(R"("ev":"warning","what")")) {
    // Cutting from "what" to the end of the line drops what stands before it, the time included,
    // so runs can be compared as plain strings. The closing brace stays, which is why the expected
    // strings end in one.
    out.push_back(line.substr(line.find("\"what\"")));
  }
  return out;
}

// One game folder serves all the runs below, and each Play starts at a given script and scene.
// Scripts written earlier stay in the folder, and a later step counts on that.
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
  // The size is checked first because resize would fill a short list with empty strings. The cut
  // keeps the first pass through the script and drops what the second one tells again.
  warnings.resize(expected.size());
  EXPECT_EQ(warnings, expected);
  // The same warning goes to the error output in the form file:line: text, with the script's
  // number written out as its path in the game folder.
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
  // The change goes to the 0002.vns written above, whose block still lacks its end. That gives the
  // third warning, told under script 0002, while the missing scene 5 is told at the line in 0003
  // that asked for it.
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
  // No --dev here: the settings file alone must turn the mode on.
  ASSERT_EQ(game.Play("1000 click 320 400\n", 1500, {"--start", "0001:0"}).exitCode, 0);
  warnings = Warnings(game);
  ASSERT_GE(warnings.size(), expected.size());
  // The first warning is enough to show that the mode is on; the full list was compared in the
  // first run.
  EXPECT_EQ(warnings[0], expected[0]);

  // Without it, not a word.
  std::filesystem::remove(game.Folder() / "System.ini");
  // The settings file had to go first, or it would keep the mode on. Script and click are those of
  // the first run, so the mode is the one thing that differs.
  const qvtest::ProcessResult plain =
      game.Play("1000 click 320 400\n", 1500, {"--start", "0001:0"});
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_EQ(Warnings(game), std::vector<std::string>{});
  EXPECT_EQ(plain.err, "");
}

// One script per case: the cases that hang on what the engine holds as it runs (the pictures
// loaded, the names declared, the records of a choice), each with the warnings it must give.
struct HeldCase {
  // Printed when a check fails. The script's file name comes from the case's place in the list,
  // not from this.
  const char* name;
  // One entry for each script line, counted from 1, which is the count the warnings use.
  std::vector<std::string> lines;
  std::vector<std::string> warnings;  // the "what" of each, in order, with its line
};

// Each case becomes a script of its own and is played twice, with the author's mode and without.
// The whole list of warnings is compared, so one too many fails as surely as one missing.
TEST(DevMode, TellsWhatThePicturesVariablesAndChoicesMakeTheEnginePassOver) {
  // Some lines are there to stay silent: the rule image of the right size, 加色 after 白黒, index 99,
  // a wait of 0, a range of 3. At two bytes a character the 24-character captions make 48 bytes
  // against 46 kept, and the 21-character item 42 against 40. A time of -1 counts as 4294967295,
  // which is -1 read as an unsigned 32-bit number. Faults inside a choice are told at the line
  // that opens the block.
  const std::vector<HeldCase> cases = {
      {"a rule image of another size",
       {"[場面番号](0)", "[規則切替](small.qvg,10)", "[規則切替](rule.qvg,10)",
        "[規則色転](small.qvg,0,0,0,10)"},
       {"[規則切替] Graphic/small.qvg is not a 640x480 rule image without alpha; the wipe keeps "
        "the rule it had before:2",
        "[規則色転] Graphic/small.qvg is not a 640x480 rule image without alpha; the wipe keeps "
        "the rule it had before:4"}},
      {"a second effect on one picture, a word no effect has, a tint short of its weight, a "
       "copy onto itself",
       {"[場面番号](0)", "[妖精装填](1,small.qvg)", "[妖精効果](1,白黒)", "[妖精効果](1,加色)",
        "[妖精効果](1,セピア)", "[妖精効果](2,光)", "[妖精効果](2,1,2,3)", "[背景装填](bg.qvg)",
        "[背景効果](反転)", "[背景効果](白黒)", "[背景効果](通常)", "[妖精複製](1,1)",
        "[妖精複製](1,2)"},
       {"[妖精効果] sprite slot 1 has its effect already; until a new picture is loaded, this "
        "one is ignored:5",
        "[妖精効果] effect 光 is not one the command knows; it does nothing:6",
        "[妖精効果] a tint needs red, green, blue and a weight; it does nothing:7",
        "[背景効果] the background has its effect already; until a new picture is loaded, this "
        "one is ignored:10",
        "[背景効果] effect 通常 is not one the command knows; it does nothing:11",
        "[妖精複製] sprite slot 1 onto itself does nothing:12"}},
      {"a name given to a block that goes on with the page on screen",
       {"[場面番号](0)", "[台詞表示](甲)", "一", "[/]", "[台詞表示](乙)", "二", "[/]",
        "[台詞表示](丙)", "三>#", "[/]"},
       {"[台詞表示] the name 乙 is ignored: the page on screen goes on (no ># before), with its "
        "own name:5",
        "[台詞表示] the name 丙 is ignored: the page on screen goes on (no ># before), with its "
        "own name:8"}},
      {"message text the window does not draw, and a block it passes over",
       {"[場面番号](0)", "[文章表示]", "地の文", "[/]", "[台詞表示](甲)", "Hello、世界",
        "はい,いいえ", "F:01赤LLK:点K:>#", "[/]"},
       {"[文章表示] shows nothing: its block is passed over:2",
        "message text: half-width 'Hello' is not drawn:6",
        "message text: an ASCII comma hides the rest of the line:7"}},
      {"a caption or an item longer than a save keeps",
       {"[場面番号](0,一二三四五六七八九十一二三四五六七八九十一二三四)",
        "[選択分岐](一二三四五六七八九十一二三四五六七八九十一二三四)",
        "[文章](一二三四五六七八九十一二三四五六七八九十一,0)", "[文章](短い,0)", "[/]"},
       {"[場面番号] a save keeps only the first 46 bytes of the caption "
        "一二三四五六七八九十一二三四五六七八九十一二三四:1",
        "[選択分岐] a save keeps only the first 46 bytes of the caption "
        "一二三四五六七八九十一二三四五六七八九十一二三四:2",
        "[選択分岐] a save keeps only the first 40 bytes of the item "
        "一二三四五六七八九十一二三四五六七八九十一:2"}},
      {"a sixth choice item",
       {"[場面番号](0)", "[選択分岐](問)", "[文章](一,0)", "[文章](二,0)", "[文章](三,0)",
        "[文章](四,0)", "[文章](五,0)", "[文章](六,0)", "[/]"},
       {"[選択分岐] shows 5 items at most; what follows the fifth up to [/] is passed over:2"}},
      {"a command inside a choice",
       {"[場面番号](0)", "[選択分岐](問)", "[文章](一,0)", "[背景無効]", "[文章](二,0)", "[/]"},
       {"[選択分岐] [背景無効] inside the block ends it: the choice is not shown, and that command "
        "does not run:2"}},
      {"a choice with nothing to show, and a name never declared",
       {"[場面番号](0)", "[選択分岐](問)", "[隠蔽](誰か,一,0)", "[/]", "[変数代入](誰か,1)",
        "[変数代入](好感度,$誰も+1)"},
       {"[選択分岐] has no item to show; it does nothing:2",
        "[選択分岐] $誰か is declared by no [変数名称]; it reads as 0 and keeps no value:2",
        "[変数代入] $誰か is declared by no [変数名称]; it reads as 0 and keeps no value:5",
        "[変数代入] $誰も is declared by no [変数名称]; it reads as 0 and keeps no value:6"}},
      {"declarations the store cannot keep",
       {"[場面番号](0)", "[変数名称](個別整数,1000,甲)", "[変数名称](全体真偽,-1,乙)",
        "[変数名称](個別実数,1,丙)", "[変数名称](個別文字,99,丁)"},
       {"[変数名称] index 1000 is outside 0..999 for 個別整数; the variable keeps no value:2",
        "[変数名称] index -1 is outside 0..799 for 全体真偽; the variable keeps no value:3",
        "[変数名称] kind 個別実数 is not a kind of variable; it declares nothing:4"}},
      {"a wait below 0, a random number or music below 1, a transition of a negative time",
       {"[場面番号](0)", "[時間待機](-5)", "[時間待機](0)", "[乱数代入](好感度,0)",
        "[乱数代入](好感度,3)", "[楽曲演奏](0)", "[画面切替](-1)"},
       {"[時間待機] wait -5 is below 0; it does nothing:2",
        "[乱数代入] range 0 is below 1; it does nothing:4",
        "[楽曲演奏] music 0 is below 1; it does nothing:6",
        "[画面切替] time -1 is below 0; it counts as 4294967295:7"}},
  };
  qvtest::FixtureGame game;
  // The wrong size for a rule image, yet loaded as a sprite without a warning.
  game.File("Graphic/small.qvg", qvtest::SolidQvg(64, 48, {10, 20, 30}));
  // Full size, so that loading it in the case about effects adds no warning about its size.
  game.File("Graphic/bg.qvg", qvtest::SolidQvg(640, 480, {10, 20, 30}));
  // The rule's value depends on x alone: 0 at the left edge, 255 at x = 255, then 0 again at 256.
  game.File("Graphic/rule.qvg", qvtest::RuleQvg([](int x, int) { return uint8_t(x % 256); }));
  // Declares 好感度 for all the cases, so that using it draws no warning while 誰か and 誰も do.
  game.Script("set.vns", {"[変数名称](個別整数,0,好感度)"});
  int number = 1;
  for (const HeldCase& c : cases) {
    char script[16];
    // The first case gives 0001, the second 0002, and so on; four digits and the end mark fit well
    // within the 16.
    std::snprintf(script, sizeof script, "%04d", number++);
    game.Script(std::string(script) + ".vns", c.lines);
    const qvtest::ProcessResult dev =
        game.Play("", 800, {"--dev", "--start", std::string(script) + ":0"});
    ASSERT_EQ(dev.exitCode, 0) << c.name << "\n" << dev.err;
    std::vector<std::string> expected;
    for (const std::string& w : c.warnings) {
      const size_t colon = w.rfind(':');
      expected.push_back(R"("what":")" + w.substr(0, colon) + R"(","script":")" + script +
                         R"(","line":)" + w.substr(colon + 1) + "}");
    }
    EXPECT_EQ(Warnings(game), expected) << c.name;
    // Without the author's mode the same script says nothing.
    const qvtest::ProcessResult plain = game.Play("", 800, {"--start", std::string(script) + ":0"});
    // Both outputs must be silent, the trace here and the error output below.
    EXPECT_EQ(Warnings(game), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(plain.err, "") << c.name;
  }

  // The settings script runs only its variable commands, checked as any other script's.
  game.Script("set.vns", {"[変数名称](個別整数,0,好感度)", "[背景装填](small.qvg)",
                          "[変数名称](個別整数,2000,乙)", "[変数代入](好感度,$無名)"});
  ASSERT_EQ(game.Play("", 500, {"--dev", "--start", "0001:0"}).exitCode, 0);
  std::vector<std::string> settings;
  for (const std::string& w : Warnings(game)) {
    // The run starts in 0001, the script of the first case, which gives warnings of its own; these
    // are left out here.
    if (w.find(R"("script":"set")") != std::string::npos) settings.push_back(w);
  }
  const std::vector<std::string> expected = {
      R"("what":"[背景装填] does not run in Script/set.vns, where only the variable commands do",)"
      R"("script":"set","line":2})",
      R"("what":"[変数名称] index 2000 is outside 0..999 for 個別整数; the variable keeps no )"
      R"(value","script":"set","line":3})",
      R"("what":"[変数代入] $無名 is declared by no [変数名称]; it reads as 0 and keeps no value",)"
      R"("script":"set","line":4})"};
  EXPECT_EQ(settings, expected);
}

TEST(DevMode, TellsAnEngineFileMissingOrOfAnotherSizeThanItsLayoutAndABackgroundToo) {
  qvtest::FixtureGame game;
  // Forty rows taller than the 160 the layout wants, so its size is told.
  game.File("System/win.qvg", qvtest::SolidQvg(640, 200, {0, 0, 0}));
  // The right size for its place, so its name must not turn up in the trace at all.
  game.File("System/c01.qvg", qvtest::SolidQvg(20, 20, {0, 0, 0}));
  game.File("Graphic/big.qvg", qvtest::SolidQvg(800, 600, {0, 0, 0}));
  game.File("Graphic/bg.qvg", qvtest::SolidQvg(640, 480, {0, 0, 0}));
  game.Script("0001.vns", {"[場面番号](0)", "[背景装填](big.qvg)", "[背景装填](bg.qvg)"});
  // The first text uses the delimiter t because it holds a bracket followed by a quote, after 320,
  // which would end a plain raw string too early.
  const std::vector<std::string> told = {
      R"t("text":"System/win.qvg is 640x200, not the 640x160 the engine lays out; it is drawn )t"
      R"t(cropped or misplaced: the message window, drawn at (0, 320)"})t",
      R"("text":"System/sen.qvg is missing: the frame of a choice item"})",
      R"("text":"Graphic/tb1.qvg is missing: the title's start button, lit from its tenth row )"
      R"(down"})",
  };
  ASSERT_EQ(game.Play("", 500, {"--dev", "--start", "0001:0"}).exitCode, 0);
  // These warnings have a "text" field and name no script line, so they are looked for in the
  // trace itself; Warnings does not return them.
  for (const std::string& text : told) EXPECT_TRUE(game.Traced(text)) << text;
  EXPECT_FALSE(game.Traced("System/c01.qvg"));
  EXPECT_EQ(Warnings(game),
            std::vector<std::string>{
                R"("what":"[背景装填] Graphic/big.qvg is 800x600, not the 640x480 the engine lays )"
                R"(out; it is drawn cropped or misplaced","script":"0001","line":2})"});
  ASSERT_EQ(game.Play("", 500, {"--start", "0001:0"}).exitCode, 0);
  // Neither kind of warning may be there, which is why the search stops at the event name.
  EXPECT_FALSE(game.Traced(R"("ev":"warning")"));
}

TEST(DevMode, ShiftF5ComesBackToThePageOnScreen) {
  qvtest::FixtureGame game;
  game.Script("0001.vns",
              {"[場面番号](0)", "[場面番号](3,三)", "[台詞表示]", "一>#", "[/]", "[台詞表示]",
               "二>>三>#", "[/]", "[台詞表示]", "四>#", "[/]", "[台詞表示]", "五>#", "[/]"});
  // The reader is on the fourth stop (四) when Shift+F5 comes.
  const std::string events =
      "1000 click 320 400\n2000 click 320 400\n3000 click 320 400\n4000 key shift+f5\n";
  // The run goes on for 5000 after the reload, which leaves time to see whether the scene moves
  // past the stop it should wait at.
  ASSERT_EQ(game.Play(events, 9000, {"--dev", "--start", "0001:3"}).exitCode, 0);
  EXPECT_EQ(game.TraceWith(R"("ev":"reload")").size(), 1u);
  // Pages count from 0 within the scene: 一, 二, 三 and 四 are 0 to 3, so one block with two stops
  // counts as two pages.
  EXPECT_TRUE(game.Traced(R"("ev":"reload","script":"0001","scene":3,"page":3})"));
  const int64_t reload = game.TimeOf(R"("ev":"reload")");
  // The scene runs again through its stops to the fourth, where it waits.
  std::vector<std::string> after;
  for (const std::string& line : game.TraceWith(R"("ev":"message")")) {
    // The time starts at the sixth character of a trace line, and stoll stops reading where the
    // digits end. Messages up to the reload belong to the reader's own pass and are left out.
    if (std::stoll(line.substr(5)) > reload) after.push_back(line.substr(line.find("\"stop\"")));
  }
  // Stop 1 is the mark >> and stop 2 is >#. The position counts two for the character and two for
  // the mark, and runs on within a block: 二>> ends at 4 and 三># at 8, then 四># starts afresh and
  // ends at 4.
  const std::vector<std::string> stops = {R"("stop":2,"position":4})", R"("stop":1,"position":4})",
                                          R"("stop":2,"position":8})", R"("stop":2,"position":4})"};
  EXPECT_EQ(after, stops);
  // The wait on it is a wait for the reader again: no fast-forward is left on.
  EXPECT_FALSE(game.Traced(R"("args":"五)"));
}

TEST(DevMode, F8ShowsTheScriptSceneAndPageAndEveryVariableNotZero) {
  qvtest::FixtureGame game;
  game.Script("set.vns", {"[変数名称](個別整数,0,好感度)", "[変数名称](全体真偽,3,全クリア)"});
  // 好感度 is 5 and 全クリア still unset at the first message, so the overlay must leave the second name
  // out. The click at 1000 leads on to both assignments and the second message, and the input wait
  // at the end holds the script there.
  game.Script("0001.vns", {"[場面番号](0)", "[場面番号](3,三)", "[変数代入](好感度,5)",
                           "[台詞表示]", "一>#", "[/]", "[変数代入](好感度,7)",
                           "[変数代入](全クリア,真)", "[台詞表示]", "二>#", "[/]", "[入力待機]"});
  const std::string events = "500 key f8\n1000 click 320 400\n2000 key f8\n";
  ASSERT_EQ(game.Play(events, 3000, {"--dev", "--start", "0001:3"}).exitCode, 0);
  std::vector<std::string> overlay;
  for (const std::string& line : game.TraceWith(R"("ev":"overlay")")) {
    // The time is cut off, but the event name and all that follows it stay.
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
  // Same script and same keys as above, so both presses of F8 must leave no overlay event.
  EXPECT_FALSE(game.Traced(R"("ev":"overlay")"));
}

}  // namespace
