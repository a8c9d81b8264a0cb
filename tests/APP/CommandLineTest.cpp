// The player's options and the choice of the game directory.
#include <gtest/gtest.h>

#include "APP/CommandLine.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(CommandLine, ReadsEveryOptionInBothForms) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(
      ParseCommandLine({"--headless", "--events", "e.txt", "--screenshot-dir=shots", "--trace",
                        "t.jsonl", "--audio-out=a.wav", "--run-ms", "4294967295", "--desktop",
                        "800x600", "--save-dir", "saves", "--font=f.ttf", "game"},
                       c, error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_FALSE(c.help);
  EXPECT_EQ(c.gameDir, "game");
  EXPECT_EQ(c.saveDir, "saves");
  EXPECT_EQ(c.fontPath, "f.ttf");
  EXPECT_EQ(c.eventsPath, "e.txt");
  EXPECT_EQ(c.headlessRequest.screenshotDir, "shots");
  EXPECT_EQ(c.headlessRequest.tracePath, "t.jsonl");
  EXPECT_EQ(c.headlessRequest.audioPath, "a.wav");
  EXPECT_EQ(c.headlessRequest.runMs, 4294967295u);
  EXPECT_EQ(c.headlessRequest.desktopWidth, 800);
  EXPECT_EQ(c.headlessRequest.desktopHeight, 600);

  ASSERT_TRUE(ParseCommandLine({}, c, error));
  EXPECT_FALSE(c.headless);
  EXPECT_TRUE(c.gameDir.empty());
  EXPECT_FALSE(c.headlessRequest.runMs.has_value()) << "the backend's default holds";
  EXPECT_FALSE(c.headlessRequest.desktopWidth.has_value());
  ASSERT_TRUE(ParseCommandLine({"-h", "--trace", "t"}, c, error)) << "help wins";
  EXPECT_TRUE(c.help);
}

TEST(CommandLine, StartTakesAScriptAndAScene) {
  const struct {
    const char* value;
    bool ok;
    int32_t script, scene;
  } cases[] = {
      {"0001:3", true, 1, 3},    {"0001.vns:0", true, 1, 0}, {"12:255", true, 12, 255},
      {"9999:1", true, 9999, 1}, {"0001:256", false, 0, 0},  {"0001", false, 0, 0},
      {":3", false, 0, 0},       {"a.vns:3", false, 0, 0},   {"10000:0", false, 0, 0},
      {"1:-1", false, 0, 0},
  };
  for (const auto& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_EQ(ParseCommandLine({"--start", c.value}, line, error), c.ok) << c.value;
    if (!c.ok) {
      EXPECT_NE(error.find("--start needs FILE:SCENE"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(line.start.has_value()) << c.value;
    EXPECT_EQ(line.start->script, c.script) << c.value;
    EXPECT_EQ(line.start->scene, c.scene) << c.value;
  }
  CommandLine none;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"game"}, none, error));
  EXPECT_FALSE(none.start.has_value());
}

TEST(CommandLine, GameDirectoryIsTheNamedOneThenTheCurrentOneThenTheDemo) {
  qvtest::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::create_directories(dir / "here");
  std::filesystem::create_directories(dir / "demo/Script");
  std::filesystem::create_directories(dir / "packed");
  qvtest::WriteFile(dir / "packed/Script.pak", "");
  const std::string demo = (dir / "demo").string();
  std::string out, error;
  std::filesystem::current_path(dir / "here");
  EXPECT_TRUE(FindGameDirectory("", {(dir / "none").string(), demo}, out, error));
  EXPECT_EQ(out, demo) << "the current directory holds no scripts, the first demo is not there";
  EXPECT_FALSE(FindGameDirectory("", {}, out, error));
  EXPECT_NE(error.find("no game to play"), std::string::npos);
  EXPECT_FALSE(FindGameDirectory("", {(dir / "here").string()}, out, error));
  EXPECT_FALSE(FindGameDirectory((dir / "here").string(), {demo}, out, error));
  EXPECT_NE(error.find("is not a game folder"), std::string::npos) << error;
  EXPECT_TRUE(FindGameDirectory((dir / "packed").string(), {demo}, out, error));
  EXPECT_EQ(out, (dir / "packed").string());
  EXPECT_FALSE(FindGameDirectory((dir / "nothing").string(), {demo}, out, error));
  EXPECT_NE(error.find("is not a directory"), std::string::npos);
  std::filesystem::current_path(dir / "packed");
  EXPECT_TRUE(FindGameDirectory("", {demo}, out, error));
  EXPECT_EQ(out, ".");
  std::filesystem::current_path(before);
}

TEST(CommandLine, ScriptsAreFoundInAnyLetterCase) {
  struct Case {
    const char* name;
    bool file;  // a file, else a folder
    bool game;
  };
  const Case cases[] = {{"script", false, true},    {"SCRIPT", false, true},
                        {"SCRIPT.PAK", true, true}, {"script.Pak", true, true},
                        {"Script", true, false},    {"Script.pak", false, false},
                        {"Scripts", false, false},  {"Script.pak.bak", true, false}};
  const std::filesystem::path before = std::filesystem::current_path();
  for (const Case& c : cases) {
    qvtest::TempDir dir;
    if (c.file) {
      qvtest::WriteFile(dir / c.name, "");
    } else {
      std::filesystem::create_directories(dir / c.name);
    }
    std::string out, error;
    EXPECT_EQ(FindGameDirectory(dir.Path().string(), {}, out, error), c.game) << c.name;
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(FindGameDirectory("", {}, out, error), c.game) << c.name << " in the current folder";
    std::filesystem::current_path(before);
  }
}

}  // namespace
}  // namespace qv
