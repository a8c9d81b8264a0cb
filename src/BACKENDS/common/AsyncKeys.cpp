// The polled keys' held and pressed-since state.
#include "BACKENDS/common/AsyncKeys.h"

namespace qv {

// Press sets both flags or just pressed, and Release clears only held, so a tap between two polls
// still shows in the next Query.
void AsyncKeys::Press(Key key, bool hold) {
  State& state = keys_[static_cast<size_t>(key)];
  state.pressed = true;
  if (hold) state.held = true;
}

void AsyncKeys::Release(Key key) { keys_[static_cast<size_t>(key)].held = false; }

int AsyncKeys::Query(Key key) {
  State& state = keys_[static_cast<size_t>(key)];
  const int result = (state.held ? 0x8000 : 0) | (state.pressed ? 1 : 0);
  // A key kept down gives 0x8001 once, then 0x8000.
  state.pressed = false;
  return result;
}

}  // namespace qv
