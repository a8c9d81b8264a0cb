// Display modes of the main window: windowed with the menu bar, full screen, and the popup of a
// small desktop, with the menu bar that hides itself in the last two.
//
// The host's desktop full screen stands in for the display-mode switch: the window covers the
// desktop without a border and the picture is scaled, so no display setting is ever changed.
#pragma once

#include <cstdint>

namespace qv {

class QVApp;

// Enters or leaves full screen. A failed entry leaves the windowed mode as it was.
void ToggleFullScreen(QVApp& app);
// F1 and menu item 105: ignored on a small desktop; otherwise full screen on or off, the menu
// bar removed in full screen and attached again (with display.presentOffset 0) in the window.
void SwitchDisplayMode(QVApp& app);
// Gives the window its menu bar: attached when the desktop is larger than 640x480 both ways,
// else the window becomes a popup over the whole desktop without the bar (smallScreen 1).
void SetUpMenu(QVApp& app);
// On every pointer move in the two popup modes, before the position is stored: a shown bar
// hides at once, a hidden one appears when the pointer touches the top edge (y <= 0).
// display.presentOffset follows, so the picture stays where it is under the bar.
void AutoHideMenuBar(QVApp& app, int32_t y);

}  // namespace qv
