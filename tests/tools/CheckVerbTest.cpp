// qvtool check: a caption or a choice item is reported exactly when a save would cut it; a
// message page is laid out across its blocks; a script that is not Shift-JIS with CR LF gets
// that finding alone; a source map names the file the author edits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CLASS/SCRIPT/QVFlag.h"
#include "support/FixtureGame.h"
#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

// The check's lines about what a save keeps, for a script of these lines.
std::string SaveFindings(const std::vector<std::string>& lines) {
  // The game is one script and nothing else, so the check also tells of missing engine files; the
  // filter below drops those lines.
  const qvtest::TempDir dir;
  qvtest::WriteFile(dir / "Script/0000.vns", qvtest::ScriptBytes(lines));
  const qvtest::ProcessResult r =
      qvtest::RunProcess(QVTOOL_PATH, {"check", qvtest::Utf8(dir.Path())});
  std::string found;
  for (const std::string& line : qvtest::Lines(r.out)) {
    // Both the caption's and the choice item's finding hold this phrase; the caller tells them
    // apart by how they end.
    if (line.find("a save keeps only") != std::string::npos) found += line + "\n";
  }
  return found;
}

// The expected result is not written down here: each text goes through QVFlag, the store itself,
// and counts as cut when it reads back changed. The check must agree with that for captions and
// choice items alike, so a changed limit in the store fails this test until the check follows.
TEST(CheckVerb, ReportsATextExactlyWhenTheSaveCutsIt) {
  const std::string full = "あいうえおかきくけこさしすせそたちつてとなにぬねの";
  const std::string half = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> texts;
  // A kana takes three bytes in UTF-8, so n * 3 ends on a whole character: 20 kana are 60 bytes
  // here but 40 in Shift-JIS. The counts lie on both sides of 20 and 23 characters, and the
  // half-width ones below on both sides of 40 and 46, the same lengths in Shift-JIS bytes.
  for (const size_t n : {18, 19, 20, 22, 23, 24}) texts.push_back(full.substr(0, n * 3));
  for (const size_t n : {39, 40, 41, 45, 46, 47}) texts.push_back(half.substr(0, n));
  for (const std::string& text : texts) {
    const qv::QVString sjis(qvtest::Sjis(text).c_str());
    qv::QVFlag store;
    store.SetTitle(sjis);
    store.SetChoiceText(0, sjis);
    // The two fields are read back separately because they hold different lengths: a text may
    // survive as a caption and be cut as a choice item.
    const bool captionCut = store.GetTitle().NotEquals(sjis);
    const bool choiceCut = store.GetChoiceText(0).NotEquals(sjis);
    // One script carries the same text in both places, as the caption of scene 0 and as the only
    // item of a choice.
    const std::string findings =
        SaveFindings({"[場面番号](0," + text + ")", "[選択分岐]", "[文章](" + text + ",0)", "[/]"});
    // Comparing two booleans catches both mistakes: a cut that is not reported and a report of a
    // text that is kept whole.
    EXPECT_EQ(findings.find("of this caption") != std::string::npos, captionCut) << text << "\n"
                                                                                 << findings;
    EXPECT_EQ(findings.find("of this choice item") != std::string::npos, choiceCut) << text << "\n"
                                                                                    << findings;
  }
}

// The check's lines of a game holding these scripts, those of the folder's missing engine files
// left out.
std::vector<std::string> ScriptFindings(
    const std::vector<std::pair<std::string, std::string>>& files,
    const std::vector<std::string>& options = {}) {
  const qvtest::TempDir dir;
  for (const auto& [name, bytes] : files) qvtest::WriteFile(dir / name, bytes);
  std::vector<std::string> args = {"check"};
  // The folder is made in here, so a caller cannot know its path; the option "MAP" stands for the
  // file "map" in it, which the caller passes among the files.
  for (const std::string& o : options) args.push_back(o == "MAP" ? qvtest::Utf8(dir / "map") : o);
  args.push_back(qvtest::Utf8(dir.Path()));
  const qvtest::ProcessResult r = qvtest::RunProcess(QVTOOL_PATH, args);
  std::vector<std::string> found;
  for (const std::string& line : qvtest::Lines(r.out)) {
    // rfind with position 0 matches only at the start of the line, so a finding that merely
    // mentions the engine further on is kept.
    if (line.rfind("the engine:", 0) != 0) found.push_back(line);
  }
  return found;
}

