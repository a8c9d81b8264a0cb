// WaveOut: the wave output device at 44.1 kHz, 16-bit stereo, fed buffer by buffer; the device's
// callback posts each completion to a notice thread of its own, which tells the engine.
#pragma once

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class WaveOut {
 public:
  WaveOut() = default;
  ~WaveOut();
  WaveOut(const WaveOut&) = delete;
  WaveOut& operator=(const WaveOut&) = delete;

  // False when there is no device that plays 44.1 kHz stereo 16-bit.
  [[nodiscard]] bool Open(std::function<void()> onBufferDone);
  // Copies the samples into a free header and queues it; dropped when all headers are queued.
  void Queue(const int16_t* samples, size_t frames);
  // Stops playing and takes every buffer back without notices (waveOutReset).
  void Reset();
  void Close();
  uint64_t FramesPlayed() const { return framesPlayed_; }

 private:
  static constexpr size_t kHeaders = 4;  // two queued, with room for a refill racing a notice
  static void CALLBACK Callback(HWAVEOUT device, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                DWORD_PTR param2);
  void NoticeThread();

  HWAVEOUT device_ = nullptr;
  std::mutex mutex_;  // the headers
  std::array<WAVEHDR, kHeaders> headers_{};
  std::array<std::vector<int16_t>, kHeaders> data_;
  std::array<uint32_t, kHeaders> frames_{};
  size_t nextHeader_ = 0;
  std::function<void()> onBufferDone_;
  std::thread notices_;
  std::atomic<DWORD> noticeThreadId_{0};
  std::atomic<bool> resetting_{false};
  std::atomic<uint64_t> framesPlayed_{0};
};

}  // namespace qv
