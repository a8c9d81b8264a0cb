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

// The keys whose taps last until the latches are cleared.
constexpr uint8_t kTapKeys = kInputEnter | kInputEsc | kInputCtrl | kInputSpace;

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
bool TakePageUp() { return Take(input.pageUpLatch); }
bool TakePageDown() { return Take(input.pageDownLatch); }

bool TakeKeyPress(uint8_t mask) {
  if ((input.keyPresses & mask) == 0) return false;
  input.keyPresses &= static_cast<uint8_t>(~mask);
  return true;
}

bool TakeClickOrKey() { return TakeLeftClick() || TakeKeyPress(kInputEnter | kInputSpace); }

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
  input.pageUpLatch = 0;
  input.pageDownLatch = 0;
  input.keyPresses = 0;
}

void PollInput() {
  input.inputBits = 0;
  Platform& host = Host();
  // The joypad is read while it is off too, so that presses made meanwhile are forgotten.
  const uint8_t pad = input.joyPad != nullptr ? input.joyPad->Read() : 0;
  const auto padPresses = static_cast<uint8_t>(pad & ~input.padBits);
  input.padBits = pad;
  if (input.windowActive == 0) {
    for (Key key :
         {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space, Key::Enter, Key::Ctrl, Key::Esc}) {
      (void)host.AsyncKeyState(key);
    }
    return;
  }
  if (settings.joypadOn != 0) {
    input.inputBits = pad;
    input.keyPresses |= padPresses;
  }
  // The key counts while held or pressed since the last query; bit 0 of the state is the press.
  // Esc's press counts once: the host's repeat of a held Esc would open and close the menus.
  const uint8_t heldBefore = input.heldBits;
  input.heldBits = 0;
  const auto key = [&host, heldBefore](Key k, uint8_t bit) {
    const int state = host.AsyncKeyState(k);
    if (state == 0) return false;
    input.inputBits |= bit;
    const bool held = (state & 0x8000) != 0;
    if (held) input.heldBits |= bit;
    const bool repeat = bit == kInputEsc && held && (heldBefore & bit) != 0;
    if ((state & 1) != 0 && !repeat) input.keyPresses |= bit;
    return true;
  };
  // Right and Down are only asked when their opposites are not pressed.
  if (!key(Key::Left, kInputLeft)) (void)key(Key::Right, kInputRight);
  if (!key(Key::Up, kInputUp)) (void)key(Key::Down, kInputDown);
  (void)key(Key::Enter, kInputEnter);
  (void)key(Key::Esc, kInputEsc);
  (void)key(Key::Ctrl, kInputCtrl);
  (void)key(Key::Space, kInputSpace);
  input.inputBits |= input.keyPresses & kTapKeys;
}

}  // namespace qv
