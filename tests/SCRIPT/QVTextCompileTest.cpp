// The compiler: records, text blocks, the line rules, the scene index and FirstNumber.
#include <gtest/gtest.h>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"
#include "support/ScriptFixture.h"

namespace qv {
namespace {

using qvtest::BytecodeOf;
using qvtest::CompileBytes;
using qvtest::CompileLines;
using qvtest::Record;
using qvtest::Sjis;

// Sources written by hand are compiled through the fixture helpers, and the bytecode is compared
// byte for byte with records the tests build themselves. Expected lists leave out the closing
// record: Join appends it, a header of six zero bytes, so an empty list stands for a script that
// holds nothing else. Other tests look at the same compile from other sides: a fetched record, the
// observer's line reports and the scene offsets. FirstNumber is tested on its own, without a
// compile.
std::vector<uint8_t> Join(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> all;
  for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
  const std::vector<uint8_t> end = Record(0, 0);
  all.insert(all.end(), end.begin(), end.end());
  return all;
}

TEST(QVTextCompile, LinesToRecords) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::vector<uint8_t>> records;
  } cases[] = {
      {"a command without arguments", {"[画面更新]"}, {{0x01, 0x28, 0, 0, 0, 0}}},
      {"arguments lost when a blank follows the ]", {"  [時間待機] (500)"}, {Record(7, 1)}},
      {"blanks dropped", {"[妖精位置](1, 中央)"}, {Record(1, 7, Sjis("1,中央"))}},
      {"tabs dropped", {"\t[妖精位置](\t1 ,\t2 )"}, {Record(1, 7, "1,2")}},
      {"inner ) kept up to the last one",
       {"[条件分岐](($a+1)*2==4,3)"},
       {Record(4, 11, "($a+1)*2==4,3")}},
      {"text after the last ) ignored", {"[時間待機](5)0)x"}, {Record(7, 1, "5)0")}},
      {"empty parentheses", {"[入力待機]()"}, {Record(7, 0, "", true)}},
      {"no ) drops the arguments", {"[時間待機](500"}, {Record(7, 1)}},
      {"only the first command of a line", {"[画面更新][入力待機]"}, {Record(1, 40)}},
      {"the first of the repeated words", {"[脚本実行]"}, {Record(5, 0)}},
      {"plain text, unknown words and broken words compile to nothing",
       {"こんにちは", "[未知]", "[画面更新", "[画面更新画面更新]", "[]", "x[画面更新]"},
       {}},
      {"comments only in column 0 outside a block", {"  //[画面更新]", "//[画面更新]"}, {}},
      {"a text block",
       {"[台詞表示](ハル)", "こんにちは", "[/]"},
       {Record(3, 1, Sjis("ハル")), Record(0, 2, Sjis("こんにちは")), Record(0, 1)}},
      {"commands inside a block are text",
       {"[文章表示]", " [妖精可視](3), x", "[/]", "[妖精可視](3)"},
       {Record(3, 0), Record(0, 2, Sjis(" [妖精可視](3), x")), Record(0, 1), Record(1, 4, "3")}},
      {"text before [/] is lost",
       {"[台詞表示]", "さようなら[/]", "[画面更新]"},
       {Record(3, 1), Record(0, 1), Record(1, 40)}},
      {"only the first [ of a text line counts",
       {"[台詞表示]", "a[b[/]"},
       {Record(3, 1), Record(0, 2, "a[b[/]")}},
      {"a [ inside a double-byte character does not count",
       {"[台詞表示]", "ー/]", "[/]"},
       {Record(3, 1), Record(0, 2, Sjis("ー/]")), Record(0, 1)}},
      {"comments inside a block",
       {"[台詞表示]", "//x", " //x", "[/]"},
       {Record(3, 1), Record(0, 2, " //x"), Record(0, 1)}},
      {"an unclosed block makes text of every following line",
       {"[台詞表示]", "a", "[画面更新]"},
       {Record(3, 1), Record(0, 2, "a"), Record(0, 2, Sjis("[画面更新]"))}},
      {"a [/] outside a block is the close record", {"[/]"}, {Record(0, 1)}},
  };
  for (const auto& c : cases) {
    // A fresh QVText keeps a row from depending on state left by the one before, such as a text
    // block that was not closed.
    QVText text;
    CompileLines(text, c.lines);
    EXPECT_EQ(BytecodeOf(text), Join(c.records)) << c.what;
  }
}

