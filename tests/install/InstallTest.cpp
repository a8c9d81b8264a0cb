// cmake --install into a staging folder: the programs, the demo, the desktop entry and the icon,
// and the installed player playing the installed demo when it is named no game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsEverythingInPlaceAndTheInstalledPlayerPlaysTheInstalledDemo) {
  qvtest::TempDir dir;
  const fs::path stage = dir / "stage";
  const qvtest::ProcessResult install =
      qvtest::RunProcess(QV_CMAKE_PATH, {"--install", QV_BINARY_DIR, "--prefix", stage.string()});
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
  for (const char* file :
       {"bin/qvplay", "bin/qvtool", "share/qvplay/demo/Script.pak", "share/qvplay/demo/Graphic.pak",
        "share/qvplay/demo/System.pak", "share/qvplay/demo/Bgm.pak", "share/qvplay/demo/Wave.pak",
        "share/applications/qvplay.desktop", "share/icons/hicolor/scalable/apps/qvplay.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(stage / file)) << file;
  }
  EXPECT_FALSE(fs::exists(stage / "share/qvplay/demo/CMakeFiles")) << "only the game is installed";
  const std::string entry = qvtest::ReadFile(stage / "share/applications/qvplay.desktop");
  EXPECT_NE(entry.find("Exec=qvplay"), std::string::npos);
  EXPECT_NE(entry.find("Icon=qvplay"), std::string::npos);

  const std::string player = (stage / "bin/qvplay").string();
  const qvtest::ProcessResult version = qvtest::RunProcess(player, {"--version"});
  EXPECT_EQ(version.out, "qvplay " QV_VERSION "\n");

  // From a folder that is no game, with no game named: the installed demo plays.
  fs::create_directories(dir / "elsewhere");
  const fs::path before = fs::current_path();
  ASSERT_EQ(chdir((dir / "elsewhere").c_str()), 0);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  const qvtest::ProcessResult run = qvtest::RunProcess(
      player, {"--headless", "--run-ms", "3000", "--trace", (dir / "trace.jsonl").string()});
  ASSERT_EQ(chdir(before.c_str()), 0);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string demo = fs::canonical(stage / "share/qvplay/demo").string();
  EXPECT_NE(qvtest::ReadFile(dir / "trace.jsonl").find(R"("ev":"paths","game":")" + demo),
            std::string::npos)
      << qvtest::ReadFile(dir / "trace.jsonl");
  EXPECT_TRUE(fs::exists(dir / "data/qvplay/demo/save000.dat"));
}

}  // namespace
}  // namespace qv
