// The host's own file calls under the engine: new private folders made from a template.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Each call makes a folder of its own beside the others, in a parent named in Japanese; a
// template without its six X fails with EINVAL and makes nothing.
TEST(HostFileSystem, MakeUniqueFolderMakesANewFolderForEachCall) {
  qvtest::TempDir dir;
  fs::create_directories(dir / "セーブ");
  const std::string stem = qvtest::Utf8(dir / "セーブ/.game-");
  std::set<std::string> made;
  for (int i = 0; i < 3; ++i) {
    std::string name = stem + "XXXXXX";
    ASSERT_TRUE(MakeUniqueFolder(name)) << name;
    EXPECT_EQ(name.size(), stem.size() + 6);
    EXPECT_EQ(name.compare(0, stem.size(), stem), 0) << name;
    EXPECT_NE(name.substr(stem.size()), "XXXXXX");
    EXPECT_TRUE(fs::is_directory(qvtest::Utf8Path(name))) << name;
    EXPECT_TRUE(fs::is_empty(qvtest::Utf8Path(name))) << name;
    made.insert(name);
  }
  EXPECT_EQ(made.size(), 3u);

  for (const char* tail : {"", "XXXXX", "XXXXXXy"}) {
    std::string name = stem + tail;
    errno = 0;
    EXPECT_FALSE(MakeUniqueFolder(name)) << tail;
    EXPECT_EQ(errno, EINVAL) << tail;
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "セーブ")) ++entries;
  EXPECT_EQ(entries, 3u);
}

}  // namespace
}  // namespace qv
