// The system menu (scene 6): its rows and its hover state.
#pragma once

#include <cstdint>

namespace qv {

// 1 while the pointer is over an item; the item's region index, -1 when none. Kept between
// openings of the menu.
extern uint8_t menuHoverOn;
extern int32_t menuHoverIndex;

// Row n's text is drawn at (220, 88 + 35 n); the active rows' region ids are their row numbers.
struct MenuRow {
  const char* text;  // Shift-JIS
  bool active;
};
inline constexpr int kMenuRows = 9;
inline constexpr int kMenuLeft = 220;
inline constexpr int MenuRowTop(int row) { return 88 + 35 * row; }
extern const MenuRow kMenu[kMenuRows];

}  // namespace qv
