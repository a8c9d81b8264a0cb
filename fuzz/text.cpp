// Fuzzes text drawing: arbitrary bytes as strings and as text sprites in every style.
#include <cstddef>
#include <cstdint>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SYSTEM/QVString.h"

// The first byte picks the style, the red level and the x position, and the rest becomes the
// string. That string is drawn into a sprite image and then straight onto a small screen, by one
// text object kept across inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qv::QVTextOut16* text = [] {
    qv::BuildBlendTables();
    auto* t = new qv::QVTextOut16;
    // "ＭＳ ゴシック"
    (void)t->SetFont("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 9, 1);
    return t;
  }();
  if (size == 0) return 0;
  const int style = data[0] % 4;
  const qv::QVString s(reinterpret_cast<const char*>(data + 1), static_cast<int32_t>(size - 1));

  qv::QVSpriteRecord slot{};
  slot.textStyle = style;
  slot.red = data[0];
  // Has to come before Create: the slot starts zeroed, and the image takes its size from it.
  text->MeasureSpriteText(slot, s);
  qv::QVDIBBuf16 image;
  image.Create(slot.width, slot.height, 1);
  text->RenderSpriteText(slot, image, s);

  qv::QVDIBBuf16 screen;
  screen.Create(64, 32, 0);
  // Read as signed, the byte spans -128 to 127, so text also starts left of the 64-pixel screen:
  // 0xFE gives x = -2, with style 2 and red 254.
  const int x = static_cast<int8_t>(data[0]);
  (void)text->TextWidth(s);
  (void)text->DrawString(screen, x, -4, s, 255, 255, 255);
  (void)text->DrawStringOutlined(screen, -x, 25, s, 255, 0, 0);
  return 0;
}
