// The audio device over SDL: SDL's audio thread plays the ring of queued buffers.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "BACKENDS/common/AudioRing.h"

namespace qv {

class SdlAudio {
 public:
  ~SdlAudio();
  // Opens the default device at 44100 Hz, 16-bit stereo (SDL converts when the hardware differs).
  [[nodiscard]] bool Open(std::function<void()> onBufferDone);
  void Queue(const int16_t* samples, size_t frames);
  void Reset();
  void Close();
  uint64_t FramesPlayed() const { return ring_.FramesPlayed(); }

 private:
  // Runs on SDL's audio thread with the device locked; raises the notice for each buffer that
  // was played whole.
  static void Callback(void* self, Uint8* stream, int length);

  SDL_AudioDeviceID device_ = 0;
  std::function<void()> onBufferDone_;
  AudioRing ring_;
};

}  // namespace qv
