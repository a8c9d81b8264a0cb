// qvplay named no game, from a folder that is none: the demo of its build plays, found beside the
// program on Windows and through the build's own folder on Linux.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/DemoGame.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoFolder, NamedNoGameThePlayerPlaysTheDemoOfItsBuild) {
  qvtest::TempDir dir;
  fs::create_directories(dir / "elsewhere");
  const fs::path before = fs::current_path();
  fs::current_path(dir / "elsewhere");
  const qvtest::ProcessResult run = qvtest::RunProcess(
      QVPLAY_PATH, {"--headless", "--run-ms", "100", "--save-dir", qvtest::Utf8(dir / "saves"),
                    "--trace", qvtest::Utf8(dir / "trace.jsonl")});
  fs::current_path(before);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string game;
  for (const std::string& line : qvtest::ReadLines(dir / "trace.jsonl")) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event["ev"] == "paths") game = event["game"];
  }
  ASSERT_FALSE(game.empty()) << qvtest::ReadFile(dir / "trace.jsonl");
  // The trace names it as the engine keeps it, with a separator at its end.
  const fs::path found = qvtest::Utf8Path(game).parent_path();
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(found, qvtest::BuiltDemoFolder(), ec)) << game;
}

}  // namespace
