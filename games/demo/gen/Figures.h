// The demo's sprites: the two characters and the pieces of light, weather and paper laid over
// the backgrounds. All have transparency; the light pieces are drawn additively.
#pragma once

#include "Canvas.h"
#include "TextPainter.h"

namespace qv::demo {

Canvas PaintKeeper();                     // 260x420, Gen the lighthouse keeper
Canvas PaintGirl(bool smiling);           // 220x380, Akari
Canvas PaintBeam();                       // 640x160, the lamp's double beam, centred
Canvas PaintGlow();                       // 200x200, a warm round light
Canvas PaintShip();                       // 160x80, a small steamer with lit windows
Canvas PaintRain();                       // 640x480, slanting rain
Canvas PaintFog();                        // 640x480, drifting fog
Canvas PaintShade();                      // 640x480, darkness to subtract, deepest at the edges
Canvas PaintPostcard(TextPainter& text);  // 300x200, the postcard from the sea

}  // namespace qv::demo
