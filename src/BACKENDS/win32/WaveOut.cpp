// The wave output device: prepared headers queued in turn, WOM_DONE posted as a thread message.
#include "BACKENDS/win32/WaveOut.h"

#include <algorithm>
#include <cstring>

#include "PLATFORM/Platform.h"

namespace qv {

namespace {
// Plays sample buffers through a ring of prepared wave headers and reports finished ones. Open
// starts the notice thread before the device; Queue fills the next header and writes it. The
// system callback posts the header's address to the thread, which adds its frames to framesPlayed_
// and calls onBufferDone_. Reset and Close set resetting_, and the thread skips notices while it
// is set.
constexpr UINT kBufferDone = WM_USER + 1;
constexpr size_t kBufferBytes = AudioDevice::kBufferFrames * 4;
}  // namespace

WaveOut::~WaveOut() { Close(); }

bool WaveOut::Open(std::function<void()> onBufferDone) {
  if (device_ != nullptr) return false;
  WAVEOUTCAPSW caps;
  if (waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR ||
      (caps.dwFormats & WAVE_FORMAT_4S16) == 0) {
    return false;
  }
  onBufferDone_ = std::move(onBufferDone);
  // The notice thread must have its queue before the first buffer can finish.
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  notices_ = std::thread([this, ready] {
    MSG msg;
    // Peeking makes Windows create this thread's message queue, without which PostThreadMessageW
    // fails.
    PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    noticeThreadId_ = GetCurrentThreadId();
    SetEvent(ready);
    NoticeThread();
  });
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);

  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = AudioDevice::kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = AudioDevice::kRate * 4;
  if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(&WaveOut::Callback),
                  reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    device_ = nullptr;
    // With device_ null, Close just ends the notice thread and drops the callback.
    Close();
    return false;
  }
  for (size_t i = 0; i < kHeaders; ++i) {
    data_[i].assign(kBufferBytes / 2, 0);
    headers_[i] = WAVEHDR{};
    // The header points into the vector, so data_[i] must not be resized while the header is
    // prepared.
    headers_[i].lpData = reinterpret_cast<LPSTR>(data_[i].data());
    headers_[i].dwBufferLength = kBufferBytes;
    waveOutPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
    // A prepared header that was never queued counts as done, that is free.
    headers_[i].dwFlags |= WHDR_DONE;
  }
  nextHeader_ = 0;
  framesPlayed_ = 0;
  return true;
}

void WaveOut::Queue(const int16_t* samples, size_t frames) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (device_ == nullptr) return;
  WAVEHDR& header = headers_[nextHeader_];
  // Headers are filled in turn, so when this one is still queued the others are too.
  if ((header.dwFlags & WHDR_DONE) == 0) return;
  frames = std::min(frames, kBufferBytes / 4);
  std::memcpy(header.lpData, samples, frames * 4);
  header.dwBufferLength = static_cast<DWORD>(frames * 4);
  header.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
  // Stored before the write, as the notice thread may need it once the device has the buffer.
  frames_[nextHeader_] = static_cast<uint32_t>(frames);
  if (waveOutWrite(device_, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    // The header is free again and nextHeader_ stays, so the next call tries the same one.
    header.dwFlags |= WHDR_DONE;
    return;
  }
  nextHeader_ = (nextHeader_ + 1) % kHeaders;
}

void WaveOut::Reset() {
  if (device_ == nullptr) return;
  resetting_ = true;
  waveOutReset(device_);
  const std::lock_guard<std::mutex> lock(mutex_);
  for (WAVEHDR& header : headers_) header.dwFlags |= WHDR_DONE;
  nextHeader_ = 0;
  resetting_ = false;
}

void WaveOut::Close() {
  if (device_ != nullptr) {
    resetting_ = true;
    // Unpreparing and closing fail while buffers are queued, so the reset comes first.
    waveOutReset(device_);
    for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof(WAVEHDR));
    waveOutClose(device_);
    device_ = nullptr;
  }
  if (notices_.joinable()) {
    PostThreadMessageW(noticeThreadId_, WM_QUIT, 0, 0);
    // The callback is cleared after the join because the thread may still be calling it;
    // onBufferDone must therefore not call Close.
    notices_.join();
  }
  noticeThreadId_ = 0;
  resetting_ = false;
  onBufferDone_ = nullptr;
}

// On a system thread: only the post is allowed here.
void CALLBACK WaveOut::Callback(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                                DWORD_PTR) {
  if (message != WOM_DONE) return;
  auto* self = reinterpret_cast<WaveOut*>(instance);
  PostThreadMessageW(self->noticeThreadId_, kBufferDone, 0, static_cast<LPARAM>(param1));
}

void WaveOut::NoticeThread() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message != kBufferDone || resetting_) continue;
    // The address just identifies the header, whose frame count sits in frames_ at the same index.
    const auto* header = reinterpret_cast<const WAVEHDR*>(msg.lParam);
    for (size_t i = 0; i < kHeaders; ++i) {
      if (&headers_[i] == header) framesPlayed_ += frames_[i];
    }
    if (onBufferDone_) onBufferDone_();
  }
}

}  // namespace qv
