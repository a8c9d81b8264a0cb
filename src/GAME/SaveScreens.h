// The save and load screens' text helpers: the main font, outlined, on the screen surface.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Draws text at (x, y) with the main font's outlined string.
void DrawOutlinedText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b);
// The main font's line height in pixels.
int LineHeight();

}  // namespace qv
