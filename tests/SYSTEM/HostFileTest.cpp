// Host file lookup: separators, Shift-JIS names, letter case, and paths that would leave the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/Resource.h"
#include "support/ProgramState.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Builds a temporary game folder and checks which engine names the host file functions open, for
// reading and for writing. Put writes files under UTF-8 names, while Read joins a name in
// Shift-JIS bytes to the base directory, so a test compares what is on disk with what the lookup
// finds. The folder must exist and be set as the base directory before a lookup runs. The base and
// save directories are program-wide state, so it is reset around each test.
class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash matters: Read and the write tests append names straight to this string.
    game_ = dir_.Base() + "game/";
    std::filesystem::create_directories(game_);
    qvtest::ResetProgramState();
    SetBaseDirectory(game_.c_str());
  }
  void TearDown() override { qvtest::ResetProgramState(); }
  void Put(const std::string& relative, const std::string& bytes) {
    qvtest::WriteFile(qvtest::Utf8Path(game_ + relative), bytes);
  }
  // The content read through the engine path baseDirectory + name, or "(none)".
  std::string Read(const std::string& name) {
    std::FILE* f = OpenHostFile(QVString(game_.c_str()) + QVString(name.c_str()), "rb");
    // An empty file reads as "", so "(none)" can only mean a null handle. That also covers
    // folders: on POSIX systems fopen may open a folder for reading, which would then look like an
    // empty file.
    if (f == nullptr) return "(none)";
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    std::fclose(f);
    return s;
  }

  qvtest::TempDir dir_;
  std::string game_;
};