TEST(QVTextCompile, EveryCommandWord) {
  const struct {
    const char* word;
    uint8_t group;
    uint8_t code;
  } words[] = {
      {"/", 0, 1},         {"文章", 0, 2},      {"時間", 0, 3},      {"隠蔽", 0, 4},
      {"妖精装填", 1, 0},  {"妖精交換", 1, 1},  {"妖精複製", 1, 2},  {"妖精文字", 1, 3},
      {"妖精可視", 1, 4},  {"妖精隠蔽", 1, 5},  {"妖精透度", 1, 6},  {"妖精位置", 1, 7},
      {"妖精拡大", 1, 8},  {"妖精効果", 1, 9},  {"背景装填", 1, 30}, {"背景単色", 1, 31},
      {"背景無効", 1, 32}, {"背景効果", 1, 33}, {"画面更新", 1, 40}, {"画面切替", 1, 41},
      {"画面色転", 1, 42}, {"規則切替", 1, 43}, {"規則色転", 1, 44}, {"楽曲演奏", 2, 0},
      {"楽曲停止", 2, 1},  {"楽曲切替", 2, 2},  {"楽曲待機", 2, 3},  {"音波再生", 2, 10},
      {"音波停止", 2, 11}, {"文章表示", 3, 0},  {"台詞表示", 3, 1},  {"場面番号", 4, 0},
      {"場面跳躍", 4, 1},  {"入力跳躍", 4, 2},  {"脚本交換", 4, 3},  {"選択分岐", 4, 10},
      {"条件分岐", 4, 11}, {"脚本終了", 4, 20}, {"脚本実行", 5, 0},  {"変数名称", 6, 0},
      {"変数代入", 6, 1},  {"乱数代入", 6, 2},  {"日時代入", 6, 3},  {"変数消去", 6, 4},
      {"入力待機", 7, 0},  {"時間待機", 7, 1},
  };
  for (const auto& w : words) {
    QVText text;
    // A word alone in brackets has no arguments, so its record is the bare 6-byte header, and the
    // end record adds 6 more: 12 in total.
    CompileLines(text, {std::string("[") + w.word + "]"});
    const std::vector<uint8_t> bytes = BytecodeOf(text);
    // ASSERT, because a word that compiled to nothing would leave just the end record, and the
    // checks below would read their group and code from that.
    ASSERT_EQ(bytes.size(), 12u) << w.word;
    EXPECT_EQ(bytes[0], w.group) << w.word;
    EXPECT_EQ(bytes[1], w.code) << w.word;
  }
  // Rows 39, 47 and 48 repeat row 38's word and are never matched.
  EXPECT_EQ(FindCommandWord(kCommands[47].word.name, kCommandWordCount), 38);
}

// 0x81 is a Shift-JIS lead byte, so the ) after it counts as the second half of a character. No
// closing ) is left, and the argument is dropped while the command still compiles.
TEST(QVTextCompile, LineEndRules) {
  const struct {
    const char* what;
    // Raw bytes for CompileBytes, which adds no line ends. CompileLines would end the last line
    // and add an empty one, hiding what these rows test.
    std::string source;
    std::vector<std::vector<uint8_t>> records;
  } cases[] = {
      {"empty file", "", {}},
      {"a last LF is never read", Sjis("[画面更新]\r\n"), {}},
      {"one more line end compiles it", Sjis("[画面更新]\r\n\r\n"), {Record(1, 40)}},
      {"any byte after the LF will do", Sjis("[画面更新]\r\nx"), {Record(1, 40)}},
      {"bytes after the last line end are dropped",
       Sjis("[画面更新]\r\n[入力待機]x"),
       {Record(1, 40)}},
      {"LF ends a line only after a CR; the first one counts",
       Sjis("[画面更新]\n[入力待機]\n[画面更新]\n\r\n\r\n"),
       {Record(1, 40), Record(7, 0)}},
      {"a CR anywhere in the line counts",
       Sjis("[画面更新]\rx\n[入力待機]\r\n\r\n"),
       {Record(1, 40), Record(7, 0)}},
      {"a stray CR is dropped", Sjis("[時間待機](5\r0)\r\n\r\n"), {Record(7, 1, "50")}},
      {"empty lines compile to nothing", "\r\n\r\n\r\n\r\n", {}},
      {"a lead byte swallows the ) after it",
       Sjis("[時間待機](5") + "\x81)\r\n\r\n",
       {Record(7, 1)}},
      {"a lead byte at the line end stands alone",
       Sjis("[時間待機](5)") + "\x81\r\n\r\n",
       {Record(7, 1, "5")}},
  };
  for (const auto& c : cases) {
    QVText text;
    CompileBytes(text, c.source);
    EXPECT_EQ(BytecodeOf(text), Join(c.records)) << c.what;
    // Compiling leaves the read position at the first record, even where that is the end record.
    EXPECT_EQ(text.GetPosition(), 0) << c.what;
  }
}

TEST(QVTextCompile, LongLinesKeepTheirFirst1023Bytes) {
  // The text line is cut from 1100 bytes to 1023. The long command line loses its closing ) in the
  // cut, so it compiles without arguments. The short command after it shows that the cut-off bytes
  // do not spill into the next line.
  const std::string longText(1100, 'a');
  QVText text;
  CompileLines(text, {"[台詞表示]", longText, "[/]", "[時間待機](" + std::string(1100, '1') + ")",
                      "[画面更新]"});
  const std::vector<uint8_t> expected = Join({Record(3, 1), Record(0, 2, std::string(1023, 'a')),
                                              Record(0, 1), Record(7, 1), Record(1, 40)});
  EXPECT_EQ(BytecodeOf(text), expected);
  // The longest record still reads back whole.
  text.Fetch();
  // The first record is the command that opens the block; this second Fetch reaches the text,
  // stored as 1024 bytes with its NUL.
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 0);
  EXPECT_EQ(text.GetCode(), 2);
  EXPECT_EQ(text.ArgString(0).Length(), 1023);
}

