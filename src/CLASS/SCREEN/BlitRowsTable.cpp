// The table-driven row kernels: the reference arithmetic of every blend.
#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

namespace {

// d = mul(ks, s) + mul(kd, d) per channel.
inline uint16_t Mix(uint16_t s, uint16_t d, uint8_t ks, uint8_t kd) {
  // The weights passed by the callers add up to 255, so the two products share one byte's range
  // and the casts lose nothing.
  return PackRGB565(static_cast<uint8_t>(Mul(ks, Red8(s)) + Mul(kd, Red8(d))),
                    static_cast<uint8_t>(Mul(ks, Green8(s)) + Mul(kd, Green8(d))),
                    static_cast<uint8_t>(Mul(ks, Blue8(s)) + Mul(kd, Blue8(d))));
}

// The additive and subtractive steps work on channels; the level variants blend the stepped
// channels with the destination's before packing.
using ScaledStep = uint8_t (*)(uint8_t d, uint8_t s, uint8_t k);

template <ScaledStep step>
inline uint16_t Scaled(uint16_t s, uint16_t d, uint8_t k) {
  // The step takes the destination channel first, the reverse of this function's own s, d order;
  // additive and subtractive steps are not symmetric, so the order matters.
  return PackRGB565(step(Red8(d), Red8(s), k), step(Green8(d), Green8(s), k),
                    step(Blue8(d), Blue8(s), k));
}

template <ScaledStep step>
inline uint8_t ScaledLevelChannel(uint8_t d, uint8_t s, uint8_t k, uint8_t level, uint8_t take) {
  // Here level is the destination's weight and take the weight of the stepped result.
  return static_cast<uint8_t>(Mul(level, d) + Mul(take, step(d, s, k)));
}

template <ScaledStep step>
inline uint16_t ScaledLevel(uint16_t s, uint16_t d, uint8_t k, uint8_t level) {
  const auto take = static_cast<uint8_t>(255 - level);
  // Packing happens once, after both the step and the blend, so the stepped value is not cut to 5
  // or 6 bits in between.
  return PackRGB565(ScaledLevelChannel<step>(Red8(d), Red8(s), k, level, take),
                    ScaledLevelChannel<step>(Green8(d), Green8(s), k, level, take),
                    ScaledLevelChannel<step>(Blue8(d), Blue8(s), k, level, take));
}

// A higher level means a fainter source: level 64 weighs the source by 191 and the destination by
// 64. The unnamed alpha row is ignored; it is there to match the signature shared by the blend
// kernels.
void RowBlend(const uint16_t* s, const uint8_t*, uint16_t* d, int32_t n, uint8_t level) {
  const auto keep = level;
  const auto take = static_cast<uint8_t>(255 - level);
  for (int32_t i = 0; i < n; ++i) d[i] = Mix(s[i], d[i], take, keep);
}

// Alpha is a transparency: 0 copies the source pixel and 255 leaves the destination untouched, so
// both ends skip the arithmetic.
void RowAlpha(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t) {
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t t = a[i];
    if (t == 0) {
      d[i] = s[i];
    } else if (t != 255) {
      d[i] = Mix(s[i], d[i], static_cast<uint8_t>(255 - t), t);
    }
  }
}

void RowAlphaLevel(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t level) {
  const auto opacity = static_cast<uint8_t>(255 - level);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t t = a[i];
    if (t == 255) continue;
    // Both transparencies are turned into opacities before multiplying. With level 128 and alpha
    // 155 the factors are 127 and 100, so o is about 50 and the destination keeps about 205.
    const uint8_t o = Mul(opacity, static_cast<uint8_t>(255 - t));
    d[i] = Mix(s[i], d[i], o, static_cast<uint8_t>(255 - o));
  }
}

template <ScaledStep step>
void RowScaled(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t) {
  for (int32_t i = 0; i < n; ++i) {
    // The step's strength is the inverted alpha, so 255 would mean strength 0 and the pixel is
    // skipped.
    if (a[i] != 255) d[i] = Scaled<step>(s[i], d[i], static_cast<uint8_t>(255 - a[i]));
  }
}

template <ScaledStep step>
void RowScaledLevel(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t level) {
  for (int32_t i = 0; i < n; ++i) {
    // Unlike in RowAlphaLevel, level is not multiplied into the strength; ScaledLevel applies it
    // after the step has run at its full alpha strength.
    if (a[i] != 255) d[i] = ScaledLevel<step>(s[i], d[i], static_cast<uint8_t>(255 - a[i]), level);
  }
}

