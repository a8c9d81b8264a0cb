// LinearResampler: output frame k sits at input position k * rate / 44100.
#include "CLASS/SOUND/LinearResampler.h"

namespace qv {

void LinearResampler::Reset() {
  phase_ = 0;
  need_ = 2;
  a_[0] = a_[1] = b_[0] = b_[1] = 0;
}

int LinearResampler::Run(int64_t rate, int channels, const int16_t*& in, int& inFrames,
                         int16_t* out, int maxOut) {
  int written = 0;
  while (written < maxOut) {
    // need_ outlives the call, so input that runs out here is resumed by the next call without
    // losing or repeating a frame.
    while (need_ > 0) {
      if (inFrames == 0) return written;
      for (int c = 0; c < channels; ++c) {
        a_[c] = b_[c];
        b_[c] = in[c];
      }
      in += channels;
      --inFrames;
      --need_;
    }
    for (int c = 0; c < channels; ++c) {
      const int64_t a = a_[c];
      *out++ = static_cast<int16_t>(a + (b_[c] - a) * phase_ / kOutRate);
    }
    ++written;
    // At 22050 Hz phase_ goes 0, 22050, 0: every second output is a midpoint and takes no new
    // frame. At 88200 Hz need_ is 2 each time.
    phase_ += rate;
    need_ = phase_ / kOutRate;
    phase_ %= kOutRate;
  }
  return written;
}

}  // namespace qv
