// The latches and the keyboard and joypad poll.
#include "RUNTIME/Input.h"

#include "PLATFORM/Platform.h"
#include "RUNTIME/QVJoyPad.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

InputState input;

void InputState::Reset() {
  delete input.joyPad;
  *this = InputState();
}

namespace {

bool Take(uint8_t& latch) {
  if (latch == 0) return false;
  latch = 0;
  return true;
}

}  // namespace

bool TakeLeftClick() { return Take(input.leftClickLatch); }
bool TakeRightClick() { return Take(input.rightClickLatch); }
bool TakeWheelUp() { return Take(input.wheelUpLatch); }
bool TakeWheelDown() { return Take(input.wheelDownLatch); }

bool TakeRequest(PlayerRequest request) {
  if (input.requestLatch != request || request == PlayerRequest::None) return false;
  input.requestLatch = PlayerRequest::None;
  return true;
}

void ClearLatches() {
  input.leftClickLatch = 0;
  input.rightClickLatch = 0;
  input.wheelUpLatch = 0;
  input.wheelDownLatch = 0;
  input.requestLatch = PlayerRequest::None;
}

void PollInput() {
  input.inputBits = 0;
  Platform& host = Host();
  if (input.windowActive == 0) {
    for (Key key :
         {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Enter, Key::Ctrl, Key::Esc}) {
      (void)host.AsyncKeyState(key);
    }
    return;
  }
  if (settings.joypadOn != 0 && input.joyPad != nullptr) input.inputBits = input.joyPad->Read();
  // Right and Down are only asked when their opposites are not pressed.
  if (host.AsyncKeyState(Key::Left) != 0) {
    input.inputBits |= kInputLeft;
  } else if (host.AsyncKeyState(Key::Right) != 0) {
    input.inputBits |= kInputRight;
  }
  if (host.AsyncKeyState(Key::Up) != 0) {
    input.inputBits |= kInputUp;
  } else if (host.AsyncKeyState(Key::Down) != 0) {
    input.inputBits |= kInputDown;
  }
  if (host.AsyncKeyState(Key::Enter) != 0) input.inputBits |= kInputEnter;
  if (host.AsyncKeyState(Key::Esc) != 0) input.inputBits |= kInputEsc;
  if (host.AsyncKeyState(Key::Ctrl) != 0) input.inputBits |= kInputCtrl;
  if (host.AsyncKeyState(Key::Space) != 0) input.inputBits |= kInputSpace;
}

}  // namespace qv
