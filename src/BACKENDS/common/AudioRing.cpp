// The ring of queued buffers: grown by the queueing thread, drained by the callback.
#include "BACKENDS/common/AudioRing.h"

#include <algorithm>
#include <cstring>

namespace qv {

void AudioRing::Queue(const int16_t* samples, size_t frames) {
  if (samples == nullptr || frames == 0) return;
  if (count_ == slots_.size()) {
    // Unroll the ring so the new slot can go at its end.
    std::rotate(slots_.begin(), slots_.begin() + static_cast<ptrdiff_t>(head_), slots_.end());
    head_ = 0;
    slots_.emplace_back();
  }
  slots_[(head_ + count_) % slots_.size()].assign(samples, samples + frames * 2);
  ++count_;
}

int AudioRing::Fill(int16_t* out, size_t count) {
  int finished = 0;
  while (count > 0) {
    if (count_ == 0) {
      std::memset(out, 0, count * sizeof(int16_t));
      break;
    }
    const std::vector<int16_t>& slot = slots_[head_];
    const size_t n = std::min(slot.size() - offset_, count);
    std::memcpy(out, slot.data() + offset_, n * sizeof(int16_t));
    out += n;
    count -= n;
    offset_ += n;
    if (offset_ == slot.size()) {
      framesPlayed_ += slot.size() / 2;
      head_ = (head_ + 1) % slots_.size();
      --count_;
      offset_ = 0;
      ++finished;
    }
  }
  return finished;
}

void AudioRing::Clear() {
  count_ = 0;
  offset_ = 0;
}

}  // namespace qv
