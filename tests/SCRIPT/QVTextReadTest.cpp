// Reading records back: Fetch, argument splitting, argument access and scene jumps.
#include <gtest/gtest.h>

#include "CLASS/SCRIPT/QVText.h"
#include "support/ScriptFixture.h"

namespace qv {
namespace {

using qvtest::CompileBytes;
using qvtest::CompileLines;
using qvtest::Sjis;

// The present arguments of a fetched command, in order; stops at the first absent one.
std::vector<std::string> PresentArgs(const QVText& text) {
  std::vector<std::string> args;
  for (int32_t i = 0; text.HasArg(i); ++i) args.emplace_back(text.ArgString(i).CStr());
  return args;
}

TEST(QVTextRead, SplitsAtAsciiCommas) {
  const struct {
    const char* args;
    std::vector<std::string> present;
  } cases[] = {
      {"a,,b,", {"a", "", "b", ""}},
      {"1,2,3,4,5,6,7,8,9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"、", {"、"}},
      {"あ，い", {"あ，い"}},
      {"", {""}},
      {",", {"", ""}},
      {"表,示", {"表", "示"}},  // 表 ends in the byte of "\"
  };
  for (const auto& c : cases) {
    QVText text;
    CompileLines(text, {std::string("[変数代入](") + c.args + ")"});
    text.Fetch();
    EXPECT_EQ(text.GetGroup(), 6);
    EXPECT_EQ(text.GetCode(), 1);
    EXPECT_TRUE(text.HasArgs());
    std::vector<std::string> expected;
    for (const std::string& a : c.present) expected.push_back(Sjis(a));
    EXPECT_EQ(PresentArgs(text), expected) << c.args;
  }
}

TEST(QVTextRead, ArgumentAccess) {
  QVText text;
  CompileLines(text, {"[変数代入](12abc,abc,-7, 42,+3)", "[画面更新]"});
  text.Fetch();
  const struct {
    int32_t i;
    int32_t value;
  } ints[] = {{0, 12}, {1, 0}, {2, -7}, {3, 42}, {4, 3}, {5, 0}, {8, 0}, {-1, 0}};
  for (const auto& c : ints) EXPECT_EQ(text.ArgInt(c.i), c.value) << c.i;
  EXPECT_STREQ(text.ArgString(8).CStr(), "NULL");
  EXPECT_STREQ(text.ArgString(-1).CStr(), "NULL");
  EXPECT_FALSE(text.HasArg(5));
  EXPECT_FALSE(text.HasArg(8));
  EXPECT_FALSE(text.HasArg(-1));

  // A command without arguments: nothing is present, but the old texts are still there.
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 1);
  EXPECT_FALSE(text.HasArgs());
  EXPECT_FALSE(text.HasArg(0));
  EXPECT_STREQ(text.ArgString(0).CStr(), "12abc");
}

TEST(QVTextRead, EndRecordAndReadingPastIt) {
  QVText text;
  CompileLines(text, {"[画面更新]"});
  for (int round = 0; round < 3; ++round) text.Fetch();
  EXPECT_EQ(text.GetGroup(), 0);
  EXPECT_EQ(text.GetCode(), 0);

  QVText empty;
  CompileBytes(empty, "");
  empty.Fetch();
  EXPECT_EQ(empty.GetGroup(), 0);
  EXPECT_EQ(empty.GetCode(), 0);
}

TEST(QVTextRead, StrayProgramCounterReadsAsEnd) {
  // A saved position inside a text record makes the text bytes a record header. With a length
  // over the buffer size it reads as the end record instead of overrunning.
  QVText text;
  CompileLines(text,
               {"[台詞表示]", "ABzzzzrest", std::string(1000, 'x'), std::string(1000, 'y'), "[/]"});
  text.SetPosition(6 + 6);
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 0);
  EXPECT_EQ(text.GetCode(), 0);
  EXPECT_FALSE(text.HasArgs());

  // Within the limit such a record is read like any other.
  CompileBytes(
      text, Sjis("[台詞表示]\r\n") + std::string("AB\x03\x00\x00\x00xyz", 9) + "\r\n[/]\r\n\r\n");
  text.SetPosition(6 + 6);
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 'A');
  EXPECT_EQ(text.GetCode(), 'B');
  EXPECT_STREQ(text.ArgString(0).CStr(), "xyz");

  text.SetPosition(-5);
  EXPECT_EQ(text.GetPosition(), 0);
  text.SetPosition(1 << 30);
  EXPECT_EQ(text.GetPosition(), text.Bytecode().Size() - 1);
}

TEST(QVTextRead, JumpToScene) {
  QVText text;
  CompileLines(text, {"[画面更新]", "[場面番号](3)", "[入力待機]"});
  text.Fetch();
  const int32_t afterFirst = text.GetPosition();
  text.JumpToScene(300);
  EXPECT_EQ(text.GetPosition(), afterFirst);
  text.JumpToScene(-1);
  EXPECT_EQ(text.GetPosition(), afterFirst);
  text.JumpToScene(7);  // undefined: the start of the script
  EXPECT_EQ(text.GetPosition(), 0);
  text.JumpToScene(3);
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 4);
  EXPECT_EQ(text.ArgInt(0), 3);
  text.Fetch();
  EXPECT_EQ(text.GetGroup(), 7);
}

TEST(QVTextRead, CompileResetsStatusAndPosition) {
  QVText text;
  CompileLines(text, {"[画面更新]", "[入力待機]"});
  text.Fetch();
  text.SetStatus(ScriptStatus::End);
  CompileLines(text, {"[入力待機]"});
  EXPECT_EQ(text.GetStatus(), ScriptStatus::Run);
  EXPECT_EQ(text.GetPosition(), 0);
  EXPECT_FALSE(text.InTextMode());
}

}  // namespace
}  // namespace qv
