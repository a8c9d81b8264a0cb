// The table path of the transition frames: per-field lookups built for each frame's weights.
#include <algorithm>

#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

namespace {

// mul(w, c) for every RGB565 field value, c being the field widened to 8 bits.
struct Weighted {
  uint8_t red[32];
  uint8_t green[64];
  uint8_t blue[32];
};

// By weight 0 .. 255; computed from the formula, so that it needs no other table first.
const Weighted* WeightedTables() {
  static const Weighted* const tables = [] {
    static Weighted t[256];
    const auto mul = [](int w, uint8_t c) { return static_cast<uint8_t>(w * c / 255); };
    for (int w = 0; w < 256; ++w) {
      for (int v = 0; v < 32; ++v) {
        t[w].red[v] = mul(w, Red8(static_cast<uint16_t>(v << 11)));
        t[w].blue[v] = mul(w, Blue8(static_cast<uint16_t>(v)));
      }
      for (int v = 0; v < 64; ++v) t[w].green[v] = mul(w, Green8(static_cast<uint16_t>(v << 5)));
    }
    return t;
  }();
  return tables;
}

// Per channel mul(255 - w, f) + mul(w, t), with keep and take the tables of 255 - w and w.
inline uint16_t Blend(uint16_t f, uint16_t t, const Weighted& keep, const Weighted& take) {
  return PackRGB565(static_cast<uint8_t>(keep.red[f >> 11] + take.red[t >> 11]),
                    static_cast<uint8_t>(keep.green[(f >> 5) & 63] + take.green[(t >> 5) & 63]),
                    static_cast<uint8_t>(keep.blue[f & 31] + take.blue[t & 31]));
}

// Calls pixel(i) for every index of the frame's half.
template <typename PixelFn>
void ForEachOfHalf(const CheckerFrame& c, PixelFn&& pixel) {
  for (int32_t y = 0; y < c.height; ++y) {
    const int32_t end = (y + 1) * c.width;
    for (int32_t i = y * c.width + ((c.parity + y) & 1); i < end; i += 2) pixel(i);
  }
}

// One level for the whole frame: each field pair of from and to has its packed result.
void CrossFade(const CheckerFrame& c) {
  const Weighted& keep = WeightedTables()[255 - c.level];
  const Weighted& take = WeightedTables()[c.level];
  uint16_t red[32 * 32], green[64 * 64], blue[32 * 32];
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      red[a << 5 | b] =
          Blend(static_cast<uint16_t>(a << 11), static_cast<uint16_t>(b << 11), keep, take);
      blue[a << 5 | b] = Blend(static_cast<uint16_t>(a), static_cast<uint16_t>(b), keep, take);
    }
  }
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b)
      green[a << 6 | b] =
          Blend(static_cast<uint16_t>(a << 5), static_cast<uint16_t>(b << 5), keep, take);
  }
  const uint16_t* f = c.from;
  const uint16_t* t = c.to;
  ForEachOfHalf(c, [&](int32_t i) {
    const uint16_t a = f[i], b = t[i];
    c.out[i] = static_cast<uint16_t>(red[(a >> 11) << 5 | b >> 11] |
                                     green[(a & 0x7E0) << 1 | (b & 0x7E0) >> 5] |
                                     blue[(a & 31) << 5 | (b & 31)]);
  });
}

void Rule(const CheckerFrame& c) {
  uint8_t weight[256];
  for (int r = 0; r < 256; ++r)
    weight[r] = static_cast<uint8_t>(std::clamp(2 * c.level - r, 0, 255));
  const Weighted* tables = WeightedTables();
  ForEachOfHalf(c, [&](int32_t i) {
    // Pixels not yet begun or already done, most of them in a wipe, are plain copies.
    const uint8_t w = weight[c.rule[i]];
    if (w == 0) {
      c.out[i] = c.from[i];
    } else if (w == 255) {
      c.out[i] = c.to[i];
    } else {
      c.out[i] = Blend(c.from[i], c.to[i], tables[255 - w], tables[w]);
    }
  });
}

}  // namespace

void TableCheckerFrame(const CheckerFrame& frame) {
  if (frame.rule != nullptr) {
    Rule(frame);
  } else {
    CrossFade(frame);
  }
}

}  // namespace qv
