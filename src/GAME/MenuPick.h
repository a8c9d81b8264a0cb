// The input of one tick of a menu screen: the hover, the keys and the click that pick an item.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/QVClickableMap.h"
#include "RUNTIME/Input.h"

namespace qv {

// A menu's hover: 1 while an item is lit; the lit item's region index, -1 when none.
struct MenuHover {
  uint8_t on = 0;
  int32_t index = -1;
};

// Polls the input, lights the item under the pointer or the one the keys move to, and returns
// the id picked by Enter, Space or a left click on an item; -1 when none was.
template <typename HighlightFn>
int32_t PickMenuItem(const QVClickableMap& map, MenuHover& hover, HighlightFn&& highlight) {
  PollInput();
  return PickItem(map, hover.on, hover.index, highlight);
}

}  // namespace qv
