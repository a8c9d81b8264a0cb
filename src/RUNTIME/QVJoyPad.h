// QVJoyPad: the first gamepad or joystick read as the eight logical buttons of PollInput.
#pragma once

#include <cstdint>

#include "PLATFORM/Platform.h"

namespace qv {

class QVJoyPad {
 public:
  QVJoyPad();
  // The logical buttons of one reading (kInput* of Input.h); 0 when no joystick answers.
  uint8_t Read();

  int32_t dx = 0;  // last position minus the centre
  int32_t dy = 0;
  int32_t centreX = 0;
  int32_t centreY = 0;
  JoystickReading info;
  uint32_t joystickId = 0;
  uint8_t anyButton = 0;  // 1 when the last reading had a button pressed
};

// Create and destroy input.joyPad.
void CreateJoyPad();
void DestroyJoyPad();

}  // namespace qv
