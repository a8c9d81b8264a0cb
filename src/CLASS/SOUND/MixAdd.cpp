// Mixing with SSE2 saturating adds where the processor has them, the plain loop for the rest.
#include "CLASS/SOUND/MixAdd.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

int32_t Scale(int16_t s, int32_t volume) { return volume == 255 ? s : (s * volume) >> 8; }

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

void MixAddStereoPlain(int16_t* out, const int16_t* source, int n, int32_t volume) {
  for (int i = 0; i < n; ++i) out[i] = Add(out[i], Scale(source[i], volume));
}

void MixAddMonoPlain(int16_t* out, const int16_t* source, int n, int32_t volume) {
  for (int i = 0; i < n; ++i) {
    const int32_t s = Scale(source[i], volume);
    out[2 * i] = Add(out[2 * i], s);
    out[2 * i + 1] = Add(out[2 * i + 1], s);
  }
}

void MixAddStereo(int16_t* out, const int16_t* source, int n, int32_t volume) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi16(static_cast<int16_t>(volume));
  const bool full = volume == 255;
  for (; i + 8 <= n; i += 8) AddTo(out + i, ScaleVector(Load(source + i), v, full));
#endif
  MixAddStereoPlain(out + i, source + i, n - i, volume);
}

void MixAddMono(int16_t* out, const int16_t* source, int n, int32_t volume) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi16(static_cast<int16_t>(volume));
  const bool full = volume == 255;
  for (; i + 8 <= n; i += 8) {
    const __m128i s = ScaleVector(Load(source + i), v, full);
    AddTo(out + 2 * i, _mm_unpacklo_epi16(s, s));
    AddTo(out + 2 * i + 8, _mm_unpackhi_epi16(s, s));
  }
#endif
  MixAddMonoPlain(out + 2 * i, source + i, n - i, volume);
}

}  // namespace qv
