// Adding one channel's samples into the mix buffer: the volume rule and the saturating sum.
#pragma once

#include <cstdint>

namespace qv {

// Adds n source samples into out, each taken as s at volume 255 and as (s * volume) >> 8
// (arithmetic shift) below it, and each sum saturated to 16 bits. The stereo form adds sample i
// to out[i]; the mono form adds it to out[2i] and out[2i + 1]. volume is 0 to 255.
void MixAddStereo(int16_t* out, const int16_t* source, int n, int32_t volume);
void MixAddMono(int16_t* out, const int16_t* source, int n, int32_t volume);

// The same, one sample at a time: what the vector paths above must give exactly.
void MixAddStereoPlain(int16_t* out, const int16_t* source, int n, int32_t volume);
void MixAddMonoPlain(int16_t* out, const int16_t* source, int n, int32_t volume);

}  // namespace qv
