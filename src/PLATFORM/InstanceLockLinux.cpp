// flock on the lock file; the lock ends with the process, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "PLATFORM/InstanceLock.h"

namespace qv {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) close(fd_);
}

std::string InstanceLock::LockPath(const std::string& saveDir, const std::string& gameDir) {
  std::error_code ec;
  std::filesystem::path game = std::filesystem::weakly_canonical(gameDir, ec);
  if (ec) game = gameDir;
  if (game.filename().empty()) game = game.parent_path();
  std::string name = game.filename().string();
  if (name.empty()) name = "root";
  return (std::filesystem::path(saveDir) / (".qvplay-" + name + ".lock")).string();
}

bool InstanceLock::Acquire(const std::string& saveDir, const std::string& gameDir) {
  const std::string path = LockPath(saveDir, gameDir);
  // A link planted in the save folder must not make the player create or open another file.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace qv
