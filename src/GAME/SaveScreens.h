// The save and load screens' helpers: the main font, outlined, on the screen surface, and their
// two failure messages.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Draws text at (x, y) with the main font's outlined string.
void DrawOutlinedText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b);
// The main font's line height in pixels.
int LineHeight();
// The system messages of a save that cannot be written and a load that cannot be made.
void TellCannotSave();
void TellCannotLoad();

}  // namespace qv
