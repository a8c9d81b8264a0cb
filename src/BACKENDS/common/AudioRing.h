// The queue of sound buffers that an audio device's callback plays in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv {

// The caller serialises Queue, Fill and Clear (the device lock); FramesPlayed may be read from
// any thread.
class AudioRing {
 public:
  // Copies interleaved stereo samples into a free slot; only here does the ring grow.
  void Queue(const int16_t* samples, size_t frames);
  // Writes count samples from the queued buffers, silence where they run out; returns how many
  // buffers were played whole. Allocates nothing.
  int Fill(int16_t* out, size_t count);
  // Drops every queued buffer.
  void Clear();
  // Frames of the buffers played whole.
  uint64_t FramesPlayed() const { return framesPlayed_; }

 private:
  std::vector<std::vector<int16_t>> slots_ = std::vector<std::vector<int16_t>>(4);
  size_t head_ = 0;    // slot playing now
  size_t count_ = 0;   // slots queued
  size_t offset_ = 0;  // samples of the head slot already played
  std::atomic<uint64_t> framesPlayed_{0};
};

}  // namespace qv