TEST(QVTextCompile, ObserverSeesEachLineEnd) {
  std::vector<CompiledLine> seen;
  std::vector<std::string> lines;
  QVText text;
  QVMemoryStream source;
  // The first word is 12 bytes, six double-byte characters, and merely unknown; one more byte
  // makes the second too long. The final LF is not read, so ten line ends give nine reports.
  const std::string bytes =
      Sjis("[あいうえおか]\r\n[あいうえおかa]\r\n[画面更新\r\n\r\n//c\r\nx\r\n[台詞表示]\r\n") +
      std::string(1030, 'b') + "\r\n[/]\r\n\r\n";
  source.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  text.Compile(source, [&](const CompiledLine& l) {
    seen.push_back(l);
    // The text is copied while the callback runs, so the check of lines[7] does not rely on what
    // l.line holds afterwards.
    lines.emplace_back(reinterpret_cast<const char*>(l.line));
  });
  const LineKind kinds[] = {
      LineKind::UnknownWord, LineKind::WordTooLong, LineKind::NoClosingBracket,
      LineKind::Empty,       LineKind::Comment,     LineKind::NotCommand,
      LineKind::Command,     LineKind::Text,        LineKind::Close};
  ASSERT_EQ(seen.size(), std::size(kinds));
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].kind, kinds[i]) << i;
  EXPECT_EQ(seen[0].start, 0);
  // The line fills offsets 0 to 13 and its CR is at 14, so end is the offset of the LF and the
  // next line starts at 16.
  EXPECT_EQ(seen[0].end, 15);
  EXPECT_EQ(seen[1].start, 16);
  // The six lines before this one wrote no record, so the opening command lands at offset 0.
  EXPECT_EQ(seen[6].record, 0);
  // The [ and the 8-byte word take offsets 0 to 8 and the ] is at 9; wordEnd is the offset just
  // past it.
  EXPECT_EQ(seen[6].wordEnd, 10);
  // This command opens the block, but its own line was still read outside one.
  EXPECT_FALSE(seen[6].textMode);
  EXPECT_TRUE(seen[7].textMode);
  EXPECT_EQ(seen[7].record, 6);
  EXPECT_EQ(seen[7].length, 1023);
  EXPECT_EQ(seen[7].fullLength, 1030);
  EXPECT_EQ(lines[7], std::string(1023, 'b'));
  // -1 marks a line without a record, since 0 is a real offset.
  EXPECT_EQ(seen[2].record, -1);
}

TEST(QVTextCompile, SceneIndex) {
  QVText text;
  CompileLines(text, {"[場面番号](5)", "[画面更新]", "[場面番号](5,二度目)", "[場面番号](300)",
                      "[場面番号](x-12y)", "[場面番号]", "[場面番号](255)"});
  // A record takes 6 header bytes plus its arguments and their NUL. The first scene record takes 8
  // and the command after it 6, which gives 14. A later record replaces an earlier one with the
  // same number.
  EXPECT_EQ(text.SceneOffset(5), 14u);  // the second record with 5
  // The arguments 5,二度目 are 8 bytes in Shift-JIS, so that record takes 15, and the one with 300
  // takes 10: 14 + 15 + 10 = 39. The number in x-12y is read as 12, without the sign.
  EXPECT_EQ(text.SceneOffset(12), 39u);
  EXPECT_EQ(text.SceneOffset(255), 57u);
  EXPECT_EQ(text.SceneOffset(44), 0u);  // 300 is never indexed, nor is 300 % 256
  // The scene command without arguments sits at 51 and is not entered as scene 0.
  EXPECT_EQ(text.SceneOffset(0), 0u);
  EXPECT_EQ(text.SceneOffset(-1), 0u);
  EXPECT_EQ(text.SceneOffset(256), 0u);

  // A new compile starts from an empty index.
  CompileLines(text, {"[画面更新]"});
  // The new bytecode is 12 bytes long, so a leftover 14 for scene 5 would point past its end.
  EXPECT_EQ(text.SceneOffset(5), 0u);
}

TEST(QVTextCompile, FirstNumber) {
  // The first run of digits counts, and a minus sign before it is ignored. Values wrap at 32 bits:
  // 4294967301 is 2^32 + 5 and gives 5. The last literal is split because \x4f3 would be read as
  // one hex escape.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"", 0},
               {"abc", 0},
               {"12ab", 12},
               {"x-7y", 7},
               {"007", 7},
               {"1,2", 1},
               {"4294967301", 5},
               {"\x82\x4f"
                "3",
                3}};
  for (const auto& c : cases) EXPECT_EQ(FirstNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace qv
