// Input state: the pointer, the one-shot click and wheel latches, and the polled logical buttons.
#pragma once

#include <cstdint>

namespace qv {

extern int32_t mouseX;  // last pointer position in picture pixels
extern int32_t mouseY;
extern uint8_t leftClickLatch;  // 1 from a button-up message until taken or cleared
extern uint8_t rightClickLatch;
extern uint8_t wheelUpLatch;
extern uint8_t wheelDownLatch;
extern uint8_t inputBits;     // logical buttons of the last PollInput, kInput* below
extern uint8_t windowActive;  // 1 while the main window is the active one
extern uint8_t joypadOn;      // 1 when the joypad is read as well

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
void ClearLatches();

// Rebuilds inputBits from the keyboard and, when joypadOn, the joypad. While the window is
// inactive the keys are still queried, so presses made meanwhile are forgotten, and no bit is set.
void PollInput();

}  // namespace qv
