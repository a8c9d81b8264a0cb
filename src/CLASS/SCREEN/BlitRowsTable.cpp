// The table-driven row kernels: the reference arithmetic of every blend.
#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

namespace {

// d = mul(ks, s) + mul(kd, d) per channel.
inline uint16_t Mix(uint16_t s, uint16_t d, uint8_t ks, uint8_t kd) {
  return PackRGB565(static_cast<uint8_t>(Mul(ks, Red8(s)) + Mul(kd, Red8(d))),
                    static_cast<uint8_t>(Mul(ks, Green8(s)) + Mul(kd, Green8(d))),
                    static_cast<uint8_t>(Mul(ks, Blue8(s)) + Mul(kd, Blue8(d))));
}

inline uint16_t Add(uint16_t s, uint16_t d, uint8_t k) {
  return PackRGB565(AddScaled(Red8(d), Red8(s), k), AddScaled(Green8(d), Green8(s), k),
                    AddScaled(Blue8(d), Blue8(s), k));
}

inline uint16_t Sub(uint16_t s, uint16_t d, uint8_t k) {
  return PackRGB565(SubScaled(Red8(d), Red8(s), k), SubScaled(Green8(d), Green8(s), k),
                    SubScaled(Blue8(d), Blue8(s), k));
}

void RowBlend(const uint16_t* s, const uint8_t*, uint16_t* d, int32_t n, uint8_t level) {
  const auto keep = level;
  const auto take = static_cast<uint8_t>(255 - level);
  for (int32_t i = 0; i < n; ++i) d[i] = Mix(s[i], d[i], take, keep);
}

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
    const uint8_t o = Mul(opacity, static_cast<uint8_t>(255 - t));
    d[i] = Mix(s[i], d[i], o, static_cast<uint8_t>(255 - o));
  }
}

using ScaledOp = uint16_t (*)(uint16_t s, uint16_t d, uint8_t k);

template <ScaledOp op>
void RowScaled(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t) {
  for (int32_t i = 0; i < n; ++i) {
    if (a[i] != 255) d[i] = op(s[i], d[i], static_cast<uint8_t>(255 - a[i]));
  }
}

template <ScaledOp op>
void RowScaledLevel(const uint16_t* s, const uint8_t* a, uint16_t* d, int32_t n, uint8_t level) {
  const auto take = static_cast<uint8_t>(255 - level);
  for (int32_t i = 0; i < n; ++i) {
    if (a[i] != 255)
      d[i] = Mix(op(s[i], d[i], static_cast<uint8_t>(255 - a[i])), d[i], take, level);
  }
}

constexpr BlitKernels kTable = {{RowBlend, RowAlpha, RowAlphaLevel, RowScaled<Add>,
                                 RowScaledLevel<Add>, RowScaled<Sub>, RowScaledLevel<Sub>}};

}  // namespace

const BlitKernels& TableKernels() { return kTable; }

}  // namespace qv
