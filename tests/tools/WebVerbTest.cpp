// qvtool web: the site holds the player's files, the page titled as the game's window and the
// game as archives (copied or packed from folders); a game that fails its check, a folder that is
// not the player's and a site folder in use are refused before anything is written.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DemoGame.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each name also serves as that file's content in SetUp, so a copy in the site can be checked
// against its own name. The page index.html is not listed because its title changes on the way and
// it needs a check of its own.
const char* const kPlayerFiles[] = {
    "page.js",     "saves.js",         "sw.js",    "qvplay.js",
    "qvplay.wasm", "qvplay.worker.js", "ipag.ttf", "ipa-font-licence.txt"};
// The order counts: game.json is compared as text with the names in this sequence. Each name must
// end in a four-character extension, which the packing test cuts off to get the folder's name.
const char* const kArchives[] = {"Script.pak", "System.pak", "Graphic.pak", "Bgm.pak", "Wave.pak"};

class WebVerb : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qvtest::CopyDemoGame(game_)) << "the demo game is not built";
    for (const char* file : kPlayerFiles) qvtest::WriteFile(player_ / file, std::string(file));
    // The title here differs from the demo game's, so the first test can tell a replaced title
    // from a copied one.
    qvtest::WriteFile(player_ / "index.html", "<html><title>qvplay</title><body></body></html>");
  }

  qvtest::ProcessResult Web(const fs::path& game, const fs::path& site) {
    return qvtest::RunProcess(QVTOOL_PATH, {"web", qvtest::Utf8(game), "-o", qvtest::Utf8(site),
                                            "--player", qvtest::Utf8(player_)});
  }

  std::string List(const fs::path& archive) {
    return qvtest::RunProcess(QVTOOL_PATH, {"pak", "list", qvtest::Utf8(archive)}).out;
  }

  // Must stay above the two paths below: members are initialised in the order of their
  // declaration, and both paths are built from this folder.
  qvtest::TempDir dir_;
  const fs::path game_ = dir_ / "demo";
  const fs::path player_ = dir_ / "player";
};

TEST_F(WebVerb, WritesThePlayerThePageAndTheGamesArchives) {
  const fs::path site = dir_ / "site";
  const qvtest::ProcessResult r = Web(game_, site);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* file : kPlayerFiles) {
    EXPECT_EQ(qvtest::ReadFile(site / file), file) << file;
  }
  EXPECT_EQ(qvtest::ReadFile(site / "index.html"),
            "<html><title>ルメノテスト</title><body></body></html>");
  std::string listed;
  for (const char* archive : kArchives) {
    EXPECT_EQ(qvtest::ReadFile(site / "game" / archive), qvtest::ReadFile(game_ / archive))
        << archive;
    // The separator goes before every name but the first, giving "Script.pak", "System.pak" and so
    // on with no trailing comma.
    listed += std::string(listed.empty() ? "" : ", ") + "\"" + archive + "\"";
  }
  EXPECT_EQ(qvtest::ReadFile(site / "game/game.json"), "{\"files\": [" + listed + "]}\n");
}

// Folders, in any letter case, become archives of the names the page fetches.
TEST_F(WebVerb, PacksTheGamesFoldersIntoArchives) {
  const fs::path loose = dir_ / "loose";
  for (const char* archive : kArchives) {
    // "Script.pak" has 10 characters, so the first 6 are kept, and the next line turns "Script"
    // into "script".
    std::string folder(archive, std::string(archive).size() - 4);
    for (char& c : folder) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const qvtest::ProcessResult x = qvtest::RunProcess(
        QVTOOL_PATH,
        {"pak", "extract", qvtest::Utf8(game_ / archive), "-o", qvtest::Utf8(loose / folder)});
    ASSERT_EQ(x.exitCode, 0) << x.err;
  }
  // What make keeps beside the folders of its build stays out of the site.
  for (const char* kept :
       {".stage/Script/0001.vns", ".stage/lint.txt", ".scripts", ".checked", "sources.map"}) {
    qvtest::WriteFile(loose / kept, std::string(kept));
  }
  const fs::path site = dir_ / "site";
  const qvtest::ProcessResult r = Web(loose, site);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* archive : kArchives) {
    // Compares what pak list prints, not the bytes as the test above does, so a repacked archive
    // may differ from the original in anything the listing does not show.
    EXPECT_EQ(List(site / "game" / archive), List(game_ / archive)) << archive;
  }
  // The walk is recursive and visits folders as well as files, so a copied .stage folder would
  // fail by its own name, even inside game.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(site)) {
    const std::string name = qvtest::Utf8(e.path().filename());
    EXPECT_TRUE(name[0] != '.' && name != "sources.map") << qvtest::Utf8(e.path());
  }
}

TEST_F(WebVerb, RefusesBeforeWritingAnything) {
  const fs::path notAGame = dir_ / "empty";
  fs::create_directories(notAGame);
  const fs::path used = dir_ / "used";
  qvtest::WriteFile(used / "keep.txt", "mine");
  const fs::path noPlayer = dir_ / "elsewhere";
  fs::create_directories(noPlayer);
  // Holds the whole command line, as the last two cases leave options out and so cannot go through
  // Web.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  const std::string site = qvtest::Utf8(dir_ / "site");
  const std::string player = qvtest::Utf8(player_);
  // Exit code 1 goes with a folder that is refused, 2 with an incomplete command line.
  const Case cases[] = {
      {{"web", qvtest::Utf8(notAGame), "-o", site, "--player", player},
       1,
       "the game has the problems above"},
      {{"web", qvtest::Utf8(game_), "-o", site, "--player", qvtest::Utf8(noPlayer)},
       1,
       "is not the web player's folder (no index.html)"},
      {{"web", qvtest::Utf8(game_), "-o", qvtest::Utf8(used), "--player", player},
       1,
       "is not empty"},
      {{"web", qvtest::Utf8(game_), "--player", player}, 2, "-o SITE_DIR is missing"},
      {{"web", qvtest::Utf8(game_), "-o"}, 2, "-o needs a folder"},
  };
  for (const Case& c : cases) {
    const qvtest::ProcessResult r = qvtest::RunProcess(QVTOOL_PATH, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Checked after each case, so a site left behind is reported at the case that made it. The
    // case that writes to the used folder is covered by the keep.txt check after the loop.
    EXPECT_FALSE(fs::exists(dir_ / "site")) << c.says;
  }
  EXPECT_EQ(qvtest::ReadFile(used / "keep.txt"), "mine");
}

}  // namespace
