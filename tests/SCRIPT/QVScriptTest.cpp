// The interpreter: dispatch over the groups, the end of a script and the declaration run.
#include <gtest/gtest.h>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "support/ScriptFixture.h"
#include "support/TestHost.h"

namespace qv {
namespace {

using qvtest::CompileLines;
using qvtest::Sjis;

class Interpreter : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateVariableStore();
    InitScreen();  // the graphics commands draw
  }
  void TearDown() override {
    ExitScreen();
    DestroyVariableStore();
  }

  void Load(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += Sjis(line) + "\r\n";
    bytes += "\r\n";
    QVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    script_.LoadScript(stream);
  }
  // Dispatches until the status leaves Run; the number of commands run.
  int RunToStop() {
    int commands = 0;
    while (script_.GetStatus() == ScriptStatus::Run && commands < 1000) {
      script_.Dispatch();
      ++commands;
    }
    return commands;
  }

  qvtest::TestHost host_;
  QVScript script_;
};

TEST_F(Interpreter, EndRecordEndsTheScript) {
  Load({});
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::Run);
  script_.Dispatch();
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::End);
}

TEST_F(Interpreter, EveryGroupRunsToTheEnd) {
  // Records of every group, the reserved words and group 0 records met outside their blocks.
  Load({"[変数名称](個別整数,0,a)", "[画面更新]", "[楽曲停止]", "[文章表示]", "text", "[/]",
        "[場面跳躍](300)", "[脚本実行]", "[変数代入](a,$a+1)", "[時間待機](0)", "[文章](x,1)",
        "[時間](5,1)", "[隠蔽](a,x,1)", "[/]", "[変数代入](a,$a+1)"});
  EXPECT_EQ(RunToStop(), 16);
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::End);
  EXPECT_EQ(VariableStore().GetInt(0), 2);
}

TEST_F(Interpreter, UnknownGroupsAreIgnored) {
  // A text line whose bytes read as a record of group 'A' with no arguments.
  const std::string bytes =
      Sjis("[台詞表示]\r\n") + std::string("AB\0\0\0\0", 6) + "\r\n[/]\r\n\r\n";
  QVMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  script_.LoadScript(stream);
  script_.Text().SetPosition(6 + 6);
  script_.Dispatch();
  EXPECT_EQ(script_.Text().GetGroup(), 'A');
  EXPECT_EQ(script_.Text().GetCode(), 'B');
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::Run);
}

TEST_F(Interpreter, RunDeclarationsRunsOnlyTheQuietGroups) {
  Load({"[変数名称](個別整数,0,a)", "[画面更新]", "[変数代入](a,1)", "[脚本終了]", "[入力待機]",
        "[場面跳躍](0)", "[変数代入](a,$a+1)", "[脚本実行]"});
  script_.RunDeclarations();
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::End);
  EXPECT_EQ(VariableStore().GetInt(0), 2);
  // Bindings outlive the settings script: a new script still finds them.
  Load({"[変数代入](a,9)"});
  RunToStop();
  EXPECT_EQ(VariableStore().GetInt(0), 9);
}

TEST_F(Interpreter, StatusAndProgramCounterForSaving) {
  Load({"[画面更新]", "[入力待機]"});
  script_.Dispatch();
  const int32_t saved = script_.Text().GetPosition();
  EXPECT_EQ(saved, 6);
  script_.SetStatus(ScriptStatus::WaitClick);
  EXPECT_EQ(script_.Text().GetStatus(), ScriptStatus::WaitClick);

  Load({"[画面更新]", "[入力待機]"});
  EXPECT_EQ(script_.GetStatus(), ScriptStatus::Run);
  script_.Text().SetPosition(saved);
  script_.Dispatch();
  EXPECT_EQ(script_.Text().GetGroup(), 7);
}

}  // namespace
}  // namespace qv
