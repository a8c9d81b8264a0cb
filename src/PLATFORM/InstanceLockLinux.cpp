// flock on the lock file; the lock ends with the process, however it ends.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

LockOutcome InstanceLock::Acquire(const std::string& saveDir, const std::string& gameDir,
                                  std::string& why) {
  const std::string path = LockPath(saveDir, gameDir);
  const auto cannot = [&](int reason) {
    why = "cannot make the lock file " + path + " (" +
          (reason == ELOOP ? "it is a link, which is not followed" : std::strerror(reason)) + ")";
    return LockOutcome::CannotMake;
  };
  // A link planted in the save folder must not make the player create or open another file.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return cannot(errno);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    close(fd);
    return reason == EWOULDBLOCK ? LockOutcome::HeldElsewhere : cannot(reason);
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  return LockOutcome::Taken;
}

}  // namespace qv
