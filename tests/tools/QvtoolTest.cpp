// qvtool's dispatcher: help texts, unknown verbs and usage errors; paths in UTF-8 on every verb.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScriptFixture.h"
#include "support/TestSupport.h"

namespace {

using qvtest::RunProcess;

// Runs the qvtool program as a child process over tables of argument lists and compares exit code
// and output with each row. The first test covers the command line itself: help goes to stdout
// with code 0, misuse goes to stderr with code 2. The second works on real files under folders
// with Japanese names, where work that cannot be done gives code 1; some of its rows read what
// earlier ones wrote, so they must stay in order.
TEST(Qvtool, HelpAndUsageErrors) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    // Both are looked for as parts of the output. An empty string is found in any text, so ""
    // leaves that stream unchecked.
    const char* inOut;  // expected in stdout
    const char* inErr;  // expected in stderr
  } cases[] = {
      {{"--help"}, 0, "verbs:", ""},
      {{"-h"}, 0, "pak ", ""},
      {{}, 2, "", "usage: qvtool"},
      {{"frob"}, 2, "", "unknown verb 'frob'"},
      {{"pak", "--help"},
       0,
       "qvtool pak create [--store | --as FOLDER] ARCHIVE FILES_OR_FOLDERS...",
       ""},
      {{"pak", "create", "x.pak", "--help"}, 0, "qvtool pak list ARCHIVE", ""},
      {{"sjis", "-h"}, 0, "qvtool sjis to-sjis [--crlf] IN OUT", ""},
      {{"pak"}, 2, "", "missing command"},
      {{"pak", "frob", "x"}, 2, "", "unknown command 'frob'"},
      {{"pak", "create", "x.pak"}, 2, "", "wrong arguments for create"},
      {{"pak", "list"}, 2, "", "usage: qvtool pak"},
      {{"pak", "extract"}, 2, "", "wrong arguments for extract"},
      {{"pak", "extract", "a.pak", "-o"}, 2, "", "-o needs a folder"},
      {{"pak", "create", "--as"}, 2, "", "--as needs a resource folder's name"},
      {{"sjis", "to-sjis", "in"}, 2, "", "usage: qvtool sjis"},
      {{"sjis", "to-latin1", "in", "out"}, 2, "", "unknown command 'to-latin1'"},
  };
  for (const auto& c : cases) {
    const qvtest::ProcessResult r = RunProcess(QVTOOL_PATH, c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << line << r.err;
    EXPECT_NE(r.out.find(c.inOut), std::string::npos) << line << r.out;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << line << r.err;
  }
}

// Each verb that reads or writes files takes the names as UTF-8 and finds them whatever the
// host's narrow code page is.
TEST(Qvtool, FilesAndFoldersNamedInJapanese) {
  const qvtest::TempDir dir;
  const std::string text = "こんにちは、世界。\r\n";
  qvtest::WriteFile(dir / "台本/入力.txt", text);
  auto p = [&](const std::string& name) { return qvtest::Utf8(dir / name); };
  // The first row writes 台本/出力.vns, which the second turns back to UTF-8 and the third compiles.
  // The second compares with the first input, so the pair of conversions must give back the same
  // bytes, CR and LF included.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string said;  // on stdout or stderr
    // nullptr means the row has no file to look at, and the loop moves on before dir / c.file
    // would use the pointer. With a file but no bytes, only its existence is checked.
    const char* file;  // written, with these bytes when they are given
    std::string bytes;
  } cases[] = {
      {{"sjis", "to-sjis", p("台本/入力.txt"), p("台本/出力.vns")},
       0,
       "",
       "台本/出力.vns",
       qvtest::Sjis(text)},
      {{"sjis", "to-utf8", p("台本/出力.vns"), p("台本/戻し.txt")}, 0, "", "台本/戻し.txt", text},
      {{"vns", "compile", p("台本/出力.vns"), p("台本/出力.bin")}, 0, "", "台本/出力.bin", ""},
      {{"check", p("台本")}, 1, "is missing", nullptr, ""},
      {{"check", p("台本/入力.txt")},
       1,
       "'" + p("台本/入力.txt") + "' is not a folder",
       nullptr,
       ""},
      {{"new", p("新作")}, 0, "", "新作/script/0000.vns.txt", ""},
      {{"sjis", "to-sjis", p("台本/無い.txt"), p("x")},
       1,
       "cannot read " + p("台本/無い.txt"),
       nullptr,
       ""},
  };
  for (const auto& c : cases) {
    const qvtest::ProcessResult r = RunProcess(QVTOOL_PATH, c.args);
    const std::string line = c.args[0] + " " + c.args[1];
    EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << line << "\n" << r.out << r.err;
    if (c.file == nullptr) continue;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.file)) << c.file;
    if (!c.bytes.empty()) {
      EXPECT_EQ(qvtest::ReadFile(dir / c.file), c.bytes) << c.file;
    }
  }
}

}  // namespace
