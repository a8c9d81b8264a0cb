// WakeCount: a counting semaphore over a mutex and a condition variable. libstdc++ 12's
// std::counting_semaphore can lose a release where the host has no futex (Windows), which left
// a thread asleep for good; this one wakes the same way on every host.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qv {

class WakeCount {
 public:
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ++count_;
    }
    changed_.notify_one();
  }
  void Acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }
  // Takes every pending release; none of them wakes a later Acquire.
  void Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    count_ = 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t count_ = 0;
};

}  // namespace qv
