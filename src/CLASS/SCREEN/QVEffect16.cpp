// QVEffect16: rule loading and the checkerboard frames of the transitions.
#include "CLASS/SCREEN/QVEffect16.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

namespace {

bool IsFrame(const QVDIB16& s) {
  return s.GetWidth() == QVEffect16::kWidth && s.GetHeight() == QVEffect16::kHeight;
}

// Levels 0 and 255 are whole copies; true when one was made (or the frames are unusable).
bool EndFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  if (!IsFrame(from) || !IsFrame(to) || !IsFrame(out)) return true;
  if (level == 0) QVEffect16::CopyFrame(from, out);
  if (level == 255) QVEffect16::CopyFrame(to, out);
  return level == 0 || level == 255;
}

}  // namespace

QVEffect16::QVEffect16()
    : rule_(new uint8_t[kPixels]()), weighted_(new Weighted[256]), fadeFields_(new FadeFields) {
  for (int w = 0; w < 256; ++w) {
    Weighted& t = weighted_[w];
    const auto weight = static_cast<uint8_t>(w);
    for (int v = 0; v < 32; ++v) {
      t.red[v] = Mul(weight, Red8(static_cast<uint16_t>(v << 11)));
      t.blue[v] = Mul(weight, Blue8(static_cast<uint16_t>(v)));
    }
    for (int v = 0; v < 64; ++v) t.green[v] = Mul(weight, Green8(static_cast<uint16_t>(v << 5)));
  }
}

void QVEffect16::CopyFrame(const QVDIB16& source, QVDIB16& destination) {
  const int32_t bytes = std::min(source.SizeBytes(), destination.SizeBytes());
  if (bytes > 0) std::memcpy(destination.Pixels(), source.Pixels(), static_cast<size_t>(bytes));
}

void QVEffect16::LoadRule(const QVMemoryStream& stream) {
  const uint8_t* file = stream.Data();
  if (stream.Size() < QVDIB16::kQvgHeaderBytes + QVDIB16::kQvgPaletteBytes + kPixels) return;
  if (file[0] != QVDIB16::kQvgMagic || file[1] != 0 || ReadLe32(file + 4) != uint32_t{kWidth} ||
      ReadLe32(file + 8) != uint32_t{kHeight}) {
    return;
  }
  std::memcpy(rule_.get(), file + QVDIB16::kQvgHeaderBytes + QVDIB16::kQvgPaletteBytes, kPixels);
}

// Per channel mul(255 - w, f) + mul(w, t), with keep and take the tables of 255 - w and w.
inline uint16_t QVEffect16::Blend(uint16_t f, uint16_t t, const Weighted& keep,
                                  const Weighted& take) {
  return PackRGB565(static_cast<uint8_t>(keep.red[f >> 11] + take.red[t >> 11]),
                    static_cast<uint8_t>(keep.green[(f >> 5) & 63] + take.green[(t >> 5) & 63]),
                    static_cast<uint8_t>(keep.blue[f & 31] + take.blue[t & 31]));
}

// Each pixel of the parity's half is blended with w the level for a cross-fade, or the pixel's
// rule weight for a wipe.
void QVEffect16::CrossFadeFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out,
                                uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  // One level for the whole frame: each field pair of from and to has its packed result.
  const Weighted& keep = weighted_[255 - level];
  const Weighted& take = weighted_[level];
  FadeFields& fields = *fadeFields_;
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      fields.red[a << 5 | b] =
          Blend(static_cast<uint16_t>(a << 11), static_cast<uint16_t>(b << 11), keep, take);
      fields.blue[a << 5 | b] =
          Blend(static_cast<uint16_t>(a), static_cast<uint16_t>(b), keep, take);
    }
  }
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b)
      fields.green[a << 6 | b] =
          Blend(static_cast<uint16_t>(a << 5), static_cast<uint16_t>(b << 5), keep, take);
  }
  const uint16_t* f = from.Pixels();
  const uint16_t* t = to.Pixels();
  uint16_t* o = out.Pixels();
  for (int y = 0; y < kHeight; ++y) {
    for (int i = y * kWidth + ((screenState.crossFadeParity + y) & 1); i < (y + 1) * kWidth;
         i += 2) {
      const uint16_t a = f[i], b = t[i];
      o[i] = static_cast<uint16_t>(fields.red[(a >> 11) << 5 | b >> 11] |
                                   fields.green[(a & 0x7E0) << 1 | (b & 0x7E0) >> 5] |
                                   fields.blue[(a & 31) << 5 | (b & 31)]);
    }
  }
  screenState.crossFadeParity ^= 1;
}

void QVEffect16::RuleFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  uint8_t weight[256];
  for (int r = 0; r < 256; ++r) weight[r] = ClampTable[2 * level - r];
  const uint16_t* f = from.Pixels();
  const uint16_t* t = to.Pixels();
  uint16_t* o = out.Pixels();
  const uint8_t* rule = rule_.get();
  for (int y = 0; y < kHeight; ++y) {
    for (int i = y * kWidth + ((screenState.ruleParity + y) & 1); i < (y + 1) * kWidth; i += 2) {
      // Pixels not yet begun or already done, most of them in a wipe, are plain copies.
      const uint8_t w = weight[rule[i]];
      if (w == 0) {
        o[i] = f[i];
      } else if (w == 255) {
        o[i] = t[i];
      } else {
        o[i] = Blend(f[i], t[i], weighted_[255 - w], weighted_[w]);
      }
    }
  }
  screenState.ruleParity ^= 1;
}

}  // namespace qv
