// qvtool new and qvtool check: a new game builds with make, plays headless from the title to its
// end and passes the check; each kind of finding of the check is named at its place; the
// Makefile takes the author's files, names those it ignores, and writes scripts only when they
// pass lint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SYSTEM/PakFixture.h"
#include "support/FixtureGame.h"
#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ProcessResult;
using qvtest::RunProcess;
using qvtest::WriteFile;

// Runs qvtool, make and qvplay as separate processes on a game that is made and built anew before
// each test. The tests then change either the author's files, through Source() and Make(), or the
// built folder directly, through Build() and Check(). A change in the built folder is seen by the
// check at once, while a change in the sources needs another Make() first. Results are judged by
// exit codes, printed lines, the trace of a headless run and the bytes of built files.
class NewGame : public ::testing::Test {
 protected:
  // A failed ASSERT here ends the set-up, and gtest then skips the test's body, so no test runs on
  // a half-made game. The variable on make's command line takes precedence over a plain assignment
  // in the Makefile, so the game is built with the qvtool under test.
  void SetUp() override {
    const ProcessResult made = RunProcess(QVTOOL_PATH, {"new", Game()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "made " + Game() + ": 'make -C " + Game() + " run' builds and plays it\n");
    const ProcessResult built =
        RunProcess("/usr/bin/make", {"-s", "-C", Game(), "QVTOOL=" QVTOOL_PATH});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
  }
  std::string Game() const { return (dir_ / "mygame").string(); }
  fs::path Build() const { return dir_ / "mygame" / "build"; }
  // The folder checked is the built one; findings name built paths unless a source map is given.
  ProcessResult Check() const { return RunProcess(QVTOOL_PATH, {"check", Build().string()}); }
  // The fixed arguments go in front of the caller's, so targets, options and further variables can
  // be added. The vector is a copy, and the caller's list stays as it was.
  ProcessResult Make(std::vector<std::string> args = {}) const {
    args.insert(args.begin(), {"-s", "-C", Game(), "QVTOOL=" QVTOOL_PATH});
    return RunProcess("/usr/bin/make", args);
  }
  fs::path Source(const std::string& name) const { return dir_ / "mygame" / name; }

  // gtest makes a new fixture object for each test, so each has its own folder and none sees
  // another's changes.
  qvtest::TempDir dir_;
};

TEST_F(NewGame, BuildsAGameThatPlaysFromTheTitleToItsEnd) {
  const ProcessResult checked = Check();
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  // A new game must give no line at all, not even a warning, which the exit code alone would let
  // pass.
  EXPECT_EQ(checked.out, "");

  // The start button, two messages, the second item of the choice, then the second script's
  // two messages; its end brings the title back.
  WriteFile(dir_ / "events.txt",
            "9000 click 320 200\n15000 click 320 400\n18000 click 320 108\n"
            "22000 click 320 400\n25000 click 320 400\n");
  // The run lasts 32000 ms, 7000 ms beyond the last click, which leaves time for the script to end
  // and the title to return.
  const ProcessResult played =
      RunProcess(QVPLAY_PATH, {"--headless", "--events", (dir_ / "events.txt").string(), "--run-ms",
                               "32000", "--trace", (dir_ / "trace.jsonl").string(), "--save-dir",
                               (dir_ / "saves").string(), Build().string()});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  std::string trace;
  for (const std::string& line : qvtest::ReadLines(dir_ / "trace.jsonl")) {
    // Only commands and scene changes are kept, and each line is cut to start at "ev", so that
    // fields before it cannot disturb the comparison.
    if (line.find("\"command\"") != std::string::npos ||
        line.find("\"scene\"") != std::string::npos)
      trace += line.substr(line.find("\"ev\"")) + "\n";
  }
  // The steps after the choice, in order. The condition on $選んだ道==2 is the sign that the click
  // took the second item, and the last step is the return to the title.
  const std::vector<std::string> road = {
      R"("ev":"command","group":4,"code":3,"args":"1,0"})",
      R"("ev":"command","group":4,"code":11,"args":"$選んだ道==2,1"})",
      R"("ev":"command","group":4,"code":0,"args":"1,旅の終わり"})",
      R"("ev":"command","group":3,"code":1,"args":""})",
      R"("ev":"command","group":4,"code":0,"args":"2,旅の終わり"})",
      R"("ev":"command","group":4,"code":20,"args":""})",
      R"("ev":"scene","from":2,"to":1})",
  };
  size_t at = trace.find(R"("ev":"command","group":4,"code":0,"args":"2,山へ"})");
  ASSERT_NE(at, std::string::npos) << trace;
  // Other commands may stand between the steps, but their order counts, since each search starts
  // where the last step was found. It starts at that step and not behind it, so two equal steps in
  // a row would match the same place.
  for (const std::string& step : road) {
    at = trace.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << trace;
  }

  // Started at a scene of the second script, without the title; Shift+F5 restarts that scene.
  WriteFile(dir_ / "reload.txt", "3000 key shift+f5\n");
  const ProcessResult started = RunProcess(
      QVPLAY_PATH, {"--headless", "--start", "0001:1", "--events", (dir_ / "reload.txt").string(),
                    "--run-ms", "6000", "--trace", (dir_ / "start.jsonl").string(), "--save-dir",
                    (dir_ / "saves").string(), Build().string()});
  ASSERT_EQ(started.exitCode, 0) << started.err;
  std::vector<std::string> scenes;
  for (const std::string& line : qvtest::ReadLines(dir_ / "start.jsonl")) {
    // Kept are the scene commands, the key press and any change of scene. As the expected list has
    // no "scene" event, one in the trace would fail the comparison.
    if (line.find("\"group\":4,\"code\":0,") != std::string::npos ||
        line.find("shift+f5") != std::string::npos || line.find("\"scene\"") != std::string::npos) {
      scenes.push_back(line.substr(line.find("\"ev\"")));
    }
  }
  // The same scene command before and after the key shows that the restart goes back to the scene
  // given by --start and not to the top of the script.
  const std::vector<std::string> expectedScenes = {
      R"("ev":"command","group":4,"code":0,"args":"1,旅の終わり"})",
      R"("ev":"event","event":"key shift+f5","line":1})",
      R"("ev":"command","group":4,"code":0,"args":"1,旅の終わり"})",
  };
  EXPECT_EQ(scenes, expectedScenes);
  // The new game has no script 0007, so the player must stop with exit code 2 and name both places
  // it looked in.
  const ProcessResult missing = RunProcess(
      QVPLAY_PATH, {"--headless", "--start", "0007:0", "--run-ms", "10", Build().string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("0007.vns is neither in Script.pak nor in Script"), std::string::npos)
      << missing.err;

  // Nothing is written over.
  const ProcessResult again = RunProcess(QVTOOL_PATH, {"new", Game()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos) << again.err;
}

TEST_F(NewGame, CheckNamesEachFindingAtItsPlace) {
  const fs::path b = Build();
  // Three engine files are spoiled in different ways: one is gone, and a picture and a sound are
  // there but cannot be decoded.
  fs::remove(b / "System" / "c01.qvg");
  WriteFile(b / "System" / "sen.qvg", "not a picture");
  WriteFile(b / "Wave" / "logo.ogg", "not a sound");
  // The loose bg01.qvg stays in its folder while the archive gets the same name, which gives the
  // "never read" finding.
  ASSERT_EQ(RunProcess(QVTOOL_PATH, {"pak", "create", (b / "Graphic.pak").string(),
                                     (b / "Graphic" / "bg01.qvg").string()})
                .exitCode,
            0);
  // Each entry has one fault: an unknown method, a name used twice, a name of exactly 16 bytes
  // that leaves no room for an end, and a size of 10 with only 3 bytes of data. The cut entry must
  // be the last, or the entries after it would supply its missing bytes.
  WriteFile(b / "Wave.pak", qvtest::PakEntry("bad.ogg", 2, "x") +
                                qvtest::PakEntry("twice.ogg", 1, "a") +
                                qvtest::PakEntry("twice.ogg", 1, "b") +
                                qvtest::PakEntry("sixteen-bytes.og", 1, "c") +
                                qvtest::PakEntry("cut.ogg", 1, "abc", 10));
  // 24 characters are one more than the 23 a save keeps of a caption, and they fill one row of the
  // message window.
  const std::string line24 = "あいうえおかきくけこさしすせそたちつてとなにぬね";
  WriteFile(b / "Script" / "0002.vns",
            qvtest::ScriptBytes({
                "[場面番号](0," + line24 + ")",                          // 1
                "[背景装填](none.qvg)",                                  // 2
                "[規則切替](tb1.qvg,500)",                               // 3
                "[楽曲演奏](7)",                                         // 4
                "[音波再生](rain.ogg)",                                  // 5
                "[台詞表示](名前,v1.ogg)",                               // 6
                line24 + line24 + line24 + ">>LL続き>#",                 // 7
                "[/]",                                                   // 8
                "[脚本交換](12,0)",                                      // 9
                "[脚本交換](1,77)",                                      // 10
                "[場面跳躍](9)",                                         // 11
                "[場面跳躍](300)",                                       // 12
                "[選択分岐]",                                            // 13
                "[文章](あいうえおかきくけこさしすせそたちつてとな,0)",  // 14
                "[/]",                                                   // 15
                "[変数代入](名," + line24 + ")",                         // 16
                "[台詞表示]",                                            // 17
                "T:00T:00T:00T:00T:00>#",                                // 18
                "[/]",                                                   // 19
            }));

  const ProcessResult r = Check();
  EXPECT_EQ(r.exitCode, 1);
  const std::string s = "Script/0002.vns:";
  // The list is compared whole and in order: engine files, loose files hidden by an archive,
  // archive entries, then the script with lint's errors ahead of the other findings.
  const std::vector<std::string> expected = {
      "the engine: System/c01.qvg is missing: the click-wait icon",
      "the engine: System/sen.qvg is not a .qvg picture the engine can load: the frame of a "
      "choice item",
      "the engine: Wave/logo.ogg is not an Ogg Vorbis sound the engine can play: the sound of the "
      "opening picture",
      "Graphic/bg01.qvg: never read: the engine takes bg01.qvg from Graphic.pak",
      "Wave.pak: entry bad.ogg has the method 2, which the engine passes over",
      "Wave.pak: entry twice.ogg comes twice; the engine reads only the first",
      "Wave.pak: an entry's name fills its field with no end; the engine never finds it",
      "Wave.pak: entry cut.ogg is cut short: the archive ends inside it",
      // What lint finds comes first.
      s + "10: error: scene 77 is defined by no [場面番号] of Script/0001.vns; the script runs "
          "from its top",
      s + "11: error: scene 9 is defined by no [場面番号] of this file; the script runs from its "
          "top",
      s + "12: error: scene 300 is outside 0..255; the jump is passed over",
      s + "16: error: variable '名' is used but never declared",
      s + "1: a save keeps only 23 full-width characters of this caption",
      s + "2: Graphic/none.qvg is missing",
      s + "3: Graphic/tb1.qvg is not a 640x480 rule image without alpha",
      s + "4: Bgm/7.ogg is missing",
      s + "5: Wave/rain.ogg is missing",
      s + "6: Wave/v1.ogg is missing",
      s + "6: the message does not fit the window; not shown: LL続き>#",
      s + "9: Script/0012.vns is missing",
      s + "14: a save keeps only 20 full-width characters of this choice item",
      s + "14: the choice item is wider than its frame",
      s + "17: the message does not fit the window: an inserted text runs past its end",
  };
  EXPECT_EQ(qvtest::Lines(r.out), expected) << r.out;

  // Wrong usage gives exit code 2, while a path that is no folder gives 1, the same code as a
  // check with findings.
  const ProcessResult misuse = RunProcess(QVTOOL_PATH, {"check"});
  EXPECT_EQ(misuse.exitCode, 2);
  const ProcessResult notFolder = RunProcess(QVTOOL_PATH, {"check", (b / "nothing").string()});
  EXPECT_EQ(notFolder.exitCode, 1);
  EXPECT_NE(notFolder.err.find("is not a folder"), std::string::npos) << notFolder.err;
}

TEST_F(NewGame, MakeTakesTheAuthorsFilesAndWritesScriptsOnlyWhenTheyPass) {
  // A sound from the new game serves as valid content for the added files, so they pass the check
  // and can later be compared byte by byte.
  const std::string sound = qvtest::ReadFile(Source("sound/Wave/click.ogg"));
  WriteFile(Source("sound/Wave/bell.oga"), sound);
  WriteFile(Source("sound/Bgm/2.oga"), sound);
  // The new game already has 1.ogg, so this file competes for the same built name and must be the
  // one ignored.
  WriteFile(Source("sound/Bgm/1.oga"), sound);
  WriteFile(Source("sound/Wave/a.wav"), "RIFF");
  WriteFile(Source("script/0001.vns"), "");
  WriteFile(Source("script/notes.md"), "");
  WriteFile(Source("picture/Graphic/x.jpg"), "");
  WriteFile(Source("script/0002.vns"),
            "[場面番号](0)\n[音波再生](bell.oga)\n[楽曲演奏](2)\n[場面跳躍](9)\n[脚本終了]\n\n");
  // Read before the failing run, so that the built script can be shown to be unchanged after it.
  const std::string before = qvtest::ReadFile(Build() / "Script/0001.vns");
  const std::string script = qvtest::ReadFile(Source("script/0001.vns.txt"));
  WriteFile(Source("script/0001.vns.txt"), script + "[背景装填](bg01\n\n");

  const ProcessResult failed = Make();
  EXPECT_NE(failed.exitCode, 0);
  const std::vector<std::string> ignored = {
      "make: ignoring picture/Graphic/x.jpg: pictures are picture/System/NAME.png or "
      "picture/Graphic/NAME.png",
      "make: ignoring script/0001.vns: script/0001.vns.txt is taken instead",
      "make: ignoring script/notes.md: scripts are script/NAME.vns.txt or script/NAME.vns (UTF-8)",
      "make: ignoring sound/Bgm/1.oga: sound/Bgm/1.ogg is taken instead",
      "make: ignoring sound/Wave/a.wav: sounds are sound/Bgm/N.ogg and sound/Wave/NAME.ogg (or "
      ".oga)",
  };
  const std::vector<std::string> out = qvtest::Lines(failed.out);
  // Stops the test before begin() + 5 could run past the end of a shorter output.
  ASSERT_GE(out.size(), ignored.size()) << failed.out;
  // The notices about ignored files come first, sorted by path, ahead of lint's errors.
  EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + 5), ignored);
  const int broken = static_cast<int>(qvtest::Lines(script).size()) + 1;
  const std::string at = "script/0001.vns.txt:" + std::to_string(broken) + ": error: ";
  EXPECT_NE(failed.out.find(at + "arguments lost: no ')' on the line"), std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("script/0002.vns:4: error: scene 9 is defined by no [場面番号]"),
            std::string::npos)
      << failed.out;
  EXPECT_NE(failed.out.find("make: build/Script is left as it was"), std::string::npos);
  // One bad script holds back the whole set: the old 0001.vns keeps its bytes and the new 0002.vns
  // does not appear.
  EXPECT_EQ(qvtest::ReadFile(Build() / "Script/0001.vns"), before);
  EXPECT_FALSE(fs::exists(Build() / "Script/0002.vns"));

  // Mended, the scripts are written and the check names the source of what it finds.
  WriteFile(Source("script/0001.vns.txt"), script);
  // The missing picture is a finding of the check, not of lint. So make still fails, but this time
  // the scripts have been written, as the comparison below shows.
  WriteFile(Source("script/0002.vns"),
            "[場面番号](0)\n[音波再生](bell.oga)\n[楽曲演奏](2)\n[背景装填](none.qvg)\n\n");
  const ProcessResult checked = Make();
  EXPECT_NE(checked.exitCode, 0);
  EXPECT_NE(checked.out.find("script/0002.vns:4: Graphic/none.qvg is missing"), std::string::npos)
      << checked.out;
  // The built script is the same text in Shift-JIS, with each line feed turned into CR LF.
  EXPECT_EQ(qvtest::ReadFile(Build() / "Script/0002.vns"),
            qvtest::Sjis("[場面番号](0)\r\n[音波再生](bell.oga)\r\n[楽曲演奏](2)\r\n"
                         "[背景装填](none.qvg)\r\n\r\n"));
  // A .oga in Wave keeps its name, as scripts call it by that name, while one in Bgm is built as
  // .ogg, the name the engine looks for by number.
  EXPECT_EQ(qvtest::ReadFile(Build() / "Wave/bell.oga"), sound);
  EXPECT_EQ(qvtest::ReadFile(Build() / "Bgm/2.ogg"), sound);
  // The built track comes from 1.ogg, so the ignored 1.oga has not replaced it.
  EXPECT_EQ(qvtest::ReadFile(Build() / "Bgm/1.ogg"), qvtest::ReadFile(Source("sound/Bgm/1.ogg")));

  // Without the missing picture the check has nothing left to find, which the run target needs to
  // succeed.
  WriteFile(Source("script/0002.vns"), "[場面番号](0)\n[音波再生](bell.oga)\n[楽曲演奏](2)\n\n");
  // With echo in place of the player, the last line printed is the argument list that the player
  // would have been given.
  const ProcessResult run = Make({"run", "QVPLAY=/bin/echo"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(qvtest::Lines(run.out).back(), "--dev build");
  // With -n make only prints its commands, so the web build is checked by its command line and is
  // not carried out.
  const ProcessResult web = Make({"-n", "web"});
  EXPECT_NE(web.out.find(QVTOOL_PATH " web build -o web"), std::string::npos) << web.out;
}

TEST_F(NewGame, LintsWarningsAreToldButDoNotFailTheCheck) {
  // Written straight into the built folder, because the check reads it there and no make is run in
  // between.
  WriteFile(Build() / "Script/0002.vns",
            qvtest::ScriptBytes({"[場面番号](0)", "[台詞表示]", "abcあ>#", "[/]"}));
  const ProcessResult r = Check();
  // The warning is printed and the exit code is still 0, unlike the errors in the tests above,
  // which give 1.
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(qvtest::Lines(r.out),
            std::vector<std::string>{"Script/0002.vns:3: warning: half-width characters are not "
                                     "drawn in messages: 'abc'"});
}

}  // namespace
