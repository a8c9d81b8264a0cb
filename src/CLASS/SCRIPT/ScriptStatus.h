// ScriptStatus: the interpreter's status word, which the wait handlers, the scenes and saves share.
#pragma once

#include <cstdint>

namespace qv {

// A 32-bit word, as save files hold it; a loaded save may carry values outside the list.
enum class ScriptStatus : int32_t {
  Run = 0,          // commands execute
  WaitClick = 1,    // waiting for a left click
  PageWait = 2,     // the message window is full; a click shows the rest
  MessageWait = 3,  // the message is complete; a click closes it
  Choice = 4,       // a choice is on screen
  End = 5,          // the script has ended
};

}  // namespace qv
