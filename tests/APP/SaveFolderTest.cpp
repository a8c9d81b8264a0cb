// The default data folder of a game: one per game even when two games' folders share a name, an
// existing folder kept by its game, and a moved game finding its saves again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "APP/GameIdentity.h"
#include "APP/SaveFolder.h"
#include "APP/UserPlaces.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs PrepareSaveFolder on real folders inside a temporary directory and checks which save folder
// a game gets. SetUp points the user data root into that directory; a test then writes games with
// Game, asks for their folders with Prepare, and expects either the game's plain folder name or
// that name with a mark made from its path. The record kept in a folder tells which game path owns
// it, so the results depend on the order in which the games are prepared.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = Utf8(dir_ / "data");
    // Both variables are set, so the root lands in the temporary directory whether the XDG or the
    // Windows one is consulted.
    qvtest::SetEnvironment("XDG_DATA_HOME", data.c_str());
    qvtest::SetEnvironment("APPDATA", data.c_str());
    std::string error;
    ASSERT_TRUE(UserDataRoot(root_, error)) << error;
  }

  // A game folder whose one script holds text.
  fs::path Game(const std::string& where, const std::string& script = "\r\n") const {
    const fs::path game = dir_ / where;
    qvtest::WriteFile(game / "Script/0000.vns", script);
    return game;
  }
  // The empty first argument asks for the default folder; a path there would name the folder
  // outright.
  SaveFolder Prepare(const fs::path& game) const {
    SaveFolder folder;
    std::string error;
    EXPECT_TRUE(PrepareSaveFolder("", Utf8(game), folder, error)) << error;
    return folder;
  }
  fs::path Root() const { return Utf8Path(root_); }
  // The game must exist before this is called, because canonical throws for a missing path.
  fs::path Marked(const std::string& name, const fs::path& game) const {
    return Root() / (name + "-" + PathMark(Utf8(fs::canonical(game))));
  }
  std::string RecordedPath(const fs::path& folder) const {
    GameIdentity record;
    return ReadGameRecord(Utf8(folder), record) ? record.path : "<none>";
  }

  qvtest::TempDir dir_;
  std::string root_;
};

TEST_F(SaveFolderTest, GamesOfOneFolderNameEachKeepTheirOwnFolder) {
  const fs::path a = Game("A/game");
  const fs::path b = Game("B/game");
  const fs::path cd = Game("C/CD1", "other\r\n");
  struct Case {
    fs::path game;
    fs::path folder;
  };
  // The order decides the names: a takes the plain "game", b then finds it owned and gets the
  // marked name, and "C/CD1" gives "CD1" because just the last part of the path counts.
  const Case cases[] = {{a, Root() / "game"}, {b, Marked("game", b)}, {cd, Root() / "CD1"}};
  for (const Case& c : cases) {
    const SaveFolder first = Prepare(c.game);
    EXPECT_EQ(Utf8Path(first.path), c.folder) << c.game;
    EXPECT_TRUE(first.made) << c.game;
    EXPECT_EQ(RecordedPath(c.folder), Utf8(fs::canonical(c.game)));
  }
  for (const Case& c : cases) {
    const SaveFolder again = Prepare(c.game);
    EXPECT_EQ(Utf8Path(again.path), c.folder) << c.game << ": the same folder every time";
    EXPECT_FALSE(again.made);
  }
  EXPECT_NE(Marked("game", a), Marked("game", b));
}

TEST_F(SaveFolderTest, AFolderWithoutARecordStaysWithTheFirstGameThatClaimsIt) {
  // Written before a game is prepared, so the folder holds a save but no record of an owner.
  qvtest::WriteFile(Root() / "game/save001.dat", "slot of the old run");
  const fs::path a = Game("A/game");
  const fs::path b = Game("B/game");
  const SaveFolder claimed = Prepare(a);
  EXPECT_EQ(Utf8Path(claimed.path), Root() / "game");
  EXPECT_FALSE(claimed.made) << "it was there already";
  EXPECT_EQ(RecordedPath(Root() / "game"), Utf8(fs::canonical(a)));
  EXPECT_EQ(qvtest::ReadFile(Root() / "game/save001.dat"), "slot of the old run");
  EXPECT_EQ(Utf8Path(Prepare(b).path), Marked("game", b));
  EXPECT_EQ(Utf8Path(Prepare(a).path), Root() / "game");
}

TEST_F(SaveFolderTest, AMovedGameKeepsItsFolderOnlyWhenItsScriptsAreTheRecordedOnes) {
  struct Case {
    const char* name;
    std::string scriptAfterMove;
    bool keeps;
  };
  const Case cases[] = {{"same scripts", "\r\n", true}, {"other scripts", "changed\r\n", false}};
  for (const Case& c : cases) {
    // The cases share one temporary directory; a record left by the first would decide the second.
    fs::remove_all(dir_ / "old");
    fs::remove_all(dir_ / "new");
    fs::remove_all(Root());
    const fs::path old = Game("old/game");
    (void)Prepare(old);
    // rename does not create the parent of its target.
    fs::create_directories(dir_ / "new");
    fs::rename(old, dir_ / "new/game");
    // Writes the script again at the new place: "\r\n" repeats the recorded text, "changed\r\n"
    // makes it a different game.
    const fs::path moved = Game("new/game", c.scriptAfterMove);
    const SaveFolder folder = Prepare(moved);
    if (c.keeps) {
      EXPECT_EQ(Utf8Path(folder.path), Root() / "game") << c.name;
      EXPECT_FALSE(folder.made) << c.name;
      EXPECT_EQ(RecordedPath(Root() / "game"), Utf8(fs::canonical(moved))) << c.name;
    } else {
      EXPECT_EQ(Utf8Path(folder.path), Marked("game", moved)) << c.name;
      EXPECT_TRUE(folder.made) << c.name << ": a new folder, which the player names";
    }
  }
}

TEST_F(SaveFolderTest, ACopyOfAGameThatIsStillInItsPlaceGetsAFolderOfItsOwn) {
  const fs::path a = Game("A/game");
  const fs::path copy = Game("copy/game");
  // The original is prepared first and still exists, so equal scripts must not hand its folder to
  // the copy.
  EXPECT_EQ(Utf8Path(Prepare(a).path), Root() / "game");
  EXPECT_EQ(Utf8Path(Prepare(copy).path), Marked("game", copy)) << "same scripts, other place";
  EXPECT_EQ(RecordedPath(Root() / "game"), Utf8(fs::canonical(a)));
}

TEST_F(SaveFolderTest, ANamedFolderIsUsedAsItIsWithoutARecord) {
  const fs::path named = dir_ / "named";
  SaveFolder folder;
  std::string error;
  ASSERT_TRUE(PrepareSaveFolder(Utf8(named), Utf8(Game("A/game")), folder, error)) << error;
  EXPECT_EQ(Utf8Path(folder.path), named);
  EXPECT_FALSE(fs::exists(named / kGameRecordName));
  // With a folder named, even the root of the default folders is not created.
  EXPECT_FALSE(fs::exists(Root()));
}

}  // namespace
}  // namespace qv
