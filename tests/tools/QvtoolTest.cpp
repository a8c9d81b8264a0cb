// qvtool's dispatcher: help texts, unknown verbs and usage errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

using qvtest::RunProcess;

TEST(Qvtool, HelpAndUsageErrors) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* inOut;  // expected in stdout
    const char* inErr;  // expected in stderr
  } cases[] = {
      {{"--help"}, 0, "verbs:", ""},
      {{"-h"}, 0, "pak ", ""},
      {{}, 2, "", "usage: qvtool"},
      {{"frob"}, 2, "", "unknown verb 'frob'"},
      {{"pak", "--help"}, 0, "qvtool pak create [--store] ARCHIVE FILES_OR_FOLDERS...", ""},
      {{"pak", "create", "x.pak", "--help"}, 0, "qvtool pak list ARCHIVE", ""},
      {{"sjis", "-h"}, 0, "qvtool sjis to-sjis [--crlf] IN OUT", ""},
      {{"pak"}, 2, "", "missing command"},
      {{"pak", "frob", "x"}, 2, "", "unknown command 'frob'"},
      {{"pak", "create", "x.pak"}, 2, "", "wrong arguments for create"},
      {{"pak", "list"}, 2, "", "usage: qvtool pak"},
      {{"pak", "extract"}, 2, "", "wrong arguments for extract"},
      {{"pak", "extract", "a.pak", "-o"}, 2, "", "-o needs a folder"},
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

}  // namespace
