// The single-instance guard: on Linux an exclusive lock on a file in the save folder, one per game;
// on Windows the named mutex "vns110".
#pragma once

#include <string>

namespace qv {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of gameDir inside saveDir and holds it while the object lives. False only when
  // another process holds it; when the lock file cannot be made the program runs unguarded.
  [[nodiscard]] bool Acquire(const std::string& saveDir, const std::string& gameDir);
  // The lock file: ".qvplay-<last part of the game directory>.lock" in saveDir (Linux).
  static std::string LockPath(const std::string& saveDir, const std::string& gameDir);

 private:
#if defined(_WIN32)
  void* mutex_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace qv
