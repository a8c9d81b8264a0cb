// XInputPad: the first XInput controller, read through the XInput library when Windows has one,
// as the seam's joystick reading.
#pragma once

#include <cstdint>

#include "PLATFORM/Platform.h"

namespace qv {

// An XInput gamepad state (wButtons, sThumbLX, sThumbLY) as the seam's reading: A, B, X, Y are
// buttons 1 to 4, and the pad's cross, else the left stick, gives the position (up is 0).
JoystickReading ReadingOfXInput(uint16_t buttons, int16_t thumbX, int16_t thumbY);

class XInputPad {
 public:
  XInputPad() = default;
  ~XInputPad();
  XInputPad(const XInputPad&) = delete;
  XInputPad& operator=(const XInputPad&) = delete;

  // The first controller's state; false when the library or the controller is missing. The
  // library is looked for once.
  bool Read(JoystickReading& out);

 private:
  using GetState = unsigned long(__stdcall*)(unsigned long, void*);
  void* library_ = nullptr;
  GetState getState_ = nullptr;
  bool looked_ = false;
};

}  // namespace qv
