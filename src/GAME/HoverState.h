// The hover states of the title and the system menu, which outlive each opening of their scene.
#pragma once

#include <cstdint>

namespace qv {

// Each pair: 1 while the pointer is over an item; the item's region index, -1 when none.
struct HoverState {
  uint8_t titleHoverOn = 0;  // kept across returns to the title
  int32_t titleHoverIndex = -1;
  uint8_t menuHoverOn = 0;  // kept between openings of the menu
  int32_t menuHoverIndex = -1;

  // Back to the start-up values: nothing lit.
  void Reset();
};
extern HoverState hover;

}  // namespace qv
