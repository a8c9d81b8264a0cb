// TestHost: the audio device plays a buffer only when the test says so.
#include "support/TestHost.h"

#include <chrono>
#include <string>
#include <utility>

namespace qvtest {

// OpenAudio keeps the engine's notice; FinishBuffer counts a buffer as played and calls it, then
// waits until QueueAudio reports a new one. mutex_ guards the audio state, as the engine may call
// from another thread.
TestHost::TestHost() {
  qv::HeadlessOptions options;
  options.desktopWidth = 1280;
  options.desktopHeight = 1024;
  std::string error;
  (void)Open(std::move(options), error);  // with no file to create it cannot fail
  qv::SetHost(this);
}

TestHost::~TestHost() { qv::SetHost(nullptr); }

bool TestHost::OpenAudio(std::function<void()> onBufferDone) {
  if (!audioAvailable) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  notice_ = std::move(onBufferDone);
  deviceCalls_.push_back("open");
  return true;
}

void TestHost::QueueAudio(const int16_t* samples, size_t frames) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Two samples per frame: 100 frames add 200 values.
    if (keepSamples) queued_.insert(queued_.end(), samples, samples + 2 * frames);
    ++buffers_;
  }
  queuedChanged_.notify_all();
}

void TestHost::ResetAudio() {
  // Only the call is recorded; samples and counters stay, so AudioFramesPlayed does not fall back.
  const std::lock_guard<std::mutex> lock(mutex_);
  deviceCalls_.push_back("reset");
}

void TestHost::CloseAudio() {
  const std::lock_guard<std::mutex> lock(mutex_);
  notice_ = nullptr;
  deviceCalls_.push_back("close");
}

uint64_t TestHost::AudioFramesPlayed() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Moves in whole buffers: after 3 finished ones it is 3 * kBufferFrames.
  return played_ * qv::AudioDevice::kBufferFrames;
}

bool TestHost::FinishBuffer() {
  std::function<void()> notice = Notice();
  if (!notice) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  // Read before the notice, so a buffer queued during that call already ends the wait.
  const size_t before = buffers_;
  ++played_;
  // The notice may call QueueAudio on this thread, which locks mutex_ itself; holding it here
  // would deadlock.
  lock.unlock();
  notice();
  lock.lock();
  return queuedChanged_.wait_for(lock, std::chrono::seconds(5), [&] { return buffers_ > before; });
}

std::vector<int16_t> TestHost::Queued() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return queued_;
}

size_t TestHost::QueuedBuffers() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return buffers_;
}

std::vector<std::string> TestHost::DeviceCalls() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return deviceCalls_;
}

std::function<void()> TestHost::Notice() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return notice_;
}

}  // namespace qvtest
