// QVOgg: the channel state machine and the saturating mix.
#include "CLASS/SOUND/QVOgg.h"

#include <algorithm>

#include "CLASS/SOUND/MixAdd.h"

namespace qv {
namespace {

// Turns decoder streams into saturated sums in a caller's output buffer, with state kept per
// channel. An open resets the channel and leaves it waiting. Start then clears ended_, and
// MixChannel consumes the decoded block from position_ up to length_, asking NextBlock for more
// when it runs out. FillBuffer notes the end of a stream as either ended_ or rewindPending_, and
// these marks take effect only once the samples already decoded are used up. A channel is idle
// when ended_ is set and length_ is 0, so both must change together to silence it at once.
constexpr int kMonoDecodeCalls = QVOgg::kBlockSamples / kDecodeMaxMonoSamples;           // 10
constexpr int kStereoDecodeCalls = QVOgg::kBlockSamples / (2 * kDecodeMaxStereoFrames);  // 20

}  // namespace

// With a null or incomplete decoder this returns early, leaving ready_ at 0, decoder_ null and the
// blocks unallocated. Opens then fail, so opened_ stays 0 and Start and MixChannel return before
// they touch either.
QVOgg::QVOgg(const OggDecoder* decoder) {
  if (decoder == nullptr || !decoder->Complete()) return;
  decoder_ = decoder;
  ready_ = 1;
  decoder_->initOgg();
  for (auto& block : pcm_) block = std::make_unique<int16_t[]>(kBlockSamples);
}

QVOgg::~QVOgg() {
  for (auto& block : pcm_) block.reset();
  if (ready_ != 0) decoder_->exitOgg();
}

// Volume goes back to 255 here, so the 0 that PlayMuted set does not carry over to the next
// stream.
void QVOgg::ResetChannel(int channel) {
  length_[channel] = 0;
  position_[channel] = 0;
  ended_[channel] = 1;
  loop_[channel] = 0;
  opened_[channel] = 0;
  fresh_[channel] = 0;
  channels_[channel] = 0;
  rewindPending_[channel] = 0;
  volume_[channel] = 255;
}

bool QVOgg::Opened(int channel, int result) {
  if (result == 0) return false;
  channels_[channel] = decoder_->getChannels(channel);
  // ended_ is still 1 from the reset, so an opened channel stays idle until Start.
  opened_[channel] = 1;
  fresh_[channel] = 1;
  return true;
}

bool QVOgg::OpenFile(int channel, const QVString& path) {
  if (ready_ == 0 || !Valid(channel)) return false;
  ResetChannel(channel);
  const char* p = path.CStr() != nullptr ? path.CStr() : "";
  return Opened(channel, decoder_->openOggFile(channel, p));
}

bool QVOgg::OpenPakFile(int channel, const QVString& archivePath, const QVString& entryName) {
  if (ready_ == 0 || !Valid(channel)) return false;
  ResetChannel(channel);
  const char* archive = archivePath.CStr() != nullptr ? archivePath.CStr() : "";
  const char* entry = entryName.CStr() != nullptr ? entryName.CStr() : "";
  return Opened(channel, decoder_->openOggPakFile(channel, archive, entry));
}

void QVOgg::Start(int channel, bool muted) {
  if (!Valid(channel) || opened_[channel] == 0) return;
  rewindPending_[channel] = 0;
  // The negative offset makes the position read 0 for the first 250 ms: 100 ms after the start the
  // sum is -150, given as 0, and after 400 ms it is 150.
  timers_[channel].Start(-kPositionLagMs);
  if (muted) volume_[channel] = 0;
  if (fresh_[channel] != 0) {
    ended_[channel] = 0;
    return;
  }
  // Something has been decoded since the open, so the stream must go back to its start. Clearing
  // length_ and position_ below drops what is left of the old block, which would otherwise be
  // heard first.
  if (decoder_->rewind(channel) == 0) return;
  ended_[channel] = 0;
  channels_[channel] = decoder_->getChannels(channel);
  length_[channel] = 0;
  position_[channel] = 0;
  fresh_[channel] = 1;
}

void QVOgg::Play(int channel) { Start(channel, false); }

void QVOgg::PlayMuted(int channel) { Start(channel, true); }

void QVOgg::SetLoop(int channel, uint8_t flag) {
  if (Valid(channel)) loop_[channel] = flag;
}

void QVOgg::SetVolume(int channel, uint8_t volume) {
  if (Valid(channel)) volume_[channel] = volume;
}

void QVOgg::SetGain(int channel, int32_t gain) {
  if (Valid(channel)) gain_[channel] = std::clamp(gain, 0, kFullGain);
}

void QVOgg::Stop(int channel) {
  if (!Valid(channel)) return;
  ended_[channel] = 1;
  rewindPending_[channel] = 0;
  // Without this the rest of the decoded block would still be mixed. The stream stays open, so a
  // later Play can rewind it.
  length_[channel] = 0;
}

int32_t QVOgg::GetPosition(int channel) const {
  if (!Valid(channel) || Idle(channel)) return -1;
  return timers_[channel].Elapsed();
}

void QVOgg::FillBuffer(int channel) {
  length_[channel] = 0;
  position_[channel] = 0;
  // The decoder is about to leave the start of the stream, so the next Start has to rewind.
  fresh_[channel] = 0;
  int16_t* write = pcm_[channel].get();
  const bool mono = channels_[channel] == 1;
  const int calls = mono ? kMonoDecodeCalls : kStereoDecodeCalls;
  const int bound = mono ? kDecodeMaxMonoSamples : kDecodeMaxStereoFrames;
  for (int call = 0; call < calls; ++call) {
    const int n = decoder_->decode(channel, write);
    if (n < 0) {  // the end; any negative count is taken as one
      // Samples from earlier calls stay counted in length_, so the tail of the stream is played
      // before the mark set here is acted on.
      if (loop_[channel] != 0) {
        rewindPending_[channel] = 1;
      } else {
        ended_[channel] = 1;
      }
      return;
    }
    // The cap keeps length_ within the block, since the call count times the bound cannot exceed
    // kBlockSamples. Stereo counts are frames, so 1000 of them advance 2000 samples. A count of 0
    // adds nothing and the next call tries again.
    const int samples = (mono ? 1 : 2) * std::min(n, bound);
    length_[channel] += samples;
    write += samples;
  }
}

void QVOgg::RewindForLoop(int channel) {
  (void)decoder_->rewind(channel);  // a failed rewind goes on with what Decode delivers
  channels_[channel] = decoder_->getChannels(channel);
  length_[channel] = 0;
  position_[channel] = 0;
  rewindPending_[channel] = 0;
  // Restart keeps the offset given by Start, so the position begins at 0 again on each pass of the
  // loop.
  timers_[channel].Restart();
}

bool QVOgg::NextBlock(int channel) {
  // A gapless loop that ends right at a block's end rewinds and fills once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (rewindPending_[channel] != 0) {
      // The mark stays set, and MixChannel does the rewind on its next call.
      if (!gapless_) return false;
      RewindForLoop(channel);
    }
    FillBuffer(channel);
    if (length_[channel] > 0) return true;
    if (rewindPending_[channel] == 0 || !gapless_) return false;
  }
  // Two empty fills in a row, as from a looping stream without samples, end here instead of
  // rewinding forever.
  return false;
}

