// QVGroup4: the flow commands of group 4: scene labels, jumps, script changes, choices, the end.
#pragma once

#include <cstdint>

#include "CLASS/SCRIPT/QVGroup6.h"
#include "CLASS/SCRIPT/QVText.h"

namespace qv {

class QVGroup4 {
 public:
  // variables evaluates the conditions of 条件分岐 and of the choice items.
  void Execute(QVText& text, QVGroup6& variables);
  // Per-frame handler of the status Choice: hover, click and the countdown.
  void ChoiceTick(QVText& text);
  // Draws the choice again while the status is Choice (after the system menu or a load).
  void RedrawChoice(QVText& text);
  // Caption, script and scene numbers cleared; no scene being read.
  void Reset();
  // True while the choice on screen has a time limit.
  bool HasTimer() const { return timerOn != 0; }

  uint8_t timerOn = 0;
};

}  // namespace qv
