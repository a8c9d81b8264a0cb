// The headless audio device: plays queued buffers in virtual time and captures what it plays.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "BACKENDS/headless/WavFile.h"

namespace qv {

// Frames are counted from virtual time 0; the capture is silent wherever nothing plays, so its
// frame n is what the device gave out at n / 44.1 ms. Before playing past a buffer's end the
// device waits until the streaming thread has answered every completion notice (and filled the
// queue after opening), so the capture does not depend on how the threads were scheduled.
class HeadlessAudio {
 public:
  // How long, in real time, the device waits for the streaming thread before it gives up on a
  // buffer and plays silence.
  void SetWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }
  // Capture into a WAV file; false when it cannot be created.
  [[nodiscard]] bool CaptureTo(const std::string& path);

  // The seam's audio calls; Queue may come from any thread.
  [[nodiscard]] bool Open(std::function<void()> onBufferDone);
  void Queue(const int16_t* samples, size_t frames);
  void Reset();
  void Close();
  uint64_t FramesPlayed();

  // Plays up to the frame of virtual time ms; calls the notices from this (the clock's) thread.
  void PlayUntil(uint32_t ms);
  // The virtual time at which the buffer now playing ends; UINT32_MAX when none plays.
  uint32_t NextBufferEnd();
  // Captures up to ms and closes the capture; false when writing it failed.
  [[nodiscard]] bool Finish(uint32_t ms);

 private:
  static uint64_t FrameAt(uint32_t ms);
  // Waits (up to a generous real-time limit) until nothing is owed by the streaming thread.
  void WaitForQueue(std::unique_lock<std::mutex>& lock);
  // Gives out everything up to the frame, buffer by buffer; with notify, each buffer played
  // whole raises the completion notice and is waited for.
  void Drain(std::unique_lock<std::mutex>& lock, uint64_t target, bool notify);
  void Capture(uint64_t untilFrame);

  std::mutex mutex_;
  std::condition_variable queued_;
  std::function<void()> onBufferDone_;
  bool open_ = false;
  std::deque<std::vector<int16_t>> queue_;  // interleaved stereo
  uint64_t frontStart_ = 0;                 // frame at which the front buffer began
  uint64_t captured_ = 0;                   // frames given out so far
  uint64_t played_ = 0;                     // frames of buffers given out since opening
  int owed_ = 0;                            // buffers the streaming thread still has to queue
  std::chrono::milliseconds waitLimit_{5000};
  WavFile wav_;
};

}  // namespace qv
