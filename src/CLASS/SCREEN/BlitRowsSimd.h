// The SIMD row kernels, written once over a vector traits type and instantiated per instruction
// set (included only by the files of the paths, which define QV_SIMD_TARGET first).
#pragma once

#include <cstdint>
#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVDIB16.h"

// Traits S give: V, kLanes, Load/Store (pixels), LoadAlpha (bytes widened to 16-bit lanes),
// Set1, Add, Sub, And, Or, Srl<n>, Sll<n>, MulLo, MulHi (unsigned), Min, Max (signed),
// SubSaturated (unsigned, down to 0), AddSaturatedBytes (unsigned, per byte), Repeat(k) (257 k
// for k <= 255: the low byte in both), Eq and Less (signed), which give masks (vectors of all-ones
// lanes, or mask registers), Select(mask, ifSet, ifClear), All(mask), Any(mask), MaskOr,
// IncrementWhere(mask, v) and DecrementWhere(mask, v) (v + 1 and v - 1 in the mask's lanes) and
// Interleave(a, b) (the even lanes of a with the odd lanes of b), all on 16-bit lanes; the path's
// PlanGather and Gather kernels; and Tails(), the kernels that finish rows shorter than a vector.
// A path of 32 lanes that permutes words across the vector may also give Lookup32(table, i) and
// Lookup64(low, high, i), which take lane i mod 32 of table and lane i mod 64 of low and high
// together; and a path with masked stores StoreInterleaved(p, v), which writes v's even lanes to
// p and its odd lanes to p + kLanes - 1 and leaves the pixels between them as they are.
//
// Helpers are forced inline: vectors passed to out-of-line calls go through memory.
#define QV_SIMD_INLINE QV_SIMD_TARGET inline __attribute__((always_inline))

