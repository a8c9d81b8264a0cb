// Fuzzes the .qvg decoder and the blits that draw what it decodes, on arbitrary image files.
#include <cstddef>
#include <cstdint>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVDC16.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = (qv::BuildBlendTables(), true);
  (void)tables;
  static qv::QVMemoryStream stream;
  // Kept across inputs, so blocks are reused as in a long game.
  static qv::QVDIBBuf16 image;
  static qv::QVDC16 screen;
  stream.Clear();
  stream.Write(data, static_cast<int32_t>(size));
  (void)screen.LoadFromStream(stream);
  if (!image.LoadFromStream(stream)) return 0;

  qv::QVDIBBuf16 target;
  target.Create(64, 48, 0);
  const int w = image.GetWidth(), h = image.GetHeight();
  const uint8_t level = size > 2 ? data[2] : 0;
  qv::BltAlpha(image, target, -5, -3, w, h, 0, 0);
  qv::BltAlphaLevel(image, target, 40, 30, w, h, 0, 0, level);
  qv::BltAddLevel(image, target, 3, 60, w, h, 0, 0, level);
  qv::BltSub(image, target, -w + 1, 2, w, h, 0, 0);
  qv::BltZoomAlphaLevel(image, target, -9, -9, 2 * w + 1, h / 2 + 1, level);
  qv::BltZoomSub(image, target, 10, 10, 7, 300);
  qv::BltMaskTint(image, target, 20, -1, 128, 0, 64, level);
  qv::ApplyColourEffect(image, level % 4);
  qv::ApplyTint(image, 1, 2, 3, level);
  return 0;
}
