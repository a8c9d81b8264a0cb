// The screen module's program-wide state with its start-up values.
#include "CLASS/SCREEN/ScreenState.h"

namespace qv {

ScreenState screenState;

void ScreenState::Reset() { *this = ScreenState(); }

}  // namespace qv
