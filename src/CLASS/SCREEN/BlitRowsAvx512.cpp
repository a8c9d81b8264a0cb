// The AVX-512 row kernels: thirty-two pixels per step with mask registers, chosen at run time on
// CPUs (and systems) that have AVX-512BW and VL.
#include "CLASS/SCREEN/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define QV_SIMD_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#include "CLASS/SCREEN/BlitRowsSimd.h"

namespace qv {

namespace {

struct Avx512 {
  using V = __m512i;
  using M = __mmask32;
  static constexpr int32_t kLanes = 32;
  QV_SIMD_INLINE static V Load(const uint16_t* p) { return _mm512_loadu_si512(p); }
  QV_SIMD_INLINE static void Store(uint16_t* p, V v) { _mm512_storeu_si512(p, v); }
  QV_SIMD_INLINE static V LoadAlpha(const uint8_t* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  QV_SIMD_INLINE static V Set1(uint16_t v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  QV_SIMD_INLINE static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
  QV_SIMD_INLINE static V Sub(V a, V b) { return _mm512_sub_epi16(a, b); }
  QV_SIMD_INLINE static V And(V a, V b) { return _mm512_and_si512(a, b); }
  QV_SIMD_INLINE static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  template <int n>
  QV_SIMD_INLINE static V Srl(V a) {
    return _mm512_srli_epi16(a, n);
  }
  template <int n>
  QV_SIMD_INLINE static V Sll(V a) {
    return _mm512_slli_epi16(a, n);
  }
  QV_SIMD_INLINE static V AddSaturatedBytes(V a, V b) { return _mm512_adds_epu8(a, b); }
  QV_SIMD_INLINE static V SubSaturated(V a, V b) { return _mm512_subs_epu16(a, b); }
  // One byte shuffle, as on AVX2: each 128-bit lane takes its own bytes 0, 0, 2, 2, .. 14, 14,
  // written here as four little-endian words.
  QV_SIMD_INLINE static V Repeat(V k) {
    return _mm512_shuffle_epi8(k,
                               _mm512_set4_epi32(0x0E0E0C0C, 0x0A0A0808, 0x06060404, 0x02020000));
  }
  QV_SIMD_INLINE static V MulLo(V a, V b) { return _mm512_mullo_epi16(a, b); }
  QV_SIMD_INLINE static V MulHi(V a, V b) { return _mm512_mulhi_epu16(a, b); }
  QV_SIMD_INLINE static V Min(V a, V b) { return _mm512_min_epi16(a, b); }
  QV_SIMD_INLINE static V Max(V a, V b) { return _mm512_max_epi16(a, b); }
  QV_SIMD_INLINE static M Eq(V a, V b) { return _mm512_cmpeq_epi16_mask(a, b); }
  QV_SIMD_INLINE static M Less(V a, V b) { return _mm512_cmplt_epi16_mask(a, b); }
  QV_SIMD_INLINE static V Select(M mask, V ifSet, V ifClear) {
    return _mm512_mask_blend_epi16(mask, ifClear, ifSet);
  }
  QV_SIMD_INLINE static bool All(M mask) { return mask == 0xFFFFFFFFu; }
  QV_SIMD_INLINE static bool Any(M mask) { return mask != 0; }
  QV_SIMD_INLINE static M MaskOr(M a, M b) { return a | b; }
  QV_SIMD_INLINE static V IncrementWhere(M mask, V v) {
    return _mm512_mask_add_epi16(v, mask, v, Set1(1));
  }
  QV_SIMD_INLINE static V DecrementWhere(M mask, V v) {
    return _mm512_mask_sub_epi16(v, mask, v, Set1(1));
  }
  QV_SIMD_INLINE static V Interleave(V a, V b) {
    return _mm512_mask_blend_epi16(0xAAAAAAAAu, a, b);
  }
  // vpermw and vpermt2w read only the low five and six bits of each index.
  QV_SIMD_INLINE static V Lookup32(V table, V i) { return _mm512_permutexvar_epi16(i, table); }
  QV_SIMD_INLINE static V Lookup64(V low, V high, V i) {
    return _mm512_permutex2var_epi16(low, i, high);
  }
  // The other half of the checkerboard is neither read nor written.
  QV_SIMD_INLINE static void StoreInterleaved(uint16_t* p, V v) {
    _mm512_mask_storeu_epi16(p, 0x55555555u, v);
    _mm512_mask_storeu_epi16(p + kLanes - 1, 0xAAAAAAAAu, v);
  }
  // A row's last pixels, fewer than 32, take the AVX2 kernels, which leave fewer than 16.
  static const BlitKernels& Tails() { return Avx2Kernels(); }
  // The zoom's gather works on groups of eight pixels, which the AVX2 byte shuffles already fill.
  static void PlanGather(GatherPlan& plan) { Avx2Kernels().planGather(plan); }
  static void Gather(const uint16_t* s, const uint8_t* a, const GatherPlan& plan, uint16_t* pixels,
                     uint8_t* alpha) {
    Avx2Kernels().gather(s, a, plan, pixels, alpha);
  }
};

}  // namespace

const BlitKernels& Avx512Kernels() { return simd::Kernels<Avx512>::kTable; }

}  // namespace qv

#else

namespace qv {
const BlitKernels& Avx512Kernels() { return TableKernels(); }
}  // namespace qv

#endif
