// LinearResampler: converts 16-bit frames of any rate to 44100 Hz by linear interpolation in
// exact integer steps, so the same stream always gives the same samples.
#pragma once

#include <cstdint>

namespace qv {

class LinearResampler {
 public:
  static constexpr int64_t kOutRate = 44100;

  // Back to the start of a stream: the next frames taken are the first two of the input.
  void Reset();
  // Takes frames of `channels` (1 or 2) interleaved samples at `rate` Hz from in (advancing it
  // and lowering inFrames) and writes at most maxOut frames to out; returns the frames written.
  // Stops when the input runs out; the frames still needed are taken from the next call's input.
  int Run(int64_t rate, int channels, const int16_t*& in, int& inFrames, int16_t* out, int maxOut);
  // True when the next output frame needs no more input (Run stopped for want of room).
  bool Pending() const { return need_ == 0; }

 private:
  int64_t phase_ = 0;  // position between a_ and b_, in 1/44100 of an input frame
  int64_t need_ = 2;   // input frames to take before the next output frame
  int16_t a_[2] = {};
  int16_t b_[2] = {};
};

}  // namespace qv
