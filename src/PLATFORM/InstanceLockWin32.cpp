// The named mutex "vns110", created owned: a second copy finds it and ends. Windows releases it
// with the process, however the process ends.
#include <windows.h>

#include "PLATFORM/InstanceLock.h"

namespace qv {

InstanceLock::~InstanceLock() {
  if (mutex_ == nullptr) return;
  ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

bool InstanceLock::Acquire(const std::string& saveDir, const std::string& gameDir) {
  (void)saveDir;
  (void)gameDir;
  if (mutex_ != nullptr) return true;
  const HANDLE made = CreateMutexA(nullptr, TRUE, "vns110");
  if (made == nullptr) return true;  // no guard to be had: the program runs unguarded
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(made);
    return false;
  }
  mutex_ = made;
  return true;
}

}  // namespace qv
