// The system menu (scene 6): its rows.
#pragma once

#include <cstdint>

namespace qv {

// Row n's text is drawn at (220, 88 + 35 n); each row's region id is its row number.
struct MenuRow {
  const char* text;  // Shift-JIS
};
inline constexpr int kMenuRows = 9;
inline constexpr int kMenuLeft = 220;
inline constexpr int MenuRowTop(int row) { return 88 + 35 * row; }
extern const MenuRow kMenu[kMenuRows];

}  // namespace qv
