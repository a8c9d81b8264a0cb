// The intro and the title menu (scenes Intro and TitleMenu): the title's one region and its
// hover.
#pragma once

#include <cstdint>

#include "GAME/MenuPick.h"

namespace qv {

class QVGame;

// The start button's region, id 0; the three buttons below it have none.
inline constexpr int32_t kStartLeft = 194;
inline constexpr int32_t kStartTop = 175;
inline constexpr int32_t kStartRight = 431;
inline constexpr int32_t kStartBottom = 231;

class TitleScene {
 public:
  // The whole intro inside one tick, then the title menu.
  void PlayIntro(QVGame& game);
  void Tick(QVGame& game);
  // Ids are those of the click map's regions; -1 is none.
  static void Highlight(int32_t id);
  // Id 0 starts a new game from "0000.vns"; then the picture fades to black with the music.
  static void Choose(QVGame& game, int32_t id);
  // Back to the title from the game: fades out, builds the title again, the title menu.
  static void Show(QVGame& game);
  // The buttons built again over the title's picture, nothing hovered but the first button lit
  // as below.
  void Rebuild(QVGame& game);
  // With settings.titleHighlight, lights the start button as the keys would, so that Enter
  // starts at once; it goes out when the pointer moves elsewhere.
  void LightFirstButton(QVGame& game);

  // Kept across returns to the title: a pointer left over the start button still hovers there.
  MenuHover hover;
};

}  // namespace qv
