// The AVX2 row kernels: sixteen pixels per step, chosen at run time on CPUs that have AVX2.
#include "CLASS/SCREEN/BlitRows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Defined before the include because the kernels in that header carry this attribute; it lets them
// use AVX2 without the whole file being built for it.
#define QV_SIMD_TARGET __attribute__((target("avx2")))
#include "CLASS/SCREEN/BlitRowsSimd.h"

namespace qv {

namespace {

// The AVX2 traits the shared kernels are instantiated over. Lanes are 16 bits wide and masks are
// ordinary vectors of all-ones or zero lanes, so the mask helpers are plain arithmetic and logic.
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
  QV_SIMD_INLINE static V AddSaturatedBytes(V a, V b) { return _mm256_adds_epu8(a, b); }
  QV_SIMD_INLINE static V SubSaturated(V a, V b) { return _mm256_subs_epu16(a, b); }
  // One byte shuffle, where a multiplication by 257 would become a shift and an add.
  QV_SIMD_INLINE static V Repeat(V k) {
    // The shuffle works within each 128-bit half, so the pattern is written twice. A lane of
    // 0x0080 becomes 0x8080, which is 257 * 128.
    return _mm256_shuffle_epi8(
        k, _mm256_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 0, 0, 2, 2, 4, 4,
                            6, 6, 8, 8, 10, 10, 12, 12, 14, 14));
  }
  QV_SIMD_INLINE static V MulLo(V a, V b) { return _mm256_mullo_epi16(a, b); }
  QV_SIMD_INLINE static V MulHi(V a, V b) { return _mm256_mulhi_epu16(a, b); }
  QV_SIMD_INLINE static V Min(V a, V b) { return _mm256_min_epi16(a, b); }
  QV_SIMD_INLINE static V Max(V a, V b) { return _mm256_max_epi16(a, b); }
  QV_SIMD_INLINE static V Eq(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
  // AVX2 has only a greater-than compare for signed lanes, hence the swapped operands.
  QV_SIMD_INLINE static V Less(V a, V b) { return _mm256_cmpgt_epi16(b, a); }
  QV_SIMD_INLINE static V Select(V mask, V ifSet, V ifClear) {
    // The intrinsic takes its second operand where the mask is set, so ifClear goes first.
    return _mm256_blendv_epi8(ifClear, ifSet, mask);
  }
  // The movemask has one bit per byte, 32 in all, so a full mask reads as -1.
  QV_SIMD_INLINE static bool All(V mask) { return _mm256_movemask_epi8(mask) == -1; }
  QV_SIMD_INLINE static bool Any(V mask) { return _mm256_movemask_epi8(mask) != 0; }
  QV_SIMD_INLINE static V MaskOr(V a, V b) { return Or(a, b); }
  // A mask's lanes are -1.
  QV_SIMD_INLINE static V IncrementWhere(V mask, V v) { return Sub(v, mask); }
  QV_SIMD_INLINE static V DecrementWhere(V mask, V v) { return Add(v, mask); }
  // The bits of 0xAA choose b for lanes 1, 3, 5 and 7, and the same eight bits serve both 128-bit
  // halves.
  QV_SIMD_INLINE static V Interleave(V a, V b) { return _mm256_blend_epi16(a, b, 0xAA); }
  // The fewer than 16 pixels left at a row's end are finished by the table path.
  static const BlitKernels& Tails() { return TableKernels(); }
  // Each group that samples a window of eight pixels (enlarging) is one byte shuffle of the
  // window's pixels and one of its transparencies; wider groups go one by one.
  static void PlanGather(GatherPlan& p) {
    constexpr int32_t g = GatherPlan::kGroup;
    for (int32_t i = 0, k = 0; i + g <= p.n; i += g, ++k) {
      const int32_t base = p.columns[i];
      // Columns do not decrease, so last minus first is the group's whole spread. Columns 10, 10,
      // 11, 11, 12, 12, 13, 13 spread by 3 and get window 10; 10, 12, .. 24 spread by 14 and get
      // -1.
      p.window[k] = p.columns[i + g - 1] - base < g ? base : -1;
      for (int32_t j = 0; j < g; ++j) {
        // In a group marked -1 this offset may not fit the window or the byte, but Gather does not
        // read that group's picks.
        const auto at = static_cast<uint8_t>(p.columns[i + j] - base);
        // Pixels are two bytes, so offset 3 picks bytes 6 and 7.
        p.pixelPick[k][2 * j] = static_cast<uint8_t>(2 * at);
        p.pixelPick[k][2 * j + 1] = static_cast<uint8_t>(2 * at + 1);
        p.alphaPick[k][j] = at;
      }
    }
  }
  QV_SIMD_TARGET static void Gather(const uint16_t* s, const uint8_t* a, const GatherPlan& p,
                                    uint16_t* pixels, uint8_t* alpha) {
    constexpr int32_t g = GatherPlan::kGroup;
    int32_t i = 0;
    for (int32_t k = 0; i + g <= p.n; i += g, ++k) {
      const int32_t base = p.window[k];
      if (base < 0) {
        GatherColumns(s, a, p.columns + i, pixels + i, alpha + i, g);
        continue;
      }
      // Eight pixels are loaded even when the group samples fewer, up to 14 bytes past the last
      // one it needs; kGatherSlack covers this.
      const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + base));
      // The aligned load relies on pixelPick being aligned to 16 and each of its rows being 16
      // bytes long.
      const __m128i pick = _mm_load_si128(reinterpret_cast<const __m128i*>(p.pixelPick[k]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_shuffle_epi8(window, pick));
      const __m128i alphaWindow = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + base));
      const __m128i alphaPick = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p.alphaPick[k]));
      // Only the low eight bytes are stored, so what the zeroed upper half of alphaPick selects
      // does not matter.
      _mm_storel_epi64(reinterpret_cast<__m128i*>(alpha + i),
                       _mm_shuffle_epi8(alphaWindow, alphaPick));
    }
    // The plan has no entry for a last group of fewer than eight, so those pixels are copied by
    // column.
    GatherColumns(s, a, p.columns + i, pixels + i, alpha + i, p.n - i);
  }
};

}  // namespace

const BlitKernels& Avx2Kernels() { return simd::Kernels<Avx2>::kTable; }

}  // namespace qv

#else

namespace qv {
// Keeps the function defined on other processors, where BlitPathSupported refuses the AVX2 path.
const BlitKernels& Avx2Kernels() { return TableKernels(); }
}  // namespace qv

#endif
