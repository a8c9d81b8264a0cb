// The named mutex "vns110", created owned: a second copy finds it and ends. Windows releases it
// with the process, however the process ends.
#include <windows.h>

#include <string>

#include "PLATFORM/InstanceLock.h"

namespace qv {

InstanceLock::~InstanceLock() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

LockOutcome InstanceLock::Acquire(const std::string& saveDir, const std::string& gameDir,
                                  std::string& why) {
  (void)saveDir;
  (void)gameDir;
  if (mutex_ != nullptr) return LockOutcome::Taken;
  const HANDLE made = CreateMutexA(nullptr, TRUE, "vns110");
  if (made == nullptr) {
    // Another object of that name (not a mutex) stands in the way, or the system refuses one.
    why = "cannot make the mutex vns110 (error " + std::to_string(GetLastError()) + ")";
    return LockOutcome::CannotMake;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(made);
    return LockOutcome::HeldElsewhere;
  }
  mutex_ = made;
  return LockOutcome::Taken;
}

}  // namespace qv
