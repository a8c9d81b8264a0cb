// qvtool sjis: text round trips and the reports on text that does not convert.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using qvtest::ReadFile;
using qvtest::RunProcess;
using qvtest::WriteFile;

// Runs the qvtool executable as a child process on small files and judges it by exit code, output
// files and stderr. Every test writes its input into the fixture's temporary folder, runs a sjis
// conversion there and reads the result back as raw bytes. Inputs and expectations are byte
// strings, so line ends and the exact Shift-JIS codes are part of what is checked. No test depends
// on files left by another.
class SjisVerbTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  qvtest::TempDir dir_;
};

TEST_F(SjisVerbTest, RoundTrips) {
  const struct {
    std::string utf8, sjis;
  } cases[] = {
      {"[台詞表示 name]\r\nこんにちは。\r\n",
       "[\x91\xe4\x8e\x8c\x95\x5c\x8e\xa6 name]\r\n"
       "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x42\r\n"},
      {"ｱｲｳ ABC ～①", "\xb1\xb2\xb3 ABC \x81\x60\x87\x40"},
      {"", ""},
  };
  // The cases share file names, so every pass overwrites the files of the one before.
  for (const auto& c : cases) {
    WriteFile(dir_ / "in.txt", c.utf8);
    auto r = RunProcess(QVTOOL_PATH, {"sjis", "to-sjis", P("in.txt"), P("out.sjis")});
    // An assertion, because the way back reads the file that this run has to write.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "out.sjis"), c.sjis);
    r = RunProcess(QVTOOL_PATH, {"sjis", "to-utf8", P("out.sjis"), P("back.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "back.txt"), c.utf8);
    // With "-" as the output the text goes to stdout, and the empty case must print nothing at
    // all.
    r = RunProcess(QVTOOL_PATH, {"sjis", "to-utf8", P("out.sjis"), "-"});
    EXPECT_EQ(r.out, c.utf8);
  }
}

TEST_F(SjisVerbTest, ByteOrderMarkIsDropped) {
  WriteFile(dir_ / "bom.txt",
            "\xEF\xBB\xBF"
            "あ");
  const auto r = RunProcess(QVTOOL_PATH, {"sjis", "to-sjis", P("bom.txt"), P("out")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir_ / "out"), "\x82\xa0");
}

TEST_F(SjisVerbTest, CrLfGivesEveryLineEndItsCr) {
  WriteFile(dir_ / "in.txt", "\nあ\r\nい\n\n\rう\n");
  auto r = RunProcess(QVTOOL_PATH, {"sjis", "to-sjis", "--crlf", P("in.txt"), P("out")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // A bare LF gains a CR, an existing CR LF is not doubled, and a CR with no LF after it stays
  // alone: "\n\n\r" becomes "\r\n\r\n\r".
  EXPECT_EQ(ReadFile(dir_ / "out"), "\r\n\x82\xa0\r\n\x82\xa2\r\n\r\n\r\x82\xa4\r\n");
  // The option is refused in the other direction as misuse, exit code 2, unlike the 1 given for
  // text that does not convert.
  r = RunProcess(QVTOOL_PATH, {"sjis", "to-utf8", "--crlf", P("out"), P("back")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--crlf is only for to-sjis"), std::string::npos) << r.err;
}

TEST_F(SjisVerbTest, UnconvertibleTextIsReportedAndNothingWritten) {
  // Positions are line:column, with columns counted in characters: the four-byte emoji in "ab😀c é"
  // is column 3 and é is column 6. The thirty bad bytes show the limit: ten are listed, then "20
  // more", with the total still given as 30.
  const struct {
    const char* command;
    std::string input;
    std::vector<std::string> messages;
  } cases[] = {
      {"to-sjis", "ok\nab😀c é\n", {"in:2:3: U+01F600 '😀' has no Shift-JIS form", "in:2:6: U+00E9"}},
      {"to-sjis", "x\xC3", {"in:1:2: malformed UTF-8 (byte 0xC3)"}},
      {"to-utf8", "a\n\x85\x40\x82\xa0\x82", {"in:2:1: bytes 0x85 0x40", "in:2:3: bytes 0x82 "}},
      {"to-sjis", std::string(30, '\xFF'), {"in:1:10:", "20 more", "30 character(s)"}},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "in", c.input);
    // Removes the output of an earlier pass, so that the check for its absence below speaks of
    // this run.
    std::filesystem::remove(dir_ / "out");
    const auto r = RunProcess(QVTOOL_PATH, {"sjis", c.command, P("in"), P("out")});
    EXPECT_EQ(r.exitCode, 1) << c.command;
    // Messages are searched for as parts of stderr, since the real lines begin with the full path
    // of the file "in".
    for (const std::string& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
  }
  const auto missing = RunProcess(QVTOOL_PATH, {"sjis", "to-utf8", P("none"), P("out")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

}  // namespace
