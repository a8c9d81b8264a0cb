// The SSE2 row kernels: eight pixels per step, for x86-64 CPUs without AVX2.
#include "CLASS/SCREEN/BlitRows.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#define QV_SIMD_TARGET
#include "CLASS/SCREEN/BlitRowsSimd.h"

namespace qv {

namespace {

// SSE2 has no byte shuffle: its gather is the table path's.
struct Sse2 : simd::TableTailsAndGather {
  using V = __m128i;
  static constexpr int32_t kLanes = 8;
  // The unaligned load lets a row start at any pixel; an aligned one would fault on an address
  // that is not a multiple of 16.
  QV_SIMD_INLINE static V Load(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  QV_SIMD_INLINE static void Store(uint16_t* p, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
  // Reads exactly eight bytes and widens each to a 16-bit lane by interleaving with zeros, so
  // alpha 0xFF becomes 0x00FF, not -1.
  QV_SIMD_INLINE static V LoadAlpha(const uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                             _mm_setzero_si128());
  }
  QV_SIMD_INLINE static V Set1(uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
  QV_SIMD_INLINE static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  QV_SIMD_INLINE static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
  QV_SIMD_INLINE static V And(V a, V b) { return _mm_and_si128(a, b); }
  QV_SIMD_INLINE static V Or(V a, V b) { return _mm_or_si128(a, b); }
  template <int n>
  QV_SIMD_INLINE static V Srl(V a) {
    return _mm_srli_epi16(a, n);
  }
  template <int n>
  QV_SIMD_INLINE static V Sll(V a) {
    return _mm_slli_epi16(a, n);
  }
  // Works on the sixteen bytes, not the eight lanes: each byte stops at 255 and carries nothing
  // into its neighbour, so 0x10F0 + 0x0120 gives 0x11FF.
  QV_SIMD_INLINE static V AddSaturatedBytes(V a, V b) { return _mm_adds_epu8(a, b); }
  // Unsigned per lane and stops at 0: 3 - 5 gives 0, not 0xFFFD.
  QV_SIMD_INLINE static V SubSaturated(V a, V b) { return _mm_subs_epu16(a, b); }
  // Copies a value of 0 .. 255 into both bytes of its lane: 0x12 * 257 = 0x1212. A larger value
  // would spill into the high byte.
  QV_SIMD_INLINE static V Repeat(V k) { return _mm_mullo_epi16(k, _mm_set1_epi16(257)); }
  QV_SIMD_INLINE static V MulLo(V a, V b) { return _mm_mullo_epi16(a, b); }
  QV_SIMD_INLINE static V MulHi(V a, V b) { return _mm_mulhi_epu16(a, b); }
  // Signed, as SSE2 has no unsigned 16-bit minimum or maximum: a lane of 0x8000 or more counts as
  // negative.
  QV_SIMD_INLINE static V Min(V a, V b) { return _mm_min_epi16(a, b); }
  QV_SIMD_INLINE static V Max(V a, V b) { return _mm_max_epi16(a, b); }
  QV_SIMD_INLINE static V Eq(V a, V b) { return _mm_cmpeq_epi16(a, b); }
  // Signed too, so 0x8000 is less than 1.
  QV_SIMD_INLINE static V Less(V a, V b) { return _mm_cmplt_epi16(a, b); }
  // Chooses bit by bit, so a whole lane is taken only where the mask lane is all ones or all
  // zeros, as Eq and Less give.
  QV_SIMD_INLINE static V Select(V mask, V ifSet, V ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
  }
  // The movemask holds one bit per byte, two per lane, so eight set lanes give 0xFFFF.
  QV_SIMD_INLINE static bool All(V mask) { return _mm_movemask_epi8(mask) == 0xFFFF; }
  QV_SIMD_INLINE static bool Any(V mask) { return _mm_movemask_epi8(mask) != 0; }
  QV_SIMD_INLINE static V MaskOr(V a, V b) { return Or(a, b); }
  // A mask's lanes are -1.
  QV_SIMD_INLINE static V IncrementWhere(V mask, V v) { return Sub(v, mask); }
  QV_SIMD_INLINE static V DecrementWhere(V mask, V v) { return Add(v, mask); }
  // The mask covers the low lane of each 32-bit pair: even lanes come from a and odd ones from b,
  // as a0 b1 a2 b3 and so on.
  QV_SIMD_INLINE static V Interleave(V a, V b) { return Select(_mm_set1_epi32(0xFFFF), a, b); }
};

}  // namespace

const BlitKernels& Sse2Kernels() { return simd::Kernels<Sse2>::kTable; }

}  // namespace qv

#else

namespace qv {
const BlitKernels& Sse2Kernels() { return TableKernels(); }
}  // namespace qv

#endif
