// FakeHost: the audio device plays a buffer only when the test says so.
#include "FakeHost.h"

#include <chrono>

namespace qvtest {

// While it lives, this object is the host that the sound code talks to. Opening audio stores the
// device's buffer-done callback, and FinishBuffer calls it to play one buffer, then waits for the
// next to be queued. The counters, samples and call list are guarded by mutex_, since buffers may
// be queued from another thread.
FakeHost::FakeHost() { qv::SetHost(this); }

FakeHost::~FakeHost() { qv::SetHost(nullptr); }

bool FakeHost::OpenAudio(std::function<void()> onBufferDone) {
  if (!audioAvailable) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  notice_ = std::move(onBufferDone);
  deviceCalls_.push_back("open");
  return true;
}

void FakeHost::QueueAudio(const int16_t* samples, size_t frames) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Stereo frames hold two samples. Buffers are counted even when their samples are not kept.
    if (keepSamples) queued_.insert(queued_.end(), samples, samples + 2 * frames);
    ++buffers_;
  }
  queuedChanged_.notify_all();
}

void FakeHost::ResetAudio() {
  const std::lock_guard<std::mutex> lock(mutex_);
  deviceCalls_.push_back("reset");
}

void FakeHost::CloseAudio() {
  const std::lock_guard<std::mutex> lock(mutex_);
  notice_ = nullptr;
  deviceCalls_.push_back("close");
}

uint64_t FakeHost::AudioFramesPlayed() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return played_ * qv::AudioDevice::kBufferFrames;
}

bool FakeHost::FinishBuffer() {
  // A copy is called without the lock held, because QueueAudio takes the same mutex and would
  // deadlock if the callback led to it.
  std::function<void()> notice = Notice();
  if (!notice) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  // Read before the callback, so a buffer queued during it already satisfies the wait.
  const size_t before = buffers_;
  ++played_;
  lock.unlock();
  notice();
  lock.lock();
  // False after five seconds without a new buffer, so a stuck player fails the test instead of
  // hanging it.
  return queuedChanged_.wait_for(lock, std::chrono::seconds(5), [&] { return buffers_ > before; });
}

std::vector<int16_t> FakeHost::Queued() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return queued_;
}

size_t FakeHost::QueuedBuffers() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return buffers_;
}

std::vector<std::string> FakeHost::DeviceCalls() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return deviceCalls_;
}

std::function<void()> FakeHost::Notice() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return notice_;
}

}  // namespace qvtest