const std::string kLine = "あいうえおかきくけこさしすせそたちつてとなにぬね";  // 24 fill a line

// The cases rest on a window of four rows of 24 characters. Three kLine in the first block and one
// in the second fill it, so the "おわり>#" after them falls on a fifth row and is reported. Findings
// stand at the block where the text runs over and name the line where the page began, both counted
// from 1. In the case with a name, the name takes a row: 1 + 2 + 1 = 4, and the rest is again left
// over.
TEST(CheckVerb, LaysAMessagePageOutAcrossItsBlocks) {
  const std::string three = kLine + kLine + kLine;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a block without an end code goes on in the next",
       {"[場面番号](0)", "[台詞表示]", three, "[/]", "[台詞表示]", kLine + "おわり>#", "[/]"},
       {"Script/0000.vns:5: the page begun at line 2 does not fit the window; not shown: "
        "おわり>#"}},
      {"after >> the page goes on",
       {"[場面番号](0)", "[台詞表示]", three + ">>", "[/]", "[背景無効]", "[台詞表示]",
        kLine + "おわり>#", "[/]"},
       {"Script/0000.vns:6: the page begun at line 2 does not fit the window; not shown: "
        "おわり>#"}},
      {"the name of the first block counts, a later one is ignored",
       {"[場面番号](0)", "[台詞表示](名前)", kLine + kLine, "[/]", "[台詞表示]", kLine + "おわり>#",
        "[/]"},
       {"Script/0000.vns:5: the page begun at line 2 does not fit the window; not shown: "
        "おわり>#"}},
      {"after ># a new page starts",
       {"[場面番号](0)", "[台詞表示]", three + ">#", "[/]", "[台詞表示]", kLine + "おわり>#",
        "[/]"},
       {}},
      {"after a choice a new page starts",
       {"[場面番号](0)", "[台詞表示]", three, "[/]", "[選択分岐]", "[文章](はい,0)", "[/]",
        "[台詞表示]", kLine + "おわり>#", "[/]"},
       {}},
      {"the line after a jump is reached from elsewhere",
       {"[場面番号](0)", "[台詞表示]", three, "[/]", "[場面跳躍](0)", "[場面番号](1)", "[台詞表示]",
        kLine + "おわり>#", "[/]"},
       {}},
      {"a page that fits",
       {"[場面番号](0)", "[台詞表示]", kLine + kLine + ">>", "[/]", "[台詞表示]",
        kLine + kLine + ">#", "[/]"},
       {}},
      {"a single block",
       {"[場面番号](0)", "[台詞表示]", three + kLine + "おわり>#", "[/]"},
       {"Script/0000.vns:2: the message does not fit the window; not shown: おわり>#"}},
  };
  // Each case is a game of its own, and the whole list is compared, so a finding too many fails as
  // well as a missing one.
  for (const Case& c : cases) {
    EXPECT_EQ(ScriptFindings({{"Script/0000.vns", qvtest::ScriptBytes(c.lines)}}), c.expected)
        << c.what;
  }
}

