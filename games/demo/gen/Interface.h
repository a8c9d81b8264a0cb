// The engine's user-interface pictures and the title: sizes and layouts as the engine places them.
#pragma once

#include <string>

#include "Canvas.h"
#include "TextPainter.h"

namespace qv::demo {

Canvas PaintLogo(TextPainter& text);                                // System/logo, 640x480
Canvas PaintTitle(TextPainter& text);                               // Graphic/tai, 640x480
Canvas PaintStartButton(TextPainter& text);                         // Graphic/tb1, 240x66
Canvas PaintTitleHint(TextPainter& text, const std::string& hint);  // tb2 ... tb4, 240x66
Canvas PaintMessageWindow();   // System/win, 640x160 at (0, 320)
Canvas PaintClickCursor();     // System/c01, 20x20
Canvas PaintChoiceFrame();     // System/sen, 420x40
Canvas PaintCountdownMask();   // System/count, 94x94
Canvas PaintSystemMenu();      // System/sysm, 640x480
Canvas PaintSaveBackground();  // System/save01, 640x480
Canvas PaintSlotFrame();       // System/save02, 300x40

}  // namespace qv::demo
