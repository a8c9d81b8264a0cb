// qvtool vns: compile writes the engine's bytecode, disasm shows it, lint finds what the engine
// passes over in silence, each at its line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

using qvtest::CommandLine;
using qvtest::Lines;
using qvtest::MatchedRows;
using qvtest::ProcessResult;
using qvtest::RunProcess;
using qvtest::Sjis;
using qvtest::TempDir;
using qvtest::WriteFile;

// Builds small scripts in Shift-JIS, runs vns compile, disasm and lint on them as a child process
// and compares the output line by line. Two tests check the layout of bytecode and listing with
// fixed numbers; others generate script lines from the engine's command table, so rows added there
// are tested without new code here. Expected findings carry the script's path and line number, so
// a line put into a script moves those after it. A script whose last command should count ends in
// an empty line, because a line compiles only when a byte follows its line end.
std::string Utf8Word(const qv::CommandRow& row) { return qv::SjisToUtf8(row.word.name); }

// An empty string at the end of the list adds a bare CR LF. The line before it then has a byte
// after its line end, which the engine needs to compile it.
std::string Script(const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) bytes += Sjis(line) + "\r\n";
  return bytes;
}

class VnsVerb : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return (dir_ / name).string();
  }
  static ProcessResult Vns(std::vector<std::string> args) {
    args.insert(args.begin(), "vns");
    return RunProcess(QVTOOL_PATH, args);
  }
  // The lines that hold one of the parts.
  static std::vector<std::string> Having(const std::vector<std::string>& lines,
                                         const std::vector<std::string>& parts) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      for (const std::string& part : parts) {
        if (line.find(part) != std::string::npos) {
          kept.push_back(line);
          break;
        }
      }
    }
    return kept;
  }

  TempDir dir_;
};

TEST_F(VnsVerb, CompileWritesTheBytecodeAsHeld) {
  const std::string source = Script(
      {"[場面番号](0)", "[場面番号](5)", "[台詞表示](ハル)", "やあ", "[/]", "[場面番号](200)", ""});
  const std::string in = Put("in.vns", source);
  const std::string out = (dir_ / "out.bin").string();
  const ProcessResult r = Vns({"compile", in, out, "--scenes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Each line is a scene's number and the byte offset of its record. A record is a 6-byte header,
  // then any arguments with one byte more: [場面番号](0) takes 6 + 1 + 1 = 8, so scene 5 is at 8. Up
  // to scene 200 come 8 bytes for scene 5, 11 for the name line, 11 for the text and 6 for [/]: 8
  // + 36 = 44.
  EXPECT_EQ(r.out, "0 0\n5 8\n200 44\n");

  qv::QVText text;
  qvtest::CompileBytes(text, source);
  const std::vector<uint8_t> expected = qvtest::BytecodeOf(text);
  const std::string written = qvtest::ReadFile(out);
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), expected);
  ASSERT_GE(written.size(), 6u);
  // Six zero bytes are the header of the end record, which disasm shows as group 0, code 0.
  EXPECT_EQ(written.substr(written.size() - 6), std::string(6, '\0'));

  EXPECT_EQ(Vns({"compile", in, out}).out, "");
}