// Both forms of the script jump to a scene that does not exist and load a missing picture. Read as
// a proper script they would give more findings, so a single line shows that the wrong encoding or
// line end silences the rest.
TEST(CheckVerb, AScriptNotInShiftJisWithCrLfGetsThatFindingAlone) {
  const std::string utf8 = "[場面番号](0)\r\n[場面跳躍](5)\r\n[背景装填](none.qvg)\r\n\r\n";
  const std::string lf = qvtest::Sjis("[場面番号](0)\n[場面跳躍](5)\n[背景装填](none.qvg)\n\n");
  // Script 0 changes to scene 3 of script 1, which has only scene 0. That must not be reported
  // either, since the scenes of an unreadable script are not known.
  const std::string change = qvtest::ScriptBytes({"[場面番号](0)", "[脚本交換](1,3)"});
  const std::vector<std::string> utf8Found =
      ScriptFindings({{"Script/0000.vns", change}, {"Script/0001.vns", utf8}});
  ASSERT_EQ(utf8Found.size(), 1u) << utf8Found[1];
  // Only the start of the line is compared, which leaves the rest of the message free to change.
  EXPECT_EQ(utf8Found[0].rfind("Script/0001.vns:1: error: the file looks like UTF-8", 0), 0u)
      << utf8Found[0];
  const std::vector<std::string> lfFound =
      ScriptFindings({{"Script/0000.vns", change}, {"Script/0001.vns", lf}});
  ASSERT_EQ(lfFound.size(), 1u) << lfFound[1];
  EXPECT_EQ(lfFound[0].rfind("Script/0001.vns:1: error: line ends without CR", 0), 0u)
      << lfFound[0];
}

TEST(CheckVerb, ASourceMapNamesTheFileTheAuthorEdits) {
  const std::string script =
      qvtest::ScriptBytes({"[場面番号](0)", "[場面跳躍](5)", "[背景装填](no.qvg)"});
  // Each row is the built path, a tab, then the author's path. The second row names a script this
  // game does not have, and the expected list shows that this is no finding.
  const std::string map = "Script/0000.vns\tscript/0000.vns.txt\nScript/0001.vns\tscript/one.vns\n";
  const std::vector<std::string> expected = {
      "script/0000.vns.txt:2: error: scene 5 is defined by no [場面番号] of this file; the script "
      "runs from its top",
      "script/0000.vns.txt:3: Graphic/no.qvg is missing",
  };
  // The lint error comes before the missing picture, and both carry the author's path in place of
  // Script/0000.vns.
  EXPECT_EQ(ScriptFindings({{"Script/0000.vns", script}, {"map", map}}, {"--source-map", "MAP"}),
            expected);
  // Lint names a built path that ends with the map's name the same way.
  const qvtest::TempDir dir;
  qvtest::WriteFile(dir / "map", map);
  // The path given to lint has folders before Script/0000.vns, so only its end agrees with the
  // map.
  qvtest::WriteFile(dir / "stage/Script/0000.vns", script);
  const qvtest::ProcessResult lint =
      qvtest::RunProcess(QVTOOL_PATH, {"vns", "lint", "--source-map", qvtest::Utf8(dir / "map"),
                                       qvtest::Utf8(dir / "stage/Script/0000.vns")});
  // Lint alone tells of the scene but not of the picture, which is a finding of the check; hence
  // only the first expected line.
  EXPECT_EQ(qvtest::Lines(lint.out), std::vector<std::string>{expected[0]}) << lint.err;
  // A folder given as the map cannot be read as a file, and the run must fail instead of going on
  // without a map.
  const qvtest::ProcessResult bad = qvtest::RunProcess(
      QVTOOL_PATH,
      {"check", "--source-map", qvtest::Utf8(dir / "stage"), qvtest::Utf8(dir.Path())});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find("cannot read"), std::string::npos) << bad.err;
  // A space in place of the tab makes the row invalid; the error names the map file and its line.
  qvtest::WriteFile(dir / "spaced", "Script/0000.vns script/0000.vns.txt\n");
  const qvtest::ProcessResult spaced = qvtest::RunProcess(
      QVTOOL_PATH,
      {"check", "--source-map", qvtest::Utf8(dir / "spaced"), qvtest::Utf8(dir.Path())});
  EXPECT_EQ(spaced.exitCode, 1);
  EXPECT_NE(spaced.err.find("spaced:1: expected BUILT<TAB>SOURCE"), std::string::npos)
      << spaced.err;
}

