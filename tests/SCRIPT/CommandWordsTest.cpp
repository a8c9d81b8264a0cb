// The command table as the compiler and the record reader use it: every row compiles to its own
// group and code, is found again by them, and decides which arguments a command requires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVText.h"
#include "support/ScriptFixture.h"

namespace qv {
namespace {

using qvtest::CommandLine;
using qvtest::MatchedRows;

void CompileSjis(QVText& text, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  qvtest::CompileBytes(text, bytes + "\r\n");
}

TEST(CommandTable, EveryRowCompilesToItsGroupAndCodeAndIsFoundByThem) {
  std::vector<int32_t> neverMatched;
  for (int32_t i = 0; i < kCommandWordCount; ++i) {
    const CommandRow& row = kCommands[i];
    const int32_t first = FindCommandWord(row.word.name, kCommandWordCount);
    if (first != i) neverMatched.push_back(i);
    const CommandRow& compiled = kCommands[first];
    QVText text;
    CompileSjis(text, {CommandLine(row, 0), "a"});
    text.Fetch();
    EXPECT_EQ(text.GetGroup(), compiled.word.group) << "row " << i;
    EXPECT_EQ(text.GetCode(), compiled.word.code) << "row " << i;
    EXPECT_EQ(FindCommand(row.word.group, row.word.code), &row) << "row " << i;
    // A text block's line is a text record; outside one, plain text compiles to nothing.
    text.Fetch();
    EXPECT_EQ(Is(text.GetGroup(), text.GetCode(), command::kTextRecord), compiled.opensText)
        << "row " << i;
  }
  EXPECT_EQ(neverMatched, (std::vector<int32_t>{39, 47, 48}));
  EXPECT_EQ(FindCommand(command::kEndRecord.word.group, command::kEndRecord.word.code), nullptr);
}

TEST(CommandTable, RequiredArgumentsComeFromTheRow) {
  for (const CommandRow* row : MatchedRows()) {
    const int32_t i = static_cast<int32_t>(row - kCommands);
    QVText text;
    CompileSjis(text, {CommandLine(*row, row->minArgs), CommandLine(*row, row->minArgs - 1)});
    text.Fetch();
    EXPECT_TRUE(text.HasRequiredArgs()) << "row " << i;
    if (row->minArgs == 0) continue;
    text.Fetch();
    EXPECT_EQ(text.ArgCount(), row->minArgs - 1) << "row " << i;
    EXPECT_FALSE(text.HasRequiredArgs()) << "row " << i;
  }
  // Records of no row, the end record among them, require nothing.
  QVText text;
  qvtest::CompileBytes(text, "");
  text.Fetch();
  EXPECT_TRUE(text.HasRequiredArgs());
}

TEST(CommandTable, ArgumentRolesPointAtRequiredArguments) {
  // A handler reads its scene, file or condition argument unchecked, so it must be one of the
  // required ones; only a message's voice may be left out.
  for (int32_t i = 0; i < kCommandWordCount; ++i) {
    const CommandRow& row = kCommands[i];
    EXPECT_EQ(row.scene.use == SceneUse::None, row.scene.index < 0) << "row " << i;
    EXPECT_EQ(row.file.kind == FileKind::None, row.file.index < 0) << "row " << i;
    EXPECT_LT(int{row.scene.index}, int{row.minArgs}) << "row " << i;
    EXPECT_LT(int{row.condition}, int{row.minArgs}) << "row " << i;
    if (row.file.kind != FileKind::Voice) {
      EXPECT_LT(int{row.file.index}, int{row.minArgs}) << "row " << i;
    }
  }
}

}  // namespace
}  // namespace qv
