// Input state: the pointer, the one-shot click and wheel latches, and the polled logical buttons.
#pragma once

#include <cstdint>

namespace qv {

class QVJoyPad;

// What the player asked for with a key or the menu, taken by the game when it can act on it.
enum class PlayerRequest : uint8_t {
  None,
  QuickSave,
  QuickLoad,
  LoadScreen,
  Backlog,
  AutoAdvance,
  SceneSkip,
  BackPage,    // back to the previous page
  BackChoice,  // back to the last choice
  Hide,        // the message window and every overlay put aside until a click or a key
};

// The input devices' program-wide state, from the window's messages and the polls.
struct InputState {
  int32_t mouseX = 0;  // last pointer position in picture pixels
  int32_t mouseY = 0;
  uint8_t leftClickLatch = 0;  // 1 from a button-up message until taken or cleared
  uint8_t rightClickLatch = 0;
  uint8_t wheelUpLatch = 0;
  uint8_t wheelDownLatch = 0;
  uint8_t leftButtonHeld = 0;  // 1 from a button-down message to the button-up
  PlayerRequest requestLatch = PlayerRequest::None;  // the last request, until taken or cleared
  uint8_t pageUpLatch = 0;  // 1 from a PageUp or PageDown key message until taken or cleared
  uint8_t pageDownLatch = 0;
  uint8_t inputBits = 0;  // logical buttons of the last PollInput, kInput* below
  // Logical buttons pressed (a key's press or the host's repeat of it, a joypad button or
  // direction going down) since the latches were last cleared.
  uint8_t keyPresses = 0;
  uint8_t heldBits = 0;      // the logical buttons whose keys were held at the last poll
  uint8_t padBits = 0;       // the joypad's logical buttons at its last reading
  uint8_t windowActive = 0;  // 1 while the main window is the active one
  // 1 while a menu's highlight is where the keys put it, which holds until the pointer leaves
  // the place where it was then.
  uint8_t keyHover = 0;
  int32_t keyHoverX = 0;
  int32_t keyHoverY = 0;
  // The one joypad, from CreateJoyPad at start-up to DestroyJoyPad at shut-down; null otherwise.
  QVJoyPad* joyPad = nullptr;

  // Back to the start-up values; destroys the joypad.
  void Reset();
};
extern InputState input;

inline constexpr uint8_t kInputDown = 0x01;
inline constexpr uint8_t kInputLeft = 0x02;
inline constexpr uint8_t kInputRight = 0x04;
inline constexpr uint8_t kInputUp = 0x08;
inline constexpr uint8_t kInputEnter = 0x10;
inline constexpr uint8_t kInputEsc = 0x20;
inline constexpr uint8_t kInputCtrl = 0x40;
inline constexpr uint8_t kInputSpace = 0x80;

// Each returns true and clears the latch when it was set.
bool TakeLeftClick();
bool TakeRightClick();
bool TakeWheelUp();
bool TakeWheelDown();
bool TakePageUp();
bool TakePageDown();
// True and clears the request latch when it holds that request.
bool TakeRequest(PlayerRequest request);
// True when one of the buttons in mask was pressed since the latches were cleared; forgets the
// presses of those buttons.
bool TakeKeyPress(uint8_t mask);
// A left click, or a press of Enter or Space: what ends a wait for the reader.
bool TakeClickOrKey();
// Clears the click, wheel, request and page latches and the key presses.
void ClearLatches();

// Rebuilds inputBits from the keyboard and, when joypadOn, the joypad, and notes the presses.
// Enter, Esc, Ctrl and Space stay in inputBits from their press until the latches are cleared,
// so a tap counts for every poll of the tick. While the window is inactive the keys (and always
// the joypad, even while it is off) are still read, so presses made meanwhile are forgotten, and
// no bit is set.
void PollInput();

}  // namespace qv
