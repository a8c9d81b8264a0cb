// QVEffect16: rule loading and the checkerboard frames of the transitions.
#include "CLASS/SCREEN/QVEffect16.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

namespace {

// Makes the single frames of a transition between two 640x480 pictures and loads the thresholds of
// a wipe. Both frame methods first let EndFrame settle the end levels and unusable surfaces, then
// merge the text records and hand the pictures to the active kernel. A parity in screenState, one
// for each kind of transition, flips after every blended frame, so two calls in a row work on
// different halves of out.
bool IsFrame(const QVDIB16& s) {
  return s.GetWidth() == QVEffect16::kWidth && s.GetHeight() == QVEffect16::kHeight;
}

// Levels 0 and 255 are whole copies; true when one was made (or the frames are unusable).
bool EndFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  // Reporting a wrong size as finished keeps it from the kernel, which is told kWidth and kHeight
  // whatever the surfaces hold.
  if (!IsFrame(from) || !IsFrame(to) || !IsFrame(out)) return true;
  if (level == 0) QVEffect16::CopyFrame(from, out);
  if (level == 255) QVEffect16::CopyFrame(to, out);
  return level == 0 || level == 255;
}

// A frame between the two pictures holds text of both, and the half it kept of the one before.
void MixCells(const QVDIB16& from, const QVDIB16& to, QVDIB16& out) {
  out.Cells().AddAll(from.Cells());
  out.Cells().AddAll(to.Cells());
}

}  // namespace

// The trailing parentheses zero the values, so RuleFrame has defined thresholds before a rule is
// loaded.
QVEffect16::QVEffect16() : rule_(new uint8_t[kPixels]()) {}

void QVEffect16::CopyFrame(const QVDIB16& source, QVDIB16& destination) {
  const int32_t bytes = std::min(source.SizeBytes(), destination.SizeBytes());
  if (bytes <= 0) return;
  std::memcpy(destination.Pixels(), source.Pixels(), static_cast<size_t>(bytes));
  if (&source != &destination) destination.Cells() = source.Cells();
}

bool QVEffect16::IsRule(const QVMemoryStream& stream) {
  const uint8_t* file = stream.Data();
  // The length is tested before a header byte is read: 12 + 768 + 307200 = 307980 bytes at least.
  if (stream.Size() < QVDIB16::kQvgHeaderBytes + QVDIB16::kQvgPaletteBytes + kPixels) return false;
  return file[0] == QVDIB16::kQvgMagic && file[1] == 0 && ReadLe32(file + 4) == uint32_t{kWidth} &&
         ReadLe32(file + 8) == uint32_t{kHeight};
}

void QVEffect16::LoadRule(const QVMemoryStream& stream) {
  if (!IsRule(stream)) return;
  const uint8_t* file = stream.Data();
  // The palette is skipped: the raw indices from byte 780 on are the thresholds.
  std::memcpy(rule_.get(), file + QVDIB16::kQvgHeaderBytes + QVDIB16::kQvgPaletteBytes, kPixels);
}

void QVEffect16::CrossFadeFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out,
                                uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  MixCells(from, to, out);
  ActiveKernels().checkerFrame({from.Pixels(), to.Pixels(), nullptr, out.Pixels(), kWidth, kHeight,
                                screenState.crossFadeParity, level});
  screenState.crossFadeParity ^= 1;
}

void QVEffect16::RuleFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level) {
  if (EndFrame(from, to, out, level)) return;
  MixCells(from, to, out);
  ActiveKernels().checkerFrame({from.Pixels(), to.Pixels(), rule_.get(), out.Pixels(), kWidth,
                                kHeight, screenState.ruleParity, level});
  screenState.ruleParity ^= 1;
}

}  // namespace qv
