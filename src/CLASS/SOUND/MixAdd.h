// Adding one channel's samples into the mix buffer: the volume rule and the saturating sum.
#pragma once

#include <cstdint>

namespace qv {

// Full gain: the player's volume leaves the samples as they are.
inline constexpr int32_t kFullGain = 256;

// Adds n source samples into out, each taken as s at volume 255 and as (s * volume) >> 8
// (arithmetic shift) below it, then, below full gain, as (that * gain) >> 8; each sum saturated
// to 16 bits. The stereo form adds sample i to out[i]; the mono form adds it to out[2i] and
// out[2i + 1]. volume is 0 to 255, gain 0 to 256.
void MixAddStereo(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain);
void MixAddMono(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain);

// The same, one sample at a time: what the vector paths above must give exactly.
void MixAddStereoPlain(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain);
void MixAddMonoPlain(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain);

}  // namespace qv
