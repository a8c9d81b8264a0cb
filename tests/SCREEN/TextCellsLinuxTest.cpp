// The text cells file beside a screenshot is written like every file of the player's: a link in
// its place is replaced and never followed, and a write cut off leaves the old file or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CLASS/SCREEN/TextCells.h"
#include "support/DyingWrite.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

TEST(TextCellsFile, NeverWrittenThroughALinkNorLeftTorn) {
  std::vector<CellRect> many;
  for (int i = 0; i < 2000; ++i) many.push_back({i, i + 1, 24, 24});
  const std::vector<CellRect> few = {{1, 2, 3, 4}};
  const struct {
    const char* what;
    bool linkToAFile, danglingLink, killed;
  } cases[] = {
      {"a link to a file", true, false, false},
      {"a link to nothing", false, true, false},
      {"killed part-way over an old file", false, false, true},
  };
  for (const auto& c : cases) {
    qvtest::TempDir dir;
    const std::string path = (dir / "shot.cells.txt").string();
    if (c.linkToAFile) {
      qvtest::WriteFile(dir / "outside", std::string("outside"));
    }
    if (c.linkToAFile || c.danglingLink) {
      std::filesystem::create_symlink(dir / "outside", path);
    }
    if (c.killed) {
      ASSERT_TRUE(WriteTextCellsFile(path, few));
      ASSERT_TRUE(qvtest::DiesWhileWriting([&] { (void)WriteTextCellsFile(path, many); }, 5000));
    } else {
      ASSERT_TRUE(WriteTextCellsFile(path, many)) << c.what;
    }
    std::vector<CellRect> back;
    ASSERT_TRUE(ReadTextCellsFile(path, back)) << c.what;
    EXPECT_EQ(back, c.killed ? few : many) << c.what;
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << c.what;
    EXPECT_EQ(std::filesystem::exists(dir / "outside"), c.linkToAFile) << c.what;
    if (c.linkToAFile) {
      EXPECT_EQ(qvtest::ReadFile(dir / "outside"), "outside") << c.what;
    }
  }
}

}  // namespace
}  // namespace qv