// The second Shift-JIS byte of 表 is 0x5C, the code of the backslash. Separators therefore have to
// be found character by character; a plain byte search would cut "\x95\x5c.vns" in two.
TEST_F(HostFileTest, FindsLooseFiles) {
  Put("Graphic/bg.qvg", "bg");
  Put("graphic2/BG.QVG", "upper");
  Put("Graphic/Mixed.Qvg", "mixed");
  Put("画像/背景.qvg", "utf8 name");
  Put("表.vns", "trail 5C");
  Put("Script/SCENE/ａ.vns", "full-width a");
  const struct {
    std::string name, content;
  } cases[] = {
      {"Graphic\\bg.qvg", "bg"},
      {"Graphic/bg.qvg", "bg"},
      {"Graphic\\\\bg.qvg", "bg"},
      {".\\Graphic\\.\\bg.qvg", "bg"},
      {"GRAPHIC2\\bg.qvg", "upper"},
      {"graphic\\mixed.QVG", "mixed"},
      {"\x89\xe6\x91\x9c\\\x94\x77\x8c\x69.qvg", "utf8 name"},
      {"\x89\xe6\x91\x9c\\\x94\x77\x8c\x69.QVG", "utf8 name"},
      {"\x95\x5c.vns", "trail 5C"},
      {"script\\scene\\\x82\x81.vns", "full-width a"},
      {"Graphic\\nothing.qvg", "(none)"},
      {"Graphic", "(none)"},
      {"Graphic\\", "(none)"},
      {"", "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.name), c.content) << c.name;
#ifndef _WIN32
  // Only ASCII letters fold: the full-width capital is another name (Windows' file system folds
  // it itself).
  EXPECT_EQ(Read("script\\scene\\\x82\x60.vns"), "(none)");
#endif
}

TEST_F(HostFileTest, RefusesPathsLeavingTheGame) {
  qvtest::WriteFile(dir_ / "x", "outside");
  qvtest::WriteFile(dir_ / "game2" / "x", "neighbour");
  Put("Graphic/x", "inside");
  Put("x", "top");
  // What counts is the way a path takes, not only where it ends: "Graphic/../../game/x" comes back
  // to an existing file and is still refused. "a\\b\\..\\..\\..\\x" goes down two levels and up
  // three, ending one above the game. The folder game2 shares its first letters with game, so
  // comparing prefixes without the separator would let it through.
  for (const char* name :
       {"..\\x", "../x", "Graphic\\..\\..\\x", "..\\game2\\x", "Graphic/../../game/x",
        "a\\b\\..\\..\\..\\x", "\\x", "/x", "C:\\x", "c:x"}) {
    EXPECT_EQ(Read(name), "(none)") << name;
    EXPECT_EQ(OpenHostFileForWrite(QVString(game_.c_str()) + QVString(name)), nullptr) << name;
  }
  // Opening a file for writing empties it, so the unchanged content shows that none of the refused
  // writes reached the file outside.
  EXPECT_EQ(qvtest::ReadFile(dir_ / "x"), "outside");
  // Climbing that stays inside is resolved by the names: no folder on the way need exist.
  const struct {
    const char* name;
    const char* content;
  } inside[] = {{"Graphic\\x", "inside"},
                {"Graphic/../x", "top"},
                {"Script\\..\\Graphic\\x", "inside"},
                {".\\Graphic\\.\\x", "inside"},
                {"a/b/../../x", "top"},
                {"GRAPHIC\\..\\graphic\\X", "inside"}};
  for (const auto& c : inside) EXPECT_EQ(Read(c.name), c.content) << c.name;
#ifndef _WIN32
  // Names that only look like climbing are ordinary names (where the file system holds them:
  // Windows drops a name's trailing dots).
  Put("..a/...", "dots");
  EXPECT_EQ(Read("..a\\..."), "dots");
#endif
}

TEST_F(HostFileTest, PathsOutsideTheGameAreHostPaths) {
  qvtest::WriteFile(dir_ / "tool" / "In.txt", "tool input");
  // The ".." is accepted here because the path does not start in the game folder. Letter case is
  // still ignored: in.txt opens In.txt.
  const std::string host = dir_.Base() + "tool/../tool/in.txt";
  std::FILE* f = OpenHostFile(host.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST_F(HostFileTest, WritesUseUtf8NamesAndReplaceWhatReadsFind) {
  std::FILE* f =
      OpenHostFileForWrite(QVString(game_.c_str()) + QVString("\x83\x5a\x81\x5b\x83\x75.dat"));
  ASSERT_NE(f, nullptr);
  std::fputs("saved", f);
  std::fclose(f);
  EXPECT_EQ(qvtest::ReadFile(qvtest::Utf8Path(game_ + "セーブ.dat")), "saved");
  EXPECT_EQ(Read("\x83\x5a\x81\x5b\x83\x75.dat"), "saved");

  Put("SAVE001.DAT", "old");
  // A write has to look for an existing name in another letter case first. Otherwise save001.dat
  // would appear beside SAVE001.DAT, and a later read could pick the old one.
  f = OpenHostFileForWrite(QVString(game_.c_str()) + QVString("save001.dat"));
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(qvtest::ReadFile(game_ + "SAVE001.DAT"), "new");
#ifndef _WIN32  // where names differing in case are different files
  EXPECT_FALSE(std::filesystem::exists(game_ + "save001.dat"));
#endif

  std::filesystem::create_directories(game_ + "Sub");
  f = OpenHostFileForWrite(QVString(game_.c_str()) + QVString("sub\\n.dat"));
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(game_ + "Sub/n.dat"));
  // Missing folders are not created by a write, and the name of an existing folder gives null as
  // well.
  EXPECT_EQ(OpenHostFileForWrite(QVString(game_.c_str()) + QVString("none\\n.dat")), nullptr);
  EXPECT_EQ(OpenHostFileForWrite(QVString(game_.c_str()) + QVString("Sub")), nullptr);
}

TEST_F(HostFileTest, TheSaveDirectoryIsARootToo) {
  const std::string saves = dir_.Base() + "saves/";
  std::filesystem::create_directories(saves);
  SetSaveDirectory(saves.c_str());
  // This save folder lies beside the game folder, so one step up leaves both roots.
  EXPECT_EQ(OpenHostFileForWrite(QVString(saves.c_str()) + QVString("..\\x.dat")), nullptr);
  EXPECT_EQ(OpenHostFileForWrite(QVString(saves.c_str()) + QVString("a\\..\\..\\x.dat")), nullptr);
  // A save folder inside the game folder: climbing out of it may stay in the game.
  const std::string inner = game_ + "saves/";
  std::filesystem::create_directories(inner);
  SetSaveDirectory(inner.c_str());
  Put("Graphic/x", "inside");
  EXPECT_EQ(Read("saves\\..\\Graphic\\x"), "inside");
  std::FILE* up = OpenHostFile(QVString(inner.c_str()) + QVString("..\\Graphic\\x"), "rb");
  ASSERT_NE(up, nullptr);
  std::fclose(up);
  // From game/saves/ one step up is still in the game, but the second one leaves it, so this is
  // refused where the path above was opened.
  EXPECT_EQ(OpenHostFile(QVString(inner.c_str()) + QVString("..\\..\\x"), "rb"), nullptr);
  SetSaveDirectory(saves.c_str());
  std::FILE* f = OpenHostFileForWrite(QVString(saves.c_str()) + QVString("save001.dat"));
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(saves + "save001.dat"));
}

}  // namespace
}  // namespace qv
