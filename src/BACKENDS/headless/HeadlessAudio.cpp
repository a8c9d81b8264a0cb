// Virtual-time audio: buffers play back to back at 44.1 frames per virtual millisecond.
#include "BACKENDS/headless/HeadlessAudio.h"

#include "PLATFORM/Platform.h"

namespace qv {

// Plays queued stereo buffers against a clock that the caller moves, and writes what was played,
// or silence, to the WAV capture. Queue fills the deque under the mutex; PlayUntil and Finish both
// go through Drain, which captures each buffer to its end, pops it and, for PlayUntil only, raises
// the notice. Positions are absolute frames, so 10 ms is frame 441.
uint64_t HeadlessAudio::FrameAt(uint32_t ms) { return uint64_t{ms} * 441 / 10; }

bool HeadlessAudio::CaptureTo(const std::string& path) { return wav_.Create(path); }

bool HeadlessAudio::Open(std::function<void()> onBufferDone) {
  std::lock_guard lock(mutex_);
  if (open_) return false;
  open_ = true;
  onBufferDone_ = std::move(onBufferDone);
  queue_.clear();
  frontStart_ = captured_;
  played_ = 0;
  owed_ = AudioDevice::kQueuedBuffers;
  return true;
}

void HeadlessAudio::Queue(const int16_t* samples, size_t frames) {
  std::lock_guard lock(mutex_);
  if (!open_ || samples == nullptr || frames == 0) return;
  if (queue_.empty()) frontStart_ = captured_;
  queue_.emplace_back(samples, samples + frames * 2);
  if (owed_ > 0) --owed_;
  queued_.notify_all();
}

void HeadlessAudio::Reset() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  owed_ = 0;
  queued_.notify_all();
}

void HeadlessAudio::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  onBufferDone_ = nullptr;
  queue_.clear();
  owed_ = 0;
  queued_.notify_all();
}

uint64_t HeadlessAudio::FramesPlayed() {
  std::lock_guard lock(mutex_);
  return played_;
}

void HeadlessAudio::WaitForQueue(std::unique_lock<std::mutex>& lock) {
  if (owed_ == 0) return;
  // The wait releases the mutex so that Queue can get in. On a timeout the debt is dropped, so the
  // next call does not wait for it again.
  if (!queued_.wait_for(lock, waitLimit_, [this] { return owed_ == 0 || !open_; })) owed_ = 0;
}

uint32_t HeadlessAudio::NextBufferEnd() {
  std::unique_lock lock(mutex_);
  WaitForQueue(lock);
  if (queue_.empty()) return UINT32_MAX;
  const uint64_t end = frontStart_ + queue_.front().size() / 2;
  // Rounds up: an end at frame 441 gives 10 ms, one at 442 gives 11.
  const uint64_t ms = (end * 10 + 440) / 441;  // the first millisecond whose frame passes the end
  return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

void HeadlessAudio::Capture(uint64_t untilFrame) {
  if (untilFrame <= captured_) return;
  const uint64_t count = untilFrame - captured_;
  if (queue_.empty()) {
    wav_.AppendSilence(count);
  } else {
    // The front buffer must reach untilFrame; Drain sees to that by capturing to each buffer's end
    // in turn.
    wav_.Append(queue_.front().data() + (captured_ - frontStart_) * 2, count);
    played_ += count;
  }
  captured_ = untilFrame;
}

void HeadlessAudio::Drain(std::unique_lock<std::mutex>& lock, uint64_t target, bool notify) {
  while (true) {
    if (notify) WaitForQueue(lock);
    if (queue_.empty()) break;
    const uint64_t end = frontStart_ + queue_.front().size() / 2;
    if (end > target) break;
    Capture(end);
    queue_.pop_front();
    frontStart_ = end;
    if (!notify || !open_) continue;
    ++owed_;
    // Copied under the lock and called without it, because the notice may call Queue, which takes
    // the same mutex.
    const std::function<void()> done = onBufferDone_;
    lock.unlock();
    if (done) done();
    lock.lock();
  }
  Capture(target);
}

void HeadlessAudio::PlayUntil(uint32_t ms) {
  std::unique_lock lock(mutex_);
  Drain(lock, FrameAt(ms), true);
}

bool HeadlessAudio::Finish(uint32_t ms) {
  std::unique_lock lock(mutex_);
  if (!wav_.IsOpen()) return true;
  Drain(lock, FrameAt(ms), false);
  return wav_.Finish();
}

}  // namespace qv
