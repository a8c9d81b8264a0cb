// QVEffect16: rule loading and the checkerboard frames of the transitions.
#include "CLASS/SCREEN/QVEffect16.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"

namespace qv {

uint8_t crossFadeParity = 0;
uint8_t ruleParity = 0;

namespace {

constexpr uint8_t kQvgMagic = 110;
constexpr int32_t kQvgHeaderBytes = 12;
constexpr int32_t kQvgPaletteBytes = 768;

bool IsFrame(const QVDIB16& s) {
  return s.GetWidth() == QVEffect16::kWidth && s.GetHeight() == QVEffect16::kHeight;
}

int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

// mul(255 - w, f) + mul(w, t) per channel, with keep = MulTable[255 - w] and take = MulTable[w].
inline uint16_t Mix(uint16_t f, uint16_t t, const uint8_t* keep, const uint8_t* take) {
  return PackRGB565(static_cast<uint8_t>(keep[Red8(f)] + take[Red8(t)]),
                    static_cast<uint8_t>(keep[Green8(f)] + take[Green8(t)]),
                    static_cast<uint8_t>(keep[Blue8(f)] + take[Blue8(t)]));
}

// Calls blend(index) for every pixel of the parity's checkerboard half, then flips the parity.
template <typename BlendFn>
void ForHalf(uint8_t& parity, BlendFn&& blend) {
  for (int y = 0; y < QVEffect16::kHeight; ++y) {
    const int row = y * QVEffect16::kWidth;
    for (int x = (parity + y) & 1; x < QVEffect16::kWidth; x += 2) blend(row + x);
  }
  parity ^= 1;
}

// Levels 0 and 255 are whole copies; true when one was made (or the frames are unusable).
bool EndFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  if (!IsFrame(from) || !IsFrame(to) || !IsFrame(out)) return true;
  if (level == 0) QVEffect16::CopyFrame(from, out);
  if (level == 255) QVEffect16::CopyFrame(to, out);
  return level == 0 || level == 255;
}

}  // namespace

QVEffect16::QVEffect16() : rule_(new uint8_t[kPixels]()) {}

void QVEffect16::CopyFrame(const QVDIB16& source, QVDIB16& destination) {
  const int32_t bytes = std::min(source.SizeBytes(), destination.SizeBytes());
  if (bytes > 0) std::memcpy(destination.Pixels(), source.Pixels(), static_cast<size_t>(bytes));
}

void QVEffect16::LoadRule(const QVMemoryStream& stream) {
  const uint8_t* file = stream.Data();
  if (stream.Size() < kQvgHeaderBytes + kQvgPaletteBytes + kPixels) return;
  if (file[0] != kQvgMagic || file[1] != 0 || ReadInt32(file + 4) != kWidth ||
      ReadInt32(file + 8) != kHeight) {
    return;
  }
  std::memcpy(rule_.get(), file + kQvgHeaderBytes + kQvgPaletteBytes, kPixels);
}

void QVEffect16::CrossFadeFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out,
                                uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  const uint16_t* f = from.Pixels();
  const uint16_t* t = to.Pixels();
  uint16_t* o = out.Pixels();
  const uint8_t* keep = MulTable[255 - level];
  const uint8_t* take = MulTable[level];
  ForHalf(crossFadeParity, [&](int i) { o[i] = Mix(f[i], t[i], keep, take); });
}

void QVEffect16::RuleFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  uint8_t weight[256];
  for (int r = 0; r < 256; ++r) weight[r] = ClampTable[2 * level - r];
  const uint16_t* f = from.Pixels();
  const uint16_t* t = to.Pixels();
  uint16_t* o = out.Pixels();
  const uint8_t* rule = rule_.get();
  ForHalf(ruleParity, [&](int i) {
    const uint8_t w = weight[rule[i]];
    o[i] = Mix(f[i], t[i], MulTable[255 - w], MulTable[w]);
  });
}

}  // namespace qv