TEST(CheckVerb, LintsWarningsAreToldButDoNotFailTheCheck) {
  const qvtest::TempDir dir;
  qvtest::WriteFile(dir / "Script/0000.vns",
                    qvtest::ScriptBytes({"[場面番号](0)", "[台詞表示]", "abcあ>#", "[/]"}));
  // This script has nothing to warn about, so the single expected line also shows that the warning
  // is tied to the right file.
  qvtest::WriteFile(dir / "Script/0001.vns",
                    qvtest::ScriptBytes({"[場面番号](0)", "[台詞表示]", "あ>#", "[/]"}));
  // Only what lint says of the scripts: the engine's own files are missing in any case.
  const auto lintLines = [](const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : qvtest::Lines(out)) {
      // The colons and spaces around the word match the severity field of a finding, not the same
      // word inside a message.
      if (line.find(": warning: ") != std::string::npos ||
          line.find(": error: ") != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  };
  const qvtest::ProcessResult r =
      qvtest::RunProcess(QVTOOL_PATH, {"check", qvtest::Utf8(dir.Path())});
  EXPECT_EQ(lintLines(r.out),
            std::vector<std::string>{"Script/0000.vns:3: warning: half-width characters are not "
                                     "drawn in messages: 'abc'"});
}

TEST(CheckVerb, NamesEveryPictureOfAnotherSizeThanTheEngineLaysOut) {
  struct Case {
    const char* file;
    int width;
    int height;
    const char* expected;  // "" when the size is right
  };
  const std::vector<Case> cases = {
      {"System/win.qvg", 640, 200,
       "the engine: System/win.qvg is 640x200, not the 640x160 the engine lays out: the message "
       "window, drawn at (0, 320)"},
      {"System/win.qvg", 640, 160, ""},
      {"Graphic/tb1.qvg", 200, 50,
       "the engine: Graphic/tb1.qvg is 200x50, not the 240x66 the engine lays out: the title's "
       "start button, lit from its tenth row down"},
      {"Graphic/tai.qvg", 640, 479,
       "the engine: Graphic/tai.qvg is 640x479, not the 640x480 the engine lays out: the title "
       "picture"},
      {"Graphic/bg.qvg", 800, 600,
       "Script/0000.vns:2: Graphic/bg.qvg is 800x600, not the 640x480 the engine lays out"},
      {"Graphic/bg.qvg", 640, 480, ""},
      {"Graphic/rule.qvg", 320, 240,
       "Script/0000.vns:3: Graphic/rule.qvg is not a 640x480 rule image without alpha"},
      {"Graphic/fig.qvg", 123, 45, ""},  // a sprite may have any size
  };
  // A fresh folder for each case keeps a picture of the wrong size from showing up in the next
  // one.
  for (const Case& c : cases) {
    const qvtest::TempDir dir;
    // Each picture is used on a line of its own: the background on 2, the rule on 3, the sprite on
    // 4. The expected findings name these lines, so a new line above them shifts the numbers.
    qvtest::WriteFile(dir / "Script/0000.vns",
                      qvtest::ScriptBytes({"[場面番号](0)", "[背景装填](bg.qvg)",
                                           "[規則切替](rule.qvg,500)", "[妖精装填](1,fig.qvg)"}));
    // All three pictures are first written in a form that gives no size finding, so that what is
    // reported can only come from the case's own file.
    for (const char* name : {"Graphic/bg.qvg", "Graphic/rule.qvg", "Graphic/fig.qvg"}) {
      qvtest::WriteFile(dir / name, qvtest::RuleQvg([](int x, int) { return x % 256; }));
    }
    // This must follow the loop above, because it replaces one of those pictures when the case
    // names it. The files of the other cases are added beside them.
    qvtest::WriteFile(dir / c.file, qvtest::SolidQvg(c.width, c.height, {1, 2, 3}));
    const qvtest::ProcessResult r =
        qvtest::RunProcess(QVTOOL_PATH, {"check", qvtest::Utf8(dir.Path())});
    std::vector<std::string> sizes;
    for (const std::string& line : qvtest::Lines(r.out)) {
      // Wrong sizes and unfit rule images are worded differently, so both phrases are looked for;
      // lines about missing engine files hold neither.
      if (line.find("the engine lays out") != std::string::npos ||
          line.find("rule image") != std::string::npos) {
        sizes.push_back(line);
      }
    }
    EXPECT_EQ(sizes, c.expected[0] == 0 ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.expected})
        << c.file << " " << c.width << "x" << c.height;
  }
}

}  // namespace
