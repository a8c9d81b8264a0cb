// The save and load screens (scenes SaveScreen and LoadScreen): their shared state, and the
// helpers they share with the quick save and load: the main font outlined on the screen surface
// and the two failure messages.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SYSTEM/QVString.h"
#include "GAME/MenuPick.h"
#include "GAME/Scene.h"

namespace qv {

class QVGame;

// One design for both screens: they differ in the heading, the slots that answer and the click.
struct SlotScreens {
  // Entered from the system menu with the menu on the screen and the click map free for their
  // regions; load picks the load screen.
  void Enter(QVGame& game, bool load);
  void Tick(QVGame& game, bool load);

  QVString hoverTexts[kSlotsPerPage + 2];  // the slots, 前へ, 次へ
  uint8_t slotUsed[kSlotsPerPage] = {};
  int32_t page = 0;
  MenuHover hover{0, 0};
  LoadScreenReturn loadReturn = LoadScreenReturn::SystemMenu;
};

// Draws text at (x, y) with the main font's outlined string.
void DrawOutlinedText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b);
// The main font's line height in pixels.
int LineHeight();
// The system messages of a save that cannot be written and a load that cannot be made.
void TellCannotSave();
void TellCannotLoad();
// An OK / cancel question of the Shift-JIS text under the same caption; true for OK.
bool AskTheReader(const char* question);

}  // namespace qv
