// The global data file across runs of qvplay: read at start-up, written at shut-down, never lost
// to a damaged file or a write that fails or is killed part-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/ShiftJis.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using nlohmann::json;

// set.vns counts the runs in global integer 3 and sets global flag 7.
const char* const kSettingsScript =
    "[変数名称](全体整数,3,runs)\r\n"
    "[変数名称](全体真偽,7,seen)\r\n"
    "[変数代入](runs,$runs+1)\r\n"
    "[変数代入](seen,真)\r\n"
    "\r\n";

class GlobalData : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::WriteFile(dir_ / "game" / "Script" / "set.vns", Utf8ToSjis(kSettingsScript));
    std::filesystem::create_directories(dir_ / "saves");
    qvtest::WriteFile(dir_ / "events.txt", std::string("100 quit\n"));
  }

  std::vector<std::string> PlayArgs() const {
    return {"--headless",
            "--events",
            (dir_ / "events.txt").string(),
            "--save-dir",
            (dir_ / "saves").string(),
            (dir_ / "game").string()};
  }

  qvtest::ProcessResult Play() const { return qvtest::RunProcess(QVPLAY_PATH, PlayArgs()); }

  // Runs with files limited to `blocks` of 512 bytes; `signal` "ignore" makes a longer write
  // fail with EFBIG, "default" kills the player in the middle of it.
  qvtest::ProcessResult PlayWithFileLimit(int blocks, const std::string& signal) const {
    std::vector<std::string> args = {"-c",
                                     std::string(signal == "ignore" ? "trap '' XFSZ; " : "") +
                                         "ulimit -f " + std::to_string(blocks) +
                                         " && exec \"$0\" \"$@\"",
                                     QVPLAY_PATH};
    for (const std::string& a : PlayArgs()) args.push_back(a);
    return qvtest::RunProcess("/bin/sh", args);
  }

  std::filesystem::path GlobalFile() const { return dir_ / "saves" / "save000.dat"; }

  json Dump() const {
    const qvtest::ProcessResult r =
        qvtest::RunProcess(QVTOOL_PATH, {"save", "dump", GlobalFile().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? json::parse(r.out) : json();
  }

  int Runs() const { return Dump()["globalInts"][3].get<int>(); }

  qvtest::TempDir dir_;
};

TEST_F(GlobalData, GlobalVariablesPersistAcrossRuns) {
  for (int run = 1; run <= 3; ++run) {
    const qvtest::ProcessResult r = Play();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::filesystem::file_size(GlobalFile()), 36256u);
    EXPECT_EQ(Runs(), run);
    EXPECT_EQ(Dump()["globalFlags"], json({7}));
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "game" / "save000.dat")) << "saves go to --save-dir";
}

TEST_F(GlobalData, ADamagedGlobalFileIsReplacedByAGoodOne) {
  for (const std::string& damaged : {std::string("garbage"), std::string(36256, '\0')}) {
    qvtest::WriteFile(GlobalFile(), damaged);
    const qvtest::ProcessResult r = Play();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Runs(), 1);
  }
}

TEST_F(GlobalData, AFailedOrKilledWriteLeavesThePreviousFile) {
  ASSERT_EQ(Play().exitCode, 0);
  ASSERT_EQ(Runs(), 1);
  const std::string previous = qvtest::ReadFile(GlobalFile());

  // 20480 bytes fit, the 36256 of the global file do not: the failure is told and the exit code
  // says so.
  qvtest::ProcessResult r = PlayWithFileLimit(40, "ignore");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write " + GlobalFile().string() +
                       " (File too large); the "
                       "previous file is kept"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(qvtest::ReadFile(GlobalFile()), previous);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "saves" / "save000.dat.tmp"));

  r = PlayWithFileLimit(40, "default");
  EXPECT_NE(r.exitCode, 0) << "the player is killed while it writes";
  EXPECT_EQ(qvtest::ReadFile(GlobalFile()), previous);

  // The next run reads the old file and replaces it, leftover and all.
  ASSERT_EQ(Play().exitCode, 0);
  EXPECT_EQ(Runs(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "saves" / "save000.dat.tmp"));
}

}  // namespace
}  // namespace qv
