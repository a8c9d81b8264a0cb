// The system menu (scene SystemMenu) and the picture with the menu put aside
// (SystemMenuHidden): its rows and its hover.
#pragma once

#include <cstdint>

#include "GAME/MenuPick.h"

namespace qv {

class QVGame;

// Row n's text is drawn at (220, 88 + 35 n); each row's region id is its row number.
struct MenuRow {
  const char* text;  // Shift-JIS
};
inline constexpr int kMenuRows = 9;
inline constexpr int kMenuLeft = 220;
inline constexpr int MenuRowTop(int row) { return 88 + 35 * row; }
extern const MenuRow kMenu[kMenuRows];

class SystemMenuScene {
 public:
  // Drawn over the game picture with the main font.
  static void Open(QVGame& game);
  static void Highlight(int32_t id);
  void Tick(QVGame& game);
  // Back to the game: the message window or the choice comes back.
  static void Close(QVGame& game);
  static void Choose(QVGame& game, int32_t id);
  // The bare picture: any click brings the menu back.
  static void HiddenTick(QVGame& game);

  MenuHover hover;  // kept between openings of the menu
};

}  // namespace qv