TEST_F(VnsVerb, DisassemblesOneLinePerRecord) {
  const std::string in =
      Put("in.vns", Script({"[画面更新]", "[台詞表示](ハル)", "a\tb", "[/]", "[入力待機]()",
                            "[選択分岐]", "[文章](はい, 1)", ""}));
  const ProcessResult r = Vns({"disasm", in});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Columns are byte offset, group, code, name and arguments. The offsets follow from the sizes:
  // ハル is 4 bytes of Shift-JIS and one more, so the record at 6 ends at 6 + 6 + 5 = 17. Empty
  // brackets still cost a byte, from 33 to 40, while a command without brackets costs none, from
  // 40 to 46. The space in (はい, 1) is gone, and the tab is shown as an escape.
  const std::vector<std::string> expected = {
      "0 1 40 画面更新",    "6 3 1 台詞表示 (ハル)", "17 0 2 text (a\\x09b)", "27 0 1 /",
      "33 7 0 入力待機 ()", "40 4 10 選択分岐",      "46 0 2 文章 (はい,1)",  "59 0 0 end"};
  EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(VnsVerb, LintReportsEachCaseAtItsLine) {
  const std::string set = Put("set.vns", Script({"[変数名称](個別整数,0,a)", ""}));
  std::string source = Script({
      "// a fixture",                  // 1
      "[場面番号](1,始まり)",          // 2
      "[未知語]",                      // 3
      "[あいうえおかきくけこ]",        // 4
      "[画面更新",                     // 5
      "  [時間待機] (500)",            // 6
      "[時間待機](5",                  // 7
      "[妖精装填](1)",                 // 8
      "[場面跳躍](7)",                 // 9
      "[選択分岐]",                    // 10
      "[文章](はい,300)",              // 11
      "[隠蔽](a,いいえ,1)",            // 12
      "[/]",                           // 13
      "[条件分岐]($missing==1,1)",     // 14
      "[変数代入](a,$b+1)",            // 15
      "[変数名称](個別整数,5,local)",  // 16
      "[変数代入](local,1)",           // 17
      "[画面更新][入力待機]",          // 18
      "素の文",                        // 19
      std::string(1030, 'x'),          // 20
  });
  source += Script({"[画面更新]", "[画面更新]"});               // 21, 22
  source += Script({"[台詞表示](ハル)", "a,b", "[画面更新]"});  // 23, 24, 25: never closed
  const std::string in = Put("a.vns", source);

  const std::vector<std::string> base = {
      in + ":3: error: unknown command word [未知語]; the line compiles to nothing",
      in + ":4: error: command word of 13 bytes or more; the line compiles to nothing",
      in + ":5: error: no ']' closes the command word; the line compiles to nothing",
      in + ":6: error: arguments lost: the byte after ']' is not '('",
      in + ":6: error: [時間待機] needs 1 argument, has 0; it does nothing",
      in + ":7: error: arguments lost: no ')' on the line",
      in + ":7: error: [時間待機] needs 1 argument, has 0; it does nothing",
      in + ":8: error: [妖精装填] needs 2 arguments, has 1; it does nothing",
      in + ":9: error: scene 7 is defined by no [場面番号] of this file; the script runs from its "
           "top",
      in + ":11: error: scene 300 is outside 0..255; the jump is passed over",
  };
  const std::vector<std::string> uses = {
      in + ":14: error: variable 'missing' is used but never declared",
      in + ":15: error: variable 'b' is used but never declared",
  };
  const std::vector<std::string> tail = {
      in + ":18: warning: only the first command of a line is compiled",
      in + ":19: warning: text outside a text block is ignored",
      in + ":20: error: line of 1030 bytes; only its first 1023 are compiled",
      in + ":20: warning: text outside a text block is ignored",
      in + ":23: error: text block of [台詞表示] has no [/] before line 25, so [画面更新] there is "
           "shown as text",
      in + ":23: error: text block of [台詞表示] is never closed with [/]",
      in + ":24: warning: an ASCII comma in message text hides the rest of the line",
      in + ":24: warning: half-width characters are not drawn in messages: 'a'",
      in + ":25: error: not compiled: a line needs a line end and at least one more byte after "
           "it",
  };
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };

  ProcessResult r = Vns({"lint", in});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.out), join({base, tail}));
  r = Vns({"lint", "--declarations", set, in});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.out), join({base, uses, tail}));
}

