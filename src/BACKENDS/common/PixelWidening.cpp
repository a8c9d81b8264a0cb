// The row widening from RGB565 to XRGB8888, eight pixels at a time where SSE2 is there.
#include "BACKENDS/common/PixelWidening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// Turns RGB565 pixels into XRGB8888, filling the low bits of each channel from its own top bits,
// so that 31 becomes 255 and 0 stays 0. The vector loop takes eight pixels at a time, and
// WidenedPixel does the remainder with the same result.
void WidenRow(const uint16_t* from, uint32_t* to, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i top5 = _mm_set1_epi16(0xF8);
  const __m128i top6 = _mm_set1_epi16(0xFC);
  const __m128i low3 = _mm_set1_epi16(0x07);
  const __m128i low2 = _mm_set1_epi16(0x03);
  for (; i + 8 <= n; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i r =
        _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), top5), _mm_srli_epi16(p, 13));
    const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), top6),
                                   _mm_and_si128(_mm_srli_epi16(p, 9), low2));
    const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), top5),
                                   _mm_and_si128(_mm_srli_epi16(p, 2), low3));
    // Green goes above blue in each 16-bit lane; interleaving with the red lanes then puts red in
    // bits 16 to 23 and leaves the top byte 0.
    const __m128i gb = _mm_or_si128(b, _mm_slli_epi16(g, 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi16(gb, r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_unpackhi_epi16(gb, r));
  }
#endif
  for (; i < n; ++i) to[i] = WidenedPixel(from[i]);
}

}  // namespace qv
