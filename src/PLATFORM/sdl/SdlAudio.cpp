// SDL audio: the callback copies from the queued buffers and reports each one played whole.
#include "PLATFORM/sdl/SdlAudio.h"

#include <algorithm>
#include <cstring>

#include "PLATFORM/Platform.h"

namespace qv {

// Plays queued 16-bit stereo buffers in order through an SDL device. Queue copies samples into a
// ring of slots, and SDL's audio thread takes them out through Callback and Fill, which writes
// silence once the ring is empty. Both threads use the slots and their indexes, so Queue and Reset
// change them under the device lock, which SDL also holds around the callback. Queue and Reset
// have no effect until Open has succeeded.
SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::Open(std::function<void()> onBufferDone) {
  if (device_ != 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = AudioDevice::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // All shared state is set before the device exists, while no callback can run, so no lock is
  // needed.
  onBufferDone_ = std::move(onBufferDone);
  head_ = count_ = offset_ = 0;
  framesPlayed_ = 0;
  for (std::vector<int16_t>& slot : slots_) slot.reserve(AudioDevice::kBufferFrames * 2);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    onBufferDone_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens a device paused; the callback starts running from here.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::Queue(const int16_t* samples, size_t frames) {
  if (device_ == 0 || samples == nullptr || frames == 0) return;
  SDL_LockAudioDevice(device_);
  if (count_ == slots_.size()) {
    // The ring is full. Rotating puts the playing slot first, so a slot added at the end follows
    // the last one queued: with 4 slots and head_ 2, the order 2, 3, 0, 1 becomes 0 to 3 and the
    // new samples go to index 4.
    std::rotate(slots_.begin(), slots_.begin() + static_cast<ptrdiff_t>(head_), slots_.end());
    head_ = 0;
    slots_.emplace_back();
  }
  slots_[(head_ + count_) % slots_.size()].assign(samples, samples + frames * 2);
  ++count_;
  SDL_UnlockAudioDevice(device_);
}

// Drops what is queued without raising a notice for it. head_ may stay, since the ring can start
// at any slot.
void SdlAudio::Reset() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  count_ = 0;
  offset_ = 0;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Close() {
  if (device_ == 0) return;
  // SDL ends the audio thread here, so the notice function can be cleared afterwards.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  onBufferDone_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int length) {
  static_cast<SdlAudio*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                     static_cast<size_t>(length) / sizeof(int16_t));
}

void SdlAudio::Fill(int16_t* out, size_t samples) {
  int finished = 0;
  while (samples > 0) {
    if (count_ == 0) {
      std::memset(out, 0, samples * sizeof(int16_t));
      break;
    }
    const std::vector<int16_t>& slot = slots_[head_];
    const size_t n = std::min(slot.size() - offset_, samples);
    std::memcpy(out, slot.data() + offset_, n * sizeof(int16_t));
    out += n;
    samples -= n;
    offset_ += n;
    if (offset_ == slot.size()) {
      // Two samples, left and right, make one frame.
      framesPlayed_ += slot.size() / 2;
      head_ = (head_ + 1) % slots_.size();
      --count_;
      offset_ = 0;
      ++finished;
    }
  }
  // Raised after the copying, so a notice that queues or resets cannot change the slots in the
  // middle of the loop.
  for (int i = 0; i < finished; ++i) {
    if (onBufferDone_) onBufferDone_();
  }
}

}  // namespace qv
