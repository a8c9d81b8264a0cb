// The AVX2 row kernels: sixteen pixels per step, chosen at run time on CPUs that have AVX2.
#include "CLASS/SCREEN/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define QV_SIMD_TARGET __attribute__((target("avx2")))
#include "CLASS/SCREEN/BlitRowsSimd.h"

namespace qv {

namespace {

struct Avx2 {
  using V = __m256i;
  static constexpr int32_t kLanes = 16;
  QV_SIMD_INLINE static V Load(const uint16_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  QV_SIMD_INLINE static void Store(uint16_t* p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  QV_SIMD_INLINE static V LoadAlpha(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  QV_SIMD_INLINE static V Set1(uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  QV_SIMD_INLINE static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  QV_SIMD_INLINE static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
  QV_SIMD_INLINE static V And(V a, V b) { return _mm256_and_si256(a, b); }
  QV_SIMD_INLINE static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  template <int n>
  QV_SIMD_INLINE static V Srl(V a) {
    return _mm256_srli_epi16(a, n);
  }
  template <int n>
  QV_SIMD_INLINE static V Sll(V a) {
    return _mm256_slli_epi16(a, n);
  }
  QV_SIMD_INLINE static V SubSaturated(V a, V b) { return _mm256_subs_epu16(a, b); }
  QV_SIMD_INLINE static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
  QV_SIMD_INLINE static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  QV_SIMD_INLINE static V Min(V a, V b) { return _mm256_min_epi16(a, b); }
  QV_SIMD_INLINE static V Max(V a, V b) { return _mm256_max_epi16(a, b); }
  QV_SIMD_INLINE static V Eq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  QV_SIMD_INLINE static V Less(V a, V b) { return _mm256_cmpgt_epi16(b, a); }
  QV_SIMD_INLINE static V Select(V mask, V ifSet, V ifClear) {
    return _mm256_blendv_epi8(ifClear, ifSet, mask);
  }
  QV_SIMD_INLINE static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
  QV_SIMD_INLINE static bool Any(V mask) { return _mm256_movemask_epi8(mask) != 0; }
  QV_SIMD_INLINE static V Interleave(V a, V b) { return _mm256_blend_epi16(a, b, 0xAA); }
  // Eight samples at a time from a window of eight pixels when they lie in one (enlarging),
  // picked by byte shuffles; wider spreads one by one.
  QV_SIMD_TARGET static void Gather(const uint16_t* s, const uint8_t* a, const int32_t* columns,
                                    uint16_t* pixels, uint8_t* alpha, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const int32_t base = columns[i];
      if (columns[i + 7] - base > 7) {
        TableKernels().gather(s, a, columns + i, pixels + i, alpha + i, 8);
        continue;
      }
      const __m128i b = _mm_set1_epi32(base);
      const __m128i offsets = _mm_packs_epi32(
          _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + i)), b),
          _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + i + 4)), b));
      // Pixel k takes bytes 2 o and 2 o + 1 of the window.
      const __m128i pixelPick =
          _mm_add_epi16(_mm_mullo_epi16(offsets, _mm_set1_epi16(0x0202)), _mm_set1_epi16(0x0100));
      const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_shuffle_epi8(window, pixelPick));
      const __m128i alphaWindow = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + base));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + i),
                       _mm_shuffle_epi8(alphaWindow, _mm_packus_epi16(offsets, offsets)));
    }
    if (i < n) TableKernels().gather(s, a, columns + i, pixels + i, alpha + i, n - i);
  }
};

}  // namespace

const BlitKernels& Avx2Kernels() { return simd::Kernels<Avx2>::kTable; }

}  // namespace qv

#else

namespace qv {
const BlitKernels& Avx2Kernels() { return TableKernels(); }
}  // namespace qv

#endif
