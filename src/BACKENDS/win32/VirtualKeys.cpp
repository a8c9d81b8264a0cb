// The polled keys on Windows.
#include "BACKENDS/win32/VirtualKeys.h"

#include <windows.h>

namespace qv {

// Maps the engine's keys to Windows virtual-key codes and answers the game's polls from the key
// state function passed in. Enter alone also depends on enterTaken_, which outlasts a single query
// and keeps an Alt+Enter press from the game.
int VirtualKeyOf(Key key) {
  switch (key) {
    case Key::Left: return VK_LEFT;
    case Key::Right: return VK_RIGHT;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    case Key::Space: return VK_SPACE;
    case Key::Enter:
    case Key::AltEnter: return VK_RETURN;
    case Key::Ctrl: return VK_CONTROL;
    case Key::Esc: return VK_ESCAPE;
    case Key::F1: return VK_F1;
    case Key::ShiftF5:
    case Key::F5: return VK_F5;
    case Key::F8: return VK_F8;
    case Key::F9: return VK_F9;
    case Key::F12: return VK_F12;
    case Key::PageUp: return VK_PRIOR;
    case Key::PageDown: return VK_NEXT;
    case Key::Backspace: return VK_BACK;
    case Key::Delete: return VK_DELETE;
    case Key::H: return 'H';
    case Key::Count: break;
  }
  return 0;
}

int VirtualKeys::Query(Key key, const AsyncState& async) {
  const int state = async(VirtualKeyOf(key));
  if (key != Key::Enter) return state;
  if ((async(VK_MENU) & 0x8000) != 0) {
    // Enter seen under Alt stays withheld after Alt goes up.
    if (state != 0) enterTaken_ = true;
    return 0;
  }
  if (!enterTaken_) return state;
  // The press since the last query was the Alt+Enter's; the key counts again once let go.
  if ((state & 0x8000) == 0) enterTaken_ = false;
  // The query that finds Enter up still returns 0: a state of 1, pressed and already released,
  // clears the flag and is dropped.
  return 0;
}

}  // namespace qv
