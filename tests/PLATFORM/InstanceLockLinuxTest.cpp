// The single-instance lock: one holder per game directory and save folder.
#include <gtest/gtest.h>

#include "PLATFORM/InstanceLock.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Takes real locks in a temporary directory and checks who is refused and what is left on disk.
// The save folder and the last part of the game path together name the lock file, so those two
// decide who competes with whom. Acquire also returns true when it goes on unguarded, so true
// alone does not prove exclusion.
TEST(InstanceLock, OneHolderPerGameAndFolder) {
  qvtest::TempDir dir;
  const std::string save = dir.Path().string();
  const std::string game = (dir / "Game").string();
  EXPECT_EQ(InstanceLock::LockPath(save, game + "/"), save + "/.qvplay-Game.lock");
  {
    InstanceLock first;
    ASSERT_TRUE(first.Acquire(save, game));
    InstanceLock second;
    EXPECT_FALSE(second.Acquire(save, game));
    // The trailing slash leads to the same lock path, so this is the same game.
    EXPECT_FALSE(second.Acquire(save, game + "/"));
    InstanceLock other;
    EXPECT_TRUE(other.Acquire(save, (dir / "Other").string()));
  }
  InstanceLock again;  // the first holder has gone
  EXPECT_TRUE(again.Acquire(save, game));
}

TEST(InstanceLock, RunsUnguardedWhenNoLockFileCanBeMade) {
  qvtest::TempDir dir;
  InstanceLock lock;
  EXPECT_TRUE(lock.Acquire((dir / "missing").string(), (dir / "Game").string()));
}

TEST(InstanceLock, LinkInPlaceOfTheLockFileIsNotFollowed) {
  qvtest::TempDir dir;
  const std::string save = dir.Path().string();
  const std::string game = (dir / "Game").string();
  // The link dangles: victim does not exist yet, so finding it afterwards would mean the link was
  // followed.
  std::filesystem::create_symlink(dir / "victim", InstanceLock::LockPath(save, game));
  InstanceLock lock;
  EXPECT_TRUE(lock.Acquire(save, game)) << "unguarded, as when no lock file can be made";
  EXPECT_FALSE(std::filesystem::exists(dir / "victim")) << "the link's target was created";
}

}  // namespace
}  // namespace qv
