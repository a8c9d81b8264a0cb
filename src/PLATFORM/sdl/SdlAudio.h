// The audio device over SDL: a ring of queued buffers that SDL's audio thread plays in order.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace qv {

class SdlAudio {
 public:
  ~SdlAudio();
  // Opens the default device at 44100 Hz, 16-bit stereo (SDL converts when the hardware differs).
  [[nodiscard]] bool Open(std::function<void()> onBufferDone);
  // Copies the samples into a free slot; only here does the ring grow, never in the callback.
  void Queue(const int16_t* samples, size_t frames);
  void Reset();
  void Close();
  uint64_t FramesPlayed() const { return framesPlayed_; }

 private:
  // Runs on SDL's audio thread with the device locked; raises the notice for each buffer that
  // was played whole. It allocates nothing.
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(int16_t* out, size_t samples);

  SDL_AudioDeviceID device_ = 0;
  std::function<void()> onBufferDone_;
  std::vector<std::vector<int16_t>> slots_ = std::vector<std::vector<int16_t>>(4);
  size_t head_ = 0;    // slot playing now
  size_t count_ = 0;   // slots queued
  size_t offset_ = 0;  // samples of the head slot already played
  std::atomic<uint64_t> framesPlayed_{0};
};

}  // namespace qv
