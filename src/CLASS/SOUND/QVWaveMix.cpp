// QVWaveMix: device lifetime, the streaming thread and the locked channel operations.
#include "CLASS/SOUND/QVWaveMix.h"

#include <cstring>
#include <string>

#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"

namespace qv {
// Streams the mixed channels to the host's audio device through two buffers queued in turn. The
// host's completion callback adds a notice and wakes the streaming thread, which mixes the five
// channels into a scratch block under mutex_, copies it into the finished buffer and queues that
// again. Channel operations take the same mutex around one ogg_ call and write any trace line
// after releasing it. ogg_ exists from construction, so these operations need no open device.
QVWaveMix::QVWaveMix(const OggDecoder* decoder)
    : ogg_(std::make_unique<QVOgg>(decoder)), decoder_(decoder) {}

QVWaveMix::~QVWaveMix() {
  // Joins the streaming thread before the lock is taken: a refill waiting for mutex_ while this
  // thread held it would never let the join return.
  Close();
  const std::lock_guard<std::mutex> lock(mutex_);
  ogg_.reset();
}

bool QVWaveMix::Open() {
  if (deviceOpen_) return true;
  if (!Host().OpenAudio([this] { OnBufferDone(); })) return false;
  deviceOpen_ = true;
  for (auto& header : headers_) header = std::make_unique<int16_t[]>(kBufferSamples);
  StartStream();
  return true;
}

bool QVWaveMix::Close() {
  if (!deviceOpen_) return false;
  StopStream();  // before the reset: the thread must not queue into a device being torn down
  Host().ResetAudio();
  for (auto& header : headers_) header.reset();
  Host().CloseAudio();
  deviceOpen_ = false;
  return true;
}

void QVWaveMix::StartStream() {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier thread is
  // joined first, and only then are its leftover notices and wakes cleared.
  StopStream();
  notices_ = 0;
  wake_.Clear();
  keepRunning_ = 1;
  thread_ = std::thread([this] { StreamThread(); });
  primed_.Acquire();
}

// The thread is woken here instead of by the next completion notice, so a device that has
// stopped calling back cannot hold the close up.
void QVWaveMix::StopStream() {
  if (!thread_.joinable()) return;
  keepRunning_ = 0;
  wake_.Release();
  thread_.join();
}

void QVWaveMix::OnBufferDone() {
  notices_.fetch_add(1);
  wake_.Release();
}

bool QVWaveMix::TakeNotice() {
  // A failed exchange reloads n, so the loop retries with the current count and stops at 0 instead
  // of wrapping below it. With 2 notices waiting, one call leaves 1 and returns true, since n
  // still holds 2.
  uint32_t n = notices_.load();
  while (n > 0 && !notices_.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0;
}

void QVWaveMix::StreamThread() {
  nextHeader_ = 0;
  mixBuffer_ = std::make_unique<int16_t[]>(kBufferSamples);
  RefillBuffer(0);
  RefillBuffer(1);
  primed_.Release();
  while (keepRunning_ != 0) {
    wake_.Acquire();
    // A stop request wakes the thread without adding a notice; with none waiting, the loop test
    // then ends it with no further refill.
    if (!TakeNotice()) continue;
    // The device hands buffers back in the order they were queued.
    RefillBuffer(nextHeader_);
    nextHeader_ = nextHeader_ == 0 ? 1 : 0;
  }
  mixBuffer_.reset();
}

void QVWaveMix::RefillBuffer(int header) {
  int16_t* mix = mixBuffer_.get();
  // MixChannel adds to what the block holds, so it has to start as silence.
  std::memset(mix, 0, kBufferSamples * sizeof(int16_t));
  {
    // One lock spans all five channels, so an operation takes effect between buffers and not
    // halfway through one.
    const std::lock_guard<std::mutex> lock(mutex_);
    for (int channel = 0; channel < QVOgg::kChannels; ++channel) ogg_->MixChannel(channel, mix);
  }
  std::memcpy(headers_[header].get(), mix, kBufferSamples * sizeof(int16_t));
  Host().QueueAudio(headers_[header].get(), kBufferSamples / 2);
}

void QVWaveMix::TraceChannel(int channel, std::initializer_list<TraceField> fields) {
  if (channel >= 0 && channel < QVOgg::kChannels) tracedVolume_[channel] = -1;
  Trace("channel", fields);
}

bool QVWaveMix::OpenChannel(int channel, QVString path) {
  bool opened = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    opened = ogg_->OpenFile(channel, path);
  }
  TraceChannel(channel,
               {{"op", "open"}, {"ch", channel}, {"path", PathText(path)}, {"ok", opened ? 1 : 0}});
  return opened;
}

bool QVWaveMix::OpenChannelPak(int channel, QVString archivePath, QVString entryName) {
  bool opened = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    opened = ogg_->OpenPakFile(channel, archivePath, entryName);
  }
  TraceChannel(channel, {{"op", "openpak"},
                         {"ch", channel},
                         {"archive", PathText(archivePath)},
                         {"entry", HostText(entryName.CStr())},
                         {"ok", opened ? 1 : 0}});
  return opened;
}

int64_t QVWaveMix::GetChannelLengthMs(int channel) {
  // StreamLengthMs answers for the built-in decoder's own streams, so with another table it would
  // describe a stream the mixer is not playing.
  if (decoder_ != &BuiltInOggDecoder() || channel < 0 || channel >= QVOgg::kChannels) return -1;
  // The streaming thread decodes from the same stream.
  const std::lock_guard<std::mutex> lock(mutex_);
  return StreamLengthMs(channel);
}

void QVWaveMix::PlayChannel(int channel) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ogg_->Play(channel);
  }
  TraceChannel(channel, {{"op", "play"}, {"ch", channel}});
}

void QVWaveMix::PlayChannelMuted(int channel) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ogg_->PlayMuted(channel);
  }
  TraceChannel(channel, {{"op", "playmuted"}, {"ch", channel}});
}

void QVWaveMix::SetChannelLoop(int channel, uint8_t flag) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ogg_->SetLoop(channel, flag);
  }
  TraceChannel(channel, {{"op", "loop"}, {"ch", channel}, {"value", unsigned{flag}}});
}

void QVWaveMix::StopChannel(int channel) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ogg_->Stop(channel);
  }
  TraceChannel(channel, {{"op", "stop"}, {"ch", channel}});
}

void QVWaveMix::SetChannelVolume(int channel, uint8_t volume) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ogg_->SetVolume(channel, volume);
  }
  if (channel >= 0 && channel < QVOgg::kChannels) {
    // The volume is already applied here; a repeat skips just the trace line. A channel out of
    // range has no slot and is traced each time.
    if (tracedVolume_[channel] == volume) return;
    tracedVolume_[channel] = volume;
  }
  Trace("channel", {{"op", "volume"}, {"ch", channel}, {"value", unsigned{volume}}});
}

void QVWaveMix::SetChannelGain(int channel, int32_t gain) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ogg_->SetGain(channel, gain);
}

void QVWaveMix::SetGapless(bool on) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ogg_->SetGapless(on);
}

int32_t QVWaveMix::GetChannelPosition(int channel) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ogg_->GetPosition(channel);
}

}  // namespace qv
