// SDL audio: the callback copies from the queued buffers and reports each one played whole.
#include "BACKENDS/sdl/SdlAudio.h"

#include "PLATFORM/Platform.h"

namespace qv {

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(std::function<void()> onBufferDone) {
  if (device_ != 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = AudioDevice::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // 93 ms a callback: with 500 ms of the engine's buffers queued ahead, a larger device buffer
  // delays no sound that the engine has not already delayed, and SDL's thread wakes less often.
  want.samples = 4096;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  onBufferDone_ = std::move(onBufferDone);
  ring_.Clear();
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    onBufferDone_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Queue(const int16_t* samples, size_t frames) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  ring_.Queue(samples, frames);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Reset() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  ring_.Clear();
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  onBufferDone_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  SdlAudio& audio = *static_cast<SdlAudio*>(self);
  const int finished = audio.ring_.Fill(reinterpret_cast<int16_t*>(stream),
                                        static_cast<size_t>(length) / sizeof(int16_t));
  for (int i = 0; i < finished; ++i) {
    if (audio.onBufferDone_) audio.onBufferDone_();
  }
}

}  // namespace qv
