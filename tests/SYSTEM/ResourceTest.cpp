// Resource lookup: archive before loose folder, the directories and the shared load buffer.
#include <gtest/gtest.h>

#include <string>

#include "CLASS/SYSTEM/Resource.h"
#include "SYSTEM/PakFixture.h"
#include "support/ProgramState.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Runs the resource loader against a throwaway game folder. SetUp resets the program state, names
// the temporary folder as base directory and sets up the paths; a test then writes archives and
// loose files there and asks for them by name. The loaders return only success or failure and
// leave the bytes in the one buffer shared through the global resources, from which Loaded()
// copies them. Each load replaces the result of the one before, so the content must be checked
// before the next call.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvtest::ResetProgramState();
    SetBaseDirectory(dir_.Path().string().c_str());  // no trailing slash: one is added
    SetUpPaths();
  }
  void TearDown() override { qvtest::ResetProgramState(); }
  // Takes the length from Size(), so content is compared byte for byte without relying on a
  // terminator. It dereferences loadBuffer and must not be called after Reset() or
  // ReleaseShared(), which leave that pointer null.
  std::string Loaded() const {
    return {reinterpret_cast<const char*>(resources.loadBuffer->Data()),
            static_cast<size_t>(resources.loadBuffer->Size())};
  }

  qvtest::TempDir dir_;
};

TEST_F(ResourceTest, ArchiveFirstThenLooseFolder) {
  qvtest::WriteFile(dir_ / "Graphic.pak", qvtest::PakEntry("bg.qvg", 1, "from archive") +
                                              qvtest::PakEntry("BG2.qvg", 1, "upper"));
  // The same name exists in the archive and in the folder with different text, so the content
  // shows which source won.
  qvtest::WriteFile(dir_ / "Graphic" / "bg.qvg", "loose bg");
  qvtest::WriteFile(dir_ / "Graphic" / "only.qvg", "loose only");
  qvtest::WriteFile(dir_ / "Graphic" / "bg2.qvg", "loose bg2");
  // A file of zero bytes is reported as not found, just like a missing one.
  qvtest::WriteFile(dir_ / "Graphic" / "empty.qvg", "");
  qvtest::WriteFile(dir_ / "Script" / "0000.vns", "no archive");
  const struct {
    const char *folder, *file;
    bool found;
    const char* content;
  } cases[] = {
      {"Graphic", "bg.qvg", true, "from archive"},
      {"Graphic", "only.qvg", true, "loose only"},
      // Archive names are exact; the loose folder is then searched without regard to case.
      {"Graphic", "bg2.qvg", true, "loose bg2"},
      {"Graphic", "BG2.qvg", true, "upper"},
      {"Graphic", "empty.qvg", false, ""},
      {"Graphic", "none.qvg", false, ""},
      {"Script", "0000.vns", true, "no archive"},
      {"script", "0000.VNS", true, "no archive"},
      {"Sound", "x.ogg", false, ""},
      // A name that climbs out of its folder but stays inside the game is found.
      {"Graphic", "..\\Script\\0000.vns", true, "no archive"},
      {"Graphic", "..\\..\\0000.vns", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadResource(c.folder, c.file), c.found) << c.folder << "/" << c.file;
    // Checked for failed loads too: the buffer must then be empty. The row for empty.qvg follows
    // one that loaded "upper", so stale bytes would show up here.
    EXPECT_EQ(Loaded(), c.content) << c.folder << "/" << c.file;
  }
}

TEST_F(ResourceTest, DirectoriesAndSettingsPath) {
  EXPECT_EQ(std::string(resources.baseDirectory.CStr()), dir_.Base());
  // Until a save directory is set apart, it is the same as the base directory, and System.ini is
  // looked for there.
  EXPECT_EQ(std::string(resources.saveDirectory.CStr()), dir_.Base());
  EXPECT_EQ(std::string(resources.settingsPath.CStr()), dir_.Base() + "System.ini");

  const std::string saves = dir_.Base() + "saves/";
  SetSaveDirectory(saves.c_str());
  EXPECT_EQ(std::string(resources.saveDirectory.CStr()), saves);
  EXPECT_EQ(std::string(resources.settingsPath.CStr()), saves + "System.ini");
  EXPECT_EQ(std::string(resources.baseDirectory.CStr()), dir_.Base());
  // An empty name undoes the separate save directory, so the settings path returns to the base
  // directory.
  SetSaveDirectory("");
  EXPECT_EQ(std::string(resources.settingsPath.CStr()), dir_.Base() + "System.ini");
}