TEST_F(VnsVerb, EveryTableRowRoundTripsThroughDisasm) {
  std::string source;
  std::vector<std::string> expected;
  int32_t at = 0;
  // Adds the line disasm should print for a row and moves the offset on by the header alone. That
  // is enough because the commands are made with 0 arguments.
  auto record = [&](const qv::CommandRow& row) {
    expected.push_back(std::to_string(at) + " " + std::to_string(row.word.group) + " " +
                       std::to_string(row.word.code) + " " + Utf8Word(row));
    at += qv::QVText::kRecordHeaderSize;
  };
  for (const qv::CommandRow& row : qv::kCommands) {
    source += CommandLine(row, 0) + "\r\n";
    // A repeated word compiles to its first row.
    record(qv::kCommands[qv::FindCommandWord(row.word.name, qv::kCommandWordCount)]);
    // A text block left open would take the following commands as text, so [/] closes it at once
    // and adds a record of its own.
    if (row.opensText) {
      source += "[/]\r\n";
      record(qv::command::kClose);
    }
  }
  expected.push_back(std::to_string(at) + " 0 0 end");
  const ProcessResult r = Vns({"disasm", Put("all.vns", source + "\r\n")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(VnsVerb, LintChecksEveryRowsArgumentsAsTheTableSays) {
  // Each required count, one argument short and then complete; each jump to an undefined scene.
  std::string source = Sjis("[場面番号](1)") + "\r\n";
  int line = 1;
  std::vector<std::string> expected;
  const std::string in = (dir_ / "rows.vns").string();
  for (const qv::CommandRow* row : MatchedRows()) {
    if (row->minArgs == 0) continue;
    source +=
        CommandLine(*row, row->minArgs - 1) + "\r\n" + CommandLine(*row, row->minArgs) + "\r\n";
    expected.push_back(in + ":" + std::to_string(++line) + ": error: [" + Utf8Word(*row) +
                       "] needs " + std::to_string(row->minArgs) +
                       (row->minArgs == 1 ? " argument, has " : " arguments, has ") +
                       std::to_string(row->minArgs - 1) + "; it does nothing");
    ++line;
  }
  for (const qv::CommandRow* row : MatchedRows()) {
    if (row->scene.use != qv::SceneUse::Jump) continue;
    source += CommandLine(*row, row->minArgs, row->scene.index, "7") + "\r\n";
    expected.push_back(in + ":" + std::to_string(++line) +
                       ": error: scene 7 is defined by no [場面番号] of this file; the script "
                       "runs from its top");
  }
  Put("rows.vns", source + "\r\n");
  ProcessResult r = Vns({"lint", in});
  EXPECT_EQ(r.exitCode, 1);
  // The made-up arguments draw other findings too (items outside a choice, kind words).
  EXPECT_EQ(Having(Lines(r.out), {" needs ", "scene 7 "}), expected);

  // Each condition argument is read for its variables.
  source = Sjis("[場面番号](1)") + "\r\n";
  line = 1;
  expected.clear();
  const std::string conditions = (dir_ / "conditions.vns").string();
  for (const qv::CommandRow* row : MatchedRows()) {
    if (row->condition < 0) continue;
    const std::string name = "v" + std::to_string(++line);
    source += CommandLine(*row, row->minArgs, row->condition, name) + "\r\n";
    expected.push_back(conditions + ":" + std::to_string(line) + ": error: variable '" + name +
                       "' is used but never declared");
  }
  Put("conditions.vns", source + "\r\n");
  const std::string set = Put("set.vns", Script({"[変数名称](個別整数,0,a)", ""}));
  r = Vns({"lint", "--declarations", set, conditions});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Having(Lines(r.out), {"never declared"}), expected);
}

TEST_F(VnsVerb, LintNamesEveryNumberOutsideTheRangeTheTableGivesIt) {
  struct Case {
    std::string line;
    std::string expected;  // "" when the line is fine
  };
  // Numbers that count as something else wrap: 300 - 256 = 44 and 256 - 256 = 0 in a byte, and -1
  // gives 4294967295 in 32 bits; a time limit is instead cut to 50. [選択分岐] and [/] are there so
  // that [時間] stands in a choice block. Other findings that this mix draws are filtered out below.
  const std::vector<Case> cases = {
      {"[妖精位置](32,1,1)", "error: sprite slot 32 is outside 0..31; the command does nothing"},
      {"[妖精複製](0,-1)", "error: sprite slot -1 is outside 0..31; the command does nothing"},
      {"[妖精隠蔽](-1)", ""},
      {"[妖精隠蔽](-2)", "error: sprite slot -2 is outside -1..31; the command does nothing"},
      {"[妖精位置](3,400)", "error: a number x without y; the command does nothing"},
      {"[妖精位置](3,-4)", "error: a number x without y; the command does nothing"},
      {"[妖精位置](3,中央)", ""},
      {"[妖精位置](3,400,100)", ""},
      {"[背景単色](300,0,255)", "warning: red 300 is outside 0..255; it counts as 44"},
      {"[妖精透度](1,256)", "warning: level 256 is outside 0..255; it counts as 0"},
      {"[選択分岐]", ""},
      {"[時間](60,0)", "warning: time limit 60 is above 50; it counts as 50"},
      {"[時間](-1,0)", ""},
      {"[画面切替](-1)", "warning: time -1 is below 0; it counts as 4294967295"},
      {"[規則色転](a.qvg,0,0,0,-2)", "warning: time -2 is below 0; it counts as 4294967294"},
      {"[時間待機](-5)", "error: wait -5 is below 0; the command does nothing"},
      {"[時間待機](0)", ""},
      {"[乱数代入](a,0)", "error: range 0 is below 1; the command does nothing"},
      {"[楽曲演奏](0)", "error: music 0 is below 1; the command does nothing"},
      {"[/]", ""},
  };
  std::vector<std::string> lines = {"[場面番号](0)"};
  std::vector<std::string> expected;
  const std::string in = (dir_ / "ranges.vns").string();
  for (const Case& c : cases) {
    lines.push_back(c.line);
    if (!c.expected.empty()) {
      // lines starts with the scene line, so after the push its size is the case's line number: 2
      // for the first case.
      expected.push_back(in + ":" + std::to_string(lines.size()) + ": " + c.expected);
    }
  }
  lines.push_back("");
  Put("ranges.vns", Script(lines));
  const std::vector<std::string> findings = {" is outside ", " is above ", " is below ",
                                             "a number"};
  EXPECT_EQ(Having(Lines(Vns({"lint", in}).out), findings), expected);

  // Every range of the table, one past its top (or below its foot when it has no top), is named
  // by its argument and the number.
  std::string source = Sjis("[場面番号](0)") + "\r\n";
  int line = 1;
  std::vector<std::string> named;
  const std::string all = (dir_ / "table.vns").string();
  for (const qv::CommandRow& row : qv::kCommands) {
    for (const qv::ArgRange& r : row.ranges) {
      if (r.index < 0) continue;
      // One past the top, so 32 for 0..31. A range up to INT32_MAX has no 32-bit number above it,
      // so its foot less 1 is taken: 0 for a range from 1. The sums are in 64 bits so that they
      // cannot overflow.
      const std::string past =
          std::to_string(r.high == INT32_MAX ? int64_t{r.low} - 1 : int64_t{r.high} + 1);
      // The line gets at least index + 1 arguments, so the one under test is there even when the
      // command does not require it.
      source +=
          qvtest::CommandLine(row, std::max<int>(row.minArgs, r.index + 1), r.index, past) + "\r\n";
      // The expected text stops at " is ", since outside, above or below depends on the range; the
      // comparison is by prefix.
      named.push_back(all + ":" + std::to_string(++line) + ": " +
                      (r.effect == qv::OutOfRange::Nothing ? "error: " : "warning: ") + r.what +
                      " " + past + " is ");
    }
  }
  Put("table.vns", source + "\r\n");
  const std::vector<std::string> found =
      Having(Lines(Vns({"lint", all}).out), {" is outside ", " is above ", " is below "});
  ASSERT_EQ(found.size(), named.size()) << Vns({"lint", all}).out;
  for (size_t k = 0; k < found.size(); ++k) EXPECT_EQ(found[k].rfind(named[k], 0), 0u) << found[k];
}

TEST_F(VnsVerb, LintNamesEachSilentCaseAtItsLine) {
  const std::string set =
      Put("set.vns", Script({"[変数名称](個別整数,0,a)", "[変数名称](個別真偽,0,f)", ""}));
  const std::string next = Put("0001.vns", Script({"[場面番号](0)", "[場面番号](2)", ""}));
  // A choice opened with five items, the most it reads, so the line put after them is the sixth.
  const std::vector<std::string> items = {"[選択分岐]",   "[文章](一,0)", "[文章](二,0)",
                                          "[文章](三,0)", "[文章](四,0)", "[文章](五,0)"};
  const struct {
    std::vector<std::string> before;  // after the line [場面番号](0)
    std::string line;
    std::vector<std::string> after;
    std::string finding;
  } cases[] = {
      {{}, "[条件分岐]($a==1&$nope==2,0)", {}, "error: variable 'nope' is used but never declared"},
      {{},
       "[変数名称](個別数,1,x)",
       {},
       "error: unknown kind word '個別数' (個別整数, 個別真偽, 個別文字, 全体整数 or 全体真偽); "
       "nothing is declared"},
      {{"[選択分岐]"},
       "[画面更新]",
       {},
       "error: [画面更新] inside a choice block abandons the choice"},
      {items,
       "[文章](六,0)",
       {"[/]"},
       "error: a sixth choice item: a choice reads at most 5, and the rest of the block runs as "
       "commands"},
      {{"[台詞表示]"}, "本文>#[/]", {}, "error: the text before [/] on its line is dropped"},
      {{},
       "[条件分岐]($a=1,0)",
       {},
       "error: a lone '=' in '$a=1' makes it always false; compare with '=='"},
      {{},
       "[条件分岐](f&$a!1,0)",
       {},
       "error: a lone '!' in '$a!1' makes it always false; "
       "compare with '!='"},
      {{}, "[変数代入](a,a+1)", {}, "error: variable 'a' without '$' reads as 0 here"},
      {{}, "[条件分岐](a>0,0)", {}, "error: variable 'a' without '$' reads as 0 here"},
      {{}, "[文章](はい,0)", {}, "error: [文章] outside a choice block does nothing"},
      {{}, "[時間](5,0)", {}, "error: [時間] outside a choice block does nothing"},
      {{},
       "[脚本交換](1,5)",
       {},
       "error: scene 5 is defined by no [場面番号] of " + next + "; the script runs from its top"},
      {{},
       "[脚本交換](1,300)",
       {},
       "error: scene 300 is outside 0..255; the script runs from its top"},
      {{"[台詞表示]"},
       "Hello、世界!!>#",
       {"[/]"},
       "warning: half-width characters are not drawn in messages: 'Hello'"},
      {{},
       "[妖精可視](32)",
       {},
       "error: sprite slot 32 is outside 0..31; the command does nothing"},
      {{},
       "[妖精複製](1,-1)",
       {},
       "error: sprite slot -1 is outside 0..31; the command does nothing"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"[場面番号](0)"};
    lines.insert(lines.end(), c.before.begin(), c.before.end());
    lines.push_back(c.line);
    const int at = static_cast<int>(lines.size());
    lines.insert(lines.end(), c.after.begin(), c.after.end());
    lines.push_back("");
    const std::string in = Put("case.vns", Script(lines));
    // next goes in with the case so that [脚本交換](1,5) can be checked against the scenes of
    // 0001.vns, which are 0 and 2. Its own lines must draw nothing, as one finding is the whole
    // output expected.
    const ProcessResult r = Vns({"lint", "--declarations", set, in, next});
    const std::vector<std::string> expected = {in + ":" + std::to_string(at) + ": " + c.finding};
    EXPECT_EQ(Lines(r.out), expected) << c.line;
    // An error gives exit code 1; a warning alone leaves it at 0.
    EXPECT_EQ(r.exitCode, c.finding.rfind("error", 0) == 0 ? 1 : 0) << c.line;
  }
  // The same lines written as they should be are clean.
  const std::string fine =
      Put("fine.vns", Script({"[場面番号](0)", "[条件分岐]($a==1&f,0)", "[変数代入](a,$a+1)",
                              "[選択分岐]", "[時間](5,0)", "[文章](はい,0)", "[/]",
                              "[脚本交換](1,2)", "[妖精可視](31)", "[妖精隠蔽](-1)", "[台詞表示]",
                              "本文>#", "[/]", "[文章表示]", "notes, never shown", "[/]", ""}));
  // The boolean f is read without '$', while the integer a needs it. Half-width text and a comma
  // pass in a [文章表示] block, though they draw warnings under [台詞表示]. 31 and -1 are the outermost
  // numbers their commands allow.
  const ProcessResult r = Vns({"lint", "--declarations", set, fine, next});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(VnsVerb, LintGivesOneLineForAFileInUtf8OrWithLfLineEnds) {
  std::string utf8 = "// 最初の行\r\n";
  for (int i = 0; i < 20; ++i) utf8 += "[画面更新]\r\n[未知の語]\r\n";
  const std::string inUtf8 = Put("utf8.vns", "\r\n" + utf8 + "\r\n");
  std::string lf;
  for (int i = 0; i < 20; ++i) lf += Sjis("[画面更新]") + "\r\n";
  for (int i = 0; i < 20; ++i) lf += Sjis("[未知の語]") + "\n";
  const std::string inLf = Put("lf.vns", lf + "\r\n");
  const ProcessResult r = Vns({"lint", inUtf8, inLf});
  EXPECT_EQ(r.exitCode, 1);
  const std::vector<std::string> expected = {
      inUtf8 +
          ":2: error: the file looks like UTF-8, which the engine reads as Shift-JIS; convert it "
          "with 'qvtool sjis to-sjis --crlf IN OUT'",
      inLf +
          ":21: error: line ends without CR, from this line on the engine joins lines into one; "
          "mend them with 'qvtool sjis to-utf8 IN - | qvtool sjis to-sjis --crlf - OUT'",
  };
  EXPECT_EQ(Lines(r.out), expected);
}

TEST_F(VnsVerb, LintPassesCleanScriptsAndKeepsWarningsApart) {
  const std::string clean =
      Put("clean.vns",
          Script({"[場面番号](3)", "[台詞表示](ハル)", "やあ>#", "[/]", "[場面跳躍](3)", ""}));
  ProcessResult r = Vns({"lint", clean, clean});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.out, "");
  const std::string warned = Put("warned.vns", Script({"ただの文", ""}));
  r = Vns({"lint", warned});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(Lines(r.out),
            std::vector<std::string>{warned + ":1: warning: text outside a text block is ignored"});
  // Scenes are those of each file: a jump is checked against its own file only.
  const std::string other = Put("other.vns", Script({"[場面跳躍](3)", ""}));
  // Scene 3 exists in the first file, yet the jump in the second is still reported, since it is
  // not defined there.
  r = Vns({"lint", clean, other});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Lines(r.out).size(), 1u);
}

TEST_F(VnsVerb, MisuseAndMissingFiles) {
  // Exit code 2 means the command line was wrong, 1 that a file could not be read or written.
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{}, 2},
      {{"bogus"}, 2},
      {{"compile", "only-one"}, 2},
      {{"disasm"}, 2},
      {{"lint"}, 2},
      {{"lint", "--declarations"}, 2},
      {{"disasm", "/nonexistent/x.vns"}, 1},
      {{"compile", "/nonexistent/x.vns", "/nonexistent/y.bin"}, 1},
      {{"lint", "/nonexistent/x.vns"}, 1},
      {{"--help"}, 0},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Vns(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << (c.args.empty() ? "" : c.args[0]);
    if (c.exitCode != 0) {
      EXPECT_NE(r.err, "");
    }
  }
  EXPECT_NE(Vns({"--help"}).out.find("qvtool vns lint"), std::string::npos);
  const std::string in = Put("in.vns", Script({"[画面更新]", ""}));
  // compile does not make the folders on the way to its output.
  const ProcessResult r = Vns({"compile", in, (dir_ / "no" / "such" / "dir.bin").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
