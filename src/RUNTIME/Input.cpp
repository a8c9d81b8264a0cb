// The latches and the keyboard and joypad poll.
#include "RUNTIME/Input.h"

#include "PLATFORM/Platform.h"
#include "RUNTIME/QVJoyPad.h"

namespace qv {

int32_t mouseX = 0;
int32_t mouseY = 0;
uint8_t leftClickLatch = 0;
uint8_t rightClickLatch = 0;
uint8_t wheelUpLatch = 0;
uint8_t wheelDownLatch = 0;
uint8_t inputBits = 0;
uint8_t windowActive = 0;
uint8_t joypadOn = 0;

namespace {

bool Take(uint8_t& latch) {
  if (latch == 0) return false;
  latch = 0;
  return true;
}

}  // namespace

bool TakeLeftClick() { return Take(leftClickLatch); }
bool TakeRightClick() { return Take(rightClickLatch); }
bool TakeWheelUp() { return Take(wheelUpLatch); }
bool TakeWheelDown() { return Take(wheelDownLatch); }

void ClearLatches() {
  leftClickLatch = 0;
  rightClickLatch = 0;
  wheelUpLatch = 0;
  wheelDownLatch = 0;
}

void PollInput() {
  inputBits = 0;
  Platform& host = Host();
  if (windowActive == 0) {
    for (Key key :
         {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Enter, Key::Ctrl, Key::Esc}) {
      (void)host.AsyncKeyState(key);
    }
    return;
  }
  if (joypadOn != 0 && joyPad != nullptr) inputBits = joyPad->Read();
  // Right and Down are only asked when their opposites are not pressed.
  if (host.AsyncKeyState(Key::Left) != 0) {
    inputBits |= kInputLeft;
  } else if (host.AsyncKeyState(Key::Right) != 0) {
    inputBits |= kInputRight;
  }
  if (host.AsyncKeyState(Key::Up) != 0) {
    inputBits |= kInputUp;
  } else if (host.AsyncKeyState(Key::Down) != 0) {
    inputBits |= kInputDown;
  }
  if (host.AsyncKeyState(Key::Enter) != 0) inputBits |= kInputEnter;
  if (host.AsyncKeyState(Key::Esc) != 0) inputBits |= kInputEsc;
  if (host.AsyncKeyState(Key::Ctrl) != 0) inputBits |= kInputCtrl;
  if (host.AsyncKeyState(Key::Space) != 0) inputBits |= kInputSpace;
}

}  // namespace qv
