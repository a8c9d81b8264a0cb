// Mixing with SSE2 saturating adds where the processor has them, the plain loop for the rest.
#include "CLASS/SOUND/MixAdd.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

int32_t Scale(int16_t s, int32_t volume, int32_t gain) {
  const int32_t v = volume == 255 ? s : (s * volume) >> 8;
  return gain == kFullGain ? v : (v * gain) >> 8;
}

// A sum of 32767 or more stores 32767, of -32768 or less -32768.
int16_t Add(int16_t a, int32_t b) { return static_cast<int16_t>(std::clamp(a + b, -32768, 32767)); }

#if defined(__SSE2__)
// (s * volume) >> 8 fits in 16 bits: it is bits 8 to 23 of the 32-bit product.
__m128i ScaleVector(__m128i s, __m128i volume, bool full) {
  if (full) return s;
  const __m128i low = _mm_mullo_epi16(s, volume);
  const __m128i high = _mm_mulhi_epi16(s, volume);
  return _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(low, 8));
}

__m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

void AddTo(int16_t* out, __m128i s) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_adds_epi16(Load(out), s));
}
#endif

}  // namespace

void MixAddStereoPlain(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain) {
  for (int i = 0; i < n; ++i) out[i] = Add(out[i], Scale(source[i], volume, gain));
}

void MixAddMonoPlain(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain) {
  for (int i = 0; i < n; ++i) {
    const int32_t s = Scale(source[i], volume, gain);
    out[2 * i] = Add(out[2 * i], s);
    out[2 * i + 1] = Add(out[2 * i + 1], s);
  }
}

#if defined(__SSE2__)
namespace {

// The volume, then the gain, each a multiply kept to bits 8 to 23.
struct VectorScale {
  VectorScale(int32_t volume, int32_t gain)
      : v(_mm_set1_epi16(static_cast<int16_t>(volume))),
        g(_mm_set1_epi16(static_cast<int16_t>(gain))),
        fullVolume(volume == 255),
        fullGain(gain == kFullGain) {}
  __m128i operator()(__m128i s) const {
    return ScaleVector(ScaleVector(s, v, fullVolume), g, fullGain);
  }
  __m128i v, g;
  bool fullVolume, fullGain;
};

}  // namespace
#endif

void MixAddStereo(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain) {
  int i = 0;
#if defined(__SSE2__)
  const VectorScale scale(volume, gain);
  for (; i + 8 <= n; i += 8) AddTo(out + i, scale(Load(source + i)));
#endif
  MixAddStereoPlain(out + i, source + i, n - i, volume, gain);
}

void MixAddMono(int16_t* out, const int16_t* source, int n, int32_t volume, int32_t gain) {
  int i = 0;
#if defined(__SSE2__)
  const VectorScale scale(volume, gain);
  for (; i + 8 <= n; i += 8) {
    const __m128i s = scale(Load(source + i));
    AddTo(out + 2 * i, _mm_unpacklo_epi16(s, s));
    AddTo(out + 2 * i + 8, _mm_unpackhi_epi16(s, s));
  }
#endif
  MixAddMonoPlain(out + 2 * i, source + i, n - i, volume, gain);
}

}  // namespace qv
