// The wasm SIMD128 row kernels: eight pixels per step, for the web build.
#include "CLASS/SCREEN/BlitRows.h"

#if defined(__wasm_simd128__)

#include <wasm_simd128.h>

#define QV_SIMD_TARGET
#include "CLASS/SCREEN/BlitRowsSimd.h"

namespace qv {

namespace {

// Stateless: the kernel templates take this type as their parameter and reach the vector
// instructions through its static functions.
struct Wasm128 : simd::TableTailsAndGather {
  using V = v128_t;
  static constexpr int32_t kLanes = 8;
  QV_SIMD_INLINE static V Load(const uint16_t* p) { return wasm_v128_load(p); }
  QV_SIMD_INLINE static void Store(uint16_t* p, V v) { wasm_v128_store(p, v); }
  // Reads eight bytes, not sixteen, and zero-extends each to a lane, so 0xFF becomes 255.
  QV_SIMD_INLINE static V LoadAlpha(const uint8_t* p) { return wasm_u16x8_load8x8(p); }
  QV_SIMD_INLINE static V Set1(uint16_t v) { return wasm_i16x8_splat(static_cast<int16_t>(v)); }
  QV_SIMD_INLINE static V Add(V a, V b) { return wasm_i16x8_add(a, b); }
  QV_SIMD_INLINE static V Sub(V a, V b) { return wasm_i16x8_sub(a, b); }
  QV_SIMD_INLINE static V And(V a, V b) { return wasm_v128_and(a, b); }
  QV_SIMD_INLINE static V Or(V a, V b) { return wasm_v128_or(a, b); }
  // A logical shift that brings in zeros. Wasm takes the count modulo 16, so n must stay below 16:
  // a shift by 16 would leave the lane as it was, not clear it.
  template <int n>
  QV_SIMD_INLINE static V Srl(V a) {
    return wasm_u16x8_shr(a, n);
  }
  template <int n>
  QV_SIMD_INLINE static V Sll(V a) {
    return wasm_i16x8_shl(a, n);
  }
  // Saturates each byte by itself, so the low byte of a lane never carries into the high one.
  QV_SIMD_INLINE static V AddSaturatedBytes(V a, V b) { return wasm_u8x16_add_sat(a, b); }
  QV_SIMD_INLINE static V SubSaturated(V a, V b) { return wasm_u16x8_sub_sat(a, b); }
  // k * 257 is k << 8 | k for k up to 255: 0x80 becomes 0x8080.
  QV_SIMD_INLINE static V Repeat(V k) { return wasm_i16x8_mul(k, wasm_i16x8_splat(257)); }
  QV_SIMD_INLINE static V MulLo(V a, V b) { return wasm_i16x8_mul(a, b); }
  // The high halves of the eight 32-bit products.
  QV_SIMD_INLINE static V MulHi(V a, V b) {
    // In little-endian lane order the odd 16-bit lanes are the high halves. Indexes 1 to 7 take
    // products 0 to 3 from the first operand, 9 to 15 take products 4 to 7 from the second; 0x8000
    // * 4 = 0x20000 gives 2.
    return wasm_i16x8_shuffle(wasm_u32x4_extmul_low_u16x8(a, b), wasm_u32x4_extmul_high_u16x8(a, b),
                              1, 3, 5, 7, 9, 11, 13, 15);
  }
  // Signed, as are Max and Less: a lane of 0x8000 or more ranks below 0.
  QV_SIMD_INLINE static V Min(V a, V b) { return wasm_i16x8_min(a, b); }
  QV_SIMD_INLINE static V Max(V a, V b) { return wasm_i16x8_max(a, b); }
  QV_SIMD_INLINE static V Eq(V a, V b) { return wasm_i16x8_eq(a, b); }
  QV_SIMD_INLINE static V Less(V a, V b) { return wasm_i16x8_lt(a, b); }
  QV_SIMD_INLINE static V Select(V mask, V ifSet, V ifClear) {
    // The intrinsic takes the mask last, and chooses bit by bit.
    return wasm_v128_bitselect(ifSet, ifClear, mask);
  }
  // Tests that no lane is zero, which equals "all set" only for true masks of 0 and -1; a lane
  // holding 1 would pass as well.
  QV_SIMD_INLINE static bool All(V mask) { return wasm_i16x8_all_true(mask); }
  QV_SIMD_INLINE static bool Any(V mask) { return wasm_v128_any_true(mask); }
  QV_SIMD_INLINE static V MaskOr(V a, V b) { return Or(a, b); }
  // A mask's lanes are -1.
  QV_SIMD_INLINE static V IncrementWhere(V mask, V v) { return Sub(v, mask); }
  QV_SIMD_INLINE static V DecrementWhere(V mask, V v) { return Add(v, mask); }
  QV_SIMD_INLINE static V Interleave(V a, V b) {
    // Indexes from 8 up name lanes of b, so 9 is b's lane 1: even lanes come from a, odd ones from
    // b, each staying in its own position.
    return wasm_i16x8_shuffle(a, b, 0, 9, 2, 11, 4, 13, 6, 15);
  }
};

}  // namespace

const BlitKernels& Wasm128Kernels() { return simd::Kernels<Wasm128>::kTable; }

}  // namespace qv

#else

namespace qv {
// Without SIMD128 the same function hands out the table kernels, so callers need no conditional
// code.
const BlitKernels& Wasm128Kernels() { return TableKernels(); }
}  // namespace qv

#endif
