// QVWaveMix: the sound device, its two 250 ms buffers, the streaming thread that refills them by
// mixing the five channels, and the one mutex that guards the channels and the decoder.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "CLASS/SOUND/QVOgg.h"
#include "CLASS/SYSTEM/QVString.h"
#include "CLASS/SYSTEM/WakeCount.h"
#include "PLATFORM/Trace.h"

namespace qv {

// Owns the QVOgg (and through it the decoder's streams) and the device while open. All public
// operations run on the main thread; each channel operation takes the mutex for the whole QVOgg
// call and records itself in the trace.
class QVWaveMix {
 public:
  static constexpr int kBufferSamples = QVOgg::kOutSamples;  // 11025 stereo frames, 250 ms

  // decoder as for QVOgg: null means no decoder.
  explicit QVWaveMix(const OggDecoder* decoder);
  ~QVWaveMix();
  QVWaveMix(const QVWaveMix&) = delete;
  QVWaveMix& operator=(const QVWaveMix&) = delete;

  // Opens the host's audio device and starts streaming; false when there is no device. Returns
  // once both buffers are queued.
  [[nodiscard]] bool Open();
  // False when the device is not open; otherwise ends streaming and closes the device.
  bool Close();

  [[nodiscard]] bool OpenChannel(int channel, QVString path);
  [[nodiscard]] bool OpenChannelPak(int channel, QVString archivePath, QVString entryName);
  void PlayChannel(int channel);
  void PlayChannelMuted(int channel);
  void SetChannelLoop(int channel, uint8_t flag);
  void StopChannel(int channel);
  void SetChannelVolume(int channel, uint8_t volume);
  // The player's settings (see QVOgg::SetGain and SetGapless); not traced, they are the settings'.
  void SetChannelGain(int channel, int32_t gain);
  void SetGapless(bool on);
  // Milliseconds of play, or -1 (see QVOgg::GetPosition). Not traced: the music wait polls it.
  int32_t GetChannelPosition(int channel);
  // The playing time of the sound open on the channel in milliseconds, when the mixer plays
  // through the built-in decoder and it knows; -1 otherwise.
  int64_t GetChannelLengthMs(int channel);

 private:
  void StartStream();
  void StopStream();
  void StreamThread();
  void RefillBuffer(int header);
  void OnBufferDone();
  bool TakeNotice();
  void TraceChannel(int channel, std::initializer_list<TraceField> fields);

  std::unique_ptr<int16_t[]> headers_[2];
  bool deviceOpen_ = false;
  std::thread thread_;
  std::atomic<uint8_t> keepRunning_{0};
  int nextHeader_ = 0;
  std::unique_ptr<int16_t[]> mixBuffer_;
  std::mutex mutex_;
  std::unique_ptr<QVOgg> ogg_;
  const OggDecoder* decoder_;
  // The thread's message queue: each completion notice adds one and wakes the thread; a stop
  // request only wakes it.
  std::atomic<uint32_t> notices_{0};
  WakeCount wake_;
  WakeCount primed_;
  // The volume last traced per channel (-1 after any other operation): a fade sets the same
  // volume many times over, and only the changes are traced.
  int tracedVolume_[QVOgg::kChannels] = {-1, -1, -1, -1, -1};
};

}  // namespace qv