// A folder named in Japanese stays as the host names it; the game's own names are Shift-JIS.
TEST_F(ResourceTest, PathTextKeepsTheFoldersAndConvertsTheGamesNames) {
  const std::string game = "/home/読者/ゲーム/";
  const std::string saves = "/home/読者/.local/share/qvplay/ゲーム/";
  SetBaseDirectory(game.c_str());
  SetSaveDirectory(saves.c_str());
  // "曲.ogg" and "セーブ" in Shift-JIS
  const std::string song = "\x8b\xc8.ogg";
  const std::string save = "\x83\x5a\x81\x5b\x83\x75";
  struct Case {
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {game + "Bgm\\" + song, game + "Bgm\\曲.ogg"},
      {game + "Bgm.pak", game + "Bgm.pak"},
      {saves + save, saves + "セーブ"},
      {"Wave\\" + song, "Wave\\曲.ogg"},
  };
  for (const Case& c : cases) EXPECT_EQ(PathText(QVString(c.path.c_str())), c.text) << c.text;
}

// A reset between runs forgets a save directory set apart: the next game's saves follow it.
TEST_F(ResourceTest, ResetForgetsTheDirectoriesAndReleasesTheBuffer) {
  SetSaveDirectory((dir_.Base() + "saves").c_str());
  resources.Reset();
  EXPECT_EQ(resources.loadBuffer, nullptr);
  EXPECT_FALSE(LoadResource("Graphic", "x"));
  EXPECT_EQ(resources.baseDirectory.Length(), 0);
  const std::string other = dir_.Base() + "other/";
  SetBaseDirectory(other.c_str());
  // The new base directory is taken over as save directory, which proves that the earlier "saves"
  // setting did not survive the reset.
  EXPECT_EQ(std::string(resources.saveDirectory.CStr()), other);
  EXPECT_EQ(std::string(resources.settingsPath.CStr()), other + "System.ini");
}

TEST_F(ResourceTest, LoadBaseFileReadsTheSaveDirectory) {
  qvtest::WriteFile(dir_ / "save001.dat", "in game dir");
  qvtest::WriteFile(dir_ / "saves" / "save001.dat", "in save dir");
  qvtest::WriteFile(dir_ / "Graphic.pak",
                    qvtest::PakEntry("save002.dat", 1, "never from archives"));
  EXPECT_TRUE(LoadBaseFile("save001.dat"));
  EXPECT_EQ(Loaded(), "in game dir");
  // The folder is given without a trailing slash, yet the load below must find the file inside it.
  SetSaveDirectory((dir_.Base() + "saves").c_str());
  EXPECT_TRUE(LoadBaseFile("save001.dat"));
  EXPECT_EQ(Loaded(), "in save dir");
  // This name exists only inside Graphic.pak, so finding it would mean that archives were
  // searched.
  EXPECT_FALSE(LoadBaseFile("save002.dat"));
  // The save folder lies inside the game folder here: climbing out of it stays in the game.
  EXPECT_TRUE(LoadBaseFile("..\\save001.dat"));
  EXPECT_EQ(Loaded(), "in game dir");
  EXPECT_FALSE(LoadBaseFile("..\\..\\save001.dat"));
}

TEST(ResourceLifetime, LoadsFailWithoutTheBuffer) {
  // This test does without the fixture and starts from a missing buffer, whatever ran before it.
  // Both loaders must then return false rather than write through the null pointer.
  ReleaseShared();
  EXPECT_EQ(resources.loadBuffer, nullptr);
  EXPECT_FALSE(LoadResource("Graphic", "x"));
  EXPECT_FALSE(LoadBaseFile("x"));
  SetBaseDirectory("");
  SetUpPaths();
  ASSERT_NE(resources.loadBuffer, nullptr);
  // An empty base directory becomes the current folder, written with its slash so that names can
  // be appended to it.
  EXPECT_STREQ(resources.baseDirectory.CStr(), "./");
  ReleaseShared();
  EXPECT_EQ(resources.loadBuffer, nullptr);
}

}  // namespace
}  // namespace qv