void QVOgg::MixChannel(int channel, int16_t* out) {
  if (!Valid(channel) || Idle(channel) || opened_[channel] == 0 || ready_ == 0) return;
  if (position_[channel] >= length_[channel]) {
    if (rewindPending_[channel] != 0 && !gapless_) {
      RewindForLoop(channel);  // this buffer gets nothing, the next one starts afresh
      return;
    }
    // A stream that has played out becomes idle here, one call after its last samples were mixed.
    if (ended_[channel] != 0) {
      length_[channel] = 0;
      position_[channel] = 0;
      return;
    }
    if (!NextBlock(channel)) return;
  }
  const int32_t volume = volume_[channel];
  const int32_t gain = gain_[channel];
  // Returning before position_ moves holds a muted channel at its place with its block already
  // decoded. A gain of 0 does not do this: the stream runs on unheard.
  if (volume == 0) return;

  const bool mono = channels_[channel] == 1;
  // A mono sample fills both sides of a frame, so 11025 of them make the 22050 output samples, and
  // the target advances by two for each.
  const int total = mono ? kOutSamples / 2 : kOutSamples;  // source samples one buffer takes
  int done = 0;
  for (;;) {
    // With 10000 stereo samples left in the block, the first run takes 10000 and the next up to
    // 12050 from the following block.
    const int run = std::min(total - done, length_[channel] - position_[channel]);
    const int16_t* source = pcm_[channel].get() + position_[channel];
    int16_t* target = out + (mono ? 2 * done : done);
    if (mono) {
      MixAddMono(target, source, run, volume, gain);
    } else {
      MixAddStereo(target, source, run, volume, gain);
    }
    done += run;
    position_[channel] += run;
    if (position_[channel] >= length_[channel]) {
      // The next block is decoded as soon as this one is used up, even if the output is already
      // full. When none comes, the rest of the output keeps what the other channels added.
      if (ended_[channel] != 0 || !NextBlock(channel)) return;
    }
    if (done == total) return;
  }
}

}  // namespace qv
