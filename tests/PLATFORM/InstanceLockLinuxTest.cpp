// The single-instance lock: one holder per game directory and save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "PLATFORM/InstanceLock.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Runs InstanceLock::Acquire against real files in a temporary directory, checking both the
// outcome and what is left on disk. Locks live as long as their objects, so the first test uses an
// inner scope to end one holder and then takes the lock again. Where only the outcome matters, the
// calls go through Take, which drops the reason text; the refusal test calls Acquire itself to
// read it.
LockOutcome Take(InstanceLock& lock, const std::string& save, const std::string& game) {
  std::string why;
  return lock.Acquire(save, game, why);
}

TEST(InstanceLock, OneHolderPerGameAndFolder) {
  qvtest::TempDir dir;
  const std::string save = dir.Path().string();
  const std::string game = (dir / "Game").string();
  // The name comes from the game path's last part with a trailing slash dropped, so "Game" and
  // "Game/" contend for one lock.
  EXPECT_EQ(InstanceLock::LockPath(save, game + "/"), save + "/.qvplay-Game.lock");
  {
    InstanceLock first;
    ASSERT_EQ(Take(first, save, game), LockOutcome::Taken);
    InstanceLock second;
    EXPECT_EQ(Take(second, save, game), LockOutcome::HeldElsewhere);
    EXPECT_EQ(Take(second, save, game + "/"), LockOutcome::HeldElsewhere);
    // Another game in the same save folder has a lock file of its own, so it is taken while first
    // still holds.
    InstanceLock other;
    EXPECT_EQ(Take(other, save, (dir / "Other").string()), LockOutcome::Taken);
  }
  InstanceLock again;  // the first holder has gone
  EXPECT_EQ(Take(again, save, game), LockOutcome::Taken);
}

// Without a lock no copy can tell that another one plays the game: none may play.
TEST(InstanceLock, ALockFileThatCannotBeMadeIsToldNotSkipped) {
  qvtest::TempDir dir;
  const std::string save = dir.Path().string();
  const std::string game = (dir / "Game").string();
  const std::string lockPath = InstanceLock::LockPath(save, game);
  const struct {
    const char* what;
    std::string saveDir;
    std::function<void()> plant;
    const char* reason;
    const char* victim;  // what the link's target holds afterwards, null when it is absent
  } cases[] = {
      {"missing folder", (dir / "missing").string(), [] {}, "No such file", nullptr},
      {"link to a file that is not there", save,
       [&] { std::filesystem::create_symlink(dir / "victim", lockPath); }, "it is a link", nullptr},
      {"link to a file that is there", save,
       [&] { qvtest::WriteFile(dir / "victim", std::string("kept")); }, "it is a link", "kept"},
  };
  // The cases share one directory and their order matters: the second leaves its link at lockPath,
  // and the third only gives that link an existing target.
  for (const auto& c : cases) {
    c.plant();
    InstanceLock lock;
    std::string why;
    EXPECT_EQ(lock.Acquire(c.saveDir, game, why), LockOutcome::CannotMake) << c.what;
    EXPECT_NE(why.find(InstanceLock::LockPath(c.saveDir, game)), std::string::npos) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    // Opening through the dangling link would have created the victim file, so its absence shows
    // that the link was not followed.
    if (c.victim == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(dir / "victim")) << c.what;
    } else {
      EXPECT_EQ(qvtest::ReadFile(dir / "victim"), c.victim) << c.what;
    }
  }
}

}  // namespace
}  // namespace qv
