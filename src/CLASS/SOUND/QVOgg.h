// QVOgg: the five sound channels: decoded blocks, play state, loop and volume, and the mixing of
// each channel's next 250 ms into an output buffer.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SOUND/OggDecoder.h"
#include "CLASS/SOUND/QVCountTimer.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Not thread-safe: QVWaveMix holds its mutex around every call. Channel numbers outside 0 to 4
// are ignored. Sample counts count both samples of a stereo frame.
class QVOgg {
 public:
  static constexpr int kChannels = kOggStreams;
  static constexpr int kBlockSamples = 44100;  // one decode block per channel
  static constexpr int kOutSamples = 22050;    // one output buffer: 11025 stereo frames, 250 ms
  static constexpr int32_t kPositionLagMs = 250;

  // decoder: the seven calls, or null (or an incomplete table) for none; then every open fails
  // and every channel stays idle. Not owned; it must outlive the object.
  explicit QVOgg(const OggDecoder* decoder);
  ~QVOgg();
  QVOgg(const QVOgg&) = delete;
  QVOgg& operator=(const QVOgg&) = delete;

  bool Ready() const { return ready_ != 0; }

  // Cut off whatever the channel played, then open; false leaves the channel idle.
  [[nodiscard]] bool OpenFile(int channel, const QVString& path);
  [[nodiscard]] bool OpenPakFile(int channel, const QVString& archivePath,
                                 const QVString& entryName);
  void Play(int channel);
  // Play at volume 0: the stream waits at its start until a volume above 0 is set.
  void PlayMuted(int channel);
  void SetLoop(int channel, uint8_t flag);
  void Stop(int channel);
  void SetVolume(int channel, uint8_t volume);
  // The player's volume of the channel's kind, 0 to kFullGain, applied after the volume; kept
  // across opens.
  void SetGain(int channel, int32_t gain);
  // On: a looping stream goes on from its end to its start within the same output buffer. Off
  // (the start-up value): it rewinds only once its last block is used up, which leaves the rest
  // of that buffer and the next one silent.
  void SetGapless(bool on) { gapless_ = on; }
  // Milliseconds of play, lagging by the 250 ms of queued output; -1 when idle or out of range.
  int32_t GetPosition(int channel) const;
  // Adds the channel's next 250 ms into out (kOutSamples samples), saturating each sum.
  void MixChannel(int channel, int16_t* out);

 private:
  bool Valid(int channel) const { return channel >= 0 && channel < kChannels; }
  bool Idle(int channel) const { return length_[channel] == 0 && ended_[channel] != 0; }
  void ResetChannel(int channel);
  bool Opened(int channel, int result);
  void Start(int channel, bool muted);
  void FillBuffer(int channel);
  void RewindForLoop(int channel);
  // Decodes the channel's next block, rewinding first at a gapless loop; false when no samples
  // came (the stream's end, or a loop that waits for its rewind).
  bool NextBlock(int channel);

  const OggDecoder* decoder_ = nullptr;
  uint8_t ready_ = 0;
  std::unique_ptr<int16_t[]> pcm_[kChannels];
  int32_t length_[kChannels] = {};
  int32_t position_[kChannels] = {};
  int32_t channels_[kChannels] = {};
  uint8_t rewindPending_[kChannels] = {};
  uint8_t ended_[kChannels] = {1, 1, 1, 1, 1};
  uint8_t loop_[kChannels] = {};
  uint8_t opened_[kChannels] = {};
  uint8_t fresh_[kChannels] = {};  // opened and nothing decoded since: Play needs no rewind
  int32_t volume_[kChannels] = {255, 255, 255, 255, 255};
  int32_t gain_[kChannels] = {256, 256, 256, 256, 256};
  bool gapless_ = false;
  QVCountTimer timers_[kChannels];
};

}  // namespace qv
