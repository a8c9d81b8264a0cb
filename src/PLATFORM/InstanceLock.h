// The single-instance guard: on Linux an exclusive lock on a file in the save folder, one per game;
// on Windows the named mutex "vns110".
#pragma once

#include <string>

namespace qv {

// What Acquire found: the lock is this process's now, another process holds it, or it cannot be
// made at all (then no process can tell whether another plays the game, and none may play).
enum class LockOutcome { Taken, HeldElsewhere, CannotMake };

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of gameDir inside saveDir and holds it while the object lives. When it cannot
  // be made, why tells the reason (the lock file's path and the system's word).
  [[nodiscard]] LockOutcome Acquire(const std::string& saveDir, const std::string& gameDir,
                                    std::string& why);
  // The lock file: ".qvplay-<last part of the game directory>.lock" in saveDir (Linux).
  static std::string LockPath(const std::string& saveDir, const std::string& gameDir);
  // Whether the lock lives in the save folder, so that it can be taken only once that folder
  // exists (Linux); Windows' mutex needs none and is taken before anything is written.
#if defined(_WIN32)
  static constexpr bool kNeedsSaveFolder = false;
#else
  static constexpr bool kNeedsSaveFolder = true;
#endif

 private:
#if defined(_WIN32)
  void* mutex_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace qv