template <typename PixelFn>
void MapRow(uint16_t* p, int32_t n, PixelFn&& fn) {
  for (int32_t i = 0; i < n; ++i) p[i] = fn(p[i]);
}

// (R >> 2) + (G >> 1) + (B >> 3): at most 221.
inline uint8_t Luma(uint16_t p) {
  // White gives 63 + 127 + 31 = 221, so the sum cannot overflow the byte.
  return static_cast<uint8_t>((Red8(p) >> 2) + (Green8(p) >> 1) + (Blue8(p) >> 3));
}

// Recolours the row in place; a type outside 0 to 3 leaves it unchanged.
void ColourEffectRow(uint16_t* p, int32_t n, int type) {
  switch (type) {
    case 0:
      MapRow(p, n, [](uint16_t x) {
        const uint8_t y = Luma(x);
        return PackRGB565(y, y, y);
      });
      break;
    case 1:
      MapRow(p, n, [](uint16_t x) {
        const uint8_t y = Luma(x);
        // Green and blue are reduced in proportion to the grey, giving a warm tone: y = 200
        // becomes about 200, 176, 160.
        return PackRGB565(y, Mul(224, y), Mul(204, y));
      });
      break;
    case 2:
      MapRow(p, n, [](uint16_t x) {
        return PackRGB565(static_cast<uint8_t>(255 - Red8(x)),
                          static_cast<uint8_t>(255 - Green8(x)),
                          static_cast<uint8_t>(255 - Blue8(x)));
      });
      break;
    case 3:
      MapRow(p, n, [](uint16_t x) {
        // As Luma stops at 221, the inverted grey never falls below 34.
        const auto y = static_cast<uint8_t>(255 - Luma(x));
        return PackRGB565(y, y, y);
      });
      break;
    default: break;
  }
}

void TintRow(uint16_t* p, const uint16_t* mask, int32_t n, uint8_t keep, uint8_t addRed,
             uint8_t addGreen, uint8_t addBlue, uint8_t threshold) {
  for (int32_t i = 0; i < n; ++i) {
    // A null mask tints the whole row. With a mask, only pixels whose mask red is below threshold
    // are tinted, so threshold 0 tints none.
    if (mask != nullptr && Red8(mask[i]) >= threshold) continue;
    // The casts wrap instead of saturating, so keep and each added amount must fit in 255
    // together: with keep 155, up to 100 can be added.
    p[i] = PackRGB565(static_cast<uint8_t>(Mul(keep, Red8(p[i])) + addRed),
                      static_cast<uint8_t>(Mul(keep, Green8(p[i])) + addGreen),
                      static_cast<uint8_t>(Mul(keep, Blue8(p[i])) + addBlue));
  }
}

// The columns alone are the plan.
void PlanGather(GatherPlan&) {}

void GatherRow(const uint16_t* s, const uint8_t* a, const GatherPlan& plan, uint16_t* pixels,
               uint8_t* alpha) {
  // Since PlanGather computes nothing, plan.columns and plan.n must already be filled in by the
  // caller.
  GatherColumns(s, a, plan.columns, pixels, alpha, plan.n);
}

// Each output depends only on the inputs at its own index, so in this version out may be the same
// row as a or b.
void MulRow(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t n) {
  for (int32_t i = 0; i < n; ++i) out[i] = Mul(a[i], b[i]);
}

constexpr BlitKernels kTable = {
    {RowBlend, RowAlpha, RowAlphaLevel, RowScaled<AddScaled>, RowScaledLevel<AddScaled>,
     RowScaled<SubScaled>, RowScaledLevel<SubScaled>},
    ColourEffectRow,
    TintRow,
    PlanGather,
    GatherRow,
    MulRow,
    TableCheckerFrame};

}  // namespace

// Each output index looks up its own source column, so columns may repeat or run backwards: 0, 0,
// 1 doubles the first pixel. Indices are not range-checked, and pixels and alpha must not overlap
// the source rows.
void GatherColumns(const uint16_t* s, const uint8_t* a, const int32_t* columns, uint16_t* pixels,
                   uint8_t* alpha, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    pixels[i] = s[columns[i]];
    alpha[i] = a[columns[i]];
  }
}

// The table is constexpr, so it is ready before any dynamic initialisation and the reference stays
// valid throughout the program.
const BlitKernels& TableKernels() { return kTable; }

}  // namespace qv
