// The menus' hover states with their start-up values.
#include "GAME/HoverState.h"

namespace qv {

HoverState hover;

void HoverState::Reset() { *this = HoverState(); }

}  // namespace qv