namespace qv::simd {

// The rows' ends and the zoom's gather of a path without byte shuffles of its own: the table
// path's. Such a path's traits derive from it.
struct TableTailsAndGather {
  static const BlitKernels& Tails() { return TableKernels(); }
  static void PlanGather(GatherPlan& plan) { TableKernels().planGather(plan); }
  static void Gather(const uint16_t* s, const uint8_t* a, const GatherPlan& plan, uint16_t* pixels,
                     uint8_t* alpha) {
    TableKernels().gather(s, a, plan, pixels, alpha);
  }
};

// floor(a * b / 255) for a * b <= 65535: (x * 0x8081) >> 23.
template <class S>
QV_SIMD_INLINE typename S::V Mul(typename S::V a, typename S::V b) {
  return S::template Srl<7>(S::MulHi(S::MulLo(a, b), S::Set1(0x8081)));
}

template <class S>
struct Rgb {
  typename S::V r, g, b;
};

// Red8, Green8 and Blue8 of each pixel. Widening a field by repeating its top bits is a
// multiplication by 33 / 4 (five bits) or 65 / 16 (six bits) rounded down, done as the high half
// of a product with the field still in place: red (r << 11) * 264 >> 16, green (g << 5) * 8320
// >> 16, blue (b << 11) * 264 >> 16 after moving it up.
template <class S>
QV_SIMD_INLINE Rgb<S> Unpack(typename S::V p) {
  const auto top5 = S::Set1(0xF800);
  const auto five = S::Set1(264);
  return {S::MulHi(S::And(p, top5), five), S::MulHi(S::And(p, S::Set1(0x07E0)), S::Set1(8320)),
          S::MulHi(S::template Sll<11>(p), five)};
}

// Shifting before masking takes the masks Unpack uses, which leaves more registers free.
template <class S>
QV_SIMD_INLINE typename S::V Pack(const Rgb<S>& c) {
  return S::Or(S::Or(S::And(S::template Sll<8>(c.r), S::Set1(0xF800)),
                     S::And(S::template Sll<3>(c.g), S::Set1(0x07E0))),
               S::template Srl<3>(c.b));
}

// mul(ks, s) + mul(kd, d) per channel.
template <class S>
QV_SIMD_INLINE Rgb<S> Mix(const Rgb<S>& s, const Rgb<S>& d, typename S::V ks, typename S::V kd) {
  return {S::Add(Mul<S>(ks, s.r), Mul<S>(kd, d.r)), S::Add(Mul<S>(ks, s.g), Mul<S>(kd, d.g)),
          S::Add(Mul<S>(ks, s.b), Mul<S>(kd, d.b))};
}

// mul(k, x) for x <= 255 as one high product x * m >> 16 with the factor m = 257 k + 1: its
// error against k x / 255 is x (255 - k) / (65536 * 255), below 1 / 255, so it never reaches the
// next integer. The factor of 255 - k is 257 (255 - k) + 1 = 65536 - 257 k. k = 0 and k = 255
// wrap one of the two to 0: callers take those lanes from elsewhere.
template <class S>
struct Factors {
  typename S::V of, rest;  // of k and of 255 - k
};
template <class S>
QV_SIMD_INLINE Factors<S> FactorsOf(typename S::V k) {
  // Adding 1 as subtracting all ones spares a register: all ones cost one compare to make.
  const auto k257 = S::Repeat(k);
  return {S::Sub(k257, S::Set1(0xFFFF)), S::Sub(S::Set1(0), k257)};
}

// mul(k, a) + mul(255 - k, b) per channel, for 0 < k < 255.
template <class S>
QV_SIMD_INLINE Rgb<S> MixBy(const Rgb<S>& a, const Rgb<S>& b, const Factors<S>& k) {
  return {S::Add(S::MulHi(a.r, k.of), S::MulHi(b.r, k.rest)),
          S::Add(S::MulHi(a.g, k.of), S::MulHi(b.g, k.rest)),
          S::Add(S::MulHi(a.b, k.of), S::MulHi(b.b, k.rest))};
}

// The pixels mul(k, a) + mul(255 - k, b) per channel for per-lane k: lanes of k = 255 are a's
// and of k = 0 b's.
template <class S>
QV_SIMD_INLINE typename S::V MixPixels(typename S::V a, typename S::V b, typename S::V k) {
  const auto mixed = Pack<S>(MixBy<S>(Unpack<S>(a), Unpack<S>(b), FactorsOf<S>(k)));
  return S::Select(S::Eq(k, S::Set1(255)), a, S::Select(S::Eq(k, S::Set1(0)), b, mixed));
}

// A row's level with its factors, fixed for the row.
template <class S>
struct Level {
  typename S::V v;
  Factors<S> k;
  uint8_t value;
};

// min(255, d + s) and max(0, d - (255 - s)) per channel, for a source channel s already weighted.
template <class S>
struct AddStep {
  // Channels fill only their lanes' low bytes, so a saturating byte add is the clamped sum.
  QV_SIMD_INLINE static typename S::V Whole(typename S::V d, typename S::V s) {
    return S::AddSaturatedBytes(d, s);
  }
};
template <class S>
struct SubStep {
  // d + s is at most 510, so subtracting 255 with saturation stops at 0.
  QV_SIMD_INLINE static typename S::V Whole(typename S::V d, typename S::V s) {
    return S::SubSaturated(S::Add(d, s), S::Set1(255));
  }
};

template <class S, class Step>
QV_SIMD_INLINE Rgb<S> Stepped(const Rgb<S>& d, const Rgb<S>& s) {
  return {Step::Whole(d.r, s.r), Step::Whole(d.g, s.g), Step::Whole(d.b, s.b)};
}

// Each op maps (source pixels, their transparencies, destination pixels, level) to the new
// destination pixels. The general formulas give the table path's special cases by themselves
// (mul(255, x) = x, mul(0, x) = 0) except where an op masks transparency 255 explicitly.
// Every op leaves pixels of transparency 255 as they are, and BltAlpha copies opaque ones, so
// whole vectors of either kind take a short cut.
template <class S>
struct BlendOpV {
  static constexpr bool kSkipsInvisible = false;
  static constexpr bool kCopiesOpaque = false;
  QV_SIMD_INLINE static typename S::V Apply(typename S::V s, typename S::V, typename S::V d,
                                            const Level<S>& level) {
    if (level.value == 0) return s;
    if (level.value == 255) return d;
    return Pack<S>(MixBy<S>(Unpack<S>(d), Unpack<S>(s), level.k));
  }
};

template <class S>
struct AlphaOpV {
  static constexpr bool kSkipsInvisible = true;
  static constexpr bool kCopiesOpaque = true;
  QV_SIMD_INLINE static typename S::V Apply(typename S::V s, typename S::V t, typename S::V d,
                                            const Level<S>&) {
    return MixPixels<S>(d, s, t);
  }
};

template <class S>
struct AlphaLevelOpV {
  static constexpr bool kSkipsInvisible = true;
  static constexpr bool kCopiesOpaque = false;
  // mul(255 - L, 255 - t) as one high product by the row's factor of 255 - L, which wraps at
  // level 0, where the weight is 255 - t itself.
  QV_SIMD_INLINE static typename S::V Apply(typename S::V s, typename S::V t, typename S::V d,
                                            const Level<S>& level) {
    const auto opacity = S::Sub(S::Set1(255), t);
    return MixPixels<S>(s, d, level.value == 0 ? opacity : S::MulHi(opacity, level.k.rest));
  }
};

template <class S, class Step, bool kLevel>
struct ScaledOpV {
  static constexpr bool kSkipsInvisible = true;
  static constexpr bool kCopiesOpaque = false;
  // mul(L, d) + mul(255 - L, out) per channel: at level 255 the destination, at 0 out itself.
  QV_SIMD_INLINE static typename S::V Levelled(const Rgb<S>& d, const Rgb<S>& out,
                                               const Level<S>& level) {
    if (!kLevel || level.value == 0) return Pack<S>(out);
    return Pack<S>(MixBy<S>(d, out, level.k));
  }
  QV_SIMD_INLINE static typename S::V Apply(typename S::V s, typename S::V t, typename S::V d,
                                            const Level<S>& level) {
    if (kLevel && level.value == 255) return d;
    const Rgb<S> dc = Unpack<S>(d), sc = Unpack<S>(s);
    // mul(255 - t, x) as one high product by the factor of 255 - t, which is 65536 at t = 0:
    // there the factor 65535 and x + 1 give x.
    const auto opaque = S::Eq(t, S::Set1(0));
    const auto f = S::DecrementWhere(opaque, FactorsOf<S>(t).rest);
    const Rgb<S> weighted = {S::MulHi(S::IncrementWhere(opaque, sc.r), f),
                             S::MulHi(S::IncrementWhere(opaque, sc.g), f),
                             S::MulHi(S::IncrementWhere(opaque, sc.b), f)};
    return S::Select(S::Eq(t, S::Set1(255)), d,
                     Levelled(dc, Stepped<S, Step>(dc, weighted), level));
  }
  // Every pixel opaque: the weight is 255 and mul(255, s) = s.
  QV_SIMD_INLINE static typename S::V ApplyOpaque(typename S::V s, typename S::V d,
                                                  const Level<S>& level) {
    if (kLevel && level.value == 255) return d;
    const Rgb<S> dc = Unpack<S>(d);
    return Levelled(dc, Stepped<S, Step>(dc, Unpack<S>(s)), level);
  }
};

template <class S, class Op>
QV_SIMD_TARGET void Row(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t level,
                        RowKernel tail) {
  const auto lv = S::Set1(level);
  const Level<S> levelled = {lv, FactorsOf<S>(lv), level};
  int32_t i = 0;
  for (; i + S::kLanes <= n; i += S::kLanes) {
    const auto t = a != nullptr ? S::LoadAlpha(a + i) : lv;
    if constexpr (Op::kSkipsInvisible) {
      if (S::All(S::Eq(t, S::Set1(255)))) continue;
    }
    if constexpr (Op::kCopiesOpaque) {
      if (S::All(S::Eq(t, S::Set1(0)))) {
        S::Store(d + i, S::Load(s + i));
        continue;
      }
    }
    if constexpr (requires { Op::ApplyOpaque(lv, lv, levelled); }) {
      if (S::All(S::Eq(t, S::Set1(0)))) {
        S::Store(d + i, Op::ApplyOpaque(S::Load(s + i), S::Load(d + i), levelled));
        continue;
      }
    }
    S::Store(d + i, Op::Apply(S::Load(s + i), t, S::Load(d + i), levelled));
  }
  if (i < n) tail(s + i, a != nullptr ? a + i : nullptr, d + i, n - i, level);
}

template <class S, int kType>
QV_SIMD_INLINE typename S::V ColourEffect(typename S::V p) {
  const Rgb<S> c = Unpack<S>(p);
  const auto full = S::Set1(255);
  if constexpr (kType == 2)
    return Pack<S>({S::Sub(full, c.r), S::Sub(full, c.g), S::Sub(full, c.b)});
  auto y =
      S::Add(S::Add(S::template Srl<2>(c.r), S::template Srl<1>(c.g)), S::template Srl<3>(c.b));
  if constexpr (kType == 1) return Pack<S>({y, Mul<S>(S::Set1(224), y), Mul<S>(S::Set1(204), y)});
  if constexpr (kType == 3) y = S::Sub(full, y);
  return Pack<S>({y, y, y});
}

template <class S, int kType>
QV_SIMD_TARGET void ColourEffectRow(uint16_t* p, int32_t n) {
  int32_t i = 0;
  for (; i + S::kLanes <= n; i += S::kLanes)
    S::Store(p + i, ColourEffect<S, kType>(S::Load(p + i)));
  if (i < n) S::Tails().colourEffect(p + i, n - i, kType);
}

template <class S>
concept HasWordLookups = requires(typename S::V v) {
  S::Lookup32(v, v);
  S::Lookup64(v, v, v);
};
template <class S>
concept HasInterleavedStore = requires(uint16_t* p, typename S::V v) {
  S::StoreInterleaved(p, v);
};

// A fade's products at one level where the path looks words up: for the from weight 255 - level
// and the to weight level, mul(weight, the widened field) for every value of the five-bit red and
// blue fields (which widen alike) and the six-bit green one. Red is kept in the upper byte and
// green three bits up, so that the two pictures' sums are packed by masks alone.
template <class S>
struct FadeTables {
  typename S::V red[2], blue[2], green[2][2];
};

template <class S>
QV_SIMD_TARGET FadeTables<S> MakeFadeTables(uint8_t level) {
  alignas(64) uint16_t blue[2][32], green[2][64];
  const uint8_t weight[2] = {static_cast<uint8_t>(255 - level), level};
  for (int k = 0; k < 2; ++k) {
    for (int x = 0; x < 32; ++x) blue[k][x] = qv::Mul(weight[k], Blue8(static_cast<uint16_t>(x)));
    for (int x = 0; x < 64; ++x) {
      const uint8_t product = qv::Mul(weight[k], Green8(static_cast<uint16_t>(x << 5)));
      green[k][x] = static_cast<uint16_t>(product << 3);
    }
  }
  FadeTables<S> t;
  for (int k = 0; k < 2; ++k) {
    t.blue[k] = S::Load(blue[k]);
    t.red[k] = S::template Sll<8>(t.blue[k]);
    t.green[k][0] = S::Load(green[k]);
    t.green[k][1] = S::Load(green[k] + 32);
  }
  return t;
}

// The fade of one step: by the products of the row's level, or by looking them up.
template <class S>
QV_SIMD_INLINE typename S::V Fade(typename S::V from, typename S::V to, const Level<S>& fade) {
  return Pack<S>(MixBy<S>(Unpack<S>(to), Unpack<S>(from), fade.k));
}
template <class S>
QV_SIMD_INLINE typename S::V Fade(typename S::V from, typename S::V to, const FadeTables<S>& t) {
  const auto red = S::Add(S::Lookup32(t.red[0], S::template Srl<11>(from)),
                          S::Lookup32(t.red[1], S::template Srl<11>(to)));
  const auto green = S::Add(S::Lookup64(t.green[0][0], t.green[0][1], S::template Srl<5>(from)),
                            S::Lookup64(t.green[1][0], t.green[1][1], S::template Srl<5>(to)));
  const auto blue = S::Add(S::Lookup32(t.blue[0], from), S::Lookup32(t.blue[1], to));
  return S::Or(S::Or(S::And(red, S::Set1(0xF800)), S::And(green, S::Set1(0x07E0))),
               S::template Srl<3>(blue));
}

// What a checkerboard step puts in its pixels: a copy of either frame (the ends of a fade, and of
// a wipe, whose weights are then all 0 or all 255), a fade at one level or a wipe.
enum class CheckerMode { From, To, Fade, Rule };

// One step of a checkerboard row: of the 2 * kLanes - 1 pixels at f, t and o, the even ones are
// blended. A second load one pixel short of a vector puts the next kLanes even pixels in its odd
// lanes, so one interleave gathers them all and two (or two masked stores) put them back, with
// no work spent on the other half; a wipe's lanes that are all not yet begun or all done take the
// short cut of a copy. Weights are the row's Level, or a fade's FadeTables.
template <class S, CheckerMode kMode, class Weights>
QV_SIMD_INLINE void CheckerStep(const uint16_t* f, const uint16_t* t, const uint8_t* rule,
                                uint16_t* o, const Weights& fade) {
  constexpr int32_t n = S::kLanes - 1;
  const auto from = S::Interleave(S::Load(f), S::Load(f + n));
  const auto to = S::Interleave(S::Load(t), S::Load(t + n));
  typename S::V r;
  if constexpr (kMode == CheckerMode::From) {
    r = from;
  } else if constexpr (kMode == CheckerMode::To) {
    r = to;
  } else if constexpr (kMode == CheckerMode::Fade) {
    r = Fade<S>(from, to, fade);
  } else {
    // clamp(2 * level - value, 0, 255), with 2 * level in fade.v.
    const auto full = S::Set1(255);
    const auto values = S::Interleave(S::LoadAlpha(rule), S::LoadAlpha(rule + n));
    const auto w = S::Min(S::SubSaturated(fade.v, values), full);
    const auto waiting = S::Eq(w, S::Set1(0)), done = S::Eq(w, full);
    if (S::All(waiting)) {
      r = from;
    } else if (S::All(done)) {
      r = to;
    } else {
      // Most steps of a wipe lie wholly inside or outside its edge, where no lane needs a copy.
      r = Pack<S>(MixBy<S>(Unpack<S>(to), Unpack<S>(from), FactorsOf<S>(w)));
      if (S::Any(S::MaskOr(waiting, done))) r = S::Select(done, to, S::Select(waiting, from, r));
    }
  }
  if constexpr (HasInterleavedStore<S>) {
    S::StoreInterleaved(o, r);
  } else {
    // Both loads come before both stores: the stores share pixel n, which neither changes.
    const auto low = S::Load(o), high = S::Load(o + n);
    S::Store(o, S::Interleave(r, low));
    S::Store(o + n, S::Interleave(high, r));
  }
}

// The pixels start, start + 2, .. of a row of n; its end goes through a padded copy.
template <class S, CheckerMode kMode, class Weights>
QV_SIMD_INLINE void CheckerRow(const uint16_t* f, const uint16_t* t, const uint8_t* rule,
                               uint16_t* o, int32_t start, int32_t n, const Weights& level) {
  constexpr bool kRule = kMode == CheckerMode::Rule;
  constexpr int32_t kStep = 2 * S::kLanes;
  int32_t i = start;
  for (; i + kStep - 1 <= n; i += kStep) {
    CheckerStep<S, kMode>(f + i, t + i, kRule ? rule + i : nullptr, o + i, level);
  }
  if (i >= n) return;
  const auto left = static_cast<size_t>(n - i);
  uint16_t pf[kStep] = {}, pt[kStep] = {}, po[kStep] = {};
  uint8_t pr[kStep] = {};
  std::memcpy(pf, f + i, left * 2);
  std::memcpy(pt, t + i, left * 2);
  std::memcpy(po, o + i, left * 2);
  if constexpr (kRule) std::memcpy(pr, rule + i, left);
  CheckerStep<S, kMode>(pf, pt, pr, po, level);
  std::memcpy(o + i, po, left * 2);
}

// The frame and the weights are copies: the pixel stores, which may alias anything, would
// otherwise reload them at every row, and rows are short enough for that to cost a tenth.
template <class S, CheckerMode kMode, class Weights>
QV_SIMD_TARGET void CheckerRows(const CheckerFrame c, const Weights level) {
  for (int32_t y = 0; y < c.height; ++y) {
    const int32_t at = y * c.width;
    CheckerRow<S, kMode>(c.from + at, c.to + at, c.rule != nullptr ? c.rule + at : nullptr,
                         c.out + at, (c.parity + y) & 1, c.width, level);
  }
}

// The kernel table of one instruction set, with the traits' tail kernels finishing each row.
template <class S>
struct Kernels {
  template <class Op, BlendOp kOp>
  QV_SIMD_TARGET static void Run(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n,
                                 uint8_t level) {
    Row<S, Op>(s, a, d, n, level, S::Tails().rows[static_cast<int>(kOp)]);
  }
  QV_SIMD_TARGET static void MulRow(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t n) {
    uint16_t lanes[S::kLanes];
    int32_t i = 0;
    for (; i + S::kLanes <= n; i += S::kLanes) {
      S::Store(lanes, Mul<S>(S::LoadAlpha(a + i), S::LoadAlpha(b + i)));
      for (int k = 0; k < S::kLanes; ++k) out[i + k] = static_cast<uint8_t>(lanes[k]);
    }
    if (i < n) S::Tails().mul(a + i, b + i, out + i, n - i);
  }
  QV_SIMD_TARGET static void ColourEffects(uint16_t* p, int32_t n, int type) {
    switch (type) {
      case 0: return ColourEffectRow<S, 0>(p, n);
      case 1: return ColourEffectRow<S, 1>(p, n);
      case 2: return ColourEffectRow<S, 2>(p, n);
      case 3: return ColourEffectRow<S, 3>(p, n);
      default: return;
    }
  }
  QV_SIMD_TARGET static void Tint(uint16_t* p, const uint16_t* mask, int32_t n, uint8_t keep,
                                  uint8_t addRed, uint8_t addGreen, uint8_t addBlue,
                                  uint8_t threshold) {
    const auto k = S::Set1(keep);
    const Rgb<S> add = {S::Set1(addRed), S::Set1(addGreen), S::Set1(addBlue)};
    const auto limit = S::Set1(threshold);
    int32_t i = 0;
    for (; i + S::kLanes <= n; i += S::kLanes) {
      const auto d = S::Load(p + i);
      const Rgb<S> c = Unpack<S>(d);
      const auto out = Pack<S>({S::Add(Mul<S>(k, c.r), add.r), S::Add(Mul<S>(k, c.g), add.g),
                                S::Add(Mul<S>(k, c.b), add.b)});
      if (mask == nullptr) {
        S::Store(p + i, out);
      } else {
        const auto red = Unpack<S>(S::Load(mask + i)).r;
        S::Store(p + i, S::Select(S::Less(red, limit), out, d));
      }
    }
    if (i < n) {
      S::Tails().tint(p + i, mask != nullptr ? mask + i : nullptr, n - i, keep, addRed, addGreen,
                      addBlue, threshold);
    }
  }
  QV_SIMD_TARGET static void Checker(const CheckerFrame& c) {
    const auto v = S::Set1(c.level);
    const Level<S> level = {v, FactorsOf<S>(v), c.level};
    if (c.level == 0) return CheckerRows<S, CheckerMode::From>(c, level);
    if (c.level == 255) return CheckerRows<S, CheckerMode::To>(c, level);
    if (c.rule == nullptr) {
      if constexpr (HasWordLookups<S>)
        return CheckerRows<S, CheckerMode::Fade>(c, MakeFadeTables<S>(c.level));
      return CheckerRows<S, CheckerMode::Fade>(c, level);
    }
    const Level<S> twice = {S::Set1(static_cast<uint16_t>(2 * c.level)), level.k, c.level};
    CheckerRows<S, CheckerMode::Rule>(c, twice);
  }
  // clang-format off
  static constexpr BlitKernels kTable = {
      {Run<BlendOpV<S>, BlendOp::Blend>,
       Run<AlphaOpV<S>, BlendOp::Alpha>,
       Run<AlphaLevelOpV<S>, BlendOp::AlphaLevel>,
       Run<ScaledOpV<S, AddStep<S>, false>, BlendOp::Add>,
       Run<ScaledOpV<S, AddStep<S>, true>, BlendOp::AddLevel>,
       Run<ScaledOpV<S, SubStep<S>, false>, BlendOp::Sub>,
       Run<ScaledOpV<S, SubStep<S>, true>, BlendOp::SubLevel>},
      ColourEffects,
      Tint,
      S::PlanGather,
      S::Gather,
      MulRow,
      Checker};
  // clang-format on
};

}  // namespace qv::simd
