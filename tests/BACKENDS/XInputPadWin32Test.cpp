// An XInput controller's state as the joystick reading the engine polls: the face buttons as
// buttons 1 to 4, the cross over the left stick, and the stick's up at the top of the range.
#include <gtest/gtest.h>
#include <windows.h>
#include <xinput.h>

#include "BACKENDS/win32/XInputPad.h"

namespace qv {
namespace {

TEST(XInputPad, TheStateBecomesTheEnginesReading) {
  const struct {
    const char* what;
    uint16_t buttons;
    int16_t x, y;
    uint32_t readX, readY, readButtons;
  } cases[] = {
      {"at rest", 0, 0, 0, 32768, 32767, 0},
      {"the stick up and left", 0, -32768, 32767, 0, 0, 0},
      {"the stick down and right", 0, 32767, -32768, 65535, 65535, 0},
      {"the cross over the stick", XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_LEFT, 32767,
       32767, 0, 65535, 0},
      {"A and Y", XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_Y, 0, 0, 32768, 32767, 0x9},
      {"B and X", XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X, 0, 0, 32768, 32767, 0x6},
      {"other buttons count for nothing", XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_BACK, 0, 0, 32768,
       32767, 0},
  };
  for (const auto& c : cases) {
    const JoystickReading r = ReadingOfXInput(c.buttons, c.x, c.y);
    EXPECT_EQ(r.x, c.readX) << c.what;
    EXPECT_EQ(r.y, c.readY) << c.what;
    EXPECT_EQ(r.buttons, c.readButtons) << c.what;
  }
}

}  // namespace
}  // namespace qv
